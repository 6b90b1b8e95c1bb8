// After the attack: the side effects by key, the sun and its HP raise, the
// heat layer, and the single effects of the battle screen.
#include <gtest/gtest.h>

#include "attack_stage.h"
#include "platform/files.h"
#include "scene/battle/attacks/attacks.h"
#include "support/png.h"

namespace {

// Sends result keys through the boost move, which has no strike, so what appears beyond boost's
// own sound and flash comes from the keys.
class AfterEffects : public AttackStage {
 protected:
  // A status move that does nothing itself, carrying the given keys.
  void attackWith(Json keys, const std::string& attacker = "player") {
    // No callback is passed and none is needed: the effects of the keys show within the call, and
    // the tests check them before moving the clock.
    attacks::call(params("boost", attacker, std::move(keys)));
  }
  // A reference into the duel data itself, so tests see what the attack code writes there. User 0
  // here is userIndex 1 in results, and user 1 is userIndex 2.
  Json& ownEntry() { return view.duel["user"][0]["party"][0]; }
  Json& foeEntry() { return view.duel["user"][1]["party"][0]; }
  // Flash silhouettes laid over an evo's image.
  static size_t overlays(const vivo& evo) { return evo.group->numChildren() - 2; }
};

// Every case runs on the same stage, so each one must leave it as it found it before the next
// begins.
TEST_F(AfterEffects, EachSideEffectKeyShowsOnItsSideWithItsSoundMotionAndTexts) {
  // A null sound means that only the move's own sound is heard. The flash field counts only the
  // flash of the key, not that of boost.
  struct Case {
    const char* key;
    Json value;
    bool onOwn;  // the player attacks: source 1 (own), target 2 (foe)
    const char* sound;
    std::vector<std::string> texts;
    const char* colour;
    bool flash;
  };
  // The value means different things by key. For trapped or heat it agrees with the side, 2 for
  // the foe and 1 for the own evo, while hurtDamage 2 is an amount, shown as -2 on the own evo.
  const Case cases[] = {
      {"hpHealing", 7, true, "hpUp", {"+7 HP"}, "green", false},
      {"enHealing", 12.5, true, "boost", {"+12.5 EN"}, "green", true},
      {"burnDamage", 3, true, "hit", {"BURNED", "-3"}, "red", true},
      {"contactDamage", 4, true, "hit", {"HURT", "-4"}, "red", true},
      {"fatal", true, false, "hit", {"FATAL"}, "red", false},
      {"sneakDamage", true, false, "hit", {"SNEAK BONUS"}, "red", false},
      {"hurtDamage", 2, true, "hit", {"-2"}, "red", true},
      {"trapped", 2, false, "unboost", {"TRAPPED"}, "red", false},
      {"shieldGain", true, false, "boost", {}, "", true},
      {"ringoffire", 1, true, "boost", {"FIELD EFFECT"}, "green", true},
      {"contacthurt", 1, true, "boost", {"SPIKY SKIN"}, "green", true},
      {"sweetscent", 2, false, "unboost", {"-ENR", "FIELD EFFECT"}, "red", true},
      {"waterbarrier", 1, true, "boost", {"FIELD EFFECT"}, "green", true},
      {"heat", 1, true, "heatup", {"+HEAT"}, "green", true},
      {"focus", 1, true, "boost", {"+DMG"}, "green", true},
      {"shield", 1, true, "boost", {}, "", true},
      {"sight", 1, true, nullptr, {"100% HIT"}, "green", false},
      {"poisoned", 2, false, "unboost", {"POISONED"}, "red", false},
      {"pranked", 2, false, "unboost", {"PRANKED"}, "red", false},
      {"infest", 2, false, "unboost", {"INFESTED"}, "red", false},
      {"fog", 1, true, "boost", {"FIELD EFFECT"}, "green", true},
      {"lowerEnergy", 2, false, "unboost", {"-ENR"}, "red", false},
      {"raiseEnergy", 1, true, "boost", {"+ENR"}, "green", true},
      {"lowerDamage", 2, false, "unboost", {"-DMG"}, "red", false},
      {"raiseDamage", 1, true, "boost", {"+DMG"}, "green", true},
      {"paralysis", 2, false, nullptr, {"PARALYZED"}, "red", true},
      {"abilityRestistance", 2, false, "boost", {"NO EFFECT"}, "green", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The sound log grows over all cases, so its length is kept to cut out just the sounds of this
    // one.
    const auto before = played().size();
    attackWith({{c.key, c.value}});
    // The boost move's own flash is on the own evo; count only the foe's, or after it.
    const auto sounds = played();
    const std::vector<std::string> made(sounds.begin() + static_cast<long>(before), sounds.end());
    // Guards the access to the first element below.
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0].substr(0, 6), "boost@");  // the move's own
    if (c.sound != nullptr) {
      ASSERT_EQ(made.size(), 2u);
      EXPECT_EQ(made[1].substr(0, made[1].find('@')), c.sound);
    } else {
      EXPECT_EQ(made.size(), 1u);
    }
    EXPECT_EQ(texts(), c.texts);
    for (const auto& text : attacks::floatingTexts()) {
      EXPECT_EQ(text->color, c.colour);
      EXPECT_EQ(text->pos, c.onOwn ? "left" : "right");
    }
    const vivo& side = c.onOwn ? *own : *foe;
    // The own evo carries one extra overlay from boost's flash: contactDamage gives 1 + 1 = 2
    // there, hpHealing 0 + 1 = 1, and paralysis on the foe 1 + 0 = 1.
    EXPECT_EQ(overlays(side), (c.flash ? 1u : 0u) + (c.onOwn ? 1u : 0u));
    // Lets texts and flashes run out; otherwise they would be counted in the next case.
    advance(1600);
  }
}

