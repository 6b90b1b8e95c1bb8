/*
 * Builds the box for a bag or catch item and fills it at once from the `descData` given to
 * `create`. A later fade in can bring new data and runs the same `fill` again.
 */
#include "scene/battle/buttons/descBoxItem.h"

#include "data/item_records.h"
#include "platform/console.h"
#include "platform/utf8.h"

namespace {

constexpr double nameWidth = 96;

}  // namespace

std::unique_ptr<descBoxItem> descBoxItem::create(DescBoxOptions options, platform::Group* parent) {
  std::unique_ptr<descBoxItem> made(new descBoxItem(std::move(options)));
  made->build(parent);
  return made;
}

descBoxItem::descBoxItem(DescBoxOptions options)
    : desc_box(std::move(options), {.width = 100, .height = 50, .yPosition = -5}) {}

descBoxItem::~descBoxItem() {
  remove();
}

void descBoxItem::build(platform::Group* parent) {
  buildFrame(parent, {{2, 2, width - 4, 14}, {2, 27, width - 4, 21}});
  nameText = newText("font_5normal", {.width = nameWidth, .displayedLinesNum = 1});
  nameText->setPosition(width / 2, 9, 0.5, 0.5);
  effectText = newText("font_4normal", {});
  descText = newDescription(1, 80);
  // Comes last because it runs `fill`, which writes to the texts made above, and because `fade`
  // does nothing until `buildFrame` has opened the box.
  fade("in");
}

// The catch case is settled before `item` is looked up, as a catch item has none. An `effectInfo`
// of 25 gives "CATCH CHANCE 25%" there, "+HP 25" for type "hp" and "+EN 25" for type "en".
std::optional<std::string> descBoxItem::effectLine() const {
  const std::string effect = shown(descData, "effectInfo");
  if (theType == "catch") return "CATCH CHANCE " + effect + "%";
  platform::console::print("descData.effectInfo " + effect);
  const Json* item = json::find(descData, "item");
  const std::string type = item != nullptr ? item_records::type(*item) : std::string();
  if (type == "hp") return "+HP " + effect;
  if (type == "en") return "+EN " + effect;
  return std::nullopt;
}

void descBoxItem::fill() {
  nameText->setText(inTextColour(platform::utf8::upper(shown(descData, "name"))));
  nameText->drawText();
  if (const auto line = effectLine()) {
    effectText->setText(inTextColour(*line));
    effectText->setPosition(width / 2, 21, 0.5, 0.5);
    effectText->drawText();
  }
  descText->setText(inTextColour(platform::utf8::upper(shown(descData, "description"))));
  descText->drawText();
  descText->start();
}

void descBoxItem::clearTexts() {
  nameText.reset();
  effectText.reset();
  descText.reset();
}
