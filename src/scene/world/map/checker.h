#pragma once
#include <optional>

#include "data/tileList.h"
#include "data/world_records.h"

// The tile checker: what a tile of a map's level is, combined from its geo
// layers. Keeps no state of its own.
namespace checker {

// The geo layers of a level: 1 to 4, 5 to 7, 8 to 10; none for another level.
struct LayerRange {
  int first = 0;
  int last = -1;
};
LayerRange layersOf(int level);

// How an actor steps: on foot, pushed, or probing without the down block.
enum class Mode { plain, push, noDownBlock };

struct Directional {
  int code = 0;             // the tile code
  bool push = false;        // mode push: whether the tile lets a pushed object on
  std::optional<int> seat;  // other modes: the seat code (19 to 23, 33, 34)
  bool operator==(const Directional&) const = default;
};

// The tile code of a level (1 to 3) at (x, y) of a map, its push permission
// (mode push) or seat code (other modes), from `geoLive` or `geo` by
// `liveVersion`. Off the map, or without geo, the code is 0. `actor` and
// `direction` (1 to 4, 0 for none) may be absent.
Directional getDirectional(int x, int y, int level, MapId mapId, Mode mode = Mode::plain,
                           const TileActor* actor = nullptr, int direction = 0);

struct Deco {
  int directional = 0;
};
// The tile code without mode, actor and direction: the ground effects read it.
Deco checkDeco(int x, int y, int level, MapId mapId);

}  // namespace checker