TEST_F(AfterEffects, TheSunTurnsOnceHowEverManyResultsBringItAndEndsWithSunRemove) {
  attackWith({{"environment", {{"sun", true}}}});
  // The heatwave in this result adds no child of its own, so the group still holds the sun alone.
  attackWith({{"environment", {{"sun", true}, {"heatwave", true}}}});
  ASSERT_TRUE(attacks::sunShown());
  // The cast below is unchecked and relies on the sun being the only child.
  ASSERT_EQ(environment->numChildren(), 1u);
  const auto* sun = static_cast<const platform::Image*>(&environment->child(0));
  EXPECT_EQ(sun->width, 1136);
  EXPECT_EQ(sun->x, 20);
  EXPECT_EQ(sun->y, -100);
  EXPECT_EQ(sun->alpha, 0.3);
  // Only the change of the angle is checked, so the starting angle does not matter.
  const double rotation = sun->rotation;
  // About six frames at 0.1 each make 0.6; the tolerance of 0.11 allows for one frame more or
  // less.
  advance(100);
  EXPECT_NEAR(sun->rotation - rotation, 0.6, 0.11);  // one turn a frame at 60 frames a second
  attackWith({{"sunRemove", true}});
  EXPECT_FALSE(attacks::sunShown());
  EXPECT_EQ(environment->numChildren(), 0u);
}

TEST_F(AfterEffects, ASunBoostRaisesTheMaximumAndShowsItYellowUntilTheNextRefresh) {
  // A list with one entry: the maximum goes from 80 to 89, and the text shows the power of 9, not
  // the new maximum.
  attackWith({{"sunBoost", {{{"userIndex", 1}, {"power", 9}, {"hpMax", 89}}}}});
  EXPECT_EQ(ownEntry()["hpMax"], 89);
  // This mark in the duel data records that the maximum was raised, and sunRemove takes it away
  // again.
  EXPECT_TRUE(ownEntry()["sunHpGained"].get<bool>());
  EXPECT_EQ(ownPanel->hpClr, (pixel_font_box::Rgb{1, 0.87, 0.13}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"+9 HP"}));
  EXPECT_EQ(attacks::floatingTexts().at(0)->color, "green");
  ownPanel->refresh();
  EXPECT_EQ(ownPanel->hpClr, (pixel_font_box::Rgb{1, 1, 1}));
  // The sun's end puts back only what it raised.
  foeEntry()["hpMax"] = 30;
  // The own maximum returns to 89 - 9 = 80. The foe has no sunHpGained mark, so its 30 stays as it
  // is.
  attackWith({{"sunRemove", true}});
  EXPECT_EQ(ownEntry()["hpMax"], 80);
  EXPECT_FALSE(ownEntry().contains("sunHpGained"));
  EXPECT_EQ(foeEntry()["hpMax"], 30);
}

