#pragma once
#include <string_view>

// The texts of the title screen and its e-mail login popup in one language.
struct RegisterTexts {
  std::string_view language, newGame, continueGame, loginTitle, emailLabel, codeTitle, codeLabel, cancel,
      confirm;
  std::string_view noEmail, refusedEmail, codeSent, codeInvalid, codeExpired;
};

// The texts in that language; "EN-US" for one the screen does not know.
const RegisterTexts& registerTexts(std::string_view language);
