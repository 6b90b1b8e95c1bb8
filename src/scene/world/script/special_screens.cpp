// The "specialNpc" kinds that open a screen or drive one (shops, crafting,
// storage, breeding, the avatar screens, offers, the starter choice, the
// title card, the tablet and the pedia, the surf game) and the healer and
// sleep kinds.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/sound/music.h"
#include "module/timeModule.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/hud/evo_healed_display.h"
#include "scene/world/hud/hud.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/script_fields.h"
#include "scene/world/script/script_screens.h"
#include "scene/world/script/special_steps.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"

namespace special_steps {
namespace {

using actorAction::ScriptStep;
using actorAction::StepAnswer;
using script_fields::fieldOf;
using script_fields::isSet;
using script_fields::textOf;

namespace console = platform::console;

// Each function from shopkeeper to sleep serves one kind of step, and screenKinds maps the kind
// names to them. A handler reads its settings from the step, fetches fresh data first where its
// screen needs it, then hands the screen callbacks that answer the step later. Those callbacks
// hold copies of the step or its answer, because the handler has returned long before the player
// closes the screen. Static values carry state from one step to the next: the pending reply
// handlers, the egg just bred and the best lap.
constexpr double blinkMs = 400;
constexpr double dexButtonLit = 1;
constexpr double dexButtonNormal = 0.693;
// One tick more than pressedAtBlink: odd ticks light the button and even ticks dim it, so tick 5
// presses it while lit and tick 6 leaves it dim.
constexpr int pediaBlinks = 6;
constexpr int pressedAtBlink = 5;
constexpr double namePanelLeft = 60;  // virtual pixels from the screen's centre
constexpr double namePanelUp = 28;
constexpr int mostFish = 999;

// The field name is copied into a string, since a view could dangle by the time the screen calls
// back. The branch itself is looked up in the copied step when the answer is made.
std::function<void()> branchAnswer(const ScriptStep& step, std::string_view field) {
  return [step, field = std::string(field)] { answerWith(step, field); };
}

// Null both when no HUD is up and when the slot holds an object of another type, so callers test
// the result before use.
hud* shownHud() {
  return dynamic_cast<hud*>(data().headUpDisplay.get());
}

// ---- requests with a one-shot reply handler ----

// The handler of each pending request, replaced by the next request of its
// action and gone once its reply has come, so a later reply of the same
// action (asked by someone else) opens nothing.
std::map<std::string, HandlerToken, std::less<>>& pendingReplies() {
  static std::map<std::string, HandlerToken, std::less<>> tokens;
  return tokens;
}

// Binds the handler before sending, so that the reply cannot arrive unheard. Requests are told
// apart by action alone: a second request with the same action replaces the first one's handler,
// and the first onReply then never runs. Without a link the message is only logged and onReply
// does not run.
void requestOnce(Json message, std::function<void(const Json& result)> onReply) {
  const std::string action = json::getString(message, "action");
  const auto& link = client::socket();
  if (!link) return console::print("No game link: \"" + action + "\" is not sent");
  pendingReplies()[action] = link->functionList().bind(action, [action, onReply](Json& reply) {
    // Erasing the token can destroy this very lambda along with its captures, so the callback and
    // the result are copied to locals first. Erasing before the call also lets the callback issue
    // the same action again without its new token being removed here.
    const auto run = onReply;  // the handler ends below; only copies are used after it
    const Json result = fieldOf(reply, "result");
    pendingReplies().erase(action);
    run(result);
  });
  link->send(std::move(message));
}

// The player's inventory fetched and loaded, then `then`.
void withInventory(std::function<void()> then) {
  // The loaded inventory must be in place before the continuation runs, because the screens opened
  // from it are not handed the inventory as an argument.
  requestOnce({{"action", "getUserInventory"}, {"space", "user"}}, [then](const Json& result) {
    data().loadInventoryData(result);
    then();
  });
}

// Anything but "sell", a missing mode included, counts as buying.
std::string storeMode(const ScriptStep& step) {
  return json::getString(step.step, "mode") == "sell" ? "store_sell" : "store_buy";
}

// ---- shops and crafting ----

void shopkeeper(const ScriptStep& step) {
  const Json& s = step.step;
  // Limits are filed under the store's id as text, so limits noted for other stores stay. This
  // happens before the inventory request, so they are in place when the shop opens.
  if (const Json& limits = fieldOf(s, "userShopLimits"); !limits.is_null()) {
    Json& all = script_fields::playerMisc()["shop_limits"];
    if (!all.is_object()) all = Json::object();
    all[textOf(fieldOf(s, "storeId"))] = limits;
  }
  withInventory([step] {
    // The position the shop reports goes out as the answer's second argument, the same place where
    // answerWith puts a branch.
    script_screens::shop(
        {.inventoryMode = storeMode(step),
         .shopData = fieldOf(step.step, "shopData"),
         .shopId = fieldOf(step.step, "storeId"),
         .callback = [answer = step.answer](const Json& position) { answer(nullptr, position); }});
  });
}

void crafting(const ScriptStep& step) {
  withInventory([step] { script_screens::craft(step.plainAnswer()); });
}

void storage(const ScriptStep& step) {
  // The new storage screen takes the place of whatever the session's slot held, and the step's
  // plain answer goes along as its callback.
  data().storageObject = screen_slots::newStorage(step.plainAnswer());
}

// ---- breeding ----

// The egg the last breeding produced, until a later step grants it.
Json& bredEgg() {
  // Shared by separate steps: a breeding step fills it and a later one with onlyGrantEgg empties
  // it.
  static Json noted;
  return noted;
}

void breedMenu(const ScriptStep& step) {
  if (isSet(fieldOf(step.step, "onlyGrantEgg"))) {
    // Taking the egg also clears the note, so one breeding is shown once. A second grant step
    // without a new breeding finds null, logs it and answers at once, so the script goes on.
    const Json egg = std::exchange(bredEgg(), nullptr);
    if (egg.is_null()) {
      console::print("BreedMenu: no egg was bred to show");
      return step.answer();
    }
    return screen_slots::grantPopup({.itemId = egg, .onClose = step.plainAnswer()});
  }
  // The party is refreshed before the menu is built. When the menu closes, a null egg means
  // nothing was bred and the cancel branch is taken; otherwise the egg is noted before the answer,
  // so that it is ready when the next step arrives.
  requestOnce({{"action", "getUserParty"}}, [step](const Json& result) {
    data().playerParty = result;
    script_screens::breedMenu({.onRemoveCallback = [step](const Json& egg) {
      if (egg.is_null()) return answerWith(step, "onCancelBranch");
      bredEgg() = egg;
      step.answer();
    }});
  });
}

// ---- the avatar and identity screens ----

void hairdresser(const ScriptStep& step) {
  withInventory([step] {
    // Two ways out: a purchase answers with the onSelectBranch field, while removing the screen
    // gives the plain answer without a branch.
    script_screens::hairdresser({.shopData = fieldOf(step.step, "shopData"),
                                 .shopId = fieldOf(step.step, "storeId"),
                                 .skinheadAllowed = fieldOf(step.step, "skinheadAllowed"),
                                 .onBuyCallback = branchAnswer(step, "onSelectBranch"),
                                 .onRemoveCallback = step.plainAnswer()});
  });
}

void customizationShop(const ScriptStep& step) {
  withInventory([step] {
    script_screens::customization({.mode = storeMode(step),
                                   .shopData = fieldOf(step.step, "shopData"),
                                   .shopId = fieldOf(step.step, "storeId"),
                                   .onRemoveCallback = step.plainAnswer()});
  });
}

void changeSkinColor(const ScriptStep& step) {
  script_screens::changeSkinColor(
      {.totalDcoin = fieldOf(step.step, "totalDcoin"), .onRemoveCallback = step.plainAnswer()});
}

void changeUserName(const ScriptStep& step) {
  const Data& d = data();
  // A missing "payed" becomes false rather than null, since the raw value is sent on to the server
  // with the new name. The panel gets only its truth value.
  const Json payed = json::has(step.step, "payed") ? fieldOf(step.step, "payed") : Json(false);
  script_screens::panelName(
      {.xPosition = d.displayCenterX - namePanelLeft * d.scaleN,
       .yPosition = d.displayCenterY - namePanelUp * d.scaleN,
       .payed = isSet(payed),
       .onConfirm =
           [step, payed](const std::string& name) {
             // An empty name sends no rename, yet the step still takes the select branch. The
             // answer does not wait for the server's reply to the rename.
             if (!name.empty())
               client::send(
                   {{"action", "userUpdateName"}, {"space", "user"}, {"userName", name}, {"payed", payed}});
             answerWith(step, "onSelectBranch");
           },
       .onCancel = branchAnswer(step, "onCancelBranch")});
}

// ---- offers, the starter and titles ----

void evoDetail(const ScriptStep& step) {
  script_screens::evoDetail({.evoData = fieldOf(step.step, "evoData"),
                             .currency = fieldOf(step.step, "currency"),
                             .price = fieldOf(step.step, "price"),
                             .onAccept = branchAnswer(step, "onSelectBranch"),
                             .onCancel = step.plainAnswer()});
}

void buyItemMenu(const ScriptStep& step) {
  script_screens::buyItemMenu({.itemId = fieldOf(step.step, "itemId"),
                               .currency = fieldOf(step.step, "currency"),
                               .price = fieldOf(step.step, "price"),
                               .quantity = fieldOf(step.step, "quantity"),
                               .onAccept = branchAnswer(step, "onSelectBranch"),
                               .onCancel = step.plainAnswer()});
}

void chooseFirstEvo(const ScriptStep& step) {
  static constexpr std::array<std::string_view, 3> branches = {"hanniBranch", "calorBranch", "amfibioBranch"};
  script_screens::chooseFirstEvo({.starterEvoData = fieldOf(step.step, "starterEvoData"),
                                  .onAccept =
                                      [step](int choice) {
                                        // Choices count from 1, the array from 0: choice 1 reads
                                        // hanniBranch and choice 3 reads amfibioBranch. A number
                                        // outside 1 to 3 would index past the array, so it gets a
                                        // plain answer instead.
                                        if (choice < 1 || choice > 3) return step.answer();
                                        answerWith(step, branches[static_cast<size_t>(choice) - 1]);
                                      },
                                  .onCancel = branchAnswer(step, "cancel")});
}

// A catalog text: as it stands, or the entry of the player's language.
std::string inLanguage(const Json& text) {
  // The language is looked up at each call, so a change of language shows in the next title
  // granted.
  return text.is_object() ? json::getString(text, data().playerLanguage()) : textOf(text);
}

void grantTitle(const ScriptStep& step) {
  Data& d = data();
  const Json& titleId = fieldOf(step.step, "titleId");
  const std::string text = inLanguage(fieldOf(fieldOf(d.catalogUserTitle, textOf(titleId)), "title_text"));
  // Updates the client's own copy of the player: the title joins the owned list and becomes the
  // one worn. Containers of the wrong type are replaced by empty ones first, because push_back and
  // keyed writes need an array and an object.
  Json& titles = script_fields::playerMisc()["user_titles"];
  if (!titles.is_array()) titles = Json::array();
  // Granting an owned title again adds no second entry, but it is still put on and the popup still
  // shows.
  if (std::find(titles.begin(), titles.end(), titleId) == titles.end()) titles.push_back(titleId);
  Json& look = d.playerData["customization"];
  if (!look.is_object()) look = Json::object();
  look["user_title_id"] = titleId;
  script_screens::grantTitlePopup({.titleText = text, .onClose = step.plainAnswer()});
}

// ---- the tablet and the pedia ----

script_screens::ScriptedTablet* scriptedTablet() {
  // Looked up afresh at each use instead of being kept, because the tablet can be closed between
  // two timer ticks. Null covers no HUD, no tablet and a tablet of another type.
  const hud* shown = shownHud();
  return shown != nullptr ? dynamic_cast<script_screens::ScriptedTablet*>(shown->vezuzera.get()) : nullptr;
}

void openTablet(const ScriptStep& step) {
  // Tested before the call, so that it tells what the call itself will meet. If the tablet can
  // open, the callback answers; if not, the step is answered below. The two cases exclude each
  // other, which keeps it to one answer.
  const bool opens = shownHud() != nullptr && hudSlots().openTablet;
  hud::callTablet(true, step.plainAnswer());
  if (!opens) step.answer();  // the call said on the console why not
}

// The pedia app button lights up and dims every 400 ms and is pressed at
// its fifth blink, lit; the pedia answers once it is built.
void blinkPedia(const ScriptStep& step) {
  script_screens::ScriptedTablet* tablet = scriptedTablet();
  platform::Group* button = tablet != nullptr ? tablet->dexButtonGroup() : nullptr;
  if (button == nullptr) {
    console::print("Open Menu: no tablet with a pedia button is open");
    return step.answer();
  }
  // The first tick comes after 400 ms, so the press falls at 5 × 400 = 2000 ms. The tablet is
  // looked up again at that moment, while the button is tied to the timer as its owner.
  platform::timer::performWithDelay(blinkMs,
                                    [step, button](const platform::TimerEvent& event) {
                                      button->alpha = event.count % 2 == 1 ? dexButtonLit : dexButtonNormal;
                                      script_screens::ScriptedTablet* shown = scriptedTablet();
                                      if (event.count == pressedAtBlink && shown != nullptr)
                                        shown->pressDexButton(true, step.plainAnswer());
                                    },
                                    {.iterations = pediaBlinks, .owner = button});
}

// The pedia's info/research button blinks five times and is pressed at the
// fifth; the view switches and the step is answered.
void blinkResearch(const ScriptStep& step) {
  script_screens::ScriptedTablet* tablet = scriptedTablet();
  if (tablet == nullptr || tablet->pedia() == nullptr) {
    console::print("Open Menu: no open pedia to switch");
    return step.answer();
  }
  // The timer ends with the press, so the button keeps the "basic" state of the odd fifth tick.
  platform::timer::performWithDelay(blinkMs,
                                    [step](const platform::TimerEvent& event) {
                                      script_screens::ScriptedTablet* shown = scriptedTablet();
                                      script_screens::ScriptedPedia* pedia =
                                          shown != nullptr ? shown->pedia() : nullptr;
                                      if (pedia == nullptr) {
                                        // Cancelling comes before the answer: without it, each
                                        // remaining tick would find no pedia and answer the step
                                        // again.
                                        event.source.cancel();
                                        return step.answer();
                                      }
                                      pedia->setInfoButtonState(event.count % 2 == 1 ? "basic" : "hold");
                                      if (event.count == pressedAtBlink)
                                        pedia->pressInfoButton(step.plainAnswer());
                                    },
                                    {.iterations = pressedAtBlink});
}

// Closing a menu that is not open still counts as done and is answered. A name other than these
// two returns early without an answer.
void closeMenu(const ScriptStep& step, const std::string& menu) {
  if (menu == "vezuzera") {
    if (hud* shown = shownHud(); shown != nullptr && shown->vezuzera) shown->vezuzera->remove();
  } else if (menu == "pedia") {
    script_screens::ScriptedTablet* tablet = scriptedTablet();
    if (script_screens::ScriptedPedia* pedia = tablet != nullptr ? tablet->pedia() : nullptr) pedia->remove();
  } else {
    return;
  }
  step.answer();
}

void openMenu(const ScriptStep& step) {
  const std::string menu = textOf(fieldOf(step.step, "openMenu"));
  // A missing "open" is taken as a request to close. "researchTasks" is handled for opening only,
  // as it switches a view inside the pedia.
  if (!json::getBool(step.step, "open")) return closeMenu(step, menu);
  if (menu == "vezuzera") return openTablet(step);
  if (menu == "pedia") return blinkPedia(step);
  if (menu == "researchTasks") blinkResearch(step);
}

// ---- the surf game ----

std::string_view fishSound(int count) {
  static constexpr std::array<std::string_view, 5> sounds = {"fish1", "fish2", "fish3", "fish4", "fish5"};
  // One sound for each five fish: 0 to 4 give fish1, 5 to 9 fish2, and 20 to 24 fish5. Exactly 25
  // gives fish6 and higher counts are silent. The max keeps a negative count from turning into a
  // huge index.
  if (count < 25) return sounds[static_cast<size_t>(std::max(count, 0) / 5)];
  return count == 25 ? "fish6" : "";
}

void collectFish(const ScriptStep& step) {
  const auto count = json::asInteger(fieldOf(step.step, "fishCollected"));
  // Clamped while still a long long, so that a large number cannot overflow the int: 5000 becomes
  // 999, and a missing or unreadable count becomes 0.
  const int fish = static_cast<int>(std::clamp(count.value_or(0), 0LL, static_cast<long long>(mostFish)));
  if (const std::string_view sound = fishSound(fish); !sound.empty()) music::playSound(sound);
  // Stored before the display call, which is given no count of its own.
  data().fishCollected = fish;
  surf_game::showFishCount();
  step.answer();
}

// The best lap the round's start gave, shown once the first round counts.
Json& bestLapAtStart() {
  static Json best;
  return best;
}

void startSurf(const ScriptStep& step) {
  // Kept for the later roundCount step, which creates the clock but takes the best lap from here.
  // A new start overwrites it, even with null.
  bestLapAtStart() = fieldOf(step.step, "surfBestTime");
  if (actor* player = actor_registry::player())
    actor_surf::callSurfBoard(*player, fieldOf(step.step, "color"));
  data().fishCollected = 0;
  step.answer();
}

void startMiniGame(const ScriptStep& step) {
  if (textOf(fieldOf(step.step, "miniGame")) != "surfRounds") return;
  const std::string action = textOf(fieldOf(step.step, "miniGameAction"));
  if (action == "start") return startSurf(step);
  if (action == "roundCount") {
    // The clock is created only when the step carries a start time. This action gives no answer,
    // unlike start, collectFish and end, which answer at once; the rank menu answers when it is
    // removed.
    if (!fieldOf(step.step, "surfRoundStartTime").is_null()) surf_clock::create(bestLapAtStart());
  } else if (action == "collectFish") {
    collectFish(step);
  } else if (action == "end") {
    surf_game::endSurfGame();
    step.answer();
  } else if (action == "openRankMenu") {
    script_screens::surfRank({.onRemoveCallback = step.plainAnswer()});
  }
}

// ---- healer and sleep ----

void healer(const ScriptStep& step) {
  Data& d = data();
  // A step without a party array leaves the current party alone. The party is replaced before the
  // summon button is refreshed, so the icon is updated against the new one.
  if (const Json& party = fieldOf(step.step, "playerParty"); party.is_array()) d.playerParty = party;
  if (hud* shown = shownHud(); shown != nullptr && shown->summonButton) shown->summonButton->updateIcon();
  if (isSet(fieldOf(step.step, "animation"))) evo_healed_display::create();
}

void sleep(const ScriptStep& step) {
  // The time module receives the answer as its callback, so nothing is answered here.
  timeModule::sleep(step.plainAnswer());
}

}  // namespace

const Kinds& screenKinds() {
  // Built once, on the first call. Keys must equal the step's actionType exactly, spaces and
  // capitals included, or the lookup misses. A new kind needs its handler above and a row here.
  static const Kinds kinds = {
      {"Shopkeeper", shopkeeper},
      {"Crafting", crafting},
      {"Storage", storage},
      {"BreedMenu", breedMenu},
      {"Hairdresser", hairdresser},
      {"CustomizationShop", customizationShop},
      {"ChangeSkinColor", changeSkinColor},
      {"ChangeUserName", changeUserName},
      {"Show Duv Detail", evoDetail},
      {"BuyItemMenu", buyItemMenu},
      {"ChooseFirstEvo", chooseFirstEvo},
      {"GrantTitle", grantTitle},
      {"Open Menu", openMenu},
      {"StartMiniGame", startMiniGame},
      {"Healer", healer},
      {"Sleep", sleep},
  };
  return kinds;
}

}  // namespace special_steps
