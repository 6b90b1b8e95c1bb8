#pragma once
// Reading the job records the server keeps in `data`: the catalogs of jobs,
// their steps and the daily jobs, the icon picture a job is shown with, and
// the job notifications the player has seen.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace quest_records {

// The entry of a catalog keyed by id text, or an empty object.
Json entry(const Json& catalog, const Json& id);
// The icon picture of that number in the documents folder; the stand-in
// "quest_icon_0.png" when the number is not whole or its picture is missing.
std::string iconPath(const Json& icon);
// The icon of a job by its quest's `icon`.
std::string questIcon(const Json& questId);
// The icon of a daily job by its catalog's `icon`.
std::string dailyJobIcon(const Json& jobId);

// Ids compare as whole numbers where both are (numbers or numeric text), else as sent.
bool sameId(const Json& a, const Json& b);
// A field of a record, null when absent.
const Json& field(const Json& record, std::string_view key);
// A text of a catalog entry in the player's language; empty when missing.
std::string text(const Json& entry, std::string_view key);
// Some entry of the player's jobs has this quest and is done.
bool finished(const Json& questId);
// The first daily job with that id, or nullptr.
const Json* dailyJob(const Json& jobId);
// Removes the first daily job with that id; false when there is none.
bool removeDailyJob(const Json& jobId);

// The `notification_id` of the first stored notification of that type and target.
std::optional<Json> notificationFor(std::string_view type, const Json& target);
// Tells the server the notification was seen, forgets it and refreshes the badges.
void withdrawNotification(const Json& notificationId);

}  // namespace quest_records
