#pragma once
// The popup that explains one item: its card (name, icon or the player's
// avatar wearing it, description) and how many the player owns; or what
// fertility means. A touch on the backdrop or Escape closes it; it sends
// and changes nothing. Listed on the open menus while open.
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "module/gui/class_touch_blocker.h"
#include "module/item_card.h"
#include "module/pixelFont/text_box.h"
#include "platform/listeners.h"

struct ItemInfoPopupOptions {
  Json itemId{};
  bool fertility = false;  // explain fertility instead of an item
  double width = 90;
  double height = 93;  // a wearable's frame is 80 tall
  std::string background = "black";
  double backgroundAlpha = 0.8;
};

class itemInfoPopup final : public Menu,
                            public ItemInfoPopupOptions,
                            public std::enable_shared_from_this<itemInfoPopup> {
 public:
  // Opens the popup centred on the screen, above everything made before it.
  static std::shared_ptr<itemInfoPopup> create(ItemInfoPopupOptions options);
  ~itemInfoPopup() override;
  itemInfoPopup(const itemInfoPopup&) = delete;
  itemInfoPopup& operator=(const itemInfoPopup&) = delete;

  // The avatar preview's standing animation for a direction 1 to 4.
  void turnSprite(int direction);
  // Places the frame (screen units).
  void setPosition(double x, double y, double anchorX = 0.5, double anchorY = 0.5);
  // Takes away everything the popup made; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<item_card> card;
  platform::Image* bagIcon = nullptr;  // lives as long as group
  std::unique_ptr<pixel_font_box::TextBox> countText;

 private:
  explicit itemInfoPopup(ItemInfoPopupOptions options) : ItemInfoPopupOptions(std::move(options)) {}
  void build();
  void makeBagCount();

  bool open = false;
  platform::Subscription onKeyEvent;
};
