#pragma once
// The language popup: twelve flags; a choice is sent to the server, becomes
// the player's `user_language` at once and the opener redraws its texts.
// The backdrop and Escape close it without a change.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "menu/first_customization/popup_shell.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"

// A screen that opens the language popup.
class LanguagePopupOwner {
 public:
  virtual ~LanguagePopupOwner() = default;
  virtual void refreshLanguage() = 0;
};

struct LanguagePopupOptions {
  LanguagePopupOwner* selfRef = nullptr;  // the opener keeps itself alive while the popup is open
};

class language_popup final : public popup_shell,
                             public LanguagePopupOptions,
                             public std::enable_shared_from_this<language_popup> {
 public:
  static constexpr double width = 108;
  static constexpr double height = 96;
  // The codes on the flags, in their order.
  static constexpr std::array<std::string_view, 12> codes{"EN",    "DE",    "ES", "FR", "IT", "NL",
                                                          "PT-PT", "PT-BR", "RU", "SV", "PL", "TR"};

  static std::shared_ptr<language_popup> create(LanguagePopupOptions options);
  ~language_popup() override;
  language_popup(const language_popup&) = delete;
  language_popup& operator=(const language_popup&) = delete;

  // The language a flag stands for: its code, "EN" being "EN-US".
  static std::string languageOf(std::string_view code);
  // The flag an opener shows for a stored language: "EN-US" shows "EN".
  static std::string flagImage(std::string_view language);

  // Chooses the flag with that code: sent, stored, the opener told, closed.
  void choose(std::string_view code);
  // Only the first call does anything.
  void remove() override;

  std::unique_ptr<class_box> whiteBox;
  std::array<std::unique_ptr<class_button>, 12> flags;
  std::array<std::unique_ptr<pixel_font_box::TextBox>, 12> labels;

 private:
  explicit language_popup(LanguagePopupOptions options) : LanguagePopupOptions(std::move(options)) {}
  void build();
  void makeFlags();
};
