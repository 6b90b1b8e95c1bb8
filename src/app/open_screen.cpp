#include "app/open_screen.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "data/evo_records.h"
#include "data/item_records.h"
#include "data/party_reply.h"
#include "menu/atm/buy_currency_popup.h"
#include "menu/change_mimic/change_mimic.h"
#include "menu/change_skin_color/change_skin_color.h"
#include "menu/choose_first_evo/choose_first_evo.h"
#include "menu/contacts/contacts.h"
#include "menu/credits/credits.h"
#include "menu/customization_new/customization.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/first_customization/first_customization.h"
#include "menu/first_customization/language_popup.h"
#include "menu/id/id.h"
#include "menu/inventory/inventory.h"
#include "menu/league/league.h"
#include "menu/map/map.h"
#include "menu/mon_detail/attack_detail.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "menu/mon_detail/panel_right.h"
#include "menu/mon_detail/skill_unlearn_popup.h"
#include "menu/monitor_select/monitor_select.h"
#include "menu/news/news.h"
#include "menu/pedia/pedia.h"
#include "menu/quests/class_questbox.h"
#include "menu/quests/quest_records.h"
#include "menu/quests/quests.h"
#include "menu/report_popup/report_popup.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/secure_account.h"
#include "menu/settings/settings.h"
#include "menu/surf_rank/surf_rank.h"
#include "menu/trade/trade.h"
#include "menu/trade/trade_info_popup.h"
#include "module/buyItemMenu.h"
#include "module/grantPopup.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/itemInfoPopup.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/rescuePopup.h"
#include "module/rescueServiceCost.h"
#include "module/turnOffPopup.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "scene/battle/catchScreen.h"
#include "scene/evolution/evolution.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/hud.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/script_screens.h"

namespace open_screen {

namespace {

enum class EvoMode { normal, trade, breed };

// A trade in progress for the trade mode: the own offer holds party evo 2 and
// evo 3 was bought an hour before the server's clock (a 72-hour lock).
TradeSelection fixtureTrade(std::function<void()> onRemoveCallback) {
  const double now = json::getNumber(data().currentTime, "timestamp");
  return {.untradeableData = {{"untradeableEvoPermanent", Json::array()},
                              {"untradeable72", {{{"untradeable_evo", {3}}, {"purchase_time", now - 3600}}}}},
          .ownOffer = {{"items", {{{"itemType", "evo"}, {"uniqueId", 2}}, Json::object(), Json::object()}}},
          .onSelect =
              [](const Json& uniqueId) {
                platform::console::print("--open-screen evo-trade: evo " + json::dump(uniqueId) + " chosen");
              },
          .onRemoveCallback = std::move(onRemoveCallback)};
}

// The HUD steps back as under the tablet, so its keys wait until the screen
// closes; the callback brings it back.
std::function<void()> stepHudBack() {
  if (const std::shared_ptr<HeadUpDisplay> hud = data().headUpDisplay) hud->fade("out");
  return [] {
    if (const std::shared_ptr<HeadUpDisplay> hud = data().headUpDisplay) hud->fade("in");
  };
}

// The party fetched as the tablet's EVO app fetches it; the first answer opens the EVO screen on the tab.
void openEvoScreen(const std::string& tab, EvoMode mode = EvoMode::normal) {
  const auto& link = client::socket();
  if (!link) return platform::console::print("--open-screen: no game link");
  auto reply = std::make_shared<HandlerToken>();
  *reply = link->functionList().bind("getUserParty", [reply, tab, mode](Json& message) {
    Data& d = data();
    if (!party_reply::take(message)) return;
    if (d.headUpDisplay) d.headUpDisplay->updateSummonIcon();
    const HandlerToken done = std::move(*reply);
    mon_detail& screen = mon_detail::module();
    if (screen.isOpen()) return;
    if (tab != "stats") d.lastPanelRightView = tab;
    if (mode == EvoMode::trade) return screen.openForTrade(fixtureTrade(stepHudBack()));
    screen.onRemoveCallback = stepHudBack();
    screen.breed = mode == EvoMode::breed;
    screen.init();
  });
  link->send({{"action", "getUserParty"}});
}

// The detail panel as the storage screen shows one of its evos: over a
// backdrop that closes it, and closed by Escape unless a release is asked.
class StoragePanel final : public Menu, public std::enable_shared_from_this<StoragePanel> {
 public:
  static void open(const Json& evo) {
    auto host = std::shared_ptr<StoragePanel>(new StoragePanel());
    data().menus.push_back(host);
    host->build(evo);
  }
  void remove() override {
    const std::shared_ptr<StoragePanel> keep = shared_from_this();
    onKeyEvent.reset();
    panel.reset();
    backdrop.reset();
    if (platform::Group* own = group.get()) own->removeSelf();
    data().delistMenu(this);
  }

