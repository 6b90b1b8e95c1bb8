// The "specialNpc" kinds that open screens, on the real client against the
// test game server, with stand-ins for the screens still to come: which
// branch each answer names, the fetches before a shop, breeding and its egg,
// the name panel, the pedia's blinking, the surf game's steps, the healer
// and the sleep; a missing screen says so and the step still answers once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/script_screens.h"
#include "scene/world/surf_clock.h"
#include "support/script_world.h"

namespace {

using script_screens::ScriptedPedia;
using script_screens::ScriptedTablet;

// The kind goes into "actionType" and the remaining fields are merged over it, so a test lists
// only what matters to its case.
Json special(const std::string& type, const Json& fields = Json::object()) {
  Json step = {{"action", "specialNpc"}, {"actionType", type}};
  step.update(fields);
  return step;
}

// The test server's reply to every inventory request. The client files the row under its item id,
// so it is later read as userInventory["1"] with a quantity of 7.
const Json inventoryRows = Json::array({{{"item_id", 1}, {"inventory_id", 3}, {"quantity", 7}}});
// Stored by the client unchanged, so a test can compare playerParty with this directly.
const Json partyRows = Json::array({{{"unique_id", 5}, {"evo_id", 2}}});

// A tablet with a pedia app button and, once pressed, a pedia.
class StandInTablet final : public Menu, public ScriptedTablet, public ScriptedPedia {
 public:
  // Made without a parent group, so nothing else removes it and the destructor has to.
  StandInTablet() : button(platform::newGroup(nullptr)) {}
  ~StandInTablet() override {
    // A test may already have removed the group itself; the handle then gives null and there is
    // nothing left to do.
    if (platform::Group* own = button.get()) own->removeSelf();
  }
  // Only notes the call. The object stays alive as long as a shared pointer holds it, so the test
  // can still read the flag.
  void remove() override { removed = true; }
  platform::Group* dexButtonGroup() override { return button.get(); }
  void pressDexButton(bool preventTouch, std::function<void()> onInit) override {
    pressedBlocked = preventTouch;
    // Keeps the callback instead of calling it, so the test decides when the pedia counts as
    // built. The pedia is already reachable before that, because pediaOpen is set here too.
    onPediaBuilt = std::move(onInit);
    pediaOpen = true;
  }
  // Tablet and pedia are one object, so the states and switches of both end up in the same place.
  ScriptedPedia* pedia() override { return pediaOpen ? this : nullptr; }
  void setInfoButtonState(std::string_view state) override { states.emplace_back(state); }
  void pressInfoButton(std::function<void()> done) override {
    ++switches;
    // Finishes the switch at once; the step gets its callback in the same call.
    done();
  }

  platform::Handle<platform::Group> button;
  // Empty until the button is pressed, which keeps "never pressed" apart from "pressed with
  // touches allowed".
  std::optional<bool> pressedBlocked;
  std::function<void()> onPediaBuilt;
  bool pediaOpen = false;
  bool removed = false;
  std::vector<std::string> states;
  int switches = 0;
};

// Screens are replaced by lambdas in the slots that keep the options they get. A test then plays
// the player by calling a stored callback, such as a purchase or a cancel, and reads from the
// answers which branch the script is to take. A step whose callback is never called stays open.
class ScreenSteps : public support::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    // Shops and the breeding menu open only after their list has arrived, so without these replies
    // their slots would never be called.
    game().on("getUserInventory", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getUserInventory"}, {"result", inventoryRows}});
    });
    game().on("getUserParty", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getUserParty"}, {"result", partyRows}});
    });
  }
  void TearDown() override {
    // The lambdas in the slots refer to local variables of the finished test, so they must not
    // survive it.
    script_screens::resetSlots();
    screen_slots::resetSlots();
    ScriptWorld::TearDown();
  }

  // The `toBranch` of each answer so far (null for none).
  std::vector<Json> branches() {
    std::vector<Json> found;
    for (const Json& answer : sent())
      found.push_back(answer.contains("toBranch") ? answer["toBranch"] : Json());
    return found;
  }
  // Counts instead of stopping at the first match, so that a step answered twice is noticed.
  int answersTo(long long id) {
    int count = 0;
    for (const Json& answer : sent()) count += answer["actionId"] == id ? 1 : 0;
    return count;
  }
  // Null when there is no head-up display or it is of another type.
  static hud* shownHud() { return dynamic_cast<hud*>(data().headUpDisplay.get()); }
};

}  // namespace

