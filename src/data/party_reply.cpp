/*
 * Stores the party list of a reply in the shared record; an empty list is accepted, and a failed
 * reply leaves the old party in place.
 */
#include "data/party_reply.h"

#include "data/data.h"
#include "platform/console.h"

namespace party_reply {

bool take(const Json& reply) {
  const Json* result = json::find(reply, "result");
  if (result == nullptr || !result->is_array()) {
    platform::console::print("getUserParty reply without a party list");
    return false;
  }
  data().playerParty = *result;
  return true;
}

}  // namespace party_reply
