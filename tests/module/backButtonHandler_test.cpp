/*
 * Sends key events through the runtime and reads the effect from the claimed release, the null
 * window's pending alerts and the quit request. A press is claimed between start and pause,
 * whether or not a callback is set. The handler, system facts and services are global, so the
 * fixture resets them before and after each test.
 */
#include "module/backButtonHandler.h"

#include <gtest/gtest.h>

#include "platform/null/null_window.h"
#include "platform/runtime_fixture.h"
#include "platform/services.h"
#include "platform/system.h"

namespace {

class BackButtonHandler : public RuntimeTest {
 protected:
  void SetUp() override {
    platform::resetServices();
    platform::os::resetFacts();
    backButtonHandler::reset();
  }
  void TearDown() override {
    backButtonHandler::reset();
    platform::os::resetFacts();
    platform::resetServices();
  }
  // The reference cast throws std::bad_cast if the window service is not the null window.
  platform::NullWindow& window() { return dynamic_cast<platform::NullWindow&>(platform::window()); }
  // Down and up; whether some listener claimed the release.
  bool press(const std::string& keyName = "back") {
    rt.dispatchKey({.phase = platform::KeyPhase::Down, .keyName = keyName});
    return rt.dispatchKey({.phase = platform::KeyPhase::Up, .keyName = keyName});
  }
};

TEST_F(BackButtonHandler, ExitAsksOnEveryBackPressAndYesEndsTheApplication) {
  backButtonHandler::start();
  // AskToExit stays set after a press, unlike an ordinary callback, which is used up by its first
  // run.
  backButtonHandler::setCallback(backButtonHandler::AskToExit{});
  EXPECT_TRUE(press());
  EXPECT_TRUE(press());
  // Neither question has been answered yet, so the second press adds another alert.
  ASSERT_EQ(window().pendingAlerts().size(), 2u);
  const platform::Alert& asked = window().pendingAlerts().front();
  EXPECT_EQ(asked.title, "Exit Vexmora");
  EXPECT_EQ(asked.message, "Do you want do exit Vexmora?");
  EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Yes", "No"}));
  // Answers count buttons from 1: 2 is No, 1 is Yes.
  window().answerAlert(2);
  EXPECT_FALSE(rt.quitRequested());
  window().answerAlert(1);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(BackButtonHandler, AnotherCallbackRunsOnceUntilItIsSetAgain) {
  int runs = 0;
  backButtonHandler::start();
  backButtonHandler::setCallback([&runs] { ++runs; });
  press();
  // The callback is gone after the first press, so runs stays at 1.
  press();
  EXPECT_EQ(runs, 1);
  backButtonHandler::setCallback([&runs] { runs += 10; });
  press();
  press();
  // 1 from the first callback plus 10 from one run of the second; a repeat would give 21.
  EXPECT_EQ(runs, 11);
  EXPECT_TRUE(window().pendingAlerts().empty());
}

TEST_F(BackButtonHandler, ClaimsOnlyTheBackKeyAndStartTwiceInstallsOnce) {
  EXPECT_FALSE(press());
  backButtonHandler::pause();  // without start: nothing
  backButtonHandler::start();
  // The single pause below must undo both starts, or the last press would still be claimed.
  backButtonHandler::start();
  EXPECT_TRUE(backButtonHandler::isActive());
  EXPECT_TRUE(press());  // claimed also with no callback set
  EXPECT_FALSE(press("escape"));
  backButtonHandler::pause();
  EXPECT_FALSE(backButtonHandler::isActive());
  EXPECT_FALSE(press());
}

TEST_F(BackButtonHandler, TheAlertNamesTheApplicationOrTakesTheOneSet) {
  // With an empty name the texts fall back to "the application".
  platform::os::inject({.appName = ""});
  EXPECT_EQ(backButtonHandler::alertData().title, "Exit the application");
  EXPECT_EQ(backButtonHandler::alertData().caption, "Do you want do exit the application?");
  platform::console::Capture console;
  // No alert data is refused with a console line.
  EXPECT_FALSE(backButtonHandler::setDefaultAlert(std::nullopt));
  EXPECT_TRUE(
      console.contains("backButtonHandler.setDefaultAlert - You have to specify an alert data [table]"));
  ASSERT_TRUE(backButtonHandler::setDefaultAlert(
      backButtonHandler::AlertData{.title = "Leave?", .caption = "Sure?", .buttons = {"Leave", "Stay"}}));
  backButtonHandler::start();
  backButtonHandler::setCallback(backButtonHandler::AskToExit{});
  press();
  ASSERT_EQ(window().pendingAlerts().size(), 1u);
  EXPECT_EQ(window().pendingAlerts().front().title, "Leave?");
  EXPECT_EQ(window().pendingAlerts().front().buttons.front(), "Leave");
}

}  // namespace
