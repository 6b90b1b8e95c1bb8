/*
 * Builds the popup for a species' basic ability and takes it down again. init() creates the object
 * and runs build(), which lists the popup among the open menus, makes the frame and caption, then
 * calls makeTitle() and makeDescription() to fill two boxes inside it. The callback given to the
 * frame, the Escape handler and the destructor lead to remove(), where the open flag lets a single
 * pass through. That pass releases the parts, delists the menu and calls whenDone last.
 */
#include "menu/mon_detail/main_ability_popup.h"

#include <array>

#include "data/data.h"
#include "menu/mon_detail/detail_popup.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace {

using pixel_font_box::Align;

// The vertical values depend on each other: the title box takes 9 to 28, the description starts 2
// below it at 30 and ends at 68, leaving 4 of the default height of 72.
constexpr double innerWidth = 102;
constexpr double titleTop = 9;
constexpr double titleHeight = 19;
constexpr double iconLeft = 4;
constexpr double descriptionTop = 30;
constexpr double descriptionHeight = 38;
constexpr int descriptionLines = 4;

struct Caption {
  std::string_view language, caption;
};

constexpr std::array<Caption, 12> captions{{
    {"EN-US", "BASIC SKILL"},
    {"DE", "GRUNDFÄHIGKEIT"},
    {"ES", "HABILIDAD BÁSICA"},
    {"FR", "COMPÉTENCE DE BASE"},
    {"IT", "ABILITÀ DI BASE"},
    {"NL", "BASISVAARDIGHEID"},
    {"PT-PT", "HABILIDADE BÁSICA"},
    {"PT-BR", "HABILIDADE BÁSICA"},
    {"RU", "ОСНОВНОЙ НАВЫК"},
    {"SV", "GRUNDLÄGGANDE FÄRDIGHET"},
    {"PL", "PODSTAWOWA UMIEJĘTNOŚĆ"},
    {"TR", "TEMEL BECERİ"},
}};

}  // namespace

std::string_view mainAbilityCaption(std::string_view language) {
  // The view returned points at a string literal of the table, so it stays valid after the call
  // and needs no copy.
  return language_table::pick(captions, language).caption;
}

std::shared_ptr<main_ability_popup> main_ability_popup::init(MainAbilityPopupOptions options) {
  // The constructor is private, which rules out make_shared. build() has to wait until the
  // shared_ptr owns the object, because it calls shared_from_this(), which throws while there is
  // no owner.
  std::shared_ptr<main_ability_popup> made(new main_ability_popup(std::move(options)));
  made->build();
  return made;
}

main_ability_popup::~main_ability_popup() {
  remove();
}

void main_ability_popup::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  detail_popup::Frame frame = detail_popup::make(width, height, [this] { remove(); });
  backdrop = std::move(frame.backdrop);
  back = std::move(frame.back);
  platform::Group* own = frame.group;
  group = own;
  const std::string language = d.playerLanguage();
  captionText = pixel_font_box::newTextBox("font_4normal", std::string(mainAbilityCaption(language)) + ":",
                                           {.textAlign = Align::Left, .layer = own});
  captionText->setPosition(4, 2, 0, 0);
  captionText->drawText();
  makeTitle(language);
  makeDescription(language);
  onKeyEvent = popup_panel::closeOnEscape([this] { remove(); });
}

void main_ability_popup::makeTitle(const std::string& language) {
  titleBox = class_box::create({.width = innerWidth,
                                .height = titleHeight,
                                .xPosition = width / 2,
                                .yPosition = titleTop,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  const std::string id = mon_detail_text::field(abilityData, "ability_id");
  // Without an ability_id no path can be formed, so icon stays null and the name gets the whole
  // width of the box.
  if (!id.empty()) {
    icon = platform::newImage(titleBox->group.get(), "assets/images/gui/icon/ability/" + id + ".png");
    icon->anchorX = 0;
    icon->x = iconLeft;
    icon->y = titleHeight / 2;
  }
  // The name is centred in what the icon leaves free. An icon 16 wide takes 4 + 16 = 20, so the
  // name gets 102 - 20 = 82 and its centre is at 20 + 41 = 61; without an icon the centre is at
  // 51.
  const double iconSpace = icon != nullptr ? iconLeft + icon->width : 0;
  nameText = pixel_font_box::newTextBox("font_5normal_outlined",
                                        mon_detail_text::localized(abilityData, "ability_name", language),
                                        {.width = innerWidth - iconSpace,
                                         .layer = titleBox->group.get(),
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(iconSpace + (innerWidth - iconSpace) / 2, titleHeight / 2, 0.5, 0.5);
  nameText->drawText();
}

void main_ability_popup::makeDescription(const std::string& language) {
  descriptionBox = class_box::create({.width = innerWidth,
                                      .height = descriptionHeight,
                                      .xPosition = width / 2,
                                      .yPosition = descriptionTop,
                                      .anchorX = 0.5,
                                      .sheetImageName = "whiteBoxSheet"},
                                     group.get());
  pixel_font_box::LetterBlending reveal =
      pixel_font_box::pagedReveal(pixel_font_box::bobbingArrow(innerWidth, descriptionHeight));
  reveal.preventBlendIn = true;
  // The text is 6 narrower than its box and starts at 3, which gives equal margins left and right.
  // Longer descriptions are shown four lines at a time.
  descriptionText = pixel_font_box::newTextBox(
      "font_5normal_box", inBlack(mon_detail_text::localized(abilityData, "description", language)),
      {.width = innerWidth - 6,
       .textAlign = Align::Left,
       .displayedLinesNum = descriptionLines,
       .layer = descriptionBox->group.get(),
       .letterBlending = std::move(reveal)});
  descriptionText->setPosition(3, 2, 0, 0);
  descriptionText->drawText();
  descriptionText->start();
  descriptionText->startButton();
}

void main_ability_popup::remove() {
  if (!open) return;
  // Cleared before anything is released, so that a call to remove() from whenDone or from a
  // destructor further down returns at once.
  open = false;
  // Holds the popup alive until whenDone has run, even if delisting drops the last other
  // reference. lock() gives null when the destructor is the caller, where shared_from_this() would
  // throw.
  const std::shared_ptr<main_ability_popup> keep = weak_from_this().lock();
  onKeyEvent.reset();
  // The texts go before the boxes and the group whose layers they draw into.
  descriptionText.reset();
  nameText.reset();
  captionText.reset();
  descriptionBox.reset();
  titleBox.reset();
  back.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  data().delistMenu(this);
  widget::invoke(whenDone);
}
