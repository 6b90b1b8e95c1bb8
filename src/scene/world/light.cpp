/*
 * Builds a night overlay for one loaded map and cuts its lamps into it with a mask picture saved
 * to disk. `showLights` first makes the overlay and the glow group, because the tile scan that
 * draws the temporary mask group also adds glows. The mask group is measured, captured to a PNG
 * and removed; the measured bounds then scale and place that PNG on the overlay. The resulting
 * handles stay in one static table by map, which `lightsOf` reads, and a new call for the same map
 * replaces its earlier objects.
 */
#include "scene/world/light.h"

#include <map>
#include <string>

#include "data/data.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/services.h"
#include "scene/world/map/map_manager.h"

namespace light {

namespace {

namespace files = platform::files;

constexpr double tile = 16;
// Left edge of the mask's white ground. `applyMask` subtracts the same value, so both uses must
// change together.
constexpr double maskLeft = -32;
constexpr platform::Color night{0.016, 0.035, 0.114, 0.6};
constexpr const char* lampMask = "assets/images/world/light_mask.png";
constexpr const char* lowLampMask = "assets/images/world/light_mask_2.png";
constexpr const char* lampGlow = "assets/images/world/light.png";
constexpr const char* lowLampGlow = "assets/images/world/light_2.png";

std::map<MapId, MapLights>& shown() {
  static std::map<MapId, MapLights> lights;
  return lights;
}

// A glow over a lamp's tile, kept with the map's lights.
void addGlow(MapLights& lights, const char* path, double width, double height, double x, double y) {
  // The glow is a child of the glow group, so `freshLights` removes the group and not each glow.
  platform::Image* glow = platform::newImageRect(lights.glows.get(), path, width, height);
  glow->x = x;
  glow->y = y;
  lights.lightEffects.emplace_back(glow);
}

// The mask group: white over the map where the overlay shows, each lamp's mask image over it.
platform::Group* buildMask(const GeoMap& geo, const MapPos& offset, MapLights& lights) {
  const MapSize size = geo.size();
  platform::Group* mask = platform::newGroup(nullptr);
  platform::Rect* ground = platform::newRect(mask, maskLeft, 0, size.width * tile, size.height * tile);
  // With the anchors at 0 the position is the top left corner, not the centre.
  ground->anchorX = ground->anchorY = 0;
  // All layers are scanned, so lamp codes on two layers of one tile each add their own picture.
  for (int layer = 1; layer <= GeoMap::layerCount; ++layer) {
    for (int y = 1; y <= size.height; ++y) {
      for (int x = 1; x <= size.width; ++x) {
        const int code = geo.cell(layer, x, y);
        // Tiles count from 1, so subtracting 8 gives the tile's middle: tile 1 at offset 0 lies at
        // 8, halfway between 0 and 16.
        const double glowX = (x + offset.x) * tile - 8;
        const double glowY = (y + offset.y) * tile - 8;
        // Codes 3 and 12 share a mask picture, but only 3 also gets a glow; 13 has its own mask
        // and glow.
        if (code == 3 || code == 12) {
          platform::Image* lamp = platform::newImageRect(mask, lampMask, 240, 160);
          // The shift depends on the map's size: for x = 5 on a map 40 tiles wide, 80 - 20 = 60.
          lamp->x = x * tile - size.width / 2.0;
          lamp->y = (y + 4) * tile - size.height / 2.0;
        } else if (code == 13) {
          platform::newImage(mask, lowLampMask, (x - 2.5) * tile, (y - 0.5) * tile);
        }
        if (code == 3) addGlow(lights, lampGlow, 48, 48, glowX, glowY);
        if (code == 13) addGlow(lights, lowLampGlow, 48, 16, glowX, glowY);
      }
    }
  }
  return mask;
}

// The overlay and glow group of a map, made anew over its top light layer.
MapLights& freshLights(MapId mapId, const MapDisplay& map, const MapPos& offset) {
  MapLights& lights = shown()[mapId];
  // The handles may be empty, on a first call or once the object is gone, so both are tested
  // before removal.
  if (platform::Rect* old = lights.overlay.get()) old->removeSelf();
  if (platform::Group* old = lights.glows.get()) old->removeSelf();
  lights = {};
  platform::Group* layer = map.lightLayer.get();
  platform::Rect* overlay =
      platform::newRect(layer, offset.x * tile, offset.y * tile, map.width * tile, map.height * tile);
  overlay->anchorX = overlay->anchorY = 0;
  overlay->fill = night;
  lights.overlay = overlay;
  // Made after the overlay in the same layer, so the glows are drawn over the night colour.
  lights.glows = platform::newGroup(layer);
  return lights;
}

// Sets the saved mask on the overlay, its picture laid where the mask group drew it.
void applyMask(platform::Rect& overlay, const std::filesystem::path& file, const platform::Bounds& drawn) {
  // Without a readable size, or with a width of 0 that the scale would divide by, the overlay
  // stays unmasked.
  const auto size = platform::image_info::pngSize(file);
  if (!size || size->width == 0) return;
  // The saved picture may have another pixel density: 640 units drawn and 1280 pixels saved give
  // 0.5. The mask's x is measured from the ground's left edge: bounds from -32 to 608 have their
  // centre at 288, and 288 + 32 = 320 is the middle of a 640 wide overlay.
  const double scale = drawn.width() / size->width;
  // The overlay's box starts where the mask group's ground starts.
  overlay.mask = platform::Mask{.path = file.string(),
                                .x = (drawn.xMin + drawn.xMax) / 2 - maskLeft,
                                .y = (drawn.yMin + drawn.yMax) / 2,
                                .xScale = scale,
                                .yScale = scale};
}

// The pointer leads into `loadedMaps`, so it holds only while that entry does. A map whose light
// layer is gone counts as not loaded.
const MapDisplay* loadedMap(MapId mapId) {
  const Data& d = data();
  if (!d.mapManager) return nullptr;
  const auto found = d.mapManager->loadedMaps.find(mapId);
  return found != d.mapManager->loadedMaps.end() && found->second.lightLayer ? &found->second : nullptr;
}

}  // namespace

bool showLights(MapId mapId) {
  Data& d = data();
  const auto offset = d.mapPos.find(mapId);
  const GeoMap* geo = d.geoStore.map(mapId, false);
  const MapDisplay* map = loadedMap(mapId);
  if (map == nullptr || offset == d.mapPos.end() || geo == nullptr) {
    platform::console::print("light: map " + std::to_string(mapId) + " is not loaded");
    return false;
  }
  MapLights& lights = freshLights(mapId, *map, offset->second);
  platform::Group* mask = buildMask(*geo, offset->second, lights);
  const std::filesystem::path folder = files::folder(platform::Folder::documents) / "lightmasks";
  const std::filesystem::path file = folder / ("lightmask_" + std::to_string(mapId) + ".png");
  // Measured while the group still exists; `applyMask` needs the bounds after its removal.
  const platform::Bounds drawn = mask->contentBounds();
  const bool saved = files::createFolder(folder) && platform::screenCapture().saveObject(*mask, file);
  // Removed before the result is looked at, so a failed save leaves no white group on the screen.
  mask->removeSelf();
  if (!saved) return false;
  applyMask(*lights.overlay, file, drawn);
  return true;
}

const MapLights* lightsOf(MapId mapId) {
  const auto found = shown().find(mapId);
  return found != shown().end() ? &found->second : nullptr;
}

void checkLights() {
  timeModule::getDaytime();
}

}  // namespace light
