#pragma once
// The private chat panel: for a contact the conversation under a header row,
// with day labels and a typing bubble; for a pending request a card that
// sends, cancels, rejects or accepts it. Bubbles are placed from their
// texts' measures and built as they come near the view.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/contacts/chat_bubble.h"
#include "menu/contacts/user_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/row_window.h"
#include "module/gui/scrollView.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// A message's day ("YYYY-MM-DD...") as that interface language writes it; "" when too short.
std::string dayLabel(std::string_view date, std::string_view language);

struct PanelChatOptions {
  Json contactsData = Json::object();  // the contacts screen's records (not read)
  double x = 0;
  double y = 0;
  double width = 120;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0;
};

class panel_chat final : public PanelChatOptions {
 public:
  static std::unique_ptr<panel_chat> init(PanelChatOptions options, platform::Group& parent);
  ~panel_chat();
  panel_chat(const panel_chat&) = delete;
  panel_chat& operator=(const panel_chat&) = delete;

  void setPosition(double x, double y, double anchorX, double anchorY);
  // Selects the record (none: the kept one) and loads its conversation.
  void setSelection(std::optional<Json> record = std::nullopt);
  // Draws a "getUserMessages" reply for the selected player in place of the last load.
  void showMessages(const Json& reply);
  void remove();

  Json selectedData{};
  bool preventEsc = false;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<user_box> userBox;
  platform::Handle<::scrollView> messageArea;
  std::vector<Json> messages;                                            // of the current load, oldest first
  lazy_rows<chat_bubble> bubbles;                                        // one a message
  std::map<size_t, std::unique_ptr<pixel_font_box::TextBox>> dayLabels;  // by the message they stand above
  std::unique_ptr<class_box> typingBubble;
  platform::Image* typingTail = nullptr;
  std::unique_ptr<class_box> requestCard;
  std::unique_ptr<class_box> requestTitleBar;
  std::unique_ptr<pixel_font_box::TextBox> requestTitle;
  std::unique_ptr<class_box> requestAvatarBox;
  AvatarWindow requestAvatar;
  std::unique_ptr<pixel_font_box::TextBox> requestName;
  std::vector<std::unique_ptr<class_button>> requestButtons;

 private:
  explicit panel_chat(PanelChatOptions options) : PanelChatOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void onMessagePush(const Json& push);
  void clearLoad();
  void drawConversation();
  // Where each bubble stands, its day label included; notes the bubbles' places.
  std::vector<RowSpan> placeMessages();
  std::unique_ptr<chat_bubble> makeBubble(size_t index, platform::Group& layer);
  void makeTypingBubble();
  void openKeyboard();
  void drawRequestCard();
  void makeRequestButton(const std::string& title, const std::string& icon, const std::string& action,
                         double top);
  void openIdCard();

  struct BubblePlace {
    double top = 0;
    bool newDay = false;  // a day label stands above it
  };
  std::vector<BubblePlace> places;  // by message
  HandlerToken messagesReply;
  HandlerToken messagePush;
  HandlerToken idReply;
};
