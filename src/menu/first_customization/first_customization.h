#pragma once
// The new-player avatar screen: the name panel over a box where the player
// chooses gender, hair, face, skin, hair and eye colours and the language,
// on a working copy of the avatar record with a preview turned by a tap.
// Confirm sends the name, then the look, stores the look, deletes the
// new-player marker and lets the world entry go on. Neither the backdrop
// nor Escape closes it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/first_customization/color_popup.h"
#include "menu/first_customization/language_popup.h"
#include "menu/first_customization/panel_name.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

// The screen's texts in one language.
struct FirstCustomizationTexts {
  std::string_view language, title, hair, eyes, skin, male, female, confirm, enterName;
};
const FirstCustomizationTexts& firstCustomizationTexts(std::string_view language);
// The name of a language under its flag ("English" for unknown codes).
std::string_view languageName(std::string_view language);

struct FirstCustomizationOptions {
  bool firstTime = false;  // the backdrop swallows touches without closing the screen
  // Called once the player has confirmed; never when the screen is taken
  // down otherwise (the reset after a lost link).
  std::function<void()> onRemoveCallback{};
};

class first_customization final : public Menu,
                                  public FirstCustomizationOptions,
                                  public avatar::AvatarLayers,
                                  public ColorPopupOwner,
                                  public LanguagePopupOwner,
                                  public std::enable_shared_from_this<first_customization> {
 public:
  static constexpr std::array<int, 8> maleStartHairs{1, 53, 2, 33, 31, 37, 89, 125};
  static constexpr std::array<int, 5> femaleStartHairs{51, 17, 45, 49, 47};
  static constexpr int faces = 25;
  static constexpr int skins = 8;
  static constexpr double boxWidth = 180;
  static constexpr double boxHeight = 112;

  static std::shared_ptr<first_customization> create(FirstCustomizationOptions options);
  // Opens the screen as the world entry's new-player road does.
  static void install();
  ~first_customization() override;
  first_customization(const first_customization&) = delete;
  first_customization& operator=(const first_customization&) = delete;

  // The arrows: -1 left, +1 right, wrapping.
  void stepHair(int step);
  void stepFace(int step);
  void stepSkin(int step);
  void switchGender();
  // The preview's next facing (down, left, up, right) with a "tap".
  void turn();
  // The colour popup in mode "hair" or "eyes" on the working copy, as the swatches open it.
  void openColors(std::string mode);
  void confirm();

  void setView() override;
  void turnSprite();
  void refreshGender();
  void refreshLanguage() override;
  void refreshTexts();
  void refreshHairColor() override;
  void refreshEyeColor() override;
  void removeSprite();
  void remove() override;
  bool isOpen() const { return open; }

  Json customData = Json::object();
  int direction = 1;

  platform::Handle<platform::Group> group;
  platform::Image* background = nullptr;  // lives as long as group
  std::unique_ptr<class_touch_blocker> backdrop;
  std::shared_ptr<panel_name> namePanel;
  std::unique_ptr<class_box> box;
  std::unique_ptr<class_button> flagButton;
  std::unique_ptr<pixel_font_box::TextBox> languageText;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<class_button> genderButton;
  std::unique_ptr<pixel_font_box::TextBox> genderText;
  platform::Handle<platform::Group> previewGroup;
  platform::Handle<platform::Image> turnArrow;
  // Hair, face and skin, top to bottom.
  std::array<std::unique_ptr<pixel_font_box::TextBox>, 3> rowLabels;
  std::array<std::unique_ptr<class_button>, 6> arrows;  // left and right of each row
  std::unique_ptr<class_button> hairSwatch;
  std::unique_ptr<class_button> eyeSwatch;
  std::unique_ptr<class_button> confirmButton;
  std::weak_ptr<color_popup> colorPopup;
  std::weak_ptr<language_popup> languagePopup;

 private:
  explicit first_customization(FirstCustomizationOptions options)
      : FirstCustomizationOptions(std::move(options)) {}
  void build();
  void makeTopRow();
  void makeRows();
  void makeConfirm();
  void makeTurnArrow();
  std::unique_ptr<class_button> makeSwatch(double rowY, platform::Color color, std::string mode);
  const FirstCustomizationTexts& words() const;

  bool open = false;
  bool confirmed = false;
};
