#pragma once
// What the player's step check sets off: duels, contact scripts, doors asked
// to open, event triggers, the door state and the map transitions.
#include "data/world_records.h"
#include "platform/json.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/checker_occupant.h"

namespace checker {

// The stepped-on tile of a check.
struct ContactStep {
  TilePos tile{};
  MapId map = 0;
  int level = 1;
  int direction = 0;
};

enum class Answer { now, goOn };

// The door state: true when the player's input still points through the
// door stepped on last, which warps now.
bool doorWarps();
// A bump into a wild evo, an actor that acts on contact or a door.
void contactEffect(actor& player, actor& blocker);
// "startDuel" with the evo; `wildDuelSent` names it for `freshMs`.
void askWildDuel(const actor& evo, double freshMs);
// An event trigger or an action box that starts its script on stepping.
Answer stepOnTriggers(actor& player, const Occupant& occupant, const ContactStep& step);
// The transition stepped on becomes the last one (`transitionDirection`,
// `transitionNum`, `transitionId`); returns its direction.
int recordTransition(const Json& transition);
// How the follower joins a walk-in: today's catch-up behind the player, or
// the older checker's walk below it at its pace with a plain last step.
enum class WalkInStyle { current, older };
// The player walks into the door or lift of the stepped-on tile; the
// follower follows it in, and the map change comes after.
void walkIn(actor& player, const ContactStep& step, bool elevator, WalkInStyle style = WalkInStyle::current);
// A map edge, a door, a warp tile or a lift.
Answer crossTransition(actor& player, const Json& transition, const ContactStep& step,
                       stepResultRecord& result);

}  // namespace checker
