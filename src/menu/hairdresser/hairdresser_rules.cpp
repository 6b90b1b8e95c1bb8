// The hairdresser's style rows, colour rows and prices.
#include "menu/hairdresser/hairdresser_rules.h"

#include <algorithm>
#include <array>

#include "data/avatar_records.h"
#include "data/item_records.h"
#include "module/spriteColors.h"

namespace hairdresser_rules {
namespace {

long long styleOf(const Json& record, const std::string& category) {
  return json::getInt(record, category);
}

// 20 for taking a style off, else the buy price of the item that stands for the new part.
long long stylePrice(const Json& copy, const Json& record, const std::string& category) {
  const long long style = styleOf(copy, category);
  if (style == styleOf(record, category)) return 0;
  if (style == 0) return removalPrice;
  const Json* part = avatar_records::part(style);
  const Json* item = part ? item_records::catalogEntry(item_records::field(*part, "item_id")) : nullptr;
  return item ? json::getInt(json::getObject(*item, "custom_data"), "buyPrice") : 0;
}

long long colourChange(const Json& copy, const Json& record, const std::string& category) {
  const std::string field = category + "_color";
  const bool changed = json::getString(copy, field) != json::getString(record, field);
  return styleOf(copy, category) != 0 && changed ? colourPrice : 0;
}

}  // namespace

std::string categoryOf(const std::string& tabKey) {
  return tabKey == "hair_female" ? "hair" : tabKey;
}

std::vector<std::string> tabsOf(const std::string& gender) {
  if (gender == "female") return {"hair_female", "makeup"};
  return {"hair", "facialhair"};
}

std::vector<long long> styleRow(const std::string& category, const std::string& gender,
                                const Json& shopData) {
  std::vector<long long> row;
  if (gender == "male" || category == "makeup") row.push_back(0);
  const Json offers = json::getArray(shopData, "items");
  for (const Json* offer : json::listed(offers)) {
    const Json partId = item_records::partId(item_records::field(*offer, "item"));
    const Json* part = avatar_records::part(partId);
    if (part == nullptr || json::getString(*part, "category") != category) continue;
    if (!avatar_records::fits(partId, gender)) continue;
    const long long id = json::asInteger(partId).value_or(0);
    if (std::find(row.begin(), row.end(), id) == row.end()) row.push_back(id);
  }
  return row;
}

bool sold(const Json& shopData, long long partId) {
  const Json offers = json::getArray(shopData, "items");
  for (const Json* offer : json::listed(offers))
    if (json::asInteger(item_records::partId(item_records::field(*offer, "item"))) == partId) return true;
  return false;
}

std::vector<int> colourRow(long long styleId) {
  const Json* part = styleId != 0 ? avatar_records::part(styleId) : nullptr;
  const Json listed = part ? json::getArray(*part, "colors") : Json::array();
  std::vector<int> row;
  const auto& names = spriteColors::hairColorNames;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool offered = std::any_of(listed.begin(), listed.end(),
                                     [&](const Json& name) { return name.is_string() && name == names[i]; });
    if (styleId == 0 || offered) row.push_back(static_cast<int>(i) + 1);
  }
  return row;
}

long long price(const Json& copy, const Json& record) {
  return stylePrice(copy, record, "hair") + colourChange(copy, record, "hair") +
         stylePrice(copy, record, "facialhair") + colourChange(copy, record, "facialhair") +
         stylePrice(copy, record, "makeup");
}

Json lookFields(const Json& copy) {
  Json fields = Json::object();
  for (const char* key : {"hair", "hair_color", "facialhair", "facialhair_color", "makeup"})
    fields[key] = item_records::field(copy, key);
  return fields;
}

}  // namespace hairdresser_rules
