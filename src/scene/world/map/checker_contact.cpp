/*
 * Carries out what a step sets off when it meets an occupant or a transition: duel and door
 * requests, script starts, map changes and the timed walk-in of player and follower. The functions
 * share flags in data() that outlive a single step, such as wildDuelSent, doorCallSent and
 * startActionTriggered, which hold back repeats. crossTransition records a transition and may arm
 * transitionNeed, which doorWarps settles against the current movement, so the recording has to
 * come first. walkIn returns at once and continues through a chain of timers and callbacks that
 * leads to finishWalkIn.
 */
#include "scene/world/map/checker_contact.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/map_manager.h"

namespace checker {
namespace {

constexpr double wildDuelFreshMs = 2000;
constexpr double walkInStepMs = 200;
// Floor for the follower's step time in milliseconds, however far it lags.
constexpr double followerQuickestMs = 70;

// An actor id as the server wrote it: a number when the text is one.
Json idOf(const std::string& npcNum) {
  long long number = 0;
  const auto [end, error] = std::from_chars(npcNum.data(), npcNum.data() + npcNum.size(), number);
  // The whole text must parse: "12" becomes the number 12, while "12a", an empty text or a number
  // too large for long long stays text.
  if (error == std::errc() && end == npcNum.data() + npcNum.size()) return number;
  return npcNum;
}

void insideMapChange() {
  hooks::callSlot(checkerSlots().insideMapChange);
}
void startAction(const TileReference& occupant) {
  hooks::callSlot(checkerSlots().startAction, occupant);
}

void stopPlayer(actor& player) {
  player.stop = true;
  hooks::callSlot(mapManagerSlots().fadeHud, "out");
}

void askDoor(const actor& door) {
  Data& d = data();
  const DoorCall call{.actorId = door.npcNum, .stateId = door.stateId};
  // Touching the same door in the same state again sends nothing; a new state makes a different
  // call and is sent.
  if (d.doorCallSent == call || door.specialActor != "door") return;
  d.doorCallSent = call;
  client::send({{"action", "manageDoor"},
                {"space", "actor"},
                {"actorId", idOf(door.npcNum)},
                {"stateId", door.stateId ? Json(*door.stateId) : Json()}});
}

// ---- the walk-in through a door or into a lift ----

struct WalkIn {
  // Copied into each callback of the chain, so it needs no owner; the lift handle may turn null on
  // the way.
  bool elevator = false;
  platform::Handle<actor> lift{};
  WalkInStyle style = WalkInStyle::current;
};

void finishWalkIn(const WalkIn& walk) {
  // A lift changes the map if its figure still exists at the end of the chain; otherwise startOver
  // has to be set.
  if ((walk.elevator && walk.lift) || data().startOver) insideMapChange();
}

// The step time of a follower that catches up: quicker the farther it lags.
double catchUpTime(const actor& follower, const actor& player) {
  const int dx = std::abs(follower.x - player.x);
  const int dy = std::abs(follower.y - player.y);
  // Lags of up to two tiles count as 0, and x is looked at before y.
  const int lag = dx > 2 ? dx : dy > 2 ? dy : 0;
  const double time = follower.moveTime - 10.0 * (lag - 1);
  // With a moveTime of 200, a lag of 5 gives 200 - 40 = 160, a lag of 0 gives 210 and is cut to
  // 200, and a lag of 20 gives 10 and is raised to 70. The inner min keeps the lower bound from
  // passing the upper one when moveTime is below 70, which std::clamp requires.
  return std::clamp(time, std::min(followerQuickestMs, follower.moveTime), follower.moveTime);
}

// Where the follower waits before it steps up onto the player's tile: below
// a player facing down (a lift) or up (a door), else behind it.
TilePos followerSpot(const actor& player) {
  switch (player.direction) {
    case 2:
      return {player.x + 1, player.y};
    case 4:
      return {player.x - 1, player.y};
    default:
      return {player.x, player.y + 1};
  }
}

// The follower's last step onto the player's tile: judged, or (the older
// checker's) a plain move.
void stepOnto(actor& follower, const actor& player, double time, WalkInStyle style,
              std::function<void()> done) {
  if (style == WalkInStyle::older)
    return follower.move(player.x, player.y, {.time = time, .cb = std::move(done)});
  // The result is handed over ready made, without a collision, so the player standing on the tile
  // does not count as blocking it.
  hooks::callSlot(checkerSlots().moveTypeHandler, follower, TilePos{player.x, player.y}, time,
                  stepResultRecord{.collision = false, .checkDir = 3}, std::move(done));
}

// The follower walks behind the player (the older checker's: below it, at
// the player's pace), faces the door, vanishes and steps in.
void followIn(actor& player, actor& follower, const WalkIn& walk) {
  const bool older = walk.style == WalkInStyle::older;
  const double time = older ? player.moveTime : catchUpTime(follower, player);
  const TilePos spot = older ? TilePos{player.x, player.y + 1} : followerSpot(player);
  const CheckerSlots& slots = checkerSlots();
  hooks::callSlot(slots.stopWandering, follower);
  const platform::Handle<actor> playerRef(&player);
  const platform::Handle<actor> followerRef(&follower);
  auto arrived = [playerRef, followerRef, time, walk] {
    actor* f = followerRef.get();
    actor* p = playerRef.get();
    if (f == nullptr || p == nullptr) return;
    f->turn(3);
    // Runs alongside the step started below, so the follower vanishes 200 ms after it turns,
    // whatever its step time.
    f->after(walkInStepMs, [followerRef](const platform::TimerEvent&) {
      if (actor* gone = followerRef.get()) gone->hide();
    });
    stepOnto(*f, *p, time, walk.style, [playerRef, walk] {
      if (actor* owner = playerRef.get())
        owner->after(walkInStepMs, [walk](const platform::TimerEvent&) { finishWalkIn(walk); });
    });
  };
  // Without a goTo slot the follower skips the walk and the chain still continues.
  if (slots.goTo) {
    slots.goTo(follower, spot, time, arrived);
  } else {
    arrived();
  }
}

bool isWarpAnimation(const std::string& animation) {
  return animation == "inside" || animation == "insideGo" || animation == "stepOn" || animation == "elevator";
}

Answer warpNow(stepResultRecord& result) {
  insideMapChange();
  // Reported as a collision together with the map change, so the caller sees the step as blocked.
  result.collision = true;
  return Answer::now;
}

}  // namespace

void walkIn(actor& player, const ContactStep& step, bool elevator, WalkInStyle style) {
  stopPlayer(player);
  WalkIn walk{.elevator = elevator, .style = style};
  if (const auto* entries = data().tileList.entries(
          {.map = step.map, .level = step.level, .row = step.tile.y, .column = step.tile.x}))
    for (const tileEntryRecord& entry : *entries) {
      const Occupant occupant{.type = entry.type, .reference = entry.reference};
      actor* figure = occupant.figure();
      // The first actor other than the player with a collision or action entry counts as the lift.
      // The search runs for doors too, where finishWalkIn ignores the result.
      if ((entry.type == TileEntryType::collision || entry.type == TileEntryType::action) &&
          figure != nullptr && figure != &player) {
        walk.lift = figure;
        break;
      }
    }
  player.after(walkInStepMs, [&player, walk](const platform::TimerEvent&) {
    if (walk.elevator) {
      player.turn(1);
      if (actor* lift = walk.lift.get()) player.handleYLayer(lift->y - 1);
    } else {
      player.hide();
    }
    actor* follower = player.follower.follower.get();
    // Without an active follower that is also the registered one, the chain ends after two pauses,
    // 400 ms in all.
    if (follower != nullptr && player.follower.active && follower == data().actors.follower.get()) {
      followIn(player, *follower, walk);
    } else {
      player.after(walkInStepMs, [walk](const platform::TimerEvent&) { finishWalkIn(walk); });
    }
  });
}

void askWildDuel(const actor& evo, double freshMs) {
  Data& d = data();
  // Does not look at an earlier request itself: callers test wildDuelSent first. The timer empties
  // it after freshMs, which allows the next request.
  d.wildDuelSent.emplace();
  d.wildDuelSent->userId = evo.userId;
  d.wildDuelSent->expiry = platform::timer::performWithDelay(
      freshMs, [](const platform::TimerEvent&) { data().wildDuelSent.reset(); });
  client::send({{"action", "startDuel"}, {"space", "evo"}, {"spawnPointId", idOf(evo.npcNum)}});
}

int recordTransition(const Json& transition) {
  Data& d = data();
  d.transitionDirection = static_cast<int>(json::getInt(transition, "direction"));
  d.transitionNum = static_cast<int>(json::getInt(transition, "num"));
  d.transitionId = json::getInt(transition, "transition_id");
  return d.transitionDirection;
}

bool doorWarps() {
  Data& d = data();
  // Example: armed at 1 with transitionDirection 3, movement 3 gives 2 and warps, while movement 1
  // gives 0 and later calls fail until it is armed again. Once at 2 it stays there, so a later
  // movement in the right direction still warps.
  if (d.transitionNeed == 1) d.transitionNeed = d.movement == d.transitionDirection ? 2 : 0;
  if (d.transitionNeed != 2 || d.movement != d.transitionDirection) return false;
  insideMapChange();
  return true;
}

void contactEffect(actor& player, actor& blocker) {
  Data& d = data();
  // A wild evo with a request pending, or met by a stopped player, falls through to the branches
  // below.
  if (blocker.actorType == "wildMon" && !d.wildDuelSent && !player.stop) {
    askWildDuel(blocker, wildDuelFreshMs);
  } else if (blocker.activate == "onContact") {
    if (!d.startActionTriggered) startAction(&blocker);
  } else if (!blocker.specialActor.empty()) {
    askDoor(blocker);
  }
}

Answer stepOnTriggers(actor& player, const Occupant& occupant, const ContactStep& step) {
  Data& d = data();
  if (TileTrigger* trigger =
          occupant.type == TileEntryType::eventTrigger ? occupant.reference.trigger() : nullptr;
      trigger != nullptr && !player.stop) {
    trigger->record["lastCheckDirection"] = step.direction;
    if (trigger->record.value("doStop", false) == true) {
      player.stop = true;
      d.movement = Data::movementStop;
      hooks::callSlot(mapManagerSlots().fadeHud, "out");
      // Waits one step time so that the script starts when the step is over; by then the trigger
      // may be gone, hence the test of the reference.
      player.after(player.moveTime, [reference = occupant.reference](const platform::TimerEvent&) {
        if (reference.present()) startAction(reference);
      });
    } else {
      startAction(occupant.reference);
    }
    return Answer::now;
  }
  const actor* figure = occupant.type == TileEntryType::action ? occupant.figure() : nullptr;
  if (figure != nullptr && figure->activate == "onContact" && !d.startActionTriggered) {
    // Set before the start, so neither this branch nor contactEffect starts another contact script
    // while it holds.
    d.startActionTriggered = true;
    startAction(occupant.reference);
  }
  return Answer::goOn;
}

Answer crossTransition(actor& player, const Json& transition, const ContactStep& step,
                       stepResultRecord& result) {
  Data& d = data();
  const std::string animation = json::getString(transition, "animation");
  if (animation == "connect") {
    d.nextStepNeed = true;
    d.nextTransition = transition;
    return Answer::now;
  }
  if (!isWarpAnimation(animation) || !d.mapManager || d.mapManager->firstStart) return Answer::goOn;
  // Has to precede recordTransition, which overwrites the direction compared here: this test asks
  // about the transition recorded earlier, the one further down about the new one.
  if (animation == "inside" && d.firstStep && d.movement != 0 && d.movement == d.transitionDirection)
    return warpNow(result);
  const int direction = recordTransition(transition);
  d.nextMapTransId = json::getInt(transition, "to_transition_id");
  // Entered from another side, these two are recorded but start no walk-in.
  if ((animation == "insideGo" || animation == "elevator") && direction == step.direction) {
    result.hideHeadText = true;
    walkIn(player, step, animation == "elevator");
  } else if (animation == "inside") {
    if (d.firstStep && d.movement == direction) return warpNow(result);
    // Leaves the decision to doorWarps, which compares the movement at the time of its call.
    d.transitionNeed = 1;
  } else if (animation == "stepOn" && !d.firstStep) {
    return warpNow(result);
  }
  return Answer::goOn;
}

}  // namespace checker
