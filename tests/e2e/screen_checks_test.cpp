// The shared checks of every screen in support/screen_checks.h: a second
// remove does nothing, an answer after remove changes nothing, and the reset
// with every screen open removes each once, the last first.
#include "support/screen_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "module/net/client.h"
#include "support/hook_recorder.h"

namespace {

using support::ScreenRecord;
using support::ScreenWorld;

// Compared before and after a step, this number shows objects left behind or newly added.
size_t stageObjects() {
  return platform::runtime().stage().numChildren();
}

class EachScreen : public ScreenWorld, public testing::WithParamInterface<ScreenRecord> {
 protected:
  // A function that returns a value cannot use the ASSERT macros, so a failed opening is only
  // noted here and the caller has to check for null.
  std::shared_ptr<Menu> open() {
    std::shared_ptr<Menu> screen = GetParam().open(*this, [this] { ++closes; });
    EXPECT_NE(screen, nullptr) << "did not open";
    EXPECT_TRUE(screen && isListed(*screen));
    return screen;
  }
  int closes = 0;
};

TEST_P(EachScreen, ASecondRemoveDoesNothing) {
  const std::shared_ptr<Menu> screen = open();
  ASSERT_NE(screen, nullptr);
  // A second entry lies above the screen, so a repeated remove that took off whatever is last in
  // the list would be noticed.
  const auto other = support::openMenu("other");
  screen->remove();
  h.runFrames(2);
  EXPECT_FALSE(isListed(*screen));
  // At most one, because a screen need not report a close when it is removed from outside. The
  // second remove is then measured against this count.
  EXPECT_LE(closes, 1);
  const int closesAfterRemove = closes;
  const size_t objects = stageObjects();
  screen->remove();
  h.runFrames(2);
  EXPECT_EQ(closes, closesAfterRemove);
  EXPECT_EQ(stageObjects(), objects);
  ASSERT_EQ(data().menus.size(), 1u);
  EXPECT_EQ(data().menus.front(), other) << "no other entry taken off";
}

// A type of its own, so that these tests can be instantiated with only the screens that ask the
// server something.
class EachAskingScreen : public EachScreen {};

TEST_P(EachAskingScreen, AnAnswerAfterRemoveChangesNothing) {
  const std::shared_ptr<Menu> screen = open();
  ASSERT_NE(screen, nullptr);
  // The question has to go out while the screen is open; its answer is pushed only after the
  // removal, when nothing should be waiting for it.
  GetParam().ask(*this, *screen);
  h.runFrames(2);
  screen->remove();
  h.runFrames(2);
  const size_t objects = stageObjects();
  const int closesAfterRemove = closes;
  pushRaw(GetParam().lateReply);
  h.runFrames(10);
  EXPECT_TRUE(data().menus.empty()) << "nothing opened";
  EXPECT_EQ(stageObjects(), objects);
  EXPECT_EQ(closes, closesAfterRemove);
}

// The record's name becomes part of the test name, so names must be unique and use only characters
// the test framework accepts.
INSTANTIATE_TEST_SUITE_P(Screens, EachScreen, testing::ValuesIn(support::screenRecords()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Screens, EachAskingScreen, testing::ValuesIn(support::askingScreenRecords()),
                         [](const auto& info) { return info.param.name; });

// Stands for a listed screen during the reset and notes its removal.
class Noted final : public Menu {
 public:
  Noted(std::shared_ptr<Menu> screen, std::string name, std::vector<std::string>& log)
      : screen(std::move(screen)), name(std::move(name)), log(log) {}
  // Both ways of removal are noted. If the screen's reset calls its own remove, that call does not
  // pass through here, so the log still gets one entry.
  void remove() override { note().remove(); }
  void resetRemove() override { note().resetRemove(); }

 private:
  Menu& note() {
    log.push_back(name);
    return *screen;
  }
  std::shared_ptr<Menu> screen;
  std::string name;
  // A reference, so the log has to outlive every wrapper.
  std::vector<std::string>& log;
};

class ResetSweep : public ScreenWorld {};

TEST_F(ResetSweep, RemovesEveryOpenScreenOnceTheLastFirst) {
  const size_t objects = stageObjects();
  std::map<std::string, int> closes;
  std::vector<std::string> opened;
  std::vector<std::string> removed;
  for (const ScreenRecord& record : support::screenRecords()) {
    const std::shared_ptr<Menu> screen =
        record.open(*this, [&closes, name = record.name] { ++closes[name]; });
    ASSERT_NE(screen, nullptr) << record.name;
    auto& menus = data().menus;
    // The wrapper takes the screen's own place in the list, which keeps the order the reset goes
    // by.
    const auto listed = std::find(menus.begin(), menus.end(), screen);
    ASSERT_NE(listed, menus.end()) << record.name;
    *listed = std::make_shared<Noted>(screen, record.name, removed);
    opened.push_back(record.name);
  }
  client::resetStuff();
  h.runFrames(2);
  // Opened as A, B, C, the log must read C, B, A. The comparison also fails on a screen missed or
  // removed twice.
  std::reverse(opened.begin(), opened.end());
  EXPECT_EQ(removed, opened);
  // Entries appear only when a callback runs, so this covers the screens that reported a close.
  for (const auto& [name, count] : closes) EXPECT_EQ(count, 1) << name;
  EXPECT_TRUE(data().menus.empty());
  EXPECT_EQ(stageObjects(), objects);
}

}  // namespace
