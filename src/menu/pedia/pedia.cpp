/*
 * Runs the species screen from opening to closing. openApp fetches the party first, while init
 * opens directly; open_ then shows a popup for an empty party or asks the server for the pedia,
 * whose reply triggers build. From there a selection in the list drives either the entry or the
 * tasks, as `mode` decides, and the button flips between them. Replies can arrive after closing,
 * so the getUserPedia handler reaches the screen through a weak pointer.
 */
#include "menu/pedia/pedia.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "menu/mon_detail/mon_detail.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

constexpr double panelGap = 4;
constexpr double buttonGap = 1;
constexpr double buttonSide = 22;
constexpr const char* researchIcon = "assets/images/gui/icon/button/vivo_research_14x14";
constexpr const char* infoIcon = "assets/images/gui/icon/button/vivo_info_14x14";

// Weak, so this static never keeps a closed pedia alive.
std::weak_ptr<pedia>& shownPedia() {
  static std::weak_ptr<pedia> shown;
  return shown;
}

// Both replies' handlers stay on the link after the pedia closes; a late
// reply updates the records and builds nothing.
HandlerToken& pediaHandler() {
  static HandlerToken token;
  return token;
}
HandlerToken& partyHandler() {
  static HandlerToken token;
  return token;
}

}  // namespace

// Works out the columns from the display size. For 280 x 180 the list is 100 wide, the panel 120
// and the height 170; with the gaps and the button the total is 247, so the list starts at 16.5,
// the panel at 120.5 and the button at 241.5. Wider displays stop at 120 per column and only gain
// margin.
PediaLayout PediaLayout::of(double displayWidth, double displayHeight) {
  PediaLayout layout;
  layout.listWidth = std::min(displayWidth * 100 / 280, 120.0);
  layout.panelWidth = std::min(displayWidth * 120 / 280, 120.0);
  layout.height = std::min(displayHeight - 8, 170.0);
  const double total = layout.listWidth + panelGap + layout.panelWidth + buttonGap + buttonSide;
  layout.listLeft = (displayWidth - total) / 2;
  layout.panelLeft = layout.listLeft + layout.listWidth + panelGap;
  layout.buttonLeft = layout.panelLeft + layout.panelWidth + buttonGap;
  layout.centreY = displayHeight / 2;
  return layout;
}

// The flag is checked as well as the pointer, because a closed pedia may still be held by
// somebody. The raw pointer returned keeps nothing alive.
pedia* pedia::current() {
  const std::shared_ptr<pedia> shown = shownPedia().lock();
  return shown && shown->open ? shown.get() : nullptr;
}

std::shared_ptr<pedia> pedia::init(PediaOptions options) {
  // open_ calls weak_from_this and shared_from_this, so a shared_ptr must own the object before it
  // runs; that is why this isn't done in the constructor.
  std::shared_ptr<pedia> screen(new pedia(std::move(options)));
  screen->open_();
  return screen;
}

void pedia::openApp(PediaOptions options) {
  const auto& link = client::socket();
  if (!link) return platform::console::print("pedia: no game link");
  partyHandler() =
      link->functionList().bind("getUserParty", [options = std::move(options)](Json& message) mutable {
        // A malformed reply returns before the token is moved out, so the handler stays bound and
        // a later valid answer can still open the pedia.
        const Json* result = json::find(message, "result");
        if (result == nullptr || !result->is_array())
          return platform::console::print("getUserParty reply without a party list");
        // Stored before init, since open_ reads the party from here to choose between popup and
        // list.
        data().playerParty = *result;
        // Once per press: later answers to the same request open nothing.
        const HandlerToken done = std::move(partyHandler());
        if (current() == nullptr) init(std::move(options));
      });
  link->send({{"action", "getUserParty"}});
}

void pedia::open_() {
  Data& d = data();
  open = true;
  shownPedia() = weak_from_this();
  layout = PediaLayout::of(d.displayWidth, d.displayHeight);
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  // With an empty party nothing is requested, so the panels stay null for this screen's whole
  // life.
  if (json::listed(d.playerParty).empty()) return showNoEvo();
  askForPedia();
}

void pedia::showNoEvo() {
  classPopup = showNoEvoPopup([this] { remove(); });
}

