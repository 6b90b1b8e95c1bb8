#pragma once
// Inside the attack module: the state of the attack playing, the step
// registry, the motions, floating texts and strike resolution that the
// choreographies and the after-effects are made of.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "scene/battle/attacks/attacks.h"

namespace attacks::detail {

using Then = std::function<void()>;

// One attack from `call` to its callback; every step of its choreography
// holds it, so an attack replaced by a newer call plays out on its own state.
struct Run {
  std::function<void()> callback;
  platform::Handle<vivo> playerMon;
  platform::Handle<vivo> enemyMon;
  platform::Handle<stats> playerStats;
  platform::Handle<stats> enemyStats;
  platform::Handle<platform::Group> cameraGroup;
  std::string attacker;
  std::string target;
  Json result;
  std::string animation;
  double shownDamage = 0;
  std::optional<double> shieldbreak;
  std::optional<double> breakerDamage;
  int hitsRemaining = 1;
  int hitsTotal = 1;
  bool counter = false;
  bool missed = false;
  bool finished = false;

  vivo* mon(std::string_view side) const { return (side == "player" ? playerMon : enemyMon).get(); }
  stats* panel(std::string_view side) const { return (side == "player" ? playerStats : enemyStats).get(); }
};
using RunPtr = std::shared_ptr<Run>;

// ---- the step registry ----
void after(double ms, Then then);
// A timer every `ms` until `tick` says it is over.
void every(double ms, std::function<bool(int count)> tick);
void move(platform::DisplayObject* object, platform::TransitionOptions options);

// ---- the motions; each calls `then` (when given) at its end ----
void nudgeEvo(const Run& run, std::string_view side, int n, Then then = {});
void trembleEvo(const Run& run, std::string_view side, int n, Then then = {});
struct Flash {
  int n = 1;
  double time = 200;
  double alpha = 1;
  std::string colour{};  // "": white; "yellow", "purple" or "red"
};
void flashEvo(const Run& run, std::string_view side, Flash flash, Then then = {});
void blinkEvo(const Run& run, std::string_view side, int n, Then then = {});
void recoilEvo(const Run& run, std::string_view side, Then then = {});
void goToFront(const Run& run, double d, double f = 40, Then then = {});
void sinkEvo(const Run& run, double d, std::string_view side);
void shakeScreen(const Run& run, int n, Then then = {});

// ---- sprites and sounds ----
void sound(std::string_view name);
void soundAt(double ms, std::string name);
void sprite(std::string_view name, std::string_view from, Then then = {});

// ---- texts and strikes ----
enum class Colour { red, green };
// The shown damage without a text.
void showFloatingText(const Run& run, std::string_view side, std::optional<std::string> text = std::nullopt,
                      Colour colour = Colour::red);
void resolveHit(const RunPtr& run, bool moreToCome = false, std::string flashColour = {});
// The after-effects, then the callback, once.
void finishAttack(const RunPtr& run);
// A result's key is present and not false.
bool flagged(const Json& result, std::string_view key);
// An amount as the server sent it.
std::string amount(const Json& value);

// ---- the choreography table and the after-effects ----
enum class Ending { strike, status };
struct Choreography {
  Ending ending;
  std::function<void(const RunPtr&)> play;
};
const Choreography* choreography(std::string_view name);
void genericHit(const RunPtr& run);
void applyAfterEffects(const Run& run);
// The module's evo sprites for the single effects: the latest call's, or
// those the HP and EN boosts last received.
void useSprites(const platform::Handle<vivo>& playerMon, const platform::Handle<vivo>& enemyMon);
// Keeps a full-screen effect until it ends or `stop`.
void holdEffect(std::string name);

}  // namespace attacks::detail
