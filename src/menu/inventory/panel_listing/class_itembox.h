#pragma once
// One row of the bag's item list: the icon, the name and a second line with
// the owned count, a shop's price and stock, or an egg's hatching countdown.
// The rows of the list drawn last are kept in one module list, which the
// selection and the keep-alive tick walk.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

// Shows an item in the commander: its catalog entry and the record a row
// stands for (nullptr: none); an entry of nullptr hides the commander's content.
using SetCommanderView = std::function<void(const Json* itemCatalogData, const Json* itemData)>;

struct ItemboxOptions {
  Json item_id{};
  Json inventory_id{};  // eggs
  // The owned record, the owned egg, or in an item shop the catalog entry itself.
  Json itemData = Json::object();
  std::string inventoryMode = "bag";
  int index = 1;  // the 1-based place in the list
  Json shopData{};
  double y = 0;
  double width = 100;
  bool fadeIn = false;  // starts invisible and fades in after 100 ms times its index
  SetCommanderView setCommanderView{};
};

class class_itembox : public ItemboxOptions {
 public:
  static constexpr double height = 24;
  static constexpr double step = 25;  // from one row's top to the next

  // Builds the row in `layer`, a group inside `list`, which a vertical drag
  // hands the touch to, and adds it to the live rows. The row starts
  // selected when its index is the last one selected.
  static std::unique_ptr<class_itembox> create(ItemboxOptions options, ::scrollView& list,
                                               platform::Group& layer);
  ~class_itembox();
  class_itembox(const class_itembox&) = delete;
  class_itembox& operator=(const class_itembox&) = delete;

  // Frames the live row at that index alone, remembers the index in
  // lastBagBox and shows the row's item in the commander.
  static void changeSelection(int index);
  // The rows of the list drawn last, in list order.
  static const std::vector<class_itembox*>& liveRows();
  // Redraws the countdown of every live egg row.
  static void updateLiveTimers();

  // An egg's countdown from the server clock; the colon blinks from call to call.
  void updateTime();
  // The owned count as "x" and that number.
  void refreshQuantity(long long quantity);
  // The shop stock left, as the row was made.
  void refreshStock();
  void setSelected(bool on);
  bool isSelected() const { return selected; }
  void remove();

  // "READY", "m:ss", or "h:mm" with ":" or a blank between.
  static std::string countdown(double hatchTime, double now, bool colon);

  const Json* itemCatalogData = nullptr;  // in the catalog, which the list outlives
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> frame;  // the selection frame
  std::unique_ptr<class_box> iconBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> detailText;  // count, price or countdown
  std::unique_ptr<pixel_font_box::TextBox> stockText;
  std::unique_ptr<pixel_font_box::TextBox> bundleText;
  platform::Image* detailIcon = nullptr;
  platform::Image* stockIcon = nullptr;

 private:
  explicit class_itembox(ItemboxOptions options) : ItemboxOptions(std::move(options)) {}
  void build(::scrollView& list, platform::Group& layer);
  void makeShopLine();
  void makeEggLine();
  void makeCountLine();
  void startFadeIn();

  bool selected = false;
  bool colonShown = false;  // the colon of the last countdown drawn
  platform::ScopedTimer fadeWaiting;
  platform::ScopedTimer fading;
};
