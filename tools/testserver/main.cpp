// The local test servers as a program: the gateway, game server, asset
// servers, file server and probe listener on loopback, serving the fixture
// world, so a person can play the client locally (scripts/run starts it).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "platform/crypto.h"
#include "support/contacts_server.h"
#include "support/island_fixture.h"
#include "support/jobs_fixture.h"
#include "support/league_server.h"
#include "support/partner.h"
#include "support/settings_server.h"
#include "support/tablet_fixture.h"
#include "support/test_servers.h"

namespace {

// Runs a set of local servers in one process until a signal or a time limit ends it. The command
// line is parsed into one Arguments value, main uses it to shape a fixture world, and the started
// servers then take that world over. Options that need a running server, such as the clock,
// trades, league and duels, are applied after the start. One loop then polls the servers and the
// two timed helpers, Dropper and JobPushes, on the main thread. The flag below is the link between
// the signal handler and that loop, so it has the type a handler may write.
volatile std::sig_atomic_t stopRequested = 0;

// Stores a flag and nothing else, because very little is allowed inside a signal handler. The loop
// in main sees it on its next pass and leaves normally, so destructors still run.
void requestStop(int) {
  stopRequested = 1;
}

// Flushes after each line, since stdout is usually block-buffered when it goes to a pipe or a file
// and a reader there would otherwise wait for the addresses. The text is passed as an argument,
// not as the format, so a percent sign in it is harmless.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The parsed command line. An empty optional means the option was not given, which main treats
// differently from a given zero: --hour 0 fixes the clock at midnight, while no --hour follows the
// wall time.
struct Arguments {
  std::optional<int> portBase;
  bool knownDevices = false;
  bool followerSpawned = false;  // the player had its follower out when it left
  std::optional<long long> seconds;
  std::optional<long long> dropEvery;     // seconds between closing every game link
  std::optional<support::DuelKind> duel;  // pushed once the player is in the world
  bool watchDuel = false;                 // another player's duel shown, to be watched
  std::optional<long long> hour;          // a fixed server clock at that hour
  bool sixAttacks = false;
  bool tabletBalances = false;
  bool allNotifications = false;
  bool itemUses = false;
  bool tradeFilled = false;  // every trade starts with both offers filled
  bool noContacts = false;
  bool jobs = false;                          // jobs of every kind and three daily jobs
  std::optional<support::WeeklyList> league;  // the weekly list the league shows
  bool top100Self = false;                    // the player stands in the all-time top 100
  bool reportFails = false;
  bool settingsRecord = false;
  std::optional<support::IslandStart> island;  // the player starts on the island's town or in its house
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds. main reads it only together with --jobs.
  long long dailyReset = 3725;                 // seconds to the next daily jobs
  // Has no effect without --jobs, because JobPushes::poll returns before it looks at the interval.
  std::optional<long long> jobProgress;        // seconds between steps of the open daily jobs
};

std::optional<support::IslandStart> islandStart(const std::string& text) {
  if (text == "town") return support::IslandStart::town;
  if (text == "house") return support::IslandStart::house;
  return std::nullopt;
}

// Matches the exact lower-case word. An unknown word gives an empty result, which parse turns into
// a usage error instead of falling back to the default list.
std::optional<support::WeeklyList> weeklyList(const std::string& text) {
  if (text == "eleven") return support::WeeklyList::eleven;
  if (text == "four") return support::WeeklyList::four;
  if (text == "two") return support::WeeklyList::two;
  if (text == "none") return support::WeeklyList::none;
  if (text == "finished") return support::WeeklyList::finished;
  return std::nullopt;
}

// Reads a whole decimal number of zero or more. Empty text and values too large for long long make
// std::stoll throw, and both end as an empty result like any other bad input.
std::optional<long long> number(const std::string& text) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // std::stoll stops at the first character it cannot use, so the length check rejects trailing
    // text: "12x" gives used = 2 against a size of 3. A negative value such as "-1" parses but is
    // refused here.
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// "spectate" is missing here on purpose: it is no DuelKind but a separate flag, and parse handles
// it before calling this.
std::optional<support::DuelKind> duelKind(const std::string& text) {
  if (text == "wild") return support::DuelKind::wild;
  if (text == "npc") return support::DuelKind::npc;
  if (text == "human") return support::DuelKind::human;
  if (text == "league") return support::DuelKind::league;
  return std::nullopt;
}

constexpr const char* usage =
    "usage: vexmora-testserver [--port-base P] [--known-devices] [--follower-spawned] [--seconds N]\n"
    "                          [--drop-every S] [--duel wild|npc|human|league|spectate] [--hour H]\n"
    "                          [--six-attacks] [--tablet-balances] [--all-notifications]\n"
    "                          [--item-uses] [--trade-filled] [--no-contacts] [--jobs]\n"
    "                          [--league eleven|four|two|none|finished] [--top100-self] [--report-fails]\n"
    "                          [--settings-record] [--island town|house] [--daily-reset S]\n"
    "                          [--job-progress S]\n"
    "  --port-base P     gateway P, game server P+1, asset servers P+2 (live) and P+3\n"
    "                    (development), file server P+4, probe listener P+5;\n"
    "                    without it the client's own default ports and free ones\n"
    "  --known-devices   treat every device as registered on the first live server\n"
    "  --follower-spawned  the player had its follower out: the world entry summons it\n"
    "  --seconds N       stop after N seconds (default: on SIGINT or SIGTERM)\n"
    "  --drop-every S    close every open game link every S seconds (reconnects)\n"
    "  --duel KIND       once the player is in the world, start a duel against a wild\n"
    "                    evo, a character or another player (wild, npc or human), or\n"
    "                    another player in a league duel (league); the server plays it\n"
    "                    through to its end; spectate: two players duel beside the\n"
    "                    player, and a tap on the in-duel box watches their duel\n"
    "  --hour H          the server clock stands at hour H (0 to 23) of 2026-01-01 UTC\n"
    "                    instead of following the wall time (night from 20 to 5)\n"
    "  --six-attacks     party evo 1 knows six attacks (the attack view's separator)\n"
    "  --tablet-balances the player holds 1500 D-Aroz and 80 Roduv (grouped digits)\n"
    "  --all-notifications  a stored notification of every type the tablet's badges count\n"
    "  --item-uses       the player owns what the bag's uses and the crafting bench need:\n"
    "                    a hurt party evo, spheres, incubators, recipes, 150 Roduv\n"
    "  --trade-filled    a trade with Alice starts with both offers filled (a hat, an\n"
    "                    evo, items and both currencies on each side)\n"
    "  --no-contacts     the player has neither contacts nor contact requests\n"
    "  --jobs            the player has open, finished and hidden jobs and three daily\n"
    "                    jobs (one done), the next ones an hour and two minutes away\n"
    "                    (handed out when they come: the done ones give way)\n"
    "  --daily-reset S   with --jobs: the next daily jobs come S seconds after the start\n"
    "  --job-progress S  with --jobs: every S seconds the first open daily job gets one\n"
    "                    step further, until it is done\n"
    "  --island WHERE    the player starts on tile (10, 20) of the island's town (map\n"
    "                    172, town) or inside the house of route 157 east of it (house);\n"
    "                    with --jobs, the open jobs' pins stand on both maps\n"
    "Alice, the trade partner, follows the player's READY, accept and chat lines.\n"
    "  --league LIST     the weekly league: eleven players with the player 4th (default),\n"
    "                    four (4th), two (2nd), none (\"NO RANKING\"), or a finished week\n"
    "                    of eleven with the player's final place 2nd (its reward to collect)\n"
    "  --top100-self     the player stands 5th of the all-time top 100 (else 150th, outside)\n"
    "  --report-fails    the server refuses every report of a player\n"
    "  --settings-record the player's settings are muted (music 40 %, sounds 0 %), with\n"
    "                    keyboard DE and a key the client does not know\n"
    "VEXMORA_LINK_KEY and VEXMORA_LINK_IV replace the frame cipher's key and vector.\n";

// Walks the arguments once from left to right and gives up at the first unknown option or bad
// value. When an option with a value is repeated, the last one wins. Combinations are not checked,
// so an option that depends on another is accepted alone.
std::optional<Arguments> parse(const std::vector<std::string>& args) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that needs a value but stands last matches no branch below and falls through to
    // the final else, so args[i + 1] is never read past the end.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--known-devices") {
      parsed.knownDevices = true;
    } else if (arg == "--follower-spawned") {
      parsed.followerSpawned = true;
    } else if (arg == "--port-base" && hasValue) {
      // The increment consumes the value, so the loop does not take it for an option on its next
      // round.
      const auto base = number(args[++i]);
      // The base port and the five after it must all fit, so the highest base accepted is 65530,
      // with the last port at 65535.
      if (!base || *base < 1 || *base + 5 > 65535) return std::nullopt;
      parsed.portBase = static_cast<int>(*base);
    } else if (arg == "--seconds" && hasValue) {
      parsed.seconds = number(args[++i]);
      if (!parsed.seconds) return std::nullopt;
    } else if (arg == "--duel" && hasValue && args[i + 1] == "spectate") {
      // The test for this word must come before the general --duel branch, where duelKind would
      // reject it. It leaves parsed.duel alone, so --duel wild followed by --duel spectate turns
      // both on.
      parsed.watchDuel = true;
      ++i;
    } else if (arg == "--duel" && hasValue) {
      parsed.duel = duelKind(args[++i]);
      if (!parsed.duel) return std::nullopt;
    } else if (arg == "--hour" && hasValue) {
      parsed.hour = number(args[++i]);
      if (!parsed.hour || *parsed.hour > 23) return std::nullopt;
    } else if (arg == "--six-attacks") {
      parsed.sixAttacks = true;
    } else if (arg == "--tablet-balances") {
      parsed.tabletBalances = true;
    } else if (arg == "--all-notifications") {
      parsed.allNotifications = true;
    } else if (arg == "--item-uses") {
      parsed.itemUses = true;
    } else if (arg == "--trade-filled") {
      parsed.tradeFilled = true;
    } else if (arg == "--no-contacts") {
      parsed.noContacts = true;
    } else if (arg == "--jobs") {
      parsed.jobs = true;
    } else if (arg == "--league" && hasValue) {
      parsed.league = weeklyList(args[++i]);
      if (!parsed.league) return std::nullopt;
    } else if (arg == "--top100-self") {
      parsed.top100Self = true;
    } else if (arg == "--report-fails") {
      parsed.reportFails = true;
    } else if (arg == "--settings-record") {
      parsed.settingsRecord = true;
    } else if (arg == "--island" && hasValue) {
      parsed.island = islandStart(args[++i]);
      if (!parsed.island) return std::nullopt;
    } else if (arg == "--daily-reset" && hasValue) {
      const auto seconds = number(args[++i]);
      if (!seconds) return std::nullopt;
      parsed.dailyReset = *seconds;
    } else if (arg == "--job-progress" && hasValue) {
      parsed.jobProgress = number(args[++i]);
      // Zero is refused because JobPushes uses a zero interval to mean that no steps are pushed.
      if (!parsed.jobProgress || *parsed.jobProgress < 1) return std::nullopt;
    } else if (arg == "--drop-every" && hasValue) {
      parsed.dropEvery = number(args[++i]);
      // Zero is refused here too, as Dropper takes a zero interval as switched off.
      if (!parsed.dropEvery || *parsed.dropEvery < 1) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return parsed;
}

