#pragma once
// The evo candy popup of the growth view: the candy a slot of the candy row
// takes, how many the player owns, and the button that inserts one. A tap on
// the dark backdrop or the insert closes it; it takes no keys. Listed on the
// open menus while open.
#include <functional>
#include <memory>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct RavuzeduPopupOptions {
  int candyIndex = 1;        // the slot, from 1
  long long cubeItemId = 0;  // the candy the slot takes
  Json monUniqueId{};
  std::function<void()> onRavuzeduInsert{};  // after the insert was sent
  double width = 110;
  double height = 58;
};

class ravuzedu_popup final : public Menu,
                             public RavuzeduPopupOptions,
                             public std::enable_shared_from_this<ravuzedu_popup> {
 public:
  // Opens the popup centred on the display, above everything made before it.
  static std::shared_ptr<ravuzedu_popup> init(RavuzeduPopupOptions options);
  ~ravuzedu_popup() override;
  ravuzedu_popup(const ravuzedu_popup&) = delete;
  ravuzedu_popup& operator=(const ravuzedu_popup&) = delete;

  // Takes away everything the popup made; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  std::function<void()> whenClosed{};  // the opener forgets the popup
  long long quantity = 0;              // owned
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> iconBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> quantityText;
  std::unique_ptr<class_button> insertButton;

 private:
  explicit ravuzedu_popup(RavuzeduPopupOptions options) : RavuzeduPopupOptions(std::move(options)) {}
  void build();
  void insert();

  bool open = false;
};

// Takes one of the candy off the bag's record; the entry goes at 0.
void takeCandyFromInventory(long long itemId);
