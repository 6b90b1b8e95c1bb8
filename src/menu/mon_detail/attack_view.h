#pragma once
// The detail panel's attack view: "Attacks" over one row per entry of the
// evo's attack list, a line between the four it takes into battle and the
// rest, in a list that scrolls. A completed reorder builds the view anew.
#include <memory>
#include <string_view>
#include <vector>

#include "menu/mon_detail/attack_box.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// The title in that language.
std::string_view attacksTitle(std::string_view language);

class attack_view final : public PanelView {
 public:
  static constexpr double firstRowY = 24;
  static constexpr double rowStep = 27;
  static constexpr double separatorY = 135;
  static constexpr double extraGap = 10;  // before the fifth row
  // The y of the row at 1-based slot i.
  static double rowY(int slot);

  // Draws the view of the panel's record into the panel's frame.
  static std::unique_ptr<attack_view> setView(panel_right& panel);
  ~attack_view() override;
  attack_view(const attack_view&) = delete;
  attack_view& operator=(const attack_view&) = delete;

  void remove() override;

  panel_right& panel;
  platform::Handle<::scrollView> scrollView;
  platform::Handle<platform::Group> content;
  std::unique_ptr<pixel_font_box::TextBox> title;
  platform::Image* separator = nullptr;  // lives as long as content
  AttackBoxList list;
  std::vector<std::unique_ptr<attack_box>> rows;

 private:
  explicit attack_view(panel_right& panel) : panel(panel) {}
  void build();
  void makeRows(::scrollView& scroll);
};
