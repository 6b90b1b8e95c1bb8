#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

#include "data/world_records.h"
#include "platform/handle.h"
#include "platform/json.h"

// The tile registry: for every map, level 1 to 3 and tile, the ordered list
// of what occupies the tile now (actor boxes, transition rectangles, event
// triggers); and the rule that turns an actor's box into its tiles.

// The part of a world actor that the registry and the tile checker read.
// The world's actor class derives from it.
class TileActor {
 public:
  TileActor() = default;
  virtual ~TileActor() { life.end(); }
  TileActor(const TileActor&) = delete;
  TileActor& operator=(const TileActor&) = delete;

  const platform::Lifetime& lifetime() const { return life; }

  bool isSwimming = false;  // the surf mini-game: deep water carries it

 protected:
  // Every handle to the actor expires now; a removed actor calls it before it is destroyed.
  void endLifetime() { life.end(); }

 private:
  platform::Lifetime life;
};

// An event trigger on the map: the server's trigger record, alive while its
// loader keeps it.
class TileTrigger {
 public:
  explicit TileTrigger(Json trigger) : record(std::move(trigger)) {}
  virtual ~TileTrigger() { life.end(); }
  TileTrigger(const TileTrigger&) = delete;
  TileTrigger& operator=(const TileTrigger&) = delete;

  const platform::Lifetime& lifetime() const { return life; }

  Json record;

 private:
  platform::Lifetime life;
};

// A transition record by its map and its index in the map's list.
struct TransitionRef {
  MapId map = 0;
  std::size_t index = 0;
  bool operator==(const TransitionRef&) const = default;
};

// Who occupies a tile. Reads as absent once the occupant is gone.
class TileReference {
 public:
  TileReference(TileActor* actor)
      : target(platform::Handle<TileActor>(actor)) {}              // NOLINT(google-explicit-constructor)
  TileReference(TransitionRef transition) : target(transition) {}  // NOLINT(google-explicit-constructor)
  TileReference(TileTrigger* trigger)
      : target(platform::Handle<TileTrigger>(trigger)) {}  // NOLINT(google-explicit-constructor)

  TileActor* actor() const;
  // The transition record while `transitions` of the record holds it.
  const Json* transition() const;
  TileTrigger* trigger() const;
  bool present() const { return actor() != nullptr || transition() != nullptr || trigger() != nullptr; }
  // The same occupant (gone occupants are no longer the same as anything).
  bool operator==(const TileReference& other) const;

 private:
  std::variant<platform::Handle<TileActor>, TransitionRef, platform::Handle<TileTrigger>> target;
};

enum class TileEntryType { collision, action, size, place, transition, eventTrigger };

struct tileEntryRecord {
  TileEntryType type = TileEntryType::collision;
  TileReference reference;
};

// One tile of the registry; actors and triggers keep theirs this way.
struct TileCell {
  MapId map = 0;
  int level = 1;  // 1 to 3
  int row = 0;
  int column = 0;
  bool operator==(const TileCell&) const = default;
};

// An event trigger of the loader with the tiles it entered, so that it can
// take its entries out again.
class EventTrigger : public TileTrigger {
 public:
  using TileTrigger::TileTrigger;
  std::vector<TileCell> currentTile;
};

class TileList {
 public:
  // Appends to the tile's list; a level outside 1 to 3 is dropped.
  void append(const TileCell& cell, tileEntryRecord entry);
  // The tile's entries in order (gone occupants included: readers skip
  // them); nullptr when the tile has no list.
  const std::vector<tileEntryRecord>* entries(const TileCell& cell) const;
  // Removes one occupant's entries from a tile, and those of gone occupants.
  void remove(const TileCell& cell, const TileReference& reference);
  // Removes every entry of a type from a map (all levels and tiles).
  void removeType(MapId map, TileEntryType type);
  // Empties a map's registry.
  void resetMap(MapId map) { maps.erase(map); }
  void clear() { maps.clear(); }

 private:
  using Cells = std::unordered_map<std::uint64_t, std::vector<tileEntryRecord>>;
  static std::uint64_t keyOf(const TileCell& cell);

  std::map<MapId, std::array<Cells, 3>> maps;
};

// A box of an actor's sprite frame: columns from the sprite's left, rows
// upward from the actor's own row (row 1).
struct ActorBox {
  int x1 = 0;
  int x2 = 0;
  int y1 = 0;
  int y2 = 0;
};

struct TileRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const TileRect&) const = default;
};

struct BoxTiles {
  std::optional<TileRect> tiles;  // none for a box whose y1 is 0
  int level = 1;                  // of the actor's layer
  int minusYLayer = 0;            // y2 - 1 for a box taller than one row: the actor's path-grid row offset
};

// The tiles of an actor's box, for an actor on `tile` whose sprite is
// `spriteWidth` pixels wide, on actor layer `layer` (5, 9, 13).
BoxTiles boxTiles(const ActorBox& box, TilePos tile, int spriteWidth, int layer);
// The level 1 to 3 of an actor layer: 9 is 2, 13 is 3, any other 1.
int levelOfLayer(int layer);
// The actor layer of a level: 2 is 9, 3 is 13, any other 5.
int layerOfLevel(int level);
