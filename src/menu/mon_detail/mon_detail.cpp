/*
 * Opens, fills and closes the party screen. init ends in recallMonBoxes, which selects a row at
 * once, and that selection comes back through rowSelected into the detail panel and the bottom
 * button, so both are built before the rows. Positions are 1-based throughout, and column carries
 * the selection between the rows and this class. An empty party gets a popup instead of panel and
 * rows. remove takes everything down and clears trade and breed, so an opener sets them before
 * each init.
 */
#include "menu/mon_detail/mon_detail.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/data.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "platform/runtime.h"

namespace {

constexpr double columnMaxWidth = 120;
constexpr double maxHeight = 173;
constexpr double rowGap = 4;

// The four fields are all text and filled by position, so swapped columns would still compile and
// show the wrong words.
constexpr std::array<NoEvoTexts, 12> noEvo{{
    {"EN-US", "NO EVO", "You don´t have an Duv yet.", "CLOSE"},
    {"DE", "KEINE EVO", "Du hast noch keine Duv.", "SCHLIESSEN"},
    {"ES", "NO EVO", "Todavía no tienes un Duv.", "CERRAR"},
    {"FR", "PAS D´EVO", "Tu n´as pas encore d´Duv.", "CLOSE"},
    {"IT", "NO EVO", "Non hai ancora una Duv.", "CHIUDI"},
    {"NL", "GEEN EVO", "Je hebt nog geen Duv.", "SLUITEN"},
    {"PT-PT", "SEM EVO", "Ainda não tens um Duv.", "FECHA"},
    {"PT-BR", "SEM EVO", "Você ainda não tem um Duv.", "FECHAR"},
    {"RU", "НЕТ ЭВО", "У вас еще нет Эво.", "ЗАКРЫТЬ"},
    {"SV", "INGEN EVO", "Du har ännu ingen Duv.", "STÄNG"},
    {"PL", "BRAK EVO", "Nie masz jeszcze Evos.", "ZAMKNIJ"},
    {"TR", "EVO YOK", "Henüz bir Duv'nuz yok.", "KAPAT"},
}};

// These two kinds point at one evo through target_id; withdrawStaleNotifications leaves every
// other kind alone.
bool isReadiness(const Json& notification) {
  const std::string type = json::getString(notification, "notification_type");
  return type == "skillReady" || type == "evolutionReady";
}

}  // namespace

const NoEvoTexts& noEvoTexts(std::string_view language) {
  return language_table::pick(noEvo, language);
}

// On a 320 x 180 display the width is min(129, 120) = 120, the height min(172, 173) = 172 and a
// row 172 / 5 - 5 = 29.4 high. The column ends at x 158 and the panel starts at 162, a gap of 4
// around the middle.
MonDetailLayout MonDetailLayout::of(double displayWidth, double displayHeight) {
  MonDetailLayout layout;
  layout.width = std::min(displayWidth / 2 - 31, columnMaxWidth);
  layout.height = std::min(displayHeight - 8, maxHeight);
  // Five rows with a gap of 4 above each need 20 + 5 * boxHeight, which comes to height - 5, so a
  // fifth row still ends inside the column.
  layout.boxHeight = layout.height / 5 - 5;
  layout.columnRight = displayWidth / 2 - 2;
  layout.panelLeft = displayWidth / 2 + 2;
  layout.centreY = displayHeight / 2;
  return layout;
}

mon_detail& mon_detail::module() {
  // Owned by a shared_ptr because init and remove call shared_from_this, which throws on an object
  // that no shared_ptr owns.
  static const std::shared_ptr<mon_detail> screen(new mon_detail());
  return *screen;
}

void mon_detail::init(std::optional<int> selectedIndex) {
  if (open) return;
  open = true;
  Data& d = data();
  // Set before the rows exist: recallMonBoxes reads it to choose the row it selects.
  column.selectedBoxIndex = selectedIndex.value_or(1);
  blockEscape = false;
  layout = MonDetailLayout::of(d.displayWidth, d.displayHeight);
  d.menus.push_back(shared_from_this());
  backdrop =
      class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }}, nullptr);
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  // On this path leftPanel and panelRight stay null, which is why recallMonBoxes, rowSelected and
  // changeView test for them.
  if (json::listed(d.playerParty).empty()) return showNoEvo();
  makePanel();
  makeBottomButton();
  leftPanel = class_box::create({.width = layout.width,
                                 .height = layout.height,
                                 .xPosition = layout.columnRight,
                                 .yPosition = layout.centreY,
                                 .anchorX = 1,
                                 .anchorY = 0.5,
                                 .sheetImageName = "blueBoxSheet",
                                 .touchBlocker = true},
                                own);
  recallMonBoxes();
}

