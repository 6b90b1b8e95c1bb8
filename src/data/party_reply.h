#pragma once
// The party of a getUserParty reply, as the screens that fetch it take it.
#include "platform/json.h"

namespace party_reply {

// Replaces `playerParty` of the record; false, with a console line, when the
// reply holds no list.
bool take(const Json& reply);

}  // namespace party_reply
