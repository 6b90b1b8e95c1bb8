// Lifts: the riders of an animated object follow its top frame by frame,
// the camera rides along with the player, and a dropping lift sets its
// rider down beside it.
#include "scene/world/actor/actor_lift.h"

#include <algorithm>
#include <cmath>

#include "data/data.h"
#include "module/hooks.h"
#include "platform/transition.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"

namespace {

using platform::Handle;

constexpr double tile = 16;
constexpr double dropStepMs = 300;

// A collision box of no rows counts as one.
int collisionRows(const FrameBox& collision) {
  return collision.y2 == 0 ? 1 : collision.y2;
}

// The rider's height in the lift's sprite group on a top.
double topY(const FrameBox& place, double offsetY) {
  return -tile * (place.y2 - 1) + place.yOffset + offsetY;
}

void standOn(actor& rider, const FrameBoxes& boxes, double y, bool locked) {
  if (platform::Group* own = rider.group()) own->y = y;
  rider.placeOffsetY = -boxes.place.yOffset;
  rider.stop = locked;
  rider.elevatedHeight = boxes.place.y2 - collisionRows(boxes.collision);
}

std::vector<platform::Group*> riderGroups(const actor& rider) {
  std::vector<platform::Group*> groups;
  for (platform::Group* g : {rider.group(), rider.overLayGroup1.get(), rider.overLayGroup2.get()})
    if (g != nullptr) groups.push_back(g);
  return groups;
}

// A rider gets on: a moving one is stopped and snapped; it and one standing
// at ground height move into the lift's group.
void board(actor& lift, actor& rider) {
  const bool moving = rider.isMoving;
  if (moving) {
    hooks::callSlot(moveSlots().stopMove, rider);
    rider.sendTo(rider.x, rider.y, true);
    rider.stop = true;
  }
  platform::Group* carrier = lift.group();
  if (carrier == nullptr || (!moving && rider.elevatedHeight.value_or(0) != 0)) return;
  for (platform::Group* g : riderGroups(rider)) {
    carrier->insert(*g);
    g->x = 0;
    g->y = topY(lift.placeCoordinates, rider.offsetY);
  }
}

bool hasCamera(const actor& rider) {
  const auto& manager = data().mapManager;
  return manager && manager->cameraFocus.get() == &rider;
}

// The camera follows the lift over the sequence, then snaps to its focus
// unless the focus still stands on something.
void rideCamera(const actor& lift, double time, std::optional<double> x, double y) {
  static platform::ScopedTransition ride;
  const auto& manager = data().mapManager;
  const platform::Group* carrier = lift.group();
  if (!manager || carrier == nullptr) return;
  const Data& d = data();
  const double centreX = d.contentWidth / 2 / manager->scale;
  const double centreY = d.contentHeight / 2 / manager->scale;
  platform::TransitionOptions options{.time = time, .y = centreY - carrier->y + y};
  if (x) options.x = centreX - carrier->x + *x;
  options.onComplete = [] {
    const auto& m = data().mapManager;
    const auto* focus = m ? dynamic_cast<const actor*>(m->cameraFocus.get()) : nullptr;
    if (focus != nullptr && !focus->standingOnActor) m->snapToFocus();
  };
  ride = platform::transition::to(manager->innerGroup.get(), std::move(options));
}

// A dropping lift sets its rider down beside it and walks it off.
void dropRider(actor& lift, actor& rider, double time) {
  if (hasCamera(rider)) rideCamera(lift, time, -tile, 0);
  std::erase_if(lift.actorStanding, [&](const Handle<actor>& held) { return held.get() == &rider; });
  rider.standingOnActor = {};
  const auto& manager = data().mapManager;
  if (manager) {
    if (platform::Group* lower = rider.overLayGroup1.get()) manager->layerList[13]->insert(*lower);
    if (platform::Group* upper = rider.overLayGroup2.get()) manager->layerList[14]->insert(*upper);
  }
  rider.elevatedHeight.reset();
  rider.placeOffsetY = 0;
  rider.stop = false;
  rider.sendTo(rider.x, rider.y, true);
  rider.handleYLayer(rider.y + 1);
  rider.turn(4);
  const Handle<actor> self(&rider);
  rider.move(rider.x + 1, rider.y + 1, {.time = dropStepMs, .cb = [self] {
                                          actor* a = self.get();
                                          if (a == nullptr || a->npcNum != "player") return;
                                          checker::checkTile(a->x, a->y, *a);
                                          a->isMoving = false;
                                        }});
}

// Every further frame of the sequence lifts the riders to its top; the
// player's tile is checked at each.
void liftFrames(actor& lift, const platform::SpriteSequence& sequence, std::vector<Handle<actor>> riders) {
  const int count = sequence.length();
  if (count < 2) return;
  const Handle<actor> self(&lift);
  const auto tick = [self, sequence, riders](const platform::TimerEvent& event) {
    const actor* carrier = self.get();
    const auto boxes = carrier ? carrier->frameBoxes(sequence.sheetFrameAt(event.count + 1)) : std::nullopt;
    if (!boxes) return;
    for (const Handle<actor>& held : riders) {
      actor* rider = held.get();
      if (rider == nullptr) continue;
      standOn(*rider, *boxes, topY(boxes->place, rider->offsetY), false);
      if (rider->npcNum == "player") checker::checkTile(rider->x, rider->y, *rider);
    }
  };
  data().timers.named["sequenceElevator"] = lift.after(sequence.time / count, tick, count - 1);
}

}  // namespace

void actor_lift::carryRiders(actor& lift, const std::string& name) {
  const auto found = std::ranges::find(lift.animationSequence, name, &platform::SpriteSequence::name);
  if (lift.isAvatar() || lift.actorStanding.empty() || found == lift.animationSequence.end()) return;
  const platform::SpriteSequence sequence = *found;
  const auto first = lift.frameBoxes(sequence.sheetFrameAt(1));
  const auto last = lift.frameBoxes(sequence.sheetFrameAt(sequence.length()));
  const std::vector<Handle<actor>> riders = lift.actorStanding;
  for (const Handle<actor>& held : riders) {
    actor* rider = held.get();
    if (rider == nullptr) continue;
    board(lift, *rider);
    if (first) standOn(*rider, *first, topY(first->place, lift.offsetY + rider->offsetY), true);
    if (lift.specialActor == "stoneLiftR") {
      dropRider(lift, *rider, sequence.time);
    } else if (hasCamera(*rider) && last) {
      rideCamera(lift, sequence.time, std::nullopt,
                 tile * (last->place.y2 - collisionRows(last->collision)) - last->place.yOffset);
    }
  }
  if (lift.specialActor != "stoneLiftR") liftFrames(lift, sequence, riders);
}

void actor_lift::settleRiders(actor& lift) {
  const int rise = lift.placeCoordinates.y2 - collisionRows(lift.collisionCoordinates);
  for (const Handle<actor>& held : lift.actorStanding) {
    actor* rider = held.get();
    if (rider == nullptr) continue;
    rider->y = lift.y - rise;
    if (rider->elevatedHeight.value_or(0) > 0) rider->downBlock = false;
  }
}
