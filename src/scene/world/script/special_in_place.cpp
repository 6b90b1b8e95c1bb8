// The "specialNpc" kinds that act in place on the map and the HUD: looks,
// hops, pushes, run speed, a link, the ban, offsets and depth, the actor
// reload, the screen shake and the hyperloop cars. None answers with a branch.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/data.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/transition.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/avatar.h"
#include "scene/world/ban_timer.h"
#include "scene/world/hyperloop.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/actor_reload.h"
#include "scene/world/script/script_fields.h"
#include "scene/world/script/script_overlays.h"
#include "scene/world/script/special_steps.h"

namespace special_steps {
namespace {

using actorAction::ScriptStep;
using script_fields::fieldOf;
using script_fields::isSet;
using script_fields::nonEmpty;
using script_fields::textOf;

namespace console = platform::console;

// Carries out script steps that change actors, the camera or session data directly, looked up by
// kind name in the table at the end. A handler typically resolves its actor from the step,
// tolerates a missing one, acts, and then reports back. Quick changes call `step.answer()` before
// returning, whereas hops, head animations and car rides report through the callback from
// `answerOnWait`, which is empty unless the step asks to wait. The run speed and link steps call
// no answer themselves.
constexpr double hopMs = 50;
constexpr double hopHeight = 3;
constexpr double mirrorRise = 6;
constexpr double mirrorHopMs = 100;
constexpr const char* baseMimicKey = "baseMimic";

// The answer when the step has `wait`; nothing otherwise.
std::function<void()> answerOnWait(const ScriptStep& step) {
  // An empty function means that nobody waits; `call` accepts it, so the handlers need no second
  // check.
  if (!isSet(fieldOf(step.step, "wait"))) return {};
  return step.plainAnswer();
}

void call(const std::function<void()>& done) {
  if (done) done();
}

// A character of the script's map by its id as a number.
actor* characterOf(const ScriptStep& step, const Json& id) {
  // An id that does not read as an integer and a character that is not an `actor` both end as
  // nullptr, leaving callers one case to test.
  const auto number = json::asInteger(id);
  return number ? dynamic_cast<actor*>(data().actors.character(step.mapId, *number)) : nullptr;
}

// "player", "follower" or a character id.
actor* namedOf(const ScriptStep& step) {
  return actorAction::namedActor(fieldOf(step.step, "npcId"), step.mapId, Json());
}

// ---- looks and hops ----

void changeMimic(const ScriptStep& step) {
  actor* figure = characterOf(step, fieldOf(step.step, "npcId"));
  if (figure != nullptr && figure->customization.is_object()) {
    // The first face is kept beside the record's own fields until it comes back.
    Json& look = figure->customization;
    const auto mimic = json::asInteger(fieldOf(step.step, "mimic"));
    // Empty text or a value that is no integer takes the restoring branch, just like a missing
    // `mimic`.
    if (nonEmpty(step.step, "mimic") && mimic) {
      // Saved on the first change only. From face 3, steps with 5 and then 7 leave 3 saved and 7
      // shown; a step without `mimic` brings 3 back.
      if (!look.contains(baseMimicKey)) look[baseMimicKey] = fieldOf(look, "mimic");
      look["mimic"] = *mimic;
    } else if (look.contains(baseMimicKey)) {
      look["mimic"] = look[baseMimicKey];
      // Dropping the key lets the next change save a base face afresh.
      look.erase(baseMimicKey);
    }
    // The sprites are built from the look, so they are rebuilt after it changes; without a part
    // group the new look is merely stored.
    if (platform::Group* parts = figure->spritePartGroup.get())
      avatar::createSpriteLayers(*figure, look, *parts, {.animate = true, .direction = figure->direction});
  }
  step.answer();
}

// The player's mirror image rises and comes back; its rest place is the
// one it had at its first hop.
void hopMirror(const std::function<void()>& done) {
  static platform::Handle<platform::Group> hopped;
  static double restY = 0;
  const actor* player = actor_registry::player();
  const Reflection* image = player != nullptr ? player->mirrorRefObj.get() : nullptr;
  platform::Group* group = image != nullptr ? image->group.get() : nullptr;
  if (group == nullptr) return call(done);
  // The rest height is read again only for a different group. A hop that starts while the image is
  // still raised would otherwise take that height as its rest and leave the image too high.
  if (hopped.get() != group) {
    hopped = group;
    restY = group->y;
  }
  // With a rest height of 50 the image goes to 44 and back to 50, 100 ms each way; `done` is
  // handed to the second tween, so it runs on landing.
  platform::transition::to(group, {.time = mirrorHopMs, .y = restY - mirrorRise, .onComplete = [group, done] {
                                     platform::transition::to(
                                         group, {.time = mirrorHopMs, .y = restY, .onComplete = done});
                                   }});
}

void jump(const ScriptStep& step) {
  const std::function<void()> done = answerOnWait(step);
  // Tested before the actor lookup, because the mirror image is no actor but a part of the player.
  if (textOf(fieldOf(step.step, "npcId")) == "mirror") return hopMirror(done);
  actor* jumper = namedOf(step);
  if (jumper == nullptr) return call(done);
  // `times` is clamped to 0..100 before the cast, so a huge script value cannot overflow the int.
  jumper->jump({.callback = done,
                .jumpTimes = static_cast<int>(std::clamp(json::getInt(step.step, "times"), 0LL, 100LL)),
                .noAnimation = true,
                .speed = hopMs,
                .jumpHeight = hopHeight,
                .sound = isSet(fieldOf(step.step, "playSound"))});
}

void headAnimation(const ScriptStep& step) {
  const std::function<void()> done = answerOnWait(step);
  actor* figure = characterOf(step, fieldOf(step.step, "npcId"));
  if (figure == nullptr) return call(done);
  actor_wander::action(*figure, false, done);
}

void saveNpcPosition(const ScriptStep& step) {
  // Sets the `hidden` flag of the live actor and nothing else; no position is read or written.
  if (actor* figure = characterOf(step, fieldOf(step.step, "npcId")))
    figure->hidden = json::getBool(step.step, "hidden");
  step.answer();
}

void fortuna(const ScriptStep& step) {
  Json& misc = script_fields::playerMisc();
  long long value = json::getInt(misc, "fortuna");
  // A `setTo` of 0 counts as absent. With 4 stored, `setTo` 10 and `addTo` 2 give 12, while
  // `addTo` 2 alone gives 6.
  if (const long long setTo = json::getInt(step.step, "setTo"); setTo != 0) value = setTo;
  value += json::getInt(step.step, "addTo");
  misc["fortuna"] = value;
  step.answer();
}

void npcPush(const ScriptStep& step) {
  actor* taker = characterOf(step, fieldOf(step.step, "taker"));
  if (taker == nullptr) return step.answer();
  const long long direction = json::getInt(step.step, "direction");
  // 2, 3 and 4 are left, up and right; 1, a missing value and any other number fall to down.
  const char* way = direction == 2 ? "left" : direction == 3 ? "up" : direction == 4 ? "right" : "down";
  // The callback holds its own copy of the answer, as the push may end after this function
  // returns. It ignores the bool, so either outcome answers the step.
  taker->push(way, *taker, false, [answer = step.answer](bool) { answer(); });
}

void setRunSpeed(const ScriptStep& step) {
  Data& d = data();
  // Fields the step leaves out keep their current value. The session's values change even when
  // there is no player to show the boost on.
  d.runSpeed = json::getNumber(step.step, "runSpeed", d.runSpeed);
  d.runDuration = json::getNumber(step.step, "runDuration", d.runDuration);
  d.runRechargeSpeed = json::getNumber(step.step, "runRechargeSpeed", d.runRechargeSpeed);
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  player->runBoostActive = true;
  if (player->overhead) player->overhead->showRunBoost(true);
}

// Only through the system's opener, which takes web and mail links and
// refuses anything else (a file path, another program's scheme).
void openLink(const ScriptStep& step) {
  platform::os::openUrl(textOf(fieldOf(step.step, "link")));
}

// ---- the ban ----

void removeUserBan(const ScriptStep& step) {
  ban_timer::liftBan();
  step.answer();
}

void startBanTime(const ScriptStep& step) {
  Json& ban = data().userBan;
  // An existing record keeps its other fields; one that is not an object is replaced, so that the
  // key can be set.
  if (!ban.is_object()) ban = Json::object();
  ban["banStartTime"] = fieldOf(step.step, "banStartTime");
  step.answer();
}

// ---- place and depth ----

void setOffset(const ScriptStep& step) {
  if (actor* figure = namedOf(step); figure != nullptr && figure->group() != nullptr) {
    figure->offsetX = json::getNumber(step.step, "offsetX");
    figure->offsetY = json::getNumber(step.step, "offsetY");
    // Worked out after the offsets are set, from the unchanged `x` and `y`: the actor keeps its
    // logical place and its group alone moves.
    const platform::Point at = figure->placeOf(figure->x, figure->y);
    figure->group()->x = at.x;
    figure->group()->y = at.y;
  }
  step.answer();
}

void toFront(const ScriptStep& step) {
  // An absent or empty `npcId` is ruled out before `namedOf` is asked, so such a step raises
  // nobody.
  if (actor* figure = nonEmpty(step.step, "npcId") ? namedOf(step) : nullptr;
      figure != nullptr && figure->group() != nullptr)
    figure->group()->toFront();
  step.answer();
}

void reloadActors(const ScriptStep& step) {
  // Anything but an object skips the reload, yet the step is still answered.
  if (const Json& fresh = fieldOf(step.step, "freshActorData"); fresh.is_object())
    actor_reload::reload(fresh, fieldOf(step.step, "loadAlways"), actor_reload::Variant::reloadActors);
  step.answer();
}

// ---- the screen shake ----

// Odd swings put the camera group `pixel` left of where it stood, even ones
// right; the last puts it back.
void screenShake(const ScriptStep& step) {
  const std::function<void()> done = answerOnWait(step);
  // Without `wait` the script goes on at once, and the empty `done` keeps the later calls from
  // answering a second time.
  if (!done) step.answer();
  const double pixel = json::getNumber(step.step, "pixel");
  const double speed = json::getNumber(step.step, "speed");
  const double duration = json::getNumber(step.step, "duration");
  // A duration of 500 at speed 50 gives 10 swings. A speed of 0 or less, or a quotient that is not
  // finite, gives 0 and ends the step below without a shake.
  const double swings = speed > 0 && std::isfinite(duration / speed) ? std::floor(duration / speed) : 0;
  const std::shared_ptr<map_manager> manager = data().mapManager;
  platform::Group* camera = manager ? manager->innerGroup.get() : nullptr;
  if (swings < 1 || camera == nullptr || !std::isfinite(pixel)) return call(done);
  // Capped before the cast, since a double beyond the int range has no defined conversion.
  const int last = static_cast<int>(std::min(swings, 1e6));
  const double start = camera->x;
  // The callback holds the camera as a bare pointer, so the group must exist whenever the timer
  // fires; it is also passed as the timer's owner.
  platform::timer::performWithDelay(speed,
                                    [camera, start, pixel, last, done](const platform::TimerEvent& event) {
                                      if (event.count < last) {
                                        // Offsets count from `start` and not from the last
                                        // position, so they do not add up: with start 100 and
                                        // `pixel` 4 the camera alternates between 96 and 104.
                                        camera->x = start + (event.count % 2 == 1 ? -pixel : pixel);
                                        return;
                                      }
                                      // The last tick is spent on the return, so 10 swings show 9
                                      // offsets, and a single swing shows none.
                                      camera->x = start;
                                      call(done);
                                    },
                                    {.iterations = last, .owner = camera});
}

// ---- the hyperloop cars ----

void hyperloopRide(const ScriptStep& step) {
  const Json& s = step.step;
  const std::string animation = textOf(fieldOf(s, "animation"));
  if (animation != "departure" && animation != "arrival" && animation != "movement") return;
  // `moveByHyperloop` takes no callback, so `wait` has no effect on a movement.
  const std::function<void()> done = animation == "movement" ? std::function<void()>{} : answerOnWait(step);
  const auto car = json::asInteger(fieldOf(s, "npcId"));
  // The map comes from the step's own field and not from `step.mapId`, so the car may stand on
  // another map than the script's.
  const auto map = mapIdOf(fieldOf(s, "mapId"));
  const bool known = car && map && data().actors.character(*map, *car) != nullptr;
  const bool needsX = animation != "arrival";
  // An arrival needs no `toX`; the other two are refused without a numeric one. A refusal still
  // calls `done`, so a waiting script goes on.
  if (!known || (needsX && !json::asNumber(fieldOf(s, "toX")))) {
    console::print("Hyperloop: no car " + textOf(fieldOf(s, "npcId")) + " to move on map " +
                   textOf(fieldOf(s, "mapId")));
    return call(done);
  }
  if (animation == "departure") return hyperloop::startHyperloop(*car, *map, fieldOf(s, "toX"), done);
  if (animation == "arrival") return hyperloop::callHyperloop(*car, *map, done);
  hyperloop::moveByHyperloop(*car, *map, json::getNumber(s, "time"), fieldOf(s, "toX"));
}

}  // namespace

const Kinds& inPlaceKinds() {
  // Built on the first call and kept, so the returned reference stays valid. The keys are the kind
  // names as scripts write them, with their mixed case and spaces.
  static const Kinds kinds = {
      {"ChangeMimic", changeMimic},
      {"Jump", jump},
      {"HeadAnimation", headAnimation},
      {"Save NPC Position", saveNpcPosition},
      {"Fortuna", fortuna},
      {"NPC Push", npcPush},
      {"SetRunSpeed", setRunSpeed},
      {"Zoom", script_overlays::zoom},
      {"OpenLink", openLink},
      {"CountDown", script_overlays::countDown},
      {"RemoveUserBan", removeUserBan},
      {"StartBanTime", startBanTime},
      {"SetOffset", setOffset},
      {"toFront", toFront},
      {"reloadActors", reloadActors},
      {"ScreenShake", screenShake},
      {"Hyperloop", hyperloopRide},
      {"Animate Hyperloop", [](const ScriptStep&) {}},
  };
  return kinds;
}

}  // namespace special_steps
