// Position-keyed members in both wire forms, the defeat maps and the viewer rule.
#include "scene/battle/duel_codec.h"

#include <gtest/gtest.h>

#include "scene/battle/duel_view.h"

namespace {

// One member in its two wire forms: an array from position 1, and an object with digit keys.
struct WireForms {
  // The key the value is stored under; resultWith() uses it to build one result for each form.
  const char* member;
  Json array;
  Json object;
};

Json resultWith(const char* member, const Json& value) {
  // A braced list of pairs whose first parts are strings becomes a JSON object, so the value ends
  // up under the member's name beside the action.
  return {{"action", "attack"}, {member, value}};
}

}  // namespace

TEST(DuelCodec, EveryPositionKeyedMemberReadsTheSameInBothWireForms) {
  const Json first = {{"hp_left", 10}, {"enLeft", 40}};
  const Json second = {{"hp_left", 0}, {"enLeft", 5}};
  // Array index 0 stands for position 1: {3, 1} and {"1": 3, "2": 1} mean the same. The rows cover
  // plain numbers, objects, nested parties and lists as values.
  const std::vector<WireForms> forms = {
      {"initEvos", {3, 1}, {{"1", 3}, {"2", 1}}},
      {"user", {first, second}, {{"1", first}, {"2", second}}},
      {"koReason",
       {{{"reason", "poison"}}, {{"reason", "infest"}}},
       {{"1", {{"reason", "poison"}}}, {"2", {{"reason", "infest"}}}}},
      {"data",
       {{{"party", {{"1", first}}}}, {{"party", {{"2", second}}}}},
       {{"1", {{"party", {{"1", first}}}}}, {"2", {{"party", {{"2", second}}}}}}},
      {"leveling",
       {{{{"expGained", 5}}}, {{{"expGained", 7}}}},
       {{"1", {{{"expGained", 5}}}}, {"2", {{{"expGained", 7}}}}}},
  };
  for (const WireForms& form : forms) {
    SCOPED_TRACE(form.member);
    // Kept in named variables because atPosition returns a pointer, which the checks below follow.
    const Json fromArray = resultWith(form.member, form.array);
    const Json fromObject = resultWith(form.member, form.object);
    for (long long position : {1, 2}) {
      const Json* a = duel_codec::atPosition(fromArray[form.member], position);
      const Json* o = duel_codec::atPosition(fromObject[form.member], position);
      // Both pointers must be known good before they are dereferenced in the comparison.
      ASSERT_NE(a, nullptr);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(*a, *o);
    }
    // Positions start at 1 and end with the last entry; 3 is past the end and 0 before the start,
    // and both give null instead of a neighbour.
    EXPECT_EQ(duel_codec::atPosition(fromArray[form.member], 3), nullptr);
    EXPECT_EQ(duel_codec::atPosition(fromObject[form.member], 0), nullptr);
    EXPECT_EQ(duel_codec::byPosition(fromArray[form.member]).size(), 2u);
  }
}

TEST(DuelCodec, InitEvosPutsTheNamedSlotOfEachPositionOnTheField) {
  // Position 1 gets slot 3 and position 2 gets slot 1: the map's key is the position, its value
  // the party slot.
  EXPECT_EQ(duel_codec::initEvos({{"initEvos", {3, 1}}}), (std::map<long long, long long>{{1, 3}, {2, 1}}));
  // Digits as text count as numbers, so "2": "4" becomes 2 to 4. The key "x" is no position and
  // "two" no slot; each drops only its own entry and leaves the rest.
  EXPECT_EQ(duel_codec::initEvos({{"initEvos", {{"2", "4"}, {"x", 1}, {"1", "two"}}}}),
            (std::map<long long, long long>{{2, 4}}));
  // A member of the wrong kind and a missing one both give an empty map, not an error.
  EXPECT_TRUE(duel_codec::initEvos({{"initEvos", "3"}}).empty());
  EXPECT_TRUE(duel_codec::initEvos(Json::object()).empty());
}

TEST(DuelCodec, ASwapResultsSourceMemberIsFoundByItsPosition) {
  // The evo's state lies beside the action, under the text of the position in source: source 2
  // leads to the member "2".
  const Json swap = {
      {"action", "swap"}, {"source", 2}, {"index", 3}, {"2", {{"hp_left", 12}, {"enLeft", 30}}}};
  const Json* incoming = duel_codec::atPosition(swap, json::getInt(swap, "source"));
  ASSERT_NE(incoming, nullptr);
  EXPECT_EQ((*incoming)["hp_left"], 12);
  // The result has other members, but none named "1", so the position that did not swap gets null.
  EXPECT_EQ(duel_codec::atPosition(swap, 1), nullptr);
}

