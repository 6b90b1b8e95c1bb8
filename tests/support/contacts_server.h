#pragma once
// The game server's contacts, private chat and surf ranking on the fixture
// world: the contacts Alice (user 45) and PalBruno, a request the player sent
// to PalCora and one PalDemi sent, their conversations over two days, the
// messages the player sends (stored, then pushed back), removals and
// acceptances (answered with new contacts data), and the surf ranking with
// the player 10th of 12.
#include <functional>
#include <memory>

#include "platform/json.h"

namespace support {

class LinkServer;
class ScriptServer;

// The surf ranking's keeper (character 120 at (27, 13) of map 1): its script
// opens the ranking and, once it closes, ends.
inline constexpr long long surfRankKeeper = 120;

struct PalIds {
  static constexpr long long alice = 45;
  static constexpr long long bruno = 5401;  // a contact
  static constexpr long long cora = 5402;   // the player's request to her
  static constexpr long long demi = 5403;   // her request to the player
  static constexpr long long player = 1001;
};

// What the handlers answer from; a test may change it between requests.
struct ContactsState {
  Json contactList = Json::array();
  Json contactRequests = Json::array();
  Json sortedList = Json::array();
  Json records = Json::object();        // contact records by user id text
  Json conversations = Json::object();  // chat messages by the other player's id text
  Json onlineUsers = Json::object();
  Json away = Json::object();        // seconds since each player's last log-off, by user id text
  bool surfRankWithOwn = true;       // false: the player has no ranking record
  std::function<long long()> now{};  // the server clock in seconds
  // No contacts and no requests at all.
  void clear();
};

// The fixture's state: contacts [45, 5401], requests [5402, 5403], sorted
// 5401, 45, 5403; Alice and PalDemi online, PalBruno off for 90 s.
std::shared_ptr<ContactsState> fixtureContacts(std::function<long long()> now);
// The "getContactsData" message of a state.
Json contactsData(const ContactsState& state);
// The "getSurfRankData" reply: own ranking of 12 with the player 10th (or
// left out), a top ten, their looks and who is online.
Json surfRankData(const ContactsState& state);
// The push of a player going online (true) or offline.
Json onlinePush(long long userId, bool online);

void addSurfRankScript(ScriptServer& scripts);
void installContactsServer(LinkServer& game, std::shared_ptr<ContactsState> state);

}  // namespace support
