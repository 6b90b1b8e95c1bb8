// The daily jobs and the league's clock, the online state of contacts, the
// server's question for the device's facts and its restart announcement.
#include <string>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "module/net/server_restart.h"
#include "platform/console.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud.h"
#include "scene/world/screen_slots.h"

namespace client_pushes {
namespace {

namespace console = platform::console;

using push_actors::fieldOf;

// Ids compare as numbers where both are numbers (or numeric text).
bool sameId(const Json& a, const Json& b) {
  // With one id that is not an integer, the two values must be equal as JSON instead.
  const auto left = json::asInteger(a);
  const auto right = json::asInteger(b);
  return left && right ? *left == *right : a == b;
}

// Returns a pointer into the stored list, so that updateJobProgress can change the job in place.
// It must not be kept across an insertion or removal.
Json* dailyJob(const Json& jobId) {
  Json& jobs = data().dailyJobs;
  if (!jobs.is_array()) return nullptr;
  for (Json& job : jobs)
    if (sameId(fieldOf(job, "job_id"), jobId)) return &job;
  return nullptr;
}

void removeDailyJob(const Json& jobId) {
  Json& jobs = data().dailyJobs;
  if (!jobs.is_array()) return;
  for (auto job = jobs.begin(); job != jobs.end(); ++job)
    if (sameId(fieldOf(*job, "job_id"), jobId)) {
      // Erasing invalidates the loop's iterator, so the function returns at once; only the first
      // match goes.
      jobs.erase(job);
      return;
    }
}

void updateMoney() {
  const auto* shown = dynamic_cast<const hud*>(data().headUpDisplay.get());
  const auto& redraw = worldObjectSlots().updateMoney;
  // Redraws only when the display, its money part and the slot are all there.
  if (shown != nullptr && shown->vezuzera && redraw) redraw(*shown->vezuzera);
}

// An item the player had none of gets its entry here.
void setQuantity(const std::string& itemKey, const Json& itemId, const Json& amount) {
  // The subscript creates a null entry for a new item, and the next line turns it into an object.
  Json& entry = data().userInventory[itemKey];
  if (!entry.is_object()) entry = {{"item_id", itemId}};
  // The amount is the new total and not an increase. For an item 12 the player lacked and an
  // amount of 3, the entry becomes item_id 12 with quantity 3.
  entry["quantity"] = amount;
}

void showOnlineStatus(const std::string& key, const Json& status) {
  Data& d = data();
  const auto found = d.onlineBoxes.find(key);
  ContactRow* row = found != d.onlineBoxes.end() ? found->second.get() : nullptr;
  if (row == nullptr || !row->hasOnlineDot()) return;
  // Set one below the current time for either status, before the dot is updated: at timestamp 5000
  // the row holds 4999.
  row->contactsData()["last_logoff"] = json::getNumber(d.currentTime, "timestamp") - 1;
  row->setOnlineStatus(status);
}

void storeNumber(const Json& push, std::string_view field, double& into) {
  // A value that is no number is reported and the old one kept.
  if (const auto value = json::asNumber(fieldOf(push, field)))
    into = *value;
  else
    console::print(std::string(field) + " is no number");
}

}  // namespace

void updateNextDailyJobTime(Json& push) {
  storeNumber(push, "nextDailyJobTime", data().nextDailyJobTime);
}

void refreshDailyJobs(Json& push) {
  Data& d = data();
  // The list is replaced and not merged, so jobs the push does not name are gone. The redraw comes
  // after the last one is added.
  d.dailyJobs = Json::array();
  for (const Json& job : json::asList(fieldOf(push, "dailyJobs"))) d.dailyJobs.push_back(job);
  if (d.refreshDailyJobs) d.refreshDailyJobs();
}

void updateJobProgress(Json& push) {
  Json* job = dailyJob(fieldOf(push, "jobId"));
  // Progress for a job that is not in the list is dropped, and no entry is made for it.
  if (job == nullptr) return;
  (*job)["progress"] = fieldOf(push, "progress");
  (*job)["done"] = fieldOf(push, "done");
}

void claimDailyJobReward(Json& push) {
  const Json& itemId = fieldOf(push, "itemId");
  const auto item = json::asInteger(itemId);
  const Json& amount = fieldOf(push, "newAmount");
  if (!item || !amount.is_number())
    return console::print("claimDailyJobReward without an item or its amount");
  // Stored before updateMoney, so the redraw can already show the new amount.
  setQuantity(std::to_string(*item), *item, amount);
  updateMoney();
  // A reward without a job id still counts and still gets its popup; only the job list stays as it
  // is.
  if (const Json* job = json::find(push, "job_id"); job != nullptr && !job->is_null()) {
    removeDailyJob(*job);
    if (const auto& redraw = data().refreshDailyJobs) redraw();
  }
  // The popup shows the quantity gained, 1 if the push names none, whereas the inventory above
  // took the total.
  screen_slots::grantPopup(
      {.itemId = *item, .quantity = static_cast<int>(json::getInt(push, "quantity", 1))});
}

void updateNextMondayTimestamp(Json& push) {
  Data& d = data();
  storeNumber(push, "nextMondayTimestamp", d.nextMondayTimestamp);
  // The league clears and sets the slot again while it reopens.
  if (const auto refresh = d.leagueMenuOpenForRefresh) refresh();
}

void userOnlineOffline(Json& push) {
  const auto key = actor_factories::idKey(fieldOf(push, "userId"));
  if (!key) return;
  const Json& status = fieldOf(push, "status");
  Data& d = data();
  if (d.onlineUserList.is_object()) d.onlineUserList[*key] = status;
  showOnlineStatus(*key, status);
  // A contact can have a second row under its key with "_2" added: user 41 is looked up as "41"
  // and as "41_2". Either may be missing.
  showOnlineStatus(*key + "_2", status);
}

void getDeviceInfo(Json&) {
  const Data& d = data();
  Json report = d.deviceReport();
  // Merged in last, so these three fields win over any of the same name in the device's report.
  report.update({{"action", "updateDeviceInfo"}, {"space", "user"}, {"deviceId", d.deviceName()}});
  client::send(std::move(report));
}

void serverRestart(Json& push) {
  // The time is passed on as text, and a value that cannot be read as such becomes an empty one,
  // so the announcement is shown in either case.
  server_restart::show(json::asString(fieldOf(push, "timeLeft")).value_or(""));
}

}  // namespace client_pushes
