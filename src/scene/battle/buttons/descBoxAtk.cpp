/*
 * Lays out and writes the box that describes an attack, on top of the frame, fading and teardown
 * it gets from `desc_box`. The texts are made once and stay hidden; each fade in then runs `fill`,
 * which rewrites them from `descData`.
 */
#include "scene/battle/buttons/descBoxAtk.h"

#include "platform/utf8.h"

namespace {

constexpr double nameWidth = 94;
constexpr double lineY = 21;
constexpr double textLeft = 3;
constexpr double gap = 4;  // between the damage and the energy text

}  // namespace

std::unique_ptr<descBoxAtk> descBoxAtk::create(DescBoxOptions options, platform::Group* parent) {
  std::unique_ptr<descBoxAtk> made(new descBoxAtk(std::move(options)));
  made->build(parent);
  return made;
}

descBoxAtk::descBoxAtk(DescBoxOptions options)
    : desc_box(std::move(options), {.width = 100, .height = 50, .yPosition = -14, .theType = "atk"}) {}

// `remove` has to run here, while its virtual call to `clearTexts` still reaches this class; in
// the base destructor it no longer would.
descBoxAtk::~descBoxAtk() {
  remove();
}

void descBoxAtk::build(platform::Group* parent) {
  buildFrame(parent, {{2, 2, width - 4, 14}, {2, 27, width - 4, 21}});
  nameText = newText("font_5normal", {.width = nameWidth, .displayedLinesNum = 1});
  nameText->setPosition(width / 2, 9, 0.5, 0.5);
  dmgText = newText("font_4normal", {.textAlign = pixel_font_box::Align::Left});
  enText = newText("font_4normal", {.textAlign = pixel_font_box::Align::Left});
  descText = newDescription(2, 240);
  setVisibility(0);
}

void descBoxAtk::fill() {
  nameText->setText(inTextColour(platform::utf8::upper(shown(descData, "name"))));
  nameText->drawText();
  dmgText->setText(inTextColour("DMG: " + shown(descData, "dmg")));
  dmgText->setPosition(textLeft, lineY, 0, 0.5);
  dmgText->drawText();
  enText->setText(inTextColour("EN: " + shown(descData, "en") + "%"));
  // The damage text is set and drawn first, so the width read here belongs to the current number:
  // a width of 30 puts the energy text at 3 + 30 + 4 = 37.
  enText->setPosition(textLeft + dmgText->getWidth() + gap, lineY, 0, 0.5);
  enText->drawText();
  descText->setText(inTextColour(platform::utf8::upper(shown(descData, "desc"))));
  descText->drawText();
  descText->start();
}

void descBoxAtk::clearTexts() {
  nameText.reset();
  dmgText.reset();
  enText.reset();
  descText.reset();
}
