#pragma once
// The settings window's texts in one language.
#include <string>
#include <string_view>

struct SettingsTexts {
  std::string_view language, title, music, sounds, image, keyboard, pixel, native, account, secure,
      logOffTitle, logOffMessage, yes, no, redeem, redeemButton, links, support, discordTitle, discordMessage,
      letsGo, mailTitle, mailBefore, mailAfter, send, legal, privacy, terms, redirectTitle, redirectMessage,
      rate, credits, developedWith, by, restartTitle, restartMessage, ok;
};

// The row of that language code; EN-US for a code without one.
const SettingsTexts& settingsTexts(std::string_view language);
// The credit line's studio part: the language's preposition and the name, TR the name first.
std::string studioLine(const SettingsTexts& texts, std::string_view studio);
