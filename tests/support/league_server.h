#pragma once
// The game server's league on the fixture world: the week's rewards and end
// in the join data, weekly lists of 11 (the player 4th), 4, 2 or none, or a
// finished week (the player's final place 2nd), the all-time top 100 with
// the player outside (or 5th), each listed player's card data, the reward
// claim and the report of a player.
#include <functional>
#include <memory>

#include "platform/json.h"

namespace support {

class LinkServer;
class World;

enum class WeeklyList { eleven, four, two, none, finished };

struct LeagueIds {
  static constexpr long long first = 5650;  // the weekly players 5650 on, the top 100 5650 to 5749
  static constexpr long long player = 1001;
};

// What the handlers answer from; a test may change it between requests.
struct LeagueState {
  WeeklyList weekly = WeeklyList::eleven;
  bool selfInTop = false;
  bool claimNothing = false;  // the claim answers with no rewards
  bool reportSucceeds = true;
  std::function<long long()> now{};  // the server clock in seconds
};

// The week's end: one day, one hour, one minute and one second after the
// test servers' clock starts.
inline constexpr long long leagueWeekEnd = 1767254400 + 90061;

// `rankRewards` (places 1 to 3: 1000 D-Aroz and 100 Roduv; 4 to 10: 500
// D-Aroz and 20 D-Ivuz; 11 on: 100 D-Aroz) and `nextMondayTimestamp`.
void addLeagueRewards(World& world);
Json weeklyRankingList(const LeagueState& state);
Json top100Rank(const LeagueState& state);
// The "getInfoData" answer about a listed player.
Json leagueInfoData(const LeagueState& state, const Json& userId);
// The server's push of a new week.
Json nextMondayPush(long long timestamp);
void installLeagueServer(LinkServer& game, std::shared_ptr<LeagueState> state);
// The state the league of that game server answers from (a fresh one before any installation).
LeagueState& leagueOf(const LinkServer& game);

}  // namespace support
