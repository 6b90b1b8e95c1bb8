// The plain bag's action: the label and state of the checkout's button for
// each kind of item, and what pressing it does.
#include <algorithm>
#include <array>

#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "data/mapParts.h"
#include "data/pending_reply.h"
#include "menu/inventory/menu_incubator_select.h"
#include "menu/inventory/panel_commander/class_checkout.h"
#include "menu/inventory/panel_commander/popup_reward.h"
#include "module/grantPopup.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/party_popup/party_popup.h"
#include "module/sound/sound_service.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"
#include "scene/world/actor/actor_registry.h"

namespace {

// Decides what the bag's button says for the item shown and carries out the press. Both showUse
// and useItem go by the category in itemCatalogData and, for eggs, by the hatchTime in the owned
// record, so label and action have to be changed together. Most actions that need the server lock
// the bag with blockUse, bind a reply handler and only then send the request. Handlers reach the
// checkout through a handle that may have gone empty, so several change the player's records first
// and redraw only if the checkout still exists.
constexpr std::array<std::string_view, 5> withoutAction{"capture", "ravuzedu", "special", "collectible",
                                                        "container"};

// "NOT ALLOWED" in every language fits the 80-wide button on one line.
struct UseTexts {
  std::string_view language, incubate, hatch, notAllowed, notHere;
};
constexpr std::array<UseTexts, 12> texts{{
    {"EN-US", "INCUBATE", "HATCH", "NOT ALLOWED", "Not possible at this position."},
    {"DE", "BRÜTEN", "SCHLÜPFEN", "VERBOTEN", "An dieser Stelle nicht möglich."},
    {"ES", "INCUBAR", "ECLOSIONAR", "NO PERMITIDO", "No es posible en esta posición."},
    {"FR", "COUVER", "ÉCLORE", "INTERDIT", "Impossible à cet endroit."},
    {"IT", "COVA", "SCHIUDI", "NON AMMESSO", "Non è possibile in questa posizione."},
    {"NL", "BROEDEN", "UITKOMEN", "VERBODEN", "Niet mogelijk op deze plek."},
    {"PT-PT", "CHOCAR", "ECLODIR", "PROIBIDO", "Não é possível nesta posição."},
    {"PT-BR", "CHOCAR", "ECLODIR", "PROIBIDO", "Não é possível nesta posição."},
    {"RU", "ВЫСИДЕТЬ", "ВЫЛУПИТЬ", "НЕЛЬЗЯ", "В этом месте невозможно."},
    {"SV", "KLÄCK", "KLÄCKA", "EJ TILLÅTET", "Inte möjligt på den här platsen."},
    {"PL", "WYSIADUJ", "WYKLUJ", "ZAKAZANE", "Niemożliwe w tym miejscu."},
    {"TR", "KULUÇKA", "ÇIKAR", "İZİN YOK", "Bu konumda mümkün değil."},
}};

// Looks the language up on each call, so the texts follow data().playerLanguage() without anything
// being stored here.
const UseTexts& words() {
  return language_table::pick(texts, data().playerLanguage());
}

// The replies stay installed after use, so a late reply still changes the
// records; the breeding one is released when the incubator choice closes.
enum class Reply { party, sphere, hatch, breed };
// The tokens are static, so they outlive the checkout that bound them, and binding the same kind
// again replaces its earlier token. The enumerator's value is the index: a fifth Reply needs a
// larger array, or at() throws.
HandlerToken& lateReply(Reply which) {
  static std::array<HandlerToken, 4> tokens;
  return tokens.at(static_cast<size_t>(which));
}

// Serves both catalog entries and owned records, which each carry their own custom_data: evoId and
// type are read from the catalog side, hatchTime from the owned side.
const Json& customOf(const Json& entry) {
  return item_records::field(entry, "custom_data");
}

double serverTime() {
  return json::getNumber(data().currentTime, "timestamp");
}

// The player's tile has a part of that type.
bool onPartType(std::string_view type) {
  const actor* player = actor_registry::player();
  // Without a player there is no tile to test, so no restriction applies.
  if (player == nullptr) return false;
  return mapParts::tileHasPartType(data().mapParts, player->mapId.value_or(0), player->x, player->y, type);
}

bool inOwnHouse() {
  // Kept in a local because inHouse refers into it.
  const Json localization = json::getObject(data().playerData, "localization");
  const Json& inHouse = item_records::field(localization, "in_house");
  // Null, false and 0 all count as being outdoors. Being inside is not enough: the house must also
  // belong to the player, which the comparison of the two user ids settles.
  const bool inside = !inHouse.is_null() && inHouse != false && inHouse != 0;
  return inside && json::asString(item_records::field(localization, "in_house_user_id")) ==
                       json::asString(item_records::field(localization, "user_id"));
}

// A field of a reply's `result`; nothing without a result object (a refusal).
const Json* resultOf(const Json& reply, std::string_view action) {
  // The pointer returned leads into the reply itself, so callers must copy whatever has to outlast
  // the handler.
  const Json* result = json::find(reply, "result");
  if (result != nullptr && result->is_object()) return result;
  platform::console::print(std::string(action) + " refused: " + json::dump(reply));
  return nullptr;
}

// What the button shows; showUse turns enabled round into the grey flag of setLabel.
struct Label {
  std::string text;
  bool enabled = true;
};

// Takes the catalog entry and the owned record separately, since the category comes from the first
// and the placed count and hatchTime from the second. Categories without a branch of their own end
// at USE or the refusal text.
Label labelOf(const Json& entry, const Json& record) {
  const std::string category = json::getString(entry, "category");
  if (category == "furniture") {
    const bool own = inOwnHouse();
    // With 3 owned and 2 placed the button reads PLACE and works; with 3 placed it reads PLACED
    // and is grey. Outside the player's own house it is a grey PLACE whatever the counts are.
    const bool allPlaced = json::getInt(record, "placed") >= json::getInt(record, "quantity");
    return {own && allPlaced ? "PLACED" : "PLACE", own && !allPlaced};
  }
  if (category == "sphere") return {"OPEN"};
  if (category == "egg") {
    const Json& hatch = item_records::field(customOf(record), "hatchTime");
    // An egg without a hatchTime is not in an incubator yet, so it is offered one.
    if (hatch.is_null()) return {std::string(words().incubate)};
    // The comparison is strict: with a hatchTime of 5000 the button is still grey at server time
    // 5000 and works from 5001. useItem makes the same test before hatching, so the two must stay
    // alike.
    return {std::string(words().hatch), json::asNumber(hatch).value_or(0) < serverTime()};
  }
  // On a noItems tile the remaining items are refused, except those whose catalog type is xp. The
  // type is tested first, so the map is not searched for xp items.
  if (json::getString(customOf(entry), "type") != "xp" && onPartType("noItems"))
    return {std::string(words().notAllowed), false};
  return {"USE"};
}

}  // namespace

