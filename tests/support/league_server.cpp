/*
 * Builds ranking answers from a small shared state instead of stored players: the chosen list kind
 * gives a length and the player's place, and the rows, prestige and online flags are computed from
 * those. The request handlers and a per-server registry share one state object, so a test that
 * changes it through leagueOf() sees the change in the next answer. Install the handlers before
 * taking that reference, since installing replaces the registered state.
 */
#include "support/league_server.h"

#include <map>
#include <string>
#include <utility>

#include "support/link_server.h"
#include "support/world.h"

namespace support {
namespace {

// Lies beyond the 100 listed places; sent as the global rank while the player is not in the top
// list.
constexpr long long outsideRank = 150;
constexpr long long ownPrestige = 77;

size_t weeklyCount(WeeklyList list) {
  switch (list) {
    case WeeklyList::eleven:
    case WeeklyList::finished:
      return 11;
    case WeeklyList::four:
      return 4;
    case WeeklyList::two:
      return 2;
    case WeeklyList::none:
      break;
  }
  return 0;
}

// Places count from 1, so 0 means that the player has no row in the list.
size_t ownPlace(WeeklyList list) {
  switch (list) {
    case WeeklyList::eleven:
    case WeeklyList::four:
      return 4;
    case WeeklyList::finished:
    case WeeklyList::two:
      return 2;
    case WeeklyList::none:
      break;
  }
  return 0;
}

// A listed player with the avatar fields flat, as the server sends them.
Json entry(long long userId, const std::string& name, long long prestige) {
  return {{"user_id", userId},
          {"user_name", name},
          {"prestige_points", prestige},
          {"user_title_id", 1},
          {"server_id", "DEV01"},
          {"title", 1},
          {"body", 1},
          {"hair", 301},
          {"head", 1},
          {"accessoires", Json::array()},
          {"clothes", 302},
          {"body_color", 2},
          {"hair_color", "brown"},
          {"glasses", 0},
          {"eye_color_left", 3},
          {"eye_color_right", 3},
          {"body_type", 1},
          {"mimic", 2},
          {"beard", 0}};
}

// Prestige falls by 7 a place, which keeps the rows in rank order: from 400 the first has 393 and
// the player in 4th has 372. The player's row takes the place of a made-up one, so with the player
// 4th the id 5653 is left out and 5th is still 5654.
Json listOf(size_t count, size_t own, long long topPrestige) {
  Json list = Json::array();
  for (size_t place = 1; place <= count; ++place) {
    const bool player = place == own;
    const long long userId =
        player ? LeagueIds::player : LeagueIds::first + static_cast<long long>(place) - 1;
    const std::string name = player ? "Tester" : "LeaguePal" + std::to_string(place);
    list.push_back(entry(userId, name, topPrestige - 7 * static_cast<long long>(place)));
  }
  return list;
}

// Every other listed player is online.
Json onlineOf(const Json& list) {
  Json online = Json::object();
  // Starts with the first row, so odd places are online: the player is offline as 4th and online
  // as 5th.
  bool on = true;
  for (const Json& listed : list) {
    online[std::to_string(json::getInt(listed, "user_id"))] = on;
    on = !on;
  }
  return online;
}

// Keyed by the server's address. Nothing removes an entry, so a state lives on here after its
// server is gone.
std::map<const LinkServer*, std::shared_ptr<LeagueState>>& leagues() {
  static std::map<const LinkServer*, std::shared_ptr<LeagueState>> byServer;
  return byServer;
}

}  // namespace

void addLeagueRewards(World& world) {
  // reward_rank is the last place of a band, and rows with the same rank belong together: place 5
  // is past 3 and falls under 10. The row without a rank covers the places after that.
  world.extras()["rankRewards"] = {{{"reward_rank", 3}, {"reward_id", 16}, {"reward_quantity", 1000}},
                                   {{"reward_rank", 3}, {"reward_id", 17}, {"reward_quantity", 100}},
                                   {{"reward_rank", 10}, {"reward_id", 16}, {"reward_quantity", 500}},
                                   {{"reward_rank", 10}, {"reward_id", 407}, {"reward_quantity", 20}},
                                   {{"reward_id", 16}, {"reward_quantity", 100}}};
  world.extras()["nextMondayTimestamp"] = leagueWeekEnd;
}

Json weeklyRankingList(const LeagueState& state) {
  Json list = listOf(weeklyCount(state.weekly), ownPlace(state.weekly), 400);
  const bool finished = state.weekly == WeeklyList::finished;
  if (finished)
    for (size_t i = 0; i < list.size(); ++i) list[i]["final_rank"] = i + 1;
  return {{"action", "weeklyGetRankingList"},
          {"result",
           {{"list", list},
            {"finished", finished},
            {"onlineUsers", onlineOf(list)},
            {"finalResult", Json::array()}}}};
}

Json top100Rank(const LeagueState& state) {
  // The 5 has to match userGlobalRank below, or the list and the player's own rank would disagree.
  Json list = listOf(100, state.selfInTop ? 5 : 0, 2000);
  return {{"action", "getTop100Rank"},
          {"result",
           {{"list", list},
            {"selfInTop", state.selfInTop},
            {"userTotalPrestige", ownPrestige},
            {"userGlobalRank", state.selfInTop ? 5 : outsideRank},
            {"onlineUsers", onlineOf(list)},
            {"rewardData", Json::array()},
            {"leagueData", Json::object()}}}};
}

// Derives the card from the id, so a player gets the same values on each request: 5650 is even,
// which gives "DE" and the item, 13 evos caught (5650 % 7 is 1) and 37 duels won (5650 % 11 is 7).
// An id that cannot be read counts as 0.
Json leagueInfoData(const LeagueState& state, const Json& userId) {
  const long long id = json::asInteger(userId).value_or(0);
  // Calling an empty std::function would throw, so a state without a clock counts from 0.
  const long long now = state.now ? state.now() : 0;
  const bool even = id % 2 == 0;
  return {{"action", "getInfoData"},
          {"result",
           {{"last_outside_map", 1},
            {"last_outside_transition", Json()},
            {"user_x", 12},
            {"user_y", 14},
            {"map_id", 1},
            {"favorite_id", 1},
            {"has_item_363", even},
            {"server_id", "DEV01"},
            {"lastSeen", "Town"},
            {"evo_caught", 12 + id % 7},
            {"duels_won", 30 + id % 11},
            {"last_logoff", now - 5400},
            {"language", even ? "DE" : "EN-US"}}}};
}

Json nextMondayPush(long long timestamp) {
  return {{"action", "updateNextMondayTimestamp"}, {"nextMondayTimestamp", timestamp}};
}

LeagueState& leagueOf(const LinkServer& game) {
  auto& state = leagues()[&game];
  if (!state) state = std::make_shared<LeagueState>();
  return *state;
}

// The state must not be null, as the handlers dereference it on each request.
void installLeagueServer(LinkServer& game, std::shared_ptr<LeagueState> state) {
  leagues()[&game] = state;
  game.on("weeklyGetRankingList", [state](Peer& peer, const Json&) { peer.send(weeklyRankingList(*state)); });
  game.on("getTop100Rank", [state](Peer& peer, const Json&) { peer.send(top100Rank(*state)); });
  game.on("getInfoData", [state](Peer& peer, const Json& request) {
    const Json* userId = json::find(request, "userId");
    peer.send(leagueInfoData(*state, userId != nullptr ? *userId : Json()));
  });
  // Claims are not recorded, so a repeated one gets the same rewards again.
  game.on("weeklyRankingClaimReward", [state](Peer& peer, const Json&) {
    const Json rewards = state->claimNothing ? Json::array()
                                             : Json{{{"reward_id", 16}, {"reward_quantity", 500}},
                                                    {{"reward_id", 17}, {"reward_quantity", 50}}};
    peer.send({{"action", "weeklyRankingClaimReward"}, {"rewards", rewards}});
  });
  game.on("reportUser", [state](Peer& peer, const Json&) {
    peer.send({{"action", "reportUser"}, {"success", state->reportSucceeds}});
  });
}

}  // namespace support
