#pragma once
// Turns the server's actor records into the world's characters, objects,
// event triggers, heal stations and drops, files them in the registries of
// the record, and clears them by map.
#include <functional>
#include <optional>

#include "data/world_records.h"
#include "platform/json.h"

namespace loadActor {

// What later parts of the world fill; empty slots are skipped.
struct LoadActorSlots {
  // Makes another player's actor (and its follower) from its record.
  std::function<void(const Json& onlineUser)> callMultiplayerActor{};
};
LoadActorSlots& loadActorSlots();

// One group of event records with the actor table: makes the characters,
// objects and triggers not yet registered, then sets the time of day.
void load(const Json& events, const Json& actorList);
// Heal stations, replacing a station already registered under the same
// keys; `animate` for one placed just now.
void loadHealStation(const Json& records, bool animate = false);
// Drops by map id text, replacing a drop already registered under the same keys.
void loadRandomDrops(const Json& dropsByMap);
// Every map's, or one map's, characters, objects, triggers, heal stations
// and drops; without `keepMultiplayer` also the other players there and the
// tile registry, whose transitions and staying actors enter again.
void clear(std::optional<MapId> map = std::nullopt, bool keepMultiplayer = false);

// Which parts of a bundle a caller takes.
enum class Users { all, unknown, none };
struct BundleOptions {
  bool wildEvos = true;
  Users users = Users::all;
};
// A `freshActorData` bundle with the `loadAlways` beside it: the actor
// tables united and the event groups merged (`loadAlways` winning), each
// group loaded, then drops, heal stations, wild evos and other players.
void loadBundle(const Json& fresh, const Json& always, const BundleOptions& options = {});

// The world's slots: the start-up's clear, the tick's heal stations and the
// day and night switch's reload.
void install();

}  // namespace loadActor
