// The step result on the wire: what "uMove" carries in `info`, and the
// peer's record read back with its actors found on the mover's map.
#include <algorithm>
#include <array>
#include <utility>

#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/move_type_handler.h"

namespace step_info {
namespace {

using checker::stepResultRecord;

// Both toJson and fromJson walk this table, so a flag added here is written and read alike. The
// strings are the keys peers exchange, and changing one breaks the match with a peer that still
// uses the old key. The array size has to grow with the entries.
constexpr std::array<std::pair<const char*, bool stepResultRecord::*>, 24> flags = {{
    {"slider", &stepResultRecord::slider},
    {"surfSpeed", &stepResultRecord::surfSpeed},
    {"waterVortex", &stepResultRecord::waterVortex},
    {"jumpstoneDown", &stepResultRecord::jumpstoneDown},
    {"jumpstoneLeft", &stepResultRecord::jumpstoneLeft},
    {"jumpstoneRight", &stepResultRecord::jumpstoneRight},
    {"jumpstoneUp", &stepResultRecord::jumpstoneUp},
    {"wallJumpDownOnObject", &stepResultRecord::wallJumpDownOnObject},
    {"wallJumpLeftOnObject", &stepResultRecord::wallJumpLeftOnObject},
    {"wallJumpRightOnObject", &stepResultRecord::wallJumpRightOnObject},
    {"wallJumpUpOnObject", &stepResultRecord::wallJumpUpOnObject},
    {"wallJumpUp", &stepResultRecord::wallJumpUp},
    {"wallJumpDown", &stepResultRecord::wallJumpDown},
    {"wallJumpUpFromObject", &stepResultRecord::wallJumpUpFromObject},
    {"wallJumpDownFromObject", &stepResultRecord::wallJumpDownFromObject},
    {"wallJumpLeftFromObject", &stepResultRecord::wallJumpLeftFromObject},
    {"wallJumpRightFromObject", &stepResultRecord::wallJumpRightFromObject},
    {"jumpFromObjectToObject", &stepResultRecord::jumpFromObjectToObject},
    {"waterEnter", &stepResultRecord::waterEnter},
    {"waterJumpFromObject", &stepResultRecord::waterJumpFromObject},
    {"waterJumpOnObject", &stepResultRecord::waterJumpOnObject},
    {"followerSwitchPlaces", &stepResultRecord::followerSwitchPlaces},
    {"hideHeadText", &stepResultRecord::hideHeadText},
    {"restoreDownBlockOnCollision", &stepResultRecord::restoreDownBlockOnCollision},
}};

// These fields hold handles, so they travel as a reference by npcNum and not as a value.
constexpr std::array<std::pair<const char*, platform::Handle<actor> stepResultRecord::*>, 2> actors = {{
    {"place", &stepResultRecord::place},
    {"hole", &stepResultRecord::hole},
}};

// A direction or seat code as a peer may send it: whole and small, else none.
std::optional<int> smallInt(const Json& info, const char* key) {
  const Json* value = json::find(info, key);
  const auto number = value != nullptr ? json::asInteger(*value) : std::nullopt;
  // The range is tested before the cast, so a huge number cannot be cut down to a small one. 0 and
  // 99 pass, -1 and 100 give none.
  if (!number || *number < 0 || *number > 99) return std::nullopt;
  return static_cast<int>(*number);
}

// Turns a peer's reference into a local actor. Anything but an object with a readable npcNum gives
// nullptr, as does a number nobody on the map has; of several matches the first in the list wins.
actor* onMap(const Json& reference, MapId map) {
  const Json* npcNum = reference.is_object() ? json::find(reference, "npcNum") : nullptr;
  const auto wanted = npcNum != nullptr ? json::asString(*npcNum) : std::nullopt;
  if (!wanted) return nullptr;
  // Kept in a variable because the iterator found below points into it.
  const std::vector<actor*> list = actor_registry::onMap(map);
  const auto found = std::ranges::find_if(list, [&](const actor* a) { return a->npcNum == *wanted; });
  return found != list.end() ? *found : nullptr;
}

}  // namespace

Json toJson(const stepResultRecord& result) {
  Json info = Json::object();
  // Written even when false, since an absent collision means no answer, which differs from a free
  // tile.
  if (result.collision) info["collision"] = *result.collision;
  if (result.checkDir) info["checkDir"] = *result.checkDir;
  if (result.sit) info["sit"] = *result.sit;
  if (result.directional) info["directional"] = *result.directional;
  // Only flags that are set are sent, which keeps the record short; the reader has to take a
  // missing key as false.
  for (const auto& [name, flag] : flags)
    if (result.*flag) info[name] = true;
  // The direction goes out only with its flag. Without it fromJson falls back to 0, which is no
  // direction.
  if (result.surfSpeed) info["surfSpeedDirection"] = result.surfSpeedDirection;
  if (result.waterVortex) {
    info["surfVortexStart"] = result.surfVortexStart;
    info["surfVortexDirection"] = result.surfVortexDirection;
  }
  // A handle whose actor is gone yields null, and its key is left out.
  for (const auto& [name, field] : actors)
    if (const actor* a = (result.*field).get()) info[name] = {{"npcNum", a->npcNum}};
  return info;
}

stepResultRecord fromJson(const Json& info, MapId map) {
  stepResultRecord result;
  // A value of another type leaves collision empty, so get is asked only for a real boolean.
  if (const Json* collision = json::find(info, "collision"); collision != nullptr && collision->is_boolean())
    result.collision = collision->get<bool>();
  // The limit of 99 is wider than the four directions: a 7 gets through here, so code that needs a
  // direction must test 1 to 4 itself, as vortex does.
  result.checkDir = smallInt(info, "checkDir");
  result.sit = smallInt(info, "sit");
  result.directional = smallInt(info, "directional");
  for (const auto& [name, flag] : flags) result.*flag = json::getBool(info, name);
  result.surfSpeedDirection = smallInt(info, "surfSpeedDirection").value_or(0);
  // The corner name is taken as it comes; vortex looks it up and refuses the move when it matches
  // none of its corners.
  result.surfVortexStart = json::getString(info, "surfVortexStart");
  result.surfVortexDirection = smallInt(info, "surfVortexDirection").value_or(0);
  // An actor not found on this map leaves the field an empty handle, so the step goes on as if
  // none had been named.
  for (const auto& [name, field] : actors)
    if (const Json* reference = json::find(info, name)) result.*field = onMap(*reference, map);
  return result;
}

}  // namespace step_info
