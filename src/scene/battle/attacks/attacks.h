#pragma once
// The attack module: plays one attack result of the server as the
// choreography of its animation name (motions of the evo sprites, attack
// sprites, full-screen effects, sounds and floating texts), resolves each
// strike, then applies the effects the result names and keeps the lasting
// environment displays (the sun and the heat layer). It decides nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/battle/stats/fadeText.h"

struct DuelView;
class stats;
class vivo;

namespace attacks {

// Fills the battle screen's attack slots: the set-up hands over the layers
// and the duel, each new evo sprite is taken, the close clears everything.
void install();

struct CallParams {
  std::string attacker = "player";  // "player" or "enemy"
  std::string target = "enemy";
  Json requestData = Json::object();  // the attack result
  platform::Handle<vivo> playerMon{};
  platform::Handle<vivo> enemyMon{};
  platform::Handle<stats> playerStats{};  // the panels the after-effects update
  platform::Handle<stats> enemyStats{};
  platform::Handle<platform::Group> cameraGroup{};  // moved by the screen shake
};

// Plays the result's choreography (genericHit for a name outside the 72);
// the callback comes exactly once, after the after-effects, and never after
// `stop`. Without both evo sprites no choreography plays: a console line,
// the after-effects and the callback at once.
void call(CallParams params, std::function<void()> callback = {});
// Cancels everything the choreographies started (timers, transitions,
// attack sprites, full-screen effects, floating texts); no callback follows.
// The environment displays stay.
void stop();

// What the users set: the group of the environment displays and the duel
// the after-effects read and write (the sides of positions, the active
// records' `hpMax`).
struct Fields {
  platform::Handle<platform::Group> environmentGroup{};
  DuelView* duelView = nullptr;
};
Fields& fields();

// ---- the lasting environment ----
// "sun" or "inferno" (the heat layer), rebuilt; any other kind shows nothing.
void showEnvironment(std::string_view kind);
// Ends the display of that kind, or both without one.
void clearEnvironment(std::optional<std::string_view> kind = std::nullopt);
// Clears both displays (the battle screen's close).
void remove();
bool sunShown();
bool heatShown();

// A side's new evo sprite, for the attack sprites and the single effects.
void useEvoSprite(std::string_view side, vivo* sprite);

// ---- single effects on the side of a 1-based position ----
struct Effect {
  int userIndex = 0;
  Json power = 0;  // shown as sent
  std::optional<long long> itemId{};
  platform::Handle<vivo> playerMon{};  // given sprites replace the module's
  platform::Handle<vivo> enemyMon{};
};
void hpBoost(const Effect& effect);
void enBoost(const Effect& effect);
void hpLose(const Effect& effect);
void burnDamage(const Effect& effect);
void poisonDamage(const Effect& effect);

// ---- what tests and the developer panel look at ----
// The 72 animation names, and whether a name's choreography ends in a strike.
const std::vector<std::string>& choreographyNames();
bool endsInStrike(std::string_view name);
// Timers and transitions still registered, and the floating texts alive.
size_t registered();
const FadeTextList& floatingTexts();

}  // namespace attacks