// Hides the button for the categories in withoutAction and for items of type "en", whatever their
// category. That path returns early and leaves the previous label in place, so the label is only
// right while the button is visible.
void class_checkout::showUse() {
  const std::string category = json::getString(itemCatalogData, "category");
  const bool hidden =
      std::find(withoutAction.begin(), withoutAction.end(), category) != withoutAction.end() ||
      json::getString(customOf(itemCatalogData), "type") == "en";
  if (hidden) return setVisibility(0);
  setVisibility(1, true);
  const Label shown = labelOf(itemCatalogData, itemUserData);
  setLabel(shown.text, !shown.enabled);
}

void class_checkout::useItem() {
  // While a use is waiting for its reply a second press does nothing, so the same item is not used
  // twice.
  if (useBlocker) return;
  const std::string category = json::getString(itemCatalogData, "category");
  if (category == "furniture") return useFurniture();
  // Must stand before the general health case, which would otherwise open the party choice for the
  // heal station too.
  if (category == "health" && json::asInteger(itemId) == item_records::healStation) return useHealStation();
  if (category == "health") return fetchParty();
  if (category == "sphere") return openSphere();
  // Categories not handled above end here without an action, even where labelOf gave them USE.
  if (category != "egg") return;
  const Json& hatch = item_records::field(customOf(itemUserData), "hatchTime");
  if (hatch.is_null()) return chooseIncubator();
  if (json::asNumber(hatch).value_or(0) < serverTime()) hatchEgg();
}