TEST(DuelCodec, DefeatMapsAreReadByThePositionsText) {
  // Only true marks a defeat; false, null and an absent position all read as not defeated.
  const Json defeat = {{"1", true}, {"2", false}, {"3", nullptr}};
  EXPECT_TRUE(duel_codec::marked(defeat, 1));
  EXPECT_FALSE(duel_codec::marked(defeat, 2));
  EXPECT_FALSE(duel_codec::marked(defeat, 3));
  EXPECT_FALSE(duel_codec::marked(defeat, 4));
  EXPECT_FALSE(duel_codec::marked(Json::array({true}), 1)) << "looked up by text only";
}

TEST(DuelCodec, OneViewerRuleServesDuellistsAndSpectators) {
  // Ids come as text and as numbers, and the last entry has none. The lookups cross the two kinds:
  // "7" finds the number 7, and 9 finds the text "9".
  const Json users = Json::array({{{"userId", "9"}}, {{"userId", 7}}, {{"type", "evo"}}});
  using duel_codec::Sides;
  // In each case here the opponent is the last position that is not the viewer's own, so three
  // users give 3 even for a viewer in position 2.
  EXPECT_EQ(duel_codec::viewerSides(users, "7", std::nullopt), (Sides{.player = 2, .opponent = 3}));
  EXPECT_EQ(duel_codec::viewerSides(users, 9, std::nullopt), (Sides{.player = 1, .opponent = 3}));
  EXPECT_EQ(duel_codec::viewerSides(users, 5, std::nullopt), (Sides{.player = 0, .opponent = 3}))
      << "no own entry: no side of the viewer";
  // A spectator has no id to match, so the index decides. It counts from 0 while the sides count
  // from 1.
  EXPECT_EQ(duel_codec::viewerSides(users, Json(), 0), (Sides{.player = 1, .opponent = 3}));
  EXPECT_EQ(duel_codec::viewerSides(Json::array({users[0], users[1]}), Json(), 0),
            (Sides{.player = 1, .opponent = 2}))
      << "toWatchIndex 0 watches position 1";
  // Users that are not an array leave both sides at their defaults, although a viewer id is given.
  EXPECT_EQ(duel_codec::viewerSides(Json::object(), 7, std::nullopt), Sides{});
}

TEST(DuelView, SidesUsersAndActiveEvosComeFromTheViewsOwnRecord) {
  const Json party = Json::array({{{"evo_id", 1}}, {{"evo_id", 2}}, {{"evo_id", 3}}});
  // The viewer is actor 2 on purpose: sides must follow the actor ids, not the order of the users.
  // One party is an array and the other an object keyed by slot, so both ways of finding the
  // active evo are used.
  DuelView view{.duel = {{"duelType", "human"},
                         {"user",
                          {{{"type", "human"}, {"party", party}, {"activeMonIndex", 3}},
                           {{"type", "evo"}, {"party", {{"1", {{"evo_id", 4}}}}}, {"activeMonIndex", 1}}}}},
                .playerActorId = 2,
                .opponentActorId = 1};
  EXPECT_EQ(view.sideOf(2), "player");
  EXPECT_EQ(view.sideOf(1), "enemy");
  // Actors count from 1, so with two users both 3 and 0 are outside and give null.
  EXPECT_EQ(view.user(3), nullptr);
  EXPECT_EQ(view.user(0), nullptr);
  // Compares pointers: both ways must lead to the same entry in the view's record, not to equal
  // copies.
  EXPECT_EQ(view.userOfSide("enemy"), view.user(1));
  // activeMonIndex 3 is the third party member, array index 2, whose evo_id is 3.
  EXPECT_EQ((*DuelView::activeEvo(*view.opponent()))["evo_id"], 3);
  EXPECT_EQ((*DuelView::activeEvo(*view.player()))["evo_id"], 4) << "a party keyed by slot text";
  EXPECT_EQ(DuelView::activeEvo({{"party", party}, {"activeMonIndex", 0}}), nullptr)
      << "before the first pick";
  EXPECT_TRUE(DuelView::isTrainer(*view.opponent()));
  EXPECT_FALSE(DuelView::isTrainer(*view.player()));
  EXPECT_FALSE(view.wild());
}
