// The catch screen: the caught evo's panel, its nickname and CONTINUE.
#include "scene/battle/catchScreen.h"

#include <algorithm>
#include <array>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/stats_view.h"
#include "module/gui/widget.h"
#include "module/input/keyboard/keyboard.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"
#include "platform/utf8.h"
#include "scene/battle/battle_slots.h"

namespace {

// The panel spans 60 to either side of the display's centre, so the button column starts at 60 + 4
// = 64 to the right of it.
constexpr double panelWidth = 120;
constexpr double panelHeight = 170;
constexpr double buttonWidth = 86;
constexpr double buttonHeight = 21;
constexpr double buttonGap = 4;
constexpr double iconSide = 14;
// A nickname needs one of these letters at least. Digits, spaces and other scripts may stand
// beside it but do not suffice alone.
constexpr std::string_view nameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÄÀÁÂÃÅÆËÈÉÊÏÌÍÎÖÒÓÔÕØÜÙÚÛÇÐÑÝßäàáâãåæëèéêïìíîöòóôõøü"
    "ùúûçðñÿý";

struct Texts {
  std::string_view language, nickname, next, refusal;
};

// Each row follows the field order of Texts. The count must grow with the rows: with a count too
// high the array ends in an empty row without any compile error.
constexpr std::array<Texts, 13> texts{{
    {"EN-US", "GIVE NICKNAME", "CONTINUE", "This name cannot be used."},
    {"EN-GB", "GIVE NICKNAME", "CONTINUE", "This name cannot be used."},
    {"DE", "SPITZNAMEN VERGEBEN", "FORTFAHREN", "Dieser Name kann nicht verwendet werden."},
    {"ES", "DAR UN APODO", "CONTINUAR", "Este nombre no puede ser utilizado."},
    {"FR", "DONNER UN SURNOM", "CONTINUER", "Ce nom ne peut pas être utilisé."},
    {"IT", "DARE UN SOPRANNOME", "CONTINUA", "Questo nome non può essere utilizzato."},
    {"NL", "GEEF BIJNAAM", "GA DOOR", "Deze naam kan niet worden gebruikt."},
    {"PT-PT", "DAR ALCUNHA", "CONTINUAR", "Este nome não pode ser usado."},
    {"PT-BR", "DÊ UM APELIDO", "CONTINUAR", "Este nome não pode ser usado."},
    {"RU", "ДАТЬ ПСЕВДОНИМ", "ПРОДОЛЖИТЬ", "Это имя не может быть использовано."},
    {"SV", "GE SMEKNAMN", "FORTSÄTT", "Detta namn kan inte användas."},
    {"PL", "NADAJ PRZEZWISKO", "KONTYNUJ", "To imię nie może być używane."},
    {"TR", "LAKAP VER", "DEVAM ET", "Bu isim kullanılamaz."},
}};

const Texts& words() {
  return language_table::pick(texts, data().playerLanguage());
}

// Holds the screen weakly, so being listed here never keeps it alive; once its last owner lets go,
// current() gives nullptr without any reset.
std::weak_ptr<catchScreen>& shownScreen() {
  static std::weak_ptr<catchScreen> screen;
  return screen;
}

// True for the code points below 0x20, for 0x7f to 0x9f, and for the Unicode line and paragraph
// separators. A tab (0x09) is a control here, a space (0x20) is not.
bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

}  // namespace

// An earlier screen is removed first, without its `finish` being called. build() runs only after
// the shared_ptr exists, because shared_from_this and the buttons' weak references need an owner.
std::shared_ptr<catchScreen> catchScreen::init(Json evo, std::function<void()> finish) {
  if (const std::shared_ptr<catchScreen> earlier = current()) earlier->remove();
  std::shared_ptr<catchScreen> screen(new catchScreen(std::move(evo), std::move(finish)));
  screen->build();
  shownScreen() = screen;
  return screen;
}

std::shared_ptr<catchScreen> catchScreen::current() {
  return shownScreen().lock();
}

void catchScreen::install() {
  // The pointer returned by init is dropped here, so the slot itself holds no reference to the
  // screen.
  battle_slots::slots().steps.openCatch = [](const Json& evo, std::function<void()> onClose) {
    init(evo, std::move(onClose));
  };
}

// Does its work only when the screen is still open. No owner is left by now, so remove() must
// manage without a shared pointer to this object.
catchScreen::~catchScreen() {
  remove();
}

void catchScreen::build() {
  // Set before anything is made, since remove() does nothing while the flag is down and would
  // leave the parts standing.
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  // A key is written next, so a record of another kind is replaced by an empty object first.
  if (!record.is_object()) record = Json::object();
  record["next_lvl"] = 0;
  backdrop = class_touch_blocker::create({.background = "black"});
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  group = own;
  detailMenu =
      panel_right::init({.viewMode = "catch",
                         .monData = record,
                         .monIndex = 1,
                         .blockEscape = [](bool) { platform::console::print("missing - prevent key event"); },
                         .width = panelWidth,
                         .height = panelHeight,
                         .xPosition = d.displayCenterX - panelWidth / 2,
                         .yPosition = d.displayCenterY,
                         .anchorY = 0.5,
                         .topLeftCorner = true},
                        own);
  // The stats view has to be open before its name text can be read below.
  detailMenu->openView("stats");
  const auto* stats = dynamic_cast<const stats_view*>(detailMenu->view.get());
  // The starting name is the text the panel displays; when the view is another one or has no name
  // text, the species' name stands in.
  name = stats != nullptr && stats->monName ? stats->monName->text : speciesName();
  makeButtons();
}

