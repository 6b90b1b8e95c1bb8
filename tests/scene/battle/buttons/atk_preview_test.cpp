// The attack button's cost and damage preview, as pure tables.
#include "scene/battle/buttons/atk_preview.h"

#include <gtest/gtest.h>

namespace {

using atk_preview::Damage;
using atk_preview::Shade;

// A null foe stands for an empty field and is passed on as a null pointer. The environment holds
// effects such as the sun that belong to neither side.
struct DamageCase {
  const char* name;
  Json attack;
  Json own;
  Json foe;
  Json environment;
  Damage expected;
};

// The species has two types, so an electric attack matches the evo but not a fire sun. That
// separates the two conditions of the sun's bonus.
const Json species = {{"evo_type", {"fire", "electric"}}};

Json attack(double damage, Json effectData = Json::object(), const char* type = "fire") {
  return {{"dmg", damage}, {"atk_type", type}, {"en_cost", 20}, {"effect_data", std::move(effectData)}};
}

// The defaults trigger no bonus: hit points are full, so a sneak attack gains nothing, and the
// effects are empty. The energy of 47 is chosen to show rounding, as it counts as 40.
Json evo(Json effect = Json::object(), Json boost = Json::object(), Json affinity = Json::object()) {
  return {{"enLeft", 47},     {"hp", 50},       {"hp_left", 50},
          {"effect", effect}, {"boost", boost}, {"affinity", affinity}};
}

TEST(AtkPreview, TheDamagePreviewTakesItsTermsInOrder) {
  const Json none = Json::object();
  const Json sun = {{"sun", {{"evoType", "fire"}, {"power", 7}}}};
  // Just the boost on "dmg" counts, so 30 becomes 40. The 99 on "def" would be plain to see if it
  // leaked in.
  const Json dmgBoost = {{"a", {{"stat", "dmg"}, {"power", 10}}}, {"b", {{"stat", "def"}, {"power", 99}}}};
  // Focus multiplies what was added before it: (30 + 5 + 10) * 1.5 = 67.5. The damage from energy
  // comes after it: 30 * 1.5 + 40 = 85, where the other order would give 105.
  const Json focus = {{"focus", {{"power", 1.5}}}};
  // The shade compares the result with the base, which already holds the affinity, so 35 is plain.
  // Sneak needs a share of at most 0.4: 14 / 35 counts and 14.5 / 35 does not. Raise and
  // electrified multiply power by uses: 3 * 4 = 12 gives 42, and 2 * 3 = 6 gives 36. With base 0,
  // cubic still adds its 6, but focus, boosts and sun are passed over and the shade stays plain.
  const std::vector<DamageCase> cases = {
      {"base with affinity", attack(30), evo({}, {}, {{"fire", 5}}), evo(), none, {35, Shade::plain}},
      {"affinity of another type", attack(30), evo({}, {}, {{"water", 5}}), evo(), none, {30, Shade::plain}},
      {"heat",
       attack(30, {{"heat", {{"cost", 5}}}}),
       evo({{"heat", {{"uses", 2}}}}),
       evo(),
       none,
       {50, Shade::above}},
      {"heat without cost",
       attack(30, {{"heat", Json::object()}}),
       evo({{"heat", {{"uses", 2}}}}),
       evo(),
       none,
       {30, Shade::plain}},
      {"sneak at exactly 0.4",
       attack(30, {{"sneak", 12}}),
       evo(),
       {{"hp", 35}, {"hp_left", 14}},
       none,
       {42, Shade::above}},
      {"sneak above 0.4",
       attack(30, {{"sneak", 12}}),
       evo(),
       {{"hp", 35}, {"hp_left", 14.5}},
       none,
       {30, Shade::plain}},
      {"trapped bonus",
       attack(30, {{"trappedbonus", 8}}),
       evo(),
       {{"effect", {{"trapped", Json::object()}}}},
       none,
       {38, Shade::above}},
      {"raise",
       attack(30, {{"raise", true}}),
       evo({{"raise", {{"power", 3}, {"uses", 4}}}}),
       evo(),
       none,
       {42, Shade::above}},
      {"sun on both types", attack(30), evo(), evo(), sun, {37, Shade::above}},
      {"sun on the evo's type only", attack(30, {}, "electric"), evo(), evo(), sun, {30, Shade::plain}},
      {"dmg boosts", attack(30), evo({}, dmgBoost), evo(), none, {40, Shade::above}},
      {"cubic",
       attack(30, {{"cubic", 6}}),
       evo({{"shield", Json::object()}}),
       evo(),
       none,
       {36, Shade::above}},
      {"electrified",
       attack(30, {{"electrified", {{"power", 2}}}}),
       evo(),
       {{"effect", {{"electrified", {{"uses", 3}}}}}},
       none,
       {36, Shade::above}},
      {"the 67.5 example",
       attack(30),
       evo(focus, dmgBoost, {{"fire", 5}}),
       evo(),
       none,
       {67.5, Shade::above}},
      {"focus below 1 alone",
       attack(30),
       evo({{"focus", {{"power", 0.5}}}}),
       evo(),
       none,
       {15, Shade::below}},
      {"focus before energy to damage",
       attack(30, {{"enToDmg", true}}),
       evo(focus),
       evo(),
       none,
       {85, Shade::above}},
      {"energy to damage", attack(0, {{"enToDmg", true}}), evo(), evo(), none, {40, Shade::above}},
      {"base 0 with cubic",
       attack(0, {{"cubic", 6}}),
       evo({{"shield", Json::object()}}),
       evo(),
       none,
       {6, Shade::above}},
      {"base 0 ignores focus and boosts", attack(0), evo(focus, dmgBoost), evo(), sun, {0, Shade::plain}},
      {"no foe on the field", attack(30, {{"sneak", 12}}), evo(), nullptr, none, {30, Shade::plain}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double base = atk_preview::baseDamage(c.attack, c.own);
    // dmgCheck takes the foe by pointer, so the null in the table becomes a null pointer here. The
    // effects that read the foe must then be skipped, and sneak leaves the damage at 30.
    const Json* foe = c.foe.is_null() ? nullptr : &c.foe;
    EXPECT_EQ(atk_preview::dmgCheck({c.attack, c.own, species, foe, c.environment}, base), c.expected);
  }
}

TEST(AtkPreview, TheCostFollowsEnergyToDamageAndAPrankOnItsOwnSlot) {
  struct Case {
    const char* name;
    Json attack;
    long long id;
    Json own;
    double cost;
  };
  // The prank adds 15 to attack 7 and to no other: 20 + 15 = 35, while attack 8 still costs 20.
  const Json prank = {{"prank", {{"moveId", 7}, {"power", 15}}}};
  // An attack that turns energy to damage costs all the full tens: 47 gives 40 and 9 gives 0. A
  // prank on it goes back to the catalog's cost, 20 + 15 = 35, and not 40 + 15.
  const std::vector<Case> cases = {
      {"catalog", attack(30), 7, evo(), 20},
      {"energy to damage at 47", attack(0, {{"enToDmg", true}}), 7, evo(), 40},
      {"energy to damage at 9", attack(0, {{"enToDmg", true}}), 7, {{"enLeft", 9}}, 0},
      {"prank on this attack", attack(30), 7, evo(prank), 35},
      {"prank on another attack", attack(30), 8, evo(prank), 20},
      {"prank replaces energy to damage", attack(0, {{"enToDmg", true}}), 7, evo(prank), 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(atk_preview::energyCost(c.attack, c.id, c.own), c.cost);
  }
  // The filler is 53 wide when the energy suffices: 53 * 10 / 20 = 26.5. More energy than needed
  // is capped at 53, and a cost of 0 also counts as full, so nothing is divided by zero.
  EXPECT_NEAR(atk_preview::fillerWidth(10, 20), 26.5, 1e-9);
  EXPECT_EQ(atk_preview::fillerWidth(25, 20), 53);
  EXPECT_EQ(atk_preview::fillerWidth(0, 0), 53);
}

TEST(AtkPreview, HoardTypeAttacksHoldOrReserve) {
  EXPECT_TRUE(atk_preview::hoardType(attack(10, {{"multihit", "hoard"}})));
  EXPECT_TRUE(atk_preview::hoardType(attack(10, {{"reserves", 3}})));
  // A multihit that is a number is an ordinary one; just the word "hoard" counts. An attack
  // without any effect_data must answer false and not fail on the missing key.
  EXPECT_FALSE(atk_preview::hoardType(attack(10, {{"multihit", 3}})));
  EXPECT_FALSE(atk_preview::hoardType({{"dmg", 10}}));
}

}  // namespace
