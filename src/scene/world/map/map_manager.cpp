// The world plane: building, placing and clearing the maps of the map manager.
#include "scene/world/map/map_manager.h"

#include <algorithm>
#include <filesystem>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/shapes.h"

namespace {

namespace console = platform::console;
namespace files = platform::files;
using platform::Group;

// Side of a tile in pixels. Positions and sizes in maps are counted in tiles and multiplied by
// this for drawing.
constexpr int tile = 16;

// Layer groups of a level: its image group and its row groups.
int imageLayer(int level) {
  // One-based number of a level's image group: 1, 3 and 5. Less one it is the index of the image
  // group, and as it stands the index of the row groups, so level 2 uses entries 2 and 3 of the
  // layer list.
  return 2 * level - 1;
}

// The downloaded map image by name, as the renderer takes it (absolute).
std::optional<std::string> mapImage(const std::string& name) {
  // Live and other data have separate download folders. A returned path does not mean that the
  // file is there; callers who need that ask `exists`.
  const std::string folder = data().liveVersion ? "map_live" : "map";
  const auto file = files::join(files::folder(platform::Folder::documents) / "world" / folder, name,
                                platform::NameKind::single);
  if (!file) return std::nullopt;
  return file->string();
}

// A missing or malformed list counts as empty, so loops over it simply do not run.
std::size_t transitionCount(MapId id) {
  const Json* list = byMapId(data().transitions, id);
  return list != nullptr && list->is_array() ? list->size() : 0;
}

// The neighbour a record joins seamlessly, if it is a "connect" record with a rectangle.
std::optional<MapId> connectTarget(const Json* record) {
  if (record == nullptr || !json::has(*record, "x1") || json::getString(*record, "animation") != "connect")
    return std::nullopt;
  const Json* target = json::find(*record, "to_map_id");
  return target != nullptr ? mapIdOf(*target) : std::nullopt;
}

// Appending `id` to `base`: the record of the base that pairs with the first
// record of `id` leading back to the base.
std::optional<std::size_t> pairedIndex(MapId id, MapId base) {
  // Pairs the records in both directions. If the first record of `id` that leads to the base names
  // transition 12 as its goal, the result is the index of the base's record that has id 12 and
  // leads to `id`. A pair that matches on one side alone is not accepted.
  const Json* back = nullptr;
  for (const Json* record : transitionList(id)) {
    const Json* target = json::find(*record, "to_map_id");
    if (target != nullptr && mapIdOf(*target) == base) {
      back = record;
      break;
    }
  }
  const Json* arrival = back != nullptr ? json::find(*back, "to_transition_id") : nullptr;
  if (arrival == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < transitionCount(base); ++i) {
    const Json* record = transitionAt(base, i);
    const Json* target = record != nullptr ? json::find(*record, "to_map_id") : nullptr;
    const Json* pairId = record != nullptr ? json::find(*record, "transition_id") : nullptr;
    if (target != nullptr && mapIdOf(*target) == id && pairId != nullptr &&
        json::asString(*pairId) == json::asString(*arrival))
      return i;
  }
  return std::nullopt;
}

// The group an unloaded map left in its place in the plane, else a new one.
Group* reuse(const platform::Handle<Group>& kept, Group* parent) {
  // Taking the old group keeps the map's position among its siblings, and with it the drawing
  // order.
  if (Group* group = kept.get()) return group;
  return platform::newGroup(parent);
}

bool exists(const std::optional<std::string>& path) {
  return path && files::isFile(*path);
}

// Geo layers below 5 draw on level 1, 5 to 7 on level 2, the rest on level 3.
int levelOfGeoLayer(long long layer) {
  return layer < 5 ? 1 : layer <= 7 ? 2 : 3;
}

// These entries get no sprite; light images are made by buildLights.
bool skipped(const Json& animation) {
  const std::string name = json::getString(animation, "name");
  return name == "lightsTop" || name == "lightsBottom" || name == "defaultOutside";
}

std::shared_ptr<const platform::ImageSheet> overlaySheet(const std::string& path) {
  return cachedSheet(data(), path,
                     [](const std::string& file) -> std::shared_ptr<const platform::ImageSheet> {
                       // The size is read from the image file, since the number of tiles follows
                       // from it and the map's entry is not consulted.
                       const auto size = platform::image_info::pngSize(std::filesystem::path(file));
                       // A side shorter than a tile would give a sheet with no frames.
                       if (!size || size->width < tile || size->height < tile) {
                         console::print("Overlay sheet missing or unreadable: " + file);
                         return nullptr;
                       }
                       // Rows times columns: a sheet 64 wide and 48 high has 3 rows of 4, so 12
                       // frames.
                       const int count = static_cast<int>((size->height / tile) * (size->width / tile));
                       return platform::ImageSheet::grid(file, tile, tile, count, size->width);
                     });
}

// The grids of a map's level: over the matrices of the collision store as
// they are at each search, so refreshed values and actor marks show.
platform::PathGrid storeGrid(MapId id, int level, MapSize size, bool actorLess) {
  // The lambda keeps the map id and level, not a matrix. A refresh of the store therefore takes
  // effect without rebuilding the grid.
  return platform::PathGrid(size.width, size.height, [id, level, actorLess](int x, int y) {
    const CollisionStore& store = data().collisionStore;
    if (actorLess) {
      // The raw matrix is read here and the combined one below. Without a matrix both answer 1,
      // whereas the collision-free grids hold 0.
      const CollisionMatrix* raw = store.raw(id, level);
      return raw != nullptr ? raw->at(x, y) : 1;
    }
    const auto matrix = store.matrix(id, level);
    return matrix ? matrix->at(x, y) : 1;
  });
}

}  // namespace

