#pragma once
// Reading the job records the server keeps in `data`: the catalogs of jobs,
// their steps and the daily jobs, and the icon picture a job is shown with.
#include <string>

#include "platform/json.h"

namespace quest_records {

// The entry of a catalog keyed by id text, or an empty object.
Json entry(const Json& catalog, const Json& id);
// The icon picture of that number in the documents folder; the stand-in
// "quest_icon_0.png" when the number is not whole or its picture is missing.
std::string iconPath(const Json& icon);
// The icon of a job by its quest's `icon`.
std::string questIcon(const Json& questId);

}  // namespace quest_records
