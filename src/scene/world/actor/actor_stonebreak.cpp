// Stone breaking and the shock on an object: the follower walks onto the
// player's tile while the player steps aside as for the field abilities,
// then strikes or shocks the object and its script starts; and the shock
// effect itself.
#include "scene/world/actor/actor_stonebreak.h"

#include <optional>
#include <string>
#include <utility>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_abilities.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/pathFinder.h"

namespace {

using platform::Handle;

constexpr double walkMs = 200;
constexpr double strikeDelayMs = 150;
constexpr const char* shockPath = "assets/images/overworld_effects/electro.png";
constexpr int shockFrameWidth = 48;
constexpr int shockFrameHeight = 64;
// The frames lie in one row, so the sheet is 48 * 8 = 384 wide.
constexpr int shockFrames = 8;
constexpr double shockPairMs = 100;
constexpr double shockDrop = 24;  // the effect's bottom edge sits where a body's does

// The electro ability shocks once; the other two strike twice. Only pushNew forces the follower's
// walk and brings the player back afterwards.
enum class Ability { stonebreak, electro, pushNew };

std::shared_ptr<const platform::ImageSheet> shockSheet() {
  return cachedSheet(data(), shockPath, [](const std::string& path) {
    return platform::ImageSheet::grid(path, shockFrameWidth, shockFrameHeight, shockFrames,
                                      shockFrameWidth * shockFrames);
  });
}

// One sequence per facing d: frames 2d - 1 and 2d.
const std::vector<platform::SpriteSequence>& shockSequences() {
  static const std::vector<platform::SpriteSequence> table = [] {
    std::vector<platform::SpriteSequence> made;
    for (int d = 1; d <= 4; ++d)
      made.push_back({.name = std::to_string(d), .frames = {2 * d - 1, 2 * d}, .time = shockPairMs});
    return made;
  }();
  return table;
}

// A walk at the abilities' pace; `force` searches once more ignoring actors
// where the others ignore them from the start.
void walk(actor& walker, TilePos target, bool force, std::function<void()> then) {
  actor_path::goTo(walker, {.request = {.target = target,
                                        .speed = walkMs,
                                        .callback =
                                            [then = std::move(then)](bool) {
                                              // The walk's result is ignored, so `then` runs for
                                              // either value; a step that depends on the position
                                              // has to check it itself, as walkBack does.
                                              if (then) then();
                                            },
                                        .force = force,
                                        .animation = true},
                            .ignoreActorCollision = !force});
}

// Does nothing when the object is gone by now or the start slot is empty.
void startScript(const Handle<actor>& object) {
  actor* target = object.get();
  const auto& start = interactionBubbles::interactionSlots().startAction;
  if (target != nullptr && start) start(*target, "onAbility");
}

// After the blows of pushNew: the player comes back, the follower follows again.
void walkBack(const Handle<actor>& follower, TilePos home) {
  actor* f = follower.get();
  actor* player = actor_registry::player();
  // Goes on only while the follower still stands on the tile the player left; if it has moved
  // since, both stay as they are.
  if (f == nullptr || player == nullptr || f->x != home.x || f->y != home.y) return;
  // The follower still occupies this tile, so the walk is unforced, which makes it ignore actors
  // from the start. Following resumes only from the callback, once the player's walk is over.
  walk(*player, home, false, [follower] {
    actor* again = follower.get();
    actor* leader = actor_registry::player();
    if (again == nullptr || leader == nullptr) return;
    actor_wander::start(*again);
    actor_follow::follow(*again, "start", leader);
  });
}

// Runs on the player's former tile, after the follower has turned to the object. The script's
// start does not depend on the blows' callbacks, so it is requested even if the follower
// disappears between them.
void strike(actor& f, const Handle<actor>& object, Ability ability, int facing, TilePos home) {
  if (ability == Ability::electro) {
    f.electroShock();
    return startScript(object);
  }
  const Handle<actor> self(&f);
  f.smash(facing, SmashRole::offender, [self, ability, facing, home] {
    actor* striking = self.get();
    if (striking == nullptr) return;
    // The second blow is chained to the end of the first, and the handle is read again because the
    // follower may be gone by then.
    striking->smash(facing, SmashRole::offender, [self, ability, home] {
      if (ability == Ability::pushNew) walkBack(self, home);
    });
  });
  startScript(object);
}

void useAbility(actor& f, actor& object, Ability ability) {
  actor* player = actor_registry::player();
  if (player == nullptr) return;
  // Facing and home are read before anyone moves: the last line sends the player off this tile,
  // and the callbacks need the values from before. An object without a checked direction takes the
  // player's facing.
  const int facing = object.lastCheckDirection.value_or(player->direction);
  const TilePos home{player->x, player->y};
  f.stopMove();
  // Following ends before the walk begins, so that the follower has one destination; in this code
  // only walkBack starts it again.
  actor_follow::follow(f, "stop", player);
  const Handle<actor> self(&f);
  const Handle<actor> target(&object);
  walk(f, home, ability == Ability::pushNew, [self, target, ability, facing, home] {
    actor* arrived = self.get();
    if (arrived == nullptr) return;
    arrived->turn(facing);
    // The pause separates the turn from the blow. It captures handles, as the follower or the
    // object can vanish during the 150 ms.
    arrived->after(strikeDelayMs, [self, target, ability, facing, home](const platform::TimerEvent&) {
      if (actor* ready = self.get()) strike(*ready, target, ability, facing, home);
    });
  });
  // Without a free tile to step to, the player stays put and the follower still comes to the same
  // tile.
  if (const auto aside = actor_abilities::stepAsideTile(*player, facing)) walk(*player, *aside, false, {});
}

}  // namespace