// Builds the tree of groups: a scaled outer group holding the plane, the HUD and the buttons, with
// the layers inside the plane. Maps are added later by callImages.
std::unique_ptr<map_manager> map_manager::create(MapManagerOptions, Group* parent) {
  std::unique_ptr<map_manager> manager(new map_manager());
  Data& d = data();
  manager->scale = d.scaleN;
  Group* outer = platform::newGroup(parent);
  outer->xScale = outer->yScale = manager->scale;
  manager->group = outer;
  Group* inner = platform::newGroup(outer);
  manager->innerGroup = inner;
  manager->hudGroup = platform::newGroup(outer);
  manager->buttonsGroup = platform::newGroup(outer);
  // Created in index order, since later siblings draw above earlier ones. The indices are those
  // that imageLayer yields, plus 6 for the lights.
  for (auto& layer : manager->layerList) layer = platform::newGroup(inner);
  // The cover hangs on the parent and not on the scaled group, so it has the display's size
  // unscaled and release must remove it separately.
  platform::Rect* cover =
      platform::newRect(parent, d.displayCenterX, d.displayCenterY, d.displayWidth, d.displayHeight);
  cover->setFillColor(0, 0, 0, 1);
  cover->alpha = 0;
  manager->blackFront = cover;
  return manager;
}

map_manager::~map_manager() {
  release();
}

// Gives up the timer, the reply bindings and the popup before the groups, so none of them calls
// back into a manager that is going. It runs again from the destructor after remove; handles and
// bindings are empty by then.
void map_manager::release() {
  cancelPendingUnload();
  leaveReply.reset();
  enterReply.reset();
  housesReply.reset();
  housePopup.reset();
  collisionReply.reset();
  dayNightReply.reset();
  cameraGlide.reset();
  if (Group* outer = group.get()) outer->removeSelf();
  if (platform::Rect* cover = blackFront.get()) cover->removeSelf();
}

