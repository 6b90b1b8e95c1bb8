#pragma once
// The report popup of the ID card: the choice of three reasons (the third
// typed in its own entry), the final panel with the chosen reason and "Send
// Report", and the thank-you state, in which it opens while a report of the
// player about the shown player is open.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "menu/contacts/user_box.h"
#include "menu/report_popup/report_reason.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"
#include "platform/timer.h"

class id;

struct ReportPopupOptions {
  Json customizationData = Json::object();  // the reported player's look; its user_id is reported
  std::string userName{};
  Json reportInfo{};  // given: the popup opens in its result state
  std::weak_ptr<id> idRef{};
  std::function<void()> changeReportButtonIcon{};
  std::function<void()> onRemoveCallback{};
  std::function<void()> onCancel{};  // the backdrop or Escape closed it
  std::string background = "black";
};

class report_popup final : public Menu,
                           public ReportPopupOptions,
                           public std::enable_shared_from_this<report_popup> {
 public:
  static constexpr double answerWait = 15000;
  enum class State { choice, entry, final, sending, result };

  static std::shared_ptr<report_popup> init(ReportPopupOptions options, platform::Group* parent = nullptr);
  // Fills the ID card's report slot.
  static void install();
  // What goes out as `reason` for reason 1 or 2: its EN-US text in every language.
  static std::string sentReason(int reason);

  // As a tap on the third reason: the popup hides behind the free-text entry.
  void openEntry();
  void transform(int reason);
  void transform(const std::string& typed);
  void showResult();
  void remove() override;
  bool isOpen() const { return open; }
  State state() const { return current; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> choicePanel;
  std::unique_ptr<class_box> finalPanel;
  std::unique_ptr<class_box> resultPanel;
  platform::Group* header = nullptr;  // the icon, the title and the player row
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<class_box> playerRow;
  AvatarWindow avatar;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> selectText;
  std::vector<std::unique_ptr<class_box>> reasonBoxes;
  std::unique_ptr<pixel_font_box::TextBox> reasonLabel;
  std::unique_ptr<pixel_font_box::TextBox> reasonText;
  std::unique_ptr<class_button> sendButton;
  std::unique_ptr<class_touch_blocker> sendBlocker;
  std::unique_ptr<class_box> bubble;
  std::unique_ptr<pixel_font_box::TextBox> messageText;
  std::shared_ptr<report_reason> entry;
  std::string reason;  // what goes out

 private:
  explicit report_popup(ReportPopupOptions options) : ReportPopupOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeHeader();
  void makeReasons();
  void showFinal(const std::string& shown);
  std::unique_ptr<class_box> makePanel(double height, double centreDrop);
  void moveHeader(const class_box& panel);
  void send();
  void answered(const Json& reply);
  void cancel();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  State current = State::choice;
  HandlerToken reply;
  platform::ScopedTimer waitTimer;
  platform::Subscription onKeyEvent;
};
