#pragma once
// What the battle screen asks of the battle modules still to come: the status
// panels, the command menu, the attack module's clean-up, the emotes, the
// result screen, and the screen operations that play steps and spectating.
// Each slot stays empty until its module fills it; an empty slot does nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/json.h"

struct DuelView;
class vivo;
namespace platform {
class Group;
}
namespace battle_screen {
struct Layers;
}

namespace battle_slots {

// One status panel per side ("player" or "enemy").
struct Panels {
  std::function<void(std::string_view side, platform::Group* parent, const DuelView& view)> create;
  std::function<void(std::string_view side, std::string_view mode)> fade;  // "in": over 500 ms
  std::function<void(std::string_view side)> refresh;
  std::function<void(std::string_view side)> directFill;
  std::function<void(std::string_view side)> fill;
  std::function<void(std::string_view side)> refreshIcons;
  std::function<void(std::string_view side)> remove;
};

// The own side's command menu; never made for a spectator.
struct Commands {
  std::function<void(const DuelView& view)> create;
  std::function<void(std::string_view mode)> fadeMain;  // "in", "outHalf", "out"
  std::function<void()> initSwap;                       // the first pick's party list
  std::function<void()> normalizeRun;                   // the Run button leaves its first-pick form
  std::function<bool()> autoSwapButtonRemove;           // takes the party list away; whether it showed
  std::function<void()> fadeOutRun;
  std::function<void()> checkFadeIn;
  std::function<void()> clearCatchCooldown;
  std::function<void()> remove;
  std::function<void(std::string_view mode)> checkTrapped;  // "on", or "off" from the own panel
};

// The attack module: its lasting environment displays and the running choreography.
struct Attacks {
  std::function<void()> clearEnvironment;
  std::function<void()> stop;
  std::function<void()> remove;
  // The screen's layers and duel, at set-up.
  std::function<void(const battle_screen::Layers& layers, DuelView& view)> setUp;
  // A side's new evo sprite ("player" or "enemy").
  std::function<void(std::string_view side, vivo* sprite)> evoSprite;
};

// The emote block in the battle and the emotes shown.
struct Emotes {
  std::function<void(platform::Group* emoteGroup, bool spectator)> create;
  std::function<void()> remove;  // the shown emotes with their timers, then the block
  std::function<void(std::string_view mode)> fadeEmojiBlock;
};

// What the result screen is opened with after a decided duel.
struct ResultOptions {
  std::string playerDefeat{};  // the losing position as text, or "drawn"
  Json updateData{};           // `leveling` at the own position
  Json duelMoney{};
  std::function<void()> callback{};
};

// The screen operations of step playback, the sync and spectating.
struct Steps {
  std::function<void(const Json& resultTable)> action;
  std::function<void(const Json& push)> duelSync;
  std::function<void(const std::string& name, const Json& resultTable)> userLeft;
  std::function<void(const Json& push)> updateCatchChance;
  std::function<void(const Json& push)> setCatchCooldown;
  std::function<void()> updateSpectators;
  std::function<void(const Json& emojiNum, const std::string& userName, const Json& userId)> spectatorEmote;
  std::function<void()> spectatorJoin;
  std::function<void(const ResultOptions& options)> openResult;
  // The catch screen of the caught evo's record; its dismissal calls `onClose`.
  std::function<void(const Json& evo, std::function<void()> onClose)> openCatch;
};

struct Slots {
  Panels panels;
  Commands commands;
  Attacks attacks;
  Emotes emotes;
  Steps steps;
};

Slots& slots();
// Every slot empty again (tests).
void resetSlots();

}  // namespace battle_slots
