#pragma once
// What the tile move keeps on an actor: the options of a glide, a hop and a
// shove, the chasers' links, the surf ramp and the emote; and the slots that
// the paths, following and wandering fill.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "data/tileList.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"

class actor;

// One glide to a tile.
struct MoveOptions {
  std::optional<double> time{};  // ms per tile; none: the actor's moveTime
  std::function<void()> cb{};    // on arrival
  bool noPos = false;            // the tile and direction stay; the glide still runs
  bool seq = true;               // false keeps the sequence
  bool noNet = false;            // a replayed step: no HUD work, no chase report
  bool jump = false;             // the jump arc
};

// Hops in place.
struct JumpOptions {
  std::optional<int> direction{};  // faced on landing; none: the actor's own
  std::function<void()> callback{};
  int jumpTimes = 0;         // hops after the first
  bool noAnimation = false;  // only passed on in "uJump"
  double speed = 100;        // ms up, and ms down
  double delay = 0;          // ms before each rise
  double jumpHeight = 6;     // pixels
  bool sound = false;        // "jump2"
};

enum class SmashRole { offender, victim };

// A walk along a searched path (the paths fill the walker).
struct GoToRequest {
  TilePos target{};
  double speed = 0;
  std::function<void(bool noPath)> callback{};
  bool force = false;                     // one retry ignoring actors when no path is found
  platform::Handle<actor> actorToMove{};  // walk up to that actor instead
  bool animation = false;
};

// The behaviours the tile move calls that later parts of the world fill; an
// empty slot is skipped.
struct MoveSlots {
  std::function<void(actor&, const GoToRequest&)> goTo;
  // A walk that starts at once, or after the tile step under way.
  std::function<void(actor&, const GoToRequest&)> nextGoTo;
  // The follower starts (with its leader) or stops following.
  std::function<void(actor&, actor* leader)> followStart;
  std::function<void(actor&)> followStop;
  std::function<void(actor&)> followCheck;
  std::function<void(actor&)> startWandering;
  // Ends a glide or a path under way.
  std::function<void(actor&)> stopMove;
};
MoveSlots& moveSlots();

// The fields of the tile move on an actor.
struct ActorMove {
  bool refreshSequence = false;  // the next step sets its sequence again
  bool waterStepPause = false;   // the wading sound skips this step
  bool inJump = false;
  bool followingOnRemove = false;  // a chaser let go: its reports no longer start a duel
  bool pushing = false;
  bool goToActive = false;   // walking a path
  bool inWaypoints = false;  // walking a route back
  std::optional<GoToRequest> nextGoToPos{};
  // The player's chasers: characters and wild evos.
  std::vector<platform::Handle<actor>> followedBy{};
  // ---- set by the player's step ----
  bool mapChange = false;       // this step crosses a seamless edge
  bool hideHeadText = false;    // the step walks into a door or lift
  bool surfWaterSpeed = false;  // the step left a surf-speed tile
  bool surfWaterSpeedAcceleration = false;
  // ---- the surf game's sprites ----
  platform::Handle<platform::Sprite> surfBoard{};
  platform::Handle<platform::Sprite> surfBoostSprite{};
  bool surfBoostInLoop = false;  // the boost's start has ended and its loop runs
  // ---- the emote, the hop and the shove ----
  platform::Handle<platform::Image> emoji{};
  platform::ScopedTimer hopTimer{};
  platform::ScopedTimer smashTimer{};
  std::optional<double> hopRest{};  // the hopping object's height at rest
};

namespace actor_move {

// The player's actor or its follower: the pair whose changes other clients replay.
bool isOwnPair(const actor& a);
// The arrival work of a glide: depth, pose, the follower's catch-up, the
// surf ramp, then a queued walk or `cb`.
void arrive(actor& a, const std::function<void()>& cb);

// The user a player's or follower's report names: the player's own; the
// follower carries its owner's.
Json reportedUserId(const actor& a);
// Surfing: the avatar stands on the board facing a direction.
void offsetOnBoard(actor& a, int direction);
// Surfing: the boost's running loop trails behind a direction.
void playSurfBoost(actor& a, int direction);

}  // namespace actor_move
