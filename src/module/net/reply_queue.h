#pragma once
// One action's replies handed out in sending order. The link keeps one
// handler per action, so screens that each installed their own would hand
// every reply to the latest request; a queue answers each request with its
// own reply, even after its screen has closed.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "module/net/socket_manager.h"
#include "platform/json.h"

class reply_queue {
 public:
  using Reply = std::function<void(const Json& reply)>;

  explicit reply_queue(std::string action) : action(std::move(action)) {}

  // Sends the request (its "action" and the space "user" are added) and
  // queues onReply for its answer. Nothing is queued without a game link.
  void send(Json request, Reply onReply);
  // Requests still waiting on the current link.
  size_t pending() const;

 private:
  void answer(const Json& message);

  std::string action;
  std::weak_ptr<socket_manager> link;  // the queue belongs to this link alone
  HandlerToken handler;
  std::deque<Reply> waiting;
};
