#pragma once
// The script steps that stage a scene: the black cover and map changes,
// the camera, frame sequences, actors appearing and vanishing, the
// follower, levels, the other players, hidden flags and sounds.
#include <functional>

#include "platform/json.h"
#include "scene/world/script/actorAction.h"

namespace scene_steps {

// "sceneManager": `onDone` after a fade, an arrival or a walk-in.
void runSceneStep(const actorAction::ScriptStep& step, const std::function<void()>& onDone);
// "followUnfollowPlayer": `onDone` in every case.
void runFollowStep(const Json& action, const Json& who, MapId mapId, const std::function<void()>& onDone);

// The steps as the runner dispatches them, each answering by its own rule.
void sceneManager(const actorAction::ScriptStep& step);
void moveCamOn(const actorAction::ScriptStep& step);
void startAnimation(const actorAction::ScriptStep& step);
void showHideActor(const actorAction::ScriptStep& step);
void followUnfollowPlayer(const actorAction::ScriptStep& step);
void floorChange(const actorAction::ScriptStep& step);
void removeNpc(const actorAction::ScriptStep& step);
void manageOnline(const actorAction::ScriptStep& step);
void manageEvent(const actorAction::ScriptStep& step);
void manageAudio(const actorAction::ScriptStep& step);

}  // namespace scene_steps
