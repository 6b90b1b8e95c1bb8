/*
 * Leads the player from the "join" reply into the world through a chain of checks, each of which
 * hands over to a slot or goes on to the next step. The order is roadChoice, checkDeletion,
 * loadAndEnter, enterWorld; a screen that took over comes back into the chain at a later step. The
 * slots sit in one static object, and the flags are read afresh from the player data at each step.
 */
#include "scene/world/startup_entry.h"

#include <memory>

#include "data/data.h"
#include "module/assets/fileserver.h"
#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/timer.h"

namespace startup {
namespace {

constexpr double startWorldDelayMs = 1;

EntrySlots& slots() {
  static EntrySlots instance;
  return instance;
}

Json misc() {
  return json::getObject(data().playerData, "misc");
}

// Registered on this device and not through the first customization yet, or
// still on the starting job.
bool isNewPlayer() {
  if (loadsave::doesFileExist("onRegister.json", platform::Folder::documents)) return true;
  for (const Json& job : json::asList(json::getArray(data().playerData, "jobs")))
    if (json::getInt(job, "state_id") == 2) return true;
  return false;
}

// The road of a screen, or the ordinary road while the screen is not there.
void take(const std::function<void()>& road, std::string_view missing, void (*otherwise)()) {
  // A road returns at once and has to continue the chain itself later. Without one, `otherwise`
  // runs here, so the entry does not stop at an empty slot.
  if (road) return road();
  platform::console::print("Not available yet: " + std::string(missing));
  otherwise();
}

void showLine(const std::string& text) {
  if (data().infoBox)
    data().infoBox->setText(text);
  else
    hooks::showStatusBox({.text = text});
}

}  // namespace

// A missing key and null both count as unset. A list or object that yields no number counts as
// set, even when it is empty.
bool isSet(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  if (value == nullptr || value->is_null()) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (const auto number = json::asNumber(*value)) return *number != 0;
  return !value->is_string() || !value->get<std::string>().empty();
}

EntrySlots& entrySlots() {
  return slots();
}

void resetEntrySlots() {
  slots() = EntrySlots{};
}

void roadChoice() {
  const Json record = misc();
  // The first match wins, so a player sent down the new-player road is not asked for the terms
  // here.
  if (isNewPlayer() || json::getString(record, "other_data") == "triggerCustom")
    return take(slots().newPlayerRoad, "the new-player road", checkDeletion);
  if (!isSet(record, "terms_accepted")) return take(slots().termsRoad, "the terms popup", checkDeletion);
  checkDeletion();
}

void checkDeletion() {
  hooks::removeStatusBox();
  if (isSet(misc(), "delete_account"))
    return take(slots().deletionRoad, "the reactivation popup", loadAndEnter);
  loadAndEnter();
}

void loadAndEnter() {
  hooks::showStatusBox({.text = "LOAD DATA"});
  fileserver::getGameAssets([] {
    showLine("LOADING WORLD");
    // The world starts from a timer tick of its own, not inside the download's callback.
    data().timers.named["startWorldTimer"] = platform::timer::performWithDelay(
        startWorldDelayMs, [](const platform::TimerEvent&) { enterWorld(); });
  });
}

void enterWorld() {
  fileserver::loadGeo();  // also on the road without a download
  music::importMusic();
  Json& playerData = data().playerData;
  if (json::getString(misc(), "other_data") == "forceDownload") {
    // misc() returns a copy, so the flag is cleared in the player data itself. Without a link only
    // this local side is cleared.
    playerData["misc"]["other_data"] = "";
    if (const auto& link = client::socket())
      link->send({{"action", "resetMiscOtherData"}, {"space", "user"}});
  }
  hooks::call(slots().enter, "the world");
}

}  // namespace startup
