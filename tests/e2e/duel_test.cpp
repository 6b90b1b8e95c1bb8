// Duels end to end in the entered fixture world against the test servers:
// a wild duel's battle screen with its first pick and
// entrance, the link lost mid-duel, trainer entrances on the manual clock,
// and a duel start without the player's own side.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "support/duel_world.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

// Drives whole duels through the harness and checks them from both ends: the battle scene's
// layers, sprites and bars on the client, and the requests that reached the duel server. The two
// panel callbacks are replaced with recorders, so the tests can read which panel call came when
// instead of looking at real panels. A duel begins by walking into a wild evo, through startDuel,
// or by sending a start message to the last peer. The tests then run frames until a condition
// holds, with a frame limit, and only then compare state.
class DuelEndToEnd : public DuelWorld {
 protected:
  // The panel calls are noted with their time.
  void beforeEntry() override {
    battle_slots::Panels& panels = battle_slots::slots().panels;
    panels.create = [this](std::string_view side, platform::Group*, const DuelView&) {
      // Sampled inside the callback because the cover is down again before a test gets to look.
      // Each create call overwrites it, so the value belongs to the latest one.
      coverWhenBuilt = cover()->alpha;
      record("create " + std::string(side));
    };
    panels.fade = [this](std::string_view side, std::string_view mode) {
      record("fade " + std::string(side) + " " + std::string(mode));
    };
  }

  static actor& player() { return *actor_registry::player(); }
  static platform::Rect* cover() { return data().mapManager->blackFront.get(); }
  double now() const { return platform::runtime().clock().now(); }
  void record(std::string call) { panelCalls.push_back({std::move(call), now()}); }
  // When the panel call was first made, in ms of the clock.
  std::optional<double> timeOf(const std::string& call) const {
    // The scan runs from the oldest entry, so a repeated call keeps reporting its first time until
    // panelCalls is cleared.
    for (const auto& [name, time] : panelCalls)
      if (name == call) return time;
    // An empty result keeps "not called" apart from a call at clock time 0.
    return std::nullopt;
  }
  std::vector<Json> duelRequests(const std::string& action) {
    std::vector<Json> found;
    for (const Json& request : h.servers().duels().requests())
      if (json::getString(request, "action") == action) found.push_back(request);
    return found;
  }
  size_t bareResumes() {
    size_t count = 0;
    // A resumeDuel that answers a pick carries actionData and is left out; only the plain
    // acknowledgements count. With one pick reply and one acknowledgement received, the result is
    // 1.
    for (const Json& request : duelRequests("resumeDuel")) count += json::has(request, "actionData") ? 0 : 1;
    return count;
  }
  // The audio name of the music file played last.
  std::string lastMusic() const {
    // back() on an empty list is undefined, so silence yields an empty name, which fails a
    // comparison with a real track.
    if (audio.plays().empty()) return {};
    // The file name without folder and extension is the key into audioCatalog.
    const std::string id = std::filesystem::path(audio.plays().back().path).stem().string();
    return json::getString(json::getObject(data().audioCatalog, id), "audio_name");
  }
  support::DuelScript& script() { return h.servers().duels().script(); }
  void startDuel(support::DuelKind kind) {
    h.servers().duels().startDuel(*h.servers().game().lastPeer(), kind);
    // A failed ASSERT leaves only this helper, not the calling test, which is also why the helper
    // must return void.
    ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }));
  }
  // Frames until the clock has gone on by `ms`.
  void waitMs(double ms) {
    const double until = now() + ms;
    h.runUntil([&] { return now() >= until; }, static_cast<int>(ms / 16) + 4);
  }

  std::optional<double> coverWhenBuilt;
  std::vector<std::pair<std::string, double>> panelCalls;
};

}  // namespace

