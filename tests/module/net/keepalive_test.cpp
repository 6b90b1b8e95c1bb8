/*
 * Feeds hand-made server answers to keepAlive::tick and checks what one answer changes in the
 * shared data() record, in the recorded hooks and in the callbacks of hooks::slots().tick. The
 * answers are built by small helpers, and the Tick fixture resets the record around its tests,
 * since that state is global. A test fills the record and the slots first, then ticks, then
 * compares. The last test leaves the fixture and runs a whole client against the harness servers,
 * to count the requests that really arrive.
 */
#include "module/net/keepAlive.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "support/harness.h"
#include "support/hook_recorder.h"

namespace {

Json answer(const Json& currentTime = nullptr) {
  Json message = {{"action", "keepAlive"}};
  // A null time leaves the key out, so the tick gets an answer without a time and not one with a
  // null time.
  if (!currentTime.is_null()) message["currentTime"] = currentTime;
  return message;
}

Json hour(int h) {
  // The timestamp stays at 1000 whatever the hour, so the heal station labels can be worked out by
  // hand.
  return {{"h", h}, {"hours", "00"}, {"minutes", "00"}, {"timestamp", 1000}};
}

class Tick : public testing::Test {
 protected:
  void SetUp() override { resetData(); }
  void TearDown() override { resetData(); }
  void tick(const Json& currentTime = nullptr) {
    Json message = answer(currentTime);
    keepAlive::tick(message);
  }
  support::HookRecorder hooks;
};

// A bubble that has finished revealing its text.
class Bubble final : public hooks::WaitingBubble {
 public:
  bool revealFinished() const override { return finished; }
  std::string text() const override { return shown; }
  void backupSpeed() override {
    // Keeps the first speed: if tick asks for a backup again after setSpeed(0.01), the 2 to go
    // back to must not be overwritten.
    if (!backup) backup = speed;
  }
  void setSpeed(double framesPerLetter) override { speed = framesPerLetter; }
  void pauseButton() override { ++pauses; }
  void setText(const std::string& text) override { shown = text; }

