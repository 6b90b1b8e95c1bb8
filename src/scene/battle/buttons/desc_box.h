#pragma once
// The description boxes of the battle's command buttons: a blue box with
// white fields and a small arrow under it pointing down at its button. Each
// kind (attack, item, swap) fills its own texts from its `descData`.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// Unset fields take the kind's defaults.
struct DescBoxOptions {
  std::optional<double> width{};
  std::optional<double> height{};
  std::optional<double> anchorX{};
  std::optional<double> anchorY{};
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  std::optional<std::string> theType{};
  Json descData = Json::object();
};

struct DescBoxDefaults {
  double width = 100;
  double height = 50;
  double xPosition = 0;
  double yPosition = 0;
  std::string theType{};
};

class desc_box {
 public:
  virtual ~desc_box();
  desc_box(const desc_box&) = delete;
  desc_box& operator=(const desc_box&) = delete;

  // "in": fills every text from `descData` (none: the one it has) and shows
  // the box; anything else hides it.
  void fade(std::string_view direction, std::optional<Json> descData = std::nullopt);
  // Places the box at x - width x anchorX, y - height x anchorY.
  void setPosition(double x, double y, double anchorX, double anchorY);
  void setVisibility(double alpha, bool hitTestable = false);
  // Removes the texts and the group; a second call does nothing.
  void remove();

  double width;
  double height;
  double anchorX;
  double anchorY;
  double xPosition;
  double yPosition;
  std::string theType;
  Json descData;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::vector<std::unique_ptr<class_box>> whiteBoxes;
  platform::Image* arrow = nullptr;

  // Every text of the boxes is drawn in this colour.
  static std::string inTextColour(std::string_view text);
  // A record's value as shown: numbers without a needless fraction, texts as they are.
  static std::string shown(const Json& record, std::string_view key);

 protected:
  desc_box(DescBoxOptions options, const DescBoxDefaults& defaults);
  struct Field {
    double x, y, width, height;
  };
  // The blue box, its white fields and the arrow, in a group of its own.
  void buildFrame(platform::Group* parent, std::initializer_list<Field> fields);
  std::unique_ptr<pixel_font_box::TextBox> newText(std::string_view font,
                                                   pixel_font_box::TextBoxOptions options);
  // The description: upper case, left aligned, three lines revealed letter by letter.
  std::unique_ptr<pixel_font_box::TextBox> newDescription(double framesPerLetter, int autoAdvance);

  virtual void fill() = 0;
  virtual void clearTexts() = 0;

 private:
  bool open = false;
};
