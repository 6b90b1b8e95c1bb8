/*
 * Keeps a drawn copy of each actor a mirror shows, owned by the mirror in `mirroredActors` and
 * reached from the actor through handles. mirrorActor builds the copy and sets those links; later
 * changes of place, order or sequence start from the reflected actor, follow the links to its
 * mirror and do nothing where there are none. The look is worked out apart from the sprites:
 * reflectionLook turns sequence, frame and facing into a ReflectionLook, which showLook puts on
 * the layers. releaseReflections undoes the links for both roles, mirror and reflected.
 */
#include "scene/world/actor/actor_mirror.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/display.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/avatar.h"
#include "scene/world/actor/directions.h"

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

}  // namespace

int mirroredFacing(int direction) {
  return direction == 1 ? 3 : direction == 3 ? 1 : direction;
}

std::string mirroredSequence(std::string_view name) {
  for (const auto& [a, b] : exchanged) {
    // Each pair is listed once and matched from both sides, so mirroring a name twice gives the
    // first name back.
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
  // The text "undefined" counts as no initial sequence, the same as an empty one.
  const bool initial = !initSequence.empty() && initSequence != "undefined";
  if (initial) sequence = std::string(initSequence);
  // Frame 0 means no fixed frame, and an initial sequence rules the fixed frame out. Sequence "2"
  // with frame 7 thus shows frame 7 of "allFrames", while "2" with frame 0 plays "4".
  const bool frameMode = frame && *frame != 0 && !initial;
  ReflectionLook look{.sequence = mirroredSequence(sequence.value_or(shown.sequence)),
                      .frame = frame.value_or(shown.frame)};
  // These poses hold one frame per facing, so the frame follows from the direction and the
  // caller's frame is dropped.
  if (look.sequence == "6" || look.sequence == "7" || look.sequence == "7-menu")
    look.frame = directions::opposite(direction);
  if (frameMode) {
    if (isStanding(look.sequence)) look.frame = directions::opposite(look.frame);
    look.sequence = "allFrames";
    look.frameMode = true;
    return look;
  }
  // Standing still, the reflection faces round as the seated and menu poses do.
  if (look.sequence == "5") look.frame = directions::opposite(direction);
  look.play = !isStanding(look.sequence);
  // A frame of 0 can come this far, and sprite frames count from 1.
  look.frame = std::max(look.frame, 1);
  return look;
}

void showLook(const std::vector<platform::Sprite*>& layers, const ReflectionLook& look) {
  for (platform::Sprite* layer : layers) {
    // The sequence is set first, since a frame number counts within the current sequence.
    layer->setSequence(look.sequence);
    if (look.play) {
      layer->play();
    } else {
      layer->setFrame(look.frame);
    }
  }
}

ReflectionPlace reflectionPlace(platform::Point actor, platform::Point mirror, int direction) {
  // An actor at x 100 before a mirror at x 96 gets 4, or 5 when it faces down or up.
  ReflectionPlace place{.x = actor.x - mirror.x + (direction == 1 || direction == 3 ? 1 : 0)};
  const double dy = actor.y - mirror.y;
  // An actor 32 below the mirror gets 0.3808 * 32 - 4.0928, about 8.09. At a distance of 1 or less
  // y stays empty, and positionMirror leaves the group's height alone.
  if (dy > 1) place.y = 0.3808 * dy - 4.0928;
  return place;
}

}  // namespace actor_mirror

void Reflection::flip(bool flipped) {
  if (platform::Group* own = group.get()) own->xScale = flipped ? -1 : 1;
  offsetX = flipped ? 1 : 0;
}

namespace {

// An actor's key in its mirrors: its npc number, and its user's id where it has one (followers of
// different players share their npc number).
std::string reflectionKey(const actor& reflected) {
  // Npc number "4" with user id "88" gives "4_88"; with no user id or an empty one the key is "4".
  const auto user = json::asString(reflected.userId);
  return user && !user->empty() ? reflected.npcNum + "_" + *user : reflected.npcNum;
}

// The front layer speaks for all of them, as the layers run the same sequence; an actor with no
// sprites gives an empty name.
std::string shownSequence(const actor& a) {
  const std::vector<platform::Sprite*> look = a.lookSprites();
  return look.empty() ? std::string() : look.front()->sequence();
}

// The fallback for a missing sequence or frame is taken from the player's actor, whichever actor
// is reflected.
actor_mirror::ShownLook playerLook() {
  const actor* player = actor_registry::player();
  const std::vector<platform::Sprite*> look =
      player != nullptr ? player->lookSprites() : std::vector<platform::Sprite*>{};
  if (look.empty()) return {};
  return {.sequence = look.front()->sequence(), .frame = look.front()->frame()};
}

// The reflection's sprites: the actor's avatar built again, facing as the
// mirror shows it, or one sprite of its sheet placed as its body is.
void buildLook(const actor& reflected, Reflection& shown, int facing) {
  // An actor that is no avatar reuses its own sheet, with the body's anchor and height copied so
  // that the sprite sits in its group as the body does. Without a body or sheet the reflection
  // stays an empty group.
  shown.animationSequence = reflected.animationSequence;
  if (reflected.isAvatar()) {
    avatar::createSpriteLayers(shown, reflected.avatarRecord(), *shown.group, {.direction = facing});
    return;
  }
  const platform::Sprite* own = reflected.body.get();
  if (own == nullptr || !reflected.sheet) return;
  platform::Sprite* body =
      platform::newSprite(shown.group.get(), reflected.sheet, reflected.animationSequence);
  body->anchorY = own->anchorY;
  body->y = own->y;
  shown.body = body;
}

// Clears the actor's side of the link and leaves the mirror's map to the caller.
void unlink(actor& reflected) {
  reflected.mirrorRef = {};
  reflected.mirrorRefObj = {};
  reflected.mirrorNpcNum.clear();
}

}  // namespace

