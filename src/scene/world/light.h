#pragma once
// Developer night lights: a light mask for one loaded map built from its
// lamp tiles, saved into the documents folder and set on a night overlay of
// the map, with a glow over each lamp. Nothing in the game loads it.
#include <vector>

#include "data/world_records.h"
#include "platform/handle.h"
#include "platform/shapes.h"

namespace light {

// What the tool put over one map.
struct MapLights {
  platform::Handle<platform::Rect> overlay;  // the night overlay, in the map's top light layer
  platform::Handle<platform::Group> glows;   // the tool's own glow group
  std::vector<platform::Handle<platform::Image>> lightEffects;
};

// Builds the map's light mask, saves it as "lightmasks/lightmask_<id>.png"
// and sets it on the map's night overlay (made by the tool, once per map).
// False, with a console line, for a map that is not loaded or a mask that cannot be saved.
bool showLights(MapId mapId);
// The tool's lights over a map, or nullptr.
const MapLights* lightsOf(MapId mapId);
// Reads the time of day; the lights do not change with it.
void checkLights();

}  // namespace light