// The button and a cancel share one callback, so `close` has to bear being called when its screen
// is already going away; mon_detail::remove does, through its open flag.
std::shared_ptr<class_popup> showNoEvoPopup(const std::function<void()>& close) {
  const NoEvoTexts& words = noEvoTexts(data().playerLanguage());
  return class_popup::create({.title = std::string(words.title),
                              .message = std::string(words.message),
                              .centerButtonText = std::string(words.button),
                              .centerButtonFunction = close,
                              .onCancel = close,
                              .background = "empty"});
}

void mon_detail::showNoEvo() {
  noEvoPopup = showNoEvoPopup([this] { remove(); });
}

void mon_detail::makePanel() {
  // In these modes the panel is 24 shorter and its centre 12 higher, so its top edge stays level
  // with the column and only the lower end gives way to the button.
  const bool withButton = trade || breed;
  panelRight = panel_right::init({.trade = trade,
                                  .breed = breed,
                                  .changeView = [this](const std::string& view) { changeView(view); },
                                  .blockEscape = [this](bool blocked) { blockEscape = blocked; },
                                  .monDetailFade =
                                      [this](std::string_view direction) {
                                        // Fades the whole screen group, rows and panel together;
                                        // the backdrop has no part in it, as it is not a child of
                                        // that group.
                                        if (group) group->alpha = direction == "in" ? 1 : 0;
                                      },
                                  .monDetailRef = this,
                                  .width = layout.width,
                                  .height = withButton ? layout.modePanelHeight() : layout.height,
                                  .xPosition = layout.panelLeft,
                                  .yPosition = withButton ? layout.modePanelCentreY() : layout.centreY,
                                  .anchorY = 0.5,
                                  .topLeftCorner = true},
                                 group.get());
  column.panelRight = panelRight.get();
}

void mon_detail::recallMonBoxes() {
  if (!leftPanel) return;
  // referenceList holds plain pointers to these rows, so it is emptied together with them, before
  // create appends the new ones.
  monBox.clear();
  column.referenceList.clear();
  column.boxPositions.clear();
  const std::vector<const Json*> party = json::listed(data().playerParty);
  const int count = static_cast<int>(party.size());
  for (int i = 1; i <= count; ++i) {
    // With a row height of 29.4 the tops are 4, 37.4, 70.8 and so on. The same value goes into
    // boxPositions, so a slot and the row made for it agree.
    const double y = rowGap + (layout.boxHeight + rowGap) * (i - 1);
    column.boxPositions.push_back(y);
    const Json& evo = *party[static_cast<std::size_t>(i) - 1];
    // An unset breedSelection compares unequal to every position, so no row is marked until a
    // parent is chosen.
    monBox.push_back(mon_box::create({.monIndex = i,
                                      .breedSelected = i == breedSelection1 || i == breedSelection2,
                                      .xPosition = rowGap,
                                      .yPosition = y,
                                      .width = layout.width - 2 * rowGap,
                                      .height = layout.boxHeight,
                                      .breed = breed,
                                      .uniqueId = json::find(evo, "unique_id") ? evo["unique_id"] : Json(),
                                      .callback = [this](int position) { rowSelected(position); }},
                                     column, *leftPanel->group));
  }
  column.boxAmount = count;
  const int selected = column.selectedBoxIndex;
  // An index outside the party, for example after it shrank, selects no row. Otherwise select
  // calls rowSelected before this function returns.
  if (selected >= 1 && selected <= count) monBox[static_cast<std::size_t>(selected) - 1]->select();
  withdrawStaleNotifications();
}

