// The evo records as every screen reads them, over the fixture world's catalogs.
#include "data/evo_records.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "support/world.h"

namespace {

// Loads the four catalogs of the standard fixture world into the shared record. Species, party and
// attack numbers in the tests refer to that world.
class EvoRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    resetData();
    d.evoCatalog = world.table("catalogEvo");
    d.attackCatalog = world.table("catalogAttack");
    d.abilityCatalog = world.table("catalogAbility");
    d.itemCatalog = world.table("catalogItem");
  }
  void TearDown() override { resetData(); }
  // The fixture party's evo in that slot (1-based).
  Json partyEvo(size_t slot) const { return world.player()["partyRes"][slot - 1]; }

  // Each test gets its own world, and it is built before SetUp copies the tables out of it.
  support::World world = support::World::standard();
  Data& d = data();
};

}  // namespace

TEST_F(EvoRecords, CatalogsAreLookedUpByTheIdsDecimalText) {
  d.evoCatalog["12"] = {{"evo_name", "Twelve"}};
  // An id may be a whole number or its text, and 12.0 and "012" both lead to the key "12". A
  // fraction, a word or null finds no entry rather than a nearby one.
  const std::vector<std::pair<Json, bool>> cases = {{12, true},     {"12", true},  {12.0, true},
                                                    {"012", true},  {12.5, false}, {"twelve", false},
                                                    {Json(), false}};
  for (const auto& [id, found] : cases) EXPECT_EQ(evo_records::species(id) != nullptr, found) << id.dump();
  EXPECT_EQ(json::getString(*evo_records::species(12), "evo_name"), "Twelve");
  EXPECT_EQ(json::getInt(*evo_records::attack(5), "dmg"), 55);
  EXPECT_EQ(json::getInt(*evo_records::ability("1"), "ability_id"), 1);
  EXPECT_EQ(evo_records::attack(99), nullptr);
}

TEST_F(EvoRecords, TheShownNameIsTheHeldNameThenANonEmptyNicknameThenTheSpecies) {
  Json evo = partyEvo(1);
  // The fixture nickname is an empty text, which must count as none, otherwise the evo would be
  // shown without a name.
  EXPECT_EQ(evo_records::shownName(evo), "Voltik") << "an empty nickname";
  evo["nickname"] = "Zip";
  EXPECT_EQ(evo_records::shownName(evo), "Zip");
  // The second argument is the held name, and it goes ahead of the nickname.
  EXPECT_EQ(evo_records::shownName(evo, "Zap"), "Zap");
  evo.erase("nickname");
  // With the nickname erased as well, no source is left and the result is an empty text.
  evo["evo_id"] = 99;
  EXPECT_EQ(evo_records::shownName(evo), "") << "an unknown species";
}

TEST_F(EvoRecords, TheSpriteIsTheVariantElseTheSpecies) {
  Json evo = partyEvo(4);
  // No usable variant is set yet, so the id comes from the species entry.
  EXPECT_EQ(evo_records::spriteId(evo), 104);
  evo["variant"] = 201;
  EXPECT_EQ(evo_records::spriteId(evo), 201);
  evo["variant"] = "../x";
  EXPECT_EQ(evo_records::spriteId(evo), 104) << "not a sprite id: the species' own";
  // The unusable variant is still in place, so neither source gives an id now.
  evo["evo_id"] = 99;
  EXPECT_EQ(evo_records::spriteId(evo), std::nullopt);
}

TEST_F(EvoRecords, AnAbsentHpLeftIsFullAndZeroIsKnockedOut) {
  Json evo = partyEvo(2);
  evo.erase("hp_left");
  // 23 is this evo's full value, used because the field is missing; a stored 0 must not be
  // mistaken for missing.
  EXPECT_EQ(evo_records::hpLeft(evo), 23);
  evo["hp_left"] = 0;
  EXPECT_EQ(evo_records::hpLeft(evo), 0);
  evo["hp_left"] = 7.5;
  // Fractions are kept, not rounded.
  EXPECT_EQ(evo_records::hpLeft(evo), 7.5);
}

TEST_F(EvoRecords, ReadyToEvolveNeedsTheLevelBelowEvoAtAndAFullLevel) {
  struct Case {
    int evoId;
    int lvl;
    Json xp;
    int nextLvl;
    bool ready;
  };
  // Species 1 is ready at level 5 and species 4 at level 9, each one level before it evolves. In
  // the row with 0 of 0 experience, a plain comparison of xp with next_lvl would pass, so a
  // next_lvl of 0 has to be ruled out separately.
  const std::vector<Case> cases = {
      {1, 5, 50, 50, true},       // a first form at level 5 with a full level
      {1, 5, 49, 50, false},      // one experience point short
      {1, 4, 50, 50, false},      // not the level before evolving
      {2, 5, 50, 50, false},      // a last form
      {4, 9, 90, 90, true},       // the middle of a three-form line
      {1, 5, 0, 0, false},        // the catch screen's record: no level to fill
      {1, 5, Json(), 50, false},  // no experience yet
  };
  for (const Case& c : cases) {
    Json evo = {{"evo_id", c.evoId}, {"lvl", c.lvl}, {"next_lvl", c.nextLvl}};
    // Null in the table means the field is left out of the record, not stored as null.
    if (!c.xp.is_null()) evo["xp"] = c.xp;
    EXPECT_EQ(evo_records::readyToEvolve(evo), c.ready) << evo.dump();
  }
}

