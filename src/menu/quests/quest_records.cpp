/*
 * Looks up and changes the job records held in the shared `data`. Catalog entries are found by the
 * text of their id, while list records are searched with sameId, which bridges numbers and numeric
 * text. Reads go through field, so an absent key yields null instead of a failure. The two
 * functions that change records, removeDailyJob and withdrawNotification, edit `data` in place,
 * which ends the life of pointers and references into what they erase.
 */
#include "menu/quests/quest_records.h"

#include "data/data.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/item_card.h"
#include "module/net/client.h"
#include "platform/files.h"

namespace quest_records {

namespace {

// An empty string stands for a folder or name that could not be resolved, so iconPath can return
// one too.
std::string documentsFile(const std::string& name) {
  const auto folder = platform::files::path(platform::Folder::documents, "world/quest_icon");
  const auto file = folder ? platform::files::join(*folder, name, platform::NameKind::single) : std::nullopt;
  return file ? file->string() : std::string();
}

}  // namespace

// Returns a copy, so the result stays valid when the catalog changes.
Json entry(const Json& catalog, const Json& id) {
  const auto key = json::asString(id);
  const Json* found = key ? json::find(catalog, *key) : nullptr;
  return found != nullptr && found->is_object() ? *found : Json::object();
}

std::string iconPath(const Json& icon) {
  if (const auto number = json::asInteger(icon)) {
    // Icon 12 looks for "quest_icon_12.png" and falls through to number 0 if that is not a file.
    const std::string own = documentsFile("quest_icon_" + std::to_string(*number) + ".png");
    if (!own.empty() && platform::files::isFile(own)) return own;
  }
  return documentsFile("quest_icon_0.png");
}

std::string questIcon(const Json& questId) {
  const Json quest = entry(data().questCatalog, questId);
  return iconPath(field(quest, "icon"));
}

std::string dailyJobIcon(const Json& jobId) {
  const Json job = entry(data().catalogDailyJobs, jobId);
  return iconPath(field(job, "icon"));
}

bool sameId(const Json& a, const Json& b) {
  const auto left = json::asInteger(a);
  const auto right = json::asInteger(b);
  if (left && right) return *left == *right;
  // The null test keeps two missing ids from counting as a match.
  return !a.is_null() && a == b;
}

const Json& field(const Json& record, std::string_view key) {
  // One shared null lets the function return a reference for absent keys too. A found value points
  // into `record` and must not outlive it.
  static const Json none;
  const Json* found = json::find(record, key);
  return found != nullptr ? *found : none;
}

std::string text(const Json& entry, std::string_view key) {
  return item_card_text::inLanguage(entry, key);
}

bool finished(const Json& questId) {
  const Json& jobs = field(data().playerData, "jobs");
  for (const Json* job : json::listed(jobs))
    if (sameId(field(*job, "quest_id"), questId) && json::getBool(*job, "done")) return true;
  return false;
}

// The pointer leads into data().dailyJobs and is good until that list changes, for instance
// through removeDailyJob.
const Json* dailyJob(const Json& jobId) {
  for (const Json* job : json::listed(data().dailyJobs))
    if (sameId(field(*job, "job_id"), jobId)) return job;
  return nullptr;
}

bool removeDailyJob(const Json& jobId) {
  Json& jobs = data().dailyJobs;
  if (!jobs.is_array()) return false;
  for (auto job = jobs.begin(); job != jobs.end(); ++job)
    if (sameId(field(*job, "job_id"), jobId)) {
      jobs.erase(job);
      // Leaves the loop at once, as the erase has invalidated the iterator.
      return true;
    }
  return false;
}

std::optional<Json> notificationFor(std::string_view type, const Json& target) {
  const Json& stored = field(data().playerData, "notification");
  if (!stored.is_object()) return std::nullopt;
  for (const auto& [key, notification] : stored.items())
    if (json::getString(notification, "notification_type") == type &&
        sameId(field(notification, "target_id"), target)) {
      const Json& id = field(notification, "notification_id");
      return id.is_null() ? Json(key) : id;
    }
  return std::nullopt;
}

// Stored by the id's text, as the join reply and the pushes keep them.
void withdrawNotification(const Json& notificationId) {
  client::send({{"action", "removeNotification"}, {"space", "user"}, {"notification_id", notificationId}});
  Json& stored = data().playerData["notification"];
  // Erased without waiting for a reply, and before the badges are refreshed, so that they are
  // drawn from the new state.
  if (const auto key = json::asString(notificationId); key && stored.is_object()) stored.erase(*key);
  class_notification_display_icon::updateAllDisplay();
}

}  // namespace quest_records
