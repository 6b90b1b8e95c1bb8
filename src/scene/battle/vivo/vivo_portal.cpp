// The portal animations of the battle evo sprite, tick by tick: the evo's
// white silhouette grows out of the open portal, shrinks back into it, or
// pulses in it while a catch is decided.
#include <cmath>
#include <memory>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/shapeMaker.h"
#include "module/sound/music.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/battle/vivo/vivo_sheets.h"

namespace {

constexpr double full = vivo_sheets::imageSize;
constexpr double liftBase = 15;       // how high a tiny silhouette floats above the image's feet
constexpr double catchLiftBase = 14;  // the same in the catch
constexpr int opaque = 10;            // alphas are counted in tenths, so they reach 0 and 1 exactly
constexpr int loopTicksBeforeShape = 10;
constexpr double hideSmallest = 50;  // a shrinking silhouette below this width is gone
constexpr int fewestCatchTicks = 120;
constexpr int mostCatchTicks = 260;
constexpr int shallowestPulse = 16;
constexpr int deepestPulse = 64;
constexpr double caughtShrink = 8;
constexpr double caughtSmallest = 15;

bool isPlayer(const vivo& v) {
  return v.trainer == "player";
}

void playPortal(const vivo& v, const char* sequence) {
  platform::Sprite* portal = v.portalSprite.get();
  if (portal == nullptr) return;
  // The portal is transparent when built and after each run, so every sequence has to show it
  // again.
  portal->alpha = 1;
  portal->setSequence(sequence);
  portal->play();
}

bool portalStopped(const vivo& v) {
  const platform::Sprite* portal = v.portalSprite.get();
  // A portal that is gone counts as stopped, so a run waiting for it can still come to its end.
  return portal == nullptr || !portal->isPlaying();
}

void setPortalAlpha(const vivo& v, double alpha) {
  if (platform::Sprite* portal = v.portalSprite.get()) portal->alpha = alpha;
}

void setImageAlpha(const vivo& v, double alpha) {
  if (platform::Image* image = v.image.get()) image->alpha = alpha;
}

void openPortal(const vivo& v) {
  music::playSound("portalOpen");
  playPortal(v, "open");
}

void loopPortal(const vivo& v) {
  music::playSound("portalDigital");
  music::playSound("portalWave");
  playPortal(v, "loop");
}

void closePortal(const vivo& v) {
  // The sounds of the loop are stopped before the closing sound starts.
  music::stopPortalSound();
  music::playSound("portalClose");
  playPortal(v, "close");
}

// A silhouette of the evo image in the sprite's group, anchored at its bottom centre.
void makeShape(vivo& v) {
  // Without a group or a silhouette nothing is stored; the helpers below check the handle, so the
  // run goes on without a shape.
  platform::Group* own = v.group.get();
  platform::Image* made = own != nullptr ? shapeMaker::create(v.image.get()) : nullptr;
  if (made == nullptr) return;
  own->insert(*made);
  // With the anchor at the bottom centre, a change of size keeps the feet in place and moves only
  // the top and sides.
  made->anchorX = 0.5;
  made->anchorY = 1;
  v.shape = made;
}

// Sizes the silhouette: the smaller it is, the higher above the image's feet it floats.
void placeShape(const vivo& v, double side, double liftBy) {
  platform::Image* shape = v.shape.get();
  const platform::Image* image = v.image.get();
  if (shape == nullptr || image == nullptr) return;
  shape->width = shape->height = side;
  shape->x = image->x;
  // The image's lower edge, worked out from its anchor so that it holds for any anchorY.
  const double bottom = image->y + image->height * (1 - image->anchorY);
  // The lift shrinks as the shape grows: with liftBy 15 and an image 128 high, a side of 64 floats
  // 7.5 above the feet and a full one stands on them.
  shape->y = bottom - (liftBy - liftBy * side / image->height);
}

void setShapeAlpha(const vivo& v, int tenths) {
  if (platform::Image* shape = v.shape.get()) shape->alpha = tenths / 10.0;
}

void dropShape(vivo& v) {
  if (platform::Image* shape = v.shape.get()) shape->removeSelf();
  v.shape = {};
}

// The portal opening: the open sequence from the first tick, then the loop
// with its two sounds; step says so on the tick the loop starts.
class Opening {
 public:
  // Returns true once in its life, so callers can use it to move to their next stage.
  bool step(const vivo& v) {
    if (!started) {
      started = true;
      openPortal(v);
      return false;
    }
    // The open sequence was started on an earlier tick; until it has stopped there is nothing to
    // do.
    if (looping || !portalStopped(v)) return false;
    looping = true;
    loopPortal(v);
    return true;
  }