// Until the reply, or ten seconds without one, nothing in the bag takes a touch.
void class_checkout::blockUse() {
  useBlocker = class_touch_blocker::create({});
  // The timer only gives the touches back. The reply handler stays bound, so records can still
  // change after the wait has run out.
  useWait = platform::timer::performWithDelay(PendingReply::limitMs,
                                              [this](const platform::TimerEvent&) { useBlocker.reset(); });
}

// The bag goes first: its close shows the tablet again, which then closes for good.
void class_checkout::closeBagAndTablet() {
  // Locked before the bag closes, because closing it may take this checkout and its vezuzeraRef
  // along. The shared pointer also keeps the tablet alive until its own remove. For the same
  // reason callers should not touch members after this method.
  const std::shared_ptr<Menu> tablet = vezuzeraRef.lock();
  if (inventoryRef != nullptr) inventoryRef->closeWith(Json());
  if (tablet) tablet->remove();
}

void class_checkout::useFurniture() {
  const actor* player = actor_registry::player();
  const Json placing = {{"user_id", json::getObject(data().playerData, "localization")["user_id"]},
                        {"map_id", player != nullptr ? Json(player->mapId.value_or(0)) : Json()},
                        {"layer", player != nullptr ? player->layer : 0},
                        {"layerLevel", player != nullptr ? player->layerLevel : 0},
                        {"x", player != nullptr ? player->x : 0},
                        {"y", player != nullptr ? player->y : 0},
                        {"direction", 1},
                        {"item_id", itemId}};
  closeBagAndTablet();
  platform::console::print("manageFurniture: placing furniture is not available (" + json::dump(placing) +
                           ")");
}

// Has three outcomes. On a blocking tile the player gets a message and the bag stays open.
// Otherwise the bag and the tablet close, and the request is sent only if the player is neither
// seated nor hidden in a bush. No reply is awaited here, so the touches are not blocked.
void class_checkout::useHealStation() {
  if (onPartType("blockHealStation")) {
    textboxManager::loadText({.text = std::string(words().notHere)});
    return;
  }
  const actor* player = actor_registry::player();
  // Being seated is read off the running body animation, so renaming that sequence would let the
  // request through.
  const bool seated = player != nullptr && player->body && player->body->sequence() == "7-menu";
  const bool inBush = player != nullptr && player->overhead && player->overhead->bushEffect &&
                      player->overhead->bushEffect->isVisible;
  if (!seated && !inBush)
    client::send({{"action", "consumeHealthItem"},
                  {"item_id", item_records::healStation},
                  {"inventoryId", item_records::field(itemUserData, "inventory_id")},
                  {"space", "user"}});
  closeBagAndTablet();
}

void class_checkout::fetchParty() {
  const auto& link = client::socket();
  // Tested before blockUse, so that a missing link does not leave the bag locked for a reply that
  // cannot come.
  if (!link) return platform::console::print("getUserParty: no game link");
  blockUse();
  const platform::Handle<class_checkout> self(this);
  const platform::Handle<CheckoutBag> bag(inventoryRef);
  // Copied at the press, so the handler does not depend on which catalog entry is shown when the
  // reply comes.
  const std::string mode = json::getString(customOf(itemCatalogData), "type");
  // Bound before the send below, so the handler is in place whenever the reply arrives. It
  // captures handles instead of this, because the bag may close in the meantime.
  lateReply(Reply::party) = link->functionList().bind("getUserParty", [self, bag, mode](Json& reply) {
    const Json* result = json::find(reply, "result");
    if (result == nullptr || !result->is_array())
      return platform::console::print("getUserParty reply without a party list");
    // Stored before the checkout is looked at, so the party is up to date even if the bag has
    // closed.
    data().playerParty = *result;
    class_checkout* shown = self.get();
    // An empty useBlocker here means the wait has already run out. A reply after that updates the
    // party but no longer opens a popup over whatever the player is doing by then.
    if (shown == nullptr || !shown->useBlocker) return;
    shown->useBlocker.reset();
    shown->useWait.reset();
    party_popup::create({.itemId = shown->itemId,
                         .mode = mode,
                         .inventoryRef = bag,
                         .setCommanderView = shown->setCommanderView,
                         .setInventoryView = shown->setInventoryView});
  });
  link->send({{"action", "getUserParty"}});
}

