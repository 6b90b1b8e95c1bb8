// The portal: the actor's silhouette grows out of it or shrinks into it,
// about 800 ms with the portal's opening and closing.
#include <memory>
#include <utility>

#include "module/shapeMaker.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"

namespace actor_follow {
namespace {

constexpr double growMs = 400;
constexpr double riseY = 4;  // the silhouette's rise while it shrinks, its fall while it grows

// What the silhouette is taken from: the avatar's layers or the body.
platform::DisplayObject* lookOf(const actor& a) {
  if (a.isAvatar()) return a.spritePartGroup.get();
  return a.body.get();
}

void setWading(const actor& a, double alpha) {
  if (platform::Sprite* wading = a.waterWalkSprite.get()) wading->alpha = alpha;
}

// Plays a portal sequence with its sound; `then` when a sequence that ends has ended.
void portalStep(actor& a, const char* sequence, const char* sound, std::function<void()> then) {
  platform::Sprite* portal = a.overhead ? a.overhead->portalSprite.get() : nullptr;
  music::playSound(sound, {.actor = &a});
  if (portal == nullptr) {
    if (then) then();
    return;
  }
  portal->isVisible = true;
  // The next step replaces this listener while it runs: the step is kept alive on its own.
  auto step = std::make_shared<std::function<void()>>(std::move(then));
  portal->onSprite = [step](platform::SpritePhase phase) {
    if (phase != platform::SpritePhase::Ended || !*step) return;
    const std::shared_ptr<std::function<void()>> running = step;
    (*running)();
  };
  portal->setSequence(sequence);
  portal->play();
}

void closePortal(const actor& a) {
  music::stopPortalSound();
  platform::Sprite* portal = a.overhead ? a.overhead->portalSprite.get() : nullptr;
  if (portal == nullptr) return;
  portal->onSprite = nullptr;
  portal->pause();
  portal->isVisible = false;
}

// A new silhouette of the visible look at its place; nullptr without a look.
platform::Image* captureShape(actor& a) {
  if (platform::Image* old = a.shape.get()) old->removeSelf();
  platform::DisplayObject* look = lookOf(a);
  platform::Group* parent = look != nullptr ? look->parent() : nullptr;
  platform::Image* shape = parent != nullptr ? shapeMaker::create(look) : nullptr;
  if (shape == nullptr) return nullptr;
  parent->insert(*shape);
  shape->anchorY = 1;
  shape->x = look->x;
  shape->y = look->y;
  shape->isVisible = false;
  a.shape = shape;
  return shape;
}

void setLookVisible(const actor& a, bool visible) {
  if (platform::DisplayObject* look = lookOf(a)) look->isVisible = visible;
}

// The silhouette from `from` to `to` in size over 400 ms, sliding by `dy`; `then` at its end.
void resize(actor& a, platform::Image& shape, platform::Point from, platform::Point to, double dy,
            std::function<void()> then) {
  const double restY = shape.y;
  shape.width = from.x;
  shape.height = from.y;
  shape.y = restY - (dy > 0 ? dy : 0);
  shape.isVisible = true;
  a.shapeTransition = platform::transition::to(
      &shape,
      {.time = growMs, .y = shape.y + dy, .width = to.x, .height = to.y, .onComplete = std::move(then)});
}

void afterShow(const platform::Handle<actor>& self, const std::function<void()>& onDone) {
  actor* a = self.get();
  if (a == nullptr) return;
  portalStep(*a, "hide", "portalClose", [self, onDone] {
    actor* shown = self.get();
    if (shown == nullptr) return;
    shown->inAnimation = false;
    setWading(*shown, 1);
    if (onDone) onDone();
    if (actor* still = self.get()) closePortal(*still);
  });
}

void grow(const platform::Handle<actor>& self, const std::function<void()>& onDone) {
  actor* a = self.get();
  if (a == nullptr) return;
  portalStep(*a, "run", "portalDigital", {});
  setLookVisible(*a, true);
  platform::Image* shape = captureShape(*a);
  setLookVisible(*a, false);
  if (shape == nullptr) return afterShow(self, onDone);
  const platform::Point full{shape->width, shape->height};
  resize(*a, *shape, {1, 1}, full, riseY, [self, onDone] {
    actor* shown = self.get();
    if (shown == nullptr) return;
    setLookVisible(*shown, true);
    if (platform::Image* s = shown->shape.get()) s->isVisible = false;
    afterShow(self, onDone);
  });
}

void shrink(const platform::Handle<actor>& self, const std::function<void()>& onDone) {
  actor* a = self.get();
  if (a == nullptr) return;
  portalStep(*a, "run", "portalDigital", {});
  platform::Image* shape = captureShape(*a);
  setLookVisible(*a, false);
  const auto closed = [self, onDone] {
    actor* gone = self.get();
    if (gone == nullptr) return;
    portalStep(*gone, "hide", "portalClose", [self, onDone] {
      actor* hidden = self.get();
      if (hidden == nullptr) return;
      if (platform::Image* s = hidden->shape.get()) s->isVisible = false;
      hidden->hide();
      if (onDone) onDone();
      if (actor* still = self.get()) closePortal(*still);
    });
  };
  if (shape == nullptr) return closed();
  resize(*a, *shape, {shape->width, shape->height}, {1, 1}, -riseY, closed);
}

}  // namespace

void summon(actor& a, std::string_view mode, std::function<void()> onDone) {
  if (a.isMoving) a.stopMove();
  if (mode != "show" && mode != "hide") return;
  a.inAnimation = true;
  setWading(a, 0);
  if (mode == "show") setLookVisible(a, false);
  const platform::Handle<actor> self(&a);
  const bool show = mode == "show";
  portalStep(a, "show", "portalOpen", [self, show, onDone = std::move(onDone)] {
    if (show) return grow(self, onDone);
    shrink(self, onDone);
  });
}

}  // namespace actor_follow