 private:
  bool started = false;
  bool looping = false;
};

// ---- coming out ----

class ShowRun {
 public:
  // The side grows from 1 by 5 a tick for the own evo and by 4 for the foe's, which takes 25 and
  // 31 ticks. The run keeps a reference to the sprite, and its state lives on between ticks inside
  // the stored function.
  explicit ShowRun(vivo& v) : v(v), step(isPlayer(v) ? 5 : 4) {}

  bool operator()() {
    switch (stage) {
      case Stage::opening:
        // An earlier hide or fade out may have left the group transparent, which would hide the
        // portal too.
        if (platform::Group* own = v.group.get()) own->alpha = 1;
        if (opening.step(v)) stage = Stage::looping;
        break;
      case Stage::looping:
        // The portal loops for ten ticks, 100 ms, before the silhouette appears.
        if (++loopTicks == loopTicksBeforeShape) {
          makeShape(v);
          placeShape(v, side, liftBase);
          stage = Stage::growing;
        }
        break;
      case Stage::growing:
        grow();
        break;
      case Stage::settling:
        settle();
        break;
      case Stage::done:
        return false;
    }
    return true;
  }

 private:
  enum class Stage { opening, looping, growing, settling, done };

  void grow() {
    side += step;
    // Jumps to full size when another step would pass it: the own evo goes from 121 to 126, which
    // is above 123, and so to 128. The portal starts to close on the same tick.
    if (side > full - step) {
      side = full;
      closePortal(v);
      stage = Stage::settling;
    }
    placeShape(v, side, liftBase);
  }

  void settle() {
    // The image becomes opaque at once but stays covered by the silhouette, which then fades over
    // ten ticks.
    if (platform::Image* image = v.image.get()) {
      image->alpha = 1;
      image->toFront();
    }
    // Brought forward after the image, so the silhouette stays above it and both lie above the
    // portal.
    if (platform::Image* shape = v.shape.get()) shape->toFront();
    if (tenths > 0) setShapeAlpha(v, --tenths);
    const bool closed = portalStopped(v);
    if (closed) setPortalAlpha(v, 0);
    // The fade and the closing portal may end in either order; the run waits for both.
    if (tenths == 0 && closed) {
      dropShape(v);
      stage = Stage::done;
    }
  }

  vivo& v;
  const double step;
  Stage stage = Stage::opening;
  Opening opening;
  int loopTicks = 0;
  double side = 1;
  int tenths = opaque;
};

// ---- going back ----

class HideRun {
 public:
  // From 128 the own evo shrinks by 7 a tick and is gone at 44 after 12 ticks; the foe's shrinks
  // by 6 and is gone at 44 after 14.
  explicit HideRun(vivo& v) : v(v), step(isPlayer(v) ? 7 : 6) {}

  bool operator()() {
    switch (stage) {
      case Stage::opening:
        if (opening.step(v)) stage = Stage::shaping;
        break;
      case Stage::shaping:
        makeShape(v);
        placeShape(v, side, liftBase);
        // Starts transparent over the visible image and is revealed over ten ticks, so the evo
        // turns white instead of jumping.
        setShapeAlpha(v, 0);
        stage = Stage::revealing;
        break;
      case Stage::revealing:
        setShapeAlpha(v, ++tenths);
        if (tenths == opaque) stage = Stage::hidingImage;
        break;
      case Stage::hidingImage:
        // Hidden only now that the opaque silhouette covers it, so no gap shows.
        setImageAlpha(v, 0);
        stage = Stage::shrinking;
        break;
      case Stage::shrinking:
        shrink();
        break;
      case Stage::closing:
        if (!portalStopped(v)) break;
        setPortalAlpha(v, 0);
        // Ends the run; portalHide's callback then makes the whole group transparent.
        return false;
    }
    return true;
  }

 private:
  enum class Stage { opening, shaping, revealing, hidingImage, shrinking, closing };

  void shrink() {
    side -= step;
    placeShape(v, side, liftBase);
    if (side >= hideSmallest) return;
    // The shape goes before the portal closes, so nothing is left standing in front of it.
    dropShape(v);
    closePortal(v);
    stage = Stage::closing;
  }

  vivo& v;
  const double step;
  Stage stage = Stage::opening;
  Opening opening;
  double side = full;
  int tenths = 0;
};

// ---- the catch ----

class CatchRun {
 public:
  CatchRun(vivo& v, bool success, std::optional<double> portalTime)
      : v(v),
        success(success),
        budget(portalTime ? static_cast<long long>(std::lround(*portalTime * 100))
                          : data().random.between(fewestCatchTicks, mostCatchTicks)) {}