 private:
  StoragePanel() = default;
  void build(const Json& evo) {
    const Data& d = data();
    const MonDetailLayout layout = MonDetailLayout::of(d.displayWidth, d.displayHeight);
    backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
    group = platform::newGroup(nullptr);
    group->xScale = group->yScale = d.scaleN;
    panel = panel_right::init({.viewMode = "storage",
                               .monData = evo,
                               .monIndex = static_cast<int>(json::getInt(evo, "store_index", 1)),
                               .onEvoRemove = [this](long long, const std::string&) { remove(); },
                               .width = layout.width,
                               .height = layout.height,
                               .xPosition = d.displayCenterX,
                               .yPosition = layout.centreY,
                               .anchorX = 0.5,
                               .anchorY = 0.5},
                              group.get());
    panel->openView("stats");
    onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
      const bool closing =
          event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !panel_right::preventEsc;
      if (closing) remove();
      return closing;
    });
  }

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<panel_right> panel;
  platform::Subscription onKeyEvent;
};

void openStoragePanel() {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (party.empty()) return platform::console::print("--open-screen storage-panel: the party is empty");
  StoragePanel::open(*party.front());
}

// The starter choice of the first three party evos.
void openStarterChoice() {
  Json starters = Json::array();
  for (const Json* evo : json::listed(data().playerParty))
    if (starters.size() < 3) starters.push_back(*evo);
  choose_first_evo::create(
      {.starterEvoData = std::move(starters),
       .onAccept =
           [](int card) { platform::console::print("--open-screen starter: card " + std::to_string(card)); },
       .onCancel = [] { platform::console::print("--open-screen starter: cancelled"); }});
}

// A character's offer of the party's second evo in that currency, or the
// trade screen's view of it (no currency).
void openOffer(const std::string& currency) {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (party.size() < 2) return platform::console::print("--open-screen offer: the party has no second evo");
  if (currency.empty()) {
    evo_detail::showOffered(*party[1], 1, {});
    return;
  }
  const int price = currency == "Roduv" ? 30 : currency == "D-Aroz" ? 100 : 0;
  evo_detail::create({.evoData = *party[1],
                      .currency = currency,
                      .price = price,
                      .onAccept = [] { platform::console::print("--open-screen offer: taken"); },
                      .onCancel = [] { platform::console::print("--open-screen offer: cancelled"); }});
}

// As the tablet's pedia app opens it; with `research` it switches to the tasks once built.
void openPedia(bool research) {
  const auto toTasks = [] {
    if (pedia* shown = pedia::current()) shown->switchView();
  };
  pedia::openApp({.onInitCallback = research ? std::function<void()>(toTasks) : nullptr,
                  .onRemoveCallback = stepHudBack()});
}

// ---- the bag, its trade picker, the shops and the exchange ----

// The inventory fetched as the tablet's BAG app fetches it, then the bag;
// the trade picker's stand-in offer holds a Super Potion, and the Shiny
// Pebbles are locked for good (2) and for 72 hours (1).
void openBag(bool trade) {
  const auto& link = client::socket();
  if (!link) return platform::console::print("--open-screen: no game link");
  auto reply = std::make_shared<HandlerToken>();
  *reply = link->functionList().bind("getUserInventory", [reply, trade](Json& message) {
    data().loadInventoryData(json::getObject(message, "result"));
    const HandlerToken done = std::move(*reply);
    const Json own = json::getObject(data().playerData, "localization");
    inventory::create(
        {.trade = trade,
         .tradeData =
             trade ? Json::array({{{"opponentId", "9999"}, {"items", {{{"itemId", 2}}}}},
                                  {{"opponentId", json::find(own, "user_id") ? own["user_id"] : Json()},
                                   {"items", Json::array()}}})
                   : Json(),
         .untradeableData = trade ? Json{{"untradeableItemsPermanent", {{"30", 2}}},
                                         {"untradeable72", {{{"untradeable_items", {{"30", 1}}}}}}}
                                  : Json(),
         .onSelect =
             [](const Json& itemId, long long quantity) {
               platform::console::print("--open-screen bag:trade: item " + json::dump(itemId) + " x" +
                                        std::to_string(quantity) + " chosen");
             },
         .fromTablet = !trade,
         .onRemoveCallback = stepHudBack()});
  });
  link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
}

