#pragma once
// The rules every avatar screen shares over the avatar record
// (`customization`) and the part catalog (`customizationCatalog`): when a
// part is worn or fits, putting one on a preview copy, a part's icon image,
// the record's body for "updateUserCustomization", and the one place the
// player's own record is replaced.
#include <optional>
#include <string>

#include "module/assets/preloadSheets.h"
#include "platform/json.h"

namespace avatar_records {

// The part's catalog entry by the id's decimal text; nullptr when unknown.
const Json* part(const Json& partId);
// The part is worn: its id is in `accessoires` (for an accessory), else in
// the record's field named by its category.
bool worn(const Json& record, const Json& partId);
// The part's `gender` is "unisex" or the one given.
bool fits(const Json& partId, const std::string& gender);
// A copy of the record wearing the part: an accessory replaces the first
// worn one of its `subcategory`, else is appended; any other part sets the
// field of its category. An unknown part leaves the copy as it was.
Json putOn(const Json& record, const Json& partId);
// Frame 1 of this image is the part's icon: the part as worn on the normal
// body, "world/customization/<category>_<id>_normal_ver_<ver>.png".
std::optional<preloadSheets::AvatarImage> iconImage(const Json& partId);
// The nine fields of a look that "updateUserCustomization" sends.
Json lookBody(const Json& record);
// Replaces the player's record in place, where the player's actor reads it,
// so the world avatar and every later edit see the new look.
void setPlayerLook(Json edited);

}  // namespace avatar_records
