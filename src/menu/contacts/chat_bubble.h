#pragma once
// One message of the private chat: a white bubble with the time of day and
// the text, pointing right for the player's own messages and left for the
// other player's.
#include <memory>
#include <string>
#include <string_view>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// Dates and times in the chat's grey.
std::string inGrey(std::string_view text);
// The time of day of a message's `date` ("YYYY-MM-DD HH:MM..."): "HH:MM", or "" when too short.
std::string messageTime(const Json& message);

struct ChatBubbleOptions {
  Json contactsData = Json::object();  // the selected player
  Json message = Json::object();       // the chat message record
  double x = 0;
  double y = 0;
  double width = 0;
};

class chat_bubble final : public ChatBubbleOptions {
 public:
  static constexpr const char* tailRight = "menu/contacts/panel_chat/bubble_end_right.png";
  static constexpr const char* tailLeft = "menu/contacts/panel_chat/bubble_end_left.png";

  static std::unique_ptr<chat_bubble> create(ChatBubbleOptions options, platform::Group& parent);
  ~chat_bubble();
  chat_bubble(const chat_bubble&) = delete;
  chat_bubble& operator=(const chat_bubble&) = delete;

  // The height a bubble of that width gives the message, worked out without building it.
  static double heightFor(const Json& message, double width);
  bool isOwn() const;
  // The bubble's extent, from its top to the bottom of its box.
  double height() const;
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  platform::Image* tail = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> timeText;
  std::unique_ptr<pixel_font_box::TextBox> messageText;

 private:
  explicit chat_bubble(ChatBubbleOptions options) : ChatBubbleOptions(std::move(options)) {}
  void build(platform::Group& parent);
};