void actor::mirrorActor(actor& reflected) {
  // Called on the mirror, with the actor to show as the argument.
  if (reflected.actorType == "object" || reflected.hidden || !mirrorContainer) return;
  const std::string key = reflectionKey(reflected);
  // An actor already shown under this key keeps its reflection, and the call changes nothing.
  if (mirroredActors.contains(key)) return;
  Reflection& shown = *mirroredActors.emplace(key, std::make_unique<Reflection>()).first->second;
  shown.group = platform::newGroup(mirrorContainer.get());
  shown.ref = &reflected;
  // The links must stand before positionMirror and handleMirrorLayering run below, as both find
  // the mirror through them.
  reflected.mirrorRef = this;
  reflected.mirrorNpcNum = key;
  reflected.mirrorRefObj = &shown;
  buildLook(reflected, shown, actor_mirror::mirroredFacing(reflected.direction));
  const std::string sequence = shownSequence(reflected);
  // The isAvatar call asks about the mirror itself, not about the reflected actor.
  shown.flip(actor_mirror::isAvatarSequence(sequence) || isAvatar());
  // The direction goes in unmirrored here, because reflectionLook does the turning.
  mirrorSequence(sequence, reflected.initFrame, shown, reflected.direction, &reflected);
  reflected.positionMirror();
  reflected.handleMirrorLayering();
}

void actor::mirrorSequence(std::optional<std::string> sequence, std::optional<int> frame, Reflection& shown,
                           int facing, actor* reflected) {
  const std::string_view initial = reflected != nullptr ? std::string_view(reflected->initSequence) : "";
  const actor_mirror::ReflectionLook look =
      actor_mirror::reflectionLook(std::move(sequence), frame, facing, initial, playerLook());
  actor_mirror::showLook(shown.layers(), look);
  // With a fixed frame the name is "allFrames", which tells nothing about the actor's own
  // sequence, so the flip stays as it was.
  if (specialActor == "mirror" && reflected != nullptr && !look.frameMode)
    shown.flip(actor_mirror::isAvatarSequence(look.sequence) || isAvatar());
}

void actor::positionMirror() {
  const actor* mirror = mirrorRef.get();
  Reflection* shown = mirrorRefObj.get();
  platform::Group* into = shown != nullptr ? shown->group.get() : nullptr;
  if (mirror == nullptr || into == nullptr || group() == nullptr || mirror->group() == nullptr) return;
  const actor_mirror::ReflectionPlace place = actor_mirror::reflectionPlace(
      {group()->x, group()->y}, {mirror->group()->x, mirror->group()->y}, direction);
  into->x = place.x;
  if (place.y) into->y = *place.y;
}

void actor::handleMirrorLayering() {
  actor* mirror = mirrorRef.get();
  platform::Container* container = mirror != nullptr ? mirror->mirrorContainer.get() : nullptr;
  if (container == nullptr) return;
  std::vector<Reflection*> order;
  // Reflections whose actor or group is gone are left out, which also makes the sort's reads of
  // `ref` valid.
  for (const auto& [key, shown] : mirror->mirroredActors)
    if (shown->ref && shown->group) order.push_back(shown.get());
  std::ranges::stable_sort(order, [](const Reflection* a, const Reflection* b) {
    // The larger y is inserted first and ends up behind: of actors at y 8 and y 5, the one at 5 is
    // in front. On equal y the lower zIndex is in front.
    if (a->ref->y != b->ref->y) return a->ref->y > b->ref->y;
    return a->ref->zIndex > b->ref->zIndex;
  });
  for (Reflection* shown : order) container->insert(*shown->group);  // the last in front
}

avatar::AvatarReflection actor::reflection() {
  Reflection* shown = mirrorRefObj.get();
  if (!mirrorRef || shown == nullptr || !shown->group) return {};
  // Passes on the actor's current sequence table, so layers made from the result can use it.
  shown->animationSequence = animationSequence;
  return {.layers = shown, .group = shown->group.get()};
}

void actor::mirrorSequence() {
  actor* mirror = mirrorRef.get();
  if (Reflection* shown = mirrorRefObj.get(); mirror != nullptr && shown != nullptr)
    mirror->mirrorSequence(shownSequence(*this), initFrame, *shown, direction, this);
}

void actor::releaseReflections() {
  if (actor* mirror = mirrorRef.get()) {
    // The group is removed before the erase, which destroys the Reflection holding its handle. The
    // links are cleared last, as the erase still needs `mirrorNpcNum`.
    if (Reflection* shown = mirrorRefObj.get(); shown != nullptr && shown->group) shown->group->removeSelf();
    mirror->mirroredActors.erase(mirrorNpcNum);
  }
  unlink(*this);
  // In the mirror's role, the actors it shows lose their links before the reflections are
  // destroyed.
  for (const auto& [key, shown] : mirroredActors)
    if (actor* reflected = shown->ref.get()) unlink(*reflected);
  mirroredActors.clear();
}

void actor::showReflections(bool shown) {
  // The reflections and their links are kept, so they can be shown again without a rebuild.
  for (const auto& [key, reflection] : mirroredActors)
    if (platform::Group* own = reflection->group.get()) {
      own->isVisible = shown;
      own->alpha = shown ? 1 : 0;
    }
}
