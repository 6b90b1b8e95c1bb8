// The colour popup's swatches and its writes into the opener's record.
#include "menu/first_customization/color_popup.h"

#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/spriteColors.h"

namespace {

// Virtual pixels.
constexpr double inset = 3;  // the box's content margins
constexpr double headlineMiddle = 6;
constexpr double eyeSide = 12;
constexpr double whiteTop = 12;  // below the top of the content
// The white box fills the popup inside its margins: 3 + 62 + 3 makes the width of 68, and 3 + 12 +
// 58 + 3 the height of 76, so a change here needs the header's sizes changed too.
constexpr double whiteWidth = 62;
constexpr double whiteHeight = 58;
constexpr double swatchSide = 12;
constexpr double swatchLeft = 6;
constexpr double swatchTop = 4;
constexpr double swatchStep = 18;
constexpr int perRow = 3;

struct Headlines {
  std::string_view language, hair, eyes;
};
constexpr std::array<Headlines, 12> headlines{{
    {"EN-US", "Hair", "Eyes"},
    {"DE", "Haare", "Augen"},
    {"ES", "Pelo", "Ojos"},
    {"FR", "Cheveux", "Yeux"},
    {"IT", "Capelli", "Occhi"},
    {"NL", "Haar", "Ogen"},
    {"PT-PT", "Cabelo", "Olhos"},
    {"PT-BR", "Cabelo", "Olhos"},
    {"RU", "Волосы", "Глаза"},
    {"SV", "Hår", "Ögon"},
    {"PL", "Włosy", "Oczy"},
    {"TR", "Saç", "Gözler"},
}};

// `which` is an entry of eyeChoices, so the images needed are eyes_both, eyes_left and eyes_right.
std::string eyeIcon(std::string_view which) {
  return "assets/images/gui/icon/button/eyes_" + std::string(which);
}

}  // namespace

// build() calls shared_from_this(), which works only once a shared_ptr owns the popup, so it can't
// run in the constructor.
std::shared_ptr<color_popup> color_popup::create(ColorPopupOptions options) {
  std::shared_ptr<color_popup> popup(new color_popup(std::move(options)));
  popup->build();
  return popup;
}

color_popup::~color_popup() {
  remove();
}

// openShell() comes first because the headline, eye button and white box are all put into the
// group of `back`.
void color_popup::build() {
  openShell(shared_from_this(), width, height);
  platform::Group* own = back->group.get();
  const Headlines& words = language_table::pick(headlines, data().playerLanguage());
  headline = pixel_font_box::newTextBox(
      "font_5normal_outlined", std::string(mode == "eyes" ? words.eyes : words.hair), {.layer = own});
  headline->setPosition(width / 2, inset + headlineMiddle, 0.5, 0.5);
  headline->drawText();
  if (mode == "eyes")
    eyeButton = class_button::create({.width = eyeSide,
                                      .height = eyeSide,
                                      .xPosition = inset,
                                      .yPosition = inset,
                                      .imageBackPath = "assets/images/gui/button/green_12x12",
                                      .pushable = true,
                                      .imageIconPath = eyeIcon(selectedEyes()),
                                      .onTouch = [this](const platform::TouchEvent&) { nextEyes(); }},
                                     own);
  whiteBox = class_box::create({.width = whiteWidth,
                                .height = whiteHeight,
                                .xPosition = inset,
                                .yPosition = inset + whiteTop,
                                .sheetImageName = "whiteBoxSheet"},
                               own);
  makeSwatches();
}

void color_popup::makeSwatches() {
  const spriteColors::Palette& palette = mode == "eyes" ? spriteColors::eyes() : spriteColors::hair();
  for (int i = 1; i <= spriteColors::paletteSize; ++i) {
    // Swatch 6 gets column 5 % 3 = 2 and row 5 / 3 = 1, so it stands at x 6 + 18 * 2 = 42 and y 4
    // + 18 * 1 = 22 in the white box.
    const int column = (i - 1) % perRow;
    const int row = (i - 1) / perRow;
    swatches[static_cast<size_t>(i - 1)] =
        class_button::create({.width = swatchSide,
                              .height = swatchSide,
                              .xPosition = swatchLeft + swatchStep * column,
                              .yPosition = swatchTop + swatchStep * row,
                              .imageBackPath = "assets/images/gui/colors/base",
                              .setColor = palette[static_cast<size_t>(i - 1)],
                              .onTouch = [this, i](const platform::TouchEvent&) { choose(i); }},
                             whiteBox->group.get());
  }
}

// Changes only which eyes the next choice writes; the record stays as it is. The button exists in
// mode "eyes" alone, hence the test.
void color_popup::nextEyes() {
  eyeChoice = (eyeChoice + 1) % eyeChoices.size();
  if (eyeButton) eyeButton->changeButtonIcon(eyeIcon(selectedEyes()));
}

void color_popup::writeEyes(Json& record, int index) const {
  if (!record.is_object()) record = Json::object();
  // Each test excludes the opposite eye, so "both" passes the two of them and writes both keys.
  if (selectedEyes() != "right") record["eye_color_left"] = index;
  if (selectedEyes() != "left") record["eye_color_right"] = index;
}

// `index` must be 1 to 9, as it is used unchecked to look up the hair colour name. Without a
// record, or once closed, the call does nothing.
void color_popup::choose(int index) {
  if (!open || customData == nullptr) return;
  // Holds the popup until the end of the call, since the callbacks or remove() may let go of its
  // last other owner.
  const std::shared_ptr<color_popup> keep = shared_from_this();
  if (!customData->is_object()) *customData = Json::object();
  if (mode == "eyes") {
    writeEyes(*customData, index);
    if (hairdresserCustomData != nullptr) writeEyes(*hairdresserCustomData, index);
    if (selfRef != nullptr) selfRef->refreshEyeColor();
  } else {
    (*customData)["hair_color"] = std::string(spriteColors::hairColorNames[static_cast<size_t>(index - 1)]);
    if (selfRef != nullptr) selfRef->refreshHairColor();
  }
  // The record is written before the owner is called, because the owner redraws its swatch and
  // preview from that same record.
  if (selfRef != nullptr) selfRef->setView();
  widget::invoke(onSelect);
  remove();
}

void color_popup::remove() {
  if (!open) return;
  // Cleared before the teardown, so a nested or second call returns at once. This also lets the
  // destructor call remove() after a normal close.
  open = false;
  const std::shared_ptr<color_popup> keep = weak_from_this().lock();  // none while destroyed
  // The swatches go before the white box whose group they were made in, and the shell goes last.
  for (auto& swatch : swatches) swatch.reset();
  eyeButton.reset();
  whiteBox.reset();
  headline.reset();
  closeShell();
}
