// The battle's status panels and command menu end to end in the entered
// fixture world against the test servers: a wild duel picked, tapped, swapped
// and run from; an npc duel without Run; a league duel left; every request
// the menu sends with the player at position 2, and the taps it refuses.
#include <gtest/gtest.h>

#include <optional>

#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/battle/battle.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/battle_panels.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/actor/actor.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

using support::DuelKind;

// Each test enters the world once in SetUp, drives the menu with touches, and compares what sent()
// returns with the exact requests expected. Most tests reach a known menu state through open() or
// fight(), which also discard the requests made on the way there.
class BattleMenu : public testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here returns from SetUp; gtest then skips the test body but still runs
    // TearDown, so TearDown has to cope with a fixture that is only half built.
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();
    actor_module::load();
    battle::install();
    // Created before boot(), because the wait below reads the entry count from it.
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  void TearDown() override {
    entry.reset();
    loaded = {};
    support::resetSession();
  }

  // Looks the link up again on each call and dereferences it unchecked, so it needs a connected
  // client; SetUp's wait for the first entry provides that.
  support::Peer& peer() { return *h.servers().game().lastPeer(); }
  // Dereferences without a check: wait for buttons::menu() to be non-null before calling it.
  static const buttons::Menu& menu() { return *buttons::menu(); }
  // Returns the client's live duel by reference. Tests write into it to create a state, such as
  // low HP or an empty inventory slot, without a server message.
  static Json& duel() { return battle::duelView()->duel; }
  static Json& ownEvo() {
    // Both numbers count from 1 while the arrays count from 0: playerActorId 2 with activeMonIndex
    // 1 reads user[1] and party[0]. An index of 0 would wrap around as size_t, so an own evo must
    // be on the field.
    Json& own = duel()["user"][battle::duelView()->playerActorId - 1];
    return own["party"][static_cast<size_t>(json::getInt(own, "activeMonIndex")) - 1];
  }
  // The commands and picks sent since the last call, as the menu made them.
  std::vector<Json> sent() {
    std::vector<Json> found;
    const auto& log = h.servers().duels().requests();
    // The loop runs on the member, so a request is returned once. Calling sent() and ignoring the
    // result therefore discards what was logged so far.
    for (; seen < log.size(); ++seen) {
      const std::string action = json::getString(log[seen], "action");
      // A resumeDuel without actionData is an acknowledgement and not a choice made in the menu,
      // so it is skipped; with actionData it carries a pick and is kept.
      if (action != "actionDuel" && !(action == "resumeDuel" && json::has(log[seen], "actionData"))) continue;
      found.push_back(log[seen]);
      // Erased from the copy, not from the host's log, so that whole requests can be compared for
      // equality whatever their number in the link's sequence.
      found.back().erase("packCount");  // the link's own counter
    }
    return found;
  }
  void tapOn(const platform::DisplayObject* object) {
    // On null this leaves tapOn() only; the calling test goes on with the failure recorded.
    ASSERT_NE(object, nullptr);
    // The centre is taken once, before the press, so press and release land on the same point even
    // if the object moves in between. Bounds from 10 to 30 give 20.
    const platform::Bounds b = object->contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    // The press gets a frame of its own before the release arrives.
    h.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    // Gives the menu time to react, so a caller can read the requests or tap the next button
    // straight away.
    h.runFrames(12);
  }
  // A duel start with the player at position 2 (the opponent first).
  Json secondStart(DuelKind kind) {
    Json start = h.servers().duels().duelStart(kind);
    Json& users = start["duelUser"];
    // Swaps the whole records; the two index fields are then rewritten to match the new places.
    // With the player in duelUser[1], requests are expected with source 1 and target 0.
    std::swap(users[0], users[1]);
    users[0]["index"] = 0;
    users[1]["index"] = 1;
    return start;
  }
  // The fixture's party has a knocked-out second evo; here it is up again.
  static Json healed(Json start) {
    // Works on the by-value parameter, so the caller's message keeps its HP values. The size check
    // keeps party[1] from being touched on a side with a single evo.
    for (Json& user : start["duelUser"])
      if (user["type"] == "human" && user["party"].size() > 1)
        user["party"][1]["hp_left"] = user["party"][1]["hp"];
    return start;
  }
  // The duel's screen with the first pick open; nothing answers the menu's requests.
  void open(const Json& start) {
    support::DuelScript idle;
    idle.expect("continueAfterDuel", {}, 1 << 30);
    // The idle script has to be in place before the duel start goes out, so that no script left by
    // an earlier duel answers the menu.
    h.servers().duels().script() = std::move(idle);
    h.servers().duels().script().start(peer());
    peer().send(healed(start));
    // A menu object alone is not enough: the tests index into party right after this, so the wait
    // also needs the list to be filled.
    ASSERT_TRUE(h.runUntil([] { return buttons::menu() != nullptr && !buttons::menu()->party.empty(); }));
    h.runFrames(12);
    // Drops the requests made while opening, so the caller's next sent() starts with its own taps.
    sent();
  }
  // Both evos on the field and the menu open.
  void fight(const Json& start) {
    // Goes through the first pick but taps nothing in it: the initDuel below names the evos for
    // both sides, which closes the pick from the server.
    open(start);
    peer().send({{"action", "initDuel"}, {"initEvos", {1, 1}}, {"bothKo", false}});
    // The own evo has to stand active before duelReady is sent, as in the order of a real duel
    // start.
    ASSERT_TRUE(
        h.runUntil([&] { return battle::evoSprite("player") && battle::evoSprite("player")->active; }, 600));
    h.runFrames(20);
    peer().send({{"action", "duelReady"}});
    // The buttons exist before they can be used. An alpha of exactly 1 marks the end of the
    // fade-in, after which taps are made.
    ASSERT_TRUE(h.runUntil([] { return menu().attacks[0] && menu().attacks[0]->group->alpha == 1; }));
    // Leaves nothing unread, so a test that expects no request can check for an empty list.
    sent();
  }

  // Declared before the loaded music, so it is destroyed after it; members go in reverse order of
  // declaration.
  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(20000); }};
  music::Loaded loaded;
  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  // Index of the first request in the host's log that sent() has not looked at. It is never set
  // back, which works because gtest builds a new fixture for each test.
  size_t seen = 0;
};

}  // namespace

