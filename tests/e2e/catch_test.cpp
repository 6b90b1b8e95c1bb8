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
#include "support/duel_world.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

// Builds on the shared duel world and adds the path to the catch screen, from which both tests
// start.
class CatchEndToEnd : public DuelWorld {
 protected:
  // A test that stops early can leave a keyboard open. Keyboards are removed until none is
  // current, and this happens before the base class takes the world down.
  void TearDown() override {
    while (keyboard::current() != nullptr) keyboard::current()->remove();
    DuelWorld::TearDown();
  }

  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  // A wild duel up to its commands, and a catch that succeeds.
  void catchTheWildEvo() {
    host().startDuel(peer(), DuelKind::wild);
    // The host's script has to be through before the catch is pushed, so the result meets a duel
    // that is ready for it.
    ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
    // The result is pushed without a tap on the catch button. Source and target count from 1 here,
    // unlike the menu's own requests. newId is the id under which the nickname must later be sent.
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
};

}  // namespace

TEST_F(CatchEndToEnd, ACaughtEvoIsNamedOnTheCatchScreenAndContinueEndsTheDuel) {
  catchTheWildEvo();
  ASSERT_NE(catchScreen::current(), nullptr);
  // Keeps a shared pointer, so the screen's buttons stay valid for the taps while current() may
  // change.
  const std::shared_ptr<catchScreen> shown = catchScreen::current();
  tapOn(*shown->nicknameButton->group);
  ASSERT_NE(keyboard::current(), nullptr);
  // Confirms through the keyboard object, without typing the letters.
  keyboard::current()->confirm("Sparky");
  h.runFrames(2);
  tapOn(*shown->continueButton->group);
  ASSERT_TRUE(h.runUntil([&] { return received("continueAfterDuel") == 1; }, 60));
  const std::vector<Json> named = h.servers().game().received("updateEvoNickname");
  // The name goes out once, with the id 5001 from the capture's newId.
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0]["nickname"], "Sparky");
  EXPECT_EQ(named[0]["uniqueId"], 5001);
  // The request alone does not free the player; that follows the host's answer, so it is waited
  // for.
  ASSERT_TRUE(h.runUntil([] { return !actor_registry::player()->stop; }, 120)) << "by \"duelEnd\"";
  EXPECT_EQ(catchScreen::current(), nullptr);
}

TEST_F(CatchEndToEnd, ALinkLostUnderTheCatchScreenTakesItAwayAndSendsNothing) {
  catchTheWildEvo();
  ASSERT_NE(catchScreen::current(), nullptr);
  peer().close();
  // A second entry shows that the client has reconnected and is back in the world.
  ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 2; }, 1200));
  // Extra frames let a late request show itself before the counts are compared with 0.
  h.runFrames(30);
  EXPECT_EQ(catchScreen::current(), nullptr);
  EXPECT_EQ(received("continueAfterDuel"), 0u);
  EXPECT_EQ(received("updateEvoNickname"), 0u);
}
