/*
 * Lets the player pick a game server and keeps the choice in `lastServerId` of the shared record,
 * which the button then connects to or confirms. Each rebuild derives the rows afresh from
 * `serverData`: the records are split into main and sub-servers, filtered for the view shown,
 * sorted, and turned into row widgets. Selecting may switch from the main view to one region,
 * which rebuilds the rows and selects once more. The panel frame has to exist before any row,
 * since rows live in its scroll view. Closing runs once, guarded by the `open` flag.
 */
#include "menu/register/pannel_server_list.h"

#include <algorithm>
#include <array>

#include "data/data.h"
#include "module/language_table.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"

namespace {

// Caps a height passed in the options as well as the default one.
constexpr double maxHeight = 170;
// Rows are 24 high, so this step leaves a gap of 1 between them.
constexpr double rowStep = 25;
constexpr double regionTop = 22;  // rows start lower under the back button

struct PanelTexts {
  std::string_view language, title, connect, select, allRegions;
};

// The size is written out, so it has to change together with the rows: one too many does not
// compile, one too few leaves an entry of empty texts.
constexpr std::array<PanelTexts, 12> texts{{
    {"EN-US", "Select World", "CONNECT", "SELECT", "All Regions"},
    {"DE", "Welt auswählen", "VERBINDEN", "AUSWÄHLEN", "Alle Regionen"},
    {"ES", "Seleccionar Mundo", "CONECTAR", "ELEGIR", "Todas las Regiones"},
    {"FR", "Sélectionner le Monde", "CONNECTER", "CHOISIR", "Toutes les Régions"},
    {"IT", "Seleziona Mondo", "CONNETTI", "SELEZIONA", "Tutte le Regioni"},
    {"NL", "Wereld Selecteren", "VERBINDEN", "KIEZEN", "Alle Regio's"},
    {"PT-PT", "Selecionar Mundo", "CONECTAR", "ESCOLHER", "Todas as Regiões"},
    {"PT-BR", "Selecionar Mundo", "CONECTAR", "ESCOLHER", "Todas as Regiões"},
    {"RU", "Выбрать Мир", "ПОДКЛЮЧИТЬ", "ВЫБРАТЬ", "Все Регионы"},
    {"SV", "Välj Värld", "ANSLUT", "VÄLJA", "Alla Regioner"},
    {"PL", "Wybierz Świat", "POŁĄCZ", "ZAZNACZ", "Wszystkie Regiony"},
    {"TR", "Dünya Seç", "BAĞLAN", "SEÇ", "Tüm Bölgeler"},
}};

const PanelTexts& textsFor(std::string_view language) {
  return language_table::pick(texts, language);
}

// The player's language after login, the preset before it.
std::string panelLanguage() {
  // Falls back in three steps, so the result is not empty even when neither the player nor the
  // preset names a language.
  const Data& d = data();
  if (std::string language = d.playerLanguage(); !language.empty()) return language;
  return d.presetLanguage.empty() ? "EN-US" : d.presetLanguage;
}

// Returns a pointer into the shared `serverData`, not a copy; null stands for an unknown id as
// well as for an entry that is not an object.
const Json* serverRecord(const std::string& serverId) {
  const Json* record = json::find(data().serverData, serverId);
  return record != nullptr && record->is_object() ? record : nullptr;
}

// The first three characters of the server id: "10102" gives "101". A shorter id is returned
// whole.
std::string regionOf(const Json& record) {
  return json::getString(record, "serverId").substr(0, 3);
}

// Only the presence of the key counts, not its value.
bool isSubServer(const Json& record) {
  return json::has(record, "subServer");
}

// Each id must have an object record, because the comparison dereferences the lookup unchecked;
// `groupServers` lists only such ids. Servers with equal values keep their order.
void sortBy(std::vector<std::string>& ids, std::string_view key) {
  std::stable_sort(ids.begin(), ids.end(), [key](const std::string& a, const std::string& b) {
    return json::getNumber(*serverRecord(a), key) < json::getNumber(*serverRecord(b), key);
  });
}

// Splits the listed servers into main and sub-servers and notes on each main
// server the sub-servers of its region.
void groupServers(std::vector<std::string>& mains, std::vector<std::string>& subs) {
  // Works on the shared record itself, so the notes made here stay in `serverData` for the row
  // widgets.
  Json& all = data().serverData;
  for (auto& [id, record] : all.items()) {
    if (!record.is_object() || !json::has(record, "serverId") || !json::has(record, "sortIndex")) continue;
    // Notes from the previous rebuild go first; otherwise each rebuild would count and append the
    // same sub-servers again.
    record.erase("amountSubServers");
    record.erase("relatedSubServers");
    if (isSubServer(record)) {
      record["region"] = regionOf(record);
      subs.push_back(id);
    } else {
      mains.push_back(id);
    }
  }
  // A second pass, because a main server may come later in the record than its sub-servers.
  for (const std::string& sub : subs) {
    const Json& subRecord = all[sub];
    const std::string region = json::getString(subRecord, "region");
    for (const std::string& main : mains) {
      Json& mainRecord = all[main];
      // A sub-server "10102" has region "101" and is therefore noted on main server "10101", but
      // not on "10201".
      if (!json::getString(mainRecord, "serverId").starts_with(region)) continue;
      mainRecord["amountSubServers"] = json::getInt(mainRecord, "amountSubServers") + 1;
      mainRecord["relatedSubServers"].push_back(subRecord);
    }
  }
}

}  // namespace