TEST_F(BattleMenu, AWildDuelIsPickedFoughtAndRunFrom) {
  Json start = h.servers().duels().duelStart(DuelKind::wild);
  // Makes the run at the end ask for confirmation; the wild duels of the request table below leave
  // this unset and run on the first tap.
  start["isShiny"] = true;
  support::DuelScript script;
  // The host alternates between pushing and waiting. It brings the evos in only after a pick with
  // initIndex 2, and sends duelReady only after a resume without actionData, so a wrong or missing
  // request stops the duel before its commands appear.
  script.push({{"action", "swapTimer"}, {"max", 10}, {"current", 10}})
      .expect("resumeDuel", [](const Json& r) { return json::getInt(r["actionData"], "initIndex") == 2; })
      .push({{"action", "initDuel"}, {"initEvos", {2, 1}}, {"bothKo", false}})
      .expect("resumeDuel", [](const Json& r) { return !json::has(r, "actionData"); })
      .push({{"action", "duelReady"}});
  // The start is sent by hand, not by the script, because it was changed first; the script then
  // begins with the swap timer.
  peer().send(healed(start));
  h.servers().duels().script() = std::move(script);
  h.servers().duels().script().start(peer());
  ASSERT_TRUE(h.runUntil([] { return buttons::menu() != nullptr; }));
  h.runFrames(12);
  EXPECT_EQ(menu().party[0]->group->alpha, 1) << "the duel opens with the party list";

  // The list counts from 0 and the request from 1: party[1] goes out as initIndex 2, while
  // userIndex stays a position from 0. The pick needs healed(), since the fixture's second evo is
  // knocked out.
  tapOn(menu().party[1]->group.get());
  EXPECT_EQ(sent(), (std::vector<Json>{{{"action", "resumeDuel"},
                                        {"space", "duel"},
                                        {"actionData", {{"initIndex", 2}, {"userIndex", 0}}}}}));
  EXPECT_TRUE(battle::trainerBar("player")->readyText->textDrawn) << "Ready!";
  stats* foe = battle_panels::panel("enemy");
  ASSERT_NE(foe, nullptr);
  ASSERT_TRUE(h.runUntil([&] { return foe->classicRow.percent->text == "40 %"; }, 60));
  EXPECT_TRUE(foe->proRow.bar) << "the player carried item 260 in";

  ASSERT_TRUE(h.runUntil([] { return battle_panels::panel("player")->group->alpha == 1; }, 900))
      << "the own panel fades in after the entrance";
  ASSERT_TRUE(h.runUntil([] { return menu().attacks[0] && menu().attacks[0]->group->alpha == 1; }, 300));
  // The menu appearing does not prove the host was satisfied; this checks that no expectation of
  // the script failed up to here.
  EXPECT_EQ(h.servers().duels().script().failure(), std::nullopt);

  // attacks[0] is sent as index 1. Source and target are positions from 0, here the player at 0
  // and the foe at 1.
  tapOn(menu().attacks[0]->group.get());
  EXPECT_EQ(sent(),
            (std::vector<Json>{
                {{"action", "actionDuel"},
                 {"space", "duel"},
                 {"actionData", {{"action", "attack"}, {"source", 0}, {"target", 1}, {"index", 1}}}}}));
  // An attack closes the menu to further commands, so the bag must not be tapped before the
  // buttons have faded back in.
  ASSERT_TRUE(h.runUntil([] { return menu().attacks[0]->group->alpha == 1; })) << "the host's duelReady";

  tapOn(menu().bag->group.get());
  ASSERT_EQ(menu().items.size(), 2u) << "the hp and en items; 303 and the catch items are not offered";
  h.runFrames(10);
  // The evo on the field is the second one, which healed() gave full HP, and no attack result was
  // pushed since. The heal therefore has nothing to restore and is refused before a request is
  // made.
  tapOn(menu().items[0]->group.get());
  EXPECT_TRUE(sent().empty()) << "a full-HP heal sends nothing";

  // Swap opens the party list and the entry tapped next makes the request: party[2] becomes index
  // 3. Swap itself sends nothing, or the comparison below would find two requests.
  tapOn(menu().swap->group.get());
  tapOn(menu().party[2]->group.get());
  EXPECT_EQ(sent(), (std::vector<Json>{{{"action", "actionDuel"},
                                        {"space", "duel"},
                                        {"actionData", {{"action", "swap"}, {"source", 0}, {"index", 3}}}}}));
  // The swap request takes the commands away too; Run is tapped only once the buttons are back.
  ASSERT_TRUE(h.runUntil([] { return menu().swap->group->alpha == 1; }));

  tapOn(menu().run->group.get());
  ASSERT_TRUE(menu().classPopup && menu().classPopup->isOpen());
  EXPECT_EQ(menu().classPopup->titleText->text, "Are you sure?");
  // The expected text contains a slash followed by n, two ordinary characters, not a C++ line
  // break.
  EXPECT_EQ(menu().classPopup->messageText->text,
            "This is a rare Pyrox./nAre you sure you want to run away?");
  // The centre button confirms. As sent() was last read before Run was tapped, the single request
  // below also shows that opening the popup sent nothing.
  tapOn(menu().classPopup->centerButton->group.get());
  EXPECT_EQ(sent(), (std::vector<Json>{{{"action", "actionDuel"},
                                        {"space", "duel"},
                                        {"actionData", {{"action", "run"}, {"source", 0}}}}}));
}