// Builds a map's whole display at the place it already has in the plane. positionMap or loadMap
// must have set that place; without it or a usable size the call fails and changes nothing.
bool map_manager::callImages(MapId id) {
  Data& d = data();
  const Json* entry = mapEntry(id);
  const auto size = entry != nullptr ? sizeOf(*entry) : std::nullopt;
  const auto placed = d.mapPos.find(id);
  if (!size || placed == d.mapPos.end()) {
    console::print("Map " + mapKey(id) + " cannot be built: no usable size or no place");
    return false;
  }
  placed->second.width = size->width;
  placed->second.height = size->height;
  const TilePos offset{placed->second.x, placed->second.y};
  // The record has to start out empty, because row groups and grids are appended to it and a
  // second build would double them.
  loadedMaps.erase(id);
  KeptGroups kept;
  // The kept groups move out of their table, so they belong to one record at a time and
  // clearAllMaps meets them once.
  if (const auto left = keptGroups.find(id); left != keptGroups.end()) {
    kept = std::move(left->second);
    keptGroups.erase(left);
  }
  MapDisplay& map = loadedMaps[id];
  map.width = size->width;
  map.height = size->height;
  buildCollisionFreeMap(id);
  const std::string version = "_ver_" + json::getString(*entry, "image_version", "1") + ".png";
  if (const auto path = mapImage(mapKey(id) + "_overlay" + version)) map.overlaySheet = overlaySheet(*path);
  // Must come before the animations and lights: sprites go into the level groups made here, and
  // the lower light goes into the first row group.
  buildLevels(id, map, offset, version, kept);
  buildAnimations(id, map, *entry);
  // Entry 6 of the layer list lies above the image and row groups of the three levels.
  map.lightLayer = reuse(kept.lightLayer, layerList[6].get());
  setTransitions(id);
  // Entry 0 belongs to level 1 and entry 2 to level 3, in both lists.
  for (int level = 1; level <= 3; ++level) {
    map.grid.push_back(storeGrid(id, level, *size, false));
    map.gridActorLess.push_back(storeGrid(id, level, *size, true));
  }
  buildLights(id, map, offset, *entry);
  return true;
}

// The level groups at the map's offset with their images, and each level's row groups.
void map_manager::buildLevels(MapId id, MapDisplay& map, TilePos offset, const std::string& version,
                              const KeptGroups& kept) {
  for (int level = 1; level <= 3; ++level) {
    const auto k = static_cast<std::size_t>(level) - 1;
    // Level 1 takes entry 0 of the layer list for its image, level 2 entry 2 and level 3 entry 4.
    Group* levelGroup =
        reuse(kept.levelGroups[k], layerList[static_cast<std::size_t>(imageLayer(level)) - 1].get());
    // The offset is in tiles: a map at (20, -3) has its groups at 320, -48.
    levelGroup->x = offset.x * tile;
    levelGroup->y = offset.y * tile;
    map.levelGroups[k] = levelGroup;
    const auto path = mapImage(mapKey(id) + "_layer" + std::to_string(level) + version);
    // The image sits at the group's origin and the group carries the offset, so moving the map
    // means moving the group.
    map.images[k] = widget::atTopLeft(
        platform::newImageRect(levelGroup, path.value_or(""), map.width * tile, map.height * tile), 0, 0);
    Group* rows = layerList[static_cast<std::size_t>(imageLayer(level))].get();
    const auto& keptRows = kept.rowGroups[k];
    // One group for each tile row, matched by index with the kept ones. If the map has grown since
    // it was last built, the extra rows get new groups.
    for (std::size_t row = 0; row < static_cast<std::size_t>(map.height); ++row)
      map.rowGroups[k].push_back(
          reuse(row < keptRows.size() ? keptRows[row] : platform::Handle<Group>{}, rows));
  }
}

