/*
 * Shows a party evo as two element badges, a name, a level and four stat lines. The badges are
 * cells of one image sheet, looked up by element name, and a new evo only switches their frames.
 * The box is built once and hidden; each fade in runs `fill`, which sets the badges first and then
 * the texts.
 */
#include "scene/battle/buttons/descBoxSwap.h"

#include <array>
#include <utility>

#include "platform/console.h"
#include "platform/utf8.h"

namespace {

constexpr std::string_view badgeSheet = "assets/images/badges/sheet.png";
constexpr double badgeSide = 12;
constexpr int badgeFrames = 20;
constexpr double badgeSheetWidth = 48;
constexpr std::string_view emptyElement = "empty";
constexpr double statsLeft = 4;
constexpr double statsWidth = 44;
// 4 + 12 + 3 = 19, used for both the name and the level so that their left edges line up.
constexpr double lvlLeft = 4 + badgeSide + 3;  // right of the badges

// The names are in lower case because `showElements` lowers the record's text before the search.
// The "empty" entry must stay: `elementFrame` falls back to it by calling itself, and without it
// that call would never end.
constexpr std::array<std::pair<std::string_view, int>, 18> elementFrames{{{"basic", 1},
                                                                          {"crystal", 2},
                                                                          {"dark", 3},
                                                                          {"earth", 4},
                                                                          {"fire", 5},
                                                                          {"spirit", 6},
                                                                          {"ice", 7},
                                                                          {"light", 8},
                                                                          {"plant", 9},
                                                                          {"poison", 10},
                                                                          {"sound", 11},
                                                                          {"steel", 12},
                                                                          {"wind", 13},
                                                                          {"water", 14},
                                                                          {"bug", 15},
                                                                          {"electric", 16},
                                                                          {"psycic", 17},
                                                                          {"empty", 18}}};

}  // namespace

int descBoxSwap::elementFrame(std::string_view element) {
  for (const auto& [name, frame] : elementFrames)
    if (name == element) return frame;
  return elementFrame(emptyElement);
}

std::unique_ptr<descBoxSwap> descBoxSwap::create(DescBoxOptions options, platform::Group* parent) {
  std::unique_ptr<descBoxSwap> made(new descBoxSwap(std::move(options)));
  made->build(parent);
  return made;
}

descBoxSwap::descBoxSwap(DescBoxOptions options)
    : desc_box(std::move(options), {.width = 100, .height = 70, .yPosition = -5, .theType = "atk"}) {}

// Clears the texts while `clearTexts` can still be reached; the base destructor's own `remove`
// then finds the box closed and returns.
descBoxSwap::~descBoxSwap() {
  remove();
}

void descBoxSwap::build(platform::Group* parent) {
  // With a width of 100 this is 47: the left field runs from 2 to 49 and the right one from 51 to
  // 98, which leaves 2 units at the edges and between them. The height of 70 gives fields of 37,
  // ending at 68.
  const double half = width / 2 - 3;
  buildFrame(parent,
             {{2, 2, width - 4, 27}, {2, 31, half, height - 33}, {width / 2 + 1, 31, half, height - 33}});
  const auto sheet =
      platform::ImageSheet::grid(std::string(badgeSheet), badgeSide, badgeSide, badgeFrames, badgeSheetWidth);
  // Each badge starts on the empty frame, as no evo is known yet. Anchored at its top left corner,
  // the first covers 3 to 15 and the second 16 to 28, both inside the upper field, which ends at
  // 29.
  const auto badge = [&](double y) {
    platform::SheetFrame* made =
        platform::newImageRect(group.get(), sheet, elementFrame(emptyElement), badgeSide, badgeSide);
    made->anchorX = made->anchorY = 0;
    made->x = 4;
    made->y = y;
    return made;
  };
  element1 = badge(3);
  element2 = badge(16);
  nameText = newText("font_7normal",
                     {.width = 79, .textAlign = pixel_font_box::Align::Left, .displayedLinesNum = 1});
  nameText->setPosition(lvlLeft, 3, 0, 0);
  lvlText = newText("font_5normal", {.textAlign = pixel_font_box::Align::Left});
  const auto statLine = [&](double y) {
    auto text = newText("font_4normal", {.width = statsWidth, .textAlign = pixel_font_box::Align::Left});
    text->setPosition(statsLeft, y, 0, 0);
    return text;
  };
  hpText = statLine(34);
  enText = statLine(44);
  enRecText = statLine(54);
  xpText = statLine(64);
  setVisibility(0);
}

// An unknown name is printed to the console and still gets the empty badge. Comparing frames finds
// such names; the extra test keeps the valid name "empty" from being reported, and an absent
// element is passed over in silence.
void descBoxSwap::showElements() {
  const auto named = [this](std::string_view key) -> std::string {
    const std::string element = platform::utf8::lower(shown(descData, key));
    if (!element.empty() && elementFrame(element) == elementFrame(emptyElement) && element != emptyElement)
      platform::console::print("Swap box: no badge for the element " + element);
    return element;
  };
  element1->frame = elementFrame(named("element1"));
  const std::string second = named("element2");
  // The frame and the tint are both set on every fill, since the box may still show the evo
  // before. Without a second element the empty badge is darkened to 0.7; a record that says
  // "empty" itself keeps full brightness.
  element2->frame = elementFrame(second.empty() ? emptyElement : second);
  const double tint = second.empty() ? 0.7 : 1;
  element2->setFillColor(tint, tint, tint);
}

// `showElements` and these lines write to objects that exist only between `build` and `remove`;
// `fade` keeps to that by returning early on a closed box.
void descBoxSwap::fill() {
  showElements();
  const auto write = [](pixel_font_box::TextBox& text, const std::string& line) {
    text.setText(desc_box::inTextColour(line));
    text.drawText();
  };
  write(*nameText, shown(descData, "name"));
  // Placed once its width is known, as it has no width of its own.
  lvlText->setText(inTextColour("LVL; " + shown(descData, "lvl")));
  lvlText->setPosition(lvlLeft, 17, 0, 0);
  lvlText->drawText();
  write(*hpText, "HP: " + shown(descData, "hp") + "/" + shown(descData, "hpMax"));
  write(*enText, "EN: " + shown(descData, "en"));
  write(*enRecText, "ENREC: " + shown(descData, "enRec") + "%");
  write(*xpText, "XP: " + shown(descData, "xp") + "/" + shown(descData, "xpMax"));
}

// The badges are plain pointers to images in the box's group, so they are only forgotten here;
// `remove` takes the group down right afterwards.
void descBoxSwap::clearTexts() {
  nameText.reset();
  lvlText.reset();
  hpText.reset();
  enText.reset();
  enRecText.reset();
  xpText.reset();
  element1 = element2 = nullptr;
}