// A shop keeper's script, as a talk to it starts it (the test servers' keepers have their stores' ids).
void openShop(const Json& storeId) {
  client::send(
      {{"action", "startAction"}, {"space", "actor"}, {"actorId", storeId}, {"stateId", 1}, {"mapId", 1}});
}

// The exchange offer of that index as the test servers sell it.
void openExchange(const Json& index) {
  const long long number = json::asInteger(index).value_or(1);
  buy_currency_popup::call({.itemData = {{"product_type", "DC"},
                                         {"index", number},
                                         {"amount", 1000 * number},
                                         {"price", std::to_string(50 * number) + " R"},
                                         {"ingame_price", std::to_string(50 * number)},
                                         {"ingame_amount", 1000 * number}},
                            .onEnd = stepHudBack()});
}

// ---- the wardrobe, its trade selection and the clothing shops ----

// The inventory fetched as the tablet's STYLE app finds it, then `open`.
void withInventory(std::function<void()> open) {
  const auto& link = client::socket();
  if (!link) return platform::console::print("--open-screen: no game link");
  auto reply = std::make_shared<HandlerToken>();
  *reply = link->functionList().bind("getUserInventory", [reply, open](Json& message) {
    data().loadInventoryData(json::getObject(message, "result"));
    const HandlerToken done = std::move(*reply);
    open();
  });
  link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
}

// The trade selection's stand-in offer comes from the second player (45, female) and
// holds the necklace; of the five caps two are locked for good and one for 72 hours.
void openWardrobe(bool trade) {
  withInventory([trade] {
    wardrobe::customization::create(
        {.trade = trade,
         .tradeData = trade ? Json{{"opponentId", "45"}, {"items", {{{"itemId", 872}}}}} : Json(),
         .untradeableData = trade ? Json{{"untradeableItemsPermanent", {{"876", 2}}},
                                         {"untradeable72", {{{"untradeable_items", {{"876", 1}}}}}}}
                                  : Json(),
         .onSelect =
             [](const Json& itemId, long long quantity) {
               platform::console::print("--open-screen wardrobe:trade: item " + json::dump(itemId) + " x" +
                                        std::to_string(quantity) + " chosen");
             },
         .onRemoveCallback = stepHudBack()});
  });
}

// The keeper of a clothing shop stands for it with the store id plus 60.
void openClothingShop(const Json& storeId) {
  openShop(json::asInteger(storeId).value_or(0) + 60);
}

// The hairdresser of the test servers' store 35 is character 94.
void openHairdresser(const Json& storeId) {
  openShop(json::asInteger(storeId).value_or(0) + 59);
}

// ---- the storage screen, as the script step opens it, and the unlearn popup ----
void openStorage() {
  data().storageObject =
      screen_slots::newStorage([] { platform::console::print("--open-screen storage: closed"); });
}

// As the skill popup asks about the catalog's first attack.
void openUnlearn() {
  const Json* skill = evo_records::attack(1);
  skill_unlearn_popup::create(
      {.abilityName =
           skill != nullptr ? mon_detail_text::localized(*skill, "attack_name", data().playerLanguage()) : "",
       .centerButtonFunction = [] { platform::console::print("--open-screen unlearn: confirmed"); },
       .onRemove = [] { platform::console::print("--open-screen unlearn: closed"); }});
}

// ---- crafting and the buy popup ----

// The bench as the script step opens it: the inventory first.
void openCraft() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("--open-screen: no game link");
  auto reply = std::make_shared<HandlerToken>();
  *reply = link->functionList().bind("getUserInventory", [reply](Json& message) {
    data().loadInventoryData(json::getObject(message, "result"));
    const HandlerToken done = std::move(*reply);
    script_screens::craft([] { platform::console::print("--open-screen craft: closed"); });
  });
  link->send({{"action", "getUserInventory"}, {"space", "user"}, {"inMenu", true}});
}

