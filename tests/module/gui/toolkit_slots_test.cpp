/*
 * Checks that the slots filled by toolkit_slots::install lead from the hooks to real widgets. A
 * test calls a hook as the boot, session or connection code would and then looks in the shared
 * record for the status box or popup that came out of it, or in a socket's function list for the
 * handlers. The slots are global, so each test installs them and resets them at its end.
 */
#include "module/gui/toolkit_slots.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "module/gui/class_popup.h"
#include "module/hooks.h"
#include "module/net/socket_manager.h"
#include "module/popups/infobox.h"
#include "platform/console.h"
#include "screen_fixture.h"

class ToolkitSlots : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    toolkit_slots::install();
  }
  void TearDown() override {
    hooks::resetSlots();
    ScreenTest::TearDown();
  }
  // Gives null both when the record holds no box and when the box is of another type, so the tests
  // check the result before they use it.
  static infobox* shownBox() { return dynamic_cast<infobox*>(data().infoBox.get()); }
};

TEST_F(ToolkitSlots, TheBootsConnectingBoxIsTheStatusBoxWithItsProgressRunning) {
  bootHooks().showStatusBox("CONNECTING");
  infobox* box = shownBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->modus, InfoboxModus::connect);
  EXPECT_EQ(box->textbox->text, "CONNECTING");
  frames(10);
  EXPECT_FALSE(box->barCounter.empty());
}

TEST_F(ToolkitSlots, TheSessionsModesAndButtonsReachTheBox) {
  int reconnects = 0;
  hooks::showStatusBox(
      {.modus = "discord", .text = "SERVER CONNECTION ERROR", .buttonCallback1 = [&] { ++reconnects; }});
  infobox* box = shownBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->modus, InfoboxModus::discord);
  tapOn(*box->buttonObject1->group);
  EXPECT_EQ(reconnects, 1);
  // A replaced box goes, and the record holds the new one.
  const platform::Handle<platform::Group> old = box->group;
  hooks::showStatusBox({.modus = "reconnect"});
  EXPECT_FALSE(old);
  EXPECT_EQ(shownBox()->modus, InfoboxModus::reconnect);
  platform::console::Capture console;
  // An unknown mode still shows a box: it falls back to connect and leaves a line on the console.
  hooks::showStatusBox({.modus = "sideways"});
  EXPECT_EQ(shownBox()->modus, InfoboxModus::connect);
  EXPECT_TRUE(console.contains("Status box: unknown mode sideways"));
}

TEST_F(ToolkitSlots, ThePopupOfTheConnectionCodeIsAListedPopup) {
  int cancels = 0;
  const auto menu = hooks::newPopup(
      {.title = "Update", .message = "Please update.", .height = 90, .onCancel = [&] { ++cancels; }});
  const auto* popup = dynamic_cast<class_popup*>(menu.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->height, 90);
  EXPECT_EQ(popup->messageText->text, "Please update.");
  ASSERT_EQ(data().menus.size(), 1u);
  // Removing the popup through the record runs onCancel once and takes its entry off the list, so
  // nothing obtained from front() may be used afterwards.
  data().menus.front()->remove();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(ToolkitSlots, TheGameLinkGetsTheNotificationHandlers) {
  const auto link = socket_manager::createSocket({.host = "127.0.0.1", .port = 9});
  // Only the registration of the names is checked here; no message is sent over the link.
  hooks::slots().toolkit.recallFunctions(*link);
  EXPECT_TRUE(link->functionList().has("addNotification"));
  EXPECT_TRUE(link->functionList().has("getNotifications"));
}