// Construction takes two steps because `build` calls `shared_from_this`, which works only once a
// shared_ptr owns the panel.
std::shared_ptr<pannel_server_list> pannel_server_list::init(PannelServerListOptions options) {
  std::shared_ptr<pannel_server_list> made(new pannel_server_list(std::move(options)));
  made->build();
  return made;
}

// After an ordinary close this returns at once through the `open` flag.
pannel_server_list::~pannel_server_list() {
  remove();
}

void pannel_server_list::build() {
  // Set before anything else, since `recallBoxes` and `setSelection` do nothing on a closed panel.
  open = true;
  enlist();
  Data& d = data();
  // A non-empty current server replaces the earlier choice as the preselected one.
  if (!d.currentServerId.empty()) d.lastServerId = d.currentServerId;
  gateway_manager::liveSocket();
  language = panelLanguage();
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  // A display height of 180 gives 164, while 320 gives 304 and is cut to 170. The value has to be
  // stored here, because the panel and the button dereference `height`.
  height = std::min(height.value_or(d.displayHeight - 16), maxHeight);
  // A remembered id that is no longer in the record gives way to the first key, or to an empty id
  // when there are no servers.
  if (serverRecord(d.lastServerId) == nullptr) {
    const auto first = d.serverData.begin();
    d.lastServerId = first == d.serverData.end() ? "" : first.key();
  }
  makeBackdrop();
  if (hasBackground)
    background = platform::newImage(own, "menu/register/background.png", d.displayCenterX, d.displayCenterY);
  makePanel();
  recallBoxes();
  makeButton();
  // Without an argument this applies the stored choice, which may open a region straight away.
  setSelection();
}

void pannel_server_list::makeBackdrop() {
  const Data& d = data();
  touchBlocker = class_touch_blocker::create({.background = "black",
                                              .width = d.displayWidth,
                                              .height = d.displayHeight,
                                              .touchCallback =
                                                  [this] {
                                                    if (!preventClose) remove();
                                                  }},
                                             group.get());
}

void pannel_server_list::makePanel() {
  const Data& d = data();
  back = class_box::create({.width = width,
                            .height = *height,
                            .xPosition = x.value_or(d.displayCenterX),
                            .yPosition = y.value_or(d.displayCenterY),
                            .anchorX = anchorX,
                            .anchorY = anchorY,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {.up = 5, .right = 1, .down = 27, .left = 1},
                            .scrollAble = true,
                            .touchBlocker = true},
                           group.get());
  // The title sits inside the scroll view and moves with the rows; the first row starts a full
  // `rowStep` down and leaves it room.
  titleText = pixel_font_box::newTextBox("font_7normal_outlined", std::string(textsFor(language).title),
                                         {.letterSpacing = -1, .wordSpacing = 2, .displayedLinesNum = 1});
  back->scrollView->insert(*titleText->getGroup());
  titleText->setPosition(back->scrollView->window().width / 2, 1, 0.5, 0);
  titleText->drawText();
}

void pannel_server_list::makeButton() {
  const PanelTexts& words = textsFor(language);
  // The bottom edge follows from the anchor: with y 160, height 170 and anchorY 0.5 it is 160 + 85
  // = 245, so the button ends at 242.
  const double bottom = y.value_or(data().displayCenterY) + *height * (1 - anchorY);
  connectButton =
      class_button::create({.width = 80,
                            .xPosition = data().displayCenterX,
                            .yPosition = bottom - 3,
                            .anchorX = 0.5,
                            .anchorY = 1,
                            .imageBackPath = "assets/images/gui/button/green_80x22",
                            .pushable = true,
                            .titleText = std::string(mode == "select" ? words.select : words.connect),
                            .onTouch = [this](const platform::TouchEvent&) { press(); }},
                           group.get());
}

// Needs `back`, whose scroll view takes the button in. Emptying the region prefix is what returns
// to the main view, and the rebuild after it makes the rows match.
void pannel_server_list::makeBackButton() {
  backButton = class_button::create({.width = 122,
                                     .xPosition = 3,
                                     .yPosition = regionTop,
                                     .imageBackPath = "assets/images/gui/button/green_122x22",
                                     .pushable = true,
                                     .imageIconPath = "assets/images/gui/icon/button/direction_left",
                                     .iconWidth = 6,
                                     .iconHeight = 7,
                                     .titleText = std::string(textsFor(language).allRegions),
                                     .onTouch =
                                         [this](const platform::TouchEvent&) {
                                           showSubServersOfRegion.clear();
                                           recallBoxes();
                                         }},
                                    nullptr);
  back->scrollView->insert(*backButton->group);
}

