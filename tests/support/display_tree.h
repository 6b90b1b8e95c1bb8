#pragma once
// Counts the world tests compare before and after: the objects of a display
// tree and the live occupants of a tile; the newest filled group.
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

// The front-most child group of `parent` that holds something, or nullptr:
// a toast, not the empty holders other modules may add after it.
inline platform::Group* frontmostFilledGroup(platform::Group& parent) {
  for (std::size_t i = parent.numChildren(); i-- > 0;)
    if (auto* group = dynamic_cast<platform::Group*>(&parent.child(i)); group && group->numChildren() > 0)
      return group;
  return nullptr;
}

// The entries of a tile of the registry whose occupant still exists.
inline std::size_t tileOccupants(const TileCell& cell) {
  const auto* entries = data().tileList.entries(cell);
  if (entries == nullptr) return 0;
  return static_cast<std::size_t>(
      std::ranges::count_if(*entries, [](const auto& e) { return e.reference.present(); }));
}

}  // namespace support
