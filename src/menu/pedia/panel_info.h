#pragma once
// The pedia's entry panel: what the player knows of the selected species.
// Nothing for a species not met; picture, name and title once seen; size,
// weight, types and description once caught.
#include <memory>
#include <string>
#include <string_view>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// The two description texts of a species not caught, in that language.
struct PediaInfoTexts {
  std::string_view language, notSeen, notCaught;
};
const PediaInfoTexts& pediaInfoTexts(std::string_view language);

struct PanelInfoOptions {
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0.5;
};

class panel_info : public PanelInfoOptions {
 public:
  // The panel built empty: no name, title or description, the blank picture and "?" values.
  static std::unique_ptr<panel_info> init(PanelInfoOptions options, platform::Group* parent);
  ~panel_info();
  panel_info(const panel_info&) = delete;
  panel_info& operator=(const panel_info&) = delete;

  // Shows that species (0: a blank row) as far as the player's pedia knows it.
  void setSelection(long long evoId);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisible(bool shown);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  platform::Image* evoShadow = nullptr;
  platform::Image* evoSprite = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> evoName;
  std::unique_ptr<pixel_font_box::TextBox> evoTitle;
  std::unique_ptr<class_box> specsBack;
  platform::Image* heightIcon = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> heightTextNum;
  std::unique_ptr<pixel_font_box::TextBox> heightTextMeter;
  platform::Image* weightIcon = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> weightTextNum;
  std::unique_ptr<pixel_font_box::TextBox> weightTextMeter;
  platform::Image* badge1 = nullptr;
  platform::Image* badge2 = nullptr;
  std::unique_ptr<class_box> descriptionBack;
  std::unique_ptr<pixel_font_box::TextBox> evoDescriptionBox;

 private:
  explicit panel_info(PanelInfoOptions options) : PanelInfoOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeFacts();
  void makeDescription();
  void showPicture(const std::string& path, bool withShadow);
  void showFacts(const std::string& heightValue, const std::string& weightValue);
  void showBadges(const Json* species);
  void removeBadges();
  std::unique_ptr<pixel_font_box::TextBox> text(const char* font, double x, double y, double textWidth = 0);

  double specsTop() const { return height - 38 - 14; }
};
