#pragma once
// What an attack button stands for: name, damage, energy cost and the
// revealed description.
#include <memory>

#include "scene/battle/buttons/desc_box.h"

class descBoxAtk : public desc_box {
 public:
  // `descData`: `name`, `dmg`, `en` (energy cost in per cent), `desc`. Made hidden until `fade("in")`.
  static std::unique_ptr<descBoxAtk> create(DescBoxOptions options = {}, platform::Group* parent = nullptr);
  ~descBoxAtk() override;

  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> dmgText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  std::unique_ptr<pixel_font_box::TextBox> descText;

 private:
  explicit descBoxAtk(DescBoxOptions options);
  void build(platform::Group* parent);
  void fill() override;
  void clearTexts() override;
};
