// Moves in place: the actor put on a tile at once, its hops, the shove of a
// push, the emote over it, and the stance on the surf board.
#include <cmath>

#include "data/data.h"
#include "module/input/emoji_block.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/runtime.h"
#include "platform/transition.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_move.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/map_manager.h"

namespace {

constexpr double emojiShowMs = 2000;
constexpr double emojiWide = 18;   // pixels: wider images are the large kind
constexpr double emojiLarge = 50;  // the size the large kind is drawn at
constexpr double emojiLift = 26.5;
constexpr double smashMs = 20;
constexpr double smashShift = 2;

// Turns a direction into a shift on screen, y growing downwards: direction 2 with distance 2 gives
// (-2, 0). A number outside 1 to 4 gives no shift.
platform::Point toward(int direction, double distance) {
  switch (direction) {
    case 1:
      return {0, distance};
    case 2:
      return {-distance, 0};
    case 3:
      return {0, -distance};
    case 4:
      return {distance, 0};
    default:
      return {0, 0};
  }
}

void reportJump(const actor& a, const JumpOptions& options, int direction) {
  Json message = {{"action", "uJump"},
                  {"space", "user"},
                  {"direction", direction},
                  {"jumpTimes", options.jumpTimes},
                  {"noAnimation", options.noAnimation},
                  {"speed", options.speed},
                  {"delay", options.delay},
                  {"jumpHeight", options.jumpHeight}};
  // The own pair is reported by user id and npcNum, a following npc by its actor id and map, with
  // 0 for no map. For other actors the jump stays local and nothing is sent.
  if (actor_move::isOwnPair(a)) {
    message["userId"] = actor_move::reportedUserId(a);
    message["npcNum"] = a.npcNum;
  } else if (a.category == "npc" && a.following) {
    message["actorId"] = a.npcNum;
    message["mapId"] = a.mapId.value_or(0);
  } else {
    return;
  }
  client::send(std::move(message));
}

// The object that hops: the body, or the avatar's parts.
platform::DisplayObject* hopper(const actor& a) {
  if (a.isAvatar()) return a.spritePartGroup.get();
  return a.body.get();
}

// Declared ahead because hop and land call each other until the jumps are used up.
void hop(actor& a, JumpOptions options, int direction);

void land(actor& a, JumpOptions options, int direction) {
  a.turn(direction);
  a.inJump = false;
  if (a.removed()) return;
  // jumpTimes counts the hops still to come after this one, so a value of 2 makes three hops in
  // all: it falls to 1, then to 0, and the third landing runs the callback. An actor removed by
  // then gets neither another hop nor the callback.
  if (options.jumpTimes >= 1) {
    --options.jumpTimes;
    return hop(a, std::move(options), direction);
  }
  if (options.callback) options.callback();
}

// One rise and fall after the delay.
void hop(actor& a, JumpOptions options, int direction) {
  platform::DisplayObject* object = hopper(a);
  if (object == nullptr) {
    // Nothing to lift: the hops are over at once.
    a.inJump = false;
    // The callback still runs, so a caller waiting for the end of the jump is not left hanging.
    if (options.callback) options.callback();
    return;
  }
  // The resting height is stored once and reused. A jump begun while the object is in the air
  // would otherwise take the raised height as its ground and leave the object floating.
  if (!a.hopRest) a.hopRest = object->y;
  a.inJump = true;
  const double rest = *a.hopRest;
  const platform::Handle<actor> self(&a);
  const double time = options.speed;
  // Smaller y is higher: a rest of 0 and a jumpHeight of 8 put the top at -8.
  const double top = rest - options.jumpHeight;
  const auto fall = [self, object, rest, time, options, direction] {
    if (self.get() == nullptr) return;
    platform::transition::to(object, {.time = time, .y = rest, .onComplete = [self, options, direction] {
                                        if (actor* shown = self.get()) land(*shown, options, direction);
                                      }});
  };
  // Rise and fall each take `speed`, and the delay comes before every rise. A delay of 100 and a
  // speed of 150 make one hop last 400 ms.
  platform::transition::to(object, {.time = time, .delay = options.delay, .y = top, .onComplete = fall});
}

}  // namespace

// An actor other than the player is reported under the player's user id; the player itself, or an
// actor while there is no player, under its own.
Json actor_move::reportedUserId(const actor& a) {
  const actor* owner = actor_registry::player();
  return a.npcNum == "player" || owner == nullptr ? a.userId : owner->userId;
}

void actor_move::offsetOnBoard(actor& a, int direction) {
  static constexpr platform::Point offsets[] = {{0, 0}, {-8, -2}, {0, -8}, {8, -2}};
  platform::Group* parts = a.spritePartGroup.get();
  if (parts == nullptr || direction < 1 || direction > 4) return;
  // The offset is set, not added, so repeated calls do not pile up. It replaces whatever position
  // the parts had.
  parts->x = offsets[direction - 1].x;
  parts->y = offsets[direction - 1].y;
}

