/*
 * Opens SDL windows in headless mode and checks what they report without a real screen: size,
 * displays, memory, clipboard, alerts and the request to quit. Console output is captured where
 * the log line is part of the expected behaviour.
 */
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_clipboard.h"

using namespace platform;

TEST(SdlWindow, HeadlessRunsOnTheDummyDriverAndSaysSo) {
  console::Capture console;
  auto window = sdl::SdlWindow::open({.width = 640, .height = 360, .headless = true});
  ASSERT_TRUE(window);
  EXPECT_TRUE(console.contains("Video: headless on the dummy video driver"));
  EXPECT_EQ(window->width(), 640);

  // Fractional sizes round to the nearest whole number: 863.6 becomes 864, where truncation would
  // give 863.
  window->setSize(1536.4, 863.6);
  EXPECT_EQ(window->width(), 1536);
  EXPECT_EQ(window->height(), 864);
  const auto displays = window->displays();
  ASSERT_FALSE(displays.empty());
  EXPECT_FALSE(displays[0].name.empty());
  EXPECT_GT(displays[0].bounds.width, 0);
  EXPECT_EQ(window->safeAreaInsets().left, 0);
  EXPECT_GT(window->memoryStats().heapBytes, 0u);
}

TEST(SdlWindow, TheClipboardKeepsTextAndAnUnanswerableAlertIsLoggedNotAnswered) {
  auto window = sdl::SdlWindow::open({.headless = true});
  ASSERT_TRUE(window);
  sdl::SdlClipboard clipboard;
  clipboard.setText("code 1234 ✓");
  EXPECT_EQ(clipboard.text(), "code 1234 ✓");

  console::Capture console;
  bool answered = false;
  window->showAlert({.title = "Exit", .message = "Leave?", .buttons = {"Yes", "No"}, .onComplete = [&](int) {
                       answered = true;
                     }});
  // With no message box to show, delivery logs the title and message and leaves the callback
  // uncalled, so no choice is made up for the user.
  window->deliverAlerts();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(console.contains("Alert not shown (no message box): Exit: Leave?"));

  // Starts from a fresh runtime, so the quit flag checked below comes from requestExit.
  resetRuntime();
  window->requestExit();
  EXPECT_TRUE(runtime().quitRequested());
}
