// Removing an actor: everything it made goes, in a fixed order, so that no
// timer, listener, sound or tile entry of it outlives it.
#include "data/data.h"
#include "module/input/emoji_block.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"

actor::~actor() {
  remove();
}

void actor::remove() {
  if (isRemoved) return;
  isRemoved = true;
  // The speech box with the other overhead objects, their timers and reply handlers.
  if (overhead) overhead->remove();
  for (platform::ScopedTimer* kept : {&timer, &actionAnimationTimer, &checkTimer, &followRetryTimer})
    kept->reset();
  stopSound();
  manageCollisionMap("remove");
  releaseReflections();
  frameListener.reset();
  emojiTimer.reset();
  // The picker shows and sends no emote for a player who is gone.
  if (actorType == "player") emoji_block::setShowOwnEmoji({});
  removeDisplay();
  endReferences();
}

platform::TimerHandle actor::after(double delayMs, platform::TimerCallback callback, int iterations) {
  return platform::timer::performWithDelay(delayMs, std::move(callback),
                                           {.iterations = iterations, .owner = spriteGroup});
}

// The looping sound of the actor's own channel, whether or not it was hidden
// meanwhile; the map music resumes when its channel is silent.
void actor::stopSound() const {
  if (initSound.empty()) return;
  const std::string key = npcNum + "_" + initSound;
  if (!data().soundChannels.contains(key)) return;
  music::stopChannel(key);
  music::resumeMusic();
}

// The look, the ground and water sprites, the overlay tiles, the overlay groups and the sprite
// group with everything still in it (timers and transitions bound to them end).
void actor::removeDisplay() {
  for (platform::Sprite* layer : layers()) layer->removeSelf();
  if (platform::Group* face = mimicGroup.get()) face->removeSelf();
  if (platform::Sprite* own = body.get()) own->removeSelf();
  for (const auto& effect : {grassSpriteBack, grassSpriteFront, waterWalkSprite, grassSpriteMon})
    if (platform::Sprite* sprite = effect.get()) sprite->removeSelf();
  actor_depth::removeOverlayTiles(overlayTiles);
  for (const auto& overlay : {overLayGroup1, overLayGroup2})
    if (platform::Group* held = overlay.get()) held->removeSelf();
  if (platform::DisplayObject* own = spriteGroup.get()) own->removeSelf();
}

// Whatever still refers to the actor (the camera focus, tile entries, the
// sounds' places, other actors) reads it as gone from now on.
void actor::endReferences() {
  life.end();
  SoundActor::endLifetime();
  TileActor::endLifetime();
}
