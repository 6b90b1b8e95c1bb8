// The battle as a player goes through it, in one run of the real client
// against the test servers' whole-duel host: a wild evo met in the grass is
// caught and named, a second wild duel is won through the result screen, and
// a third player's duel is watched from the in-duel box and left.
#include <gtest/gtest.h>

#include "menu/levelup/levelup.h"
#include "module/input/keyboard/keyboard.h"
#include "platform/shapes.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/catchScreen.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/duel_world.h"

namespace {

using support::DuelKind;

// Plays three duels in a row through one client: a catch with a nickname, a win, and a duel
// watched and left. Helpers wait for a visible state, such as the command buttons or the result
// screen, and then tap as a player would. Each stage must free the player before the next begins.
// The count of "continueAfterDuel" messages runs through the whole test, reaching 1 after the
// catch and 2 after the win, and staying at 2 after watching.
class BattleJourney : public DuelWorld {
 protected:
  void beforeEntry() override { host().playWholeDuels(); }
  void TearDown() override {
    while (keyboard::current() != nullptr) keyboard::current()->remove();
    // The base teardown comes last, after the loop has removed any keyboard that a failed test
    // left open; the loop repeats in case removing one brings up another.
    DuelWorld::TearDown();
  }

  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  static bool commandsIn() {
    // The menu can exist before its first attack does, and the buttons fade in. Only full opacity
    // counts as ready.
    const buttons::Menu* menu = buttons::menu();
    return menu != nullptr && menu->attacks[0] && menu->attacks[0]->group->alpha == 1;
  }
  // The layers are checked first, so the player's stop flag is read only once the battle has gone.
  static bool playerFree() { return battle::layers() == nullptr && !actor_registry::player()->stop; }
  // Gives nullptr when no such screen is listed, so the same call serves to wait for it to open
  // and to close.
  static std::shared_ptr<levelup> resultScreen() {
    for (const auto& menu : data().menus)
      if (auto screen = std::dynamic_pointer_cast<levelup>(menu)) return screen;
    return nullptr;
  }
  // A fatal assertion leaves only this helper and not the test. Callers therefore wrap it in
  // ASSERT_NO_FATAL_FAILURE, as they do for the other helpers that assert.
  void waitForCommands() {
    ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200)) << "the entrance";
    ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 300));
  }

  // Throws catch items until one holds (the host draws each throw).
  void catchIt() {
    for (int throws = 0; throws < 10 && catchScreen::current() == nullptr; ++throws) {
      ASSERT_TRUE(h.runUntil([] { return commandsIn(); }, 900)) << "throw " << throws;
      tapOn(*buttons::menu()->catchButton->button);
      // Wait for the commands to leave first. They are still shown right after the tap, so the
      // next wait would end at once and count a throw that has not played out.
      h.runUntil([] { return catchScreen::current() != nullptr || !commandsIn(); }, 120);
      // Returning commands mean the throw failed and another can follow. Neither wait is asserted,
      // as a timeout surfaces at the top of the loop or after it.
      h.runUntil([] { return catchScreen::current() != nullptr || commandsIn(); }, 900);
    }
    ASSERT_NE(catchScreen::current(), nullptr) << "no throw held in ten";
  }
  void nameAndContinue(const std::string& name) {
    // Holding a share keeps the screen alive from the nickname tap to the continue tap.
    const std::shared_ptr<catchScreen> shown = catchScreen::current();
    tapOn(*shown->nicknameButton->group);
    ASSERT_NE(keyboard::current(), nullptr);
    // Confirms the text directly instead of pressing keys one by one.
    keyboard::current()->confirm(name);
    h.runFrames(2);
    tapOn(*shown->continueButton->group);
  }

  // Finds the watched user among the walkers and gives nullptr until the box exists and is
  // visible. The box belongs to the actor's overhead, so ask again before each use rather than
  // keep the pointer.
  static platform::Group* inDuelBox() {
    for (actor* a : actor_registry::walkers()) {
      if (json::asString(a->userId) != std::string(support::DuelHost::watchedUserId)) continue;
      if (!a->overhead || !a->overhead->inDuelBox) return nullptr;
      platform::Group* box = a->overhead->inDuelBox->group.get();
      return box != nullptr && box->isVisible ? box : nullptr;
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(BattleJourney, ACatchANamedEvoAWonDuelAndAWatchedOne) {
  data().movement = 3;
  actor_registry::player()->playerMovement();
  ASSERT_TRUE(h.runUntil([] { return battle::layers() != nullptr; }, 300)) << "walking into the wild evo";
  // Cleared once the battle is up, so that the direction set above does not carry the player on
  // afterwards.
  data().movement = Data::movementStop;
  ASSERT_NO_FATAL_FAILURE(waitForCommands());
  ASSERT_NO_FATAL_FAILURE(catchIt());
  ASSERT_NO_FATAL_FAILURE(nameAndContinue("Sparky"));
  ASSERT_TRUE(h.runUntil([&] { return received("continueAfterDuel") == 1; }, 120));
  const std::vector<Json> named = h.servers().game().received("updateEvoNickname");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0]["nickname"], "Sparky");
  ASSERT_TRUE(h.runUntil(playerFree, 300)) << "\"duelEnd\" frees the player";

  // The host starts this duel itself, so no second walk through the grass is needed.
  host().startDuel(peer(), DuelKind::wild);
  ASSERT_NO_FATAL_FAILURE(waitForCommands());
  tapOn(*buttons::menu()->attacks[0]->group);
  ASSERT_TRUE(h.runUntil([] { return resultScreen() != nullptr; }, 900)) << "the foe fell";
  EXPECT_EQ(resultScreen()->result, "win");
  ASSERT_TRUE(h.runUntil(
      [&] {
        // Each poll taps once and then looks, because one tap need not be enough to get through
        // the result screen.
        tapAt(10, data().contentHeight / 2);
        return resultScreen() == nullptr;
      },
      1200));
  ASSERT_TRUE(h.runUntil(playerFree, 300));
  EXPECT_EQ(received("continueAfterDuel"), 2u);

  host().showWatchedDuel(peer());
  ASSERT_TRUE(h.runUntil([] { return inDuelBox() != nullptr; }, 600));
  h.runFrames(5);  // the overhead follows its actor from the next frame on
  tapOn(*inDuelBox());
  ASSERT_TRUE(h.runUntil([] { return data().spectator && battle::layers() != nullptr; }, 600)) << "watching";
  ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
  tapAt(2, 2);
  ASSERT_TRUE(h.runUntil([] { return !data().spectator; }, 300)) << "left";
  EXPECT_EQ(received("spectatorLeave"), 1u);
  // The total is compared with the value after the win, so a single extra message from the watcher
  // would show.
  EXPECT_EQ(received("continueAfterDuel"), 2u) << "a watcher does not send it";
  EXPECT_TRUE(h.runUntil(playerFree, 120));
}