// Closes every open game link at each interval, so reconnects can be driven from outside.
class Dropper {
 public:
  // A missing option becomes a zero interval, which poll reads as never.
  explicit Dropper(std::optional<long long> seconds) : interval(std::chrono::seconds(seconds.value_or(0))) {}
  // Meant to be called on each pass of the main loop; it returns at once until the next moment is
  // due.
  void poll(support::LinkServer& game) {
    if (interval.count() == 0 || std::chrono::steady_clock::now() < next) return;
    // Adding to the planned time instead of to now keeps the rhythm from drifting: with 10
    // seconds, a poll at 10.003 still sets the next drop to 20. After a long stall, the missed
    // drops follow on successive polls until the plan has caught up.
    next += interval;
    size_t closed = 0;
    for (const auto& peer : game.peers()) {
      // Links already closed may still be in the list; skipping them keeps the reported count to
      // links closed in this round.
      if (!peer->open()) continue;
      peer->close();
      ++closed;
    }
    say("dropped " + std::to_string(closed) + " game link(s)");
  }

 private:
  std::chrono::steady_clock::duration interval;
  // Uses interval, so it must stay declared after it: members are initialised in declaration
  // order. The first drop comes one full interval after construction, not at once.
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now() + interval;
};

// The daily jobs' pushes of a --jobs server: the next daily jobs when the
// server clock reaches their time, and steps of the open ones at an interval.
class JobPushes {
 public:
  // The first argument switches the whole class off, while a missing progress interval switches
  // off just the steps and leaves the daily hand-out running.
  JobPushes(bool on, std::optional<long long> progressSeconds)
      : on(on), interval(std::chrono::seconds(progressSeconds.value_or(0))) {}
  // Works with two clocks: the hand-out compares times on the server's clock, which --hour can
  // set, while the progress steps run on the steady clock in real time.
  void poll(support::TestServers& servers) {
    if (!on) return;
    support::World& world = servers.world();
    const double now = json::getNumber(servers.currentTime(), "timestamp");
    // Read afresh from the player record on each call, so main can set the time after the servers
    // have started.
    const double due = json::getNumber(world.player(), "nextDailyJobTime");
    if (now >= due) {
      // The following time is counted from the due time, not from now, so a late poll does not
      // shift the daily hour.
      support::pushNextDailyJobs(servers.game(), world, due + oneDay);
      say("handed out the next daily jobs");
    }
    if (interval.count() == 0 || std::chrono::steady_clock::now() < next) return;
    // Moves on before the push, so a round with no step to make also waits a full interval before
    // the next try.
    next += interval;
    const Json job = support::openDailyJob(world);
    // Reports a step only when the push says that it made one.
    if (support::pushJobProgress(servers.game(), world, job))
      say("daily job " + job.dump() + " one step further");
  }

