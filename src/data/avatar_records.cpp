// The shared avatar rules over the record and the part catalog.
#include "data/avatar_records.h"

#include <array>

#include "data/data.h"

namespace avatar_records {
namespace {

// Accessories are not among these, so lookBody leaves them out.
constexpr std::array<const char*, 9> lookFields{"clothes",   "hair",           "hair_color",
                                                "mimic",     "eye_color_left", "eye_color_right",
                                                "body_type", "skin_color",     "gender"};

// The decimal text serves as the catalog key; an id that is not an integer has none and so finds
// no part.
std::optional<std::string> idText(const Json& id) {
  const auto number = json::asInteger(id);
  return number ? std::optional(std::to_string(*number)) : std::nullopt;
}

std::string categoryOf(const Json& entry) {
  return json::getString(entry, "category");
}

bool sameId(const Json& a, const Json& b) {
  // Without the first test, two ids that are not integers would compare equal, as both come back
  // empty.
  const auto first = json::asInteger(a);
  return first && first == json::asInteger(b);
}

// The place of the first worn accessory of that subcategory in the list.
std::optional<size_t> sameKind(const Json& accessories, const std::string& subcategory) {
  for (size_t i = 0; i < accessories.size(); ++i) {
    // Ids the catalog does not know are passed over but keep their place in the list.
    const Json* worn = part(accessories[i]);
    if (worn != nullptr && json::getString(*worn, "subcategory") == subcategory) return i;
  }
  return std::nullopt;
}

}  // namespace

// The pointer leads into data().customizationCatalog, so it must not be kept across a change of
// the catalog.
const Json* part(const Json& partId) {
  const auto key = idText(partId);
  return key ? json::find(data().customizationCatalog, *key) : nullptr;
}

bool worn(const Json& record, const Json& partId) {
  const Json* entry = part(partId);
  if (entry == nullptr) return false;
  const std::string category = categoryOf(*entry);
  if (category == "accessoires") {
    for (const Json& id : json::asList(json::getArray(record, "accessoires")))
      if (sameId(id, partId)) return true;
    return false;
  }
  const Json* field = json::find(record, category);
  return field != nullptr && sameId(*field, partId);
}

bool fits(const Json& partId, const std::string& gender) {
  const Json* entry = part(partId);
  if (entry == nullptr) return false;
  const std::string own = json::getString(*entry, "gender");
  return own == "unisex" || own == gender;
}

Json putOn(const Json& record, const Json& partId) {
  // Editing a deep copy leaves the given record as it was; anything but an object starts from an
  // empty look.
  Json copy = record.is_object() ? Data::deepCopy(record) : Json::object();
  const Json* entry = part(partId);
  const std::string category = entry != nullptr ? categoryOf(*entry) : std::string();
  if (category.empty()) return copy;
  // The 0 is never stored: a category was found, so the id is an integer.
  const Json id = json::asInteger(partId).value_or(0);
  if (category != "accessoires") {
    copy[category] = id;
    return copy;
  }
  Json& accessories = copy["accessoires"];
  if (!accessories.is_array()) accessories = Json(json::asList(accessories));
  // With [3, 8] worn and 12 of the same subcategory as 8, the list becomes [3, 12]; if neither
  // matches, it becomes [3, 8, 12].
  if (const auto place = sameKind(accessories, json::getString(*entry, "subcategory")))
    accessories[*place] = id;
  else
    accessories.push_back(id);
  return copy;
}

// A part of category "hair" with id 12 and version 3 gives "hair_12_normal_ver_3.png". Without an
// integer version, nothing follows "ver_".
std::optional<preloadSheets::AvatarImage> iconImage(const Json& partId) {
  const Json* entry = part(partId);
  const auto key = idText(partId);
  if (entry == nullptr || !key) return std::nullopt;
  const std::string ver =
      idText(json::find(*entry, "ver") != nullptr ? (*entry)["ver"] : Json()).value_or("");
  return preloadSheets::AvatarImage{
      .base = platform::Folder::documents,
      .folder = "world/customization",
      .name = categoryOf(*entry) + "_" + *key + "_normal_ver_" + ver + ".png",
      .part = *key,
  };
}

Json lookBody(const Json& record) {
  Json body = Json::object();
  // A field the record lacks is left out of the body, not sent as null.
  for (const char* field : lookFields)
    if (const Json* value = json::find(record, field)) body[field] = *value;
  return body;
}

void setPlayerLook(Json edited) {
  Json& player = data().playerData;
  if (!player.is_object()) player = Json::object();
  // The whole record is replaced, so a field missing from edited is lost; pass a full record such
  // as putOn returns, not the reduced body from lookBody.
  player["customization"] = std::move(edited);
}

}  // namespace avatar_records
