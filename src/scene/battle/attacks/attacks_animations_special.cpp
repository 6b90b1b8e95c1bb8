// The heatwave and inferno effects and the heat layer.
#include "scene/battle/attacks/attacks_animations_special.h"

#include "data/data.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace attacks_animations_special {
namespace {

// Builds two kinds of full-screen effect, each in a group of its own. play() makes the group and
// fills it with either a HeatLayer, which scrolls itself by a frame listener, or two flame strips,
// then sets a timer that calls Effect::remove(). Removal, whether by timer, by hand or by the
// destructor, goes through that one method and happens once. The caller owns the effect through
// the returned pointer.
platform::Image* heatCopy(platform::Group& parent, double x) {
  platform::Image* copy = platform::newImage(&parent, heatPath);
  copy->anchorX = copy->anchorY = 0;
  copy->x = x;
  copy->alpha = heatAlpha;
  return copy;
}

platform::Sprite* flame(platform::Group& parent, double durationMs) {
  const Fields& f = fields();
  // Made once, so a sourcePath changed after the first flame has no effect. The sheet is as wide
  // as one frame, which puts the five frames in a single column.
  static const auto sheet =
      platform::ImageSheet::grid(f.sourcePath + "inferno-flame.png", flameWidth, flameHeight, 5, flameWidth);
  platform::Sprite* strip = platform::newSprite(&parent, sheet,
                                                {{.name = "inferno-flame",
                                                  .frames = {1, 2, 3, 4, 5, 4, 5, 4, 3, 2, 1},
                                                  .time = durationMs,
                                                  .loopCount = 1}});
  strip->x = f.displayWidth / 2;
  strip->play();
  return strip;
}

void buildInferno(Effect& effect, platform::Group& group) {
  platform::Sprite* top = flame(group, effect.options.duration);
  // Turned about its top edge, it hangs upside down from the top of the screen.
  top->anchorY = 0;
  // Unturned, the strip would cover y 64 to 128; turned about y 64 it covers 0 to 64.
  top->y = flameHeight;
  top->rotation = 180;
  effect.topFlame = top;
  platform::Sprite* bottom = flame(group, effect.options.duration);
  bottom->anchorY = 1;
  bottom->y = fields().displayHeight;
  effect.bottomFlame = bottom;
}

}  // namespace

HeatLayer::HeatLayer(platform::Group& parent) {
  first = heatCopy(parent, 0);
  // Starts where the first ends, one picture width to the right.
  second = heatCopy(parent, first->width);
  frames = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { step(); });
}

HeatLayer::~HeatLayer() {
  // The listener holds a bare pointer to this layer, so it must stop before anything else goes.
  frames.reset();
  if (platform::Image* copy = first.get()) copy->removeSelf();
  if (platform::Image* copy = second.get()) copy->removeSelf();
}

void HeatLayer::step() {
  platform::Image* a = first.get();
  platform::Image* b = second.get();
  if (a == nullptr || b == nullptr) return frames.reset();
  const double w = a->width;
  a->x += heatStep;
  b->x += heatStep;
  // Both pictures have moved before either is put back, which keeps them exactly one width apart.
  // With w = 600 they start at 0 and 600; the first step makes that 3 and 603, and 603 is above
  // 500, so the second goes to -597. After a jump the pair reaches right to just over w - 100, so
  // the picture must be at least 100 px wider than the area it is to cover.
  if (a->x > w - 100) a->x = b->x - w;
  if (b->x > w - 100) b->x = a->x - w;
}

Effect::~Effect() {
  remove();
}

void Effect::remove() {
  if (gone) return;
  // Set before the rest, so a call arriving during the removal returns at once.
  gone = true;
  removal.reset();
  heat.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

Fields& fields() {
  static Fields instance{.displayWidth = data().displayWidth, .displayHeight = data().displayHeight};
  return instance;
}

std::shared_ptr<Effect> play(Options options) {
  auto effect = std::make_shared<Effect>(std::move(options));
  platform::Group* environment = fields().environmentGroup.get();
  // Read from the effect, as the argument has been moved from.
  const std::string& name = effect->options.name;
  if (environment == nullptr || (name != "heatwave" && name != "inferno")) {
    platform::console::print("full-screen effect " + name + " has no environment group or is unknown");
    return effect;
  }
  platform::Group* group = platform::newGroup(environment);
  effect->group = group;
  if (name == "heatwave") {
    effect->heat = std::make_unique<HeatLayer>(*group);
  } else {
    buildInferno(*effect, *group);
  }
  // The timer holds the effect weakly, so a caller who drops the returned pointer ends the effect
  // early through its destructor.
  effect->removal = platform::timer::performWithDelay(
      effect->options.duration, [weak = std::weak_ptr<Effect>(effect)](const platform::TimerEvent&) {
        if (const auto held = weak.lock()) held->remove();
      });
  return effect;
}

}  // namespace attacks_animations_special
