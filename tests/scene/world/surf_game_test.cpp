// The surf game's controls over the entered world, the real client against
// the test servers: the boost button shows the fish and sends the boost, the
// exit question sends the end only on "Yes", and a reset or the end of the
// game leaves nothing of the controls.
#include "scene/world/surf_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "data/data.h"
#include "module/follower_swap_box.h"
#include "module/gui/class_popup.h"
#include "module/net/client.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "support/entered_world.h"

namespace {

// Every object under a display object, itself included, that passes `match`.
template <class Match>
void collect(const platform::DisplayObject& object, const Match& match,
             std::vector<const platform::DisplayObject*>& found) {
  // The object is tested before its children, so a parent comes before what it holds. A group that
  // matches is still searched further down.
  if (match(object)) found.push_back(&object);
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (size_t i = 0; i < group->numChildren(); ++i) collect(group->child(i), match, found);
}

// Drops folder and extension: "a/b/surf_sheet.png" gives "surf_sheet", so the finders below don't
// depend on where an image is kept.
std::string fileOf(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

class SurfGame : public EnteredWorld {
 protected:
  void SetUp() override {
    EnteredWorld::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // code below would go on to use a map manager that may not be there.
    if (HasFatalFailure()) return;
    surf_game::load();
    follower_swap_box_module::install();
    shown = hud::create({}, data().mapManager->hudGroup.get());
    data().headUpDisplay = shown;
    shown->fade("in");
    ASSERT_NE(player(), nullptr);
    actor_surf::callSurfBoard(*player(), 2);
  }
  // The surf buttons go first, while the hud and the world are still up. The fixture then lets go
  // of its own hold on the hud before the base takes the world down.
  void TearDown() override {
    surf_game::removeSurfButtons();
    shown.reset();
    EnteredWorld::TearDown();
  }

  actor* player() const { return actor_registry::player(); }
  // The count is a running total for the whole test. A request takes some frames to arrive, so the
  // tests wait for it with runUntil.
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  // Sends one phase of a key and then steps once, so the caller can check the effect at once. A
  // full press takes two calls, Down and then Up.
  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // The boost buttons' sprites and the exit buttons' icons on the screen.
  static std::vector<const platform::DisplayObject*> boostButtons() {
    return onScreen([](const platform::DisplayObject& object) {
      const auto* sprite = dynamic_cast<const platform::Sprite*>(&object);
      return sprite != nullptr && fileOf(sprite->sheet->path) == "surf_sheet";
    });
  }
  // Images are matched by file name alone, so any other "close" image on the stage would be
  // counted too.
  static size_t exitButtons() {
    return onScreen([](const platform::DisplayObject& object) {
             const auto* image = dynamic_cast<const platform::Image*>(&object);
             return image != nullptr && fileOf(image->path) == "close";
           })
        .size();
  }
  template <class Match>
  static std::vector<const platform::DisplayObject*> onScreen(const Match& match) {
    // The walk starts at the stage and ignores visibility. A count of 0 therefore means that the
    // objects are gone, not merely hidden.
    std::vector<const platform::DisplayObject*> found;
    collect(platform::runtime().stage(), match, found);
    return found;
  }
  // Gives the first popup in the menu list, or null when there is none. It doesn't look at whether
  // the popup is open, so the tests ask isOpen themselves.
  std::shared_ptr<class_popup> question() const {
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<class_popup>(menu)) return popup;
    return nullptr;
  }

  std::shared_ptr<hud> shown;
};

}  // namespace

TEST_F(SurfGame, TheStartPutsUpTheControlsOnceAndSendsThePlayerOnItsWay) {
  // Both values differ from what the start should leave, 200 and false, so the checks below can't
  // pass on old state.
  player()->moveTime = 120;
  player()->stop = true;
  surf_game::surfMove(*player(), "stop");
  EXPECT_EQ(boostButtons().size(), 0u) << "\"stop\" does nothing";

  surf_game::surfMove(*player(), "start");
  surf_game::surfMove(*player(), "start");
  EXPECT_EQ(boostButtons().size(), 1u) << "a second start replaces the first boost button";
  EXPECT_EQ(exitButtons(), 1u);
  EXPECT_EQ(shown->gamepad->actionRun->group->alpha, 0) << "the run button makes way";
  EXPECT_EQ(player()->moveTime, 200);
  EXPECT_FALSE(player()->stop);
  EXPECT_EQ(data().movement, player()->direction);
  EXPECT_EQ(shown->group->alpha, 1);
}