TEST_F(BattleMenu, APickTheServerClosesAsTheListSlidesInTakesTheListAway) {
  // Nothing is tapped in this test. The host's script brings the evos in by itself while the party
  // list may still be sliding in, and the list has to end up hidden all the same.
  h.servers().duels().startDuel(peer(), DuelKind::wild);
  ASSERT_TRUE(h.runUntil([] { return buttons::menu() != nullptr && menu().attacks[0]; }, 1200));
  h.runFrames(12);
  // Checks the list entries one by one, since a single entry left visible would lie over the
  // command menu.
  for (const auto& member : menu().party) EXPECT_EQ(member->group->alpha, 0);
  EXPECT_EQ(menu().run->group->alpha, 1) << "the menu is open";
}

TEST_F(BattleMenu, AnNpcDuelHasNoRunAndALeagueDuelsLeaveCostsPrestige) {
  open(h.servers().duels().duelStart(DuelKind::npc));
  // The pointers themselves are empty: in an npc duel these buttons are not built at all, not
  // merely hidden.
  EXPECT_FALSE(menu().run);
  EXPECT_FALSE(menu().giveup);
  EXPECT_FALSE(menu().catchButton);

  Json league = h.servers().duels().duelStart(DuelKind::human);
  league["duelLeague"] = true;
  // Started on top of the npc duel without closing it; fight() works on a running duel, which the
  // tables of cases below also rely on.
  fight(league);
  tapOn(menu().giveup->group.get());
  ASSERT_TRUE(menu().classPopup && menu().classPopup->isOpen());
  EXPECT_EQ(menu().classPopup->titleText->text, "Leave Vodu");
  EXPECT_EQ(menu().classPopup->messageText->text, "You will lose 1 prestige point. Are you sure?");
  EXPECT_TRUE(sent().empty()) << "nothing before the confirmation";
  tapOn(menu().classPopup->centerButton->group.get());
  EXPECT_EQ(sent(), (std::vector<Json>{{{"action", "actionDuel"},
                                        {"space", "duel"},
                                        {"actionData", {{"action", "giveup"}, {"source", 0}}}}}));
}

