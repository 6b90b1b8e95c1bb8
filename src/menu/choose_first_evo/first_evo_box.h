#pragma once
// A card of the starter choice: the species' icon and name on a small box,
// highlighted while touched; the end of a touch opens its preview.
#include <functional>
#include <memory>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class first_evo_box;

// The cards of one screen; the end of a touch on any of them clears every highlight.
struct FirstEvoDeck {
  std::vector<first_evo_box*> cards;
};

struct FirstEvoBoxOptions {
  int monIndex = 1;  // the card's number, 1-based
  Json evoData = Json::object();
  double xPosition = 0;  // the top-left corner
  double yPosition = 0;
  std::function<void(int monIndex)> onSelect{};
};

class first_evo_box : public FirstEvoBoxOptions {
 public:
  static constexpr double width = 40;
  static constexpr double height = 43;

  static std::unique_ptr<first_evo_box> create(FirstEvoBoxOptions options, FirstEvoDeck& deck,
                                               platform::Group& parent);
  ~first_evo_box();
  first_evo_box(const first_evo_box&) = delete;
  first_evo_box& operator=(const first_evo_box&) = delete;

  void setHighlight(bool shown);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> highlight;
  platform::Image* icon = nullptr;  // lives as long as group
  std::unique_ptr<pixel_font_box::TextBox> nameText;

 private:
  first_evo_box(FirstEvoBoxOptions options, FirstEvoDeck& deck)
      : FirstEvoBoxOptions(std::move(options)), deck(deck) {}
  void build(platform::Group& parent);
  void makeIcon(const Json& species);

  FirstEvoDeck& deck;
};