TEST_F(ScreenSteps, ABarShopAnswersTheBoughtItemsPositionAndAnotherShopNoBranch) {
  std::vector<script_screens::ShopOptions> shops;
  script_screens::slots().shop = [&](script_screens::ShopOptions options) {
    shops.push_back(std::move(options));
  };
  const Json bar = {{"shop_type", "bar"}, {"items", {{{"item_id", 1}}, {{"item_id", 16}}}}};
  push(special("Shopkeeper",
               {{"storeId", 5}, {"mode", "sell"}, {"shopData", bar}, {"userShopLimits", {{"1", 2}}}}));
  // The shop opens only once the inventory reply is in, so the slot is not called in the frame of
  // the push.
  ASSERT_TRUE(h.runUntil([&] { return shops.size() == 1; }, 30));
  // The step's mode "sell" becomes "store_sell"; the second shop names no mode and gets
  // "store_buy".
  EXPECT_EQ(shops[0].inventoryMode, "store_sell");
  EXPECT_EQ(shops[0].shopId, 5);
  EXPECT_EQ(shops[0].shopData, bar);
  EXPECT_EQ(data().userInventory["1"]["quantity"], 7) << "loaded before the shop opened";
  // The limits are filed under the shop's id as text, so those of several shops can stand side by
  // side.
  EXPECT_EQ(data().playerData["misc"]["shop_limits"]["5"], (Json{{"1", 2}}));
  // For a bar the number handed to the callback goes out as the branch, here position 2.
  shops[0].callback(2);
  EXPECT_EQ(branches(), (std::vector<Json>{2}));

  push(special("Shopkeeper", {{"storeId", 6}, {"shopData", {{"items", Json::array()}}}}));
  ASSERT_TRUE(h.runUntil([&] { return shops.size() == 2; }, 30));
  EXPECT_EQ(shops[1].inventoryMode, "store_buy");
  shops[1].callback(nullptr);
  EXPECT_EQ(branches(), (std::vector<Json>{2, nullptr}));
  // The inventory is fetched anew for each shop, not kept from the first one.
  EXPECT_EQ(sent("getUserInventory").size(), 2u);
  EXPECT_EQ(sent("getUserInventory")[0], (Json{{"action", "getUserInventory"}, {"space", "user"}}));

  // A reply nobody asked for. The steps are over, so whatever waited for the inventory must no
  // longer react to it.
  game().lastPeer()->send({{"action", "getUserInventory"}, {"result", inventoryRows}});
  h.runFrames(5);
  EXPECT_EQ(shops.size(), 2u) << "a later reply opens no shop";
}

TEST_F(ScreenSteps, BreedingCancelledAnswersItsBranchAndABredEggShowsAtTheNextStep) {
  std::vector<script_screens::BreedOptions> breeds;
  std::vector<screen_slots::GrantPopupOptions> grants;
  script_screens::slots().breedMenu = [&](script_screens::BreedOptions options) {
    breeds.push_back(options);
  };
  screen_slots::slots().screens.newGrantPopup = [&](const screen_slots::GrantPopupOptions& o) {
    grants.push_back(o);
  };
  push(special("BreedMenu", {{"onCancelBranch", "noEgg"}}));
  ASSERT_TRUE(h.runUntil([&] { return breeds.size() == 1; }, 30));
  EXPECT_EQ(data().playerParty, partyRows);
  EXPECT_EQ(sent("getUserParty")[0], (Json{{"action", "getUserParty"}}));
  // Closing with null means no egg was bred, which leads to the cancel branch.
  breeds[0].onRemoveCallback(nullptr);
  EXPECT_EQ(branches(), (std::vector<Json>{"noEgg"}));

  push(special("BreedMenu", {{"onCancelBranch", "noEgg"}}));
  ASSERT_TRUE(h.runUntil([&] { return breeds.size() == 2; }, 30));
  // Closing with an item id means an egg of item 90 was bred. The step is answered without a
  // branch, and the egg is remembered for a later step.
  breeds[1].onRemoveCallback(90);
  EXPECT_EQ(branches(), (std::vector<Json>{"noEgg", nullptr}));

  // Opens no breeding menu: it shows the egg remembered from the step before as a grant card of
  // item 90, quantity 1.
  push(special("BreedMenu", {{"onlyGrantEgg", true}}));
  ASSERT_TRUE(h.runUntil([&] { return grants.size() == 1; }, 10));
  EXPECT_EQ(grants[0].itemId, 90);
  EXPECT_EQ(grants[0].quantity, 1);
  EXPECT_EQ(grants[0].text, "get");
  EXPECT_EQ(sent().size(), 2u) << "answered when the card closes";
  grants[0].onClose();
  EXPECT_EQ(sent().size(), 3u);

  // Showing the egg used it up. A second such step finds none, so it writes a line to the console
  // and answers without a card.
  push(special("BreedMenu", {{"onlyGrantEgg", true}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 4; }, 10)) << "the egg was granted once";
  EXPECT_EQ(grants.size(), 1u);
  EXPECT_TRUE(h.console().contains("BreedMenu: no egg was bred to show"));
}

