/*
 * Runs an evo offer from opening to the player's answer. build sets up the panel and the ways to
 * cancel, then makes a free offer's button at once, while a priced one waits for an inventory
 * reply that leads to priceShown. Backdrop, Escape and button end in close, which takes the screen
 * down through remove before it calls the caller's function. The list of open menus shares
 * ownership of the screen, so close and remove hold a reference of their own while they work.
 */
#include "menu/evo_detail/evo_detail.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/inventory_request.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

constexpr double buttonHeight = 22;
constexpr double buttonGap = 3;
constexpr double fundsLeft = 10;  // from the display's centre
constexpr double fundsDown = 16;  // the funds panel's bottom under the panel's top
constexpr double acceptIconSide = 14;
constexpr double coinSide = 9;
constexpr double coinShift = 3;

struct Prefix {
  std::string_view language, prefix;
};

// Each prefix ends in its own space, because chooseLabel joins the parts without one: "DE" and
// "Abc" give "Wähle Abc!".
constexpr std::array<Prefix, 12> prefixes{{
    {"EN-US", "Choose "},
    {"DE", "Wähle "},
    {"ES", "¡Elige a "},
    {"FR", "Choisis "},
    {"IT", "Scegli "},
    {"NL", "Kies voor "},
    {"PT-PT", "Escolhe "},
    {"PT-BR", "Escolha "},
    {"RU", "Выберите "},
    {"SV", "Välj "},
    {"PL", "Wybierz "},
    {"TR", "Seç "},
}};

// The priced currencies: the item that holds the balance, and its coin.
struct Currency {
  std::string_view name;
  int itemId;
  std::string_view icon;
};

constexpr std::array<Currency, 2> currencies{{
    {"Roduv", 17, "assets/images/money/currency_22"},
    {"D-Aroz", 16, "assets/images/money/currency_11"},
}};

// The match is exact, and the pointer leads into the constant table, so it stays valid. "Free" is
// not in the table and gives nullptr, which is why build tests for it first.
const Currency* pricedIn(const std::string& name) {
  const auto found = std::find_if(currencies.begin(), currencies.end(),
                                  [&](const Currency& currency) { return currency.name == name; });
  return found != currencies.end() ? &*found : nullptr;
}

// The read-only panel takes no touches itself; a tap on it must not reach the backdrop.
void swallowTouches(platform::Group& parent, double x, double y, double width, double height) {
  platform::Rect* catcher = platform::newRect(&parent, x, y, width, height);
  catcher->anchorX = 0;
  catcher->anchorY = 0;
  // Hidden but hit-testable, so it draws nothing and still gets touches; returning true marks them
  // as handled.
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->addTouchListener([](const platform::TouchEvent&) { return true; });
}

double balanceOf(int itemId) {
  return json::getNumber(json::getObject(data().userInventory, std::to_string(itemId)), "quantity");
}

}  // namespace

std::string chooseLabel(std::string_view language, std::string_view evoName) {
  return std::string(language_table::pick(prefixes, language).prefix) + std::string(evoName) + "!";
}

EvoDetailLayout EvoDetailLayout::of(double displayHeight, bool trade) {
  // An offer leaves more room than a trade view because its button stands under the panel. At a
  // display height of 200 the offer's panel is 150 high, from 25 to 175, with the button from 178
  // to 200; the trade panel is 170 high, from 15 to 185.
  const double height = trade ? std::min(displayHeight - 8, 170.0) : std::min(displayHeight - 46, 150.0);
  return {.panelHeight = height, .panelTop = (displayHeight - height) / 2};
}

std::shared_ptr<evo_detail> evo_detail::create(EvoDetailOptions options) {
  // The shared_ptr must exist before build runs, since build calls shared_from_this, which throws
  // on an object without an owner.
  std::shared_ptr<evo_detail> screen(new evo_detail(std::move(options)));
  screen->build();
  return screen;
}

std::shared_ptr<evo_detail> evo_detail::showOffered(Json evo, Json boxNum, std::function<void()> onRemove) {
  // evo is this function's own copy, so filling in full health and energy does not touch the
  // caller's data.
  if (evo.is_object()) {
    if (const Json* hp = json::find(evo, "hp")) evo["hp_left"] = *hp;
    evo["enLeft"] = 100;
  }
  return create({.evoData = std::move(evo),
                 .onRemove = std::move(onRemove),
                 .trade = true,
                 .boxNum = std::move(boxNum)});
}

evo_detail::~evo_detail() {
  remove();
}