void actor_move::playSurfBoost(actor& a, int direction) {
  platform::Sprite* boost = a.surfBoostSprite.get();
  // Until its start has played, the wake keeps the direction it started in.
  if (boost == nullptr || !a.surfBoostInLoop || direction < 1 || direction > 4) return;
  boost->setSequence(std::to_string(directions::opposite(direction)) + "_loop");
  boost->play();
}

void actor::sendTo(int toX, int toY, bool noNet) {
  Data& d = data();
  // On a map without a plane position the call ends before x and y change, so tile and drawn
  // position stay in step.
  if (!d.mapPos.contains(mapId.value_or(0))) return;
  x = toX;
  y = toY;
  if (platform::Group* own = group()) {
    const platform::Point at = placeOf(x, y);
    own->x = at.x;
    own->y = at.y;
  }
  // Drops a step still under way along with its completion, which would otherwise carry the actor
  // on from the new tile.
  enterFrameMove = false;
  enterFrameMoveComplete = {};
  handleYLayer();
  // The collision entries are taken out and set again because they depend on the tile, which has
  // just changed.
  manageCollisionMap("remove");
  manageCollisionMap("set");
  isMoving = false;
  if (const auto& manager = d.mapManager; manager && manager->cameraFocus.get() == this)
    manager->snapToFocus();
  // With `noNet` the move stays local, as for the riders a lift puts in place.
  if (actor_move::isOwnPair(*this) && !noNet)
    client::send({{"action", "uSendTo"},
                  {"space", "user"},
                  {"userId", actor_move::reportedUserId(*this)},
                  {"npcNum", npcNum},
                  {"x", x},
                  {"y", y}});
}

void actor::jump(JumpOptions options) {
  const int facing = options.direction.value_or(direction);
  inJump = true;
  if (options.sound) music::playSound("jump2", {.actor = this});
  // The report reads the options, so it has to come before they are moved into hop.
  reportJump(*this, options, facing);
  hop(*this, std::move(options), facing);
}

void actor::smash(int facing, SmashRole role, std::function<void()> callback) {
  platform::Group* own = group();
  if (own == nullptr) return;
  // Taken before the shift, as this is where the timer puts the group back. Only the offender is
  // shifted, but the victim also waits the 20 ms before its callback runs. Without a group the
  // callback does not run.
  const platform::Point rest{own->x, own->y};
  if (role == SmashRole::offender) {
    const platform::Point shift = toward(facing, smashShift);
    own->x += shift.x;
    own->y += shift.y;
  }
  if (actor_move::isOwnPair(*this))
    client::send({{"action", "uSmash"},
                  {"space", "user"},
                  {"userId", actor_move::reportedUserId(*this)},
                  {"npcNum", npcNum},
                  {"direction", facing},
                  {"role", role == SmashRole::offender ? "offender" : "victim"}});
  smashTimer = after(smashMs, [this, rest, callback = std::move(callback)](const platform::TimerEvent&) {
    if (platform::Group* shoved = group()) {
      shoved->x = rest.x;
      shoved->y = rest.y;
    }
    if (callback) callback();
  });
}

void actor::showEmoji(const Json& emojiNum) {
  const auto number = emojiNum.is_number() ? json::asInteger(emojiNum) : std::nullopt;
  if (!number) return;
  // The old timer must go along with the old image, or it would remove the new one too early. Both
  // go before the path is checked, so a number without an image clears the emote, while a value
  // that is no number leaves it showing.
  emojiTimer.reset();
  if (platform::Image* shown = emoji.get()) shown->removeSelf();
  const std::optional<std::string> path = emojiImagePath(*number);
  platform::Group* upper = overLayGroup1.get();
  if (!path || upper == nullptr || !platform::runtime().renderer().imageSize(*path)) return;
  platform::Image* image = platform::newImage(upper, *path);
  // An image 40 pixels wide is drawn at 50 by 50, and one of 18 or less keeps its size.
  if (image->width > emojiWide) image->width = image->height = emojiLarge;
  // Anchored at its bottom edge, the image grows upwards from the lift height, whatever its size.
  image->anchorY = 1;
  image->y = -emojiLift;
  // The emote takes on the actor's opacity at this moment, so it does not stand out over a faded
  // actor.
  if (const platform::Group* own = group()) image->alpha = own->alpha;
  emoji = image;
  emojiTimer = after(emojiShowMs, [this](const platform::TimerEvent&) {
    if (platform::Image* shown = emoji.get()) shown->removeSelf();
  });
}