std::vector<std::string> pannel_server_list::rowIds() {
  std::vector<std::string> mains, subs;
  groupServers(mains, subs);
  if (showsMainView()) {
    sortBy(mains, "sortIndex");
    return mains;
  }
  // Only the region shown, behind its first server.
  const std::string first = showSubServersOfRegion + "01";
  // The first server is dropped here too, so that it cannot appear twice once it is put at the
  // front.
  std::erase_if(subs, [&](const std::string& id) {
    return id == first || json::getString(*serverRecord(id), "region") != showSubServersOfRegion;
  });
  // Every id returned must have a record, as `recallBoxes` dereferences it; without its first
  // server the region shows no rows.
  if (serverRecord(first) == nullptr) return {};
  // Sorting comes before the insertion, so the first server leads whatever its own number is.
  sortBy(subs, "subServer");
  subs.insert(subs.begin(), first);
  return subs;
}

void pannel_server_list::recallBoxes() {
  // `back` is gone after closing, so a late call must stop here.
  if (!open) return;
  box.clear();
  const std::vector<std::string> ids = rowIds();
  backButton.reset();
  if (!showsMainView()) makeBackButton();
  ::scrollView& scroll = *back->scrollView;
  const double top = showsMainView() ? 0 : regionTop;
  for (size_t i = 0; i < ids.size(); ++i) {
    // A copy, because the touch handler captures the id and outlives `ids`.
    const std::string id = ids[i];
    // Row numbers start at 1. The first row lies at 25 in the main view and at 25 + 22 = 47 in a
    // region, below the back button.
    box.push_back(server_box::create({.index = static_cast<int>(i) + 1,
                                      .serverId = id,
                                      .serverData = *serverRecord(id),
                                      .x = 4,
                                      .y = static_cast<double>(i + 1) * rowStep + top,
                                      .width = scroll.window().width - 8,
                                      .height = 24,
                                      .panelRef = this,
                                      .onTouch = [this, id] { setSelection(id); }},
                                     scroll));
  }
  // The two views differ in length, so the old scroll position would not fit the new rows.
  scroll.scrollTo(::scrollView::End::Top, {.time = 0});
}

void pannel_server_list::setSelection(std::optional<std::string> serverId) {
  if (!open) return;
  Data& d = data();
  if (serverId) d.lastServerId = *serverId;
  const Json* chosen = serverRecord(d.lastServerId);
  // With no record for the id, the highlight stays as it was.
  if (chosen == nullptr) return;
  if (showsMainView()) {
    // A grouped row stands for its region's servers: choosing one of them opens the region.
    const std::string region = regionOf(*chosen);
    for (const auto& row : box) {
      if (!row->isGrouped) continue;
      // With "10102" chosen, the grouped row "10101" matches through its region although the ids
      // differ. A main server matches only its own row.
      if (row->serverId != d.lastServerId && !(isSubServer(*chosen) && row->serverId.starts_with(region)))
        continue;
      showSubServersOfRegion = row->serverId.substr(0, 3);
      recallBoxes();
      // Goes only one level deep: the region prefix is now set, so the second call skips this
      // branch and highlights.
      setSelection();
      // Leaving is necessary, since `recallBoxes` has replaced the rows this loop was running
      // over.
      return;
    }
  }
  for (const auto& row : box) row->setSelection(row->serverId == d.lastServerId);
}

void pannel_server_list::press() {
  // Keeps the panel alive while closing it drops the reference in the menu list.
  const std::shared_ptr<pannel_server_list> keep = shared_from_this();
  if (mode != "connect") {
    widget::invoke(onSelection);
    remove();
    return;
  }
  // An unknown, full or not online server leaves the panel open. Full includes equality: 500 users
  // of 500 are refused.
  const Json* record = serverRecord(data().lastServerId);
  if (record == nullptr || json::getNumber(*record, "userCount") >= json::getNumber(*record, "serverSize") ||
      json::getString(*record, "status") != "online")
    return;
  remove();
  gateway_manager::connectToServer();
}

void pannel_server_list::remove() {
  if (!open) return;
  // Cleared first, so a call back into `remove` from `onRemove` ends at the check above.
  open = false;
  // Delisting may drop the last owner halfway through. From the destructor the lock yields null
  // and nothing needs holding.
  const std::shared_ptr<pannel_server_list> keep = weak_from_this().lock();
  titleText.reset();
  if (disconnectOnExit && mode == "connect")
    if (const auto link = gateway_manager::socket()) link->closeWithoutNotice();
  box.clear();
  backButton.reset();
  back.reset();
  delist();
  widget::invoke(onRemove);
  connectButton.reset();
  touchBlocker.reset();
  // A plain pointer to an image made in the group, so it is cleared before the group goes.
  background = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

// The list holds a shared_ptr, so the panel stays alive even when the caller drops the result of
// `init`.
void pannel_server_list::enlist() {
  data().menus.push_back(shared_from_this());
}

void pannel_server_list::delist() {
  data().delistMenu(this);
}