TEST_F(DuelEndToEnd, AWildDuelIsFoughtUpToTheEntranceAndALostLinkLeavesNothingBehind) {
  data().movement = 3;  // held: the first press only turns the player up
  player().playerMovement();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }, 300)) << "walking into the wild evo";
  // Released only after the battle is open, since the held direction is what carries the player to
  // the wild evo.
  data().movement = Data::movementStop;
  const std::vector<Json> asked = h.servers().game().received("startDuel");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["spawnPointId"], 3);
  EXPECT_EQ(asked[0]["space"], "evo");
  // An optional without a value is unequal to 1, so this also fails if no panel was created.
  EXPECT_EQ(coverWhenBuilt, 1) << "the screen is built behind the raised cover";
  EXPECT_EQ(cover()->alpha, 0);
  EXPECT_EQ(lastMusic(), "wild_intro") << "the first part of battle_wild";
  ASSERT_NE(battle::evoSprite("enemy"), nullptr);
  EXPECT_EQ(battle::evoSprite("enemy")->image->alpha, 1) << "the wild evo shows at once";
  EXPECT_NE(battle::trainerBar("player"), nullptr);
  EXPECT_EQ(battle::trainerBar("enemy"), nullptr) << "a wild evo has no trainer bar";

  // Stopping on a failure as well ends the wait early, and the next check then prints the script's
  // own failure instead of a bare timeout.
  ASSERT_TRUE(h.runUntil([&] { return script().finished() || script().failure(); }, 1200));
  EXPECT_EQ(script().failure(), std::nullopt);
  ASSERT_NE(battle::evoSprite("player"), nullptr);
  EXPECT_TRUE(battle::evoSprite("player")->active) << "the own evo came through the portal";
  // The extra frames give a second, unwanted acknowledgement time to arrive before the count is
  // checked.
  h.runFrames(30);
  EXPECT_EQ(bareResumes(), 1u) << "the entrance acknowledges once";
  // The pick reply goes out before the bare acknowledgement, so it is the front entry.
  EXPECT_EQ(duelRequests("resumeDuel").front()["actionData"]["initIndex"], 0) << "the pick the server closed";

  battle::swayCamera();
  // The handle turns false once its group is destroyed, so it can be tested after the teardown,
  // where a raw pointer would dangle.
  const platform::Handle<platform::Group> main = battle::layers()->mainGroup;
  const size_t stageBefore = platform::runtime().stage().numChildren();
  h.servers().game().lastPeer()->close();
  // The fixture's own entry was the first, so a count of 2 means the client has come back into the
  // world after the lost link.
  ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 2; }, 1200));
  h.runFrames(20);
  EXPECT_TRUE(duelRequests("continueAfterDuel").empty()) << "a lost link sends nothing";
  EXPECT_EQ(battle::layers(), nullptr);
  EXPECT_FALSE(main) << "the screen's group is gone";
  EXPECT_LT(platform::runtime().stage().numChildren(), stageBefore);
  EXPECT_FALSE(data().battleCameraTimer.isActive());
  EXPECT_FALSE(data().battleNow);
  EXPECT_FALSE(data().timers.named["fadeInStats"].isActive());
}

TEST_F(DuelEndToEnd, TrainersComeOutOfThePortalsAfterTheBarsAndTheEntranceResumesAfterTheOwnPanel) {
  startDuel(support::DuelKind::npc);
  ASSERT_NE(battle::trainerBar("enemy"), nullptr);
  EXPECT_EQ(battle::evoSprite("enemy"), nullptr) << "a trainer picks first";
  ASSERT_TRUE(h.runUntil([&] { return script().finished() || script().failure(); }, 1200));
  EXPECT_EQ(script().failure(), std::nullopt);
  const auto ownFade = timeOf("fade player in");
  ASSERT_TRUE(ownFade);
  ASSERT_TRUE(timeOf("fade enemy in"));
  // Kept as raw addresses for the identity checks after the second pick; they are compared there,
  // not followed.
  vivo* own = battle::evoSprite("player");
  vivo* enemy = battle::evoSprite("enemy");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(bareResumes(), 1u);

  // Both active evos fell and new ones were picked: the same sprites change slots.
  panelCalls.clear();
  h.servers().game().lastPeer()->send({{"action", "initDuel"}, {"initEvos", {2, 2}}, {"bothKo", true}});
  // The server's request list is not cleared along with panelCalls, so the count goes on from 1 to
  // 2.
  ASSERT_TRUE(h.runUntil([&] { return bareResumes() == 2; }, 600));
  EXPECT_EQ(battle::evoSprite("player"), own);
  EXPECT_EQ(battle::evoSprite("enemy"), enemy);
  EXPECT_EQ(json::getInt(*battle::duelView()->player(), "activeMonIndex"), 2);
}

