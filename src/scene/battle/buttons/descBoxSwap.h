#pragma once
// What a party evo to swap in stands for: its elements, name, level and
// stats.
#include <memory>
#include <string_view>

#include "scene/battle/buttons/desc_box.h"

class descBoxSwap : public desc_box {
 public:
  // `descData`: `element1`, `element2` (may be absent), `name`, `lvl`, `hp`,
  // `hpMax`, `en`, `enRec`, `xp`, `xpMax`. Made hidden until `fade("in")`.
  static std::unique_ptr<descBoxSwap> create(DescBoxOptions options = {}, platform::Group* parent = nullptr);
  ~descBoxSwap() override;

  // The badge sheet's frame of an element name; the empty badge's for a name it lacks.
  static int elementFrame(std::string_view element);

  platform::SheetFrame* element1 = nullptr;
  platform::SheetFrame* element2 = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> lvlText;
  std::unique_ptr<pixel_font_box::TextBox> hpText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  std::unique_ptr<pixel_font_box::TextBox> enRecText;
  std::unique_ptr<pixel_font_box::TextBox> xpText;

 private:
  explicit descBoxSwap(DescBoxOptions options);
  void build(platform::Group* parent);
  void fill() override;
  void clearTexts() override;
  void showElements();
};
