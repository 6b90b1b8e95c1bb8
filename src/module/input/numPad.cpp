/*
 * Builds a modal number pad and keeps the amount in quantity in step with what is drawn. Buttons
 * and key presses both end in digit or erase, which edit the decimal text of the amount and then
 * call check. That compares the amount with what may be traded, sets grey and redraws. ENTER hands
 * the amount to onSelect unless grey is set, then closes through remove, as a backdrop touch and
 * Escape do. Closing runs onCancel once, while the pad's own display objects still exist, and then
 * release drops them.
 */
#include "module/input/numPad.h"

#include <algorithm>
#include <map>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"
#include "platform/runtime.h"

namespace {

const std::string iconFolder = "assets/images/gui/icon/button/";

// The word after the tradeable amount, by the player's language.
std::string tradeableWord(std::string_view language) {
  // Built on the first call and kept. std::less<> lets find take the string_view without making a
  // std::string first; a language that isn't listed gets the EN-US word.
  static const std::map<std::string, std::string, std::less<>> words = {
      {"EN-US", "tradeable"}, {"DE", "handelbar"}, {"ES", "intcmb."},       {"FR", "échangeable"},
      {"IT", "scambiabile"},  {"NL", "ruilbaar"},  {"PT-PT", "negociável"}, {"PT-BR", "negociável"},
      {"RU", "обмениваемый"}, {"SV", "bytesbar"},  {"PL", "handlowalne"},   {"TR", "takas edilebilir"},
  };
  const auto found = words.find(language);
  return found == words.end() ? words.at("EN-US") : found->second;
}

// The digit a key stands for, or -1.
int keyDigit(std::string_view name) {
  // "numPad7" is cut to "7" and gives 7, as a plain "7" does. "numPadEnter" leaves "Enter", which
  // is longer than one character, so it gives -1.
  if (name.starts_with("numPad")) name.remove_prefix(6);
  return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
}

}  // namespace

std::shared_ptr<numPad> numPad::create(NumPadOptions options, platform::Group* parent) {
  // The constructor is private, so std::make_shared can't reach it. The copy put on the open menus
  // keeps the pad alive even when the caller drops the returned pointer, until remove takes it off
  // the list.
  std::shared_ptr<numPad> made(new numPad(std::move(options)));
  data().menus.push_back(made);
  made->build(parent);
  return made;
}

numPad::~numPad() {
  // A pad destroyed while open only drops its parts; going through remove here would run onCancel
  // from a destructor.
  if (opened) release();
}

void numPad::build(platform::Group* parent) {
  // Set before anything else because check, which ends the build, does nothing on a pad that isn't
  // open.
  opened = true;
  const Data& d = data();
  // Made before the pad's own group so that the pad is drawn above it.
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  if (parent != nullptr) {
    // The parent is older than the backdrop and would lie beneath it, so it is raised. It already
    // carries the screen scale, which is why only a pad without a parent scales its own group;
    // doing both would scale twice.
    parent->toFront();
  } else {
    own->xScale = own->yScale = d.scaleN;
  }
  group = own;
  pad = class_box::create({.width = width,
                           .height = height,
                           .xPosition = d.displayCenterX,
                           .yPosition = d.displayCenterY - 10,
                           .anchorX = 0.5,
                           .anchorY = 0.5,
                           .sheetImageName = "blueBoxSheet",
                           .contentBoundaries = {3, 3, 3, 3},
                           .touchBlocker = true},
                          own);
  titleBox = class_box::create(
      {.width = width - 6, .height = 16, .xPosition = 3, .yPosition = 3, .sheetImageName = "whiteBoxSheet"},
      pad->group.get());
  const bool money = currency == "dcoin" || currency == "roduv";
  if (money) {
    const std::string icon = currency == "dcoin" ? "currency_1.png" : "currency_2.png";
    widget::atTopLeft(platform::newImage(titleBox->group.get(), "assets/images/money/" + icon), 3, 5);
  }
  amountText = pixel_font_box::newTextBox("font_7normal", "",
                                          {.width = titleBox->width - 6,
                                           .textAlign = pixel_font_box::Align::Left,
                                           .letterSpacing = 1,
                                           .wordSpacing = 3,
                                           .displayedLinesNum = 1,
                                           .layer = titleBox->group.get()});
  // With a currency the icon sits at x 3, so the amount starts at 12 to clear it.
  amountText->setPosition(money ? 12 : 3, 4, 0, 0);
  makeButtons();
  if (money) callCurrencyPanel(currency);
  setPosition(xPosition, yPosition, anchorX, anchorY);
  keyListener =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  check();  // an amount opened above the tradeable one is refused from the start
}