void actor::stonebreak(actor& object) {
  useAbility(*this, object, Ability::stonebreak);
}

void actor::electro(actor& object) {
  useAbility(*this, object, Ability::electro);
}

void actor::pushNew(actor& object) {
  useAbility(*this, object, Ability::pushNew);
}

void actor::electroShock() {
  music::playSound("electroShock", {.actor = this});
  // One effect at a time: a shock during an earlier one replaces it.
  if (platform::Sprite* old = electroShockSprite.get()) old->removeSelf();
  if (platform::Group* own = group()) {
    platform::Sprite* effect = platform::newSprite(own, shockSheet(), shockSequences());
    effect->anchorY = 1;
    // With the anchor at the bottom edge, y places that edge 24 below the group's origin.
    effect->y = shockDrop;
    // The sequences exist for directions 1 to 4 only; another value shows facing 1.
    effect->setSequence(std::to_string(direction >= 1 && direction <= 4 ? direction : 1));
    effect->play();
    electroShockSprite = effect;
    // Gone at its first frame change, as the effect reports no earlier event.
    after(shockPairMs / 2, [shown = Handle<platform::Sprite>(effect)](const platform::TimerEvent&) {
      // The handle is to this very sprite, not to the actor's field, so the timer of a replaced
      // effect cannot remove its successor.
      if (platform::Sprite* running = shown.get()) running->removeSelf();
    });
  }
  // Only the follower's shock is reported to the server; the effect on another actor stays local.
  // The report goes out even when there is no group to draw in.
  if (npcNum != "follower") return;
  const Json userId = actor_move::reportedUserId(*this);
  client::send({{"action", "electroShock"},
                {"userId", userId},
                {"mapId", mapId.value_or(0)},
                {"space", "user"},
                {"evoUserId", userId}});
}

void actor_stonebreak::load() {
  actorSlots().electroShock = [](actor& a) { a.electroShock(); };
  interactionBubbles::InteractionSlots& slots = interactionBubbles::interactionSlots();
  slots.stonebreak = [](actor& object) {
    // The follower is looked up at each call, so a change of follower needs no new load(), and
    // without one the button does nothing.
    if (actor* f = actor_registry::of(data().actors.follower)) f->stonebreak(object);
  };
  slots.electro = [](actor& object) {
    if (actor* f = actor_registry::of(data().actors.follower)) f->electro(object);
  };
}
