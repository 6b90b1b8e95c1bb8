// The sprite sequences of an actor: setting and playing them on every layer
// with the ground effects of the tile ahead, and the turn in place with its
// seat and its report to the server.
#include <algorithm>
#include <array>

#include "data/data.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_lift.h"
#include "scene/world/actor/directions.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/tile_codes.h"

using platform::Sprite;

namespace {

namespace codes = tile_codes;

// Plays named sequences on an actor's sprite layers and ties them to the ground ahead. setSequence
// reads the ground code of the tile a movement leads to, compares it with the previous one to
// choose bush, grass and water effects, then starts the layers through setLayeredSequence and
// play. The end of the body's sequence runs onCompleteSetSequence, which updates boxes and riders
// before the caller's callback. An actor has one such completion at a time, and a new setSequence
// discards a pending one. setLayeredFrame shows a single frame instead and updates the boxes at
// once.
bool isMovementSequence(const std::string& name) {
  static const std::array<std::string, 12> names = {"1",     "2",     "3",      "4",      "1_run",  "2_run",
                                                    "3_run", "4_run", "jump-1", "jump-2", "jump-3", "jump-4"};
  return std::ranges::find(names, name) != names.end();
}

bool isIdle(const std::string& name) {
  return name == "5-1" || name == "5-2" || name == "5-3" || name == "5-4";
}

// The direction a movement sequence goes: its leading digit.
int directionOfSequence(const std::string& name) {
  // The first digit from 1 to 4 counts wherever it stands: "3_run" gives 3 and "jump-2" gives 2. A
  // name without one gives 0.
  const size_t digit = name.find_first_of("1234");
  return digit == std::string::npos ? 0 : name[digit] - '0';
}

}  // namespace

// ---- layers ----

namespace {

// The overlay that shows: the grass pair, else the wading sprite, else a wild evo's grass.
std::vector<Sprite*> shownOverlay(const actor& a) {
  const auto visible = [](const platform::Handle<Sprite>& sprite) { return sprite && sprite->isVisible; };
  // The back sprite's visibility decides for the pair; the front one joins whenever it exists.
  if (visible(a.grassSpriteBack)) {
    std::vector<Sprite*> pair = {a.grassSpriteBack.get()};
    if (a.grassSpriteFront) pair.push_back(a.grassSpriteFront.get());
    return pair;
  }
  if (visible(a.waterWalkSprite)) return {a.waterWalkSprite.get()};
  if (visible(a.grassSpriteMon)) return {a.grassSpriteMon.get()};
  return {};
}

}  // namespace

void actor::setLayeredSequence(const std::string& name) {
  if (actor* mirror = mirrorRef.get(); mirror != nullptr && mirrorRefObj)
    mirror->mirrorSequence(name, std::nullopt, *mirrorRefObj, direction, this);
  for (Sprite* sprite : lookSprites()) sprite->setSequence(name);
  for (Sprite* sprite : shownOverlay(*this)) sprite->setSequence(name);
}

void actor::setLayeredFrame(int frame) {
  if (frame == 0) return;
  if (actor* mirror = mirrorRef.get(); mirror != nullptr && mirrorRefObj)
    mirror->mirrorSequence(std::nullopt, frame, *mirrorRefObj, direction, this);
  for (Sprite* sprite : lookSprites()) sprite->setFrame(frame);
  for (Sprite* sprite : shownOverlay(*this)) sprite->setFrame(frame);
  // Avatars and actors without a body keep their boxes, so for them the collision map and the
  // depth layer are left alone.
  if (isAvatar() || !body) return;
  // The boxes belong to the frame the body now shows, so this has to follow setFrame. When none
  // are taken, the collision entries stay as they were.
  if (!takeFrameBoxes(body->sheetFrame())) return;
  manageCollisionMap("remove");
  manageCollisionMap("set");
  if (!standingOnActor && !blockHandleY) handleYLayer();
}

void actor::playLayered() {
  for (Sprite* sprite : lookSprites()) sprite->play();
}

void actor::pauseLayered() {
  // Apart from avatars, an actor that flies or has an initSequence keeps animating, so a call to
  // pause has no effect on it.
  if (!isAvatar() && (isFlying || !initSequence.empty())) return;
  for (Sprite* sprite : lookSprites()) sprite->pause();
}

void actor::play(std::function<void()> onEnd) {
  Sprite* own = body.get();
  if (own == nullptr) return;
  // Only the body carries the listener, so its end stands for all layers. Without a body, play
  // returns above and onEnd is not called.
  own->onSprite = [own, onEnd = std::move(onEnd)](platform::SpritePhase phase) {
    if (phase != platform::SpritePhase::Ended) return;
    // Clearing onSprite destroys this very lambda and the onEnd it holds, so the callback is
    // copied out first. Clearing before the call also lets the callback start a new sequence with
    // its own listener.
    const std::function<void()> ended = onEnd;
    own->onSprite = {};
    if (ended) ended();
  };
  playLayered();
  for (Sprite* sprite : shownOverlay(*this)) sprite->play();
}

// ---- setSequence ----

