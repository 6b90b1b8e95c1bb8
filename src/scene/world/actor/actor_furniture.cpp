// Furniture standing on furniture: the tiles a piece's top offers, the
// pieces a carrier keeps on it, and how they go along when it moves.
#include <algorithm>

#include "data/data.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor_factories.h"

namespace {

// A top larger than this comes from a broken collision box.
constexpr long long maxTopTiles = 256;

// The owner's other pieces.
std::vector<actor*> ownersPieces(const actor& piece) {
  std::vector<actor*> pieces;
  const auto owner = actor_factories::idKey(piece.userId);
  const auto& furniture = data().actors.furniture;
  const auto found = owner ? furniture.find(*owner) : furniture.end();
  if (found == furniture.end()) return pieces;
  for (const auto& [furId, slot] : found->second)
    if (actor* other = actor_registry::of(slot); other != nullptr && other != &piece) pieces.push_back(other);
  return pieces;
}

bool offersTop(const actor& carrier, const actor& piece) {
  return !carrier.onTop && carrier.mapId == piece.mapId && carrier.layer == piece.layer &&
         std::ranges::find(carrier.onTopPosList, TilePos{piece.x, piece.y}) != carrier.onTopPosList.end();
}

// Its speech box and buttons sit where it stands on the carrier.
void placeOverlay(const actor& carrier, actor& piece) {
  const platform::Group* below = carrier.group();
  const platform::Group* own = piece.group();
  piece.placeX = below != nullptr && own != nullptr ? own->x - below->x : 0;
  piece.placeY = below != nullptr && own != nullptr ? own->y - below->y : 0;
}

// A piece on another registers its action box only; alone, all its boxes.
void reRegister(actor& piece) {
  piece.manageCollisionMap("remove");
  piece.manageCollisionMap("set");
}

void standAlone(actor& piece) {
  piece.placeActor = {};
  piece.placeX = piece.placeY = 0;
  reRegister(piece);
}

void letGo(actor& carrier, const actor& piece) {
  std::erase_if(carrier.onTopRefs, [&](const OnTopRef& ref) { return ref.piece.get() == &piece; });
}

void stack(actor& carrier, actor& piece) {
  carrier.onTopRefs.push_back(
      {.piece = &piece, .furCount = piece.furId, .offset = {piece.x - carrier.x, piece.y - carrier.y}});
  piece.placeActor = &carrier;
  placeOverlay(carrier, piece);
  reRegister(piece);
}

// The carried pieces keep their place on the carrier, wherever it stands now.
void bringAlong(actor& carrier) {
  std::erase_if(carrier.onTopRefs, [](const OnTopRef& ref) { return ref.piece.get() == nullptr; });
  for (const OnTopRef& ref : carrier.onTopRefs) {
    actor& piece = *ref.piece.get();
    piece.mapId = carrier.mapId;
    piece.sendTo(carrier.x + ref.offset.x, carrier.y + ref.offset.y);
    placeOverlay(carrier, piece);
  }
}

}  // namespace

void actor::refreshFurOnTopPosList() {
  onTopPosList.clear();
  if (onTop) return;
  const ActorBox box{collisionCoordinates.x1, collisionCoordinates.x2, collisionCoordinates.y1,
                     collisionCoordinates.y2};
  const std::optional<TileRect> top = boxTiles(box, {x, y}, width, layer).tiles;
  const long long columns = top ? static_cast<long long>(top->x2) - top->x1 + 1 : 0;
  const long long rows = top ? static_cast<long long>(top->y2) - top->y1 + 1 : 0;
  if (columns <= 0 || rows <= 0 || columns * rows > maxTopTiles) {
    if (top)
      platform::console::print("Furniture " + npcNum + ": its top is no usable box, its own tile taken");
    onTopPosList.push_back({x, y});
    return;
  }
  for (int row = top->y1; row <= top->y2; ++row)
    for (int column = top->x1; column <= top->x2; ++column) onTopPosList.push_back({column, row});
}

void actor::recallOnTops() {
  if (onTop) {
    if (placeActor) return;
    for (actor* carrier : ownersPieces(*this))
      if (offersTop(*carrier, *this)) return stack(*carrier, *this);
    return;
  }
  bringAlong(*this);
  for (actor* piece : ownersPieces(*this))
    if (piece->onTop && !piece->placeActor && offersTop(*this, *piece)) stack(*this, *piece);
}

void actor::resetFur(bool keepStack) {
  if (actor* carrier = placeActor.get()) letGo(*carrier, *this);
  standAlone(*this);
  if (keepStack) return;
  for (const OnTopRef& ref : onTopRefs)
    if (actor* piece = ref.piece.get()) standAlone(*piece);
  onTopRefs.clear();
}
