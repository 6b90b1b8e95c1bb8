#pragma once
// The chat keyboard the world and the trade share: 160 characters, the line
// left by a cancel kept under "overWorldChat" for either, and the "uChat"
// messages of its opening, its line and its closing without one.
#include <functional>
#include <string>

#include "platform/json.h"

namespace chat_keyboard {

inline constexpr int maxCharacters = 160;

struct Options {
  Json fields = Json::object();                        // put into every "uChat" besides `userId`
  std::function<void(bool typing)> showTyping{};       // the player's typing indicator
  std::function<void(const std::string& line)> say{};  // a line that is not empty
  std::function<void()> onCancel{};                    // closed without Enter, before its "uChat"
  std::function<void()> onClosed{};                    // after either, `isTyping` already false
};

// Opens the keyboard, the typing indicator on and "uChat" {`typing`} sent.
void open(Options options);
// "uChat" with the player's `userId` and these fields.
void send(Json fields);

}  // namespace chat_keyboard