  bool finished = true;
  std::string shown = "Searching.";
  double speed = 2;
  std::optional<double> backup;
  int pauses = 0;
};

TEST_F(Tick, TheColonBlinksOncePerAnswer) {
  tick();
  EXPECT_TRUE(data().secSwitch);
  tick();
  EXPECT_FALSE(data().secSwitch);
}

TEST_F(Tick, DayAndNightSwitchOnTheServerHour) {
  struct Case {
    int h;
    std::string dayTime;
    bool mapManager;
    bool waiting;
    std::string expected;  // the call, or "" for none
  };
  // By these rows the day runs from 6 through 19, and the call names the time to change to: "day"
  // at 20 asks for night, "night" at 6 asks for day. The last four rows show what holds a switch
  // back: a time that already fits, no map manager, a change under way, or an empty dayTime.
  const Case cases[] = {
      {5, "day", true, false, "checkForDayNightChange night"},
      {6, "night", true, false, "checkForDayNightChange day"},
      {20, "day", true, false, "checkForDayNightChange night"},
      {0, "day", true, false, "checkForDayNightChange night"},
      {19, "night", true, false, "checkForDayNightChange day"},
      {19, "day", true, false, ""},
      {3, "night", true, false, ""},
      {5, "day", false, false, ""},
      {5, "day", true, true, ""},
      {12, "", true, false, ""},
  };
  for (const Case& c : cases) {
    hooks.calls.clear();
    hooks.mapManager = c.mapManager;
    data().dayTime = c.dayTime;
    data().inDayNightChange = c.waiting;
    tick(hour(c.h));
    EXPECT_EQ(hooks.calls, c.expected.empty() ? std::vector<std::string>{} : std::vector{c.expected})
        << c.h << " " << c.dayTime;
    // The time is stored in the rows without a switch too.
    EXPECT_EQ(data().currentTime, hour(c.h));
  }
}

TEST_F(Tick, AnHourOrAClockThatIsNoWholeNumberSwitchesNothing) {
  hooks.mapManager = true;
  data().dayTime = "day";
  // The two numbers lie far outside the range of int, where a plain conversion would be undefined,
  // and the third value is text.
  for (const Json& h : {Json(1e308), Json(-1e300), Json("NaN")}) {
    tick({{"h", h}, {"timestamp", 1000}});
    EXPECT_TRUE(hooks.calls.empty()) << h.dump();
  }
  EXPECT_EQ(keepAlive::healStationLabel(-1e308, 1e308, 0), "0:00");
  EXPECT_EQ(keepAlive::healStationLabel(0, 1e300, 0), "0:00");
}

TEST_F(Tick, AnAnswerWithoutTimeKeepsTheLastOneAndTestsNoSwitch) {
  hooks.mapManager = true;
  data().dayTime = "night";
  // The stored hour 12 does not fit "night", so a tick that tested the stored time would ask for
  // day here.
  data().currentTime = hour(12);
  tick();
  EXPECT_EQ(data().currentTime, hour(12));
  EXPECT_TRUE(hooks.calls.empty());
}

TEST_F(Tick, TheWaitingTextGrowsToTwelveDotsAndStartsAgain) {
  Bubble bubble;
  hooks::slots().tick.waitingBubble = [&](long long id) { return id == 7 ? &bubble : nullptr; };
  tick();
  EXPECT_EQ(bubble.shown, "Searching.");  // no one is waiting
  data().waitDuelActorId = 7;
  // The text starts with one dot, so the first tick shows two and the eleventh shows twelve. The
  // twelfth tick goes back to one dot, which makes the 12 pauses expected below.
  for (int dots = 2; dots <= 12; ++dots) {
    tick();
    EXPECT_EQ(bubble.shown, "Searching" + std::string(dots, '.'));
  }
  tick();
  EXPECT_EQ(bubble.shown, "Searching.");
  EXPECT_EQ(bubble.backup, 2);
  EXPECT_EQ(bubble.speed, 0.01);
  EXPECT_EQ(bubble.pauses, 12);
  // While the text is still being revealed, the tick leaves it alone.
  bubble.finished = false;
  tick();
  EXPECT_EQ(bubble.shown, "Searching.");
  data().waitDuelActorId = 8;
  tick();
  EXPECT_EQ(bubble.shown, "Searching.");
}

TEST_F(Tick, TickersRunInOrderAndMayClearThemselves) {
  std::vector<std::string> order;
  Data& d = data();
  d.monDetailXpIconTime = [&] {
    order.push_back("monDetail");
    // Clearing the slot from inside its own callback must not upset the running tick; the second
    // tick then finds it empty.
    data().monDetailXpIconTime = nullptr;
  };
  d.monBoxXpBoost[0] = [&] { order.push_back("box1"); };
  // Slots 1 to 3 stay empty between the two filled ones, so the tick has to step over gaps.
  d.monBoxXpBoost[4] = [&] { order.push_back("box5"); };
  d.dailyJobsResetTimerFunction = [&] { order.push_back("daily"); };
  d.weeklyRankResetTimerFunction = [&] { order.push_back("weekly"); };
  d.checkIfUserIsAFK = [&] { order.push_back("afk"); };
  hooks::Tick& slots = hooks::slots().tick;
  slots.updateTabletTime = [&] { order.push_back("tablet"); };
  slots.updateBanTimeLeft = [&] { order.push_back("ban"); };
  slots.updateEggTimers = [&] { order.push_back("eggs"); };
  d.lastBagTab = "egg";
  tick();
  // The egg timers run only in the first tick, with the egg tab as the last one open.
  d.lastBagTab = "item";
  tick();
  EXPECT_EQ(order,
            (std::vector<std::string>{"afk", "tablet", "ban", "eggs", "monDetail", "box1", "box5", "daily",
                                      "weekly", "afk", "tablet", "ban", "box1", "box5", "daily", "weekly"}));
}

TEST_F(Tick, HealStationLabelsCountDownFromTheServerTime) {
  std::vector<std::string> labels;
  hooks::slots().tick.healStations = [&] {
    // The first station ends at 900 + 347 = 1247, which is 247 seconds after 1000 and reads 4:07.
    // The second ended at 60, so its label stays at 0:00 and does not go negative.
    return std::vector<hooks::HealStationClock>{
        {.startTime = 900, .runTime = 347, .setLabel = [&](const std::string& l) { labels.push_back(l); }},
        {.startTime = 0, .runTime = 60, .setLabel = [&](const std::string& l) { labels.push_back(l); }}};
  };
  tick(hour(10));  // timestamp 1000
  tick();          // the stored time again
  EXPECT_EQ(labels, (std::vector<std::string>{"4:07", "0:00", "4:07", "0:00"}));
  EXPECT_EQ(keepAlive::healStationLabel(0, 600, 0), "10:00");
  EXPECT_EQ(keepAlive::healStationLabel(0, 61, 2), "0:59");
  hooks::slots().tick.healStations = nullptr;
  tick();  // no heal stations: nothing to do
}

// One request a second, from the first start-up on and after a reconnect:
// the start-up's new timer replaces the old one.
TEST(KeepAliveRequest, OneASecondAlsoAcrossAReconnect) {
  support::Harness h;
  support::HookRecorder hooks;
  ASSERT_TRUE(h.ready());
  ASSERT_TRUE(h.boot());
  auto& game = h.servers().game();
  const auto sentOverTenSeconds = [&] {
    // Waiting for a fresh request first starts the count right after one, so the 600 frames hold
    // exactly ten more. A timer left over from before the reconnect would push the count above
    // ten.
    const size_t before = game.received("keepAlive").size();
    EXPECT_TRUE(h.runUntil([&] { return game.received("keepAlive").size() > before; }, 120));
    const size_t start = game.received("keepAlive").size();
    h.runFrames(600);
    h.settle([&] { return game.received("keepAlive").size() >= start + 10; });
    return game.received("keepAlive").size() - start;
  };
  ASSERT_TRUE(h.runUntil([&] { return hooks.count("roadChoice") == 1; }));
  EXPECT_EQ(sentOverTenSeconds(), 10u);
  game.lastPeer()->close();
  ASSERT_TRUE(h.runUntil([&] { return hooks.count("roadChoice") == 2; }));
  EXPECT_EQ(sentOverTenSeconds(), 10u);
  EXPECT_EQ(data().currentTime, h.servers().currentTime());
}

}  // namespace