void pedia::askForPedia() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("getUserPedia: no game link");
  const std::weak_ptr<pedia> screen = weak_from_this();
  pediaHandler() = link->functionList().bind("getUserPedia", [screen](Json& message) {
    const Json* result = json::find(message, "result");
    if (result == nullptr || !result->is_object())
      return platform::console::print("getUserPedia reply without a pedia map");
    // Saved before the screen is looked up, so the records are refreshed even if the pedia has
    // closed meanwhile.
    data().playerData["pedia"] = *result;
    const std::shared_ptr<pedia> shown = screen.lock();
    // panelCommander is the last panel build creates, so it marks a finished build: a second reply
    // updates the records without building twice.
    if (shown && shown->open && !shown->panelCommander) shown->build();
  });
  link->send({{"action", "getUserPedia"}});
}

// The list comes after both panels and the button, because its onSelection callback uses them and
// must find them in place.
void pedia::build() {
  platform::Group* own = group.get();
  const double top = layout.centreY - layout.height / 2;
  panelInfo = panel_info::init(
      {.x = layout.panelLeft, .y = layout.centreY, .width = layout.panelWidth, .height = layout.height}, own);
  panelCommanderResearch = panel_research::init(
      {.x = layout.panelLeft, .y = layout.centreY, .width = layout.panelWidth, .height = layout.height}, own);
  panelCommanderResearch->setVisible(false);
  makeInfoButton();
  infoButton->setPosition(layout.buttonLeft, top - 1);
  panelCommander = panel_commander::init({.x = layout.listLeft,
                                          .y = layout.centreY,
                                          .width = layout.listWidth,
                                          .height = layout.height,
                                          .onSelection = [this](long long evoId) { onSelection(evoId); }},
                                         own);
  if (preventTouch) touchCover = class_touch_blocker::create({});
  panelCommander->scrollToEvo();
  // Exchanged for null so that remove doesn't run the same callback again on closing.
  widget::invoke(std::exchange(onInitCallback, nullptr));
}

void pedia::makeInfoButton() {
  infoButton = class_button::create({.width = buttonSide,
                                     .height = buttonSide,
                                     .imageBackPath = "assets/images/gui/button/green_22x22",
                                     .pushable = true,
                                     .imageIconPath = researchIcon,
                                     .iconWidth = 14,
                                     .iconHeight = 14,
                                     .onTouch = [this](const platform::TouchEvent&) { switchView(); }},
                                    group.get());
  // Hidden until onSelection reports a caught species.
  infoButton->group->isVisible = false;
}

// The id is stored first, as showEntry and switchView read it. In the entry view the entry is
// refreshed; in the task view a caught species gets its tasks, and any other sends the screen back
// to its entry through switchView, since its button is now hidden.
void pedia::onSelection(long long evoId) {
  selectedEvoId = evoId;
  const bool caught = pedia_index::statusOf(evoId) == 2;
  if (infoButton) infoButton->group->isVisible = caught;
  if (mode == "info") return showEntry();
  if (caught) return panelCommanderResearch->callBoxes(evoId);
  switchView();
}

void pedia::showEntry() {
  if (panelInfo) panelInfo->setSelection(selectedEvoId);
}

// Before build there is nothing to swap, so only `done` runs and `mode` stays as it was.
void pedia::switchView(std::function<void()> done) {
  if (!panelInfo || !panelCommanderResearch) return widget::invoke(done);
  const bool toTasks = mode == "info";
  mode = toTasks ? "research" : "info";
  panelInfo->setVisible(!toTasks);
  panelCommanderResearch->setVisible(toTasks);
  if (toTasks)
    panelCommanderResearch->callBoxes(selectedEvoId);
  else
    showEntry();
  // The icon shows where the next tap leads, not the current view.
  infoButton->changeButtonIcon(toTasks ? infoIcon : researchIcon);
  widget::invoke(done);
}

void pedia::setInfoButtonState(std::string_view state) {
  if (!infoButton) return;
  infoButton->changeButtonState(state == "hold"     ? class_button::State::Hold
                                : state == "select" ? class_button::State::Select
                                                    : class_button::State::Basic);
}

bool pedia::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  remove();
  return true;
}

// `open` drops first, so a nested call from a callback or the popup returns at once.
void pedia::remove() {
  if (!open) return;
  open = false;
  // Holds the object until the end of this method, in case a callback or the delisting releases
  // the last other owner.
  const std::shared_ptr<pedia> keep = shared_from_this();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  if (classPopup) {
    // The popup's cancel callback calls remove, so it is detached before the popup is taken down.
    classPopup->onCancel = nullptr;
    std::exchange(classPopup, nullptr)->remove();
  }
  panelCommander.reset();
  panelInfo.reset();
  panelCommanderResearch.reset();
  infoButton.reset();
  touchCover.reset();
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // A script waiting for the pedia to be built goes on once it has closed.
  widget::invoke(std::exchange(onInitCallback, nullptr));
}