  bool operator()() {
    switch (stage) {
      case Stage::opening:
        if (opening.step(v)) {
          makeShape(v);
          placeShape(v, side, catchLiftBase);
          // Silhouette and image change places within one tick; here the shape is opaque from the
          // start.
          setImageAlpha(v, 0);
          stage = Stage::struggling;
        }
        break;
      case Stage::struggling:
        struggle();
        break;
      case Stage::ending:
        // Both endings return true when they are through; until then they are called again each
        // tick.
        if (success ? vanish() : swell()) stage = Stage::fading;
        break;
      case Stage::fading:
        return fade();
    }
    return true;
  }

 private:
  enum class Stage { opening, struggling, ending, fading };

  // One pulse: down by a tenth of its depth a tick, back up by a twentieth.
  void struggle() {
    // Counts every tick, but running out does not stop the pulse in progress, so the struggle can
    // last longer than the budget.
    --budget;
    if (!pulsing) {
      // A pulse of depth 40 uses this tick for the draw, then goes from 128 to 88 in 10 ticks of 4
      // and back in 20 ticks of 2.
      depth = data().random.between(shallowestPulse, deepestPulse);
      pulsing = shrinking = true;
      return;
    }
    if (shrinking) {
      side -= depth / 10;
      if (side <= full - depth) {
        shrinking = false;
        // A failed catch ends at the bottom of a pulse, so that swell can burst out from there.
        if (budget <= 0 && !success) end();
      }
    } else {
      side += depth / 20;
      if (side >= full) {
        pulsing = false;
        // A successful catch ends at full size, from where vanish shrinks the evo away.
        if (budget <= 0 && success) end();
      }
    }
    placeShape(v, side, catchLiftBase);
  }

  void end() {
    // The portal closes while the silhouette still shrinks or swells; the fading stage waits for
    // it if needed.
    closePortal(v);
    stage = Stage::ending;
  }

  // True once the caught evo has shrunk to nothing, a tick after it got there.
  bool vanish() {
    if (side == 0) return true;
    side -= caughtShrink;
    // From 128 the side falls by 8 a tick to 16; the next step would give 8, which is below 15, so
    // it becomes 0.
    if (side < caughtSmallest) side = 0;
    placeShape(v, side, catchLiftBase);
    return false;
  }

  // True once the evo that broke free is back at full size and shown.
  bool swell() {
    // Adds 12.8 a tick: from 88 it is back at full size on the fourth.
    side += full / 10;
    if (side < full) {
      placeShape(v, side, catchLiftBase);
      return false;
    }
    side = full;
    placeShape(v, side, catchLiftBase);
    // Shown under the silhouette, which then fades away; after a success the image stays hidden.
    setImageAlpha(v, 1);
    return true;
  }

  bool fade() {
    if (tenths > 0) {
      setShapeAlpha(v, --tenths);
      setPortalAlpha(v, tenths / 10.0);
    }
    // Goes on until the fade is done and the close sequence has stopped, whichever takes longer.
    if (tenths > 0 || !portalStopped(v)) return true;
    dropShape(v);
    return false;
  }

  vivo& v;
  const bool success;
  long long budget;
  Stage stage = Stage::opening;
  Opening opening;
  double side = full;
  double depth = 0;
  bool pulsing = false;
  bool shrinking = false;
  int tenths = opaque;
};

}  // namespace

void vivo::portalShow(Callback callback) {
  if (waitForTick([this, callback] { portalShow(callback); })) return;
  runTicks(ShowRun(*this), [this, callback] {
    // Set only when the run is over, and before the callback, as in a fade in.
    active = true;
    if (isShiny) shinyEffect();
    widget::invoke(callback);
  });
}

void vivo::portalHide(Callback callback) {
  if (waitForTick([this, callback] { portalHide(callback); })) return;
  // Comes after the wait check: a queued hide leaves the sprite active until it really starts.
  active = false;
  runTicks(HideRun(*this), [this, callback] {
    // Done before the callback, since swap's callback goes straight on to the next evo.
    if (platform::Group* own = group.get()) own->alpha = 0;
    widget::invoke(callback);
  });
}

// The outcome is given by the caller and only acted out here. Neither `active` nor the group's
// alpha is touched, so that is left to the callback.
void vivo::portalCatch(bool success, std::optional<double> portalTime, CatchCallback callback) {
  if (waitForTick([this, success, portalTime, callback] { portalCatch(success, portalTime, callback); }))
    return;
  runTicks(CatchRun(*this, success, portalTime),
           [success, callback] { widget::invoke(callback, success ? "success" : "fail"); });
}
