#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/json.h"

// What a dialog text calls back with: nothing (the text ended or was closed),
// the yes (true) or no (false) of the dialog box, or the number (from 1) of the
// speech bubble's chosen answer.
using DialogAnswer = std::variant<std::monostate, bool, int>;
using DialogCallback = std::function<void(const DialogAnswer& answer)>;

// The two answers of the dialog box; placeholders of convertText allowed.
struct DialogActionData {
  std::string answer1{};
  std::string answer2{};
};

// The options of `loadText`, shared by the dialog box and the speech bubbles
// so that a caller may hand the same line to either. Each reads its own
// fields and ignores the others.
struct DialogOptions {
  std::string text{};
  DialogCallback callback{};
  bool tapStop = false;
  bool fixBox = false;
  double hideTime = 0;  // ms
  std::string name{};
  // ---- the dialog box ----
  std::optional<DialogActionData> actionData{};
  std::optional<double> showX{};  // the speaker, in layout units of the screen
  std::optional<double> showY{};
  // ---- the speech bubbles ----
  std::vector<std::string> answers{};
  bool answer2Blocked = false;
  Json duelRequest{};  // a duel or trade request record; null when none
  bool hasButton = false;
  double startTime = 0;  // ms
  bool autoAdvance = false;
  std::optional<int> autoAdvanceTime{};  // frames
  std::string direction{};
  int npcNum = 0;
  bool literal = false;  // text another player typed: shown without markup
  Json initPager{};
};
