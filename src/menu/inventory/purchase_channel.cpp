// The purchase queue of the current game link.
#include "menu/inventory/purchase_channel.h"

#include <utility>

#include "module/net/reply_queue.h"

namespace purchase_channel {
namespace {

reply_queue& channel() {
  // Built on the first call and then shared by send and pending, so both work on the same queue.
  static reply_queue kept("purchaseItem");
  return kept;
}

}  // namespace

bool succeeded(const Json& reply) {
  if (!reply.is_object()) return false;
  // `fail` counts unless it is null or false, while `failReason` counts whenever it is not null,
  // even as an empty string. A missing `success` is no failure, so an empty object passes.
  const Json* fail = json::find(reply, "fail");
  if (fail != nullptr && !fail->is_null() && *fail != false) return false;
  if (const Json* reason = json::find(reply, "failReason"); reason != nullptr && !reason->is_null())
    return false;
  const Json* success = json::find(reply, "success");
  return success == nullptr || *success != false;
}

void send(Json request, std::function<void(const Json& reply)> onReply) {
  channel().send(std::move(request), std::move(onReply));
}

size_t pending() {
  return channel().pending();
}

}  // namespace purchase_channel
