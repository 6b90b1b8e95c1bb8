/*
 * Holds what the description boxes share: the frame, the text styles, showing and hiding, and
 * teardown. A derived class calls `buildFrame` first, which opens the box and makes the group,
 * then adds its texts. `fade("in")` takes new data if given, has the derived `fill` write it and
 * shows the group. `remove` closes the box for good, and `open` makes later fades and removals do
 * nothing.
 */
#include "scene/battle/buttons/desc_box.h"

#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"

namespace {

constexpr std::string_view imageFolder = "scene/battle/buttons/images/";
constexpr double arrowWidth = 18;
constexpr double arrowHeight = 5;
constexpr double descriptionWidth = 94;

}  // namespace

// A value in `options` wins over the derived class's default. The anchors have one default for all
// boxes, the middle of the bottom edge, so a box stands above its position.
desc_box::desc_box(DescBoxOptions options, const DescBoxDefaults& defaults)
    : width(options.width.value_or(defaults.width)),
      height(options.height.value_or(defaults.height)),
      anchorX(options.anchorX.value_or(0.5)),
      anchorY(options.anchorY.value_or(1)),
      xPosition(options.xPosition.value_or(defaults.xPosition)),
      yPosition(options.yPosition.value_or(defaults.yPosition)),
      theType(options.theType.value_or(defaults.theType)),
      descData(std::move(options.descData)) {}

// Derived destructors must have called `remove` already, as their texts are gone by now; this call
// then returns at once.
desc_box::~desc_box() {
  remove();
}

std::string desc_box::inTextColour(std::string_view text) {
  return "<span color={0.13,0.18,0.25}>" + std::string(text) + "</span>";
}

// A missing key, or a value `asString` cannot give as text, becomes an empty string, so a gap in
// the record leaves a gap in the line.
std::string desc_box::shown(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  if (value == nullptr) return {};
  if (value->is_number()) return tools::numberText(value->get<double>());
  return json::asString(*value).value_or("");
}

void desc_box::buildFrame(platform::Group* parent, std::initializer_list<Field> fields) {
  open = true;
  platform::Group* own = platform::newGroup(parent);
  group = own;
  back = class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, own);
  for (const Field& field : fields)
    whiteBoxes.push_back(class_box::create({.width = field.width,
                                            .height = field.height,
                                            .xPosition = field.x,
                                            .yPosition = field.y,
                                            .sheetImageName = "whiteBoxSheet"},
                                           own));
  // Anchored at its top edge and placed at `height`, so it hangs below the box and is not counted
  // in the box's size.
  arrow = platform::newImageRect(own, std::string(imageFolder) + "descBoxArrow.png", arrowWidth, arrowHeight);
  arrow->anchorY = 0;
  arrow->x = width / 2;
  arrow->y = height;
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

// The layer is overwritten with the box's group, so `buildFrame` must have run before any text is
// made.
std::unique_ptr<pixel_font_box::TextBox> desc_box::newText(std::string_view font,
                                                           pixel_font_box::TextBoxOptions options) {
  options.layer = group.get();
  return pixel_font_box::newTextBox(font, {}, std::move(options));
}

std::unique_ptr<pixel_font_box::TextBox> desc_box::newDescription(double framesPerLetter, int autoAdvance) {
  auto text =
      newText("font_4normal",
              {.width = descriptionWidth,
               .textAlign = pixel_font_box::Align::Left,
               .letterSpacing = 1,
               .wordSpacing = 3,
               .displayedLinesNum = 3,
               .letterBlending = pixel_font_box::LetterBlending{
                   .framesPerLetter = framesPerLetter, .advanceTextFPL = 0.5, .autoAdvance = autoAdvance}});
  text->setPosition(width / 2, 37, 0.5, 0.5);
  return text;
}

// Any direction but "in" hides the box. Without `data` the last record is written again, and
// `fill` runs before the group is shown so that the old texts do not appear first.
void desc_box::fade(std::string_view direction, std::optional<Json> data) {
  if (!open) return;
  if (direction != "in") {
    setVisibility(0);
    return;
  }
  if (data) descData = std::move(*data);
  fill();
  setVisibility(1);
}

void desc_box::setPosition(double x, double y, double ax, double ay) {
  xPosition = x;
  yPosition = y;
  anchorX = ax;
  anchorY = ay;
  if (platform::Group* own = group.get()) widget::setPosition(*own, width, height, {x, y, ax, ay});
}

void desc_box::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

// `open` is cleared first so that a second call ends at the top. The texts and boxes drawn into
// the group are released before the group itself, and `arrow`, which the group holds, is set to
// null so that it does not dangle.
void desc_box::remove() {
  if (!open) return;
  open = false;
  clearTexts();
  whiteBoxes.clear();
  back.reset();
  arrow = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
