// The duel requests with their numbering.
#include "scene/battle/duel_requests.h"

#include <string>

namespace duel_requests {
namespace {

// Without action data the member is left out altogether, so a bare request carries just `action`
// and `space`.
Json request(const char* action, Json actionData = nullptr) {
  Json message = {{"action", action}, {"space", "duel"}};
  if (!actionData.is_null()) message["actionData"] = std::move(actionData);
  return message;
}

// The outer action is "actionDuel" for every move; the `action` inside the data tells which move
// it is. attack(2, 1, 3) goes out with source 1, target 0 and index 3.
Json actionDuel(Json actionData) {
  return request("actionDuel", std::move(actionData));
}

// For participants' positions only: 1 becomes 0. Passing a party or attack slot through it would
// pick the neighbouring one.
int sent(int position) {
  return position - 1;
}

}  // namespace

Json attack(int source, int target, int attackSlot) {
  return actionDuel(
      {{"action", "attack"}, {"source", sent(source)}, {"target", sent(target)}, {"index", attackSlot}});
}

Json swap(int source, int partySlot, bool onDefeat) {
  Json data = {{"action", "swap"}, {"source", sent(source)}, {"index", partySlot}};
  // The key is added only when true; it is never sent as false.
  if (onDefeat) data["onDefeat"] = true;
  return actionDuel(std::move(data));
}

Json item(int source, int activeSlot, long long itemId) {
  return actionDuel(
      {{"action", "item"}, {"source", sent(source)}, {"index", activeSlot}, {"itemId", itemId}});
}

Json capture(int source, int target, long long itemId) {
  return actionDuel(
      {{"action", "capture"}, {"source", sent(source)}, {"target", sent(target)}, {"itemId", itemId}});
}

Json run(int source, bool init) {
  Json data = {{"action", "run"}, {"source", sent(source)}};
  if (init) data["init"] = true;
  return actionDuel(std::move(data));
}

Json giveup(int source) {
  return actionDuel({{"action", "giveup"}, {"source", sent(source)}});
}

// Shares its action with resumeNext and resume. The key `initIndex` marks the first pick, and the
// slot is not shifted, so 0 arrives as 0.
Json resumeFirstPick(int source, int partySlot) {
  return request("resumeDuel", {{"initIndex", partySlot}, {"userIndex", sent(source)}});
}

Json resumeNext(int source, int partySlot) {
  return request("resumeDuel", {{"nextIndex", partySlot}, {"userIndex", sent(source)}});
}

Json resume() {
  return request("resumeDuel");
}

Json onBotSwap() {
  return request("onBotSwap");
}

Json continueAfterDuel() {
  return request("continueAfterDuel");
}

Json spectatorLeave(const Json& hostId, const Json& userId) {
  Json message = request("spectatorLeave", {{"action", "spectatorLeave"}, {"userId", userId}});
  // The host goes beside `actionData`, whereas the user's id is inside it.
  message["hostId"] = hostId;
  return message;
}

Json spectatorEmote(const Json& userId, const Json& hostId, int emojiNum, const std::string& userName) {
  Json message = request(
      "spectatorEmote",
      {{"action", "spectatorEmote"}, {"emojiNum", emojiNum}, {"userName", userName}, {"userId", userId}});
  // The user's id is sent twice, inside the action data and at the top level.
  message["userId"] = userId;
  if (!hostId.is_null()) message["hostId"] = hostId;
  return message;
}

}  // namespace duel_requests
