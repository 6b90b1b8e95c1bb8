// The dispatch of "specialNpc" steps by their `actionType`.
#include "scene/world/script/special_steps.h"

#include "platform/console.h"
#include "scene/world/script/script_fields.h"
#include "scene/world/script/script_overlays.h"

namespace special_steps {

// Finds a step's handler by its actionType and runs it, and offers the branch answer that the
// handlers share. The screen kinds are searched before the in-place ones, so a name in both tables
// would reach the screen handler. install must run before the script runner can reach any of this.
void runSpecialNpc(const actorAction::ScriptStep& step) {
  const std::string type = script_fields::textOf(script_fields::fieldOf(step.step, "actionType"));
  for (const Kinds* kinds : {&screenKinds(), &inPlaceKinds()})
    if (const auto found = kinds->find(type); found != kinds->end()) return found->second(step);
  platform::console::print("Script step \"specialNpc\" of an unknown kind \"" + type + "\": nothing done");
}

void answerWith(const actorAction::ScriptStep& step, std::string_view branchField) {
  const bool named = script_fields::nonEmpty(step.step, branchField);
  step.answer(nullptr, named ? script_fields::fieldOf(step.step, branchField) : Json());
}

void install() {
  actorAction::scriptSlots().runSpecialNpc = runSpecialNpc;
  script_overlays::install();
}

}  // namespace special_steps