void class_checkout::openSphere() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("openSphere: no game link");
  blockUse();
  const platform::Handle<class_checkout> self(this);
  // A copy for the handler, which has to take the sphere from the records even when the checkout
  // is gone.
  const Json sphereId = itemId;
  lateReply(Reply::sphere) = link->functionList().bind("openSphere", [self, sphereId](Json& reply) {
    const Json* result = resultOf(reply, "openSphere");
    class_checkout* shown = self.get();
    if (result == nullptr) {
      if (shown != nullptr) shown->useBlocker.reset();
      return;
    }
    const Json rewards = json::getArray(*result, "rewards");
    bool madeRecord = false;
    for (const Json* reward : json::listed(rewards)) {
      const Json& id = item_records::field(*reward, "item_id");
      // Has to be worked out before the branch below creates the record, after which the item
      // would count as owned.
      madeRecord = madeRecord || item_records::owned(id) == nullptr;
      // An item not owned yet gets the reward entry itself as its record; one already owned only
      // gains the quantity. If a new item is listed twice, with 2 and then 3, the first entry
      // makes the record and the second adds 3 to it.
      if (item_records::owned(id) == nullptr) {
        if (const auto key = item_records::idText(id)) data().userInventory[*key] = *reward;
      } else {
        item_records::add(id, json::getInt(*reward, "quantity"));
      }
    }
    item_records::take(sphereId, 1);
    // Everything above concerns the player's records and runs without the checkout; from here on
    // only the display is left.
    if (shown == nullptr) return;
    shown->afterSphere(sphereId, rewards);
    if (madeRecord) shown->fetchInventory();
  });
  link->send({{"action", "openSphere"}, {"item_id", itemId}, {"space", "user"}});
}

void class_checkout::afterSphere(const Json& sphereId, const Json& rewards) {
  // The used sphere has already been taken off, so no record means it was the last one. The list
  // is then shown without a chosen item and the commander is emptied; otherwise the sphere stays
  // selected and its view is refreshed.
  if (item_records::owned(sphereId) == nullptr) {
    widget::invoke(setInventoryView, std::nullopt, std::string("sphere"), false);
    widget::invoke(setCommanderView, nullptr, nullptr);
  } else {
    const int position = static_cast<int>(json::asInteger(sphereId).value_or(1));
    widget::invoke(setInventoryView, position, std::string("sphere"), false);
    refreshShown();
  }
  widget::invoke(setFundsView);
  sound_service::playSound("collectItem");
  const platform::Handle<class_checkout> self(this);
  // The blocker from the press stays up behind the popup until the popup closes, unless the wait
  // timer lifts it first. The handle is needed because the checkout may be gone by then.
  popup_reward::create({.rewardList = rewards, .onRemove = [self] {
                          if (class_checkout* shown = self.get()) {
                            shown->useBlocker.reset();
                            shown->useWait.reset();
                          }
                        }});
}

