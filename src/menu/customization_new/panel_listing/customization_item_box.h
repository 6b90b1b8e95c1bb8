#pragma once
// One row of the wardrobe's list: the part on a faint mannequin, the name,
// and the shop's price or the owned count with the worn mark. The rows of
// the list drawn last are kept in one module list that selection walks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

namespace wardrobe {

struct ItemBoxOptions {
  Json item_id{};
  std::string mode = "bag";  // "bag" or "store_buy"
  int index = 1;             // the 1-based place in the list
  double y = 0;
  double width = 100;
  Json shopData{};
  std::function<void(int index)> onTouch{};
};

class customization_item_box : public ItemBoxOptions {
 public:
  static constexpr double height = 25;
  static constexpr double step = 27;  // from one row's top to the next
  static constexpr double cellSide = 21;

  // Builds the row in `layer`, a group inside `list`, which a vertical drag
  // hands the touch to. The row starts framed when its index is the last one selected.
  static std::unique_ptr<customization_item_box> create(ItemBoxOptions options, ::scrollView& list,
                                                        platform::Group& layer);
  ~customization_item_box();
  customization_item_box(const customization_item_box&) = delete;
  customization_item_box& operator=(const customization_item_box&) = delete;

  // Frames the live row at that index alone and remembers the index in
  // lastBagBox; the row framed, or nullptr.
  static customization_item_box* changeSelection(int index);
  // The rows of the list drawn last, in list order.
  static const std::vector<customization_item_box*>& liveRows();
  // The height in the icon cell at which a part's region of the figure shows.
  static double iconHeight(const Json& partId);

  void setChecked(bool worn);
  bool isChecked() const;
  bool isSelected() const { return selected; }
  void remove();

  Json partId{};
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> frame;  // the selection frame
  std::unique_ptr<class_box> cell;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> detailText;  // price or owned count
  std::unique_ptr<pixel_font_box::TextBox> bundleText;
  platform::Image* checkMark = nullptr;

 private:
  explicit customization_item_box(ItemBoxOptions options) : ItemBoxOptions(std::move(options)) {}
  void build(::scrollView& list, platform::Group& layer);
  void makeCell();
  void makeShopLine();
  void makeBagLine();

  bool selected = false;
};

}  // namespace wardrobe
