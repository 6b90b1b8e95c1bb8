#pragma once
// What the game-server client's chat pushes reach of the open trade screen
// (`tradeMenu` of `data`): the partner's lines and typing.
#include <string>
#include <string_view>

namespace platform {
class Sprite;
}

class TradeChat {
 public:
  virtual ~TradeChat() = default;
  // A line in the "left" (own) or "right" (partner's) bubble; nothing before the screen is built.
  virtual void callChatBubble(std::string_view side, const std::string& text) = 0;
  // The partner's typing indicator, or nullptr before the screen is built.
  virtual platform::Sprite* typingSpriteRight() = 0;
};