// The looping tile animations, in the level group of their geo layer.
void map_manager::buildAnimations(MapId id, MapDisplay& map, const Json& entry) {
  const std::string version = "_ver_" + json::getString(entry, "image_version", "1") + ".png";
  const Json animations = json::getArray(entry, "animation_data");
  for (std::size_t j = 0; j < animations.size(); ++j) {
    const Json& animation = animations[j];
    if (skipped(animation)) continue;
    // The number in the file name is the position in the whole list counted from 1. Skipped
    // entries count too, so filtering the list beforehand would shift the names.
    const auto path = mapImage(mapKey(id) + "_sprite" + std::to_string(j + 1) + version);
    const long long frames = json::getInt(animation, "frames");
    const long long width = json::getInt(animation, "width");
    const long long height = json::getInt(animation, "height");
    // The bounds are checked before the values are multiplied and narrowed to int. One unusable
    // entry is logged and left out while the others are still built.
    if (!exists(path) || frames < 1 || frames > 4096 || width < 1 || height < 1 || width > maxMapSide ||
        height > maxMapSide) {
      console::print("Tile animation " + std::to_string(j + 1) + " of map " + mapKey(id) +
                     " has no usable sheet");
      continue;
    }
    // Without `sheetWidth` the sheet is taken to be one frame wide, its frames stacked in a single
    // column.
    auto sheet = platform::ImageSheet::grid(
        *path, static_cast<double>(width * tile), static_cast<double>(height * tile),
        static_cast<int>(frames), static_cast<double>(json::getInt(animation, "sheetWidth", width) * tile));
    // Layer 6, for example, belongs to level 2 and so to entry 1.
    Group* levelGroup =
        map.levelGroups[static_cast<std::size_t>(levelOfGeoLayer(json::getInt(animation, "layer", 1))) - 1]
            .get();
    platform::SpriteSequence loop{.name = "default",
                                  .start = 1,
                                  .count = static_cast<int>(frames),
                                  .time = json::getNumber(animation, "time")};
    platform::Sprite* sprite = platform::newSprite(levelGroup, std::move(sheet), {loop});
    // Tile positions count from 1: x = 1 lies at pixel 0 and x = 5 at 64, measured from the map's
    // own corner.
    widget::atTopLeft(sprite, static_cast<double>((json::getInt(animation, "x", 1) - 1) * tile),
                      static_cast<double>((json::getInt(animation, "y", 1) - 1) * tile));
    sprite->play();
    map.sprites.push_back(sprite);
  }
}

// The night light images of an outdoor map, hidden by day.
void map_manager::buildLights(MapId id, MapDisplay& map, TilePos offset, const Json& entry) {
  if (json::getBool(entry, "inside")) return;
  const std::string version = "_ver_" + json::getString(entry, "image_version", "1") + ".png";
  const bool day = timeModule::getDaytime() == "day";
  // Gives null for a light without a file. The handle then stays empty, and the code that shows or
  // moves lights skips it.
  const auto light = [&](const std::string& part, Group* parent) -> platform::Image* {
    const auto path = mapImage(mapKey(id) + part + version);
    if (!exists(path)) return nullptr;
    // Placed at the map's offset directly, because the groups that hold the lights are not
    // shifted. moveDisplay therefore has to move these images themselves.
    platform::Image* image =
        widget::atTopLeft(platform::newImageRect(parent, *path, map.width * tile, map.height * tile),
                          offset.x * tile, offset.y * tile);
    image->isVisible = !day;
    return image;
  };
  map.lightTop = light("_lights_top", map.lightLayer.get());
  // Needs the row groups from buildLevels; the first row of level 1 holds this light.
  map.lightBottom = light("_lights_bottom", map.rowGroups[0].front().get());
}

// Level images and sprites move along as children of their groups. Only the lights need a position
// of their own.
void map_manager::moveDisplay(MapDisplay& map, TilePos offset) {
  for (const auto& level : map.levelGroups)
    if (Group* g = level.get()) {
      g->x = offset.x * tile;
      g->y = offset.y * tile;
    }
  for (const auto& light : {map.lightTop, map.lightBottom})
    if (platform::Image* image = light.get()) {
      image->x = offset.x * tile;
      image->y = offset.y * tile;
    }
}