TEST_F(ScreenSteps, AHairdresserPurchaseAnswersOnceThoughTheScreenClosesAfterIt) {
  std::vector<script_screens::HairdresserOptions> opened;
  script_screens::slots().hairdresser = [&](script_screens::HairdresserOptions o) { opened.push_back(o); };
  push(special("Hairdresser", {{"storeId", 2}, {"skinheadAllowed", true}, {"onSelectBranch", "bought"}}));
  ASSERT_TRUE(h.runUntil([&] { return opened.size() == 1; }, 30));
  EXPECT_EQ(opened[0].mode, "shop");
  EXPECT_EQ(opened[0].customizationType, "hair");
  EXPECT_EQ(opened[0].skinheadAllowed, true);
  opened[0].onBuyCallback();
  // The screen also closes after a purchase, so both callbacks run. Only the first may answer, or
  // the script would receive a second answer to the same step.
  opened[0].onRemoveCallback();
  EXPECT_EQ(branches(), (std::vector<Json>{"bought"}));
}

TEST_F(ScreenSteps, AcceptAndCancelOfTheOfferScreensNameTheirBranches) {
  // Empty until a slot fills them. The table's lambdas therefore capture by reference and look the
  // functions up only when act() runs, after the step has opened its screen.
  std::function<void(int)> chooseFirst;
  std::function<void()> cancelFirst, acceptOffer, cancelBuy;
  script_screens::slots().chooseFirstEvo = [&](script_screens::ChooseFirstEvoOptions o) {
    chooseFirst = o.onAccept;
    cancelFirst = o.onCancel;
  };
  script_screens::slots().evoDetail = [&](script_screens::EvoDetailOptions o) { acceptOffer = o.onAccept; };
  script_screens::slots().buyItemMenu = [&](script_screens::BuyItemMenuOptions o) { cancelBuy = o.onCancel; };
  const Json starters = {{"hanniBranch", "h"}, {"calorBranch", "c"}, {"amfibioBranch", "a"}, {"cancel", "x"}};
  const struct {
    const char* what;
    Json step;
    std::function<void()> act;
    Json branch;
  } cases[] = {
      {"the second starter", special("ChooseFirstEvo", starters), [&] { chooseFirst(2); }, "c"},
      {"no starter", special("ChooseFirstEvo", starters), [&] { cancelFirst(); }, "x"},
      {"an evo bought", special("Show Duv Detail", {{"onSelectBranch", 7}, {"price", 30}}),
       [&] { acceptOffer(); }, 7},
      {"an item not bought", special("BuyItemMenu", {{"onSelectBranch", 8}}), [&] { cancelBuy(); }, nullptr},
  };
  // chooseFirst(2) picks the second starter, whose branch is calorBranch, "c". A declined item has
  // no cancel branch in its step, so its answer carries none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = sent().size();
    const long long id = push(c.step)["actionId"];
    h.runFrames(2);
    c.act();
    // Exactly one new answer, and it comes within the callback, since no frame runs in between.
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back()["actionId"], id);
    EXPECT_EQ(sent().back().contains("toBranch") ? sent().back()["toBranch"] : Json(), c.branch);
  }
}

