/*
 * Reads trade records without changing them, and turns their fields into what the trade screens
 * draw. A side is found by comparing an offer's opponent with the player's own id, then a slot
 * record is taken from that offer, and its type decides which picture helper applies. Absent data
 * mostly comes back as an empty object, an empty string or nullopt, so callers can chain these
 * calls.
 */
#include "menu/trade/trade_offers.h"

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/evo_records.h"
#include "module/tools.h"

namespace trade_offers {

std::string ownUserId() {
  const Json misc = json::getObject(data().playerData, "misc");
  const Json* id = json::find(misc, "user_id");
  return id != nullptr ? json::asString(*id).value_or("") : "";
}

bool isSingleOffer(const Json& offers) {
  return offers.is_object() && json::has(offers, "opponentId");
}

// For a player with id 7, an offer whose opponentId is 7 was made by the other side, so it is the
// partner's. An offer without a readable opponentId counts as own.
Side sideOf(const Json& offer) {
  const Json* opponent = json::find(offer, "opponentId");
  const auto text = opponent != nullptr ? json::asString(*opponent) : std::nullopt;
  return text && *text == ownUserId() ? Side::partner : Side::own;
}

// The first match wins. The pointer leads into tradeData, so it must not outlive it.
const Json* offerOf(const Json& tradeData, Side side) {
  for (const Json* offer : json::listed(tradeData))
    if (isSingleOffer(*offer) && sideOf(*offer) == side) return offer;
  return nullptr;
}

Json slot(const Json& offer, int number) {
  const Json list = json::getArray(offer, "items");
  const std::vector<const Json*> items = json::listed(list);
  // Slots count from 1: with five items, number 5 reads index 4, while 0 and 6 give an empty
  // object.
  if (number < 1 || number > static_cast<int>(items.size())) return Json::object();
  const Json* record = items[static_cast<size_t>(number) - 1];
  return record->is_object() ? *record : Json::object();
}

bool isFilled(const Json& slotRecord) {
  const std::string type = json::getString(slotRecord, "itemType");
  return type == "item" || type == "evo";
}

Json offeredEvo(const Json& slotRecord) {
  const std::vector<Json> list = json::asList(json::getArray(slotRecord, "evoData"));
  return !list.empty() && list.front().is_object() ? list.front() : Json::object();
}

std::optional<std::string> evoIcon(const Json& evo) {
  const auto sprite = evo_records::spriteId(evo);
  if (!sprite) return std::nullopt;
  return "assets/images/mon/icons/" + std::to_string(*sprite) + ".png";
}

std::string inBlack(const std::string& text) {
  return "<span color={0,0,0}>" + text + "</span>";
}

std::string amountText(const Json& offer, const char* currency) {
  return inBlack(tools::addCommas(static_cast<double>(json::getInt(offer, currency))));
}

double wearableY(const Json& partId) {
  const Json* part = avatar_records::part(partId);
  const std::string category = part != nullptr ? json::getString(*part, "category") : "";
  const std::string subcategory = part != nullptr ? json::getString(*part, "subcategory") : "";
  if (category == "clothes") return 4;
  if (category == "hat") return 18;
  // The || binds before the ?:, so glasses and earrings both get 16 and other accessories 4.
  if (category == "accessoires") return subcategory == "glasses" || subcategory == "earrings" ? 16 : 4;
  return 3;
}

}  // namespace trade_offers
