// The scene steps of scripts: the black cover with map changes and walk-ins,
// camera moves, frame sequences, and actors shown or hidden by portal or fade.
#include "scene/world/script/scene_steps.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/data.h"
#include "platform/console.h"
#include "platform/transition.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/follower.h"
#include "scene/world/jail.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/script_fields.h"

namespace scene_steps {
namespace {

using actorAction::ScriptStep;
using script_fields::fieldOf;
using script_fields::nonEmpty;
using script_fields::textOf;

// ---- sceneManager ----

void fadeCover(map_manager& manager, bool on) {
  // The flag is set even when the map has no cover. The cover switches at once, without a
  // transition, and is raised to the front only when shown, so that it lies over whatever was
  // added since.
  manager.eventControlled = on;
  if (platform::Rect* cover = manager.blackFront.get()) {
    cover->alpha = on ? 1 : 0;
    if (on) cover->toFront();
  }
}

// The player walks in through a transition of the map; `onDone` at its end
// with `wait`, else at once.
void walkIn(MapId map, const Json& transitionNum, bool wait, const std::function<void()>& onDone) {
  actor* player = actor_registry::player();
  const auto transition = json::asInteger(transitionNum);
  // With no player or no transition number there is nothing to walk, so the step counts as done
  // and the script goes on.
  if (player == nullptr || !transition) return onDone();
  // `onDone` runs by one route only: handed over to be called at the end of the walk, or, without
  // `wait`, called below while the walk continues.
  player->comingFromTransition(map, *transition, true, wait ? onDone : std::function<void()>{});
  if (!wait) onDone();
}

// Fields the step lacks keep their defaults in `CameraOptions`, so a value not given stays
// distinct from a given 0 or false.
CameraOptions cameraOf(const Json& step) {
  CameraOptions camera;
  if (nonEmpty(step, "camOnNpc")) camera.camOnNpc = textOf(fieldOf(step, "camOnNpc"));
  if (nonEmpty(step, "camOnX")) camera.camOnX = json::asNumber(fieldOf(step, "camOnX"));
  if (nonEmpty(step, "camOnY")) camera.camOnY = json::asNumber(fieldOf(step, "camOnY"));
  if (nonEmpty(step, "follow")) camera.follow = json::getBool(step, "follow");
  return camera;
}

// The word "lastMapId" leads back to the map in `oldMapId`; anything else is read as a map id, and
// the result is empty if that fails.
std::optional<MapId> changeTarget(const Json& step) {
  if (textOf(fieldOf(step, "changeMapId")) == "lastMapId") return data().oldMapId;
  return mapIdOf(fieldOf(step, "changeMapId"));
}

// Clears the follower and writes the arrival place and the pending trigger first, then starts the
// change. `onDone` runs from the change's callback, directly or through `walkIn`; without a target
// map it is not called.
void changeMap(map_manager& manager, const Json& step, const std::function<void()>& onDone) {
  Data& d = data();
  const auto target = changeTarget(step);
  if (!target) return platform::console::print("sceneManager: no map to change to");
  // The follower is told to stop before the reference to it is dropped, as it can no longer be
  // reached through `actors.follower` afterwards.
  if (actor* follower = actor_registry::of(d.actors.follower)) {
    actor_follow::follow(*follower, "stop");
    d.actors.follower.reset();
  }
  // `playerX` alone decides whether an arrival position is given. The direction is written only if
  // its name is known, so otherwise the old one stays.
  if (nonEmpty(step, "playerX")) {
    d.nextTransPos = {static_cast<int>(json::getInt(step, "playerX")),
                      static_cast<int>(json::getInt(step, "playerY"))};
    if (const auto facing = json::asInteger(actorAction::directionFromName(fieldOf(step, "playerDir"))))
      d.playerData["localization"]["direction"] = *facing;
  }
  // Both fields are needed: `save` without a character to continue with sets no trigger.
  if (json::getBool(step, "save") && nonEmpty(step, "onContinueNpc")) {
    d.playerData["misc"]["trigger_npc"] = fieldOf(step, "onContinueNpc");
    actorAction::setTriggerAfterMapChange();
  }
  // Copied out of the step, because the callback below may run when the step no longer exists.
  // Null marks a change without a walk-in.
  const Json transitionNum = nonEmpty(step, "transitionNum") ? fieldOf(step, "transitionNum") : Json();
  const bool wait = json::getBool(step, "wait");
  manager.changeMap(*target, {.directArrival = true,
                              .camera = cameraOf(step),
                              .callback =
                                  [target = *target, transitionNum, wait, onDone] {
                                    if (transitionNum.is_null()) return onDone();
                                    walkIn(target, transitionNum, wait, onDone);
                                  },
                              .calledFromEvent = true,
                              .onlineOff = nonEmpty(step, "onlineOff") ? fieldOf(step, "onlineOff") : Json(),
                              .dontSaveLastOutside = true});
}

// Handles a step without a map change. Hiding, placing and turning the player take effect at once
// and do not call `onDone`; it is reached only through the walk-in at the end.
void stayOnMap(const Json& step, const std::function<void()>& onDone) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  if (json::getBool(step, "hidePlayer")) player->hide();
  if (nonEmpty(step, "playerX")) {
    player->sendTo(static_cast<int>(json::getInt(step, "playerX")),
                   static_cast<int>(json::getInt(step, "playerY")));
    if (const auto facing = json::asInteger(actorAction::directionFromName(fieldOf(step, "playerDir"))))
      player->turn(static_cast<int>(*facing));
  }
  if (nonEmpty(step, "transitionNum"))
    walkIn(player->mapId.value_or(0), fieldOf(step, "transitionNum"), json::getBool(step, "wait"), onDone);
}

// ---- showHideActor ----

// The actor or trigger area a show or hide names on the push's map.
struct Shown {
  // At most one of the two pointers is set, and both are null when nothing was found. `follower`
  // tells that the step named the follower, even if there is none at present. The pointers are
  // borrowed.
  actor* figure = nullptr;
  TileTrigger* trigger = nullptr;
  bool follower = false;
};

// Looks for the follower first, then for an actor, and last for a trigger area, which `namedActor`
// does not return.
Shown shownOf(const ScriptStep& step) {
  const Json& name = fieldOf(step.step, "npcNumber");
  const std::string text = textOf(name);
  if (text == "follower") return {.figure = actor_registry::of(data().actors.follower), .follower = true};
  if (actor* figure = actorAction::namedActor(name, step.mapId, fieldOf(step.push, "actorId")))
    return {.figure = figure};
  // For a trigger area, "self" has to be turned into the id of the actor the push belongs to
  // before the search.
  const Json id = text == "self" ? fieldOf(step.push, "actorId") : name;
  const auto found = jail::findCharacterOrTrigger(step.mapId, id);
  return {.trigger = found ? found->trigger() : nullptr};
}

// The three fields express one state and must change together: shown is not hidden, available and
// "active".
void setTriggerShown(TileTrigger& trigger, bool shown) {
  trigger.record["hidden"] = !shown;
  trigger.record["available"] = shown;
  trigger.record["callCondition"] = shown ? "active" : "hidden";
}

// Hides the actor after the fade, or at once when it has no group to fade.
void fadeOut(actor& figure, double time) {
  platform::Group* group = figure.group();
  if (group == nullptr) return figure.hide();
  // The actor may be destroyed while the fade runs, so the end handler goes through a handle and
  // does nothing if it is gone.
  const platform::Handle<actor> fading(&figure);
  platform::transition::to(group, {.time = time, .alpha = 0, .onComplete = [fading] {
                                     if (actor* gone = fading.get()) gone->hide();
                                   }});
}

// `done` answers only when `wait` is JSON true. It is called when the effect ends, so a step
// without `wait` sends no answer, except for showing the follower.
void portal(const ScriptStep& step, const Shown& target, bool show) {
  const bool wait = fieldOf(step.step, "wait") == Json(true);
  const std::function<void()> done = [reply = step.answer, wait] {
    if (wait) reply();
  };
  if (target.follower) {
    // Showing the follower has no effect to play here and is answered at once, whatever `wait`
    // says.
    if (show) return step.answer();
    if (target.figure == nullptr) return done();
    // The follower is halted first, then hidden by the follower module, which calls `done`.
    target.figure->stopMove();
    return follower::manageFollower({.action = "hide", .callback = done});
  }
  // A portal needs a figure; for a trigger area or an unknown name nothing happens.
  if (target.figure == nullptr) return;
  // The figure is made visible before the summon effect plays on it; for a hide it is left to the
  // effect.
  if (show) target.figure->show();
  actor_follow::summon(*target.figure, show ? "show" : "hide", done);
}

// Sends no answer on any path. Showing is immediate, with an optional turn; only hiding an actor
// with `fadeTime` runs a transition, and without that field the actor vanishes at once.
void fade(const ScriptStep& step, const Shown& target, bool show) {
  if (target.trigger != nullptr && (show || !nonEmpty(step.step, "fadeTime")))
    return setTriggerShown(*target.trigger, show);
  actor* figure = target.figure;
  if (figure == nullptr) return;
  if (show) {
    figure->show();
    if (const auto facing = json::asInteger(actorAction::directionFromName(fieldOf(step.step, "direction"))))
      figure->turn(static_cast<int>(*facing));
    return;
  }
  if (nonEmpty(step.step, "fadeTime")) return fadeOut(*figure, json::getNumber(step.step, "fadeTime"));
  figure->hide();
}

}  // namespace

