#pragma once
// The colour popup: nine tinted swatches that set the hair colour or the
// eye colours (both, the left or the right eye) of an avatar record its
// opener hands over; the choice tells the opener and closes the popup. The
// backdrop and Escape close it without a change.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "menu/first_customization/popup_shell.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/json.h"

// What a screen that opens the colour popup redraws after a choice.
class ColorPopupOwner {
 public:
  virtual ~ColorPopupOwner() = default;
  virtual void refreshHairColor() = 0;
  virtual void refreshEyeColor() = 0;
  virtual void setView() = 0;
};

struct ColorPopupOptions {
  std::string mode = "hair";  // or "eyes"
  // The record edited; the opener keeps it (and this popup's) alive while open.
  Json* customData = nullptr;
  Json* hairdresserCustomData = nullptr;  // receives the same eye colours
  ColorPopupOwner* selfRef = nullptr;
  std::function<void()> onSelect{};
};

class color_popup final : public popup_shell,
                          public ColorPopupOptions,
                          public std::enable_shared_from_this<color_popup> {
 public:
  static constexpr double width = 68;
  static constexpr double height = 76;
  // The eye choices in the order the eye button steps through them.
  static constexpr std::array<std::string_view, 3> eyeChoices{"both", "left", "right"};

  static std::shared_ptr<color_popup> create(ColorPopupOptions options);
  ~color_popup() override;
  color_popup(const color_popup&) = delete;
  color_popup& operator=(const color_popup&) = delete;

  // The eye button: the next of both, left, right.
  void nextEyes();
  // Writes palette colour `index` (1 to 9), tells the opener, closes.
  void choose(int index);
  void remove() override;

  std::string_view selectedEyes() const { return eyeChoices[eyeChoice]; }

  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::unique_ptr<class_button> eyeButton;
  std::unique_ptr<class_box> whiteBox;
  std::array<std::unique_ptr<class_button>, 9> swatches;

 private:
  explicit color_popup(ColorPopupOptions options) : ColorPopupOptions(std::move(options)) {}
  void build();
  void makeSwatches();
  void writeEyes(Json& record, int index) const;

  size_t eyeChoice = 0;
};
