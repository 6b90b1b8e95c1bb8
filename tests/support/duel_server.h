#pragma once
// The game server's half of duels for the fixture world: a script of pushes
// and awaited requests (each with a predicate and a frame limit, and an
// optional reply), and the host that starts one when the player walks into
// the wild evo or a program asks for a duel, and ends it with "duelEnd".
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/json.h"

namespace support {

class LinkServer;
class Peer;
class World;

// One step of a scripted duel: a push, or a request the script waits for.
struct DuelStep {
  Json push{};                                 // sent when `expect` is empty
  std::string expect{};                        // the action of the awaited request
  std::function<bool(const Json&)> matches{};  // it must also hold for the request
  std::function<Json(const Json&)> reply{};    // sent in answer to the matched request
  int frameLimit = 600;                        // server polls the script waits before it fails
  int pause = 0;                               // server polls to let pass, when neither pushing nor awaiting
};

class DuelScript {
 public:
  DuelScript& push(Json message);
  DuelScript& expect(std::string action, std::function<bool(const Json&)> matches = {}, int frameLimit = 600);
  // Lets that many server polls (frames) pass before the next step.
  DuelScript& wait(int polls);
  // Answers the request the last expect awaits.
  DuelScript& reply(std::function<Json(const Json&)> answer);

  // Runs the script on the link from its first step.
  void start(Peer& peer);
  // A duel request the client sent: logged, and matched against an awaited step.
  void observe(const Json& request);
  // Sends the pushes due and counts the frames of an awaited step.
  void poll();

  bool running() const { return peer != nullptr && next < steps.size() && !failed; }
  bool finished() const { return peer != nullptr && next == steps.size(); }
  // Why the script stopped short: the request it waited for in vain.
  const std::optional<std::string>& failure() const { return failed; }
  // Every duel request observed, in order.
  const std::vector<Json>& requests() const { return log; }

 private:
  void advance();

  std::vector<DuelStep> steps;
  std::size_t next = 0;
  int waited = 0;
  Peer* peer = nullptr;
  std::optional<std::string> failed;
  std::vector<Json> log;
};

// A "duelAction" push of an attack result from the position `source` at
// `target` with its animation, 10 damage in one hit, and the given keys on
// top (side effects, `environment`, `sunBoost`, `sunRemove`, ...).
Json attackAction(int source, int target, const std::string& animation, const Json& extra = Json::object());

// The standard fixture world with the player just below the wild evo on
// map 1, so that one step up walks into it.
World belowTheWildEvo();

// The kinds of duel the host starts: a wild evo, a character (`duelType`
// "npc"), another player, and another player in a league duel.
enum class DuelKind { wild, npc, human, league };

// Named duels played after the entrance's "duelReady": each pushes its
// steps and awaits the client's answers, so that a test reads the client's
// request log against the script (positions: the player 1, the foe 2).
namespace scenarios {
// A step the client plays and acknowledges: its bare "resumeDuel", then "duelReady".
DuelScript acknowledged(Json resultTable);
// A step pushed alone: the client owes no answer.
DuelScript pushed(Json resultTable);
// The own attack fells the foe's last evo; the result carries `leveling`.
DuelScript win();
// The foe's attack fells the own last evo.
DuelScript loss();
// Both evos fall and both parties are out.
DuelScript draw();
// Both evos fall with evos left on both sides, against a character: its
// "onBotSwap", the own pick's "resumeDuel" with `nextIndex`, "initDuel"
// with `bothKo`, the entrance's resume and "duelReady".
DuelScript bothFallen();
// The own evo falls with evos left: the forced pick's swap with
// `onDefeat`, answered with its swap result, the resume and "duelReady".
DuelScript ownFallen();
// The foe's attack withdraws the own evo: the pick, its swap result, the resume.
DuelScript withdraw();
// The foe's evo falls to poison between steps and the duel is won.
DuelScript koInLoop();
// The opponent leaves: "inDuelLeft" with the result of a won league duel.
DuelScript opponentLeft();
// "setCatchCooldown" 4, then a sync a second (60 frames) counting 4 down to 1.
DuelScript catchCooldown();
// "updateCatchChance" with both chances at 130.
DuelScript catchChance();
// Two attack results pushed at once: two resumes, then "duelReady".
DuelScript backToBack();
}  // namespace scenarios

// A whole duel the host plays by itself after the entrance: every command
// answered with its result (damage from the attack catalog, then the foe's
// first attack), knock-outs at 0 HP, the defeat when a party is out with
// `leveling` (and `duelMoney` in a league duel), capture and run by a seeded
// draw, a character's replacement on "onBotSwap", each next step only after
// the client's "resumeDuel", and a "duelSync" with energy regeneration.
class DuelGame {
 public:
  DuelGame(const Json& duelStart, const Json& attackCatalog, unsigned seed);
  // The pushes that answer a duel request of the client.
  std::vector<Json> answer(const Json& request);
  // The sync of both sides, with the energy regained since the last one.
  Json sync();