// Compares against the rows just built, not the party itself, so it has to run after monBox is
// filled. The server is told of each removal and the local copy is erased as well.
void mon_detail::withdrawStaleNotifications() {
  Json& player = data().playerData;
  const auto found = player.is_object() ? player.find("notification") : player.end();
  // The store may be an object or an array; the iterator loop below handles both, and anything
  // else is left untouched.
  if (found == player.end() || !(found->is_object() || found->is_array())) return;
  Json& stored = *found;
  const auto inParty = [this](const Json& notification) {
    const std::string target = json::getString(notification, "target_id");
    return std::any_of(monBox.begin(), monBox.end(), [&](const std::unique_ptr<mon_box>& row) {
      return json::asString(row->uniqueId).value_or("") == target;
    });
  };
  bool withdrawn = false;
  for (auto entry = stored.begin(); entry != stored.end();) {
    if (!isReadiness(*entry) || inParty(*entry)) {
      ++entry;
      continue;
    }
    client::send(
        {{"action", "removeNotification"},
         {"space", "user"},
         {"notification_id", json::find(*entry, "notification_id") ? (*entry)["notification_id"] : Json()}});
    // erase invalidates the iterator and returns the next one, so the loop must not advance here.
    // The message above reads the entry and therefore goes out first.
    entry = stored.erase(entry);
    withdrawn = true;
  }
  if (withdrawn) class_notification_display_icon::updateAllDisplay();
}

void mon_detail::rowSelected(int position) {
  // Ahead of the early return on purpose: after a breed tap the rows are rebuilt and the same
  // position is selected again. The panel needs no change then, but the button does, for instance
  // from BREED to DESELECT.
  if (breed) updateBreedButton(position);
  panel_right* panel = panelRight.get();
  // An empty currentView means the panel has shown nothing yet, so the first selection goes
  // through even if monIndex already equals the position.
  if (panel == nullptr || (!panel->currentView.empty() && panel->monIndex == position)) return;
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (position < 1 || static_cast<std::size_t>(position) > party.size()) return;
  column.selectedBoxIndex = position;
  panel->monData = *party[static_cast<std::size_t>(position) - 1];
  panel->monIndex = position;
  // Reads the evo from the panel's monData, so it has to follow the assignment above.
  if (trade) updateTradeButton();
  // The view last chosen through changeView is kept while the player moves between rows; remove
  // forgets it, and with no view at all "stats" opens.
  const std::string view = data().lastPanelRightView.value_or(panel->currentView);
  panel->openView(view.empty() ? "stats" : view);
}

// Without a record the panel keeps its evo and `position` is ignored; with a record but no
// position it keeps its monIndex.
void mon_detail::changeView(const std::string& view, const Json* record, std::optional<int> position) {
  panel_right* panel = panelRight.get();
  if (panel == nullptr) return;
  data().monDetailXpIconTime = nullptr;
  panel->cancelTransitions();
  if (record != nullptr) {
    panel->monData = *record;
    panel->monIndex = position.value_or(panel->monIndex);
  }
  data().lastPanelRightView = view;
  panel->openView(view);
}

bool mon_detail::key(const platform::KeyEvent& event) {
  const Data& d = data();
  // Acts on the release of the key, and returns true only when it has closed the screen.
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  if (blockEscape || d.inEvolution || d.afterEvolution) return false;
  remove();
  return true;
}

// Two groups have to be switched, because the backdrop is created without a parent. Either may be
// absent on a closed screen.
void mon_detail::setHidden(bool hidden) {
  if (platform::Group* own = group.get()) own->isVisible = !hidden;
  if (backdrop && backdrop->group) backdrop->group->isVisible = !hidden;
}

void mon_detail::remove() {
  if (!open) return;
  // Cleared first, so a callback below that calls remove again returns at once.
  open = false;
  const std::shared_ptr<mon_detail> keep = shared_from_this();
  // The rows go before the things they depend on: each holds a reference to column and stands in
  // leftPanel's group.
  monBox.clear();
  column = MonBoxColumn{};
  trade = false;
  breed = false;
  breedSelection1.reset();
  breedSelection2.reset();
  tradeButton.reset();
  tradeInfoButton.reset();
  breedButton.reset();
  panelRight.reset();
  if (noEvoPopup) {
    // The popup's cancel callback leads back here, so it is detached before the popup is removed.
    noEvoPopup->onCancel = nullptr;
    std::exchange(noEvoPopup, nullptr)->remove();
  }
  onKeyEvent.reset();
  // Runs when trade, breed and the selections are already cleared but before the groups are gone.
  widget::invoke(onRemoveCallback);
  data().lastPanelRightView.reset();
  data().delistMenu(this);
  leftPanel.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
