// The command menu: its making, its fades, the attack buttons and its removal.
#include "scene/battle/buttons/buttons.h"

#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/buttons/buttons_parts.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/duel_view.h"

namespace buttons {
namespace {

// Keeps the menu of the running battle behind one static pointer and builds, fades and tears down
// its parts. create() stores the menu first, because the parts helpers it then calls read it back
// through open(). The attack buttons wait until the first checkFadeIn(). A chosen attack fades the
// menu to half and then sends its request. fadeMain can therefore be entered again from inside
// itself when a queued attack fires, and fadeRound lets the outer call notice. install() connects
// the menu to the battle's slots.
constexpr double catcherTop = 0.2;  // the touch catcher covers the lower 80 % of the screen
constexpr double attackWidth = 76;
constexpr double attackHeight = 25;
constexpr double attackGapX = 5;
constexpr double attackGapY = 2;
constexpr double attackBottom = 2;

std::unique_ptr<Menu>& current() {
  static std::unique_ptr<Menu> menu;
  return menu;
}

platform::Group* layer(platform::Group* parent) {
  return platform::newGroup(parent);
}

// The catcher is not drawn but still takes touches, so a finished tap on it lets go of a queued
// attack. The listener asks for the open menu at each touch instead of holding a reference to this
// one.
void makeTouchCatcher(Menu& menu) {
  platform::Rect* catcher = platform::newRect(menu.mainGroup.get(), 0, parts::height() * catcherTop,
                                              parts::width(), parts::height() * (1 - catcherTop));
  catcher->anchorX = catcher->anchorY = 0;
  catcher->isVisible = false;
  catcher->isHitTestable = true;
  catcher->addTouchListener([](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended)
      if (Menu* open = parts::open())
        for (const auto& attack : open->attacks)
          if (attack) attack->clearQueue();
    return true;
  });
  menu.touchCatcher = catcher;
}

// yPosition is the button's bottom edge, since anchorY is 1. The item counter goes on Bag alone,
// and not in wild duels; parts::wild() reads the open menu, so its view must already be set.
std::unique_ptr<buttonsMain> sideButton(Menu& menu, const char* label, bool right, double row,
                                        std::function<void()> onEnded) {
  return buttonsMain::create({.theType = right ? "right" : "left",
                              .theText = label,
                              .xPosition = right ? parts::width() : 0,
                              .yPosition = row,
                              .anchorX = right ? 1.0 : 0.0,
                              .anchorY = 1,
                              .onEnded = std::move(onEnded),
                              .itemCounter = std::string_view(label) == "Bag" && !parts::wild(),
                              .duelView = menu.view},
                             menu.mainGroup.get());
}

// Swap on the left; Run, Leave and Bag on the right by the opponent's type.
void makeSideButtons(Menu& menu) {
  // Without items there is no Bag, so an evo duel's Run moves to the centre row. With items, Bag
  // sits at height - 40 and Run at height - 8, 32 units apart.
  const bool noItems = json::getBool(menu.view->duel, "noItems");
  menu.swap = sideButton(menu, "Swap", false, parts::centreRow(), parts::tapSwap);
  const std::string& type = menu.opponentType;
  if (type == "evo")
    menu.run = sideButton(menu, "Run", true, noItems ? parts::centreRow() : parts::lowerRow(), parts::tapRun);
  if (type == "human") menu.giveup = sideButton(menu, "Leave", true, parts::lowerRow(), parts::tapLeave);
  if (!noItems)
    menu.bag =
        sideButton(menu, "Bag", true, type == "npc" ? parts::lowerRow() : parts::upperRow(), parts::tapBag);
}

// The side buttons a fade reaches by the opponent's type.
std::vector<buttonsMain*> sideButtons(Menu& menu) {
  // The list can hold null pointers, for example Bag in a duel without items, so the caller must
  // test each entry.
  std::vector<buttonsMain*> list;
  // While Back is showing, the party list is open and Swap is left out, so a fade does not bring
  // it up as well.
  const bool backShown = menu.back && menu.back->opacity() > 0;
  if (!backShown) list.push_back(menu.swap.get());
  if (menu.opponentType == "evo") list.push_back(menu.run.get());
  if (menu.opponentType == "human") list.push_back(menu.giveup.get());
  list.push_back(menu.bag.get());
  return list;
}

// Lays the slots out in two rows: 1 and 2 above, 3 and 4 below, with the odd ones on the left.
// Centres lie (5 + 76) / 2 = 40.5 units either side of the middle, which leaves the 5 unit gap.
// The lower row's centre is at height - 14.5 and the upper row's at height - 41.5.
void makeAttackButtons(Menu& menu) {
  const double middle = parts::width() / 2;
  const double lowerY = parts::height() - attackBottom - attackHeight / 2;
  for (int slot = 1; slot <= 4; ++slot) {
    const bool right = slot % 2 == 0;
    const bool lower = slot > 2;
    menu.attacks[static_cast<size_t>(slot) - 1] = buttonsAtk::create(
        {.id = slot,
         .onEnded =
             [](int chosen) {
               // The fade comes before the request and locks the four buttons, so a second tap
               // cannot send another attack.
               fadeMain("outHalf");
               parts::send(duel_requests::attack(parts::ownPosition(), parts::foePosition(), chosen));
             },
         .xPosition = middle + (right ? 1 : -1) * (attackGapX + attackWidth) / 2,
         .yPosition = lower ? lowerY : lowerY - attackHeight - attackGapY,
         .duelView = menu.view},
        menu.mainGroup.get());
  }
}

}  // namespace

