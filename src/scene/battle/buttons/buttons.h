#pragma once
// The command menu of the own side of a duel: the four attack buttons, the
// side buttons Swap, Run or Leave and Bag, the party list, the Bag's item
// row, Back, and in wild duels the catch controls. It turns taps into the
// duel requests and keeps the player from acting twice: after a command it
// fades out (or to half) until the server's "duelReady" opens it again.
// One menu serves one battle at a time; it is never made for a spectator.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_popup.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "scene/battle/buttons/buttonsAtk.h"
#include "scene/battle/buttons/buttonsBack.h"
#include "scene/battle/buttons/buttonsItem.h"
#include "scene/battle/buttons/buttonsMain.h"
#include "scene/battle/buttons/buttonsSwap.h"

struct DuelView;

namespace buttons {

// The catch button of one item (15, or 260 for the pro one) with its grey copy and quantity.
struct CatchButton {
  long long itemId = 0;
  platform::Handle<platform::Image> button{};
  platform::Handle<platform::Image> grey{};
  std::unique_ptr<pixel_font_box::TextBox> quantity{};
  bool pressed = false;
};

// What the menu holds while a battle runs.
struct Menu {
  const DuelView* view = nullptr;
  std::string opponentType;  // "evo", "npc", "duelist" or "human"
  platform::Handle<platform::Group> root;
  platform::Handle<platform::Group> mainGroup;
  platform::Handle<platform::Group> catchGroup;
  platform::Handle<platform::Group> partyGroup;
  platform::Handle<platform::Group> bagGroup;
  platform::Handle<platform::Rect> touchCatcher;
  std::unique_ptr<buttonsMain> swap;
  std::unique_ptr<buttonsMain> run;
  std::unique_ptr<buttonsMain> giveup;
  std::unique_ptr<buttonsMain> bag;
  std::array<std::unique_ptr<buttonsAtk>, 4> attacks;
  std::vector<std::unique_ptr<buttonsSwap>> party;
  std::unique_ptr<buttonsBack> back;
  std::vector<std::unique_ptr<buttonsItem>> items;
  bool itemsClosing = false;
  platform::Handle<platform::Container> catchButtonContainerGrey;
  std::optional<CatchButton> catchButton;
  std::optional<CatchButton> catchButtonPremium;
  std::optional<double> catchCoolDown;
  std::optional<double> catchCoolDownMax;
  std::shared_ptr<class_popup> classPopup;
  bool trappedDimmed = false;  // "on" dimmed Swap and Run; only "off" undoes that
  int fadeRound = 0;           // counts fadeMain calls, so a nested one shows
};

// What the battle screen sets on the menu.
struct Hooks {
  std::function<void(std::string_view side)> firstEvoReady;
  std::function<void(std::string_view mode)> fadeEmojiBlock;
};
Hooks& hooks();

// Fills the battle's command slots and the menu's hooks.
void install();
// The menu of the running battle, or nullptr.
const Menu* menu();

// Builds the menu from the duel; the battle hides it at once.
void create(const DuelView& view);
// "in", "out" or "outHalf" for every command control.
void fadeMain(std::string_view mode);
// The party list of a forced pick: "in" first to last, else out last to first.
void fadeKoSwap(std::string_view mode);
// The first pick: the party list marked as such, and a wild duel's Run.
void initSwap();
void normalizeRun();
void fadeOutRun();
// The retry overlays at the remaining times of the last sync.
void updateSwap(double remaining);
void updateRun(double remaining);
// Bag's counter and the two-item limit (duels that are not wild).
void updateItemsUsedTxt();
// Each attack button's cost, preview and hoard count; may fire the queue.
void updateValues();
// "on": a trapped own evo dims an open Swap and Run; "off" undoes only that.
void checkTrapped(std::string_view mode);
// The queue let go and the filler bars hidden (Run, a catch, an own swap).
void cleanAtkButtons();
void updateItemQuantity(long long itemId, double quantity);
// The quantity under the catch button of item 15 or 260, after a capture.
void updateCatchQuantity(long long itemId, double quantity);
// The four attack buttons on the first call, then the menu fades in.
void checkFadeIn();
// Takes the party list away; whether it was shown.
bool autoSwapButtonRemove();
// The catch cool-down from its count; none for a count of 0 or less.
void setCatchCooldown(double count);
void updateCatchCoolDown(double remaining);
void clearCatchCooldown();
void remove();
// Set while the own item request is under way: from its sending until the
// battle has played its result (or the server voided it); further items wait.
bool& itemUseSent();

}  // namespace buttons
