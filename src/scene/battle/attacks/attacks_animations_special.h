#pragma once
// The full-screen effects of attacks ("heatwave" and "inferno"), each in a
// group of its own in the environment group for a given time, and the
// scrolling heat layer that the heatwave and the lasting inferno display share.
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

namespace attacks_animations_special {

inline constexpr const char* heatPath = "scene/battle/environment/heat.png";
inline constexpr double heatAlpha = 0.8;
inline constexpr double heatStep = 3;  // px a frame
inline constexpr double flameWidth = 568;
inline constexpr double flameHeight = 64;

// Two heat pictures side by side moving right every frame, each put back
// behind the other once it has passed the other's start, until removed.
class HeatLayer {
 public:
  explicit HeatLayer(platform::Group& parent);
  ~HeatLayer();
  HeatLayer(const HeatLayer&) = delete;
  HeatLayer& operator=(const HeatLayer&) = delete;

  platform::Handle<platform::Image> first;
  platform::Handle<platform::Image> second;

 private:
  void step();
  platform::Subscription frames;
};

struct Options {
  std::string name;  // "heatwave" or "inferno"
  double duration = 800;
};

// One effect playing; it goes by itself after its duration.
class Effect {
 public:
  explicit Effect(Options options) : options(std::move(options)) {}
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  // Takes the effect away; a second call does nothing.
  void remove();
  bool removed() const { return gone; }

  const Options options;
  platform::Handle<platform::Group> group;
  std::unique_ptr<HeatLayer> heat;  // the heatwave's
  platform::Handle<platform::Sprite> topFlame;
  platform::Handle<platform::Sprite> bottomFlame;
  platform::ScopedTimer removal;

 private:
  bool gone = false;
};

struct Fields {
  std::string sourcePath = "scene/battle/attacks/images/";
  double displayWidth = 0;
  double displayHeight = 0;
  platform::Handle<platform::Group> environmentGroup{};
};
// The display size is taken from the shared record the first time.
Fields& fields();

// Builds the named effect in a new group in the environment group and
// removes it after its duration; an unknown name or no environment group
// gives an empty effect.
std::shared_ptr<Effect> play(Options options);

}  // namespace attacks_animations_special