namespace parts {

Menu* open() {
  return current().get();
}

const Json* own() {
  const Menu* menu = open();
  return menu != nullptr ? menu->view->player() : nullptr;
}

// Null when there is no menu, no own player in the duel or no active evo; callers must test for
// it.
const Json* ownActive() {
  const Json* user = own();
  return user != nullptr ? DuelView::activeEvo(*user) : nullptr;
}

const Json* foeActive() {
  const Menu* menu = open();
  const Json* user = menu != nullptr ? menu->view->opponent() : nullptr;
  return user != nullptr ? DuelView::activeEvo(*user) : nullptr;
}

bool wild() {
  const Menu* menu = open();
  return menu != nullptr && menu->view->wild();
}

// Without a menu the position is 0, as it is for foePosition().
int ownPosition() {
  const Menu* menu = open();
  return menu != nullptr ? menu->view->playerActorId : 0;
}

int foePosition() {
  const Menu* menu = open();
  return menu != nullptr ? menu->view->opponentActorId : 0;
}

void send(Json request) {
  client::send(std::move(request));
}

double width() {
  return data().displayWidth;
}
double height() {
  return data().displayHeight;
}
double upperRow() {
  return height() - 40;
}
double centreRow() {
  return height() - 20;
}
double lowerRow() {
  return height() - 8;
}

}  // namespace parts

Hooks& hooks() {
  static Hooks instance;
  return instance;
}

const Menu* menu() {
  return parts::open();
}

bool& itemUseSent() {
  static bool sent = false;
  return sent;
}

// The menu keeps a pointer to the view, so the view must outlive it. An earlier menu is removed
// first, which makes a repeated call start afresh.
void create(const DuelView& view) {
  remove();
  // Stored before anything is built, since parts::wild() and the other helpers look the menu up
  // through current().
  current() = std::make_unique<Menu>();
  itemUseSent() = false;
  Menu& menu = *current();
  menu.view = &view;
  const Json* opponent = view.opponent();
  // With no opponent the type is empty, and then neither Run nor Leave is made.
  menu.opponentType = opponent != nullptr ? json::getString(*opponent, "type") : "";
  platform::Group* root = platform::newGroup(nullptr);
  // Scaling the root alone scales every layer below it, so positions inside are given in unscaled
  // display units.
  root->xScale = root->yScale = data().scaleN;
  menu.root = root;
  menu.mainGroup = layer(root);
  menu.catchGroup = layer(root);
  menu.catchGroup->isVisible = false;
  menu.partyGroup = layer(root);
  menu.bagGroup = layer(root);
  makeTouchCatcher(menu);
  if (parts::wild()) parts::makeCatchControls(menu);
  makeSideButtons(menu);
  parts::makeParty(menu);
}