TEST_F(AfterEffects, TheHeatLayerIsRebuiltByEachInfernoAndEndsWithoutAnAttack) {
  attackWith({{"environment", {{"inferno", true}}}});
  // The second inferno replaces the layer of the first: the group holds two children afterwards,
  // not four.
  attackWith({{"environment", {{"inferno", true}}}});
  EXPECT_TRUE(attacks::heatShown());
  EXPECT_EQ(environment->numChildren(), 2u);
  advance(500);
  attacks::clearEnvironment("inferno");
  EXPECT_FALSE(attacks::heatShown());
  EXPECT_EQ(environment->numChildren(), 0u);
  // A heatwave in a result shows no lasting layer, unlike sun and inferno.
  attackWith({{"environment", {{"heatwave", true}}}});
  EXPECT_EQ(environment->numChildren(), 0u);
  // Clearing a sun that is not shown, and removing everything when nothing is left, only have to
  // return without trouble.
  attacks::clearEnvironment("sun");
  attacks::remove();
}

TEST_F(AfterEffects, InfernoRemoveInAResultEndsTheHeatLayer) {
  attacks::showEnvironment("inferno");
  // Fog has no layer here, so the group is empty once the inferno is gone.
  attacks::showEnvironment("fog");
  attackWith({{"infernoRemove", true}});
  EXPECT_FALSE(attacks::heatShown());
  EXPECT_EQ(environment->numChildren(), 0u);
}

TEST_F(AfterEffects, SingleEffectsShowOnTheSideOfTheirPosition) {
  struct Case {
    void (*effect)(const attacks::Effect&);
    const char* sound;
    std::string text;
    size_t flashes;
  };
  const Case cases[] = {{attacks::hpBoost, "hpUp", "+5 HP", 0},
                        {attacks::enBoost, "boost", "+5 EN", 1},
                        {attacks::hpLose, "hit", "-5 HP", 1},
                        {attacks::burnDamage, "hit", "BURNED", 1},
                        {attacks::poisonDamage, "hit", "POISONED -5", 1}};
  // Hands over both evos once. The calls in the loop leave them out and still draw, because the
  // effects remember the evos from an earlier call.
  attacks::hpBoost({.userIndex = 2, .power = 5, .playerMon = own.get(), .enemyMon = foe.get()});
  advance(1600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.effect({.userIndex = 2, .power = 5, .itemId = 40});
    EXPECT_EQ(lastPlayed().substr(0, lastPlayed().find('@')), c.sound);
    ASSERT_FALSE(texts().empty());
    // Only the first text is compared, since an effect may show more than one.
    EXPECT_EQ(texts()[0], c.text);
    // The overlay count takes in every extra child of the group, so a bouncing item icon is
    // subtracted: one icon and no flash gives 1 - 1 = 0.
    EXPECT_EQ(overlays(*foe) - (foe->hpShotIcon ? 1 : 0), c.flashes);
    advance(1600);
  }
}

TEST_F(AfterEffects, AnHpBoostBouncesTheItemButAnEnBoostShowsNoIconWithOne) {
  const auto folder = documents.path() / "world/item";
  platform::files::createFolder(folder);
  // The icon is read from the documents folder by item number, so the image must exist before the
  // effect is called.
  ASSERT_TRUE(platform::files::writeText(folder / "40.png", support::solidPng(10, 12, {200, 40, 40})));
  attacks::hpBoost({.userIndex = 1, .power = 5, .itemId = 40, .playerMon = own.get(), .enemyMon = foe.get()});
  EXPECT_TRUE(own->hpShotIcon);
  advance(1600);
  EXPECT_FALSE(own->hpShotIcon);
  attacks::enBoost({.userIndex = 1, .power = 5, .itemId = 40});
  // The item number is the same and its image is still there, so the missing icon is down to the
  // effect and not to the file.
  EXPECT_FALSE(own->hpShotIcon);
  EXPECT_EQ(texts(), (std::vector<std::string>{"+5 EN"}));
}

TEST_F(AfterEffects, BeforeAnyEvoSpriteIsKnownASingleEffectOnlySounds) {
  attacks::hpLose({.userIndex = 1, .power = 5});
  EXPECT_EQ(plays("hit"), 1);
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(overlays(*own), 0u);
  // A sprite that has gone since counts as none.
  attacks::hpBoost({.userIndex = 1, .power = 5, .playerMon = own.get(), .enemyMon = foe.get()});
  // Clears the +5 HP text, so the empty list below speaks for hpLose alone.
  advance(1600);
  // The remembered evo is now gone, and the effect must notice that instead of drawing on it.
  own->remove();
  attacks::hpLose({.userIndex = 1, .power = 5});
  EXPECT_TRUE(texts().empty());
}

}  // namespace