TEST_F(ScreenSteps, TheNamePanelSendsTheNewNameAndAnEmptyBranchAnswersWithoutOne) {
  std::vector<script_screens::NamePanelOptions> panels;
  script_screens::slots().panelName = [&](script_screens::NamePanelOptions o) { panels.push_back(o); };
  // The empty text for the select branch counts as no branch, so the confirmed name is answered
  // without toBranch.
  push(special("ChangeUserName", {{"payed", true}, {"onSelectBranch", ""}, {"onCancelBranch", "back"}}));
  h.runFrames(2);
  ASSERT_EQ(panels.size(), 1u);
  const Data& d = data();
  // The panel's place is counted from the centre of the screen: 60 scaled units to the left and 28
  // up.
  EXPECT_DOUBLE_EQ(panels[0].xPosition, d.displayCenterX - 60 * d.scaleN);
  EXPECT_DOUBLE_EQ(panels[0].yPosition, d.displayCenterY - 28 * d.scaleN);
  EXPECT_TRUE(panels[0].payed);
  EXPECT_TRUE(panels[0].calledFromEvent);
  // Confirming does two things: it sends the new name to the server with the step's "payed" value,
  // and it answers the step.
  panels[0].onConfirm("Nova");
  EXPECT_EQ(sent("userUpdateName"),
            (std::vector<Json>{
                {{"action", "userUpdateName"}, {"space", "user"}, {"userName", "Nova"}, {"payed", true}}}));
  EXPECT_EQ(branches(), (std::vector<Json>{nullptr}));

  push(special("ChangeUserName", {{"onCancelBranch", "back"}}));
  h.runFrames(2);
  panels[1].onCancel();
  EXPECT_EQ(branches(), (std::vector<Json>{nullptr, "back"}));
}

TEST_F(ScreenSteps, WithoutItsScreenEachKindSaysSoAndAnswersOnce) {
  script_screens::resetSlots();                        // the evo screens fill theirs with the session
  screen_slots::slots().screens.newStorage = nullptr;  // and so does the storage
  hudSlots().openTablet = nullptr;                     // and the tablet
  const struct {
    Json step;
    const char* line;
  } cases[] = {
      {special("Shopkeeper"), "the shop"},
      {special("Crafting"), "crafting"},
      {special("Storage"), "the storage screen"},
      {special("BreedMenu"), "the party screen for breeding"},
      {special("Hairdresser"), "the hairdresser"},
      {special("CustomizationShop"), "the clothing shop"},
      {special("ChangeSkinColor"), "the skin colour screen"},
      {special("ChangeUserName"), "the name panel"},
      {special("Show Duv Detail"), "the evo offer screen"},
      {special("BuyItemMenu"), "the buy popup"},
      {special("ChooseFirstEvo"), "the starter choice"},
      {special("StartMiniGame", {{"miniGame", "surfRounds"}, {"miniGameAction", "openRankMenu"}}),
       "the surf ranking"},
      {special("Open Menu", {{"openMenu", "vezuzera"}, {"open", true}}), "callTablet: the tablet menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const long long id = push(c.step)["actionId"];
    // Some kinds fetch data before they notice that their screen is missing, so the answer may
    // take several frames.
    ASSERT_TRUE(h.runUntil([&] { return answersTo(id) > 0; }, 30));
    // Further frames, so that a second answer to the same step would be counted.
    h.runFrames(3);
    EXPECT_EQ(answersTo(id), 1);
    EXPECT_TRUE(h.console().contains(c.line));
  }
}

TEST_F(ScreenSteps, AGrantedTitleIsKeptOnceWornAndShownOnItsCard) {
  std::vector<script_screens::GrantTitleOptions> cards;
  script_screens::slots().grantTitlePopup = [&](script_screens::GrantTitleOptions o) { cards.push_back(o); };
  // Both languages carry the same text, so the check does not depend on the language in use.
  data().catalogUserTitle["4"] = {{"title_text", {{"EN-US", "Surfer"}, {"DE", "Surfer"}}}};
  // The player already owns title 4, so granting it again must not add a second entry.
  data().playerData["misc"]["user_titles"] = Json::array({1, 4});
  push(special("GrantTitle", {{"titleId", 4}}));
  h.runFrames(2);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].titleText, "Surfer");
  EXPECT_EQ(cards[0].theType, "userTitle");
  EXPECT_EQ(data().playerData["misc"]["user_titles"], (Json::array({1, 4})));
  // Granting also puts the title on, even when it was owned before.
  EXPECT_EQ(data().playerData["customization"]["user_title_id"], 4);
  EXPECT_TRUE(sent().empty());
  cards[0].onClose();
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(ScreenSteps, ThePediaButtonBlinksIsPressedAtTwoSecondsAndThePediaAnswersOnceBuilt) {
  const auto tablet = std::make_shared<StandInTablet>();
  shownHud()->vezuzera = tablet;
  // A value that neither blink phase uses (they are 1 and 0.693), so the first change is sure to
  // be a blink.
  tablet->button->alpha = 0.5;
  push(special("Open Menu", {{"openMenu", "pedia"}, {"open", true}}));
  ASSERT_TRUE(h.runUntil([&] { return tablet->button->alpha != 0.5; }, 30)) << "the first blink";
  std::vector<double> alphas = {tablet->button->alpha};
  for (int blink = 2; blink <= 6; ++blink) {
    // Looked at before the frames of this round run, so it sees the state after the fourth blink.
    if (blink == 5) {
      EXPECT_FALSE(tablet->pedia()) << "not pressed before the fifth blink";
    }
    // One blink interval, so every round ends shortly after the next change of alpha.
    h.runFrames(24);
    alphas.push_back(tablet->button->alpha);
    if (blink == 5) {
      EXPECT_EQ(tablet->pressedBlocked, true) << "pressed at 2000 ms, touches blocked";
    }
  }
  // Odd blinks are bright and even ones dim. The sixth comes after the press, so pressing the
  // button does not stop the blinking at once.
  EXPECT_EQ(alphas, (std::vector<double>{1, 0.693, 1, 0.693, 1, 0.693}));
  EXPECT_TRUE(sent().empty()) << "the pedia is not built yet";
  // The pedia reports that it is built, and only that releases the answer.
  tablet->onPediaBuilt();
  EXPECT_EQ(sent().size(), 1u);

  push(special("Open Menu", {{"openMenu", "researchTasks"}, {"open", true}}));
  // Five intervals for the five states, plus two frames to spare for the switch and the answer.
  h.runFrames(24 * 5 + 2);
  EXPECT_EQ(tablet->states, (std::vector<std::string>{"basic", "hold", "basic", "hold", "basic"}));
  EXPECT_EQ(tablet->switches, 1);
  EXPECT_EQ(sent().size(), 2u);
  shownHud()->vezuzera.reset();
}

