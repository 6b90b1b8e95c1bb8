// The catch screen end to end in the entered fixture world against the
// test servers' duel host: a caught wild evo gets its nickname on the catch
// screen, whose CONTINUE ends the duel, and a lost link takes the screen away.
#include <gtest/gtest.h>

#include <optional>

#include "module/input/keyboard/keyboard.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/catchScreen.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

class CatchEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();
    actor_module::load();
    battle::install();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = support::createRealPlayer,
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
  }
  void TearDown() override {
    while (keyboard::current() != nullptr) keyboard::current()->remove();
    data().headUpDisplay.reset();
    entry.reset();
    loaded = {};
    support::resetSession();
  }

  support::Peer& peer() { return *h.servers().game().lastPeer(); }
  support::DuelHost& host() { return h.servers().duels(); }
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  void tapOn(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapAt(double x, double y) {
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.runFrames(2);
  }
  // A wild duel up to its commands, and a catch that succeeds.
  void catchTheWildEvo() {
    host().startDuel(peer(), DuelKind::wild);
    ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
    peer().send({{"action", "duelAction"},
                 {"resultTable",
                  {{"action", "capture"},
                   {"source", 1},
                   {"target", 2},
                   {"success", true},
                   {"portalTime", 1},
                   {"newId", 5001},
                   {"itemId", 15},
                   {"inventory", Json::object()}}}});
    ASSERT_TRUE(h.runUntil([] { return catchScreen::current() != nullptr; }, 1200));
  }

  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(20000); }};
  music::Loaded loaded;
  support::Harness h{{.world = support::belowTheWildEvo()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
};

}  // namespace

TEST_F(CatchEndToEnd, ACaughtEvoIsNamedOnTheCatchScreenAndContinueEndsTheDuel) {
  catchTheWildEvo();
  ASSERT_NE(catchScreen::current(), nullptr);
  const std::shared_ptr<catchScreen> shown = catchScreen::current();
  tapOn(*shown->nicknameButton->group);
  ASSERT_NE(keyboard::current(), nullptr);
  keyboard::current()->confirm("Sparky");
  h.runFrames(2);
  tapOn(*shown->continueButton->group);
  ASSERT_TRUE(h.runUntil([&] { return received("continueAfterDuel") == 1; }, 60));
  const std::vector<Json> named = h.servers().game().received("updateEvoNickname");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0]["nickname"], "Sparky");
  EXPECT_EQ(named[0]["uniqueId"], 5001);
  ASSERT_TRUE(h.runUntil([] { return !actor_registry::player()->stop; }, 120)) << "by \"duelEnd\"";
  EXPECT_EQ(catchScreen::current(), nullptr);
}

TEST_F(CatchEndToEnd, ALinkLostUnderTheCatchScreenTakesItAwayAndSendsNothing) {
  catchTheWildEvo();
  ASSERT_NE(catchScreen::current(), nullptr);
  peer().close();
  ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 2; }, 1200));
  h.runFrames(30);
  EXPECT_EQ(catchScreen::current(), nullptr);
  EXPECT_EQ(received("continueAfterDuel"), 0u);
  EXPECT_EQ(received("updateEvoNickname"), 0u);
}
