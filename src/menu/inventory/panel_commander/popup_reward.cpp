// The sphere's reward list.
#include "menu/inventory/panel_commander/popup_reward.h"

#include <algorithm>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/files.h"

namespace {

// Virtual pixels.
constexpr double panelWidth = 160;
// Height with one row of rewards; each further row adds rowGap.
constexpr double panelHeight = 75;
constexpr double titleWidth = 152;
constexpr double titleHeight = 18;
constexpr double titleTop = 4;
constexpr double boxSide = 24;
constexpr double spread = 176;  // the boxes' centres stand at spread / (n + 1) * i - 8
constexpr double spreadShift = 8;
constexpr double rowDown = 0.58;  // of the panel's first height
constexpr double rowGap = 34;     // between the centres of two rows
constexpr double countBelow = 2;

}  // namespace

// Without an id the file test is skipped, since the path would have no name before its extension.
// When neither a bundled nor another icon is found, the bundled path is returned all the same, so
// the result may name a file that does not exist.
std::string popup_reward::iconPath(const Json& itemId) {
  const std::string id = item_records::idText(itemId).value_or("");
  const std::string bundled = "assets/images/gui/icon/item/" + id + ".png";
  const auto file = platform::files::path(platform::Folder::resource, bundled);
  if (!id.empty() && file && platform::files::isFile(*file)) return bundled;
  return item_records::iconFile(itemId).value_or(bundled);
}

// build() calls shared_from_this(), which only works once a shared_ptr owns the object, so it
// cannot move into the constructor.
std::shared_ptr<popup_reward> popup_reward::create(PopupRewardOptions options) {
  std::shared_ptr<popup_reward> made(new popup_reward(std::move(options)));
  made->build();
  return made;
}

popup_reward::~popup_reward() {
  remove();
}

void popup_reward::build() {
  open = true;
  platform::Group* own = popup_panel::openOnBackdrop(shared_from_this(), backdrop, [this] { remove(); });
  group = own;
  const std::vector<const Json*> rewards = json::listed(rewardList);
  // Rounds up: 7 rewards give (7 + 5) / 6 = 2 rows. An empty list would give 0 and is raised to 1,
  // so the panel keeps its base height.
  const int rows = std::max(1, static_cast<int>((rewards.size() + rowLength - 1) / rowLength));
  const double height = panelHeight + rowGap * (rows - 1);
  panel = popup_panel::makeCentredBack(panelWidth, height, own);
  platform::Group* inside = panel->group.get();
  titleBox = class_box::create({.width = titleWidth,
                                .height = titleHeight,
                                .xPosition = panelWidth / 2,
                                .yPosition = titleTop,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet",
                                .titleText = inBlack("YOUR REWARDS!")},
                               inside);
  for (size_t i = 0; i < rewards.size(); ++i) {
    const size_t row = i / rowLength;
    // The last row may be shorter, and its boxes are spread by their own number. With 8 rewards
    // the second row holds 2, centred at 176 / 3 - 8 = 50.7 and 109.3, evenly about the panel's
    // middle at 80.
    const size_t inRow = std::min<size_t>(rowLength, rewards.size() - row * rowLength);
    const double place = static_cast<double>(i % rowLength + 1);
    // The row's height is taken from panelHeight and not from the grown height, so the first row
    // stays at 43.5 and a second one comes at 77.5.
    makeReward(*rewards[i], spread / static_cast<double>(inRow + 1) * place - spreadShift,
               panelHeight * rowDown + rowGap * static_cast<double>(row));
  }
}

void popup_reward::makeReward(const Json& reward, double centreX, double centreY) {
  platform::Group* inside = panel->group.get();
  auto box = class_box::create({.width = boxSide,
                                .height = boxSide,
                                .xPosition = centreX,
                                .yPosition = centreY,
                                .anchorX = 0.5,
                                .anchorY = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               inside);
  box->callImage(iconPath(item_records::field(reward, "item_id")));
  auto count = pixel_font_box::newTextBox(
      "font_5normal", inBlack("x" + std::to_string(json::getInt(reward, "quantity"))), {.layer = inside});
  // Hangs the count 2 below the box: for the first row at 43.5 + 12 + 2 = 57.5.
  count->setPosition(centreX, centreY + boxSide / 2 + countBelow, 0.5, 0);
  count->drawText();
  boxes.push_back(std::move(box));
  counts.push_back(std::move(count));
}

void popup_reward::remove() {
  if (!open) return;
  open = false;
  // Holds the object until this function ends, in case the last other owner lets go during the
  // cleanup. When the destructor is the caller, lock() yields null, where shared_from_this() would
  // throw.
  const std::shared_ptr<popup_reward> keep = weak_from_this().lock();
  counts.clear();
  boxes.clear();
  titleBox.reset();
  panel.reset();
  backdrop.reset();
  data().delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Runs last, so the callback finds the popup closed, off the menu list and its parts gone.
  widget::invoke(onRemove);
}
