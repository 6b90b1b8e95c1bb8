#pragma once
// A short notice that slides down from the top edge of the screen, stays a
// moment and slides away, taking no input; the world's toasts are built on it.
#include <array>
#include <memory>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/handle.h"
#include "platform/shapes.h"

class world_toast {
 public:
  struct Label {
    std::string_view language, text;
  };
  using Labels = std::array<Label, 12>;
  struct Look {
    const Labels& texts;
    std::string_view sound;
    std::string_view icon{};  // none when empty
    platform::Point iconCentre{-25, 1};
    double textX = -20;  // where the text's left edge (textAnchorX 0) or centre (0.5) stands
    double textAnchorX = 0;
  };
  static constexpr double slideMs = 300;
  static constexpr double stayMs = 1500;

  // Shows one toast, which removes itself at the end of its course.
  static void open(const Look& look);

  world_toast() = default;
  ~world_toast();
  world_toast(const world_toast&) = delete;
  world_toast& operator=(const world_toast&) = delete;
  // Removes the toast's group.
  void remove();

 private:
  void slideOut(const std::shared_ptr<world_toast>& self);

  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> text;
};
