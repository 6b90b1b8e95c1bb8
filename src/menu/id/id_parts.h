#pragma once
// The parts that the ID card and the league's player card draw alike: the
// invisible tap area, the favourite evo's first frame, the mini flag and
// the statistics box with its badge and map opener.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/json.h"

namespace id_parts {

// An invisible area that takes the touches on it and, when one ends there, plays "tap" and acts.
platform::Rect* tapArea(platform::Group* parent, double x, double y, double width, double height,
                        std::function<void()> onTap);
// Frame 1 of the world sprite of the record's `favorite_id` (its `favorite_sprite_id`, else the
// species' sprite), when the species, the sprite's version and an image of whole frames are there.
platform::SheetFrame* favoriteEvo(platform::Group* parent, const Json& record, std::string_view screen);
// The mini flag of a language code ("EN-US" is "EN"); nothing for a code without a flag.
std::optional<std::string> miniFlag(std::string_view language);
// A number of the record as a whole number's text.
std::string wholeText(const Json& record, std::string_view key);

struct StatsPlace {
  double left = 4;
  double top = 0;
  double width = 132;
};

// The statistics box: last seen, evos caught and duels won, the badge and the map opener.
struct Stats {
  std::unique_ptr<class_box> box;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> texts;
  std::vector<platform::Image*> icons;
  platform::Image* badge = nullptr;
  platform::Rect* mapArea = nullptr;
  bool badgeTakesTouch = false;  // the badge shows the item's icon

  void make(platform::Group* card, StatsPlace place, const Json& record, std::function<void()> openMap,
            std::function<void()> openBadge);
  // Shows or hides every part; hidden parts take no touches.
  void show(bool shown) const;
  void clear();
};

}  // namespace id_parts
