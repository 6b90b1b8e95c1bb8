#pragma once
// The breeding confirmation: once the player's inventory has come, the egg
// the breed gives, the parents' gene pool, the essence price on the accept
// button and the essence balance. Until then only its backdrop stands; a
// tap on it cancels. Listed on the open menus while open.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

struct BreedAcceptPopupOptions {
  Json eggIitemId{};  // the egg item the breed gives
  Json publicId1{};   // the parents' DNA ids
  Json publicId2{};
  std::function<void()> onBreed{};   // accepted, before the popup closes
  std::function<void()> onCancel{};  // dismissed (backdrop or Escape), before it closes
  std::function<void()> onRemove{};  // on every close
  double width = 92;
  double height = 86;
};

class breed_accept_popup final : public Menu,
                                 public BreedAcceptPopupOptions,
                                 public std::enable_shared_from_this<breed_accept_popup> {
 public:
  // The essence item and the price of a breed in it.
  static constexpr int essenceItem = 249;
  static constexpr int price = 10;

  static std::shared_ptr<breed_accept_popup> create(BreedAcceptPopupOptions options);
  ~breed_accept_popup() override;
  breed_accept_popup(const breed_accept_popup&) = delete;
  breed_accept_popup& operator=(const breed_accept_popup&) = delete;

  // Closes the popup and calls onRemove; only the first call does anything.
  void remove() override;
  bool isOpen() const { return touchBlocker != nullptr; }
  bool isShort() const { return shortOfEssence; }

  std::unique_ptr<class_touch_blocker> touchBlocker;
  platform::Handle<platform::Group> group;  // none until the inventory has come
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  platform::Image* item = nullptr;  // these live as long as group
  std::unique_ptr<class_box> messageBack;
  std::unique_ptr<pixel_font_box::TextBox> line1;
  std::unique_ptr<pixel_font_box::TextBox> line2;
  std::unique_ptr<pixel_font_box::TextBox> line3;
  std::unique_ptr<class_button> acceptButton;
  std::unique_ptr<class_box> fundsBack;
  platform::Image* essenceImage = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> EssenceQuantityText;

 private:
  explicit breed_accept_popup(BreedAcceptPopupOptions options)
      : BreedAcceptPopupOptions(std::move(options)) {}
  void open();
  void build();
  void makeEgg();
  void makeGenePool();
  void makeAccept();
  void makeBalance();
  void cancel();
  std::unique_ptr<pixel_font_box::TextBox> line(const std::string& text, double y);

  bool shortOfEssence = true;
  HandlerToken inventoryReply;
  platform::Subscription onKeyEvent;
};
