// The game server's settings answers and the settings variation of the player.
#include "support/settings_server.h"

#include <string>

#include "support/link_server.h"
#include "support/world.h"

namespace support {
namespace {

Json link(const std::string& name) {
  const std::string target = name == "facebook" ? "file:///etc/passwd" : "http://127.0.0.1/" + name;
  return {{"action", "getGameLink"}, {"link", target}};
}

Json completeReply(std::string_view token) {
  Json reply = {{"action", "registerCompleteEmail"}};
  // With codeNoMessage none of the branches writes a result, so the reply has no `result_msg` and
  // the caller leaves the account as it was.
  if (token == codeWrong)
    reply["result_msg"] = "token_wrong";
  else if (token == codeExpired)
    reply["result_msg"] = "token_expired";
  else if (token != codeNoMessage)
    reply["result_msg"] = "success";
  return reply;
}

Json redeemReply(std::string_view code) {
  // The 500 of item 16 is also written in the "redeemCode" handler, which applies it to the
  // inventory; change both together.
  if (code == redeemGold)
    return {{"action", "redeemResponse"},
            {"success", true},
            {"rewardList",
             {{{"id", 16}, {"amount", 500}, {"type", "item"}},
              {{"id", 0}, {"amount", 1}, {"type", "evo"}, {"evo_id", redeemedEvo}},
              {{"id", 2}, {"amount", 3}, {"type", "item"}}}}};
  const std::string reason = code == redeemWrong       ? "wrongCode"
                             : code == redeemLocked    ? "userLocked"
                             : code == redeemOddReason ? "somethingNew"
                                                       : "codeMissing";
  return {{"action", "redeemResponse"}, {"success", false}, {"reason", reason}};
}

void credit(World& world, long long itemId, long long amount) {
  // Adds to rows that already exist: without a row for the item nothing is credited, and two rows
  // for it would both grow.
  for (Json& row : world.player()["inventory"])
    if (json::getInt(row, "item_id") == itemId) row["quantity"] = json::getInt(row, "quantity") + amount;
}

}  // namespace

// The handlers keep a reference to `world`, so it must outlive their use by the server.
void installSettingsServer(LinkServer& game, World& world) {
  game.on("getGameLink", [](Peer& peer, const Json& message) {
    const std::string name = json::getString(message, "linkName");
    peer.send(link(name));
    if (name == "instagram") peer.send(link("unsolicited"));
  });
  game.on("updateSettings", [&world](Peer&, const Json& message) {
    // The record replaces the stored one whole, so a key the client leaves out is gone; data that
    // is not an object is ignored.
    if (const Json* record = json::find(message, "data"); record != nullptr && record->is_object())
      world.player()["preferences"] = *record;
  });
  game.on("logOff", [](Peer&, const Json&) {});
  game.on("registerEmail", [](Peer&, const Json&) {});
  game.on("registerCompleteEmail", [&world](Peer& peer, const Json& message) {
    const Json reply = completeReply(json::getString(message, "token"));
    // Set before the reply goes out, so whoever acts on the answer finds the account already
    // secured.
    if (json::getString(reply, "result_msg") == "success") world.player()["accountSecured"] = true;
    peer.send(reply);
  });
  game.on("redeemCode", [&world](Peer& peer, const Json& message) {
    const std::string code = json::getString(message, "code");
    // Returns before the credit and the reply, so the inventory stays as it was.
    if (code == redeemSilent) return;
    if (code == redeemGold) credit(world, 16, 500);
    peer.send(redeemReply(code));
  });
}

// Changes the given world in place and returns that same one, so the call can be nested in
// another.
World& withSettingsRecord(World& world) {
  world.player()["preferences"] = {
      {"user_language", "EN-US"},  {"music_on", false}, {"music_volume", 0.4}, {"sound_volume", 0},
      {"keyboard_language", "DE"}, {"email", ""},       {"favourite_tile", 7}};
  world.player()["accountSecured"] = false;
  return world;
}

}  // namespace support