void fadeMain(std::string_view mode) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  // Remembers this call's number. If a queued attack fires during the loop below, the nested
  // fadeMain raises the counter and the two no longer match.
  const int round = ++menu->fadeRound;
  // This fade sets new opacities, so a later checkTrapped("off") must not undo a dimming that is
  // already gone.
  menu->trappedDimmed = false;
  parts::restCatchButtons(*menu);
  for (buttonsMain* side : sideButtons(*menu))
    if (side != nullptr) side->fade(mode);
  // The party list fades with Back only while Back shows; a closed list stays hidden even on "in".
  if (menu->back && menu->back->opacity() > 0) {
    menu->back->fade(mode);
    for (const auto& member : menu->party) member->fade(mode);
  }
  // Items on their way out are left alone, so an "in" does not bring them back.
  if (!menu->itemsClosing)
    for (const auto& item : menu->items) item->fade(mode);
  for (const auto& attack : menu->attacks) {
    if (attack) attack->fade(mode);
    // A queued attack fired while fading in: the menu stays half-faded.
    if (menu->fadeRound != round) break;
  }
  // "outHalf" leaves the catch controls as they are; "in" shows them and other modes hide them.
  if (parts::wild() && mode != "outHalf") menu->catchGroup->isVisible = mode == "in";
}

void checkFadeIn() {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  // The four buttons are made together, so the first one stands for all of them.
  if (!menu->attacks[0]) makeAttackButtons(*menu);
  fadeMain("in");
}

void updateValues() {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  for (const auto& attack : menu->attacks) {
    if (!attack) continue;
    // Comes first because it may fire the queued attack. The half fade then locks the buttons, and
    // the later checks return early.
    attack->enCheck();
    attack->dmgCheck();
    attack->hoardCheck();
  }
}

void cleanAtkButtons() {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  for (const auto& attack : menu->attacks) {
    if (!attack) continue;
    attack->attackSet = false;
    // The bar stays hidden until the next fade in loads the slot and shows its values again.
    if (attack->filler) attack->filler->isVisible = false;
  }
}

void checkTrapped(std::string_view mode) {
  Menu* menu = parts::open();
  platform::Group* swap = menu != nullptr && menu->swap ? menu->swap->group.get() : nullptr;
  if (swap == nullptr) return;
  // Run takes the same opacity as Swap, and Swap's opacity alone decides whether either changes.
  const auto set = [&](double alpha) {
    swap->alpha = alpha;
    if (menu->run && menu->run->group) menu->run->group->alpha = alpha;
  };
  // A half-faded or hidden Swap is not touched: at 0.5 or 0 the "on" does nothing and leaves the
  // flag unset, so "off" does nothing either.
  if (mode == "on" && swap->alpha >= 1) {
    set(0.5);
    menu->trappedDimmed = true;
  } else if (mode == "off" && menu->trappedDimmed && swap->alpha > 0 && swap->alpha < 1) {
    set(1);
    menu->trappedDimmed = false;
  }
}

void remove() {
  // Taking the menu out first makes open() return null during the teardown, so calls that arrive
  // meanwhile find no menu.
  std::unique_ptr<Menu> menu = std::move(current());
  if (!menu) return;
  if (menu->classPopup) menu->classPopup->remove();
  // The buttons go before the root, so each can take its own group off the display while its
  // parent still exists.
  menu->attacks = {};
  menu->party.clear();
  menu->items.clear();
  menu->swap.reset();
  menu->run.reset();
  menu->giveup.reset();
  menu->bag.reset();
  menu->back.reset();
  menu->catchButton.reset();
  menu->catchButtonPremium.reset();
  if (platform::Group* root = menu->root.get()) root->removeSelf();
}

void install() {
  battle_slots::Commands& slots = battle_slots::slots().commands;
  slots.create = create;
  slots.fadeMain = fadeMain;
  slots.initSwap = initSwap;
  slots.normalizeRun = normalizeRun;
  slots.autoSwapButtonRemove = autoSwapButtonRemove;
  slots.fadeOutRun = fadeOutRun;
  slots.checkFadeIn = checkFadeIn;
  slots.clearCatchCooldown = clearCatchCooldown;
  slots.remove = remove;
  slots.checkTrapped = checkTrapped;
  // The server's push carries the count in a field, so this slot needs a small adapter instead of
  // the plain function.
  battle_slots::slots().steps.setCatchCooldown = [](const Json& push) {
    setCatchCooldown(json::getNumber(push, "catchCoolDown"));
  };
  hooks().firstEvoReady = battle::firstEvoReady;
  hooks().fadeEmojiBlock = [](std::string_view mode) {
    ::hooks::callSlot(battle_slots::slots().emotes.fadeEmojiBlock, mode);
  };
}

}  // namespace buttons
