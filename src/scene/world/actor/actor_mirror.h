#pragma once
// How a mirror shows the actors in front of it: the facing and look of a
// reflection, its place in the mirror and the order of the reflections.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/shapes.h"
#include "scene/world/actor/avatar.h"

class actor;

// A mirror's copy of one actor: a group in the mirror's clipping container
// with the actor's avatar layers, or a single `body`, drawn again.
class Reflection : public avatar::AvatarLayers {
 public:
  Reflection() = default;
  ~Reflection() override { life.end(); }

  const platform::Lifetime& lifetime() const { return life; }
  // Mirrored left to right (`offsetX` 1), or not (0).
  void flip(bool flipped);

  platform::Handle<platform::Group> group;
  platform::Handle<actor> ref;  // the reflected actor
  double offsetX = 0;

 private:
  platform::Lifetime life;
};

namespace actor_mirror {

// A facing as the mirror shows it: down and up exchange.
int mirroredFacing(int direction);
// A sequence as the mirror plays it: 1 and 3, 2 and 4 (walking and running),
// "5-1" and "5-3", "5-2" and "5-4" exchange; others are unchanged.
std::string mirroredSequence(std::string_view name);
// Whether a sequence is one of the avatar's (then the reflection is flipped).
bool isAvatarSequence(std::string_view name);

// What a reflection's layers show: a sequence played, or one frame of it.
struct ReflectionLook {
  std::string sequence{};
  int frame = 1;
  bool play = false;
  bool frameMode = false;  // one fixed frame of the whole sheet ("allFrames")
  bool operator==(const ReflectionLook&) const = default;
};

// What the reflected actor shows now, where a caller gives no sequence or frame.
struct ShownLook {
  std::string sequence{};
  int frame = 1;
};

// The look of a reflection for the actor's sequence and frame (a frame other
// than 0 shows that frame of the whole sheet) and its facing; an actor's
// initial sequence overrides both.
ReflectionLook reflectionLook(std::optional<std::string> sequence, std::optional<int> frame, int direction,
                              std::string_view initSequence, const ShownLook& shown);
// Switches the layers to the look.
void showLook(const std::vector<platform::Sprite*>& layers, const ReflectionLook& look);

// Where a reflection group sits in its mirror, from the sprite groups of the
// actor and of the mirror: across as the actor (a pixel more facing down or
// up), and below the mirror's top a little for every pixel the actor stands
// below it; no y for an actor not below the mirror.
struct ReflectionPlace {
  double x = 0;
  std::optional<double> y{};
};
ReflectionPlace reflectionPlace(platform::Point actor, platform::Point mirror, int direction);

}  // namespace actor_mirror
