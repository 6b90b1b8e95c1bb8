// The camera of the world plane: the followed actor, glides and jumps of the
// view to an actor or a tile, and the plane point at the screen centre.
#include <cmath>

#include "data/data.h"
#include "platform/console.h"
#include "scene/world/map/map_manager.h"

namespace {

constexpr double tile = 16;
constexpr double autoSpeed = 3;  // the "auto" glide's divisor of its distance

// The player's map as `localization` names it.
std::optional<MapId> playerMap() {
  const Json localization = json::getObject(data().playerData, "localization");
  const Json* map = json::find(localization, "map_id");
  return map != nullptr ? mapIdOf(*map) : std::nullopt;
}

// The actor a camera target names, or nullptr.
WorldActor* targetActor(const std::string& target) {
  const Actors& actors = data().actors;
  if (target == "player") return actors.player.get();
  if (target == "follower") return actors.follower.get();
  const auto id = json::asInteger(Json(target));
  const auto map = playerMap();
  // Ids are looked up on the player's map only, so a character elsewhere counts as not found.
  return id && map ? actors.character(*map, *id) : nullptr;
}

std::optional<platform::Point> placeOf(const WorldActor* actor) {
  const platform::DisplayObject* group = actor != nullptr ? actor->spriteGroup.get() : nullptr;
  // Without a sprite group the actor has no place in the plane, and callers treat that like a
  // missing actor.
  if (group == nullptr) return std::nullopt;
  return platform::Point{group->x, group->y};
}

// The centre of a tile of the player's map in the plane.
platform::Point tileCentre(double x, double y) {
  const auto map = playerMap();
  const auto placed = map ? data().mapPos.find(*map) : data().mapPos.end();
  const double ox = placed != data().mapPos.end() ? placed->second.x : 0;
  const double oy = placed != data().mapPos.end() ? placed->second.y : 0;
  // Tiles count from 1, so half a tile comes off: x 3 on a map at offset 10 gives 13 * 16 - 8 =
  // 200. A map without a position counts as offset 0.
  return {(x + ox) * tile - tile / 2, (y + oy) * tile - tile / 2};
}

}  // namespace

platform::Point map_manager::screenCentre() const {
  const Data& d = data();
  // Divided by the scale to get plane units: a content width of 320 at scale 2 gives 80.
  return {d.contentWidth / 2 / scale, d.contentHeight / 2 / scale};
}

void map_manager::centreOn(platform::Point point) {
  platform::Group* plane = innerGroup.get();
  if (plane == nullptr) return;
  const platform::Point centre = screenCentre();
  // The plane moves against the view: with the centre at 80, a point at 200 puts it at -120, and
  // getCameraPosition undoes this as 80 + 120.
  plane->x = centre.x - point.x;
  plane->y = centre.y - point.y;
}

platform::Point map_manager::getCameraPosition() const {
  const platform::Group* plane = innerGroup.get();
  const platform::Point centre = screenCentre();
  return {centre.x - (plane != nullptr ? plane->x : 0), centre.y - (plane != nullptr ? plane->y : 0)};
}

void map_manager::setCameraFocus(WorldActor* actor) {
  if (actor == nullptr) {
    // Clearing the focus leaves a running glide alone; moveCameraTo stops that itself.
    cameraFocus = {};
    return;
  }
  if (cameraFocus.get() == actor) return;
  cameraGlide.reset();  // a glide would pull the view away from the focus
  cameraFocus = actor;
  if (const auto place = placeOf(actor)) centreOn(*place);
}

void map_manager::snapToFocus() {
  const auto place = placeOf(cameraFocus.get());
  platform::Group* plane = innerGroup.get();
  if (!place || plane == nullptr) return;
  centreOn(*place);
  // Rounding has to follow the centring, which can leave fractions from the actor's place or the
  // scaled centre.
  plane->x = std::round(plane->x);
  plane->y = std::round(plane->y);
}

void map_manager::moveCameraTo(const std::string& target, CameraTime time, double plusX, double plusY,
                               bool follow, std::function<void()> callback) {
  const auto done = [callback = std::move(callback)] {
    if (callback) callback();
  };
  // An offset that is not finite counts as 0, or it would carry over into the plane's position.
  plusX = std::isfinite(plusX) ? plusX : 0;
  plusY = std::isfinite(plusY) ? plusY : 0;
  WorldActor* const actor = target.empty() ? nullptr : targetActor(target);
  if (target == "player" && follow && actor != nullptr && cameraFocus.get() == actor) return done();
  // The focus goes before the target is checked, so with a missing target the view stays put and
  // follows nobody.
  setCameraFocus(nullptr);
  cameraGlide.reset();
  platform::Group* plane = innerGroup.get();
  const auto place = placeOf(actor);
  if (!target.empty() && !place) {
    platform::console::print("moveCameraTo: no actor \"" + target + "\" on the player's map; the view stays");
    return done();
  }
  if (plane == nullptr) return done();
  const platform::Point centre = screenCentre();
  // Without a target the offsets name a tile of the player's map. With one they are tiles away
  // from the actor: x 200 with plusX 2 ends at 232.
  const platform::Point start = place.value_or(tileCentre(plusX, plusY));
  const platform::Point end = place ? platform::Point{start.x + plusX * tile, start.y + plusY * tile} : start;
  // The "auto" time: the offsets enter the distance in tiles, unscaled.
  const double a = std::abs(plane->x + centre.x);
  const double b = std::abs(plane->y + centre.y);
  const double duration =
      time.value_or(std::hypot(std::abs(start.x - a) + plusX, std::abs(start.y - b) + plusY) / autoSpeed);
  const platform::Handle<WorldActor> followed = follow && !target.empty() ? actor : nullptr;
  const auto arrive = [this, followed, done] {
    // Focusing centres on the actor where it stands by then, so the offsets of a following glide
    // end with it.
    if (WorldActor* focus = followed.get()) setCameraFocus(focus);
    done();
  };
  // No usable time means a jump, which still runs arrive, so focus and callback work as after a
  // glide.
  if (!std::isfinite(duration) || duration <= 0) {
    centreOn(end);
    return arrive();
  }
  cameraGlide = platform::transition::to(
      plane, {.time = duration, .x = centre.x - end.x, .y = centre.y - end.y, .onComplete = arrive});
}