// Places a neighbour so that its arrival record lies one step beyond the base's departure record.
// With the base at (0, 0), a departure at (20, 5) in direction 4 and an arrival at (1, 5), the
// neighbour goes to (20 + 1 - 1, 5 - 5) = (20, 0). The base must already have a place.
bool map_manager::positionMap(MapId base, MapId neighbour, std::size_t index) {
  Data& d = data();
  const Json* departure = transitionAt(base, index);
  const Json* arrival = departure != nullptr ? placementTarget(neighbour, *departure) : nullptr;
  const auto size = mapSize(neighbour);
  const auto from = d.mapPos.find(base);
  if (arrival == nullptr || !size || from == d.mapPos.end()) {
    console::print("Map " + mapKey(neighbour) + " cannot be placed next to map " + mapKey(base) +
                   ": no arrival record or size");
    return false;
  }
  // Steps for directions 1 to 4: y + 1, x - 1, y - 1 and x + 1.
  static constexpr std::array<TilePos, 4> steps{TilePos{0, 1}, TilePos{-1, 0}, TilePos{0, -1}, TilePos{1, 0}};
  const long long direction = json::getInt(*departure, "direction");
  // Another direction gives no step, which lays the two records on the same tile.
  const TilePos step =
      direction >= 1 && direction <= 4 ? steps[static_cast<std::size_t>(direction) - 1] : TilePos{};
  const auto coordinate = [](const Json& record, const char* key) {
    // Clamping before the narrowing keeps a wild coordinate from wrapping around or overflowing
    // the sum.
    return static_cast<int>(std::clamp<long long>(json::getInt(record, key), -maxMapSide, maxMapSide));
  };
  const MapPos place{.x = from->second.x + coordinate(*departure, "x1") + step.x - coordinate(*arrival, "x1"),
                     .y = from->second.y + coordinate(*departure, "y1") + step.y - coordinate(*arrival, "y1"),
                     .width = size->width,
                     .height = size->height};
  // An earlier place is overwritten, and a map that is already built is moved to the new one right
  // away.
  d.mapPos[neighbour] = place;
  if (const auto built = loadedMaps.find(neighbour); built != loadedMaps.end())
    moveDisplay(built->second, {place.x, place.y});
  return true;
}

// Fills three levels with zeros, for searches that ignore collisions. A second call replaces the
// matrices and grids of the map.
void map_manager::buildCollisionFreeMap(MapId id) {
  const auto size = mapSize(id);
  if (!size) return;
  Data& d = data();
  CollisionFreeLevels& levels = d.collisionLessMap[id];
  std::vector<platform::PathGrid> grids;
  for (auto& level : levels) {
    auto matrix = std::make_shared<const CollisionMatrix>(*size, 0);
    // The grid takes its share of the matrix first; the next line moves the pointer away.
    grids.push_back(gridOver(matrix));
    level = std::move(matrix);
  }
  d.gridLess.insert_or_assign(id, std::move(grids));
}

// Enters the map's transition rectangles tile by tile, so that a step can find its transition by
// looking up the tile. Needs the map's place and size.
void map_manager::setTransitions(MapId id) {
  Data& d = data();
  if (!d.mapPos.contains(id)) return;
  const auto size = mapSize(id);
  Json* list = byMapId(d.transitions, id);
  if (!size || list == nullptr || !list->is_array()) return;
  // The old entries go first, or building the map again would list each transition twice.
  d.tileList.removeType(id, TileEntryType::transition);
  for (std::size_t k = 0; k < list->size(); ++k) {
    Json& record = (*list)[k];
    if (!record.is_object()) continue;
    // The record learns its own index, the same number that transitionAt takes.
    record["num"] = k;
    const long long level = json::getInt(record, "layer", 1);
    // Rectangles are one-based, include both ends and are cut to the map: x from -2 to 3 becomes 1
    // to 3. One that lies outside altogether leaves an empty range and adds nothing.
    const long long x1 = std::max(1LL, json::getInt(record, "x1")),
                    x2 = std::min<long long>(size->width, json::getInt(record, "x2"));
    const long long y1 = std::max(1LL, json::getInt(record, "y1")),
                    y2 = std::min<long long>(size->height, json::getInt(record, "y2"));
    for (long long y = y1; y <= y2; ++y)
      for (long long x = x1; x <= x2; ++x)
        d.tileList.append({.map = id,
                           .level = static_cast<int>(level),
                           .row = static_cast<int>(y),
                           .column = static_cast<int>(x)},
                          {TileEntryType::transition, TransitionRef{id, k}});
  }
}

