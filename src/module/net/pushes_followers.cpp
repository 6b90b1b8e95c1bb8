// The pushes about other players' followers, chat lines, emotes, rage and
// duel marks.
#include <string>

#include "data/data.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "module/net/trade_chat.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor_factories.h"

namespace client_pushes {
namespace {

using push_actors::avatarOf;
using push_actors::entryOf;

// Out through the portal, then `then`; at once when no portal can play.
void portalHide(actor& follower, std::function<void()> then) {
  // The slot takes over `then` and runs it after the portal. With an empty slot it runs at once,
  // so the follower is still removed, just without the effect.
  if (const auto& summon = actorSlots().summon) return summon(follower, "hide", std::move(then));
  platform::console::print("Not available yet: the portal");
  then();
}

// The entry's follower is taken out first, so nothing reached from its
// removal finds it there.
void removeFollower(MultiplayerActors& entry) {
  // The follower is held until the closing brace. If this was its last owner it is destroyed
  // there, when the entry is already empty.
  const ActorPtr gone = std::move(entry.follower);
}

void unspawnOwn() {
  Actors& actors = data().actors;
  actor* follower = actor_registry::of(actors.follower);
  if (follower == nullptr) return;
  // Following stops before the portal plays, so the follower does not go on walking after the
  // player while it disappears. The registry lets go of it only in the callback.
  push_actors::use(actorSlots().follow, "following", *follower, "stop");
  portalHide(*follower, [shown = platform::Handle<actor>(follower)] {
    Actors& registry = data().actors;
    // A new follower may have been summoned while the portal played, so the registry is reset only
    // if it still holds the one that was hidden. The null check comes first because a vanished
    // follower and an empty registry would otherwise compare equal.
    if (shown.get() != nullptr && registry.follower.get() == shown.get()) registry.follower.reset();
  });
}

void unspawnOther(const Json& push) {
  MultiplayerActors* entry = entryOf(push);
  actor* follower = entry != nullptr ? actor_registry::of(entry->follower) : nullptr;
  if (follower == nullptr) return;
  // An instant removal skips the portal, and with it the callback and its checks.
  if (json::getBool(push, "instant")) return removeFollower(*entry);
  // The callback keeps the key and not the entry pointer. The player may leave while the portal
  // plays, which would make the pointer invalid, so the entry is looked up again by key.
  const std::string key = push_actors::keyOf(push).value_or("");
  portalHide(*follower, [key, shown = platform::Handle<actor>(follower)] {
    auto& players = data().actors.multiplayer;
    const auto found = players.find(key);
    if (found != players.end() && shown.get() != nullptr && found->second.follower.get() == shown.get())
      removeFollower(found->second);
  });
}

// Plays the animation only while the sprite is visible. A null sprite is accepted, so callers can
// pass on whatever they find.
void showTyping(platform::Sprite* sprite, bool typing) {
  if (sprite == nullptr) return;
  sprite->isVisible = typing;
  if (typing)
    sprite->play();
  else
    sprite->pause();
}

void showTyping(actor& avatar, bool typing) {
  showTyping(avatar.overhead ? avatar.overhead->typingSprite.get() : nullptr, typing);
}

// A trade's chat goes to the trade screen alone.
void tradeChat(const Json& push) {
  // The cast gives null both when no menu is open and when tradeMenu is not a trade chat; the line
  // is dropped in either case.
  auto* screen = dynamic_cast<TradeChat*>(data().tradeMenu.get());
  if (screen == nullptr) return;
  // One action is taken per push, and a sent line comes before the typing marks. Sending also ends
  // the typing mark, so no separate stopTyping is needed after a message.
  if (json::getBool(push, "chatSend")) {
    screen->callChatBubble("right", json::getString(push, "text"));
    showTyping(screen->typingSpriteRight(), false);
  } else if (json::getBool(push, "typing")) {
    showTyping(screen->typingSpriteRight(), true);
  } else if (json::getBool(push, "stopTyping")) {
    showTyping(screen->typingSpriteRight(), false);
  }
}

}  // namespace

void uSpawnFollower(Json& push) {
  // The follower must be made first, since the lookup on the next line finds it only once it is
  // registered. The empty function means nothing is to happen after the portal.
  actor_factories::callMultiplayerFollower(push);
  if (actor* follower = push_actors::followerOf(push))
    push_actors::use(actorSlots().summon, "the portal", *follower, "show", std::function<void()>{});
}

void uUnspawnFollower(Json& push) {
  if (push_actors::isOwnUser(push) && actor_registry::of(data().actors.follower) != nullptr)
    return unspawnOwn();
  unspawnOther(push);
}

// Removes the follower at once, without the portal that uUnspawnFollower plays.
void hideFollowerEvo(Json& push) {
  if (!push_actors::isOwnUser(push)) {
    if (MultiplayerActors* entry = entryOf(push)) removeFollower(*entry);
    return;
  }
  Actors& actors = data().actors;
  // The player's own reference goes before the registry's, so the avatar does not point at a
  // follower that is about to be released.
  if (actor* player = actor_registry::of(actors.player)) player->follower = {};
  const ActorPtr gone = std::move(actors.follower);
}

void electroShock(Json& push) {
  if (actor* follower = push_actors::followerOf(push))
    push_actors::use(actorSlots().electroShock, "the shock", *follower);
}

void uChat(Json& push) {
  actor* avatar = avatarOf(push);
  // The sender's avatar is required even for a trade line, because this check comes before the
  // branch to the trade screen.
  if (avatar == nullptr) return;
  if (json::getBool(push, "trade")) return tradeChat(push);
  if (json::getBool(push, "chatSend")) {
    showTyping(*avatar, false);
    music::playSound("chat", {.actor = avatar});
    // The text was typed by a player, so it is passed as literal and any markup in it is not
    // interpreted.
    avatar->talk({.text = json::getString(push, "text"), .tapStop = true, .literal = true});
  } else if (json::getBool(push, "typing")) {
    showTyping(*avatar, true);
  } else if (json::getBool(push, "stopTyping")) {
    showTyping(*avatar, false);
  }
}

void uEmote(Json& push) {
  actor* avatar = avatarOf(push);
  const Json* emote = json::find(push, "emojiNum");
  if (avatar != nullptr && emote != nullptr) avatar->showEmoji(*emote);
}

// The two modes name their user differently: "start" reads user_id from the push itself, while
// "inUse" carries a list whose entries use the default key.
void rage(Json& push) {
  const std::string mode = json::getString(push, "mode");
  if (mode == "start") {
    if (actor* avatar = avatarOf(push, "user_id")) actor_wander::action(*avatar, true);
    return;
  }
  if (mode != "inUse") return;
  const Json list = json::getArray(push, "rageUpdateList");
  for (const Json* entry : json::listed(list)) {
    // The list can name the own player too, whose actor comes from the registry and not from the
    // other players' avatars. An entry without an actor or a charge is skipped alone.
    actor* raging = push_actors::isOwnUser(*entry) ? actor_registry::player() : avatarOf(*entry);
    const auto charge = push_actors::numberOf(*entry, "rageCharge");
    if (raging != nullptr && charge) actor_wander::updateRageFrame(*raging, *charge);
  }
}

void manageInDuelBox(Json& push) {
  // Everything but "show" counts as "hide", a missing event included, so the mark can't stay up
  // because of an unknown value.
  const std::string event = json::getString(push, "event") == "show" ? "show" : "hide";
  for (const Json& userId : json::asList(json::getArray(push, "userIdList"))) {
    // avatarOf reads the id from an object, so each bare id of the list is wrapped in one first.
    actor* avatar = avatarOf(Json{{"userId", userId}});
    if (avatar != nullptr && avatar->overhead) avatar->overhead->manageInDuelBox(event);
  }
}

}  // namespace client_pushes
