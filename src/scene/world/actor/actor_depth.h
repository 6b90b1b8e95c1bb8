#pragma once
// Where an actor is drawn among the others: the row group of its map row,
// and the scenery tiles drawn again in front of it.
#include <optional>
#include <vector>

#include "data/world_records.h"
#include "platform/display_object.h"
#include "platform/handle.h"
#include "platform/shapes.h"

// What depth and overlays read of an actor.
struct DepthPlace {
  MapId map = 0;
  int layer = 5;
  int layerLevel = 1;
  int y = 1;
  std::optional<int> minusYLayer{};     // rows subtracted from the actor's row
  std::optional<int> elevatedHeight{};  // rows further down for an actor on a raised object
  bool noSortSprite = false;            // lies on the ground: always in the first row
  int zIndex = 1;                       // position in the row group, from 1 (bottom)
};

// A scenery tile drawn again over an actor, at its tile column and row.
struct OverlayTile {
  platform::Handle<platform::SheetFrame> image{};
  int column = 0;
  int row = 0;
};

namespace actor_depth {

// On this map the row groups follow the actor's `layerLevel`, not its `layer`.
inline constexpr MapId levelSortedMap = 230;

// Moves the sprite group into the row group of `row` (default: the actor's
// row) at its `zIndex`, the flower group at the bottom of the same row. A row
// the map lacks, or a ground actor, goes on top of row 1; an elevated actor
// past the last row goes into the last. Nothing when the map is not loaded.
void handleYLayer(platform::Group& spriteGroup, platform::Group* flowerGroup, const DepthPlace& place,
                  std::optional<int> row = {});

// Draws the overlay tiles of the three columns around (x, y) that the
// actor's level marks and that it has none at yet, in front of the actors of
// that row. Nothing when the map has no plane position.
void checkForOverlay(std::vector<OverlayTile>& overlayTiles, const DepthPlace& place, int x, int y);
void removeOverlayTiles(std::vector<OverlayTile>& overlayTiles);

}  // namespace actor_depth
