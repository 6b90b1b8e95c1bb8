#pragma once
// Account securing, second window: the code the server mailed completes the
// securing; the address goes into `preferences` only once it is confirmed.
#include <functional>
#include <memory>
#include <string>

#include "data/screens.h"
#include "menu/settings/entry_window.h"
#include "module/net/socket_manager.h"

struct EnterCodeOptions {
  std::function<void()> whenDone{};
  std::function<void()> afterSecuring{};
  std::string email{};  // the address the code was sent to
};

class enter_code final : public Menu,
                         public EnterCodeOptions,
                         public std::enable_shared_from_this<enter_code> {
 public:
  static constexpr int codeLength = 6;

  static void init(EnterCodeOptions options);
  static std::shared_ptr<enter_code> current();
  ~enter_code() override;

  // Sends a code of exactly six characters, else says it is invalid.
  void completeRegister();
  // The reply to "registerCompleteEmail".
  void registerComplete(const Json& reply);
  void remove() override;

  std::string token;
  std::unique_ptr<entry_window> window;

 private:
  explicit enter_code(EnterCodeOptions options) : EnterCodeOptions(std::move(options)) {}
  void build();
  void openKeyboard();
  void secured();

  bool open = false;
  HandlerToken replyHandler;
};
