#pragma once
// The popup of a newly granted user title: "New title" and the title, in
// the grant popups' frame, deaf time and closing.
#include <functional>
#include <memory>
#include <string>

#include "module/grant_card.h"
#include "module/pixelFont/text_box.h"

struct GrantTitlePopupOptions {
  std::string titleText{};  // the title as shown
  std::function<void()> onClose{};
};

class grantTitlePopup final : public grant_card {
 public:
  // Opens the popup above everything, listed on the open menus.
  static std::shared_ptr<grantTitlePopup> create(GrantTitlePopupOptions options);
  ~grantTitlePopup() override = default;

  std::string titleText;
  std::unique_ptr<pixel_font_box::TextBox> headText;
  std::unique_ptr<pixel_font_box::TextBox> titleLine;

 private:
  explicit grantTitlePopup(GrantTitlePopupOptions options);
  void build();
  void removeParts() override;
};
