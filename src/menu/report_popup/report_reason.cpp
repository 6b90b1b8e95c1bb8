/*
 * Runs a small window in which a player types a free-text reason. Tapping the white panel opens
 * the keyboard, whose result replaces `typed` and is redrawn by showText(); confirm() later reads
 * the same `typed`, checks its length and closes the window before passing the text on. The
 * backdrop closes it without handing over a text. Both ways out go through remove(), so
 * onRemoveCallback runs for either, and for a confirmed text it runs before onConfirm.
 */
#include "menu/report_popup/report_reason.h"

#include <utility>

#include "data/data.h"
#include "menu/report_popup/report_texts.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/input/keyboard/keyboard.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/textbox/textboxManager.h"
#include "platform/utf8.h"

namespace {

constexpr double inset = 2;
constexpr double iconSide = 11;

}  // namespace

// Building is kept out of the constructor because build() calls shared_from_this(), which works
// only once a shared_ptr owns the object.
std::shared_ptr<report_reason> report_reason::create(ReportReasonOptions options, platform::Group* parent) {
  std::shared_ptr<report_reason> made(new report_reason(std::move(options)));
  made->build(parent);
  return made;
}

// Counts characters rather than bytes, so an umlaut counts once although UTF-8 stores it in two
// bytes. Exactly 20 passes, 19 fails, and so does the untouched three-dot placeholder.
bool report_reason::acceptable(const std::string& text) {
  return platform::utf8::len(text) >= minimumLength;
}

void report_reason::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  if (parent == nullptr) own->xScale = own->yScale = d.scaleN;
  panel = popup_panel::makeCentredBack(width, height, own);
  platform::Group* inner = panel->group.get();
  whitePanel =
      class_box::create({.width = width - 2 * inset,
                         .height = height - 2 * inset,
                         .xPosition = inset,
                         .yPosition = inset,
                         .sheetImageName = "whiteBoxSheet",
                         .onBegan = [](const platform::TouchEvent&) { sound_service::playSound("tap"); },
                         .onTouchEnd =
                             [this] {
                               sound_service::playSound("tap");
                               openKeyboard();
                             }},
                        inner);
  const ReportTexts& words = reportTexts(d.playerLanguage());
  titleText = pixel_font_box::newTextBox(
      "font_4normal", "<span color={0.3,0.3,0.3}>" + std::string(words.enterReason) + "</span>",
      {.layer = inner});
  titleText->setPosition(inset + 3, inset + 3, 0, 0);
  titleText->drawText();
  platform::Image* edit = platform::newImageRect(
      inner, "assets/images/gui/icon/button/customization_edit_9x9.png", iconSide, iconSide);
  // With the default width of 140 the icon starts at 140 - 2 - 11 - 1 = 126 and ends at 137, one
  // unit inside the white panel's right edge at 138.
  widget::atTopLeft(edit, width - inset - iconSide - 1, inset + 1);
  showText();
  confirmButton = class_button::create({.width = 92,
                                        .height = 22,
                                        .xPosition = d.displayCenterX,
                                        .yPosition = d.displayCenterY + height / 2 + 4,
                                        .anchorX = 0.5,
                                        .imageBackPath = "assets/images/gui/button/green_92x22",
                                        .pushable = true,
                                        .titleText = std::string(words.confirm),
                                        .touchSound = "tap3",
                                        .onTouch = [this](const platform::TouchEvent&) { confirm(); }},
                                       own);
}

// Replaces the whole text box for each new text. The string is the player's own, so it is drawn as
// literal, unlike the title, whose string carries a span tag.
void report_reason::showText() {
  entryText.reset();
  entryText = pixel_font_box::newTextBox("font_5normal_box", typed,
                                         {.width = width - 2 * inset - 8,
                                          .textAlign = pixel_font_box::Align::Left,
                                          .displayedLinesNum = 6,
                                          .layer = panel->group.get(),
                                          .literal = true});
  entryText->setPosition(inset + 4, inset + 12, 0, 0);
  entryText->drawText();
}

// The placeholder opens as an empty field, so its dots need not be deleted first. The callback
// holds a weak pointer and checks `open`, so a text entered after the window closed is dropped.
void report_reason::openKeyboard() {
  const std::weak_ptr<report_reason> self = weak_from_this();
  keyboard::init({.maxCharacters = maximumLength,
                  .initialText = typed == placeholder ? "" : typed,
                  .textChacheId = "reportMenu",
                  .onEnter = [self](const std::string& text) {
                    const std::shared_ptr<report_reason> entry = self.lock();
                    if (!entry || !entry->open) return;
                    entry->typed = text;
                    entry->showText();
                  }});
}

void report_reason::confirm() {
  if (!acceptable(typed))
    return textboxManager::loadText({.text = std::string(reportTexts(data().playerLanguage()).tooShort)});
  // Both copies are taken first because remove() may release the last reference to this object,
  // after which its members could no longer be read.
  const std::string accepted = typed;
  const auto confirmed = onConfirm;
  remove();
  if (confirmed) confirmed(accepted);
}

void report_reason::remove() {
  if (!open) return;
  // Cleared before the callback runs, so a nested remove() returns at once instead of tearing down
  // twice.
  open = false;
  // Holds the object until the end of this function, since delisting may drop the last other
  // reference while `group` is still to be cleared.
  const std::shared_ptr<report_reason> keep = shared_from_this();
  backdrop.reset();
  widget::invoke(onRemoveCallback);
  confirmButton.reset();
  entryText.reset();
  titleText.reset();
  whitePanel.reset();
  panel.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
