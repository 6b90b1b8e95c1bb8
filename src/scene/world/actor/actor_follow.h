#pragma once
// Following a leader two tiles behind, with the replay of its jumps onto and
// off raised objects, and the portal through which an actor appears or goes.
#include <functional>
#include <optional>
#include <string_view>

class actor;

namespace actor_follow {

// "start" follows the leader; "stop" ends it, and with a leader also drops
// the leader's link. Other modes do nothing.
void follow(actor& a, std::string_view mode, actor* leader = nullptr);
// A catch-up when the actor is more than two tiles from its leader on an axis.
void followCheck(actor& a);
// One catch-up from the leader's `side`: the leader's replayed jumps first,
// else a walk to the first reachable tile beside the leader. `force` acts
// even while the actor moves or waits to retry. No side: jumps only.
void followAction(actor& a, std::optional<int> side, double speed, std::function<void()> onDone = {},
                  bool force = false);
// The portal: "show" lets the actor grow out of it, "hide" shrink into it
// and leaves it hidden; then `onDone`. Other modes only stop a moving actor.
void summon(actor& a, std::string_view mode, std::function<void()> onDone = {});
// Fills the actor's and the move's follow and portal slots.
void load();

}  // namespace actor_follow