TEST_F(ScreenSteps, ClosingMenusAnswersAtOnceAndClosingTheResearchViewDoesNothing) {
  const auto tablet = std::make_shared<StandInTablet>();
  shownHud()->vezuzera = tablet;
  // The research view has no closing of its own, so this step is not even answered.
  push(special("Open Menu", {{"openMenu", "researchTasks"}, {"open", false}}));
  h.runFrames(30);
  EXPECT_TRUE(sent().empty());
  push(special("Open Menu", {{"openMenu", "vezuzera"}, {"open", false}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 5));
  EXPECT_TRUE(tablet->removed);
  push(special("Open Menu", {{"openMenu", "pedia"}, {"open", true}}));
  // Removed after the push but before the client runs another frame. The step finds the tablet
  // without a button and answers instead of blinking forever.
  tablet->button->removeSelf();
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 5)) << "no button to blink: answered";
  EXPECT_TRUE(h.console().contains("no tablet with a pedia button"));
  shownHud()->vezuzera.reset();
}

TEST_F(ScreenSteps, EachFishCountPlaysItsSoundAndSetsTheCount) {
  // Plays nothing but records each request, which is how the test knows which file was chosen.
  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 400; }};
  const music::Loaded loaded = music::load(audio);
  std::filesystem::create_directories(h.documents() / "world" / "audio");
  for (int n = 1; n <= 6; ++n)
    data().audioCatalog[std::to_string(900 + n)] = {
        {"audio_type", "sound"}, {"audio_name", "fish" + std::to_string(n)}, {"audio_id", 900 + n}};
  // Has to come after the catalog rows are in, since the import works from them.
  music::importMusic();
  // The sound "fishN" is the file 90N.
  const struct {
    int count;
    int fish;  // 0: no sound
  } cases[] = {{0, 1}, {4, 1}, {5, 2}, {19, 4}, {24, 5}, {25, 6}, {26, 0}};
  // The sound number goes up by one every five fish, count / 5 + 1: 4 gives 1, 5 gives 2, 19 gives
  // 4 and 24 gives 5. The last one is for exactly 25; with 26 the count is still stored, but no
  // sound plays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const size_t plays = audio.plays().size();
    const long long id = push(special("StartMiniGame", {{"miniGame", "surfRounds"},
                                                        {"miniGameAction", "collectFish"},
                                                        {"fishCollected", c.count}}))["actionId"];
    ASSERT_TRUE(h.runUntil([&] { return answersTo(id) == 1; }, 10));
    EXPECT_EQ(data().fishCollected, c.count);
    if (c.fish == 0) {
      EXPECT_EQ(audio.plays().size(), plays);
    } else {
      ASSERT_EQ(audio.plays().size(), plays + 1);
      // The dot closes the number, so "901." cannot match a longer number that merely starts with
      // 901.
      const std::string file = std::to_string(900 + c.fish) + ".";
      EXPECT_NE(audio.plays().back().path.find(file), std::string::npos) << audio.plays().back().path;
    }
  }
}

