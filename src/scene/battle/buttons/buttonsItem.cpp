// The item buttons of the Bag's row.
#include "scene/battle/buttons/buttonsItem.h"

#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/tools.h"
#include "platform/files.h"
#include "platform/transition.h"

namespace {

// The default height of 28 grows by 5.6 at `pressScale`; lifting the group by `pressRise` takes up
// 5.5 of that.
constexpr double pictureSide = 14;
constexpr double pressScale = 1.2;
constexpr double pressRise = 5.5;

}  // namespace

// Gives an empty string when the documents folder or the joined path can't be had. The catch
// controls load their pictures through this too.
std::string buttonsItem::picturePath(long long itemId) {
  const auto folder = platform::files::path(platform::Folder::documents, "world/item");
  const auto file = folder ? platform::files::join(*folder, std::to_string(itemId) + ".png") : std::nullopt;
  return file ? file->string() : std::string();
}

std::unique_ptr<buttonsItem> buttonsItem::create(ButtonsItemOptions options, platform::Group* parent) {
  std::unique_ptr<buttonsItem> made(new buttonsItem(std::move(options)));
  made->build(parent);
  return made;
}

buttonsItem::~buttonsItem() {
  remove();
}

void buttonsItem::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  own->x = groupX(xPosition);
  // The group starts at the row's right edge and only `fade` moves it to its own place. `restY` is
  // the height that `changeButtonState` measures from.
  own->y = restY = yPosition - height * anchorY;
  widget::atTopLeft(platform::newImageRect(own, "scene/battle/buttons/images/square.png", width, height), 0,
                    0);
  picture = platform::newImageRect(own, picturePath(itemId()), pictureSide, pictureSide);
  picture->x = width / 2;
  picture->y = height / 2 - 2;
  // Made with empty text, because `setQuantity` below writes the real one and also stores the
  // count in `item`.
  quantity =
      pixel_font_box::newTextBox("font_4normal", "", {.width = width, .displayedLinesNum = 1, .layer = own});
  quantity->setPosition(width / 2, height - 2, 0.5, 1);
  quantity->drawText();
  setQuantity(json::getNumber(item, "quantity"));
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
}

void buttonsItem::setQuantity(double count) {
  item["quantity"] = count;
  const std::string text = "x" + tools::numberText(count);
  if (quantity && quantity->text != text) quantity->setText(text);
}

void buttonsItem::fade(std::string_view mode, std::function<void()> completion) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  platform::transition::cancel(own);
  // Places count leftwards from `xPosition`: id 1 stays at the edge, id 3 stands 2 * 36 = 72
  // pixels left of it.
  if (mode == "in" && !transparent)
    return button_press::slide(*own, button_press::Axis::x, groupX(xPosition - spread * (id - 1)), 1,
                               std::move(completion));
  // Changes to or from half opacity have no slide to wait for, so the completion runs at once.
  if (mode == "in" || mode == "outHalf") {
    transparent = mode == "outHalf";
    own->alpha = transparent ? 0.5 : 1;
    return widget::invoke(completion);
  }
  transparent = false;
  press.release();
  button_press::slide(*own, button_press::Axis::x, groupX(xPosition), 0, std::move(completion));
}

void buttonsItem::changeButtonState(std::string_view state) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  const bool big = state == "big";
  own->xScale = own->yScale = big ? pressScale : 1;
  own->y = restY - (big ? pressRise : 0);
}

bool buttonsItem::touch(const platform::TouchEvent& event) {
  platform::Group* own = group.get();
  if (!press.tap(*own, event, [this](std::string_view state) { changeButtonState(state); })) return true;
  sound_service::playSound("tap");
  // The tap sound plays for a finished tap at any opacity, but the callback runs only for a fully
  // shown button.
  if (own->alpha >= 1) widget::invoke(onEnded, *this);
  return true;
}

// The text box goes first, as the group is its layer. Emptying the handle lets the destructor call
// this again after an explicit removal, and makes later fades and state changes return early.
void buttonsItem::remove() {
  quantity.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = {};
}