TEST_F(DuelEndToEnd, TheOwnResumeFollowsTheOwnPanelByTwoHundredMilliseconds) {
  startDuel(support::DuelKind::human);
  ASSERT_TRUE(h.runUntil([&] { return timeOf("fade player in").has_value(); }, 1200));
  const double fadeBegan = *timeOf("fade player in");
  ASSERT_TRUE(h.runUntil([&] { return bareResumes() == 1; }, 120));
  EXPECT_GE(now() - fadeBegan, 200);
  // The clock is read on the frame in which the request is seen, so three frames of slack cover
  // frame rounding and delivery. A fade begun at 1000 passes from 1200 up to 1200 plus three
  // frames.
  EXPECT_LE(now() - fadeBegan, 200 + 3 * platform::Clock::frameMs);
}

TEST_F(DuelEndToEnd, ADuelStartWithoutTheOwnSideClosesAndTheDuelEndFreesThePlayer) {
  Json start = h.servers().duels().duelStart(support::DuelKind::wild);
  // With another id in the first entry, the client finds no side of its own in an otherwise normal
  // start message.
  start["duelUser"][0]["userId"] = "777";
  h.servers().game().lastPeer()->send(start);
  ASSERT_TRUE(h.runUntil([&] { return !duelRequests("continueAfterDuel").empty(); }, 300));
  EXPECT_TRUE(h.console().contains("Duel start without the player's own side: the battle closes"));
  EXPECT_EQ(cover()->alpha, 0);
  EXPECT_FALSE(data().battleNow);
  // Closing the battle does not free the player by itself; that waits for the server's reply to
  // continueAfterDuel, hence the second wait.
  ASSERT_TRUE(h.runUntil([] { return !player().stop; }, 300)) << "freed by the server's duelEnd";
}

TEST_F(DuelEndToEnd, ANewDuelStartTakesDownTheOpenOrClosingScreenWithoutItsCloseRequest) {
  startDuel(support::DuelKind::wild);
  const platform::Handle<platform::Group> first = battle::layers()->mainGroup;
  h.servers().game().lastPeer()->send(h.servers().duels().duelStart(support::DuelKind::npc));
  // The first duel is wild and has no enemy trainer bar, so the bar can only come from the second
  // screen.
  ASSERT_TRUE(h.runUntil([&] { return battle::trainerBar("enemy") != nullptr; }, 300));
  EXPECT_FALSE(first) << "the first screen went";
  EXPECT_TRUE(battle::layers()->mainGroup);
  EXPECT_TRUE(data().battleNow) << "the new battle runs";

  const platform::Handle<platform::Group> second = battle::layers()->mainGroup;
  // No frame runs between this and the next start message, so the new duel meets a screen that is
  // still closing.
  battle::finish();
  h.servers().game().lastPeer()->send(h.servers().duels().duelStart(support::DuelKind::wild));
  ASSERT_TRUE(h.runUntil([&] { return battle::layers() != nullptr; }, 10)) << "within the closing fade";
  // Long enough for the old screen's closing to run out, which must neither take the new screen
  // down nor send its request.
  h.runFrames(30);
  EXPECT_FALSE(second);
  EXPECT_TRUE(battle::layers()->mainGroup);
  EXPECT_TRUE(data().battleNow);
  EXPECT_EQ(lastMusic(), "wild_intro");
  EXPECT_TRUE(duelRequests("continueAfterDuel").empty());
}
