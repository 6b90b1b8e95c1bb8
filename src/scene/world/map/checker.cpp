#include "scene/world/map/checker.h"

#include "data/data.h"
#include "scene/world/map/tile_codes.h"

namespace checker {
namespace {

namespace codes = tile_codes;

// Deep water is a wall to a given actor that does not swim.
bool blocksWalker(int code, const TileActor* actor) {
  return code == codes::deepWater && actor != nullptr && !actor->isSwimming;
}

// Codes that only a bridge, a push path or a vertical passage laid over them replaces.
bool isOverridable(int code, const TileActor* actor) {
  return code == codes::wall || code == codes::overlayWall || code == codes::jumpStoneUp ||
         blocksWalker(code, actor);
}

bool overrides(int code, int direction) {
  return code == codes::bridge || code == codes::pushPath ||
         (code == codes::verticalPassage && (direction == 1 || direction == 3));
}

// Tall grass and the sideways jump stones hold against later layers.
bool holds(int code) {
  return code == codes::tallGrass || codes::isJumpStoneSideways(code);
}

}  // namespace

LayerRange layersOf(int level) {
  switch (level) {
    case 1:
      return {1, 4};
    case 2:
      return {5, 7};
    case 3:
      return {8, 10};
    default:
      return {};
  }
}

Directional getDirectional(int x, int y, int level, MapId mapId, Mode mode, const TileActor* actor,
                           int direction) {
  Data& d = data();
  const GeoMap* geo = d.geoStore.map(mapId, d.liveVersion);
  Directional result;
  if (geo == nullptr) return result;
  const LayerRange layers = layersOf(level);
  for (int layer = layers.first; layer <= layers.last; ++layer) {
    const int v = geo->cell(layer, x, y);
    if (v == codes::none) continue;
    if (v == codes::pushPath && mode == Mode::push) result.push = true;
    if (isOverridable(result.code, actor)) {
      if (overrides(v, direction)) result.code = v;
    } else if (codes::isSeat(v)) {
      result.seat = v;
    } else if (codes::isJumpStoneSideways(v) || !holds(result.code)) {
      result.code = v;
    }
  }
  if (result.code == codes::wall || result.code == codes::overlayWall || blocksWalker(result.code, actor))
    result.push = false;
  if (mode == Mode::push)
    result.seat.reset();
  else
    result.push = false;
  return result;
}

Deco checkDeco(int x, int y, int level, MapId mapId) {
  return {.directional = getDirectional(x, y, level, mapId).code};
}

}  // namespace checker