  static constexpr double energyPerSync = 5;
  static constexpr double expGained = 30;
  static constexpr double leagueMoney = 100;

 private:
  Json& user(int position) { return users[static_cast<size_t>(position - 1)]; }
  Json& active(int position);
  int nextAlive(int position);
  std::vector<Json> command(const Json& data);
  Json attack(int source, int slot);
  void decide(Json& result, int target);
  Json swap(int source, int slot);
  Json leveling();
  std::vector<Json> step(Json result, bool goesOn);

  Json users;
  bool league = false;
  Json attacks;
  std::mt19937 draw;
  std::deque<Json> afterResume;  // each bare "resumeDuel" sends the next
};

// The duels of the fixture world on the game server. "startDuel" (space
// "evo") starts a wild duel with the fixture's wild evo; "continueAfterDuel"
// is answered with "duelEnd". The script runs the first pick and the
// entrance: "swapTimer", then "hideSwap" (after "firstEvoReady" for a
// trainer), the closed pick's "resumeDuel", "initDuel", the entrance's bare
// "resumeDuel" and "duelReady". Outside a script every command
// ("actionDuel") and first pick is answered with "duelReady", so that a
// person can tap through a duel of the test server program.
class DuelHost {
 public:
  void install(LinkServer& game, const World& world);
  // The "duelStart" push of a duel of that kind against the fixture's player.
  Json duelStart(DuelKind kind) const;
  // The script that follows a "duelStart" of that kind.
  static DuelScript entrance(DuelKind kind);
  // Starts a duel of that kind on the link: its "duelStart", then its script.
  void startDuel(Peer& peer, DuelKind kind);
  // Starts that duel on the client's link once the player is in the world
  // (its first keep-alive after the start-up's "uEnterMap"), once.
  void startOnEntry(DuelKind kind) { onEntry = kind; }
  void poll();

  // Outside a script the host plays whole duels (DuelGame) with that seed.
  void playWholeDuels(unsigned seed = 38) { playSeed = seed; }
  // A script instead of the whole duel: it starts now on the link.
  void play(Peer& peer, DuelScript script);

  DuelScript& script() { return current; }
  // Every duel request received, in order (also those outside a script).
  const std::vector<Json>& requests() const { return log; }

  // ---- a watched duel: "WatchWren" (watched) against "WatchOtto" ----
  static constexpr const char* watchedUserId = "9650";
  static constexpr const char* opponentUserId = "9651";
  static constexpr const char* hostId = "9650";
  // Both avatars beside the player on map 1 ("userJoin") and the in-duel box
  // over the watched one ("manageInDuelBox").
  void showWatchedDuel(Peer& peer) const;
  // The "spectatorJoin" push of that duel as the player would join it; an
  // opponent "npc" in the first pick with `firstPick`, the watched evo at
  // `watchedHp`.
  Json spectatorJoin(bool firstPick = false, double watchedHp = 20) const;
  // What follows the join push, in place of its default (a spectator count
  // and an attack of each side).
  void watchWith(DuelScript script) { watchScript = std::move(script); }
  // Shows the watched duel once the player is in the world, as startOnEntry does.
  void watchOnEntry() { watchEntry = true; }

 private:
  void entryCheck();
  void answer(Peer& peer, const Json& message);
  void spectate(Peer& peer, const Json& request);
  void syncCheck();

  LinkServer* game = nullptr;
  const World* world = nullptr;
  DuelScript current;
  std::vector<Json> log;
  std::optional<DuelKind> onEntry;
  std::optional<unsigned> playSeed;
  std::unique_ptr<DuelGame> whole;
  Peer* gamePeer = nullptr;
  int polls = 0;
  std::size_t seen = 0;  // messages of the game server looked at for the entry
  bool entered = false;
  std::optional<DuelScript> watchScript;
  bool watchEntry = false;
};

}  // namespace support