// A Super Potion offered for that price; without a currency as the trade shows a stack of 5.
void openBuy(const Json& currency, const Json& price) {
  const bool trade = currency.is_null();
  buyItemMenu::create({.itemId = 2,
                       .quantity = trade ? Json(item_records::quantity(2)) : Json(1),
                       .currency = currency,
                       .price = price,
                       .tradeQuantity = trade ? std::optional<long long>(5) : std::nullopt,
                       .onAccept = [] { platform::console::print("--open-screen buy: accepted"); },
                       .onCancel = [] { platform::console::print("--open-screen buy: cancelled"); },
                       .onRemove = [] { platform::console::print("--open-screen buy: closed"); }});
}

// ---- the trade ----

// The fixture's second player, whom the trade head button asks.
constexpr const char* tradePartnerId = "45";

// Asks the partner as the head button does; her server starts the trade at
// once, and `then` runs on the screen once its fetches have built it.
void openTrade(std::function<void(trade&)> then = {}) {
  client::send({{"action", "requestTrade"}, {"space", "user"}, {"opponentUserId", tradePartnerId}});
  static auto* const waiting = new platform::Subscription();  // kept for the run
  auto pending = std::make_shared<bool>(static_cast<bool>(then));
  *waiting = platform::runtime().addFrameListener([pending, then](const platform::FrameEvent&) {
    auto* screen = dynamic_cast<trade*>(data().tradeMenu.get());
    if (!*pending || screen == nullptr || screen->state() != trade::State::editing) return;
    *pending = false;
    then(*screen);
  });
}

// The slot menu of that kind on a slot, and with a button the press of it.
void openTradeMenu(int slot, trade::MenuKind kind, trade_offers::Side side,
                   std::optional<size_t> press = {}) {
  openTrade([slot, kind, side, press](trade& screen) {
    screen.addItemOverlay(slot, kind, side);
    const auto& buttons = screen.panel(side)->overlayButtons;
    if (press && *press < buttons.size()) widget::invoke(buttons[*press]->onTouch, platform::TouchEvent{});
  });
}

// The confirmation of the offers held, with those of the emptied sides taken out.
void openTradeFinal(std::vector<trade_offers::Side> emptied) {
  openTrade([emptied](trade& screen) {
    Json pair = screen.tradeData;
    for (Json& offer : pair)
      if (std::find(emptied.begin(), emptied.end(), trade_offers::sideOf(offer)) != emptied.end())
        offer.update({{"dcoin", 0}, {"roduv", 0}, {"items", Json::array()}});
    screen.showFinalPopup(pair);
  });
}

// Both sides' lines in their bubbles, both typing.
void openTradeChat() {
  openTrade([](trade& screen) {
    screen.callChatBubble("left", "Is the hat for me?");
    screen.callChatBubble("right", "Yes! And <span color={255,0,0}>this</span> stays as typed.");
    for (platform::Sprite* typing : {screen.typingSpriteLeft.get(), screen.typingSpriteRight()})
      if (typing != nullptr) typing->isVisible = true;
  });
}

struct Opener {
  std::string_view name;
  std::function<void()> open;
};

// ---- the new player's avatar screen, the renames, the face picker and the solarium ----

void openRename(bool payed) {
  script_screens::panelName(
      {.payed = payed,
       .onConfirm =
           [](const std::string& name) {
             platform::console::print("--open-screen rename: confirmed " + name);
           },
       .onCancel = [] { platform::console::print("--open-screen rename: cancelled"); }});
}

void openNewPlayer() {
  first_customization::create({.onRemoveCallback = stepHudBack()});
}

void openSolarium() {
  change_skin_color::create(
      {.totalDcoin = item_records::balance(item_records::dAroz), .onRemoveCallback = stepHudBack()});
}

// ---- the tablet and its dialogs ----

void openRescue() {
  rescuePopup::create(
      {.centerButtonFunction = [] { platform::console::print("--open-screen rescue: confirmed"); },
       .onCancel = [] { platform::console::print("--open-screen rescue: cancelled"); }});
}

