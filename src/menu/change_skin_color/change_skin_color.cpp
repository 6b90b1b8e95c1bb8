// The solarium's arrows, its accept button and the payment.
#include "menu/change_skin_color/change_skin_color.h"

#include <array>
#include <utility>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/first_customization/avatar_steps.h"
#include "menu/inventory/panel_funds.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/script/script_screens.h"

namespace {

// Virtual pixels.
constexpr double rightArrowX = 76;
// The button is 92 wide, 4 less than the box, and hangs directly below it.
constexpr double acceptWidth = 92;
constexpr double acceptHeight = 22;
constexpr double coinSide = 9;
constexpr double coinRight = 3;

struct Texts {
  std::string_view language, title, accept;
};
constexpr std::array<Texts, 12> texts{{
    {"EN-US", "Choose skin color", "Accept"},
    {"DE", "Hautfarbe wählen", "Annehmen"},
    {"ES", "Elige el color de piel", "Aceptar"},
    {"FR", "Choisis ta couleur de peau", "Accepter"},
    {"IT", "Scegli il colore della pelle", "Accetta"},
    {"NL", "Kies je huidskleur", "Accepteren"},
    {"PT-PT", "Escolhe a cor da pele", "Aceitar"},
    {"PT-BR", "Escolha a cor da pele", "Aceitar"},
    {"RU", "Выбери цвет кожи", "Принять"},
    {"SV", "Välj hudfärg", "Acceptera"},
    {"PL", "Wybierz kolor skóry", "Akceptuj"},
    {"TR", "Ten rengini seç", "Kabul et"},
}};

const Texts& words() {
  return language_table::pick(texts, data().playerLanguage());
}

// The cast drops any fraction for the text and the local payment, while acceptState() compares
// with the uncast price.
long long price() {
  return static_cast<long long>(data().solariumPrice);
}

// Reads the player's stored record, not the working copy, so it keeps its value while the arrows
// change the preview. A missing skin counts as 1.
long long wornSkin() {
  return json::getInt(json::getObject(data().playerData, "customization"), "skin_color", 1);
}

}  // namespace

std::shared_ptr<change_skin_color> change_skin_color::create(ChangeSkinColorOptions options) {
  std::shared_ptr<change_skin_color> screen(new change_skin_color(std::move(options)));
  screen->build();
  return screen;
}

void change_skin_color::install() {
  // The new screen isn't kept here: listing it among the menus is what keeps it alive. The slot's
  // options give no updateSprite, so that callback stays empty.
  script_screens::slots().changeSkinColor = [](script_screens::SkinColorOptions options) {
    create({.totalDcoin = std::move(options.totalDcoin),
            .onRemoveCallback = std::move(options.onRemoveCallback)});
  };
}

change_skin_color::~change_skin_color() {
  remove();
}

void change_skin_color::build() {
  // The frame comes first because it fills customData, which acceptText() below reads to choose
  // its colour.
  buildFrame(shared_from_this(), words().title, boxWidth, rightArrowX, [this](int step) { stepSkin(step); });
  const Data& d = data();
  acceptButton = class_button::create({.width = acceptWidth,
                                       .height = acceptHeight,
                                       .xPosition = d.displayCenterX,
                                       .yPosition = boxTop() + boxHeight,
                                       .anchorX = 0.5,
                                       .imageBackPath = "assets/images/gui/button/green_92x22",
                                       .pushable = true,
                                       .imageIconPath = "assets/images/money/currency_11",
                                       .iconWidth = coinSide,
                                       .iconHeight = coinSide,
                                       .iconAdjustX = coinRight,
                                       .titleText = acceptText(),
                                       .onTouch = [this](const platform::TouchEvent&) { accept(); }},
                                      group.get());
  // Called after the button exists, so that it also sets the button's grey state for the first
  // time.
  setView();
}

// Too poor is tested before same skin. At a price of 50, a balance of 40 is tooPoor whatever skin
// is shown, while exactly 50 is enough. The balance is the one given at opening, and a value that
// isn't a number counts as 0.
change_skin_color::AcceptState change_skin_color::acceptState() const {
  if (json::asNumber(totalDcoin).value_or(0) < data().solariumPrice) return AcceptState::tooPoor;
  if (json::getInt(customData, "skin_color", 1) == wornSkin()) return AcceptState::sameSkin;
  return AcceptState::payable;
}

// The price is red when too high, white for the worn skin and green when payable: a price of 50 in
// English reads "50 Accept!" with a green 50.
std::string change_skin_color::acceptText() const {
  const std::string amount = std::to_string(price());
  const std::string word = std::string(words().accept) + "!";
  switch (acceptState()) {
    case AcceptState::tooPoor:
      return "<span color={1,0,0}>" + amount + "</span>" + word;
    case AcceptState::sameSkin:
      return "<span color={1,1,1}>" + amount + "</span> " + word;
    case AcceptState::payable:
      break;
  }
  return "<span color={0,1,0}>" + amount + "</span> " + word;
}

// Each step can change the state, so the button is updated along with the preview. Stepping back
// to the worn skin greys it again.
void change_skin_color::setView() {
  if (acceptButton) {
    acceptButton->setGrayScale(acceptState() != AcceptState::payable);
    acceptButton->updateText(acceptText());
  }
  look_picker::setView();
}

// Only the working copy changes, so closing without paying leaves the player's look as it was.
void change_skin_color::stepSkin(int step) {
  customData["skin_color"] = avatar_steps::wrap(json::getInt(customData, "skin_color", 1), step, skins);
  setView();
}

void change_skin_color::accept() {
  // The blocker also marks a payment under way: while it exists, a second accept does nothing.
  if (acceptState() != AcceptState::payable || blocker) return;
  // The link is checked before the blocker is made, so that without one the screen stays usable.
  const auto& link = client::socket();
  if (!link) return platform::console::print("payForSolarium: no game link");
  blocker = class_touch_blocker::create({.background = "black"});
  // The handler is bound before the request is sent, so it is in place for the reply. It holds a
  // raw this, which is why remove() drops the token.
  paymentReply = link->functionList().bind("payForSolarium", [this](Json& reply) { paid(reply); });
  link->send({{"action", "payForSolarium"}, {"space", "user"}});
}

// A refused payment skips onChange(), so no skin is stored and no price is taken from the shown
// balance.
void change_skin_color::paid(const Json& reply) {
  const std::shared_ptr<change_skin_color> keep = shared_from_this();
  // Moving the token out keeps the running handler bound while remove() clears paymentReply. It is
  // destroyed before keep, so the screen outlives its handler.
  const HandlerToken done = std::move(paymentReply);  // unbound once this reply is handled
  if (json::getBool(reply, "success")) onChange();
  blocker.reset();
  remove();
}

void change_skin_color::onChange() {
  look_picker_store::storeLook(customData);
  // The server has taken the price; the shown balances follow.
  item_records::pay(item_records::dAroz, price(), 1);
  panel_funds::setAllView();
  // The turn has to follow storeLook(), which puts the actor back into its earlier pose.
  if (actor* player = actor_registry::player()) player->turn(1);
  widget::invoke(updateSprite);
}

// The flag goes first, so a call from within onRemoveCallback returns at once.
void change_skin_color::remove() {
  if (!open) return;
  open = false;
  const std::shared_ptr<change_skin_color> keep = weak_from_this().lock();  // none while destroyed
  widget::invoke(onRemoveCallback);
  // With the token gone, a late reply can't reach a closed screen. After paid() it is already
  // empty.
  paymentReply = {};
  blocker.reset();
  acceptButton.reset();
  removeFrame();
}