void class_checkout::hatchEgg() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("userHatchEgg: no game link");
  blockUse();
  const platform::Handle<class_checkout> self(this);
  const Json evoId = item_records::field(customOf(itemCatalogData), "evoId");
  lateReply(Reply::hatch) = link->functionList().bind("userHatchEgg", [self, evoId](Json& reply) {
    class_checkout* shown = self.get();
    // Comes before the result is checked, so a refusal frees the bag as well.
    if (shown != nullptr) {
      shown->useBlocker.reset();
      shown->useWait.reset();
    }
    const Json* result = resultOf(reply, "userHatchEgg");
    if (result == nullptr) return;
    if (const auto key = json::asString(item_records::field(*result, "eggInventoryId")))
      data().userEggInventory.erase(*key);
    // This one incubator is kept after use: dropping its custom_data, where afterBreed wrote the
    // hatchTime, makes it free again. Other incubators need nothing here, since afterBreed already
    // took one unit of them.
    if (json::asInteger(item_records::field(*result, "incubatorId")) == item_records::incubator)
      if (Json* incubator = item_records::owned(item_records::incubator)) incubator->erase("custom_data");
    // An unknown species gives a null sprite id; the popup still opens.
    const Json* species = evo_records::species(evoId);
    grantPopup::create({.theType = "mon",
                        .evoId = evoId,
                        .spriteId = species != nullptr ? item_records::field(*species, "sprite_id") : Json(),
                        .quantity = 1,
                        .text = "get",
                        .onClose = [self] {
                          if (class_checkout* again = self.get())
                            widget::invoke(again->setInventoryView, std::nullopt, std::string("egg"), false);
                        }});
  });
  link->send({{"action", "userHatchEgg"},
              {"inventoryId", item_records::field(itemUserData, "inventory_id")},
              {"space", "user"}});
}

// Sends nothing itself and does not block the bag: it opens the choice of incubator and listens
// for the userBreedEgg reply while that choice is open. The closing choice releases the handler.
void class_checkout::chooseIncubator() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("userBreedEgg: no game link");
  incubatorSelect = menu_incubator_select::create({.itemCatalogData = itemCatalogData,
                                                   .itemUserData = itemUserData,
                                                   .onRemove = [] { lateReply(Reply::breed).reset(); }});
  const platform::Handle<class_checkout> self(this);
  lateReply(Reply::breed) = link->functionList().bind("userBreedEgg", [self](Json& reply) {
    class_checkout* shown = self.get();
    const Json* result = resultOf(reply, "userBreedEgg");
    if (shown == nullptr) return;
    if (result == nullptr) {
      // After a refusal the choice stays open and leaves its waiting state, so the player can pick
      // again. The cast is needed because incubatorSelect is held as a plain Menu.
      if (auto choice = std::dynamic_pointer_cast<menu_incubator_select>(shown->incubatorSelect.lock()))
        choice->stopWaiting();
      return;
    }
    shown->afterBreed(*result);
  });
}

// Brings the egg, the incubator and the display in line with the accepted choice. The ids and the
// time are references into the reply, and they are last read before the choice closes and releases
// its handler.
void class_checkout::afterBreed(const Json& result) {
  const Json& incubatorId = item_records::field(result, "incubatorId");
  const Json& hatchTime = item_records::field(result, "hatchTime");
  const auto eggKey = json::asString(item_records::field(result, "eggInventoryId"));
  Json& eggs = data().userEggInventory;
  if (eggKey && eggs.contains(*eggKey) && eggs[*eggKey].is_object()) {
    Json& custom = eggs[*eggKey]["custom_data"];
    // A missing or null custom_data becomes an empty object before the fields are set; an existing
    // one keeps its other fields.
    if (!custom.is_object()) custom = Json::object();
    custom["incubatorId"] = incubatorId;
    custom["hatchTime"] = hatchTime;
    // The shown record is a copy, so it has to be renewed. With the hatchTime in it, labelOf moves
    // from INCUBATE to HATCH.
    itemUserData = eggs[*eggKey];
  }
  // The permanent incubator stays owned and is marked as occupied by its hatchTime, which hatching
  // removes again. Any other one is used up, one unit per egg.
  if (json::asInteger(incubatorId) == item_records::incubator) {
    if (Json* incubator = item_records::owned(item_records::incubator))
      (*incubator)["custom_data"] = {{"hatchTime", hatchTime}};
  } else {
    item_records::take(incubatorId, 1);
  }
  const std::shared_ptr<Menu> choice = incubatorSelect.lock();
  if (choice) choice->remove();
  // Returns to the bag box last used, or to box 1 if none is remembered.
  widget::invoke(setInventoryView, data().lastBagBox.value_or(1), std::string("egg"), false);
}