void numPad::makeButtons() {
  const double columns[] = {3, 24, 45};
  const double rows[] = {22, 41, 60};
  // The rows run from the bottom up, as on a calculator: 1 gets column 3 and row 60, 9 gets column
  // 45 and row 22. The 0 key is 39 wide, so it ends at 42, level with the right edge of the middle
  // column (24 + 18).
  for (int n = 1; n <= 9; ++n) makeButton(std::to_string(n), columns[(n - 1) % 3], rows[2 - (n - 1) / 3], 18);
  makeButton("0", 3, 79, 39);
  makeButton("del", 45, 79, 18);
  // The buttons were added as 1 to 9, 0, del. Turning just the first ten moves index 9 to the
  // front, so buttons[n] is the key for digit n and del stays at index 10.
  std::rotate(buttons.begin(), buttons.begin() + 9, buttons.begin() + 10);  // 0 first
  enterButton = class_button::create({.width = 60,
                                      .height = 16,
                                      .xPosition = pad->width / 2,
                                      .yPosition = pad->height + 4,
                                      .anchorX = 0.5,
                                      .imageBackPath = "assets/images/gui/button/green_60x16",
                                      .pushable = true,
                                      .titleText = "ENTER",
                                      .titleFont = titleFont,
                                      .touchSound = "tap3",
                                      .onTouch = [this](const platform::TouchEvent&) { enter(); }},
                                     pad->group.get());
}

// The id picks both the picture and the action. It must be "del" or a single digit, since the
// touch handler takes the value from its first character. The handler holds its own copy of the id
// because it outlives this call.
void numPad::makeButton(const std::string& id, double x, double y, double buttonWidth) {
  const bool isDelete = id == "del";
  buttons.push_back(class_box::create({.width = buttonWidth,
                                       .height = 16,
                                       .xPosition = x,
                                       .yPosition = y,
                                       .sheetImageName = "whiteBoxSheet",
                                       .onTouchEnd =
                                           [this, id, isDelete] {
                                             if (isDelete)
                                               erase();
                                             else
                                               digit(id[0] - '0');
                                           },
                                       .touchSound = true},
                                      pad->group.get()));
  const double iconX = id == "4" ? 2 : isDelete ? 2.5 : 1.5;
  widget::atTopLeft(platform::newImage(buttons.back()->group.get(), iconFolder + id + "_14x14.png"), iconX,
                    isDelete ? 0.5 : 1);
}

void numPad::callCurrencyPanel(const std::string& kind) {
  const Data& d = data();
  const Untradeable held = untradeable();
  const bool extra = held.permanent > 0 || held.temporary > 0;
  // The taller panel makes room for the tradeable line, which appears only if part of the balance
  // is held back. The balance is read once here and isn't refreshed while the pad is open, unlike
  // the limit in check.
  const double panelHeight = extra ? 29 : 17;
  currencyPanel = class_box::create({.width = 70,
                                     .height = panelHeight,
                                     .xPosition = d.displayCenterX + width / 2 + 4,
                                     .yPosition = (d.displayHeight - height) / 2 - 5,
                                     .anchorY = 1,
                                     .sheetImageName = "blueBoxSheet",
                                     .contentBoundaries = {4, 4, 4, 4}},
                                    group.get());
  platform::Group* content = currencyPanel->contentGroup;
  platform::Image* icon = platform::newImageRect(
      content, "assets/images/money/" + std::string(kind == "dcoin" ? "currency_11.png" : "currency_22.png"),
      9, 9);
  widget::atTopLeft(icon, 0, 0);
  const double balance = json::getNumber(json::getObject(d.userInventory, itemId()), "quantity");
  balanceText = pixel_font_box::newTextBox(
      "font_5normal_outlined", tools::addCommas(balance),
      {.textAlign = pixel_font_box::Align::Left, .letterSpacing = -1, .layer = content});
  balanceText->setPosition(12, 0, 0, 0);
  balanceText->drawText();
  if (!extra) return;
  const std::string line =
      tools::addCommas(static_cast<double>(tradeable())) + " " + tradeableWord(d.playerLanguage());
  tradeableText = pixel_font_box::newTextBox("font_5normal_box", line,
                                             {.width = 35,
                                              .textAlign = pixel_font_box::Align::Left,
                                              .letterSpacing = 1,
                                              .lineHeight = 7,
                                              .displayedLinesNum = 2,
                                              .layer = currencyPanel->group.get()});
  tradeableText->setPosition(15, 12, 0, 0);
  tradeableText->drawText();
}