TEST_F(BattleMenu, EveryRequestGoesOutWithThePlayerAtPositionTwo) {
  // One row per request: how to reach the menu, what to tap, and the actionData that must come
  // out. firstPick chooses between open(), which stops at the party list, and fight(), which goes
  // on to the commands. action has a default, so only the picks sent as resumeDuel name it.
  struct Case {
    const char* name;
    DuelKind kind;
    bool firstPick;
    std::function<void()> act;
    Json actionData;
    const char* action = "actionDuel";
  };
  const auto forced = [this](double foeHp) {
    // The returned function runs long after forced() has ended, so foeHp is captured by value.
    return [this, foeHp] {
      // The player is second here, so user[0] is the foe. Its HP decides the form of the request:
      // with 5 left the pick goes out as a swap with onDefeat, with 0 as a resumeDuel with
      // nextIndex.
      duel()["user"][0]["party"][0]["hp_left"] = foeHp;
      // Opens the forced list directly, so no knock-out has to be played for it.
      buttons::fadeKoSwap("in");
      h.runFrames(12);
      tapOn(menu().party[2]->group.get());
    };
  };
  const std::vector<Case> cases = {
      {"first pick",
       DuelKind::wild,
       true,
       [this] { tapOn(menu().party[1]->group.get()); },
       {{"initIndex", 2}, {"userIndex", 1}},
       "resumeDuel"},
      {"run in the first pick",
       DuelKind::wild,
       true,
       [this] { tapOn(menu().run->group.get()); },
       {{"action", "run"}, {"source", 1}, {"init", true}}},
      {"attack",
       DuelKind::wild,
       false,
       [this] { tapOn(menu().attacks[1]->group.get()); },
       {{"action", "attack"}, {"source", 1}, {"target", 0}, {"index", 2}}},
      {"player-opened swap",
       DuelKind::wild,
       false,
       [this] {
         tapOn(menu().swap->group.get());
         tapOn(menu().party[2]->group.get());
       },
       {{"action", "swap"}, {"source", 1}, {"index", 3}}},
      {"forced pick",
       DuelKind::wild,
       false,
       forced(5),
       {{"action", "swap"}, {"source", 1}, {"index", 3}, {"onDefeat", true}}},
      {"forced pick with the foe down",
       DuelKind::wild,
       false,
       forced(0),
       {{"nextIndex", 3}, {"userIndex", 1}},
       "resumeDuel"},
      {"item",
       DuelKind::wild,
       false,
       [this] {
         // A heal at full HP is refused, so the evo is hurt first to let the request through.
         ownEvo()["hp_left"] = 3;
         tapOn(menu().bag->group.get());
         h.runFrames(10);
         tapOn(menu().items[0]->group.get());
       },
       {{"action", "item"}, {"source", 1}, {"index", 1}, {"itemId", 40}}},
      {"capture",
       DuelKind::wild,
       false,
       [this] { tapOn(menu().catchButton->button.get()); },
       {{"action", "capture"}, {"source", 1}, {"target", 0}, {"itemId", 15}}},
      {"run",
       DuelKind::wild,
       false,
       [this] { tapOn(menu().run->group.get()); },
       {{"action", "run"}, {"source", 1}}},
      {"giveup",
       DuelKind::human,
       false,
       [this] {
         // Giving up asks first, so it takes a second tap on the popup's centre button.
         tapOn(menu().giveup->group.get());
         tapOn(menu().classPopup->centerButton->group.get());
       },
       {{"action", "giveup"}, {"source", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.firstPick)
      open(secondStart(c.kind));
    else
      fight(secondStart(c.kind));
    c.act();
    // Compares the whole list, so a second or an extra request fails the case as much as a wrong
    // one.
    EXPECT_EQ(sent(),
              (std::vector<Json>{{{"action", c.action}, {"space", "duel"}, {"actionData", c.actionData}}}));
  }
}

TEST_F(BattleMenu, RefusedTapsSendNothing) {
  struct Case {
    const char* name;
    DuelKind kind;
    std::function<void()> act;
  };
  // Opens the bag, lets the list settle and taps one entry. The cases below capture this helper by
  // reference, which holds because they run inside this test body.
  const auto item = [this](size_t at) {
    tapOn(menu().bag->group.get());
    h.runFrames(10);
    tapOn(menu().items[at]->group.get());
  };
  const std::vector<Case> cases = {
      {"a heal at full HP", DuelKind::wild, [&] { item(0); }},
      {"energy at 100", DuelKind::wild, [&] { item(1); }},
      {"an item used up", DuelKind::wild,
       [&] {
         // With the HP low a heal would be accepted, so the empty stock is the one reason left to
         // refuse it.
         ownEvo()["hp_left"] = 3;
         duel()["user"][0]["inventory"]["40"]["quantity"] = 0;
         item(0);
       }},
      {"an item whose effect still runs", DuelKind::wild,
       [&] {
         ownEvo()["hp_left"] = 3;
         // An empty object is enough: the key's presence under effect marks the item as still
         // running.
         ownEvo()["effect"]["40"] = Json::object();
         item(0);
       }},
      {"a second item while the first is under way", DuelKind::wild,
       [&] {
         // Low HP and low energy make both items usable by themselves, so the second is refused
         // only because the first is pending.
         ownEvo()["hp_left"] = 3;
         ownEvo()["enLeft"] = 20;
         item(0);
         // The first item does go out; its request is dropped here so that the final check sees
         // the second tap alone.
         sent();
         tapOn(menu().items[1]->group.get());
       }},
      {"Swap cooling down", DuelKind::wild,
       [&] {
         buttons::updateSwap(100);
         tapOn(menu().swap->group.get());
         // Taps the place of a list entry as well, to show that the refused Swap did not open the
         // list behind it.
         tapOn(menu().party[2]->group.get());
       }},
      {"Run cooling down", DuelKind::wild,
       [&] {
         buttons::updateRun(100);
         tapOn(menu().run->group.get());
       }},
      {"a catch cooling down", DuelKind::wild,
       [&] {
         buttons::setCatchCooldown(3);
         tapOn(menu().catchButton->button.get());
       }},
      {"a catch without the item", DuelKind::wild,
       [&] {
         duel()["user"][0]["inventory"]["15"]["quantity"] = 0;
         tapOn(menu().catchButton->button.get());
       }},
      {"Swap after an attack", DuelKind::wild,
       [&] {
         tapOn(menu().attacks[0]->group.get());
         // Discards the accepted attack; Swap and Run are then tried while its result is
         // outstanding.
         sent();
         tapOn(menu().swap->group.get());
         tapOn(menu().run->group.get());
       }},
      {"a hoard attack with nothing stored", DuelKind::wild,
       [&] {
         ownEvo()["attack_pool"][0] = 7;
         // The menu is faded in again after the attack was exchanged, before its first button is
         // tapped.
         buttons::fadeMain("in");
         tapOn(menu().attacks[0]->group.get());
       }},
      {"a rare evo's run cancelled", DuelKind::wild,
       [&] {
         duel()["isShiny"] = true;
         tapOn(menu().run->group.get());
         // Removes the popup without its centre button being tapped, so the question goes
         // unanswered.
         menu().classPopup->remove();
         h.runFrames(5);
       }},
      {"Bag after two items", DuelKind::human,
       [&] {
         duel()["user"][0]["itemsUsed"] = 2;
         // The counter does not follow the duel data by itself; this call brings the text up to
         // date.
         buttons::updateItemsUsedTxt();
         EXPECT_EQ(menu().bag->counter->text, "2/2");
         tapOn(menu().bag->group.get());
         // The refusal comes at the Bag button: the item list is not even filled.
         EXPECT_TRUE(menu().items.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fight(h.servers().duels().duelStart(c.kind));
    c.act();
    EXPECT_TRUE(sent().empty());
  }
}
