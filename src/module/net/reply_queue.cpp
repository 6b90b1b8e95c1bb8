// Replies matched to requests in sending order on the current game link.
#include "module/net/reply_queue.h"

#include <utility>

#include "module/net/client.h"
#include "platform/console.h"

void reply_queue::answer(const Json& message) {
  if (waiting.empty()) return platform::console::print(action + " reply without a request waiting");
  const Reply reply = std::move(waiting.front());
  waiting.pop_front();
  if (reply) reply(message);
}

// A new link drops what the old one still owed. The handler is bound again
// on every request, in case another screen bound the action meanwhile.
void reply_queue::send(Json request, Reply onReply) {
  const auto& current = client::socket();
  if (!current) return platform::console::print(action + ": no game link");
  if (link.lock() != current) {
    waiting.clear();
    link = current;
  }
  handler = current->functionList().bind(action, [this](Json& message) { answer(message); });
  waiting.push_back(std::move(onReply));
  request["action"] = action;
  request["space"] = "user";
  current->send(std::move(request));
}

size_t reply_queue::pending() const {
  return link.lock() == client::socket() ? waiting.size() : 0;
}
