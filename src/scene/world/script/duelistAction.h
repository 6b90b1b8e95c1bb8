#pragma once
// The runner of duelist scripts: a smaller second runner whose steps every
// client plays and answers, naming the duelist instead of a script id. The
// running program never installs it.
#include <map>
#include <string>

#include "data/data.h"
#include "platform/json.h"

namespace duelistAction {

// The duelists by map id as text, then duelist id; nothing fills it yet.
std::map<std::string, std::map<long long, ActorPtr>>& duelists();
// Whether the condition of an "ifManager" step holds for the player now.
bool conditionHolds(const Json& step);
// Puts the three duelist pushes on the current game link.
void install();

}  // namespace duelistAction
