#include "module/input/keyboard/keyboard.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/input/keyboard/layouts.h"
#include "module/input/keyboard/pixel_keyboard.h"
#include "module/input/keyboard/system_entry.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/services.h"
#include "platform/utf8.h"

namespace keyboard {

namespace {

const std::string english = "EN-US";

std::map<std::string, std::string, std::less<>>& textCache() {
  static std::map<std::string, std::string, std::less<>> cache;
  return cache;
}

// Open keyboards in opening order; hotKeysOff holds while any is open.
std::vector<Keyboard*>& openKeyboards() {
  static std::vector<Keyboard*> open;
  return open;
}

// The keyboard language of the run, set at the first opening.
std::string runLanguage() {
  Data& d = data();
  if (d.keyboardLanguage.empty()) {
    const Json& preferences = json::getObject(d.playerData, "preferences");
    for (const std::string& choice :
         {json::getString(preferences, "keyboard_language"), json::getString(preferences, "user_language"),
          d.presetLanguage, english}) {
      if (choice.empty()) continue;
      d.keyboardLanguage = choice;
      break;
    }
  }
  if (layouts::opensAsEnglish(d.keyboardLanguage)) d.keyboardLanguage = english;
  return d.keyboardLanguage;
}

// A pasted text on one line, without control characters.
std::string pastable(std::string_view text) {
  std::u32string kept;
  for (const char32_t c : platform::utf8::decode(text))
    if (c >= U' ' && c != U'\x7f') kept.push_back(c);
  return platform::utf8::encode(kept);
}

}  // namespace

void init(Options options) {
  const bool english = options.showPasteButton;
  const std::string language = runLanguage();
  auto made = std::make_shared<Keyboard>(std::move(options), english ? "EN-US" : language);
  data().menus.push_back(made);
  made->open();
}

Keyboard* current() {
  return openKeyboards().empty() ? nullptr : openKeyboards().back();
}

std::optional<std::string> cachedText(std::string_view key) {
  const auto found = textCache().find(key);
  if (found == textCache().end()) return std::nullopt;
  return found->second;
}

void clearTextCache() {
  textCache().clear();
}

Keyboard::Keyboard(Options options, std::string language)
    : Options(std::move(options)), keyboardLanguage(std::move(language)) {}

Keyboard::~Keyboard() {
  if (!opened) return;
  opened = false;
  leave();
  release();
}

void Keyboard::open() {
  opened = true;
  openKeyboards().push_back(this);
  data().hotKeysOff = true;
  const Data& d = data();
  custom = d.deviceSettings.keyboardType == "custom";
  if (custom) backdrop = class_touch_blocker::create({.touchCallback = [this] { cancel(text()); }});
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  group = own;
  if (custom)
    mode = std::make_unique<PixelKeyboard>(*this);
  else
    mode = std::make_unique<SystemEntry>(*this);
  if (d.isMobile && showPasteButton) makePasteKey();
  makePreview();
}

std::string Keyboard::openingText() const {
  return cachedText(textChacheId).value_or(initialText);
}

void Keyboard::confirm(const std::string& text) {
  if (!opened) return;
  const auto keep = shared_from_this();
  if (!textChacheId.empty()) textCache().erase(textChacheId);
  widget::invoke(onEnter, platform::utf8::trim(text));
  remove();
}

void Keyboard::cancel(const std::string& text) {
  if (!opened) return;
  const auto keep = shared_from_this();
  if (!textChacheId.empty()) textCache()[textChacheId] = text;
  widget::invoke(onCancel, text);
  remove();
}

void Keyboard::paste() {
  const std::optional<std::string> clip = platform::clipboard().text();
  if (!clip || !mode) return;
  const std::string pasted = pastable(*clip);
  if (!pasted.empty()) mode->paste(pasted);
}

void Keyboard::makePasteKey() {
  pasteKey = class_box::create({.width = 60,
                                .height = 16,
                                .xPosition = 2,
                                .yPosition = mode->pasteKeyY(),
                                .sheetImageName = "mon_box_selected_sheet",
                                .onEnded = [this](const platform::TouchEvent&) { paste(); },
                                .touchSound = true,
                                .outsideBounds = true},
                               group.get());
  platform::Group* key = pasteKey->group.get();
  platform::Image* icon = widget::atTopLeft(platform::newImage(key, "module/pixelFont/paste.png"), 3, 3);
  // The label speaks the player's language; the keyboard language stays as it is.
  const std::string language =
      data().playerLanguage().empty() ? data().presetLanguage : data().playerLanguage();
  pasteLabel = pixel_font_box::newTextBox(
      "font_4normal_outlined", layouts::pasteLabel(language),
      {.width = pasteKey->width - icon->width - 6, .textAlign = pixel_font_box::Align::Left, .layer = key});
  pasteLabel->setPosition(icon->width + 6, 5.5, 0, 0);
  pasteLabel->drawText();
  key->isVisible = false;
  pasteShow = platform::timer::performWithDelay(100, [this](const platform::TimerEvent&) {
    if (pasteKey && pasteKey->group) pasteKey->group->isVisible = true;
  });
}

void Keyboard::makePreview() {
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = data().scaleN;
  own->isVisible = false;
  previewGroup = own;
  keyPreview = class_box::create({.width = 20,
                                  .height = 34,
                                  .sheetImageName = "mon_box_selected_sheet",
                                  .titleFont = "font_9normal_outlined",
                                  .titleAdjustY = 13 - 17},
                                 own);
}

void Keyboard::showPreview(const std::string& character, double centerX, double top) {
  if (!keyPreview || !previewGroup) return;
  keyPreview->setText(character);
  keyPreview->setPosition(centerX, top, 0.5, 1);
  previewGroup->isVisible = true;
  previewGroup->toFront();
}

void Keyboard::hidePreview() {
  if (previewGroup) previewGroup->isVisible = false;
}

bool Keyboard::previewShown() const {
  return previewGroup && previewGroup->isVisible;
}

void Keyboard::remove() {
  if (!opened) return;
  opened = false;
  const std::shared_ptr<Keyboard> keep = weak_from_this().lock();
  leave();
  widget::invoke(onRemove);
  release();
  delist();
}

void Keyboard::leave() {
  std::erase(openKeyboards(), this);
  data().hotKeysOff = !openKeyboards().empty();
}

void Keyboard::release() {
  mode.reset();
  pasteShow.reset();
  pasteLabel.reset();
  pasteKey.reset();
  keyPreview.reset();
  if (platform::Group* own = previewGroup.get()) own->removeSelf();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

void Keyboard::delist() {
  data().delistMenu(this);
}

}  // namespace keyboard
