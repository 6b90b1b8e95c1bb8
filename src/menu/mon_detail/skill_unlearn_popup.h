#pragma once
// The confirmation before an evo unlearns a skill of its tree, which costs
// one fertility point: the skill's name, the price and a Confirm button
// running the opener's action. The backdrop, Escape and Confirm close it
// (the latter two not with preventRemove); listed on the open menus while open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

// The title and the message with the skill's name, in that language (EN-US for the rest).
struct SkillUnlearnTexts {
  std::string title, message, confirm;
};
SkillUnlearnTexts skillUnlearnTexts(std::string_view language, std::string_view abilityName);

struct SkillUnlearnPopupOptions {
  std::string abilityName{};  // already in the player's language
  std::function<void()> centerButtonFunction{};
  std::function<void()> onRemove{};   // every time it closes, however
  bool preventRemove = false;         // neither Confirm nor Escape closes it
  std::optional<double> xPosition{};  // none: the display's centre
  std::optional<double> yPosition{};
  double anchorX = 0.5;
  double anchorY = 0.5;
  double width = 150;
  double height = 90;
};

class skill_unlearn_popup final : public Menu,
                                  public SkillUnlearnPopupOptions,
                                  public std::enable_shared_from_this<skill_unlearn_popup> {
 public:
  // Opens the dialog in `parent`, or scaled on the stage without one.
  static std::shared_ptr<skill_unlearn_popup> create(SkillUnlearnPopupOptions options,
                                                     platform::Group* parent = nullptr);
  ~skill_unlearn_popup() override;
  skill_unlearn_popup(const skill_unlearn_popup&) = delete;
  skill_unlearn_popup& operator=(const skill_unlearn_popup&) = delete;

  void setPosition(double x, double y, double anchorX = 0.5, double anchorY = 0.5);
  // Closes it and calls onRemove; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  std::unique_ptr<class_touch_blocker> touchBlocker;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<class_box> messageBox;
  std::unique_ptr<class_box> buttonBox;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<pixel_font_box::TextBox> messageText;
  std::unique_ptr<class_button> confirmButton;

 private:
  explicit skill_unlearn_popup(SkillUnlearnPopupOptions options)
      : SkillUnlearnPopupOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeTexts(const SkillUnlearnTexts& words);
  void makeConfirm(const std::string& word);
  void confirm();

  bool open = false;
  bool scaled = false;
  platform::Subscription onKeyEvent;
};

namespace skill_unlearn_module {
// Fills the evo detail panel's slot.
void install();
}  // namespace skill_unlearn_module