// Two posts as the panel would show them; no request of the game carries news.
void openNews() {
  news::init(
      {.newsData = {{{"headline", "Welcome to Vexa Town"},
                     {"body", "The tablet now shows the news. Tap outside or press Escape to close it."},
                     {"postdate", "2026-01-05 09:30:00"}},
                    {{"headline", "Rescue service"},
                     {"body",
                      "Lost? The world map's rescue button takes you back to the last Vadu Vora "
                      "for 5 D-Aroz."},
                     {"postdate", "2026-01-02 18:00:00"}}}});
}

// ---- the battle's watched duel and catch screen ----

// Asks the test game server to watch its fixture duel, as the in-duel box over its player does.
void openWatchedDuel() {
  constexpr long long watchedUserId = 9650;  // the test server's watched player
  data().spectatorSent = true;
  client::send({{"action", "spectatorJoin"}, {"space", "user"}, {"userId", watchedUserId}});
}

// Party evo 1 as a just-caught evo; CONTINUE only says so.
void openCatchScreen() {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (party.empty()) return platform::console::print("--open-screen catch: the party is empty");
  Json caught = *party.front();
  caught["nickname"] = "";
  caught["newId"] = json::find(caught, "unique_id") != nullptr ? caught["unique_id"] : Json();
  catchScreen::init(caught, [] { platform::console::print("--open-screen catch: continued"); });
}

// ---- contacts and the surf ranking ----

// The contacts screen as the tablet's CHAT app opens it, with that player
// selected (none: the top row).
void openContacts(Json selection) {
  contacts::actualSelection() = std::move(selection);
  contacts::onRemoveCallback() = stepHudBack();
  contacts::init();
}

void openSurfRank(const std::string& tab) {
  surf_rank::init({.onRemoveCallback = stepHudBack()}, tab);
}

// The league as the tablet's RANK app opens it, on its weekly or its all-time tab.
void openLeague(const std::string& tab) {
  const std::shared_ptr<league> screen = league::init({.onRemoveCallback = stepHudBack()});
  if (tab != "league") screen->panelCommander->selectTab(tab);
}

// The report of Alice as her ID card opens it: the reasons, the typed reason, the final panel or the result.
void openReport(const std::string& state) {
  Json alice = json::getObject(data().playerData, "customization");
  alice["user_id"] = 45;
  const Json reportInfo =
      state == "sent" ? Json{{"get_unsolved_report_reason", report_popup::sentReason(2)}} : Json();
  const std::shared_ptr<report_popup> popup = report_popup::init({.customizationData = alice,
                                                                  .userName = "Alice",
                                                                  .reportInfo = reportInfo,
                                                                  .onRemoveCallback = stepHudBack()});
  if (state == "entry") popup->openEntry();
  if (state == "final") popup->transform(2);
}

// The world map as the tablet's MAP app opens it, or showing another player
// met on route 157, near enough to the island's town to show both markers.
void openMap(bool other) {
  MapOptions options{.onRemoveCallback = stepHudBack()};
  if (other)
    options = {.onRemoveCallback = std::move(options.onRemoveCallback),
               .blockRescueButton = true,
               .userId = "45",
               .userCustomization = json::getObject(data().playerData, "customization"),
               .userMapId = 157,
               .userX = 30,
               .userY = 40};
  map::init(std::move(options));
}

// The jobs screen, on the daily-jobs tab when asked.
void openJobs(bool daily) {
  const auto screen = quests::create({.onRemoveCallback = stepHudBack()});
  if (daily && screen->questList) screen->questList->showTab("dailyJobs");
}

// The jobs screen with the first open side job selected, its detail beside the list.
void openSideJob() {
  openJobs(false);
  for (const class_questbox* row : class_questbox::rows()) {
    const Json quest = quest_records::entry(data().questCatalog, row->questId);
    if (!row->done && !json::getBool(quest, "main_quest")) return class_questbox::changeSelection(row->index);
  }
}

// ---- a duel played on the client alone ----