void evo_detail::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  backdrop =
      class_touch_blocker::create({.background = "black", .touchCallback = [this] { close(onCancel); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  layout = EvoDetailLayout::of(d.displayHeight, trade);
  swallowTouches(*own, d.displayCenterX - panelWidth / 2, layout.panelTop, panelWidth, layout.panelHeight);
  panel = panel_right::init({.monData = evoData,
                             .calledFromFirstEvoMenu = true,
                             .trade = trade,
                             .blockEscape = [this](bool blocked) { panelBlocksEscape = blocked; },
                             .width = panelWidth,
                             .height = layout.panelHeight,
                             .xPosition = d.displayCenterX - panelWidth / 2,
                             .yPosition = d.displayCenterY,
                             .anchorY = 0.5,
                             .topLeftCorner = true},
                            own);
  panel->openView("stats");
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape" &&
                         !panelBlocksEscape && !panel_right::preventEsc;
    // close can release the screen's last owner, so after it the listener returns the local
    // closing and reads no member.
    if (closing) close(onCancel);
    return closing;
  });
  if (trade) return;
  const std::string kind = json::asString(currency).value_or("");
  if (kind == "Free") return makeFreeButton();
  if (pricedIn(kind) == nullptr)
    return platform::console::print("Duv offer in an unknown currency: " + json::dump(currency));
  // The balance is compared once the reply is in, so until then there is no button and no funds
  // panel. remove drops the token, and open is checked too, so that a closed screen gets no new
  // parts.
  inventoryReply = inventory_request::fetch([this] {
    inventoryReply.reset();
    if (open) priceShown();
  });
}

void evo_detail::makeButton(const std::string& label, const std::string& icon, double iconSide,
                            double iconAdjustX) {
  const Data& d = data();
  button = class_button::create({.width = buttonWidth,
                                 .height = buttonHeight,
                                 .xPosition = d.displayCenterX - buttonWidth / 2,
                                 .yPosition = layout.panelTop + layout.panelHeight + buttonGap,
                                 .imageBackPath = "assets/images/gui/button/green_92x22",
                                 .pushable = true,
                                 .imageIconPath = icon,
                                 .iconWidth = iconSide,
                                 .iconHeight = iconSide,
                                 .iconAdjustX = iconAdjustX,
                                 .titleText = label,
                                 .onTouch =
                                     [this](const platform::TouchEvent&) {
                                       // Read at the touch. A free offer leaves the flag at its
                                       // initial false, so its button accepts.
                                       if (!shortOfFunds) close(onAccept);
                                     }},
                                group.get());
}

void evo_detail::makeFreeButton() {
  const Json* species = evo_records::speciesOf(evoData);
  const std::string name = species != nullptr ? json::getString(*species, "evo_name") : "";
  makeButton(chooseLabel(data().playerLanguage(), name), "assets/images/button/icons/accept", acceptIconSide,
             0);
}

void evo_detail::priceShown() {
  const Data& d = data();
  fundsPanel = hooks::newPanelFunds({.xPosition = d.displayCenterX + fundsLeft,
                                     .yPosition = layout.panelTop + fundsDown,
                                     .anchorX = 0,
                                     .anchorY = 1},
                                    *group);
  // Not null here, because build asks for the inventory only when pricedIn knows the currency.
  const Currency& priced = *pricedIn(json::asString(currency).value_or(""));
  const std::optional<double> amount = json::asNumber(price);
  if (!amount) return platform::console::print("Duv offer without a price: " + json::dump(price));
  // An exact balance is enough: 500 against a price of 500 gives green, 499 gives red.
  shortOfFunds = balanceOf(priced.itemId) < *amount;
  const std::string colour = shortOfFunds ? "{1,0,0}" : "{0,1,0}";
  makeButton("<span color=" + colour + ">" + mon_detail_text::number(*amount) + "</span> - BUY NOW!",
             std::string(priced.icon), coinSide, coinShift);
}

void evo_detail::close(const std::function<void()>& then) {
  const auto after = then;  // the options go with the screen's last owner
  const std::shared_ptr<evo_detail> keep = shared_from_this();
  // Removal comes first, so onRemove runs before onAccept or onCancel, and those find the screen
  // already closed.
  remove();
  widget::invoke(after);
}

void evo_detail::remove() {
  if (!open) return;
  // Cleared before anything is torn down, so a call to remove from within onRemove returns at
  // once.
  open = false;
  // lock gives null in the destructor, where shared_from_this would throw.
  const std::shared_ptr<evo_detail> keep = weak_from_this().lock();
  onKeyEvent.reset();
  inventoryReply.reset();
  panel.reset();
  // The panel and the Escape listener are gone by now, but the screen is still on the list of open
  // menus while the caller's function runs.
  widget::invoke(onRemove);
  if (fundsPanel) std::exchange(fundsPanel, nullptr)->remove();
  button.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // This can drop the list's share of the screen; keep holds the object until the function
  // returns.
  data().delistMenu(this);
}
