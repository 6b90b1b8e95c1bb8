// Hiding and showing an actor, and what the player's and the follower's
// changes report to the server; the grass and wading looks; the speech
// bubble and the name tag.
#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "scene/world/actor/actor.h"

namespace {

constexpr double nameTagRise = 12;     // a bubble over a shown name tag
constexpr int scriptPageFrames = 100;  // a script's timed text turns its pages this much sooner

// The player keeps the other players' name tags off.
bool onlineOff() {
  // The setting may be stored as a boolean or as a number, and either a true or a nonzero value
  // turns the tags off. A record without "misc" leaves them on.
  const Json* misc = json::find(data().playerData, "misc");
  return misc != nullptr && (json::getBool(*misc, "online_off") || json::getInt(*misc, "online_off") != 0);
}

// The player's and the follower's visibility changes go to the server.
void report(const actor& a, const char* action) {
  // Actors of other types change visibility without telling the server, and without a connection
  // the change stays local.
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
  // Hiding also stops the animation. Showing does not restart it, so a caller that wants motion
  // has to play the sprite itself.
  if (!shown) sprite->pause();
  sprite->isVisible = shown;
}

void overlaysOpaque(const actor& a) {
  for (const auto& overlay : {a.overLayGroup1, a.overLayGroup2})
    if (platform::Group* own = overlay.get()) own->alpha = 1;
}

}  // namespace

// Dropping the timer ends wandering, and show() does not start it again. The entries in the tile
// registry are taken out here even though the actor already counts as hidden, because removal
// works for hidden actors while entering does not.
void actor::hide() {
  timer.reset();
  if (platform::Group* own = group()) own->alpha = 0;
  collision = false;
  callCondition = "hidden";
  hidden = true;
  overlaysOpaque(*this);
  manageOnlineName("hide");
  manageCollisionMap("remove");
  removeOverlayTiles();
  showReflections(false);
  report(*this, "uHide");
}

// The group's alpha and the hidden flag must be restored before the "set" call below, since a
// hidden or translucent actor is not entered in the tile registry. Collision comes back for every
// type but "human".
void actor::show() {
  if (platform::Group* own = group()) own->alpha = 1;
  if (platform::Sprite* own = body.get()) own->isVisible = true;
  callCondition = "active";
  collision = actorType != "human";
  hidden = false;
  overlaysOpaque(*this);
  manageOnlineName();
  manageCollisionMap("set");
  showReflections(true);
  report(*this, "uShow");
}

void actor::grassMask(const std::optional<platform::Mask>& mask) {
  const bool wild = actorType == "wildMon";
  platform::Sprite* own = body.get();
  // A wild one in grass gets no mask on its body: the body turns fully transparent and the grass
  // sprite is shown in its place. An empty mask still reaches the body, so leaving the grass
  // clears it.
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
    // Removal works on the surf board too, while showing is skipped there.
    setShown(waterWalkSprite, false);
  } else if (!surfMiniGame) {
    setShown(waterWalkSprite, true);
  }
}

void actor::talk(DialogOptions options) {
  textboxClass* box = overhead ? overhead->textbox.get() : nullptr;
  if (box == nullptr) return;
  if (actorType == "player" || actorType == "human") {
    // Text that carries an action or a duel request does not get automatic paging here.
    if (!options.actionData && options.duelRequest.is_null()) options.autoAdvance = true;
  } else if (options.hideTime > 0) {
    options.autoAdvance = true;
    options.autoAdvanceTime = scriptPageFrames;
  }
  box->loadText(options);
  const platform::Group* tag = overhead->onlineNameGroup.get();
  // The bubble is lifted only from exactly its base height, so a base of -40 gives -52 and a
  // bubble already at -52 is not lifted again.
  const bool raised = tag != nullptr && tag->isVisible && tag->alpha > 0;
  if (platform::Group* bubble = box->group.get(); raised && box->baseY && bubble->y == *box->baseY)
    bubble->y = *box->baseY - nameTagRise;
}

void actor::manageOnlineName(std::string_view mode) {
  platform::Group* tag = overhead ? overhead->onlineNameGroup.get() : nullptr;
  if (tag == nullptr) return;
  // The player's setting wins over the requested mode; the attackable icon then follows the
  // actor's own flag.
  if (onlineOff()) {
    tag->isVisible = false;
    if (platform::Image* icon = overhead->attackableIcon.get()) icon->isVisible = attackable;
    return;
  }
  tag->isVisible = mode != "hide";
}