// The party's first evo against the preview's wild foe, as the server starts a duel.
Json localDuelStart() {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  Json duel = mockDuel(party.empty() ? Json() : *party.front());
  const actor* player = actor_registry::player();
  Json& users = duel["user"];
  users[0]["userId"] = player != nullptr ? player->userId : Json();
  for (Json& user : users)
    for (Json& evo : user["party"]) {
      evo["enLeft"] = 100;
      evo["hp_left"] = evo.value("hp", 1);
      evo.merge_patch({{"effect", Json::object()}, {"boost", Json::object()}});
    }
  return {{"action", "duelStart"}, {"duelType", "wild"},
          {"duelLeague", false},   {"backgroundEnvironment", "arena"},
          {"runRetryTime", 5000},  {"swapRetryTime", 5000},
          {"caughtStatus", 0},     {"noItems", false},
          {"classicChance", 40},   {"proChance", 70},
          {"isShiny", false},      {"duelUser", users}};
}

// The own bite that fells the foe and wins the duel with 30 XP.
Json localWinningBite() {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  const Json own = party.empty() ? Json::object() : *party.front();
  const Json growth = {{"expGained", 30}, {"lvl", own.value("lvl", 1)}, {"xp", own.value("xp", 0) + 30}};
  return {{"action", "duelAction"},
          {"resultTable",
           {{"action", "attack"},
            {"source", 1},
            {"target", 2},
            {"attackId", 1},
            {"animation", "bite"},
            {"dmg", 80},
            {"hits", 1},
            {"user", {{"1", {{"enLeft", 80}}}, {"2", {{"hp_left", 0}}}}},
            {"monDefeat", {{"2", true}}},
            {"playerDefeat", {{"2", true}}},
            {"leveling", {{"1", {{"1", growth}}}}}}}};
}

// A won wild duel fed to the client as pushes, to look at the battle and
// the result screen without a server playing it: the start, the entrance,
// the commands, then the felling bite.
void openLocalDuel() {
  const auto push = [](Json message) {
    if (client::socket() != nullptr) client::socket()->functionList().dispatch(message, 0);
  };
  push(localDuelStart());
  const std::pair<double, Json> later[] = {
      {300, {{"action", "initDuel"}, {"initEvos", {1, 1}}, {"bothKo", false}}},
      {3000, {{"action", "duelReady"}}},
      {4000, localWinningBite()},
  };
  for (const auto& [delay, message] : later)
    platform::timer::performWithDelay(delay, [push, message = message](const auto&) { push(message); });
}

