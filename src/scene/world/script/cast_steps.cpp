// The scene steps that change who is on stage: the follower, levels,
// withdrawn characters, the other players, hidden flags, and sounds.
#include <string>
#include <string_view>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/follower.h"
#include "scene/world/jail.h"
#include "scene/world/script/scene_steps.h"
#include "scene/world/script/script_fields.h"

namespace scene_steps {
namespace {

using actorAction::ScriptStep;
using script_fields::fieldOf;
using script_fields::nonEmpty;
using script_fields::textOf;

// Callers check for a missing follower first, as this takes a reference. The player's avatar is
// handed on as the one to follow.
void followPlayer(actor& follower) {
  actor_wander::start(follower);
  actor_follow::follow(follower, "start", actor_registry::player());
}

// A character of the map becomes the follower, standing where it stood.
void becomeFollower(MapId map, long long id) {
  auto& onMap = data().actors.characters[map];
  const auto found = onMap.find(id);
  const actor* figure = found != onMap.end() ? dynamic_cast<actor*>(found->second.get()) : nullptr;
  if (figure == nullptr) return;
  // Place and sprite are copied out before the character leaves the registry, because the new
  // follower is built from them.
  const follower::FixedPosition place{.x = figure->x, .y = figure->y, .direction = figure->direction};
  const Json sprite = figure->spriteId ? Json(*figure->spriteId) : Json();
  // The old character is held until the function ends, so it is destroyed only after the follower
  // has been set up, while its registry entry is already gone.
  const ActorPtr gone = std::move(found->second);
  onMap.erase(found);
  follower::manageFollower({.spriteId = sprite, .startMoving = true}, place);
}

// Every other player's avatar and follower.
template <class Visit>
void forEachOther(Visit&& visit) {
  // The two slots are listed by address, so the owning pointers are neither copied nor moved. An
  // empty slot, such as that of a player without a follower, is skipped.
  for (auto& [user, shown] : data().actors.multiplayer)
    for (const ActorPtr* slot : {&shown.player, &shown.follower})
      if (actor* other = actor_registry::of(*slot)) visit(*other);
}

// An unfilled slot prints its line once per actor, as `forEachOther` calls this for each avatar
// and follower.
void ownEvent(actor& other, std::string_view mode) {
  if (const auto& slot = actorSlots().inOwnEvent) return slot(other, mode);
  platform::console::print("Not available yet: the own-event look");
}

void setOwnEvent(bool inEvent) {
  if (actor* player = actor_registry::player()) player->isInOwnEvent = inEvent;
}

void playSound(const ScriptStep& step) {
  const Json& line = step.step;
  // The sound is tied to an actor only when the step names one that is found; otherwise it plays
  // without a source.
  actor* source =
      nonEmpty(line, "npc") ? actorAction::namedActor(fieldOf(line, "npc"), step.mapId, Json()) : nullptr;
  const std::string name = json::getString(line, "playSound");
  music::SoundOptions options{.loops = fieldOf(line, "loops"),
                              .actor = source,
                              .channelKey = json::getString(line, "channel"),
                              .soundDistance = fieldOf(line, "soundDistance")};
  // A step without `loops` passes 0 to the player instead of null.
  if (options.loops.is_null()) options.loops = 0;
  // Only a waiting sound answers the step, and only once it has ended. Without `wait` no answer is
  // sent from here.
  if (json::getBool(line, "wait")) {
    options.onComplete = [answer = step.answer] { answer(); };
  } else if (source != nullptr && textOf(fieldOf(line, "loops")) == "-1") {
    // A sound with `loops` -1 that nobody waits for is also noted on its actor, with its distance.
    source->initSound = name;
    source->initSoundDistance = fieldOf(line, "soundDistance");
  }
  music::playSound(name, std::move(options));
}

}  // namespace

// `onDone` runs on every path, even when nobody was found, so the caller's script goes on. For
// example, "follow" with 42 turns character 42 into the follower, while any other action with 42
// changes nothing.
void runFollowStep(const Json& action, const Json& who, MapId mapId, const std::function<void()>& onDone) {
  actor* follower = actor_registry::of(data().actors.follower);
  const bool toFollower = textOf(who) == "follower";
  if (textOf(action) == "follow") {
    if (toFollower && follower != nullptr) followPlayer(*follower);
    if (const auto id = json::asInteger(who); !toFollower && id) becomeFollower(mapId, *id);
  } else if (toFollower && follower != nullptr) {
    actor_follow::follow(*follower, "stop");
  }
  onDone();
}

void followUnfollowPlayer(const ScriptStep& step) {
  const Json& named = fieldOf(step.step, "npcNumber");
  // "self" stands for the script's owner, whose id is in the push and not in the step.
  const Json who = textOf(named) == "self" ? fieldOf(step.push, "actorId") : named;
  runFollowStep(fieldOf(step.step, "actorAction"), who, step.mapId, [answer = step.answer] { answer(); });
}

void floorChange(const ScriptStep& step) {
  const auto level = json::asInteger(fieldOf(step.step, "toFloor"));
  actor* mover = actorAction::namedActor(fieldOf(step.step, "npcNum"), step.mapId, Json());
  // Both an actor and a readable level are needed. If either is missing the step changes nothing
  // but is still answered.
  if (mover != nullptr && level) mover->changeLayer(static_cast<int>(*level));
  step.answer();
}

void removeNpc(const ScriptStep& step) {
  Data& d = data();
  const Json& named = fieldOf(step.step, "removeNpc");
  if (textOf(named) == "follower") {
    // With no follower out, the step ends here and the server is not told.
    actor* follower = actor_registry::of(d.actors.follower);
    if (follower == nullptr) return;
    client::send({{"action", "uUnspawnFollower"}, {"space", "user"}, {"instant", true}});
    // Following is stopped while the actor still exists; `reset` then destroys it and the
    // reference is no longer valid.
    actor_follow::follow(*follower, "stop");
    d.actors.follower.reset();
    return;
  }
  const Json id = textOf(named) == "self" ? fieldOf(step.push, "actorId") : named;
  // The id may belong to a character or a trigger area. `forever` decides whether it is also
  // marked unavailable.
  if (const auto target = jail::findCharacterOrTrigger(step.mapId, id))
    actorAction::withdrawScriptActor(*target, json::getBool(step.step, "forever"));
}

// "hideHalf" and "show" keep the other players and change their look, while "hideFull" removes
// them. Any other mode only clears the player's own-event flag.
void manageOnline(const ScriptStep& step) {
  const std::string mode = json::getString(step.step, "turnOff");
  if (mode == "hideHalf") {
    setOwnEvent(true);
    forEachOther([](actor& other) { ownEvent(other, "hide"); });
  } else if (mode == "hideFull") {
    // The table is emptied first and the actors die with `gone` at the end of this block, so
    // anything that runs during their destruction sees an empty table.
    auto gone = std::exchange(data().actors.multiplayer, {});
  } else if (mode == "show") {
    setOwnEvent(false);
    forEachOther([](actor& other) { ownEvent(other, ""); });
  } else {
    setOwnEvent(false);
  }
  step.answer();
}

void manageEvent(const ScriptStep& step) {
  if (json::getString(step.step, "theType") == "showOrHide") {
    const auto id = json::asInteger(fieldOf(step.step, "npcId"));
    // Only the `hidden` flag is written here. A missing character or another `theType` still gets
    // the answer.
    if (auto* figure = id ? dynamic_cast<actor*>(data().actors.character(step.mapId, *id)) : nullptr)
      figure->hidden = json::getBool(step.step, "hidden");
  }
  step.answer();
}

void manageAudio(const ScriptStep& step) {
  // A step without `theType` counts as "playSound". Of all the kinds only a sound with `wait`
  // sends an answer, and an unknown kind does nothing.
  const std::string kind = json::getString(step.step, "theType", "playSound");
  if (kind == "playSound") return playSound(step);
  // Every play starts the stream from its beginning, so no rewind is needed.
  if (kind == "playMusic") return music::play(json::getString(step.step, "playMusic"));
  if (kind == "stopChannel") return music::stopChannel(json::getString(step.step, "channel"));
  if (kind == "stopMusic") return music::stopMusic();
  if (kind == "pauseMusic") return music::pauseMusic();
  if (kind == "resumeMusic") music::resumeMusic();
}

}  // namespace scene_steps
