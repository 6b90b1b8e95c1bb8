// The pushes that replay other players' arrivals, rooms, visibility, poses,
// looks, names and away marks on their avatars and followers.
#include <array>
#include <string>

#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/avatar_rebuild.h"
#include "scene/world/actor_factories.h"

namespace client_pushes {
namespace {

using push_actors::avatarOf;
using push_actors::entryOf;
using push_actors::followerOf;

// The fields updateUserCustomization copies; others in its data are ignored. Accessoires are not
// among them and are stored by userCustomizationChange.
constexpr std::array<const char*, 8> customizationFields{
    "hair", "hair_color", "mimic", "clothes", "eye_color_left", "eye_color_right", "skin_color", "gender"};

// An avatar without a body gives an empty name, which matches none of the sequences the menu
// pushes compare with.
std::string bodySequence(const actor& avatar) {
  const platform::Sprite* body = avatar.body.get();
  return body != nullptr ? body->sequence() : std::string();
}

// The direction serves as the frame index, so the pose sequences hold one still frame per
// direction. The sequence is set first, as the frame is picked within it.
void pose(actor& avatar, const std::string& sequence) {
  avatar.setLayeredSequence(sequence);
  avatar.setLayeredFrame(avatar.direction);
}

// Accepts null so that ownEvent can pass a follower the player may not have.
void fade(actor* shown, std::string_view mode) {
  if (shown != nullptr) push_actors::use(actorSlots().inOwnEvent, "own events", *shown, mode);
}

// The player's avatar translucent ("hide") or back (""), and its follower alike.
void ownEvent(const Json& push, std::string_view mode, bool inEvent) {
  // Without an avatar the follower is left alone too, so the pair does not end up in different
  // states.
  actor* avatar = avatarOf(push);
  if (avatar == nullptr) return;
  fade(avatar, mode);
  avatar->isInOwnEvent = inEvent;
  fade(followerOf(push), mode);
}

}  // namespace

void userJoin(Json& push) {
  const Json user = json::getObject(push, "user");
  // The id may stand under either field name. A user already listed is ignored, so a repeated join
  // does not build a second pair.
  if (entryOf(user) != nullptr || entryOf(user, "user_id") != nullptr) return;
  actor_factories::callMultiplayerActor(user, json::getBool(push, "hideOnSpawn"));
}

void userLeft(Json& push) {
  const auto key = push_actors::keyOf(push, "user_id");
  // An unreadable id ends up at the same place as an unknown one, and both leave the table alone.
  auto& players = data().actors.multiplayer;
  const auto found = key ? players.find(*key) : players.end();
  if (found == players.end()) return;
  // The pair is moved out and its entry erased before the actors are destroyed, so nothing their
  // removal reaches can find them listed. The avatar goes before its follower.
  MultiplayerActors gone = std::move(found->second);
  players.erase(found);
  gone.player.reset();
  gone.follower.reset();
}

void userChangedRoom(Json& push) {
  // The pair is only hidden and keeps its entry, so later pushes can still find it and show it
  // again.
  if (actor* avatar = avatarOf(push)) avatar->hide();
  if (actor* follower = followerOf(push)) follower->hide();
}

void uTurn(Json& push) {
  const auto direction = push_actors::directionOf(push);
  if (json::getString(push, "npcNum") == "follower") {
    actor* follower = followerOf(push);
    // A hidden follower is not turned, and a push without a direction changes nothing.
    if (follower != nullptr && !follower->hidden && direction) follower->turn(direction);
    return;
  }
  actor* avatar = avatarOf(push);
  if (avatar == nullptr) return;
  const bool removeInMenu = json::getBool(push, "removeInMenu");
  // Cleared ahead of the next check, so the menu mark goes even if the avatar is hidden or the
  // push has no direction.
  if (removeInMenu) avatar->inMenu = false;
  if (!avatar->hidden && direction) avatar->turn(direction, {.removeInMenu = removeInMenu});
}

void uShow(Json& push) {
  if (actor* named = push_actors::namedOf(push)) named->show();
}

void uHide(Json& push) {
  // An actorId takes precedence and names a character; without one the push means an avatar or
  // follower.
  actor* hidden = json::has(push, "actorId") ? push_actors::characterOf(push) : push_actors::namedOf(push);
  if (hidden != nullptr) hidden->hide();
}

void userOnlineOff(Json& push) {
  ownEvent(push, "hide", true);
}

void userOnlineOn(Json& push) {
  ownEvent(push, "", false);
}

void userInMenu(Json& push) {
  // An avatar in sequence 7 gets its own menu pose, so that userBackFromMenu can tell from the
  // body which pose to restore.
  if (actor* avatar = avatarOf(push)) pose(*avatar, bodySequence(*avatar) == "7" ? "7-menu" : "6");
}

void userBackFromMenu(Json& push) {
  actor* avatar = avatarOf(push);
  if (avatar == nullptr) return;
  avatar->inMenu = false;
  if (bodySequence(*avatar) == "7-menu") return pose(*avatar, "7");
  // Facing direction 2 selects "5-2". Unlike the poses above, this sequence is played instead of
  // being held on one frame.
  avatar->setLayeredSequence("5-" + std::to_string(avatar->direction));
  avatar->playLayered();
}

void userCustomizationChange(Json& push) {
  actor* avatar = avatarOf(push, "user_id");
  const std::string category = json::getString(push, "category");
  if (avatar == nullptr || category.empty()) return;
  if (!avatar->customization.is_object()) avatar->customization = Json::object();
  // For the category "hair" the value comes from customization_id; only "accessoires" is read from
  // a field of its own name.
  const char* field = category == "accessoires" ? "accessoires" : "customization_id";
  const Json* value = json::find(push, field);
  // A missing value is stored as null and replaces the old one, unlike updateUserCustomization,
  // where a missing field keeps what was there.
  avatar->customization[category] = value != nullptr ? *value : Json();
  avatar_rebuild::rebuildWorldAvatar(*avatar);
}

void updateUserCustomization(Json& push) {
  actor* avatar = avatarOf(push, "user_id");
  if (avatar == nullptr) return;
  if (!avatar->customization.is_object()) avatar->customization = Json::object();
  const Json looks = json::getObject(push, "data");
  for (const char* field : customizationFields)
    if (const Json* value = json::find(looks, field)) avatar->customization[field] = *value;
  // One rebuild after all fields are stored, so the avatar is not rebuilt for each of them.
  avatar_rebuild::rebuildWorldAvatar(*avatar);
}

void userUpdateName(Json& push) {
  actor* avatar = avatarOf(push);
  if (avatar == nullptr) return;
  // Stored even when no name text is drawn yet; the text below is changed only if it exists.
  avatar->onlineName = json::getString(push, "userName");
  if (avatar->overhead && avatar->overhead->onlineNameText) {
    avatar->overhead->onlineNameText->setText(avatar->onlineName);
    avatar->overhead->onlineNameText->drawText();
  }
}

void userAfk(Json& push) {
  if (actor* avatar = avatarOf(push)) push_actors::use(actorSlots().afk, "the away face", *avatar);
}

void userResetAfk(Json& push) {
  if (actor* avatar = avatarOf(push)) push_actors::use(actorSlots().resetAfk, "the own face back", *avatar);
}

}  // namespace client_pushes
