#pragma once
// The redeem-code popup: the server checks a typed code and grants what it
// stands for; currencies are credited on the device, every reward is shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "menu/settings/entry_window.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/timer.h"

struct RedeemCodeOptions {
  std::function<void()> onEnd{};       // whenever the popup closes
  std::optional<std::string> token{};  // absent until the keyboard's Enter gives a text
  std::string input = ". . . . . .";
  double width = 110;
  double height = 87;
};

class redeem_code_popup final : public Menu,
                                public RedeemCodeOptions,
                                public std::enable_shared_from_this<redeem_code_popup> {
 public:
  static constexpr double replyWaitMs = 15000;

  static std::shared_ptr<redeem_code_popup> call(RedeemCodeOptions options);
  // The tablet's D-Aroz and Roduv counters while it is open.
  static std::function<void(const std::string& text)>& moneyText1();
  static std::function<void(const std::string& text)>& moneyText2();
  ~redeem_code_popup() override;

  void confirm();
  void redeemResponse(const Json& reply);
  void remove() override;
  bool isOpen() const { return open; }
  bool isWaiting() const { return blocker != nullptr; }

  std::string language;
  std::unique_ptr<entry_window> window;
  std::unique_ptr<class_touch_blocker> blocker;

 private:
  explicit redeem_code_popup(RedeemCodeOptions options) : RedeemCodeOptions(std::move(options)) {}
  void build();
  void openKeyboard();
  void closeByPlayer();
  void credit(const Json& rewards);
  void showReward(Json rewards, size_t index);
  void giveUp();

  bool open = false;
  bool granting = false;  // from a success until the last grant popup closed
  HandlerToken replyHandler;
  platform::ScopedTimer waitTimer;
};