std::span<const Opener> openers() {
  static const Opener table[] = {
      {"evo", [] { openEvoScreen("stats"); }},
      {"evo:growth", [] { openEvoScreen("growth"); }},
      {"evo:attack", [] { openEvoScreen("attack"); }},
      {"storage-panel", openStoragePanel},
      // ---- the EVO screen's modes, the starter choice and the offers ----
      {"evo-trade", [] { openEvoScreen("stats", EvoMode::trade); }},
      {"evo-breed", [] { openEvoScreen("stats", EvoMode::breed); }},
      {"starter", openStarterChoice},
      {"offer:Free", [] { openOffer("Free"); }},
      {"offer:Roduv", [] { openOffer("Roduv"); }},
      {"offer:D-Aroz", [] { openOffer("D-Aroz"); }},
      {"offer:trade", [] { openOffer(""); }},
      {"fertility", [] { itemInfoPopup::create({.fertility = true}); }},
      {"pedia", [] { openPedia(false); }},
      {"pedia:research", [] { openPedia(true); }},
      {"id", [] { id::openOwnCard(stepHudBack()); }},
      {"new-player", openNewPlayer},
      {"rename", [] { openRename(false); }},
      {"rename:paid", [] { openRename(true); }},
      {"face", [] { change_mimic::create({.onRemoveCallback = stepHudBack()}); }},
      {"solarium", openSolarium},
      {"language", [] { language_popup::create({}); }},
      // ---- the bag ----
      {"bag", [] { openBag(false); }},
      {"bag:trade", [] { openBag(true); }},
      {"storage", openStorage},
      {"unlearn", openUnlearn},
      // ---- the wardrobe ----
      {"wardrobe", [] { openWardrobe(false); }},
      {"wardrobe:trade", [] { openWardrobe(true); }},
      // ---- crafting and the buy popup ----
      {"craft", openCraft},
      {"buy:trade", [] { openBuy(Json(), 0); }},
      // ---- the tablet and its dialogs ----
      {"tablet", [] { hud::callTablet(); }},
      {"exit", [] { turnOffPopup::create(); }},
      {"trade-lock", [] { trade_info_popup::create(); }},
      {"rescue", openRescue},
      {"cost-toast", rescueServiceCost::create},
      {"news", openNews},
      // ---- the trade ----
      {"trade", [] { openTrade(); }},
      {"trade:slot-menu", [] { openTradeMenu(3, trade::MenuKind::standard, trade_offers::Side::own); }},
      {"trade:own-slot-menu",
       [] { openTradeMenu(1, trade::MenuKind::viewOrRemove, trade_offers::Side::own); }},
      {"trade:partner-slot-menu",
       [] { openTradeMenu(1, trade::MenuKind::view, trade_offers::Side::partner); }},
      {"trade:bag", [] { openTradeMenu(3, trade::MenuKind::standard, trade_offers::Side::own, 0); }},
      {"spectate", openWatchedDuel},
      {"catch", openCatchScreen},
      // ---- contacts and the surf ranking (the test servers' PalCora 5402 and PalDemi 5403) ----
      {"contacts", [] { openContacts(Json()); }},
      {"contacts:sent", [] { openContacts(5402); }},
      {"contacts:received", [] { openContacts(5403); }},
      {"surf-rank", [] { openSurfRank("league"); }},
      {"surf-rank:other", [] { openSurfRank("other"); }},
      {"map", [] { openMap(false); }},
      {"map:other", [] { openMap(true); }},
      {"league", [] { openLeague("league"); }},
      {"league:top", [] { openLeague("top"); }},
      {"report", [] { openReport("choice"); }},
      {"report:entry", [] { openReport("entry"); }},
      {"report:final", [] { openReport("final"); }},
      {"report:sent", [] { openReport("sent"); }},
      {"duel", openLocalDuel},
      {"trade:final", [] { openTradeFinal({}); }},
      {"trade:gift", [] { openTradeFinal({trade_offers::Side::partner}); }},
      {"trade:received", [] { openTradeFinal({trade_offers::Side::own}); }},
      {"trade:empty",
       [] {
         openTradeFinal({trade_offers::Side::own, trade_offers::Side::partner});
       }},
      {"trade:progress", [] { openTrade([](trade& screen) { screen.showOnDonePopup(); }); }},
      {"trade:done", [] { openTrade([](trade& screen) { screen.showOnDonePopup(true); }); }},
      {"trade:chat", openTradeChat},
      {"jobs", [] { openJobs(false); }},
      {"jobs:daily", [] { openJobs(true); }},
      {"jobs:side", openSideJob},
      // ---- the settings window and its children ----
      {"settings", [] { settings::create({.onRemoveCallback = stepHudBack()}); }},
      {"secure", [] { secure_account::init({.whenDone = stepHudBack()}); }},
      {"redeem", [] { redeem_code_popup::call({.onEnd = stepHudBack()}); }},
      {"monitors", [] { monitor_select::init({.onRemoveCallback = stepHudBack()}); }},
      {"credits", [] { credits::create({}); }},
  };
  return table;
}

// ---- the item popups, named with an id after the colon ----

struct IdOpener {
  std::string_view prefix;  // the name up to and with its colon
  std::string_view shown;   // as the usage text shows it
  std::function<void(const Json& id)> open;
};

void openGrantedEvo(const Json& species) {
  const Json* entry = evo_records::species(species);
  const Json* sprite = entry != nullptr ? json::find(*entry, "sprite_id") : nullptr;
  grantPopup::create({.theType = "mon", .evoId = species, .spriteId = sprite != nullptr ? *sprite : Json()});
}

bool hasId(const Json& evo, const Json& uniqueId) {
  const Json* id = json::find(evo, "unique_id");
  return id != nullptr && *id == uniqueId;
}

// The party evo with that id, else the stored one the open storage holds.
std::optional<Json> ownedEvo(const Json& uniqueId) {
  for (const Json* party : json::listed(data().playerParty))
    if (hasId(*party, uniqueId)) return *party;
  std::optional<Json> found;
  if (const auto& lists = hooks::slots().evoPanel.monBoxStorage)
    json::forEachIndexed(json::getObject(lists(), "storage"), [&](long long, const Json& stored) {
      if (!found && hasId(stored, uniqueId)) found = stored;
    });
  return found;
}

