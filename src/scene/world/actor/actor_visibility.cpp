// Hiding and showing an actor, and what the player's and the follower's
// changes report to the server; the grass and wading looks.
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "scene/world/actor/actor.h"

namespace {

// The player's and the follower's visibility changes go to the server.
void report(const actor& a, const char* action) {
  const bool player = a.actorType == "player";
  if (!player && a.actorType != "follower") return;
  if (const auto& link = client::socket())
    link->send({{"action", action},
                {"userId", a.userId},
                {"space", "user"},
                {"npcNum", player ? "player" : "follower"}});
}

void setShown(const platform::Handle<platform::Sprite>& handle, bool shown) {
  platform::Sprite* sprite = handle.get();
  if (sprite == nullptr) return;
  if (!shown) sprite->pause();
  sprite->isVisible = shown;
}

void overlaysOpaque(const actor& a) {
  for (const auto& overlay : {a.overLayGroup1, a.overLayGroup2})
    if (platform::Group* own = overlay.get()) own->alpha = 1;
}

}  // namespace

void actor::hide() {
  timer.reset();
  if (platform::Group* own = group()) own->alpha = 0;
  collision = false;
  callCondition = "hidden";
  hidden = true;
  overlaysOpaque(*this);
  manageCollisionMap("remove");
  removeOverlayTiles();
  showReflections(false);
  report(*this, "uHide");
}

void actor::show() {
  if (platform::Group* own = group()) own->alpha = 1;
  if (platform::Sprite* own = body.get()) own->isVisible = true;
  callCondition = "active";
  collision = actorType != "human";
  hidden = false;
  overlaysOpaque(*this);
  manageCollisionMap("set");
  showReflections(true);
  report(*this, "uShow");
}

void actor::grassMask(const std::optional<platform::Mask>& mask) {
  const bool wild = actorType == "wildMon";
  platform::Sprite* own = body.get();
  if (own != nullptr && (!wild || !mask)) own->mask = mask;
  if (platform::Sprite* worn = clothes.get()) worn->mask = mask;
  if (wild) {
    setShown(grassSpriteMon, mask.has_value());
    if (own != nullptr) own->alpha = mask ? 0 : 1;
    return;
  }
  setShown(grassSpriteBack, mask.has_value());
  setShown(grassSpriteFront, mask.has_value());
}

void actor::waterMask(std::string_view mode) {
  if (mode == "remove") {
    setShown(waterWalkSprite, false);
  } else if (!surfMiniGame) {
    setShown(waterWalkSprite, true);
  }
}
