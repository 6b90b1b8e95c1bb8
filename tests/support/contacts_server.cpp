/*
 * Plays the server side of contacts, messages and the surf ranking for tests. fixtureContacts
 * builds a shared ContactsState, installContactsServer registers request handlers that read and
 * change it, and contactsData and surfRankData turn it into answers. Since the handlers and the
 * test hold the same state, a change made by either shows in the next answer. onlinePush and
 * addSurfRankScript stand apart from the handlers: the caller sends the push and adds the script
 * where needed.
 */
#include "support/contacts_server.h"

#include <algorithm>
#include <string>
#include <utility>

#include "support/link_server.h"
#include "support/script_server.h"

namespace support {
namespace {

// Only gender and body type vary; the remaining parts are fixed, so the fixture people differ in
// nothing else.
Json look(const char* gender, int bodyType) {
  return {{"gender", gender},    {"body_type", bodyType},       {"skin_color", 2}, {"mimic", 2},
          {"eye_color_left", 3}, {"eye_color_right", 3},        {"hair", 301},     {"hair_color", "brown"},
          {"clothes", 302},      {"accessoires", Json::array()}};
}

// Alice's look comes nested, as some servers send it.
Json contact(long long userId, const char* name, Json avatar, bool nested) {
  // Nested puts the look under "customization"; otherwise its fields are merged beside user_id and
  // user_name. The look has neither of those two keys, so the merge overwrites nothing.
  Json record = {{"user_id", userId}, {"user_name", name}};
  if (nested)
    record["customization"] = std::move(avatar);
  else
    record.update(avatar);
  return record;
}

Json message(long long sender, const char* text, const char* date) {
  return {{"sender_id", sender}, {"message_content", text}, {"date", date}};
}

// JSON object keys are text, so records, conversations, away and onlineUsers are all keyed by the
// id's decimal form.
std::string key(long long id) {
  return std::to_string(id);
}

// A missing field gives a null value instead of an error, so handlers can pass the result straight
// on.
Json field(const Json& request, const char* name) {
  const Json* found = json::find(request, name);
  return found != nullptr ? *found : Json();
}

// Brings ids to one text form for comparing and for use as keys; a value with no text form becomes
// the empty string.
std::string idText(const Json& id) {
  return json::asString(id).value_or("");
}

// Rebuilds the list without the id, keeping the order of the rest. Repeated entries all go, an
// unknown id changes nothing, and an emptied list is still an array.
void eraseId(Json& list, const std::string& id) {
  Json kept = Json::array();
  for (const Json& entry : list)
    if (idText(entry) != id) kept.push_back(entry);
  list = std::move(kept);
}

Json surfRecord(long long userId, const std::string& name, long long scoreTime) {
  return {
      {"user_id", userId}, {"user_name", name}, {"score_time", scoreTime}, {"prestige", 10}, {"title", 1}};
}

}  // namespace

// Leaves conversations, away and onlineUsers as they are. With records empty, contactsData lists
// no people, but it still sends onlineUsers.
void ContactsState::clear() {
  contactList = Json::array();
  contactRequests = Json::array();
  sortedList = Json::array();
  records = Json::object();
}

std::shared_ptr<ContactsState> fixtureContacts(std::function<long long()> now) {
  auto state = std::make_shared<ContactsState>();
  state->now = std::move(now);
  state->contactList = {PalIds::alice, PalIds::bruno};
  state->contactRequests = {PalIds::cora, PalIds::demi};
  state->sortedList = Json::array();
  // This order differs from contactList, and Cora is left out, so a client can be seen to follow
  // or complete it.
  for (const long long id : {PalIds::bruno, PalIds::alice, PalIds::demi})
    state->sortedList.push_back({{"other_user_id", id}});
  state->records[key(PalIds::alice)] = contact(PalIds::alice, "Alice", look("female", 1), true);
  state->records[key(PalIds::bruno)] = contact(PalIds::bruno, "PalBruno", look("male", 1), false);
  state->records[key(PalIds::cora)] = contact(PalIds::cora, "PalCora", look("female", 6), false);
  state->records[key(PalIds::demi)] = contact(PalIds::demi, "PalDemi", look("female", 1), false);
  state->conversations[key(PalIds::alice)] = {
      message(PalIds::alice, "Hi there!", "2024-03-01 17:05:33"),
      message(PalIds::player, "Hello Alice, up for a trade?", "2024-03-01 17:06:10"),
      message(PalIds::alice, "Sure, after my duel.", "2024-03-01 17:09:00"),
      message(PalIds::player, "See you at the pond.", "2024-03-02 09:15:00")};
  state->conversations[key(PalIds::bruno)] = {
      message(PalIds::bruno, "Good race yesterday.", "2024-02-28 20:00:00"),
      message(PalIds::player, "Thanks!", "2024-02-29 08:30:00")};
  // Cora's only message is from the player and Demi's is from Demi, so the two open requests
  // differ in who wrote.
  state->conversations[key(PalIds::cora)] = {
      message(PalIds::player, "Shall we be friends?", "2024-03-01 10:00:00")};
  state->conversations[key(PalIds::demi)] = {message(PalIds::demi, "Add me please!", "2024-03-01 11:00:00")};
  // How long before now each person logged off; contactsData subtracts it from the clock. Braced
  // pairs that start with a string make a JSON object here, not an array.
  state->away = {{key(PalIds::alice), 7200},
                 {key(PalIds::bruno), 90},
                 {key(PalIds::cora), 86400},
                 {key(PalIds::demi), 604800}};
  state->onlineUsers = {{key(PalIds::alice), true}, {key(PalIds::bruno), false}, {key(PalIds::demi), true}};
  return state;
}

// Without a clock now counts as 0, and a person with no away entry gets last_logoff equal to now.
// With now at 1000000, Alice's 7200 gives 992800.
Json contactsData(const ContactsState& state) {
  Json records = Json::array();
  const long long now = state.now ? state.now() : 0;
  for (const auto& [id, record] : state.records.items()) {
    records.push_back(record);
    // Written to the copy just added to the answer, so the stored record never carries a time that
    // would grow stale.
    records.back()["last_logoff"] = now - json::getInt(state.away, id, 0);
  }
  return {
      {"action", "getContactsData"},
      {"contactsList", {{"contact_list", state.contactList}, {"contact_requests", state.contactRequests}}},
      {"sortedList", state.sortedList},
      {"contactsData", records},
      {"onlineUsers", state.onlineUsers}};
}

// Builds twelve rows around the player and a separate top ten. With surfRankWithOwn set, row 10
// becomes the player's, with a score time of 60000 + 12340 = 72340; otherwise it is user 5510.
// Looks are sent for the twelve rows only, tied to them by user_id, and one user of each list is
// online.
Json surfRankData(const ContactsState& state) {
  Json own = Json::array();
  Json top = Json::array();
  Json looks = Json::array();
  for (long long n = 1; n <= 12; ++n) {
    const bool player = state.surfRankWithOwn && n == 10;
    const long long userId = player ? PalIds::player : 5500 + n;
    const std::string name = player ? "Tester" : "PalSurfer" + std::to_string(n);
    own.push_back(surfRecord(userId, name, 60000 + 1234 * n));
    Json avatar = look(n % 2 == 0 ? "female" : "male", 1);
    avatar["user_id"] = userId;
    looks.push_back(std::move(avatar));
  }
  for (long long n = 1; n <= 10; ++n)
    top.push_back(surfRecord(5600 + n, "PalTop" + std::to_string(n), 50000 + 777 * n));
  return {{"action", "getSurfRankData"},
          {"userBRRes", own},
          {"topTenBRRes", top},
          {"userTRes", Json::array()},
          {"topTenTRes", Json::array()},
          {"customRes", looks},
          {"onlineUsers", {{"5501", true}, {"5602", true}}}};
}

Json onlinePush(long long userId, bool online) {
  return {{"action", "userOnlineOffline"}, {"userId", userId}, {"status", online}};
}

// Registers a one-node script under surfRankKeeper whose step asks for the rank menu. The ranking
// data itself comes from the getSurfRankData handler, which installContactsServer sets up.
void addSurfRankScript(ScriptServer& scripts) {
  scripts.add(surfRankKeeper, {.nodes = {{.step = {{"action", "specialNpc"},
                                                   {"actionType", "StartMiniGame"},
                                                   {"miniGame", "surfRounds"},
                                                   {"miniGameAction", "openRankMenu"}},
                                          .waits = true}}});
}

// Each handler captures the shared pointer by value, so the state lives as long as the handlers
// do, even if the caller lets go of it.
void installContactsServer(LinkServer& game, std::shared_ptr<ContactsState> state) {
  game.on("getContactsData", [state](Peer& peer, const Json&) { peer.send(contactsData(*state)); });
  game.on("getUserMessages", [state](Peer& peer, const Json& request) {
    // A contact without a conversation is answered with an empty array, not with null.
    const Json* found = json::find(state->conversations, idText(field(request, "contact_id")));
    peer.send({{"action", "getUserMessages"}, {"userMessages", found != nullptr ? *found : Json::array()}});
  });
  game.on("sendContactMessage", [state](Peer& peer, const Json& request) {
    const Json receiver = field(request, "receiver_id");
    Json& conversation = state->conversations[idText(receiver)];
    // Indexing an unknown receiver creates a null entry, which must become an array before the
    // message is appended.
    if (!conversation.is_array()) conversation = Json::array();
    // The temporary string behind c_str() lasts until the end of this statement, and message
    // copies the text into its record by then. The date is fixed, so results do not depend on the
    // clock.
    conversation.push_back(
        message(PalIds::player, json::getString(request, "message").c_str(), "2024-03-02 18:30:00"));
    peer.send({{"action", "sendContactMessage"}, {"sender_id", PalIds::player}, {"receiver_id", receiver}});
  });
  // Clears the id from both lists, so it serves for dropping a contact as well as for turning down
  // a request. Erasing an absent key does nothing. sortedList keeps its entry, and the client gets
  // the whole contact data back.
  game.on("removeContact", [state](Peer& peer, const Json& request) {
    const std::string id = idText(field(request, "friend_id"));
    eraseId(state->contactList, id);
    eraseId(state->contactRequests, id);
    state->records.erase(id);
    state->conversations.erase(id);
    peer.send(contactsData(*state));
  });
  game.on("acceptContactInvitation", [state](Peer& peer, const Json& request) {
    const Json friendId = field(request, "friend_id");
    eraseId(state->contactRequests, idText(friendId));
    // Removed before it is appended, so accepting twice still leaves one entry. Accepting Cora
    // turns the requests into Demi alone and the contacts into Alice, Bruno, Cora.
    eraseId(state->contactList, idText(friendId));
    state->contactList.push_back(friendId);
    peer.send(contactsData(*state));
  });
  // Built anew for each request, so a test can switch surfRankWithOwn between two of them.
  game.on("getSurfRankData", [state](Peer& peer, const Json&) { peer.send(surfRankData(*state)); });
}

}  // namespace support
