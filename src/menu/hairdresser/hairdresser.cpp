// The hairdresser's frame: backdrop, funds, Escape, the purchase and closing.
#include "menu/hairdresser/hairdresser.h"

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "menu/hairdresser/hairdresser_rules.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace {

constexpr double fundsTop = 4;

// The look's handler stays on the link after the screen closed, so a late
// success is still stored; the screen is told only while it is open.
HandlerToken& lookHandler() {
  // One token serves all hairdresser screens, so it outlives each of them.
  static HandlerToken token;
  return token;
}

// The bought look goes into the player's record, the price off the D-Arozs,
// and the actor is drawn again facing down.
void storeLook(const Json& look, long long price) {
  Json& record = data().playerData["customization"];
  if (!record.is_object()) record = Json::object();
  // Merges the look's fields into the record; other customization fields keep their values.
  record.update(hairdresser_rules::lookFields(look));
  item_records::pay(item_records::dAroz, price, 1);
  panel_funds::setAllView();
  actor* player = actor_registry::player();
  platform::Group* parts = player != nullptr ? player->spritePartGroup.get() : nullptr;
  // Without a drawn player only the redraw is skipped; the look and the payment are already
  // stored.
  if (parts == nullptr) return;
  avatar::createSpriteLayers(*player, player->avatarRecord(), *parts);
  player->turn(1);
}

}  // namespace

// Returns a reference to one shared value, so callers can set it as well as read it; build() puts
// it back to 1 for each new screen.
int& hairdresser::menuDirection() {
  static int direction = 1;
  return direction;
}

void hairdresser::install() {
  script_screens::slots().hairdresser = [](script_screens::HairdresserOptions options) {
    // The result is dropped, as the list of open menus keeps the screen alive.
    create(std::move(options));
  };
}

std::shared_ptr<hairdresser> hairdresser::create(script_screens::HairdresserOptions options,
                                                 platform::Group* parent) {
  std::shared_ptr<hairdresser> screen(new hairdresser(std::move(options)));
  screen->build(parent);
  return screen;
}

void hairdresser::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  // The panel works on a deep copy, so trying looks leaves the player's record untouched until a
  // purchase succeeds. It gets a pointer to this member, which therefore has to outlive it.
  customData = Data::deepCopy(json::getObject(d.playerData, "customization"));
  menuDirection() = 1;
  // A tap on the backdrop counts as closing without a purchase and takes the same path as Escape.
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  panel = hairdresser_panel_commander::create({.customData = &customData,
                                               .shopData = shopData,
                                               .onBuy = [this] { buy(); },
                                               .xPosition = d.displayCenterX - panelWidth / 2,
                                               .yPosition = d.displayCenterY - panelHeight / 2,
                                               .width = panelWidth,
                                               .height = panelHeight},
                                              *own);
  panelFunds =
      panel_funds::create({.xPosition = d.displayCenterX, .yPosition = fundsTop, .anchorX = 0.5}, *own);
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

bool hairdresser::key(const platform::KeyEvent& event) {
  // Only the release of Escape is handled; any other event returns false and is left to others.
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  remove();
  return true;
}

void hairdresser::buy() {
  // Without a link the function ends before the blocker is made, so the screen stays usable.
  const auto& link = client::socket();
  if (!link) return platform::console::print("changeLookHairdresser: no game link");
  // Keeps touches off the screen while the answer is awaited; afterBuy() takes it away.
  blocker = class_touch_blocker::create({});
  // Look and price are captured by value, so what gets stored is what was requested, even if the
  // screen is gone when the answer arrives.
  const Json look = customData;
  const long long price = panel->shownPrice;
  const std::weak_ptr<hairdresser> self = weak_from_this();
  // Bound before the request is sent, so an answer cannot arrive without a handler. The weak
  // reference keeps the handler from holding a closed screen alive.
  lookHandler() = link->functionList().bind("changeLookHairdresser", [self, look, price](Json& reply) {
    // Moving the token out ends the binding with this call, and leaves the shared slot free should
    // a callback below start another purchase.
    const HandlerToken done = std::move(lookHandler());
    const bool success = json::getBool(reply, "success");
    if (success) storeLook(look, price);
    if (const std::shared_ptr<hairdresser> shown = self.lock()) shown->afterBuy(success);
  });
  Json request = hairdresser_rules::lookFields(customData);
  request["action"] = "changeLookHairdresser";
  request["space"] = "user";
  link->send(std::move(request));
}

// A refusal answers the script as a close, not as a purchase.
void hairdresser::afterBuy(bool success) {
  blocker.reset();
  // The screen may have been closed while waiting; the purchase is stored by then, but no sound or
  // callback follows.
  if (!open) return;
  if (!success) return remove();
  sound_service::playSound("buySuccess");
  const auto bought = onBuyCallback;
  // Cleared so that a purchase cannot also be reported as a close.
  onRemoveCallback = nullptr;
  close();
  if (bought) bought();
}

void hairdresser::remove() {
  if (!open) return;
  // Copied before close(), which may release the last reference to the screen.
  const auto closing = onRemoveCallback;
  close();
  if (closing) closing();
}

void hairdresser::close() {
  if (!open) return;
  open = false;
  // Unlike a weak lock, this needs a living owner, so close() must not be called from a
  // destructor.
  const std::shared_ptr<hairdresser> keep = shared_from_this();
  onKeyEvent.reset();
  panel.reset();
  panelFunds.reset();
  // The list may give up its reference here; `keep` lets the remaining lines still use the
  // members.
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
