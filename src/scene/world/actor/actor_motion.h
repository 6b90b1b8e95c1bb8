#pragma once
// What the step check, the tile moves and the sequences keep on an actor:
// the object it stands on, its down block, its animation lock and the
// player's follow link.
#include <functional>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "platform/shapes.h"
#include "platform/timer.h"
#include "platform/transition.h"

class actor;

// The leader's link to the actor that follows it.
struct FollowLink {
  platform::Handle<actor> follower{};
  bool active = false;
};

// The last turn reported to the server.
struct LastTurn {
  int direction = 0;
  int x = 0;
  int y = 0;
  bool operator==(const LastTurn&) const = default;
};

struct ActorMotion {
  platform::Handle<actor> standingOnActor{};  // the object whose top the actor stands on
  std::optional<int> elevatedHeight{};        // tiles above the ground, on an object
  bool downBlock = false;                     // a step down is refused until the step check lifts it
  bool inAnimation = false;                   // a sequence of setSequence plays
  FollowLink follower{};
  std::vector<platform::Handle<actor>> actorStanding{};  // riders on this object's top
  // ---- sequences and turning ----
  int lastDecoDirectional = 0;  // the tile code last seen ahead or under the actor
  std::function<void()> onCompleteSetSequence{};
  std::optional<LastTurn> lastTurn{};  // player and follower; every move clears it
  bool inMenu = false;                 // a menu pose shows
  bool following = false;              // a duelist or wild evo chasing the player
  bool inSwipe = false;
  platform::ScopedTimer sequenceTimer{};  // a completion that runs on the next frame
  // ---- paths and following; stopMove ends both ----
  bool preventLastGoToCallback = false;   // the path stops before its next step, without its callback
  bool restartBlock = false;              // the follower's jump replay holds off its catch-up
  platform::Handle<actor> followActor{};  // the leader this actor follows
  int followRetryCount = 0;               // catch-ups failed since the last success
  bool removing = false;                  // the follower's hide has begun
  // ---- the portal ----
  platform::Handle<platform::Image> shape{};  // the body's silhouette
  platform::ScopedTransition shapeTransition{};
};
