#pragma once
// The upper part of the wardrobe's commander: the selected item's name and
// owned count, the player's avatar wearing the selected part (a touch turns
// it), the worn mark and the turn arrow.
#include <memory>
#include <string>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

namespace wardrobe {

struct PreviewOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 94;
  double height = 60;
  std::string mode = "bag";
};

class class_preview : public PreviewOptions, public avatar::AvatarLayers {
 public:
  static std::unique_ptr<class_preview> create(PreviewOptions options, platform::Group& parent);
  ~class_preview() override;
  class_preview(const class_preview&) = delete;
  class_preview& operator=(const class_preview&) = delete;

  // Puts the item's part on the preview copy and shows it.
  void setView(const Json& itemId);
  // Every layer but the face group plays the idle sequence of that facing.
  void turnSprite(int direction);
  void showWorn(bool worn);
  // The next facing after a touch on the figure: 1 to 4, 4 back to 1.
  static int nextDirection(int direction) { return direction % 4 + 1; }
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> figure;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> countText;
  platform::Image* wornMark = nullptr;
  platform::Image* turnArrow = nullptr;

 private:
  explicit class_preview(PreviewOptions options) : PreviewOptions(std::move(options)) {}
  void build(platform::Group& parent);

  bool open = false;
};

}  // namespace wardrobe
