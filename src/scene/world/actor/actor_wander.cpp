// Wandering on a repeating timer and the markers over the head.
#include "scene/world/actor/actor_wander.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "data/data.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/checker.h"

namespace actor_wander {
namespace {

enum class Walk { onSelf, onSelfRandom, random };

struct Pattern {
  std::string_view name;
  Walk walk;
  int columns = 0;  // the rectangle's largest offset right of the base tile
  int rows = 0;     // and below it
};

// Every other pattern ("LineX3" ... "LineY5" among them) keeps the actor
// where it is, facing its way.
constexpr std::array<Pattern, 5> patterns{{{"OnSelf", Walk::onSelf},
                                           {"OnSelfRandom", Walk::onSelfRandom},
                                           {"Random3x3", Walk::random, 2, 2},
                                           {"Random4x3", Walk::random, 3, 2},
                                           {"Random3x4", Walk::random, 2, 3}}};

constexpr double callbackDelayMs = 370;
constexpr double bounceStepMs = 30;
constexpr double bounceRestMs = 500;
constexpr double loopRestMs = 1000;  // a looping marker rests this much longer
// The marker's height above its rest after each bounce step: steps of -1,
// -1, -1, -1, +1, +1, +1, +1, -1, -1, +1, +1, -1, +1 pixels.
constexpr std::array<int, 14> bounceHeights{-1, -2, -3, -4, -3, -2, -1, 0, -1, -2, -1, 0, -1, 0};
constexpr int markerFrames = 12;
constexpr double fullCharge = 50;

const Pattern* patternOf(std::string_view name) {
  const auto found = std::ranges::find(patterns, name, &Pattern::name);
  return found != patterns.end() ? &*found : nullptr;
}

// A whole number from low to high, both included, from the seedable source.
long long draw(long long low, long long high) {
  if (low > high) std::swap(low, high);
  const double span = static_cast<double>(high - low) + 1;
  return low + static_cast<long long>(std::floor(data().random.next() * span));
}

bool coin() {
  return draw(1, 2) == 1;
}

// The two numbers of a step time such as "1000-3000"; none for another form.
std::optional<std::pair<long long, long long>> stepRange(const Json& stepTime) {
  if (!stepTime.is_string()) return std::nullopt;
  const std::string& text = stepTime.get_ref<const std::string&>();
  const size_t dash = text.find('-', 1);
  if (dash == std::string::npos) return std::nullopt;
  const auto low = json::asInteger(Json(text.substr(0, dash)));
  const auto high = json::asInteger(Json(text.substr(dash + 1)));
  if (!low || !high) return std::nullopt;
  return std::pair{*low, *high};
}

// A wait drawn between the two numbers, plus the actor's own step time.
double drawnWait(const actor& a, std::pair<long long, long long> range) {
  return static_cast<double>(draw(range.first, range.second)) + a.moveTime;
}

// The wait from the step time as `start` works it out: two numbers draw
// between them, "" draws once from 1000 to 5000, a number is that many ms.
std::optional<double> firstWait(const actor& a) {
  if (const auto range = stepRange(a.stepTime)) return drawnWait(a, *range);
  if (a.stepTime.is_string() && a.stepTime.get_ref<const std::string&>().empty())
    return static_cast<double>(draw(1000, 5000));
  const std::optional<double> fixed = json::asNumber(a.stepTime);
  if (!fixed || !std::isfinite(*fixed)) return std::nullopt;
  return std::max(0.0, *fixed);
}

// The direction the pattern chooses now; none keeps the actor where it stands.
std::optional<int> chosenDirection(const actor& a, const Pattern& pattern) {
  if (pattern.walk == Walk::onSelf) return a.direction % 4 + 1;
  if (pattern.walk == Walk::onSelfRandom) return static_cast<int>(draw(1, 4));
  const int dx = a.x - a.baseX.value_or(a.x);
  const int dy = a.y - a.baseY.value_or(a.y);
  if (coin()) {
    if (dx == pattern.columns) return 2;
    if (dx == 0) return 4;
    return coin() ? 2 : 4;
  }
  if (dy == pattern.rows) return 3;
  if (dy == 0 && !a.downBlock) return 1;
  if (coin()) return 3;
  if (!a.downBlock) return 1;
  return std::nullopt;
}

// Walks onto the target when the step check finds it free and no object;
// false when the actor only turns.
bool walkOnto(actor& a, TilePos target) {
  const MapPos& plane = data().mapPos.at(a.mapId.value_or(0));
  if (target.x < 1 || target.y < 1 || target.x > plane.width || target.y > plane.height) return false;
  const checker::stepResultRecord result =
      checker::checkTile(target.x, target.y, a, a.mapId, checker::Mode::plain, a.direction);
  // The check lifts a down block for any other step; a refused one keeps it.
  if (result.collision == true && result.restoreDownBlockOnCollision) a.downBlock = true;
  if (result.collision.value_or(true) || result.place) return false;
  a.move(target.x, target.y, {.time = a.moveTime, .cb = [&a] { a.turn(a.direction); }});
  return true;
}

void wanderEvery(actor& a, double wait);

// One firing: a turn on the spot, or one plain step inside the rectangle.
void wander(actor& a, double wait) {
  if (a.standingOnActor || a.isMoving) return;
  if (const auto range = stepRange(a.stepTime)) wait = drawnWait(a, *range);
  const Pattern* pattern = patternOf(a.movement);
  const std::optional<int> facing = pattern != nullptr ? chosenDirection(a, *pattern) : std::nullopt;
  if (facing) a.direction = *facing;
  const bool walks =
      facing && pattern->walk == Walk::random && walkOnto(a, directions::ahead({a.x, a.y}, *facing));
  if (!walks) a.turn(a.direction);
  wanderEvery(a, wait);
}

// The repeating timer; a firing starts it anew with the wait it worked out.
void wanderEvery(actor& a, double wait) {
  a.timer = a.after(
      std::max(0.0, wait), [&a, wait](const platform::TimerEvent&) { wander(a, wait); }, 0);
}

platform::Sprite* actionMarker(const actor& a) {
  return a.overhead ? a.overhead->actionSprite.get() : nullptr;
}

void bounceMarker(actor& a, bool loop);

// The rest after a bounce: the marker goes, or bounces again when it loops.
void restMarker(actor& a, bool loop) {
  a.actionAnimationTimer =
      a.after(loop ? bounceRestMs + loopRestMs : bounceRestMs, [&a, loop](const platform::TimerEvent&) {
        if (loop) return bounceMarker(a, true);
        if (platform::Sprite* marker = actionMarker(a)) marker->isVisible = false;
      });
}

// Fourteen steps 30 ms apart, back to the rest height, then the rest.
void bounceMarker(actor& a, bool loop) {
  a.actionAnimationTimer = a.after(
      bounceStepMs,
      [&a, loop](const platform::TimerEvent& event) {
        platform::Sprite* marker = actionMarker(a);
        if (marker == nullptr) return;
        const auto step = static_cast<size_t>(event.count) - 1;
        marker->y = ActorOverhead::actionRestY(a.actorType) + bounceHeights[step];
        if (step + 1 == bounceHeights.size()) restMarker(a, loop);
      },
      static_cast<int>(bounceHeights.size()));
}

}  // namespace

void start(actor& a) {
  if (!data().mapPos.contains(a.mapId.value_or(0))) return;
  if (platform::Sprite* own = a.body.get()) own->isVisible = true;
  if (a.actorType == "follower") {
    a.baseX = a.x;
    a.baseY = a.y;
  }
  const std::optional<double> wait = firstWait(a);
  if (!wait)
    return platform::console::print("Actor " + a.npcNum + " cannot wander: its step time " +
                                    json::dump(a.stepTime) + " is no number of ms");
  if (a.movement.empty() || a.movement == "Static" || a.timer->isActive()) return;
  wanderEvery(a, *wait);
}

void action(actor& a, bool loop, std::function<void()> callback) {
  if (platform::Sprite* marker = actionMarker(a)) {
    marker->setFrame(1);
    marker->isVisible = true;
  }
  if (loop) music::playSound("attention", {.actor = &a});
  a.turn(a.direction);
  a.stop = true;
  a.jump({.direction = a.direction, .callback = [&a, loop, callback = std::move(callback)] {
            a.stop = false;
            if (callback) a.after(callbackDelayMs, [callback](const platform::TimerEvent&) { callback(); });
            bounceMarker(a, loop);
          }});
}

void manageInDuelBox(actor& a, std::string_view event) {
  if (a.overhead) a.overhead->manageInDuelBox(event);
}

void updateRageFrame(actor& a, double charge) {
  platform::Sprite* marker = actionMarker(a);
  if (marker == nullptr || !std::isfinite(charge)) return;
  if (charge == 0) {
    marker->isVisible = false;
    if (!a.actionAnimationTimer->isActive()) return;
    a.actionAnimationTimer.reset();
    marker->y = ActorOverhead::actionRestY(a.actorType);
    if (a.actorType == "player") {
      data().playerData["rageChargeFull"] = false;
      data().playerData["inRage"] = false;
    }
    return;
  }
  const double frame = std::ceil(markerFrames - (markerFrames + 1) * charge / fullCharge);
  marker->setFrame(static_cast<int>(std::clamp(frame, 1.0, static_cast<double>(markerFrames))));
}

}  // namespace actor_wander
