// The command menu's party list: the first pick, the list the player opens
// with Swap and closes with Back, the forced pick, and what a pick sends.
#include <string>

#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/buttons/buttons_parts.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/duel_view.h"

namespace buttons {
namespace {

constexpr double listBottom = 42;  // the last party button's bottom above the centre row
constexpr double listStep = 26;

bool backShown(const Menu& menu) {
  return menu.back && menu.back->opacity() >= 1;
}

// Every party button fades out, last first; `done` after the last fade ends.
void partyOut(Menu& menu, std::function<void()> done = {}) {
  for (auto member = menu.party.rbegin(); member != menu.party.rend(); ++member)
    (*member)->fade("out",
                    std::next(member) == menu.party.rend() ? std::move(done) : std::function<void()>{});
}

void partyIn(Menu& menu) {
  for (const auto& member : menu.party) member->fade("in");
}

void clearInit(Menu& menu) {
  for (const auto& member : menu.party) member->init = false;
}

// The first pick, a forced pick or a swap the player chose from the list.
void pick(int slot) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  const bool first = menu->party[static_cast<size_t>(slot) - 1]->init;
  fadeKoSwap("out");
  const bool forced = !backShown(*menu);
  if (!forced) {
    menu->back->fade("out");
    fadeMain("out");
  }
  if (menu->run) menu->run->fade("out");
  const int own = parts::ownPosition();
  const Json* foe = parts::foeActive();
  if (first) {
    clearInit(*menu);
    parts::send(duel_requests::resumeFirstPick(own, slot));
  } else if (forced && foe != nullptr && evo_records::hpLeft(*foe) <= 0) {
    parts::send(duel_requests::resumeNext(own, slot));
  } else {
    return parts::send(duel_requests::swap(own, slot, forced));
  }
  widget::invoke(hooks().firstEvoReady, "player");
}

}  // namespace

namespace parts {

void makeParty(Menu& menu) {
  const Json* user = menu.view->player();
  const Json* list = user != nullptr ? json::find(*user, "party") : nullptr;
  const std::vector<const Json*> entries = list != nullptr ? json::listed(*list) : std::vector<const Json*>{};
  const int count = static_cast<int>(entries.size());
  for (int slot = 1; slot <= count; ++slot) {
    const Json& entry = *entries[static_cast<size_t>(slot) - 1];
    menu.party.push_back(
        buttonsSwap::create({.id = slot,
                             .xpBoost = evo_records::boostLeft(entry) > 0,
                             .yPosition = centreRow() - listBottom - listStep * (count - slot),
                             .sourceY = centreRow(),
                             .onEnded = pick,
                             .duelView = menu.view},
                            menu.partyGroup.get()));
  }
  menu.back = buttonsBack::create({.yPosition = centreRow(), .onEnded = tapBack}, menu.partyGroup.get());
}

void tapSwap() {
  Menu* menu = open();
  if (menu == nullptr || menu->swap->retryWidth() > 0) return;
  menu->swap->fade("out");
  menu->back->fade("in");
  partyIn(*menu);
}

void tapBack() {
  Menu* menu = open();
  if (menu == nullptr) return;
  partyOut(*menu);
  menu->back->fade("out");
  menu->swap->fade("in");
}

}  // namespace parts

void fadeKoSwap(std::string_view mode) {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  if (mode == "in") return partyIn(*menu);
  partyOut(*menu);
}

void initSwap() {
  Menu* menu = parts::open();
  if (menu == nullptr) return;
  for (const auto& member : menu->party) member->init = true;
  partyIn(*menu);
  if (!menu->run) return;
  menu->run->init = true;
  menu->run->fade("in");
}

void normalizeRun() {
  if (Menu* menu = parts::open(); menu != nullptr && menu->run) menu->run->init = false;
}

void fadeOutRun() {
  if (Menu* menu = parts::open(); menu != nullptr && menu->run) menu->run->fade("out");
}

bool autoSwapButtonRemove() {
  widget::invoke(hooks().fadeEmojiBlock, "in");
  Menu* menu = parts::open();
  // Shown counts from the start of its fade in: the server may close the pick before the list is up.
  if (menu == nullptr || menu->party.empty() || !menu->party[0]->shown()) return false;
  partyOut(*menu, [] {
    if (Menu* open = parts::open()) clearInit(*open);
  });
  return true;
}

void updateSwap(double remaining) {
  Menu* menu = parts::open();
  if (menu != nullptr && menu->swap)
    menu->swap->setRetry(remaining, json::getNumber(menu->view->duel, "swapRetryTime"));
}

void updateRun(double remaining) {
  Menu* menu = parts::open();
  if (menu != nullptr && menu->run)
    menu->run->setRetry(remaining, json::getNumber(menu->view->duel, "runRetryTime"));
}

}  // namespace buttons
