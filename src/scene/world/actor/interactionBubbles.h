#pragma once
// The interaction bubbles over an actor's head: placing a set from the
// server's list, what each press does, and taking them away.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "scene/world/actor/headButtons.h"

class actor;

// The bubbles' part of an actor (the actor class derives from it).
struct ActorInteraction {
  platform::Handle<platform::Group> buttonGroup;            // inside the upper overlay group
  std::vector<std::unique_ptr<::headButtons>> headButtons;  // in the order made
  platform::Handle<actor> headButtonsRef;  // whose script the buttons start, when not the carrier's
  bool interactionShown = false;
  platform::ScopedTimer interactionRemoveTimer;  // another player's bubbles go after 4000 ms
  std::optional<int> onHold;                     // index in headButtons that the HUD highlights
};

namespace interactionBubbles {

// What later parts of the world fill; empty slots are skipped.
struct InteractionSlots {
  // The script runner's start, with the interaction type.
  std::function<void(actor& target, const std::string& interactionType)> startAction{};
  std::function<void(actor& human)> openIdMenu{};
  // The follower's field abilities on an object.
  std::function<void(actor& object)> stonebreak{};
  std::function<void(actor& object)> electro{};
  // Whether anyone stands on the object.
  std::function<bool(const actor& object)> carriesActors{};
};
InteractionSlots& interactionSlots();

// Where a bubble of a type stands among `count` entries when `made` buttons
// are made already, relative to the actor's origin; nothing for an unknown type.
std::optional<platform::Point> bubblePlace(const std::string& type, size_t count, size_t made, double dX,
                                           double dY);

// Shows the bubbles of the list over the actor; script presses start the
// reference actor's script when one is given.
void callInteractionBubbles(actor& carrier, const Json& interactions, actor* reference = nullptr);
// Takes the bubbles away; with `keepShown` the actor's `interactionShown` stays set.
void removeInteractionBubbles(actor& carrier, bool keepShown = false);

// Fills the actor's head-button slots with the two above.
void install();

}  // namespace interactionBubbles