TEST_F(SurfGame, TheBoostButtonShowsTheFishAndItsReleaseSendsTheBoost) {
  surf_game::surfMove(*player(), "start");
  ASSERT_EQ(boostButtons().size(), 1u);
  // The cast holds because boostButtons collects nothing but sprites. The pointer is kept through
  // the whole test, so the button must change its frame in place and not be made anew.
  const auto* button = static_cast<const platform::Sprite*>(boostButtons().front());
  EXPECT_EQ(button->frame(), 1);
  struct Case {
    int fish, released, held;
  };
  // Each fish count has two neighbouring frames: twice the count plus 1 when released, plus 2 when
  // held. So 7 fish give 15 and 16, 25 give 51 and 52, and the starting frame 1 fits a count of 0.
  for (const Case c : {Case{7, 15, 16}, Case{25, 51, 52}}) {
    data().fishCollected = c.fish;
    surf_game::showFishCount();
    EXPECT_EQ(button->frame(), c.released);
    key(platform::KeyPhase::Down, "space");
    EXPECT_EQ(button->frame(), c.held);
    // A new count during a press must not put the button back to its released frame.
    surf_game::showFishCount();
    EXPECT_EQ(button->frame(), c.held) << "held, the count shows held";
    key(platform::KeyPhase::Up, "space");
    EXPECT_EQ(button->frame(), c.released);
  }
  // The loop pressed and released the key once for each of the two cases, so two boosts are due.
  ASSERT_TRUE(h.runUntil([&] { return received("surfBoost") == 2; }, 30));
}

TEST_F(SurfGame, EscapeAsksTheExitQuestionAndOnlyYesSendsTheEnd) {
  surf_game::surfMove(*player(), "start");
  key(platform::KeyPhase::Down, "escape");
  key(platform::KeyPhase::Up, "escape");
  std::shared_ptr<class_popup> asked = question();
  ASSERT_NE(asked, nullptr);
  ASSERT_NE(asked->leftButton, nullptr);
  asked->leftButton->onTouch({});  // "No"
  EXPECT_FALSE(asked->isOpen());
  // These frames give a wrongly sent end time to reach the server. Checked at once, the count
  // would be 0 either way.
  h.runFrames(10);
  EXPECT_EQ(received("endSurf"), 0u);
  EXPECT_TRUE(player()->surfMiniGame);

  // The release alone is sent this time, so the question has to open on Up without a Down before
  // it.
  key(platform::KeyPhase::Up, "escape");
  asked = question();
  ASSERT_NE(asked, nullptr);
  asked->rightButton->onTouch({});  // "Yes"
  EXPECT_FALSE(asked->isOpen());
  ASSERT_TRUE(h.runUntil([&] { return received("endSurf") == 1; }, 30));
}

TEST_F(SurfGame, AResetWhileSurfingLeavesNoButtonKeyOrFishCount) {
  surf_game::surfMove(*player(), "start");
  data().fishCollected = 5;
  client::resetStuff();
  EXPECT_TRUE(boostButtons().empty());
  EXPECT_EQ(exitButtons(), 0u);
  EXPECT_FALSE(data().surfBoostButton.has_value());
  EXPECT_EQ(data().fishCollected, 0);
  // In the test above this same release opens the question, so finding none here shows that the
  // key's handler is gone as well.
  key(platform::KeyPhase::Up, "escape");
  EXPECT_EQ(question(), nullptr) << "the surf key went with the buttons";
}

TEST_F(SurfGame, TheEndTakesTheBoardTheStateAndTheControlsAwayAndGivesTheSummonBoxBack) {
  surf_game::surfMove(*player(), "start");
  // The boost, the fish, the flag and the shift of -8 give the end something to undo. Without them
  // several checks below would pass on untouched values.
  actor_surf::surfBoost(*player());
  data().fishCollected = 3;
  data().inSurfBoost = true;
  player()->spritePartGroup->x = -8;
  surf_game::endSurfGame();
  EXPECT_EQ(player()->surfBoard.get(), nullptr);
  EXPECT_EQ(player()->surfBoostSprite.get(), nullptr);
  EXPECT_FALSE(player()->surfMiniGame);
  EXPECT_FALSE(player()->isSwimming);
  EXPECT_EQ(player()->spritePartGroup->x, 0);
  EXPECT_EQ(player()->moveTime, 200);
  EXPECT_FALSE(data().inSurfBoost);
  EXPECT_EQ(data().fishCollected, 0);
  EXPECT_TRUE(boostButtons().empty());
  EXPECT_EQ(exitButtons(), 0u);
  ASSERT_NE(shown->summonButton, nullptr);
  EXPECT_TRUE(shown->summonButton->group()->isVisible);
  // The local state is cleared by the time endSurfGame returns, but the server hears of it later,
  // hence the wait.
  ASSERT_TRUE(h.runUntil([&] { return received("removeSurfBoard") == 1; }, 30));
}