// Fetches collision data and duel zones for a map, then continues. The continuation may run inside
// this call, when the data is there or the link is missing, or later with the reply.
void map_manager::getMoreGameData(MapId id, MapId comeFromMapId, Refresh refresh,
                                  std::function<void()> continuation) {
  // Lets callers pass an empty continuation.
  const auto proceed = [continuation = std::move(continuation)] {
    if (continuation) continuation();
  };
  if (refresh == Refresh::whenMissing && data().collisionStore.holds(id)) return proceed();
  const auto& link = client::socket();
  if (!link) {
    console::print("getMoreGameData: no game link");
    // Going on without the data keeps a load or a queue from hanging.
    return proceed();
  }
  collisionReply = link->functionList().bind("getMoreGameData", [this, proceed](Json& reply) {
    Data& d = data();
    const Json* zones = json::find(reply, "duelZones");
    const Json* collision = json::find(reply, "collisionMap");
    // A missing part is logged, and the part that did arrive is still used.
    if (zones == nullptr || collision == nullptr)
      console::print("getMoreGameData reply without duelZones or collisionMap");
    if (zones != nullptr) d.duelZones.merge(*zones);
    if (collision != nullptr && collision->is_object()) {
      // Maps the reply does not name keep the data they had.
      for (const auto& [key, levels] : collision->items()) d.collisionMap[key] = levels;
      d.collisionStore.refresh(*collision);
    }
    // Released before going on, since the continuation may send the next request and bind this
    // member again. Resetting it afterwards would drop that new binding.
    collisionReply.reset();
    proceed();
  });
  link->send(
      {{"action", "getMoreGameData"}, {"space", "world"}, {"mapId", id}, {"comeFromMapId", comeFromMapId}});
}

// Adds a neighbour next to a map that is already placed. The callback runs whatever the outcome,
// as appendQueued relies on it to continue.
void map_manager::appendMap(MapId id, MapId base, std::function<void()> callback) {
  getMoreGameData(id, base, Refresh::always, [this, id, base, callback = std::move(callback)] {
    if (const auto index = pairedIndex(id, base)) {
      // The place comes first, because callImages refuses a map without one.
      if (positionMap(base, id, *index)) callImages(id);
    } else {
      console::print("Map " + mapKey(id) + " has no transition pair with map " + mapKey(base) +
                     ": not placed");
    }
    if (callback) callback();
  });
}

// Rebuilds the plane around `id` in a fixed order: cover up, old maps away, places, pictures,
// player, follower, camera. The cover stays up at the end; enterAnswered takes it down.
void map_manager::loadMap(MapId id, const CameraOptions& camera, std::function<void()> callback,
                          bool inOutChange) {
  Data& d = data();
  d.firstStep = true;
  if (platform::Rect* cover = blackFront.get()) {
    cover->alpha = 1;
    cover->toFront();
  }
  const MapManagerSlots& slots = mapManagerSlots();
  // Depending on the door taken, this may only hide the maps, so `id` can still be loaded
  // afterwards.
  unloadMap();
  // A map that is not loaded becomes the origin of the plane, and its neighbours are placed around
  // it. A kept one retains its place.
  if (!loadedMaps.contains(id)) {
    const auto size = mapSize(id);
    if (!size) {
      console::print("Map " + mapKey(id) + " cannot be loaded: no usable size");
      // The callback still runs, so the change that waits for it is not left hanging.
      if (callback) callback();
      return;
    }
    d.mapPos[id] = {.x = 0, .y = 0, .width = size->width, .height = size->height};
  }
  // The list begins with `id` itself, so the target map is dealt with before its neighbours.
  for (const MapId map : gatherNeighbours(id)) {
    if (loadedMaps.contains(map)) {
      showImages(map);
      if (const auto index = firstConnect(id, map)) positionMap(id, map, *index);
    } else if (d.mapPos.contains(map)) {
      // A neighbour that could not be placed is passed over here.
      callImages(map);
    }
  }
  // The player is made once the maps stand, and before placeCamera, which focuses on it by
  // default.
  if (slots.createPlayer) slots.createPlayer(*this, inOutChange);
  if (slots.recreateFollower) slots.recreateFollower();
  firstStart = false;
  // Takes away maps that are not near and appends neighbours that are still unbuilt. These can
  // arrive later with the server's replies; the callback below does not wait for them.
  handleMapFade(id, true);
  placeCamera(camera);
  if (callback) callback();
}

