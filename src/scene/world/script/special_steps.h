#pragma once
// The "specialNpc" steps: things the client does itself by the step's
// `actionType`, either opening or driving a screen, or acting in place on the
// map and the HUD. Each kind answers the server at most once, when its
// screen or action is done; an unknown kind does nothing and answers nothing.
#include <functional>
#include <map>
#include <string>

#include "scene/world/script/actorAction.h"

namespace special_steps {

using Kind = void (*)(const actorAction::ScriptStep&);
using Kinds = std::map<std::string, Kind, std::less<>>;

// The kinds that open or drive a screen, and the healer and sleep.
const Kinds& screenKinds();
// The kinds that act in place.
const Kinds& inPlaceKinds();

void runSpecialNpc(const actorAction::ScriptStep& step);

// The step's answer with `toBranch` = the named field of the step, or
// without a branch when the field is absent or empty.
void answerWith(const actorAction::ScriptStep& step, std::string_view branchField);

// Fills the runner's slot and the session's slots of the zoom, the countdown
// and the surf time display.
void install();

}  // namespace special_steps
