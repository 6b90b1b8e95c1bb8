#pragma once
// A request that waits for its reply: while it waits no second one goes
// out; a reply, a reset or ten seconds without a reply end the wait.
#include <optional>

#include "platform/runtime.h"

class PendingReply {
 public:
  static constexpr double limitMs = 10000;

  void start() { since = platform::runtime().clock().now(); }
  void finish() { since.reset(); }
  bool waiting() const { return since && platform::runtime().clock().now() - *since < limitMs; }

 private:
  std::optional<double> since;
};

// The item requests of the run that wait for their reply.
namespace pending_replies {
inline PendingReply& xpUsedSent() {  // an XP boost of the party item popup
  static PendingReply pending;
  return pending;
}
inline PendingReply& craftRequestSent() {  // a craft of the crafting screen
  static PendingReply pending;
  return pending;
}
}  // namespace pending_replies