// The evo's next form, wearing its variant's counterpart, pushed as the server pushes an evolution.
void openEvolution(const Json& uniqueId) {
  const std::optional<Json> evo = ownedEvo(uniqueId);
  const Json* species = evo ? evo_records::speciesOf(*evo) : nullptr;
  const std::vector<Json> forms =
      json::asList(species != nullptr ? json::getArray(*species, "evo_forms") : Json());
  const Json evoId = evo && json::find(*evo, "evo_id") != nullptr ? *json::find(*evo, "evo_id") : Json();
  const auto at = std::find(forms.begin(), forms.end(), evoId);
  if (at == forms.end() || at + 1 == forms.end())
    return platform::console::print("--open-screen evolution: no evo " + json::dump(uniqueId) +
                                    " with a next form");
  Json evolved = *evo;
  evolved["evo_id"] = *(at + 1);
  const auto image = evolution::newImage(*evo, evoId, *(at + 1));
  if (json::has(*evo, "variant") && image) evolved["variant"] = *image;
  Json push = {{"action", "evolutionReady"}, {"result", std::move(evolved)}};
  client::socket()->functionList().dispatch(push, 0);
}

// That attack's preview for party evo 1, as its row opens it; the open menus keep it.
void openAttackPreview(const Json& attackId) {
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (party.empty()) return platform::console::print("--open-screen preview: the party is empty");
  attack_detail::create(centredOnDisplay({.attackId = attackId, .monData = *party.front()}));
}

std::span<const IdOpener> idOpeners() {
  static const IdOpener table[] = {
      {"item-info:", "item-info:<id>", [](const Json& id) { itemInfoPopup::create({.itemId = id}); }},
      {"grant:", "grant:<id>", [](const Json& id) { grantPopup::create({.itemId = id, .quantity = 1}); }},
      {"grant-evo:", "grant-evo:<species>", openGrantedEvo},
      // ---- the shops and the exchange ----
      {"shop:", "shop:<storeId>", openShop},
      {"exchange:", "exchange:<index>", openExchange},
      {"evolution:", "evolution:<unique id>", openEvolution},
      {"clothing-shop:", "clothing-shop:<storeId>", openClothingShop},
      {"hairdresser:", "hairdresser:<storeId>", openHairdresser},
      // ---- the buy popup's offers ----
      {"buy:Roduv:", "buy:Roduv:<price>", [](const Json& price) { openBuy("Roduv", price); }},
      {"buy:D-Aroz:", "buy:D-Aroz:<price>", [](const Json& price) { openBuy("D-Aroz", price); }},
      {"buy:D-Ivuz:", "buy:D-Ivuz:<price>", [](const Json& price) { openBuy("D-Ivuz", price); }},
      {"preview:", "preview:<attack id>", openAttackPreview},
  };
  return table;
}

// The opener of a name with an id, and the id; nothing unless a prefix
// fits and a whole number follows it.
std::optional<std::pair<const IdOpener*, long long>> withId(std::string_view name) {
  for (const IdOpener& opener : idOpeners()) {
    if (!name.starts_with(opener.prefix)) continue;
    const auto id = json::asInteger(Json(std::string(name.substr(opener.prefix.size()))));
    if (id) return std::pair(&opener, *id);
  }
  return std::nullopt;
}

bool inWorld() {
  const Data& d = data();
  return d.startOver && !d.isStartingUp && client::socket() != nullptr;
}

}  // namespace

std::string names() {
  std::string list;
  for (const Opener& opener : openers()) list += (list.empty() ? "" : ", ") + std::string(opener.name);
  for (const IdOpener& opener : idOpeners()) list += ", " + std::string(opener.shown);
  return list;
}

bool knows(std::string_view name) {
  const std::span<const Opener> table = openers();
  return std::any_of(table.begin(), table.end(), [&](const Opener& opener) { return opener.name == name; }) ||
         withId(name).has_value();
}

platform::Subscription onceInWorld(std::string name) {
  auto pending = std::make_shared<bool>(true);
  return platform::runtime().addFrameListener([pending, name](const platform::FrameEvent&) {
    if (!*pending || !inWorld()) return;
    *pending = false;
    for (const Opener& opener : openers())
      if (opener.name == name) opener.open();
    if (const auto found = withId(name)) found->first->open(found->second);
  });
}

}  // namespace open_screen
