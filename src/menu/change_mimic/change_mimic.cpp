// The face picker's arrows, eye swatch and the storing of each change.
#include "menu/change_mimic/change_mimic.h"

#include <array>
#include <utility>

#include "data/data.h"
#include "menu/first_customization/avatar_steps.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/spriteColors.h"

namespace {

// Virtual pixels.
constexpr double rightArrowX = 72;
// In the box of 112 the swatch spans x 96 to 108, to the right of the 16 pixel arrow that starts
// at 72.
constexpr double swatchSide = 12;
constexpr double swatchRight = 4;

struct Titles {
  std::string_view language, title;
};
constexpr std::array<Titles, 12> titles{{
    {"EN-US", "Change mimic"},
    {"DE", "Mimik ändern"},
    {"ES", "Cambiar expresión"},
    {"FR", "Changer d'expression"},
    {"IT", "Cambia espressione"},
    {"NL", "Mimiek wijzigen"},
    {"PT-PT", "Mudar expressão"},
    {"PT-BR", "Mudar expressão"},
    {"RU", "Сменить мимику"},
    {"SV", "Byt min"},
    {"PL", "Zmień mimikę"},
    {"TR", "İfadeyi değiştir"},
}};

}  // namespace

// build() hands out shared_from_this(), so the shared_ptr must own the picker first.
std::shared_ptr<change_mimic> change_mimic::create(ChangeMimicOptions options) {
  std::shared_ptr<change_mimic> picker(new change_mimic(std::move(options)));
  picker->build();
  return picker;
}

// Does nothing if the picker was closed before. Otherwise the lock in remove() gives null, since
// no owner is left.
change_mimic::~change_mimic() {
  remove();
}

void change_mimic::build() {
  buildFrame(shared_from_this(), language_table::pick(titles, data().playerLanguage()).title, boxWidth,
             rightArrowX, [this](int step) { stepFace(step); });
  // The preview is placed by the box and the arrows, so the frame has to exist by now.
  setView();
  refreshEyeColor();
}

// Makes a new swatch in the current colour and drops the old one. A record without eye_color_left
// counts as colour 1, and an index without a colour gives the default Color.
void change_mimic::refreshEyeColor() {
  const platform::Color color =
      spriteColors::colorAt(spriteColors::eyes(), json::getInt(customData, "eye_color_left", 1))
          .value_or(platform::Color{});
  eyeSwatch = class_button::create(
      {.width = swatchSide,
       .height = swatchSide,
       .xPosition = boxWidth - swatchRight - swatchSide,
       .yPosition = boxHeight / 2,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/colors/base",
       .setColor = color,
       .onTouch =
           [this](const platform::TouchEvent&) {
             // The popup gets raw pointers to customData and to this picker, so it must not
             // outlive them; remove() closes it first. Only a weak pointer is kept here.
             colorPopup = color_popup::create({.mode = "eyes",
                                               .customData = &customData,
                                               .hairdresserCustomData = hairdresserCustomData,
                                               .selfRef = this,
                                               .onSelect = [this] { onChange(); }});
           }},
      box->group.get());
}

void change_mimic::stepFace(int step) {
  const long long now = json::getInt(customData, "mimic", 1);
  const int face = avatar_steps::wrap(now, step, faces);
  customData["mimic"] = face;
  // The second record is optional and is written only if it is a JSON object.
  if (hairdresserCustomData != nullptr && hairdresserCustomData->is_object())
    (*hairdresserCustomData)["mimic"] = face;
  setView();
  onChange();
}

// Storing comes first, so that the opener redraws with the player's new record in place.
void change_mimic::onChange() {
  look_picker_store::storeLook(customData);
  widget::invoke(updateSprite);
}

void change_mimic::remove() {
  if (!open) return;
  open = false;
  const std::shared_ptr<change_mimic> keep = weak_from_this().lock();  // none while destroyed
  if (const auto popup = colorPopup.lock()) popup->remove();
  widget::invoke(onRemoveCallback);
  // The swatch sits in the box's group, so it goes before removeFrame() takes the box.
  eyeSwatch.reset();
  removeFrame();
}
