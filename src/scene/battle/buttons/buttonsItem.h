#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/battle/buttons/button_press.h"

// One item of the Bag's item row: its picture and quantity. The row spreads
// leftwards from the right edge, 36 pixels a button.

class buttonsItem;

struct ButtonsItemOptions {
  std::string type = "health";
  Json item = Json::object();  // the own duel inventory's entry: `item_id`, `quantity`, `category`
  double xPosition = 0;        // the right edge it starts at
  double yPosition = 0;
  double width = 28;
  double height = 28;
  double anchorX = 1;
  double anchorY = 1;
  double alpha = 0;
  std::function<void(buttonsItem& button)> onEnded{};
  int id = 1;  // its number in the row
};

class buttonsItem : public ButtonsItemOptions {
 public:
  static constexpr double spread = 36;
  // The downloaded picture of an item in the documents folder.
  static std::string picturePath(long long itemId);

  static std::unique_ptr<buttonsItem> create(ButtonsItemOptions options, platform::Group* parent);
  ~buttonsItem();
  buttonsItem(const buttonsItem&) = delete;
  buttonsItem& operator=(const buttonsItem&) = delete;

  // "in": slides to its place in the row as it appears (from half opacity
  // straight to full); "outHalf": half opacity; anything else: slides back
  // to the edge as it vanishes. The completion runs when it stands.
  void fade(std::string_view mode, std::function<void()> completion = {});
  // "x" and the quantity.
  void setQuantity(double quantity);
  long long itemId() const { return json::getInt(item, "item_id"); }
  void changeButtonState(std::string_view state);  // "big" or "small"
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Image> picture;
  std::unique_ptr<pixel_font_box::TextBox> quantity;
  bool transparent = false;

 private:
  explicit buttonsItem(ButtonsItemOptions options) : ButtonsItemOptions(std::move(options)) {}
  void build(platform::Group* parent);
  double groupX(double right) const { return right - width * anchorX; }
  bool touch(const platform::TouchEvent& event);

  button_press::Press press;
  double restY = 0;
};