// Both buttons share one column and differ only in title, icon, height and action. Their positions
// are centre - 21 - 2 and centre + 2, which are 25 apart: one button height of 21 and the gap of
// 4.
void catchScreen::makeButtons() {
  const Data& d = data();
  const double x = d.displayCenterX + panelWidth / 2 + buttonGap;
  const auto button = [&](std::string_view title, const char* icon, double y, std::function<void()> then) {
    return class_button::create(
        {.width = buttonWidth,
         .height = buttonHeight,
         .xPosition = x,
         .yPosition = y,
         .imageBackPath = "assets/images/gui/button/green_86x21",
         .pushable = true,
         .imageIconPath = icon,
         .iconWidth = iconSide,
         .iconHeight = iconSide,
         .titleText = std::string(title),
         .onTouch = [then = std::move(then)](const platform::TouchEvent&) { then(); }},
        group.get());
  };
  // The callbacks hold the screen weakly. The screen owns the buttons, so a shared pointer in them
  // would form a cycle, and a keyboard entry that arrives after the screen is gone is simply
  // dropped.
  const std::weak_ptr<catchScreen> self = weak_from_this();
  nicknameButton = button(words().nickname, "assets/images/gui/icon/button/customization_edit_14x14",
                          d.displayCenterY - buttonHeight - buttonGap / 2, [self] {
                            keyboard::init({.maxCharacters = maxCharacters,
                                            .textChacheId = "evoNameUpdate",
                                            .onEnter = [self](const std::string& text) {
                                              if (const auto screen = self.lock()) screen->nameUpdate(text);
                                            }});
                          });
  continueButton =
      button(words().next, "assets/images/button/icons/accept", d.displayCenterY + buttonGap / 2, [self] {
        if (const auto screen = self.lock()) screen->confirm();
      });
}

// Empty when no species is found for the record. Both nameUpdate and confirm rely on this text as
// the mark of "no nickname".
std::string catchScreen::speciesName() const {
  const Json* species = evo_records::speciesOf(record);
  return species != nullptr ? json::getString(*species, "evo_name") : "";
}

// Validity is tested first because the decoding below works on well-formed UTF-8. An empty entry
// fails, having no letter. Provided checkName agrees, "Bob 7" passes, "123" fails for want of a
// letter, and "A", tab, "B" fails on the tab.
bool catchScreen::nameAccepted(std::string_view entry) {
  if (!platform::utf8::isValid(entry) || !data().checkName(entry)) return false;
  const std::u32string letters = platform::utf8::decode(nameLetters);
  const std::u32string typed = platform::utf8::decode(entry);
  if (std::any_of(typed.begin(), typed.end(), isControl)) return false;
  return std::any_of(typed.begin(), typed.end(),
                     [&](char32_t c) { return letters.find(c) != std::u32string::npos; });
}

std::string_view catchScreen::refusal(std::string_view language) {
  return language_table::pick(texts, language).refusal;
}

void catchScreen::nameUpdate(const std::string& text) {
  // The object can outlive remove(), after which the panel that showName writes to is gone.
  if (!open) return;
  // An empty entry skips the test, since it means going back to the species' name. A refused one
  // leaves the earlier name in place.
  if (!text.empty() && !nameAccepted(text))
    return textboxManager::loadText({.text = std::string(words().refusal)});
  // The exact text "NICKNAME" also counts as no nickname and brings the species' name back.
  name = text.empty() || text == "NICKNAME" ? speciesName() : text;
  showName();
}

// The panel keeps the name for every later drawing of its stats view.
void catchScreen::showName() {
  detailMenu->nickname = name;
  // The open view may be of another kind or lack a name text; then only the panel's stored
  // nickname changes.
  auto* stats = dynamic_cast<stats_view*>(detailMenu->view.get());
  if (stats != nullptr && stats->monName) stats->monName->setText(name);
}

void catchScreen::confirm() {
  if (!open) return;
  // An unchanged species name sends nothing, and neither does an empty one.
  if (!name.empty() && name != speciesName()) {
    // A record without `newId` sends a null `uniqueId`.
    const Json* newId = json::find(record, "newId");
    client::send({{"action", "updateEvoNickname"},
                  {"space", "user"},
                  {"nickname", name},
                  {"uniqueId", newId != nullptr ? *newId : Json()}});
  }
  // The screen is held and `finish` copied before remove(), which may release the last other
  // reference. The callback runs last, when current() no longer gives this screen, so it may open
  // another one.
  const std::shared_ptr<catchScreen> keep = shared_from_this();
  const std::function<void()> then = finish;
  remove();
  widget::invoke(then);
}

void catchScreen::remove() {
  if (!open) return;
  // Lowered before the teardown, so a call to remove() from within it returns at once.
  open = false;
  // Keeps the object alive to the end of the function, even if a step below drops its last owner.
  // In the destructor the lock gives nullptr, which is fine as nothing here reads it.
  const std::shared_ptr<catchScreen> keep = weak_from_this().lock();
  // Clears the registration only when it is this screen's own, so a screen registered later stays
  // listed.
  if (current().get() == this) shownScreen().reset();
  nicknameButton.reset();
  continueButton.reset();
  if (detailMenu) detailMenu->remove();
  detailMenu.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  backdrop.reset();
  data().delistMenu(this);
}
