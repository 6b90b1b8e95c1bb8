#pragma once
// The tile kinds' shared pieces: one step being carried out, the glide it
// starts, and the kinds that climb onto, leave or circle something.
#include <functional>
#include <optional>

#include "data/tileList.h"
#include "scene/world/actor/move_type_handler.h"

namespace move_kinds {

// One judged step being carried out.
struct Step {
  actor& a;
  TilePos target;
  double time;
  const checker::stepResultRecord& info;
  const MoveTypeOptions& options;
};

// Where the movement of a kind ends; nothing when the kind moved nothing.
using Landing = std::optional<TilePos>;

// Glides to a tile, keeping the sequence unless `sequence`, then `then`.
void glide(actor& a, TilePos to, double time, bool sequence, bool jump, std::function<void()> then);
// The same with the step's own sequence flag.
void glide(const Step& s, TilePos to, double time, bool jump, std::function<void()> then);
// `cb` of the step, when it has one.
std::function<void()> finish(const Step& s);

// Gets off the object stood on: the overlay groups back to the map's,
// standing on the tile again; with `resort` in the row below it.
void leaveObject(actor& a, bool resort);
// Climbs onto the step's object (`place`).
Landing onObject(const Step& s);
// The four jumps from an object, and the jump from an object into the water.
Landing fromObject(const Step& s);
Landing waterJumpFromObject(const Step& s);
// Two rounds of a 2 x 2 vortex, then out of it.
Landing vortex(const Step& s);

}  // namespace move_kinds
