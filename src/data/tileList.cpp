/*
 * Keeps an ordered occupant list for each map, level and tile, and computes which tiles an actor's
 * box covers. Actors and triggers are held by handle and transitions by index, so a gone
 * occupant's entry stays in its list but reads as absent until a removal on that tile sweeps it
 * out.
 */
#include "data/tileList.h"

#include <algorithm>

namespace {

// The tile's list in either form of the registry's table, or nullptr.
template <class Maps>
auto* listIn(Maps& maps, const TileCell& cell, std::uint64_t key) {
  using List = decltype(&maps.begin()->second[0].begin()->second);
  // Only looks up, so reading a tile creates nothing. The level is tested before it serves as an
  // array index.
  const auto map = maps.find(cell.map);
  if (map == maps.end() || cell.level < 1 || cell.level > 3) return List{nullptr};
  auto& cells = map->second[static_cast<std::size_t>(cell.level) - 1];
  const auto found = cells.find(key);
  return found != cells.end() ? &found->second : List{nullptr};
}

}  // namespace

TileActor* TileReference::actor() const {
  const auto* handle = std::get_if<platform::Handle<TileActor>>(&target);
  return handle != nullptr ? handle->get() : nullptr;
}

const Json* TileReference::transition() const {
  const auto* ref = std::get_if<TransitionRef>(&target);
  return ref != nullptr ? transitionAt(ref->map, ref->index) : nullptr;
}

TileTrigger* TileReference::trigger() const {
  const auto* handle = std::get_if<platform::Handle<TileTrigger>>(&target);
  return handle != nullptr ? handle->get() : nullptr;
}

bool TileReference::operator==(const TileReference& other) const {
  if (!present() || target.index() != other.target.index()) return false;
  if (const auto* ref = std::get_if<TransitionRef>(&target))
    return *ref == std::get<TransitionRef>(other.target);
  // The kinds are equal here, so one of these pairs is null on both sides and the other decides.
  return actor() == other.actor() && trigger() == other.trigger();
}

std::uint64_t TileList::keyOf(const TileCell& cell) {
  // Each half goes through 32 unsigned bits first; a negative column would otherwise spread its
  // sign over the row. Row 2, column 5 gives 2 * 2^32 + 5.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.row)) << 32 |
         static_cast<std::uint32_t>(cell.column);
}

void TileList::append(const TileCell& cell, tileEntryRecord entry) {
  if (cell.level < 1 || cell.level > 3) return;
  maps[cell.map][static_cast<std::size_t>(cell.level) - 1][keyOf(cell)].push_back(std::move(entry));
}

const std::vector<tileEntryRecord>* TileList::entries(const TileCell& cell) const {
  return listIn(maps, cell, keyOf(cell));
}

void TileList::remove(const TileCell& cell, const TileReference& reference) {
  if (auto* entries = listIn(maps, cell, keyOf(cell)))
    std::erase_if(*entries, [&](const tileEntryRecord& entry) {
      // A gone occupant equals nothing, not even itself, so it needs the second test. An emptied
      // list stays in the map.
      return entry.reference == reference || !entry.reference.present();
    });
}

void TileList::removeType(MapId map, TileEntryType type) {
  const auto found = maps.find(map);
  if (found == maps.end()) return;
  for (Cells& cells : found->second)
    for (auto& [key, entries] : cells)
      std::erase_if(entries, [&](const tileEntryRecord& entry) { return entry.type == type; });
}

// Box rows count upward and map rows downward, so y2 gives the top row. With tile (10, 20), width
// 32 and a box of columns 1 to 2, rows 1 to 2, the shift is 1 and the result is columns 10 to 11,
// rows 19 to 20.
BoxTiles boxTiles(const ActorBox& box, TilePos tile, int spriteWidth, int layer) {
  BoxTiles result{
      .tiles = std::nullopt, .level = levelOfLayer(layer), .minusYLayer = box.y2 > 1 ? box.y2 - 1 : 0};
  if (box.y1 == 0) return result;
  const int shift = (std::max(spriteWidth, 0) + 16) / 32;  // width / 32, halves up
  result.tiles = TileRect{.x1 = tile.x + box.x1 - shift,
                          .y1 = tile.y - box.y2 + 1,
                          .x2 = tile.x + box.x2 - shift,
                          .y2 = tile.y - box.y1 + 1};
  return result;
}

int levelOfLayer(int layer) {
  return layer == 9 ? 2 : layer == 13 ? 3 : 1;
}

int layerOfLevel(int level) {
  return level == 2 ? 9 : level == 3 ? 13 : 5;
}
