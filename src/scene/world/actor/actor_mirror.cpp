#include "scene/world/actor/actor_mirror.h"

#include <algorithm>
#include <array>
#include <utility>

#include "scene/world/actor/avatar.h"

namespace actor_mirror {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> exchanged = {{
    {"1", "3"},
    {"2", "4"},
    {"1_run", "3_run"},
    {"2_run", "4_run"},
    {"5-1", "5-3"},
    {"5-2", "5-4"},
}};

// The sequences that show one standing frame per facing.
bool isStanding(std::string_view name) {
  return name == "5" || name == "6" || name == "7" || name == "7-menu";
}

// All four facings turned around.
int oppositeFacing(int direction) {
  return direction >= 1 && direction <= 4 ? (direction + 1) % 4 + 1 : direction;
}

}  // namespace

int mirroredFacing(int direction) {
  return direction == 1 ? 3 : direction == 3 ? 1 : direction;
}

std::string mirroredSequence(std::string_view name) {
  for (const auto& [a, b] : exchanged) {
    if (name == a) return std::string(b);
    if (name == b) return std::string(a);
  }
  return std::string(name);
}

bool isAvatarSequence(std::string_view name) {
  return std::ranges::any_of(avatar::sequences(),
                             [name](const auto& sequence) { return sequence.name == name; });
}

ReflectionLook reflectionLook(std::optional<std::string> sequence, std::optional<int> frame, int direction,
                              std::string_view initSequence, const ShownLook& shown) {
  const bool initial = !initSequence.empty() && initSequence != "undefined";
  if (initial) sequence = std::string(initSequence);
  const bool frameMode = frame && *frame != 0 && !initial;
  ReflectionLook look{.sequence = mirroredSequence(sequence.value_or(shown.sequence)),
                      .frame = frame.value_or(shown.frame)};
  if (look.sequence == "6" || look.sequence == "7" || look.sequence == "7-menu")
    look.frame = oppositeFacing(direction);
  if (frameMode) {
    if (isStanding(look.sequence)) look.frame = oppositeFacing(look.frame);
    look.sequence = "allFrames";
    look.frameMode = true;
    return look;
  }
  look.play = !isStanding(look.sequence);
  look.frame = std::max(look.frame, 1);
  return look;
}

void showLook(const std::vector<platform::Sprite*>& layers, const ReflectionLook& look) {
  for (platform::Sprite* layer : layers) {
    layer->setSequence(look.sequence);
    if (look.play) {
      layer->play();
    } else {
      layer->setFrame(look.frame);
    }
  }
}

ReflectionPlace reflectionPlace(platform::Point actor, platform::Point mirror, int direction) {
  ReflectionPlace place{.x = actor.x - mirror.x + (direction == 1 || direction == 3 ? 1 : 0)};
  const double dy = actor.y - mirror.y;
  if (dy > 1) place.y = 0.3808 * dy - 4.0928;
  return place;
}

}  // namespace actor_mirror
