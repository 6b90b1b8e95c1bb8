/*
 * Runs the timeout banner in a booted game with a clock the tests set by hand. The banner takes
 * the ban's length and start from data().userBan, shows the time left and refreshes on the
 * updateBanTimeLeft tick. At zero it asks the server once to end the ban; a failed answer allows
 * another request, and a successful one lifts the ban, closes the menus and removes the banner.
 */
#include "scene/world/ban_timer.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "support/harness.h"
#include "support/hook_recorder.h"

namespace {

class BanTimer : public testing::Test {
 protected:
  // The game must have reached the road choice before the test takes over; then the fonts are
  // loaded and the banner's hooks installed, as later tests create banners and call the tick
  // directly.
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return hooks.count("roadChoice") == 1; }));
    call_fonts::load();
    ban_timer::install();
    data().headUpDisplay = hud;
    game().on("banFinished", {});  // no answer until a test gives one
    data().currentTime["timestamp"] = now;
  }
  // The current banner is reached through a static call, so it is removed here and can't carry
  // over into the next test.
  void TearDown() override { ban_timer::removeCurrent(); }

  support::LinkServer& game() { return h.servers().game(); }
  // A null start leaves the field out altogether, while an empty text is stored as it is; both
  // count as a ban that has not begun.
  void jail(double banTime, Json banStartTime = nullptr) {
    data().userBan = {{"banTime", banTime}};
    if (!banStartTime.is_null()) data().userBan["banStartTime"] = banStartTime;
    data().banned = true;
  }
  // Runs five frames so that a message just sent can arrive. The count covers the whole test, not
  // just the time since the last call.
  size_t requests() {
    h.runFrames(5);
    return game().received("banFinished").size();
  }

  static constexpr double now = 100000;
  support::Harness h;
  support::HookRecorder hooks;
  // The HUD as far as a lifted ban reaches it.
  struct Hud final : HeadUpDisplay {
    void manageRun(std::string_view) override {}
    void setSummonButtonAlpha(double alpha) override { summonAlpha = alpha; }
    double summonAlpha = 0;
  };
  std::shared_ptr<Hud> hud = std::make_shared<Hud>();
};

}  // namespace

TEST_F(BanTimer, TheTimeLeftReadsHoursMinutesAndSeconds) {
  // Hours are not padded, fractions of a second are dropped and a negative rest shows as zero:
  // 3661 is 1:01:01, 59.7 is 0:00:59.
  const std::pair<double, std::string> cases[] = {
      {59, "0:00:59"},   {60, "0:01:00"}, {3600, "1:00:00"}, {36000, "10:00:00"},
      {3661, "1:01:01"}, {-5, "0:00:00"}, {0, "0:00:00"},    {59.7, "0:00:59"},
  };
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(formatBanTimeLeft(seconds), shown) << seconds;
}

TEST_F(BanTimer, ABanNotStartedShowsItsWholeLengthEveryTick) {
  for (const Json& notStarted : {Json(nullptr), Json("")}) {
    jail(3600, notStarted);
    ban_timer& banner = ban_timer::create();
    EXPECT_EQ(banner.shownText(), "Timeout for: 1:00:00");
    // Ten seconds pass, yet the text must stay at the full hour because no start time is set.
    data().currentTime["timestamp"] = now + 10;
    hooks::slots().tick.updateBanTimeLeft();
    EXPECT_EQ(banner.shownText(), "Timeout for: 1:00:00");
    data().currentTime["timestamp"] = now;
  }
  EXPECT_EQ(requests(), 0u);
}

TEST_F(BanTimer, AStartedBanCountsDownInThePlayersLanguage) {
  data().playerData["preferences"]["user_language"] = "DE";
  // 3541 of 3600 seconds have passed, which leaves 59.
  jail(3600, now - 3541);
  ban_timer& banner = ban_timer::create();
  EXPECT_EQ(banner.shownText(), "Auszeit für: 0:00:59");
  ASSERT_NE(banner.group.get(), nullptr);
  EXPECT_DOUBLE_EQ(banner.group->x, data().contentWidth / 2);
}

TEST_F(BanTimer, AtZeroOneRequestWaitsForItsAnswerAndAFailureAsksAgainNextTick) {
  // 60 - 75 is 15 seconds overdue. Creation and the three ticks below all see a finished ban, but
  // banFinishedCallSent holds them to one request.
  jail(60, now - 75);
  ban_timer& banner = ban_timer::create();
  EXPECT_EQ(banner.shownText(), "Timeout for: 0:00:00");
  for (int tick = 0; tick < 3; ++tick) hooks::slots().tick.updateBanTimeLeft();
  ASSERT_EQ(requests(), 1u);
  EXPECT_EQ(game().received("banFinished")[0]["space"], "user");
  h.servers().game().lastPeer()->send({{"action", "banFinished"}, {"success", false}});
  ASSERT_TRUE(h.runUntil([&] { return !banner.banFinishedCallSent; }));
  EXPECT_TRUE(data().banned);
  hooks::slots().tick.updateBanTimeLeft();
  // Two in total: the refused request and the one this tick was free to send.
  EXPECT_EQ(requests(), 2u);
}

TEST_F(BanTimer, ASuccessfulAnswerLiftsTheBanAndClosesTheMenus) {
  // Exactly zero seconds are left, which already counts as finished, so the request goes out
  // without a tick from the test.
  jail(60, now - 60);
  const auto menu = support::openMenu("bag");
  ban_timer::create();
  ASSERT_EQ(requests(), 1u);
  h.servers().game().lastPeer()->send({{"action", "banFinished"}, {"success", true}});
  ASSERT_TRUE(h.runUntil([] { return ban_timer::current() == nullptr; }));
  EXPECT_TRUE(data().userBan.is_null());
  EXPECT_FALSE(data().banned);
  EXPECT_DOUBLE_EQ(hud->summonAlpha, 1);
  EXPECT_TRUE(menu->removed);
}

TEST_F(BanTimer, TheStartUpRemovesTheBannerAndItsDisplay) {
  jail(60);
  // The handle outlives the banner and reads null once the display group itself is gone.
  platform::Handle<platform::Group> shown = ban_timer::create().group;
  hooks::slots().world.removeBanTimer();
  EXPECT_EQ(ban_timer::current(), nullptr);
  EXPECT_EQ(shown.get(), nullptr);
}
