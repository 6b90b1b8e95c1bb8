#pragma once
// What a bag item or a catch item stands for: name, effect and the revealed
// description. Made filled and shown.
#include <memory>

#include "scene/battle/buttons/desc_box.h"

class descBoxItem : public desc_box {
 public:
  // `descData`: `name`, `effectInfo` (a number), `description`, and but for a
  // catch item (`theType` "catch") `item`, the item id whose type names the effect.
  static std::unique_ptr<descBoxItem> create(DescBoxOptions options = {}, platform::Group* parent = nullptr);
  ~descBoxItem() override;

  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> effectText;
  std::unique_ptr<pixel_font_box::TextBox> descText;

 private:
  explicit descBoxItem(DescBoxOptions options);
  void build(platform::Group* parent);
  void fill() override;
  void clearTexts() override;
  // The effect line, or nothing for an item type without one.
  std::optional<std::string> effectLine() const;
};
