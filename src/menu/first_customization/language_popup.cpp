// The language popup's flags and the choice of a language.
#include "menu/first_customization/language_popup.h"

#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

// Virtual pixels.
constexpr double inset = 3;
constexpr double whiteWidth = 102;
constexpr double whiteHeight = 90;
constexpr double flagSide = 16;
constexpr double flagLeft = 6;
constexpr double flagTop = 6;
constexpr double columnStep = 24;
constexpr double rowStep = 28;
constexpr double labelRight = 8;  // the code's centre from the flag's top left corner
constexpr double labelBelow = 20;
constexpr size_t perRow = 4;

// Wraps the text in colour markup without escaping it, so it suits plain codes such as "PT-BR"; a
// text with its own angle brackets would mix with the markup.
std::string inGrey(std::string_view text) {
  return "<span color={0.5,0.5,0.5}>" + std::string(text) + "</span>";
}

}  // namespace

std::shared_ptr<language_popup> language_popup::create(LanguagePopupOptions options) {
  // The object is owned by a shared_ptr before build() runs, because build() calls
  // shared_from_this(), which throws in a constructor.
  std::shared_ptr<language_popup> popup(new language_popup(std::move(options)));
  popup->build();
  return popup;
}

language_popup::~language_popup() {
  remove();
}

std::string language_popup::languageOf(std::string_view code) {
  return code == "EN" ? "EN-US" : std::string(code);
}

std::string language_popup::flagImage(std::string_view language) {
  // Undoes languageOf() for the one code that differs: "EN-US" gives the path ending in "EN",
  // while "PT-BR" passes unchanged.
  return "assets/images/gui/flags/" + std::string(language == "EN-US" ? "EN" : language);
}

void language_popup::build() {
  openShell(shared_from_this(), width, height);
  whiteBox = class_box::create({.width = whiteWidth,
                                .height = whiteHeight,
                                .xPosition = inset,
                                .yPosition = inset,
                                .sheetImageName = "whiteBoxSheet"},
                               back->group.get());
  makeFlags();
}

void language_popup::makeFlags() {
  platform::Group* inner = whiteBox->group.get();
  for (size_t k = 0; k < codes.size(); ++k) {
    // Codes fill the rows from the left, four to a row. "NL" has k = 5, so column 1 and row 1: x =
    // 6 + 24 = 30, y = 6 + 28 = 34, with its label centred at (38, 54).
    const double x = flagLeft + columnStep * static_cast<double>(k % perRow);
    const double y = flagTop + rowStep * static_cast<double>(k / perRow);
    // The view points into the static `codes` array, so the copy captured by onTouch stays valid
    // for as long as the button exists.
    const std::string_view code = codes[k];
    flags[k] = class_button::create({.width = flagSide,
                                     .height = flagSide,
                                     .xPosition = x,
                                     .yPosition = y,
                                     .imageBackPath = "assets/images/gui/flags/" + std::string(code),
                                     .pushable = true,
                                     .fade = true,
                                     .onTouch = [this, code](const platform::TouchEvent&) { choose(code); }},
                                    inner);
    labels[k] = pixel_font_box::newTextBox("font_4normal", inGrey(std::string(code)), {.layer = inner});
    labels[k]->setPosition(x + labelRight, y + labelBelow, 0.5, 0.5);
    labels[k]->drawText();
  }
}

void language_popup::choose(std::string_view code) {
  // A choice after closing must neither send nor store anything.
  if (!open) return;
  // remove() takes the popup off the open menus, which may hold the last reference; this one keeps
  // the object alive until the function returns.
  const std::shared_ptr<language_popup> keep = shared_from_this();
  const std::string language = languageOf(code);
  client::send({{"action", "updateUserLanguage"}, {"space", "user"}, {"language", language}});
  Json& player = data().playerData;
  if (!player.is_object()) player = Json::object();
  if (!player["preferences"].is_object()) player["preferences"] = Json::object();
  player["preferences"]["user_language"] = language;
  // The opener redraws after the new language is stored, so texts looked up by the player's
  // language already come out in it.
  if (selfRef != nullptr) selfRef->refreshLanguage();
  remove();
}

void language_popup::remove() {
  if (!open) return;
  // Cleared before anything is torn down, so a nested call, or the later one from the destructor,
  // returns at once.
  open = false;
  const std::shared_ptr<language_popup> keep = weak_from_this().lock();  // none while destroyed
  // Labels and flags were built inside the white box's group, so they go before the box, and the
  // box before the shell that holds it.
  for (auto& label : labels) label.reset();
  for (auto& flag : flags) flag.reset();
  whiteBox.reset();
  closeShell();
}
