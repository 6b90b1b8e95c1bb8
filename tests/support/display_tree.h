#pragma once
// Counts the world tests compare before and after: the objects of a display
// tree and the live occupants of a tile.
#include <algorithm>
#include <cstddef>

#include "data/data.h"
#include "platform/display_object.h"

namespace support {

// Every object under a display object, itself included.
inline std::size_t treeSize(const platform::DisplayObject& object) {
  std::size_t count = 1;
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (std::size_t i = 0; i < group->numChildren(); ++i) count += treeSize(group->child(i));
  return count;
}

// The entries of a tile of the registry whose occupant still exists.
inline std::size_t tileOccupants(const TileCell& cell) {
  const auto* entries = data().tileList.entries(cell);
  if (entries == nullptr) return 0;
  return static_cast<std::size_t>(
      std::ranges::count_if(*entries, [](const auto& e) { return e.reference.present(); }));
}

}  // namespace support