TEST_F(EvoRecords, TheBoostRunsForItem287sTimeFromItsStart) {
  d.itemCatalog["287"] = {{"item_id", 287}, {"custom_data", {{"time", 3600}}}};
  Json evo = partyEvo(1);
  evo["xp_boost"] = 0;
  EXPECT_EQ(evo_records::boostLeft(evo, 5000), 0) << "xp_boost 0";
  evo.erase("xp_boost");
  EXPECT_EQ(evo_records::boostLeft(evo, 5000), 0) << "no xp_boost";
  evo["xp_boost"] = 4000;
  // The boost ends at 4000 + 3600 = 7600, so at 5000 there are 2600 left. At 9000 the difference
  // is negative and the result stops at 0.
  EXPECT_EQ(evo_records::boostLeft(evo, 5000), 2600);
  EXPECT_EQ(evo_records::boostLeft(evo, 9000), 0) << "ran out";
  d.currentTime = {{"timestamp", 4100}};
  // Without a time argument the record's currentTime is used: 7600 - 4100 = 3500.
  EXPECT_EQ(evo_records::boostLeft(evo), 3500);
}

TEST_F(EvoRecords, TheFormIsThePlaceInTheSpeciesLine) {
  // Species 1 and 2 form one line and 3, 4 and 5 another, with places counted from 1. An unknown
  // species gives 0.
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 3}, {99, 0}};
  for (const auto& [evoId, form] : cases) EXPECT_EQ(evo_records::form({{"evo_id", evoId}}), form) << evoId;
}

TEST_F(EvoRecords, StoragePositionsCountEighteenPlacesABox) {
  using evo_records::StoragePlace;
  EXPECT_EQ(evo_records::storageIndex({.box = 1, .place = 1}), 1);
  // The index is (box - 1) * 18 + place, here 18 + 3 = 21. Boxes run from 1 to 10 and places from
  // 1 to 18, so 180 is the last index.
  EXPECT_EQ(evo_records::storageIndex({.box = 2, .place = 3}), 21);
  EXPECT_EQ(evo_records::storageIndex({.box = 10, .place = 18}), 180);
  EXPECT_EQ(evo_records::storageIndex({.box = 11, .place = 1}), std::nullopt);
  EXPECT_EQ(evo_records::storageIndex({.box = 1, .place = 19}), std::nullopt);
  EXPECT_EQ(evo_records::storagePlace(21), (StoragePlace{.box = 2, .place = 3}));
  // The edge of a box: 18 is still the last place of box 1, so the reverse has to subtract 1
  // before dividing.
  EXPECT_EQ(evo_records::storagePlace(18), (StoragePlace{.box = 1, .place = 18}));
  EXPECT_EQ(evo_records::storagePlace(0), std::nullopt);
  EXPECT_EQ(evo_records::storagePlace(181), std::nullopt);
}

TEST_F(EvoRecords, ATitleSentAsJsonTextIsDecodedOnceAndStays) {
  // A reference into the catalog, because evoTitle writes the decoded title back into the entry it
  // is given.
  Json& entry = d.evoCatalog["1"];
  entry["evo_title"] = R"({"EN-US": "Spark pup"})";
  EXPECT_EQ(evo_records::evoTitle(entry), (Json{{"EN-US", "Spark pup"}}));
  EXPECT_TRUE(entry["evo_title"].is_object()) << "decoded in place";
  // The second call meets an object instead of text and must return it unchanged.
  EXPECT_EQ(evo_records::evoTitle(entry), (Json{{"EN-US", "Spark pup"}}));
  // Text that does not parse as JSON is returned as it is, and a missing title gives null.
  entry["evo_title"] = "not a map";
  EXPECT_EQ(evo_records::evoTitle(entry), "not a map");
  entry.erase("evo_title");
  EXPECT_TRUE(evo_records::evoTitle(entry).is_null());
}

TEST_F(EvoRecords, TheFixturePartyHoldsFiveEvosWithFourAttacksEach) {
  // Guards the fixture itself: other tests pick party members by slot, and an attack or species
  // missing from the catalogs would make them fail for unrelated reasons.
  const Json& party = world.player()["partyRes"];
  ASSERT_EQ(party.size(), 5u);
  for (const Json& evo : party) {
    EXPECT_EQ(evo["attack_pool"].size(), 4u);
    for (const Json& id : evo["attack_pool"]) EXPECT_NE(evo_records::attack(id), nullptr) << id;
    EXPECT_NE(evo_records::speciesOf(evo), nullptr);
  }
}
