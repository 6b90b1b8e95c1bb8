// Attacks over the battle screen drawn headless by SDL: the bite sprite on
// the foe and the inferno's two flame strips; saved under
// <build>/screenshots/ for a person to look at, and checked at chosen pixels.
#include <filesystem>
#include <memory>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/vivo/vivo.h"
#include "shot_fixture.h"

namespace {

// The attack modules keep their state in globals reached through fields(). The fixture fills these
// with raw pointers to its own view and creatures, so it must outlast their use and clear them
// before those objects go.
class AttackShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(480, 320, 1, 1);
    call_fonts::load();
    // The catalog holds just the two creatures that the parties below name, evo_id 1 for the
    // player and 4 for the foe.
    data().evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}},
                         {"4", {{"evo_id", 4}, {"sprite_id", 104}}}};
    view.duel = {{"backgroundEnvironment", "arena"},
                 {"user",
                  {{{"activeMonIndex", 1}, {"party", {{{"evo_id", 1}, {"hp", 20}}}}},
                   {{"activeMonIndex", 1}, {"party", {{{"evo_id", 4}, {"hp", 20}}}}}}}};
    // These ids match the source 1 and target 2 in params, so the attack goes from the player to
    // the foe.
    view.playerActorId = 1;
    view.opponentActorId = 2;
    // The screen has to be built before the creatures, because each is placed in a group that the
    // layers provide.
    layers = battle_screen::buildBattleScreen(view, false);
    own = standing("player", layers.playerEvoGroup.get());
    foe = standing("enemy", layers.enemyEvoGroup.get());
    // Assigning a whole new value also resets the members not named here, so nothing from an
    // earlier test stays behind.
    attacks_animations::fields() = {.atkSpriteGroupBack = layers.atkSpriteGroupBack,
                                    .atkSpriteGroupFront = layers.atkSpriteGroupFront,
                                    .playerVivo = own.get(),
                                    .enemyVivo = foe.get()};
    attacks::fields() = {.environmentGroup = layers.environmentGroup, .duelView = &view};
    attacks_animations_special::fields() = {.displayWidth = data().displayWidth,
                                            .displayHeight = data().displayHeight,
                                            .environmentGroup = layers.environmentGroup};
    shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    // Running attacks are stopped and removed while their targets still exist. Then the globals
    // drop their pointers, and only after that are the creatures and layers freed.
    attacks::stop();
    attacks::remove();
    attacks_animations::fields() = {};
    attacks::fields() = {};
    own.reset();
    foe.reset();
    layers = {};
    ShotScene::TearDown();
  }
  // The side must be one the view knows, since the result of userOfSide is used without a check.
  // The alpha is set to full so that the creature is drawn whatever create left it at.
  std::unique_ptr<vivo> standing(const std::string& side, platform::Group* group) {
    const Json party = json::getArray(*view.userOfSide(side), "party");
    auto made = vivo::create({.trainer = side, .party = party}, group);
    made->image->alpha = 1;
    return made;
  }
  attacks::CallParams params(const std::string& animation) {
    return {.requestData = {{"animation", animation}, {"dmg", 12}, {"hits", 1}, {"source", 1}, {"target", 2}},
            .playerMon = own.get(),
            .enemyMon = foe.get(),
            .cameraGroup = layers.cameraGroup};
  }
  // The centre of what an object covers on the screen.
  static platform::Point centreOf(const platform::DisplayObject& object) {
    // Halfway between the edges: an object from 100 to 140 across has its centre at 120.
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }

  DuelView view;
  battle_screen::Layers layers;
  std::unique_ptr<vivo> own;
  std::unique_ptr<vivo> foe;
  std::filesystem::path shots;
};

}  // namespace

TEST_F(AttackShot, MidBiteTheSpriteStandsOnTheFoe) {
  attacks::call(params("bite"));
  frames(20);
  // Has to be fatal, because the next line takes the first live sprite and would read past the end
  // of an empty list.
  ASSERT_EQ(attacks_animations::liveSprites().size(), 1u);
  const platform::Sprite& bite = *attacks_animations::liveSprites()[0]->sprite;
  const platform::Point at = centreOf(bite);
  const platform::Point evo = centreOf(*foe->image);
  EXPECT_NEAR(at.x, evo.x, 30);
  EXPECT_NEAR(at.y, evo.y, 40);
  capture("attack_bite", 1, nullptr, shots);
  // The frame number's light ink at the sprite's centre.
  const Rgb centre = pixel(at.x, at.y);
  // The three channels add up to 765 at most, so 400 asks for an average above 133, which a dark
  // pixel can't reach.
  EXPECT_GT(centre.r + centre.g + centre.b, 400);
}

TEST_F(AttackShot, TheInfernoHangsOneFlameStripFromTheTopAndStandsOneOnTheBottom) {
  attacks::call(params("inferno"));
  frames(20);
  capture("attack_inferno", 1, nullptr, shots);
  // Orange flames at the very top and the very bottom of the screen.
  const auto flame = [&](double y) {
    int found = 0;
    for (int x = 0; x < 480; x += 8) {
      const Rgb p = pixel(x, y);
      found += p.r > 200 && p.g > 90 && p.b < 90;
    }
    return found;
  };
  // More than 20 of 60 means flames over at least a third of the width. Rows 2 and 317 each lie
  // two pixels in from an edge of the 320 high screen.
  EXPECT_GT(flame(2), 20);
  EXPECT_GT(flame(317), 20);
}