 private:
  // In seconds, the unit of the server timestamps it is added to.
  static constexpr double oneDay = 86400;
  bool on;
  std::chrono::steady_clock::duration interval;
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now() + interval;
};

std::string address(const std::string& name, int port) {
  return name + ": 127.0.0.1:" + std::to_string(port);
}

}  // namespace

// Exits with 2 for a bad command line or link key, 1 when the servers do not start, and 0 after a
// normal stop. Set-up order matters: the world is changed first, then handed to the servers, then
// the clock is set, and times derived from the clock come last.
int main(int argc, char** argv) {
  const auto arguments = parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments) {
    std::fputs(usage, stderr);
    return 2;
  }
  // Builds a cipher just to test the configured key and vector, so a wrong length ends the program
  // with a clear message before anything is started.
  if (!platform::crypto::Cipher::create(settings().linkKey, settings().linkIv)) {
    std::fputs("vexmora-testserver: the link key must be 32 characters and the vector 16\n", stderr);
    return 2;
  }
  support::World world = support::World::standard();
  // From here to the start, options change the local world directly, before it is moved into the
  // servers.
  if (arguments->followerSpawned) world.player()["misc"]["follower_spawned"] = true;
  if (arguments->sixAttacks) world.withSixAttacks();
  if (arguments->tabletBalances) support::withTabletBalances(world);
  if (arguments->allNotifications) support::withAllNotifications(world);
  if (arguments->itemUses) world.withItemUses();
  if (arguments->jobs) support::withJobs(world);
  if (arguments->island) support::withIsland(world, *arguments->island);
  if (arguments->settingsRecord) support::withSettingsRecord(world);
  // The world is moved in, so the local variable must not be used below; later changes go through
  // servers->world(). The log callback copies each view into a string because say takes one.
  auto servers = support::TestServers::start(
      {.ports = arguments->portBase ? support::ServerPorts::fromBase(*arguments->portBase)
                                    : support::ServerPorts::clientDefaults(),
       .knownDevices = arguments->knownDevices,
       .log = [](std::string_view line) { say(std::string(line)); }},
      std::move(world));
  // Covers a failed start and guards each use of servers below.
  if (!servers) return 1;
  constexpr long long newYear = 1767225600;  // 2026-01-01 00:00 UTC
  // The clock is settled before the daily job time and the contacts read it. For example, --hour 5
  // gives 1767225600 + 5 * 3600 = 1767243600.
  if (arguments->hour)
    servers->setServerTime(newYear + *arguments->hour * 3600);
  else
    servers->followWallTime();
  // Needs both the clock and the moved world, so it cannot join the other world options above.
  // With --hour 5 and the default reset, the time is 1767243600 + 3725 = 1767247325.
  if (arguments->jobs)
    servers->world().player()["nextDailyJobTime"] =
        json::getNumber(servers->currentTime(), "timestamp") + static_cast<double>(arguments->dailyReset);
  support::partnerOf(servers->game()).fillBothOnStart(arguments->tradeFilled);
  // A person trading with Alice finds her following every step.
  support::partnerOf(servers->game()).mirrorPlayer(true);
  if (arguments->noContacts) {
    // The callback holds a reference to the local servers variable, so that variable must stay in
    // place for as long as the callback can be called.
    auto none =
        support::fixtureContacts([&servers] { return json::getInt(servers->currentTime(), "timestamp"); });
    none->clear();
    support::installContactsServer(servers->game(), none);
  }
  // A reference to the server's own league state, so the assignments below take effect there; a
  // copy would change nothing.
  support::LeagueState& league = support::leagueOf(servers->game());
  // Assigned only when given, which keeps the list the league state starts with. The two flags
  // after it are plain yes or no and are always written.
  if (arguments->league) league.weekly = *arguments->league;
  league.selfInTop = arguments->top100Self;
  league.reportSucceeds = !arguments->reportFails;
  // Independent of watchDuel below: either, both or neither may be set.
  if (arguments->duel) {
    servers->duels().playWholeDuels();
    servers->duels().startOnEntry(*arguments->duel);
  }
  if (arguments->watchDuel) servers->duels().watchOnEntry();

  const std::string caFile = servers->files().certificateFile().string();
  // Prints the options the client needs to reach these servers. The port base is left out when
  // none was given, since the servers then use the client's own defaults.
  say("client: " + (arguments->portBase ? "--port-base " + std::to_string(*arguments->portBase) + " " : "") +
      "--ca-file " + caFile);
  say(address("gateway", servers->gateway().port()));
  say(address("game server", servers->game().port()));
  say(address("asset server (live)", servers->assetLive().port()));
  say(address("asset server (development)", servers->assetDev().port()));
  say("file server: " + servers->files().url("/data") + " (the fixture world's bundles and sounds)");
  say(address("probe listener", servers->probePort()));

  // Installed after the set-up, so an interrupt during the start still ends the process at once by
  // the default action.
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  // Counted from here, so the time the start took is not part of --seconds. Without that option
  // the value is just the current time, and the loop does not look at it.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(arguments->seconds.value_or(0));
  Dropper dropper(arguments->dropEvery);
  JobPushes jobPushes(arguments->jobs, arguments->jobProgress);
  // The option is tested before the deadline, so a run without --seconds lasts until a signal.
  // With --seconds 0 the body never runs and the program stops straight away.
  while (stopRequested == 0 && (!arguments->seconds || std::chrono::steady_clock::now() < deadline)) {
    servers->poll();
    dropper.poll(servers->game());
    jobPushes.poll(*servers);
    // Keeps the loop from using a full processor core. It also limits how exactly drops, job steps
    // and the deadline are met, which hardly matters for intervals of whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  say("stopped");
  return 0;
}
