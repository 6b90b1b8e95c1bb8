#pragma once
// The detail panel's stats view: the evo's picture, name, level, ability,
// hit points and experience, a running XP boost's countdown, the breeding
// fertility, the summon and release buttons, the type badges and, while a
// touch is held on the picture, where and by whom the evo was caught.
#include <memory>
#include <string>
#include <vector>

#include "menu/mon_detail/main_ability_popup.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// "m:ss" of a time left in seconds: 4:05, 75:00.
std::string boostClock(double secondsLeft);

// The DNA icon with the evo's fertility ("5" without the field) at (x, y) in
// parent; releasing a touch on it (21 x 15) opens the fertility explanation.
std::unique_ptr<pixel_font_box::TextBox> makeFertilityBadge(platform::Group& parent, double x, double y,
                                                            const Json& evo);

class stats_view final : public PanelView {
 public:
  // Draws the view of the panel's record into the panel's frame.
  static std::unique_ptr<stats_view> setView(panel_right& panel);
  ~stats_view() override;
  stats_view(const stats_view&) = delete;
  stats_view& operator=(const stats_view&) = delete;

  void remove() override;
  // The summon button for that party position, in place of an earlier one.
  void setSummonButton(int index);
  // Whether the panel's mode offers the summon button, and the release button.
  bool offersSummon() const;
  bool offersRelease() const;

  panel_right& panel;
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> monName;
  std::unique_ptr<pixel_font_box::TextBox> levelText;
  std::unique_ptr<pixel_font_box::TextBox> hpText;
  std::unique_ptr<pixel_font_box::TextBox> xpText;
  std::unique_ptr<pixel_font_box::TextBox> fertilityText;
  std::unique_ptr<pixel_font_box::TextBox> boostText;
  platform::Image* boostImage = nullptr;  // these live as long as group
  platform::Image* monImage = nullptr;
  std::unique_ptr<class_button> abilityButton;
  std::unique_ptr<class_button> summonButton;
  std::unique_ptr<class_button> releaseButton;
  std::shared_ptr<class_popup> releasePopup;
  std::shared_ptr<main_ability_popup> abilityPopup;
  std::vector<std::unique_ptr<class_box>> typeBoxes;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> typeTexts;
  std::unique_ptr<class_box> catchInfo;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> catchTexts;

 private:
  explicit stats_view(panel_right& panel) : panel(panel) {}
  void build();
  void makePicture();
  void makeHeader();
  void makeAbility();
  void makeStats();
  void makeBoost();
  void tickBoost();
  void stopBoost();
  void endBoost();
  void makeFertility();
  void makeRelease();
  void openRelease();
  void makeTypes();
  void makeCatchInfo();
  bool holdBody(const platform::TouchEvent& event);
  std::unique_ptr<pixel_font_box::TextBox> text(const char* font, const std::string& shown, double x,
                                                double y,
                                                pixel_font_box::Align align = pixel_font_box::Align::Left);

  double width = 0;
  double height = 0;
  Json& record() { return panel.monData; }
};
