#pragma once
// The script step "dialog": a character's line in its speech bubble, in the
// world speech box or in the bottom box, with the lead's choice of answer;
// and the push that hides a bubble on the watchers' screens.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/world_records.h"
#include "platform/json.h"
#include "scene/world/script/actorAction.h"

namespace dialog_step {

// One line as `runDialogStep` shows it.
struct DialogRecord {
  std::string dialog{};
  std::vector<std::string> answers{};
  std::string name{};
  std::string direction{};
  Json index{};  // the speaker
  MapId mapId = 0;
  std::string fixBox{};
  bool lead = false;
  double hideTime = 0;  // ms
  Json initPager{};
};

// Shows the line and calls `onClosed` once when its box closes, with the
// chosen answer's number or nothing. Nothing at all (and no call) when the
// speaker's map has no registry.
void runDialogStep(const DialogRecord& record, std::function<void(std::optional<int> answer)> onClosed);
// The "dialog" step of a push.
void run(const actorAction::ScriptStep& step);
// The push "textBoxRemove": a fully shown bubble of the character goes.
void textBoxRemove(Json& push);

}  // namespace dialog_step