TEST_F(ScreenSteps, TheSurfRoundsShowTheClockOnceNeverAnswerAndEndWithTheGame) {
  const auto surf = [](const std::string& action, Json fields = Json::object()) {
    // Merged over the given fields, so the game and the action always come from here.
    fields.update({{"miniGame", "surfRounds"}, {"miniGameAction", action}});
    return special("StartMiniGame", fields);
  };
  // The best time is in milliseconds and is kept for the clock, which is made later: 65300 is 1
  // minute, 5 seconds and 300 ms. The round counts themselves send no best time.
  push(surf("start", {{"surfBestTime", 65300}, {"color", 2}}));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 10));
  EXPECT_TRUE(player()->surfMiniGame) << "on a board";
  EXPECT_EQ(data().fishCollected, 0);
  push(surf("roundCount"));
  h.runFrames(3);
  EXPECT_FALSE(surf_clock::isShown()) << "no start time, no clock";
  push(surf("roundCount", {{"surfRoundStartTime", 1}}));
  h.runFrames(2);
  ASSERT_TRUE(surf_clock::isShown());
  // Writes a lap of 5 ms as a mark. If the second round count built a new clock, this text would
  // be lost.
  surf_clock::showLapTime(0, 5);
  push(surf("roundCount", {{"surfRoundStartTime", 2}}));
  h.runFrames(2);
  EXPECT_EQ(surf_clock::bestText(), "1 : 05 . 300");
  EXPECT_EQ(surf_clock::lapText(), "0 : 00 . 005") << "the clock was made once";
  EXPECT_EQ(sent().size(), 1u) << "round counts are not answered";

  // The end is answered again, unlike the round counts, and takes away both the clock and the
  // board.
  push(surf("end"));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 10));
  EXPECT_FALSE(surf_clock::isShown());
  EXPECT_FALSE(player()->surfMiniGame);
  push(special("StartMiniGame", {{"miniGame", "other"}, {"miniGameAction", "start"}}));
  h.runFrames(5);
  EXPECT_EQ(sent().size(), 2u) << "another mini-game does nothing";
}

TEST_F(ScreenSteps, AResetRemovesTheSurfClock) {
  surf_clock::load();
  // Made directly, without a step. A null best time shows as "-".
  surf_clock::create(Json());
  EXPECT_EQ(surf_clock::bestText(), "-");
  client::resetStuff();
  EXPECT_FALSE(surf_clock::isShown());
}

TEST_F(ScreenSteps, TheHealerStoresThePartyWithoutAnAnswer) {
  const Json party = Json::array({{{"unique_id", 9}, {"evo_id", 1}, {"hp_left", 40}}});
  push(special("Healer", {{"playerParty", party}, {"animation", true}}));
  // Enough frames for an answer to arrive if there were one; the animation flag does not bring one
  // either.
  h.runFrames(10);
  EXPECT_EQ(data().playerParty, party);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ScreenSteps, SleepCoversTheScreenForASecondAndAnswersAfterwards) {
  const auto cover = [] { return data().mapManager->blackFront->alpha; };
  push(special("Sleep"));
  // The screen fades to black over several frames, so the second is counted from the full cover.
  ASSERT_TRUE(h.runUntil([&] { return cover() == 1; }, 40));
  h.runFrames(50);
  EXPECT_DOUBLE_EQ(cover(), 1) << "held for a second";
  EXPECT_TRUE(sent().empty());
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 60));
  // By the time the answer goes out the view is open again, so the script does not continue under
  // a black screen.
  EXPECT_DOUBLE_EQ(cover(), 0);
  EXPECT_FALSE(sent()[0].contains("toBranch"));

  // Set by hand to act as a script that put the cover on before. The sleep still answers, but
  // leaves lifting the cover to that script.
  data().mapManager->eventControlled = true;
  push(special("Sleep"));
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 200));
  EXPECT_DOUBLE_EQ(cover(), 1) << "a cover a script holds stays on";
  data().mapManager->eventControlled = false;
}
