// Every duel request as it goes on the wire.
#include "scene/battle/duel_requests.h"

#include <gtest/gtest.h>

#include "scene/battle/duel_codec.h"

namespace {

// Requests built by duel_requests are compared as parsed JSON, so line breaks and spaces in the
// expected texts do not matter, while a missing or additional member does. Callers name duellists
// by positions from 1, and the requests carry them from 0. The last test joins this to
// duel_codec::viewerSides, whose result feeds the attack request directly.
Json golden(const char* text) {
  return Json::parse(text);
}

}  // namespace

TEST(DuelRequests, EveryRequestFormMatchesItsGoldenJson) {
  // Only duellist positions shift: attack(2, 1, 4) sends source 1 and target 0 but keeps index 4,
  // and resumeFirstPick(2, 3) sends userIndex 1 with initIndex 3. Optional members are left out
  // rather than sent as false or null, as onDefeat, init and hostId show. A pick of 0 is still
  // sent, so zero does not count as absent.
  const std::vector<std::pair<Json, const char*>> cases = {
      {duel_requests::attack(2, 1, 4),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"attack","source":1,"target":0,"index":4}})"},
      {duel_requests::swap(1, 3, false),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"swap","source":0,"index":3}})"},
      {duel_requests::swap(1, 3, true),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"swap","source":0,"index":3,"onDefeat":true}})"},
      {duel_requests::item(1, 2, 1),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"item","source":0,"index":2,"itemId":1}})"},
      {duel_requests::capture(1, 2, 260),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"capture","source":0,"target":1,"itemId":260}})"},
      {duel_requests::run(1, true),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"run","source":0,"init":true}})"},
      {duel_requests::run(1, false),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"run","source":0}})"},
      {duel_requests::giveup(2),
       R"({"action":"actionDuel","space":"duel","actionData":{"action":"giveup","source":1}})"},
      {duel_requests::resumeFirstPick(2, 3),
       R"({"action":"resumeDuel","space":"duel","actionData":{"initIndex":3,"userIndex":1}})"},
      {duel_requests::resumeFirstPick(1, 0),
       R"({"action":"resumeDuel","space":"duel","actionData":{"initIndex":0,"userIndex":0}})"},
      {duel_requests::resumeNext(1, 5),
       R"({"action":"resumeDuel","space":"duel","actionData":{"nextIndex":5,"userIndex":0}})"},
      {duel_requests::resume(), R"({"action":"resumeDuel","space":"duel"})"},
      {duel_requests::onBotSwap(), R"({"action":"onBotSwap","space":"duel"})"},
      {duel_requests::continueAfterDuel(), R"({"action":"continueAfterDuel","space":"duel"})"},
      {duel_requests::spectatorLeave("44", "1001"),
       R"({"action":"spectatorLeave","space":"duel","hostId":"44","actionData":{"action":"spectatorLeave","userId":"1001"}})"},
      {duel_requests::spectatorEmote("1001", "44", 7, "Tester"),
       R"({"action":"spectatorEmote","space":"duel","userId":"1001","hostId":"44",
           "actionData":{"action":"spectatorEmote","emojiNum":7,"userName":"Tester","userId":"1001"}})"},
      {duel_requests::spectatorEmote("1001", nullptr, 7, "Tester"),
       R"({"action":"spectatorEmote","space":"duel","userId":"1001",
           "actionData":{"action":"spectatorEmote","emojiNum":7,"userName":"Tester","userId":"1001"}})"},
  };
  // The expected text is printed on failure, as the rows have no other name to tell them apart.
  for (const auto& [request, text] : cases) EXPECT_EQ(request, golden(text)) << text;
}

TEST(DuelRequests, WithTheOwnEntrySecondAnAttackGoesFromPosition1ToPosition0) {
  const Json users = Json::array({{{"userId", "44"}}, {{"userId", "1001"}}});
  // The viewer's id is a number here and text in the users, as the two may arrive in different
  // kinds.
  const duel_codec::Sides sides = duel_codec::viewerSides(users, 1001, std::nullopt);
  // The sides are checked first, so a wrong viewer rule shows up apart from a wrong shift to the
  // wire.
  EXPECT_EQ(sides.player, 2);
  EXPECT_EQ(sides.opponent, 1);
  // Sides 2 and 1 become source 1 and target 0. The member is copied out, so it outlives the
  // temporary request.
  const Json data = duel_requests::attack(sides.player, sides.opponent, 1)["actionData"];
  EXPECT_EQ(data["source"], 1);
  EXPECT_EQ(data["target"], 0);
}
