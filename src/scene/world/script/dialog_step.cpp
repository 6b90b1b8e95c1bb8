// The dialog step: which box shows a script's line, the answers the lead
// may choose, the answer's `dialogData`, and the watchers' bubble removal.
#include "scene/world/script/dialog_step.h"

#include <string_view>
#include <utility>
#include <variant>

#include "data/data.h"
#include "module/textbox/textboxManager.h"
#include "module/textbox/textbox_slots.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/script/script_fields.h"

namespace dialog_step {
namespace {

using script_fields::fieldOf;
using script_fields::isSet;

// A line with this direction goes to the bottom box even when its speaker has a bubble, and the
// text must match exactly.
constexpr std::string_view classicBox = "BOX CLASSIC";

enum class Box { bubble, world, bottom };

// Null when there is no speaker, no overhead or no bubble, so callers can pass a missing actor.
textboxClass* bubbleOf(actor* speaker) {
  return speaker != nullptr && speaker->overhead ? speaker->overhead->textbox.get() : nullptr;
}

bool noSpeaker(const Json& index) {
  const std::string text = json::asString(index).value_or("");
  return text.empty() || text == "0";
}

// The speaker: nothing for none; the map's registry missing stops the step.
struct Speaker {
  // A null `who` with `mapKnown` true still shows the line, only without a bubble. `mapKnown`
  // false drops the step.
  actor* who = nullptr;
  bool mapKnown = true;
};

Speaker speakerOf(const Json& index, MapId map) {
  Data& d = data();
  // An empty or "0" index and the follower are settled before the map is looked up, so those lines
  // show even when the map has no registry.
  if (noSpeaker(index)) return {};
  if (json::asString(index).value_or("") == "follower") return {.who = actor_registry::of(d.actors.follower)};
  const auto onMap = d.actors.characters.find(map);
  if (onMap == d.actors.characters.end()) return {.mapKnown = false};
  const auto id = json::asInteger(index);
  const auto found = id ? onMap->second.find(*id) : onMap->second.end();
  // An id that is not on a known map gives no speaker instead of stopping the step.
  return {.who = found != onMap->second.end() ? dynamic_cast<actor*>(found->second.get()) : nullptr};
}

// With a bubble, "BOX CLASSIC" gives the bottom box and any other direction the bubble. Without
// one, an empty direction gives the bottom box and any other the world box.
Box boxFor(bool speaker, const std::string& direction) {
  if (direction == classicBox) return Box::bottom;
  if (speaker) return Box::bubble;
  return direction.empty() ? Box::bottom : Box::world;
}

DialogOptions optionsOf(const DialogRecord& record, const std::string& text) {
  // A `fixBox` of "SET" turns on both `tapStop` and `fixBox`. An index that is not a number, such
  // as "follower", gives `npcNum` 0.
  return {.text = text,
          .tapStop = record.fixBox == "SET",
          .fixBox = record.fixBox == "SET",
          .hideTime = record.hideTime,
          .name = record.name,
          .direction = record.direction,
          .npcNum = static_cast<int>(json::asInteger(record.index).value_or(0)),
          .initPager = record.initPager};
}

// `Box::bubble` needs a speaker. The caller picks it only after `bubbleOf` has found a bubble,
// which implies an actor.
void show(Box box, actor* speaker, const DialogOptions& options) {
  switch (box) {
    case Box::bubble:
      return speaker->talk(options);
    case Box::world:
      // Without a world textbox the line falls back to the bottom box, so it is still shown.
      if (textboxClass* world = textbox_slots::worldTextbox()) return world->loadText(options);
      return textboxManager::loadText(options);
    case Box::bottom:
      return textboxManager::loadText(options);
  }
}

double hideTimeOf(const Json& value) {
  return json::asNumber(value).value_or(0);
}

std::vector<std::string> answersOf(const Json& list) {
  std::vector<std::string> answers;
  // An entry that is not text becomes an empty answer and is not skipped, so the others keep their
  // positions in the list.
  for (const Json* answer : json::listed(list)) answers.push_back(json::asString(*answer).value_or(""));
  return answers;
}

// A text, or the entry of the player's language of a record by language code.
std::string textOf(const Json& dialog) {
  if (dialog.is_object()) return json::getString(dialog, data().playerLanguage());
  return json::asString(dialog).value_or("");
}

}  // namespace

// `onClosed` gets the chosen number, or nothing when the box closed without a choice. It is not
// called at all when the speaker's map is unknown.
void runDialogStep(const DialogRecord& record, std::function<void(std::optional<int> answer)> onClosed) {
  const std::string text = data().convertText(record.dialog);
  const Speaker speaker = speakerOf(record.index, record.mapId);
  if (!speaker.mapKnown) return;
  // Nothing is shown for "REMOVE", so there is no close to wait for and `onClosed` runs straight
  // away.
  if (record.fixBox == "REMOVE") {
    textboxManager::remove();
    onClosed(std::nullopt);
  } else {
    // Answers count only for the lead; watchers get the plain line in the box `boxFor` picks. A
    // lead with three answers but direction "BOX CLASSIC" has `withButtons` false, so the bottom
    // box shows the line without them.
    const bool choosing = !record.answers.empty() && record.lead;
    const bool withButtons = choosing && speaker.who != nullptr && record.direction != classicBox &&
                             bubbleOf(speaker.who) != nullptr;
    // The lead's choice shows only in a speaker's bubble; elsewhere the bottom box takes the line.
    const Box box = choosing ? (withButtons ? Box::bubble : Box::bottom)
                             : boxFor(bubbleOf(speaker.who) != nullptr, record.direction);
    DialogOptions options = optionsOf(record, text);
    if (withButtons) {
      options.answers = record.answers;
    } else {
      // Without answer buttons, only the lead's box gets the single button.
      options.hasButton = record.lead;
    }
    options.callback = [onClosed = std::move(onClosed)](const DialogAnswer& answer) {
      // The box may report its close with something other than a number, and that counts as no
      // choice.
      const int* chosen = std::get_if<int>(&answer);
      onClosed(chosen != nullptr ? std::optional(*chosen) : std::nullopt);
    };
    show(box, speaker.who, options);
  }
  // Raised after the box is shown or removed, on both paths.
  if (data().headUpDisplay) data().headUpDisplay->raiseDevConsole();
}

void run(const actorAction::ScriptStep& step) {
  const Json& line = step.step;
  const Json& index = fieldOf(line, "index");
  // A direction of "REMOVE" hides one speaker's bubble, unlike a `fixBox` of "REMOVE", which
  // removes the box through `textboxManager`.
  if (json::getString(line, "direction") == "REMOVE") {
    const auto id = json::asInteger(index);
    auto* speaker = id ? dynamic_cast<actor*>(data().actors.character(step.mapId, *id)) : nullptr;
    if (textboxClass* bubble = bubbleOf(speaker)) bubble->hideBox({}, true);
    // With `initPager` set, the bubble is hidden but no answer is sent from here.
    if (!isSet(fieldOf(line, "initPager"))) step.answer();
    return;
  }
  const bool globalDialog = json::getBool(step.push, "globalDialog");
  const DialogRecord record{.dialog = textOf(fieldOf(line, "dialog")),
                            .answers = answersOf(fieldOf(line, "answer")),
                            .name = json::getString(line, "name"),
                            .direction = json::getString(line, "direction"),
                            .index = index,
                            .mapId = step.mapId,
                            .fixBox = json::getString(line, "fixBox"),
                            .lead = step.lead(),
                            .hideTime = hideTimeOf(fieldOf(line, "hideTime")),
                            .initPager = fieldOf(line, "initPager")};
  // The callback can run long after the push has gone, so it holds its own copies of the index and
  // the answer. The answer copy shares its state, so the step is still answered at most once.
  runDialogStep(record, [answer = step.answer, globalDialog, index](std::optional<int> chosen) {
    Json dialogData = Json::object();
    // Without a choice `answer` is left out, but the object itself is still sent, since an empty
    // object is not null.
    if (chosen) dialogData["answer"] = *chosen;
    if (globalDialog) {
      // For a global dialog the lead's reply also names the speaker whose bubble is to go.
      dialogData["textBoxRemove"] = true;
      dialogData["actorId"] = index;
    }
    answer(dialogData);
  });
}

void textBoxRemove(Json& push) {
  const auto map = mapIdOf(fieldOf(push, "mapId"));
  const auto id = json::asInteger(fieldOf(push, "actorId"));
  auto* speaker = map && id ? dynamic_cast<actor*>(data().actors.character(*map, *id)) : nullptr;
  const textboxClass* bubble = bubbleOf(speaker);
  // Only a fully shown bubble, alpha exactly 1, is hidden. The alpha is set directly, without
  // `hideBox`, and a bubble in the middle of a fade is left alone.
  if (platform::Group* shown = bubble != nullptr ? bubble->group.get() : nullptr; shown && shown->alpha == 1)
    shown->alpha = 0;
}

}  // namespace dialog_step