std::string numPad::itemId() const {
  // Any other currency gives an empty id, which check takes as "no limit".
  return currency == "dcoin" ? "16" : currency == "roduv" ? "17" : "";
}

numPad::Untradeable numPad::untradeable() const {
  const std::string id = itemId();
  Untradeable held{.permanent =
                       json::getInt(json::getObject(untradeableData, "untradeableItemsPermanent"), id)};
  // The temporary entries add up: 5 permanent with entries of 3 and 2 makes 10 held back, so a
  // balance of 100 leaves 90 tradeable.
  for (const Json& entry : json::asList(json::getArray(untradeableData, "untradeable72")))
    held.temporary += json::getInt(json::getObject(entry, "untradeable_items"), id);
  return held;
}

long long numPad::tradeable() const {
  const long long balance = json::getInt(json::getObject(data().userInventory, itemId()), "quantity");
  const Untradeable held = untradeable();
  // This can fall below zero when more is held back than the balance shows; then even an amount of
  // 0 is refused.
  return balance - held.permanent - held.temporary;
}

void numPad::setPosition(double x, double y, double ax, double ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax, ay});
}

void numPad::digit(int value) {
  const std::string written = std::to_string(quantity);
  // Appending to the text and parsing it again drops a leading zero: "0" and 5 give "05", which is
  // 5. At seven digits a further one is ignored, which also keeps stoll within range.
  if (written.size() < maxDigits) quantity = std::stoll(written + static_cast<char>('0' + value));
  check();
}

void numPad::erase() {
  const std::string written = std::to_string(quantity);
  // 123 becomes 12. A single digit becomes 0, because stoll would throw on the empty text that is
  // left.
  quantity = written.size() > 1 ? std::stoll(written.substr(0, written.size() - 1)) : 0;
  check();
}

// The amount typed, not the one the pad opened with, is checked.
void numPad::check() {
  // After closing, enterButton and amountText are null, so a late digit or erase must not get past
  // this point.
  if (!opened) return;
  // The limit itself is allowed: with 90 tradeable, 90 passes and 91 turns grey. The inventory is
  // read again at each check.
  const bool above = !itemId().empty() && tradeable() < quantity;
  grey = above;
  enterButton->setGrayScale(above);
  showAmount(above);
}

void numPad::showAmount(bool red) {
  const std::string colour = red ? "{1,0.2,0.2}" : "{0,0,0}";
  amountText->setText("<span color=" + colour + ">" + std::to_string(quantity) + "</span>");
  amountText->drawText();
}

void numPad::enter() {
  if (grey) return;
  // onSelect may close the pad or drop the other owners, so this reference keeps the object alive
  // for the remove that follows. onSelect runs before onCancel.
  const auto keep = shared_from_this();
  widget::invoke(onSelect, quantity);
  remove();
}

bool numPad::key(const platform::KeyEvent& event) {
  // Escape acts on release and the editing keys on the other phase, so one press and release
  // doesn't edit twice. The result is false even for keys the pad has used.
  if (event.phase == platform::KeyPhase::Up) {
    if (event.keyName == "escape") remove();
    return false;
  }
  const int value = keyDigit(event.keyName);
  if (value >= 0) {
    digit(value);
  } else if (event.keyName == "deleteBack") {
    erase();
  } else {
    // Other keys change nothing but still compare the amount with the current inventory.
    check();
  }
  return false;
}

void numPad::remove() {
  if (!opened) return;
  // Cleared before onCancel runs, so a callback that calls remove again returns at once instead of
  // closing twice.
  opened = false;
  // Taking the pad off the menus may drop its last other owner; this keeps it alive until release
  // has finished. lock gives null where shared_from_this would throw.
  const std::shared_ptr<numPad> keep = weak_from_this().lock();
  backdrop.reset();
  widget::invoke(onCancel);
  keyListener.reset();
  std::erase_if(data().menus, [this](const auto& menu) { return menu.get() == this; });
  release();
}

void numPad::release() {
  opened = false;
  backdrop.reset();
  keyListener.reset();
  // Texts go before the boxes whose groups they are drawn in, and the pad's own group goes last.
  // Called from remove, the backdrop and key listener are already gone; called from the
  // destructor, they are dropped here.
  tradeableText.reset();
  balanceText.reset();
  amountText.reset();
  currencyPanel.reset();
  enterButton.reset();
  buttons.clear();
  titleBox.reset();
  pad.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}