// `onDone` can be called twice in one step, once for the cover and once for the map change or
// walk-in, so a caller must bear that.
void runSceneStep(const ScriptStep& step, const std::function<void()>& onDone) {
  // The shared pointer keeps the manager alive until the step has been started.
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager) return;
  const std::string cover = json::getString(step.step, "fade");
  // There is no return after the cover, so one step can darken the screen and then change the map
  // or move the player.
  if (cover == "in" || cover == "out") {
    fadeCover(*manager, cover == "in");
    onDone();
  }
  if (nonEmpty(step.step, "changeMapId")) return changeMap(*manager, step.step, onDone);
  stayOnMap(step.step, onDone);
}

void sceneManager(const ScriptStep& step) {
  // The answer is one-shot: a fade with a change answers after the fade only.
  runSceneStep(step, [answer = step.answer] { answer(); });
}

void moveCamOn(const ScriptStep& step) {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager) return;
  const Json& named = fieldOf(step.step, "moveCamOnNpc");
  // "self" stands for the actor the push belongs to; another name goes to the map manager as text.
  const std::string target = textOf(named) == "self" ? textOf(fieldOf(step.push, "actorId")) : textOf(named);
  const Json& speed = fieldOf(step.step, "moveCamSpeed");
  // No time is given for "auto", and likewise for a speed that is not a number.
  const CameraTime time = textOf(speed) == "auto" ? std::nullopt : json::asNumber(speed);
  std::function<void()> arrived;
  // An empty `arrived` means the camera moves without an answer to the script.
  if (json::getBool(step.step, "wait")) arrived = [answer = step.answer] { answer(); };
  manager->moveCameraTo(target, time, json::getNumber(step.step, "plusX"),
                        json::getNumber(step.step, "plusY"), fieldOf(step.step, "follow") == Json(true),
                        std::move(arrived));
}