namespace {

// The last frame's boxes of a sheet actor's sequence become its own.
void takeLastBoxes(actor& a, const std::string& name) {
  const auto found = std::ranges::find(a.animationSequence, name, &platform::SpriteSequence::name);
  if (found == a.animationSequence.end()) return;
  // The sequence has ended on its last frame, so that frame's boxes apply from now on: for a
  // length of 4, those of frame 4.
  if (!a.takeFrameBoxes(found->sheetFrameAt(found->length()))) {
    platform::console::print("### MISSING SPRITE COORDINATES actorId: " + a.npcNum + " spriteId " +
                             std::to_string(a.spriteId.value_or(0)));
    return;
  }
  a.manageCollisionMap("remove");
  a.manageCollisionMap("set");
  if (!a.standingOnActor && !a.blockHandleY) a.handleYLayer();
}

void playBush(actor& a) {
  music::playSound("bush", {.actor = &a});
}

// setSequence calls this each time, so the bush disappears with the next sequence that does not
// lead into tall grass.
void showBush(actor& a, bool shown) {
  platform::Sprite* bush = a.overhead ? a.overhead->bushEffect.get() : nullptr;
  if (bush == nullptr) return;
  bush->isVisible = shown;
  if (shown) bush->play();
}

}  // namespace

void actor::setSequence(const std::string& name, std::function<void()> onComplete) {
  // The earlier completion and its next-frame timer are both dropped, so the callback of an
  // interrupted sequence does not run.
  onCompleteSetSequence = {};
  sequenceTimer.reset();
  if ((actorType == "player" || actorType == "human") && body) body->pause();
  int code = 0;
  // Other names keep code 0, which counts as leaving the grass or water. A movement looks one tile
  // ahead: from (10, 5), "2_run" reads (9, 5).
  if (isMovementSequence(name)) {
    const TilePos front = directions::ahead({x, y}, directionOfSequence(name));
    code = checker::checkDeco(front.x, front.y, layerLevel, mapId.value_or(0)).directional;
  }
  showBush(*this, code == codes::tallGrass);
  actor_lift::carryRiders(*this, name);
  const platform::Handle<actor> self(this);
  // The boxes and riders are settled before onComplete, so the callback finds the actor in its
  // final state and may start the next sequence.
  onCompleteSetSequence = [self, name, onComplete = std::move(onComplete)] {
    actor* a = self.get();
    if (a == nullptr) return;
    a->inAnimation = false;
    if (!a->isAvatar()) {
      takeLastBoxes(*a, name);
      actor_lift::settleRiders(*a);
    }
    if (onComplete) onComplete();
  };
  const int previous = lastDecoDirectional;
  lastDecoDirectional = code;
  Sprite* own = body.get();
  if (own == nullptr) return;
  inAnimation = true;
  // A plain walk continues without a restart only over an unchanged code, with the name equal to
  // the direction and the body playing a sequence that is not idle. With direction 3, "3" can
  // continue, while "3_run" never equals "3" and starts over each time.
  const bool restart =
      code != previous || std::to_string(direction) != name || !own->isPlaying() || isIdle(own->sequence());
  const std::function<void()> completion = [self] {
    if (actor* a = self.get(); a != nullptr && a->onCompleteSetSequence) {
      // The completion is moved out and its slot emptied before it runs, so a setSequence made
      // inside it can store its own.
      const std::function<void()> done = std::move(a->onCompleteSetSequence);
      a->onCompleteSetSequence = {};
      done();
    }
  };
  if (!restart) {
    // Nothing restarts: whoever waits on the sequence hears of it on the next frame.
    sequenceTimer = after(0, [completion](const platform::TimerEvent&) { completion(); });
    return;
  }
  // The effects follow the change of code: the bush sounds on entering and on leaving tall grass,
  // not on steps within it. A changed code forces a restart, so the early return above cannot skip
  // such a change.
  if (code == codes::tallGrass && previous != codes::tallGrass) playBush(*this);
  if (code == codes::tallGrass) grassMask(cutMask);
  if (code != codes::tallGrass && previous == codes::tallGrass) playBush(*this);
  setLayeredSequence(name);
  play(completion);
  if (code != codes::tallGrass && previous == codes::tallGrass) grassMask(std::nullopt);
  if (code != codes::shallowWater && previous == codes::shallowWater) waterMask("remove");
}

void actor::flower(int tileX, int tileY) {
  const auto plane = data().mapPos.find(mapId.value_or(0));
  platform::Group* puff = overhead ? overhead->flowerGroup.get() : nullptr;
  platform::Sprite* sprite = overhead ? overhead->flowerSprite.get() : nullptr;
  if (plane == data().mapPos.end() || puff == nullptr || sprite == nullptr) return;
  // The map's offset is in tiles and is added before scaling: tile 5 on a map placed at 2 gives 7
  // * tile - 8.
  puff->x = (tileX + plane->second.x) * tile - 8;
  puff->y = (tileY + plane->second.y) * tile - 24;
  puff->toFront();
  sprite->isVisible = true;
  sprite->setSequence("1");
  sprite->play();
}
