#pragma once
// The script steps that change what the player owns or does: an item or an
// evo received or given away, the job list with its cards, and the search
// for an online arena opponent.
#include "scene/world/script/actorAction.h"

namespace grant_steps {

// "inventoryManager": the grant card of an item; answered when it closes.
void inventoryManager(const actorAction::ScriptStep& step);
// "giveZantroc": the grant card of an evo; answered when it closes.
void giveZantroc(const actorAction::ScriptStep& step);
// "manageQuest": the job list merged, the actors reloaded when the step
// brings a set, then the new-job card and the state cards one after
// another; answered after the last (at once with `blockPopup`).
void manageQuest(const actorAction::ScriptStep& step);
// "searchOnlineDuel": the search starts (with or without an opponent found)
// or stops; answered at once, nothing for another `theType`.
void searchOnlineDuel(const actorAction::ScriptStep& step);

// Fills the runner's slots of these four kinds.
void install();

}  // namespace grant_steps
