// Developer marks on tiles of the world plane.
#include "data/data.h"
#include "platform/display.h"
#include "scene/world/map/map_manager.h"

namespace {

constexpr double tile = 16;
constexpr double markAlpha = 0.7;
constexpr double labelSize = 24;
// A label of size 24 drawn at 0.15 comes out about 3.6 units high, which leaves room for it inside
// the 16-unit tile.
constexpr double labelScale = 0.15;

void fill(platform::Rect& square, int kind) {
  switch (kind) {
    case 1:
      return square.setFillColor(0, 0, 1, markAlpha);
    case 2:
      return square.setFillColor(0, 1, 0, markAlpha);
    case 3:
      return square.setFillColor(0.5, 0.4, 0.6, markAlpha);
    default:
      return square.setFillColor(1, 0, 0, markAlpha);
  }
}

}  // namespace

void Data::addTestSprite(int x, int y, int kind, MapId map, std::string_view label) {
  const auto placed = mapPos.find(map);
  platform::Group* plane = mapManager ? mapManager->innerGroup.get() : nullptr;
  // The map must already have an offset in `mapPos` and the plane must exist; otherwise no mark is
  // made.
  if (placed == mapPos.end() || plane == nullptr) return;
  platform::Group* mark = platform::newGroup(plane);
  // Tiles count from 1 within their map: column 3 of a map offset by 10 lands at (3 - 1 + 10) * 16
  // = 192.
  mark->x = (x - 1 + placed->second.x) * tile;
  mark->y = (y - 1 + placed->second.y) * tile;
  platform::Rect* square = platform::newRect(mark, 0, 0, tile, tile);
  square->anchorX = square->anchorY = 0;
  fill(*square, kind);
  if (!label.empty()) {
    platform::Text* text = platform::newText(
        mark, {.text = std::string(label), .x = 4, .y = 4, .font = "DejaVuSans-Bold", .fontSize = labelSize});
    text->anchorX = text->anchorY = 0;
    text->xScale = text->yScale = labelScale;
  }
  // A second mark on the same tile is added to the first, not swapped for it.
  testSprite[map].push_back(mark);
}

void Data::removeTestSprite(std::optional<MapId> map) {
  const auto clear = [](std::vector<platform::Handle<platform::Group>>& marks) {
    // A group may already be gone, so its handle is resolved before the removal.
    for (const auto& mark : marks)
      if (platform::Group* group = mark.get()) group->removeSelf();
    marks.clear();
  };
  if (map) {
    if (const auto found = testSprite.find(*map); found != testSprite.end()) clear(found->second);
    return;
  }
  for (auto& [id, marks] : testSprite) clear(marks);
}