// A fixed camera target needs the flag and both coordinates. With one of them missing, the camera
// follows the player.
void map_manager::placeCamera(const CameraOptions& camera) {
  if (camera.camOnNpc && camera.camOnX && camera.camOnY)
    return moveCameraTo(*camera.camOnNpc, 0, *camera.camOnX, *camera.camOnY, camera.follow);
  setCameraFocus(data().actors.player.get());
}

// Gives places to the map's direct neighbours that lack one and returns them together with the
// map. Existing places are not touched.
std::vector<MapId> map_manager::gatherNeighbours(MapId id) {
  const std::vector<MapId> maps = connectedMaps(id);
  for (const MapId map : maps)
    if (!data().mapPos.contains(map))
      if (const auto index = firstConnect(id, map)) positionMap(id, map, *index);
  return maps;
}

// Counts a map as loaded when its level 1 image exists and is visible. Maps hidden by hideImages
// are left out although their record is still there, so the server is told what is on display.
std::vector<MapId> map_manager::getLoadedMaps() const {
  std::vector<MapId> shown;
  for (const auto& [id, map] : loadedMaps)
    if (const platform::Image* image = map.images[0].get(); image != nullptr && image->isVisible)
      shown.push_back(id);
  return shown;
}

// A map without an entry is treated as an outdoor one.
void map_manager::showLights(MapId id, bool night) {
  const auto found = loadedMaps.find(id);
  const Json* entry = mapEntry(id);
  if (found == loadedMaps.end() || (entry != nullptr && json::getBool(*entry, "inside"))) return;
  for (const auto& light : {found->second.lightTop, found->second.lightBottom})
    if (platform::Image* image = light.get()) image->isVisible = night;
}

// Empties the plane for good, kept groups and places included, and gives up the manager with it.
// Nothing may follow the last call, since the object may no longer exist.
void map_manager::clearAllMaps() {
  const auto removeGroups = [](const auto& map) {
    for (const auto& level : map.levelGroups)
      if (Group* g = level.get()) g->removeSelf();
    for (const auto& rows : map.rowGroups)
      for (const auto& row : rows)
        if (Group* g = row.get()) g->removeSelf();
    if (Group* lights = map.lightLayer.get()) lights->removeSelf();
  };
  for (const auto& [id, map] : loadedMaps) removeGroups(map);
  // Groups left by unloaded maps have no record among the loaded ones and need their own pass.
  for (const auto& [id, kept] : keptGroups) removeGroups(kept);
  loadedMaps.clear();
  keptGroups.clear();
  data().mapPos.clear();
  data().placeMap.clear();
  data().gridPlace.clear();
  remove();
}

void map_manager::remove() {
  release();
  // The record's hold goes last: this may be the end of the manager.
  Data& d = data();
  // The shared hold is dropped if it still points to this manager; a successor already stored
  // there is left alone.
  if (d.mapManager.get() == this) d.mapManager.reset();
}

// The map itself comes first, then its seamless neighbours in the order of its records. A
// neighbour joined by several records appears once.
std::vector<MapId> connectedMaps(MapId id) {
  std::vector<MapId> maps{id};
  for (std::size_t i = 0; i < transitionCount(id); ++i)
    if (const auto target = connectTarget(transitionAt(id, i));
        target && std::ranges::find(maps, *target) == maps.end())
      maps.push_back(*target);
  return maps;
}

// Index of the first seamless record that leads to `target`. Records of other kinds give an empty
// value, which does not equal a map id.
std::optional<std::size_t> firstConnect(MapId id, MapId target) {
  for (std::size_t i = 0; i < transitionCount(id); ++i)
    if (connectTarget(transitionAt(id, i)) == target) return i;
  return std::nullopt;
}

Json idList(const std::vector<MapId>& maps) {
  Json list = Json::array();
  for (const MapId id : maps) list.push_back(id);
  return list;
}

// One set for the whole program, created on first use. The reference is writable, so slots are
// filled in through it.
MapManagerSlots& mapManagerSlots() {
  static MapManagerSlots slots;
  return slots;
}
