#pragma once
// The one "purchaseItem" channel of the game link. The shops, the currency
// exchange and the clothing shop all buy with this action, and the link
// keeps one handler per action, so each screen installing its own would hand
// every reply to the latest one. Here each reply goes to the oldest purchase
// still waiting, in sending order, even after its screen has closed.
#include <functional>

#include "platform/json.h"

namespace purchase_channel {

// Whether a reply says the purchase went through: not when it carries
// `fail` or a `failReason`, or `success` false.
bool succeeded(const Json& reply);
// Sends the request ("purchaseItem" in the space "user" is added) and queues
// onReply for its answer. Nothing is queued without a game link.
void send(Json request, std::function<void(const Json& reply)> onReply);
// Purchases still waiting for their reply.
size_t pending();

}  // namespace purchase_channel