void startAnimation(const ScriptStep& step) {
  // A map without a character registry has no figures to animate, so the step ends before the
  // lookup.
  if (!data().actors.characters.contains(step.mapId)) return;
  actor* figure = actorAction::namedActor(fieldOf(step.step, "index"), step.mapId, Json());
  if (figure == nullptr) return;
  if (!nonEmpty(step.step, "setFrame")) {
    std::function<void()> ended;
    // Without `wait` as JSON true the sequence plays and nothing is answered.
    if (fieldOf(step.step, "wait") == Json(true)) ended = [answer = step.answer] { answer(); };
    return figure->setSequence(json::getString(step.step, "sequenceName"), std::move(ended));
  }
  figure->setLayeredSequence("allFrames");
  figure->setLayeredFrame(static_cast<int>(json::getInt(step.step, "setFrame")));
  // A fixed frame has no end to wait for. It is answered straight away, but only when the figure
  // is the player.
  if (figure == actor_registry::player()) step.answer();
}

void showHideActor(const ScriptStep& step) {
  if (!data().actors.characters.contains(step.mapId)) return;
  const std::string animation = json::getString(step.step, "animation");
  const std::string action = json::getString(step.step, "actorAction");
  // Other actions stop here, so below a value that is not "show" can only be "hide".
  if (action != "show" && action != "hide") return;
  // Resolved once, for both kinds of animation; each of them deals with an empty result itself.
  const Shown target = shownOf(step);
  if (animation == "portal") return portal(step, target, action == "show");
  if (animation == "fade") fade(step, target, action == "show");
}

}  // namespace scene_steps
