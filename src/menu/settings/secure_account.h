#pragma once
// Account securing, first window: the player types an e-mail address, the
// server mails a code to it, and the code window takes over.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/settings/entry_window.h"

struct SecureAccountOptions {
  std::function<void()> whenDone{};       // each close, whatever closed it
  std::function<void()> afterSecuring{};  // once, after a confirmed code
};

// The texts of both securing windows in one language.
struct SecuringTexts {
  std::string_view language, title, emailLabel, cancel, noEmail, codeTitle, codeLabel, confirm, codeSent,
      codeInvalid, codeExpired, secured;
};
const SecuringTexts& securingTexts(std::string_view language);

class secure_account final : public Menu,
                             public SecureAccountOptions,
                             public std::enable_shared_from_this<secure_account> {
 public:
  static constexpr int maxCharacters = 36;

  // Opens the e-mail window (one at a time), listed on `menus` over the hidden others.
  static void init(SecureAccountOptions options);
  // The e-mail window while it is open.
  static std::shared_ptr<secure_account> current();
  ~secure_account() override;

  // Checks the address, asks for a code and opens the code window.
  void confirmSecuring();
  // Takes the typed text, lower-cased.
  void typed(const std::string& text);
  void remove() override;

  std::string email;
  std::unique_ptr<entry_window> window;

 private:
  explicit secure_account(SecureAccountOptions options) : SecureAccountOptions(std::move(options)) {}
  void build();
  void openKeyboard();

  bool open = false;
  bool codeOpen = false;
};
