// The purchase queue of the current game link.
#include "menu/inventory/purchase_channel.h"

#include <deque>
#include <memory>
#include <utility>

#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"

namespace purchase_channel {
namespace {

using Reply = std::function<void(const Json& reply)>;

struct Channel {
  std::weak_ptr<socket_manager> link;  // the queue belongs to this link alone
  HandlerToken handler;
  std::deque<Reply> waiting;
};

Channel& channel() {
  static Channel kept;
  return kept;
}

void answer(Json& message) {
  Channel& open = channel();
  if (open.waiting.empty()) return platform::console::print("purchaseItem reply without a purchase waiting");
  const Reply reply = std::move(open.waiting.front());
  open.waiting.pop_front();
  if (reply) reply(message);
}

// A new link drops what the old one still owed. The handler is bound again
// on every purchase, in case another screen bound the action meanwhile.
Channel& channelOf(const std::shared_ptr<socket_manager>& link) {
  Channel& open = channel();
  if (open.link.lock() != link) {
    open.waiting.clear();
    open.link = link;
  }
  open.handler = link->functionList().bind("purchaseItem", answer);
  return open;
}

}  // namespace

bool succeeded(const Json& reply) {
  if (!reply.is_object()) return false;
  const Json* fail = json::find(reply, "fail");
  if (fail != nullptr && !fail->is_null() && *fail != false) return false;
  if (const Json* reason = json::find(reply, "failReason"); reason != nullptr && !reason->is_null())
    return false;
  const Json* success = json::find(reply, "success");
  return success == nullptr || *success != false;
}

void send(Json request, std::function<void(const Json& reply)> onReply) {
  const auto& link = client::socket();
  if (!link) return platform::console::print("purchaseItem: no game link");
  channelOf(link).waiting.push_back(std::move(onReply));
  request["action"] = "purchaseItem";
  request["space"] = "user";
  link->send(std::move(request));
}

size_t pending() {
  const Channel& open = channel();
  return open.link.lock() == client::socket() ? open.waiting.size() : 0;
}

}  // namespace purchase_channel
