/*
 * Opens and closes the storage screen and fills the slots through which other code reaches it.
 * build() enters the screen in the menu list, then makes the backdrop, the cell module, the party
 * bar and the box panel, and asks the server for the stored evos last. remove() takes all of it
 * down and answers the opener at the very end. The `open` flag guards both ways: current() stops
 * returning a screen as soon as it starts closing, and a repeated remove() returns at once.
 */
#include "menu/storage/storage.h"

#include <utility>

#include "data/data.h"
#include "menu/storage/mon_box.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/screen_slots.h"

namespace {

constexpr double panelWidth = 220;
constexpr double boxHeight = 110;
constexpr double barHeight = 40;

// Weak, so this lookup never keeps a closed screen alive; the menu list holds an owning pointer
// while the screen is open.
std::weak_ptr<storage>& shown() {
  static std::weak_ptr<storage> screen;
  return screen;
}

}  // namespace

std::shared_ptr<storage> storage::create(std::function<void()> callback) {
  // The object must belong to a shared_ptr before build() runs, because build() calls
  // shared_from_this().
  std::shared_ptr<storage> made(new storage(std::move(callback)));
  made->build();
  return made;
}

storage* storage::current() {
  const std::shared_ptr<storage> screen = shown().lock();
  return screen && screen->open ? screen.get() : nullptr;
}

storage::~storage() {
  remove();
}

void storage::build() {
  // Set before anything else, as activateKeyEvent() refuses to listen on a screen that is not
  // open.
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  shown() = weak_from_this();
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  touchBlocker = class_touch_blocker::create({.background = "black",
                                              .alpha = 0.5,
                                              .width = d.displayWidth,
                                              .height = d.displayHeight,
                                              .touchCallback = [this] { remove(); }},
                                             own);
  // Opened ahead of the party bar and the box panel, whose cells rely on it. The callback lets it
  // switch this screen's Escape listener off and on again.
  menu_storage::open(*own, [this](bool on) { activateKeyEvent(on); });
  partybar = partybar::create({.xPosition = d.displayCenterX,
                               .yPosition = d.displayHeight + 1,
                               .anchorX = 0.5,
                               .anchorY = 1,
                               .width = panelWidth,
                               .height = barHeight},
                              *own);
  panelStorage = panel_storage::create({.xPosition = d.displayCenterX,
                                        .yPosition = d.displayCenterY - boxHeight / 2,
                                        .anchorX = 0.5,
                                        .anchorY = 0,
                                        .width = panelWidth,
                                        .height = boxHeight},
                                       *own);
  // The bar and the panel joined the group after the cell module was opened, so the cells are
  // raised once both exist.
  menu_storage::raiseCells();
  menu_storage::resetAllView();
  client::send({{"action", "getUserStorage"}});
  activateKeyEvent(true);
}

void storage::activateKeyEvent(bool on) {
  // Dropping the old listener first means that repeated calls never leave two of them.
  onKeyEvent.reset();
  if (!on || !open) return;
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // Kept in a local because remove() may release this listener and the screen; the return then
    // reads neither.
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) remove();
    return closing;
  });
}

void storage::setPosition(double x, double y, double anchorX, double anchorY) {
  const Data& d = data();
  if (group) widget::setPosition(*group, d.contentWidth, d.contentHeight, {x, y, anchorX, anchorY});
}

void storage::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void storage::remove() {
  if (!open) return;
  open = false;
  // delistMenu() may drop the last owner while members are still in use. Called from the
  // destructor, lock() gives null, which is fine here.
  const std::shared_ptr<storage> keep = weak_from_this().lock();
  onKeyEvent.reset();
  Data& d = data();
  d.delistMenu(this);
  touchBlocker.reset();
  panelStorage.reset();
  partybar.reset();
  menu_storage::close();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Taken out of the member so it can run only once, and called last, so an opener that starts
  // another storage at once finds this one closed.
  const std::function<void()> done = std::exchange(callback, nullptr);
  if (d.storageObject.get() == this) d.storageObject.reset();
  if (done) done();
}

namespace storage_module {
namespace {

// A second storage over the first is refused; the opener is answered at once.
std::shared_ptr<Menu> openStorage(std::function<void()> onClosed) {
  if (storage* open = storage::current()) {
    platform::console::print("Storage: the storage screen is open already");
    if (onClosed) onClosed();
    return open->shared_from_this();
  }
  return storage::create(std::move(onClosed));
}

}  // namespace

void install() {
  screen_slots::slots().screens.newStorage = openStorage;
  hooks::EvoPanel& panel = hooks::slots().evoPanel;
  panel.monBoxStorage = [] { return menu_storage::module().storage; };
  panel.replaceStorageEvo = menu_storage::replaceStorageEvo;
  panel.redrawStorageGrid = [] {
    // Looked up at each call, so a redraw after the screen has closed does nothing.
    if (storage* open = storage::current()) open->panelStorage->setView();
  };
}

}  // namespace storage_module
