#pragma once
// The basic-ability popup of the stats view: the species' ability with its
// icon, its name and a paged, letter-by-letter description over a dark
// backdrop. A tap on the backdrop or Escape closes it; listed on the open
// menus while open.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

// The caption over the ability's name ("BASIC SKILL"), in that language.
std::string_view mainAbilityCaption(std::string_view language);

struct MainAbilityPopupOptions {
  Json abilityData = Json::object();  // the ability's catalog entry
  std::function<void()> whenDone{};   // runs once, however the popup closes
  double width = 110;
  double height = 72;
};

class main_ability_popup final : public Menu,
                                 public MainAbilityPopupOptions,
                                 public std::enable_shared_from_this<main_ability_popup> {
 public:
  // Opens the popup centred on the display, above everything made before it.
  static std::shared_ptr<main_ability_popup> init(MainAbilityPopupOptions options);
  ~main_ability_popup() override;
  main_ability_popup(const main_ability_popup&) = delete;
  main_ability_popup& operator=(const main_ability_popup&) = delete;

  // Calls whenDone and takes away everything the popup made; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBox;
  std::unique_ptr<class_box> descriptionBox;
  std::unique_ptr<pixel_font_box::TextBox> captionText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  platform::Image* icon = nullptr;  // lives as long as titleBox

 private:
  explicit main_ability_popup(MainAbilityPopupOptions options)
      : MainAbilityPopupOptions(std::move(options)) {}
  void build();
  void makeTitle(const std::string& language);
  void makeDescription(const std::string& language);

  bool open = false;
  platform::Subscription onKeyEvent;
};
