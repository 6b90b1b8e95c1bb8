// The EVO screen's trade and breed modes: the labels of the bottom button,
// the trade pick, the choice of two parents and the breed request.
#include "menu/mon_detail/mon_detail_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "menu/mon_detail/breed_accept_popup.h"
#include "menu/mon_detail/evo_screen_fixture.h"
#include "module/textbox/textboxManager.h"

namespace {

class TradeLabels : public testing::Test {
 protected:
  void SetUp() override { resetData(); }
  // These builders hold just the fields the label depends on, so the cases run without a screen.
  static Json party(std::initializer_list<int> ids) {
    Json list = Json::array();
    for (const int id : ids) list.push_back({{"unique_id", id}});
    return list;
  }
  static Json offering(std::initializer_list<Json> ids) {
    Json items = Json::array({Json::object()});  // an empty slot first
    for (const Json& id : ids) items.push_back({{"itemType", "evo"}, {"uniqueId", id}});
    // Its id equals that of evo 3, which most cases show, so a lookup that ignored itemType would
    // take evo 3 as offered.
    items.push_back({{"itemType", "item"}, {"uniqueId", 3}});  // an item slot names no evo
    return {{"items", items}};
  }
};

// An evo already offered is named as such before anything else. After that comes the last evo
// outside the offer, and only then the locks. The info button follows the 72-hour lock alone, even
// where the label speaks of the offer.
TEST_F(TradeLabels, LocksOffersAndTheLastEvoPickTheLabel) {
  const Json none = Json::object();
  const Json forGood = {{"untradeableEvoPermanent", {3}}};
  const Json both = {{"untradeableEvoPermanent", {3}},
                     {"untradeable72", {{{"untradeable_evo", {3}}, {"purchase_time", 1000}}}}};
  // The first entry naming evo 3 has no purchase time and the second has one. The expected SELECT
  // means that the first entry naming the evo decides.
  const Json noTime = {
      {"untradeable72", {{{"untradeable_evo", {3}}}, {{"untradeable_evo", {3}}, {"purchase_time", 9}}}}};
  const Json asText = {{"untradeable72", {{{"untradeable_evo", {"3"}}, {"purchase_time", 1000}}}}};
  struct Case {
    const char* what;
    Json party, locks, offer, shown;
    const char* label;
    bool grey, info;
  };
  // With two evos and one offered, a single one is left, so the other cannot go too. In the last
  // case one of three is offered and two are left, so evo 1 stays free. Ids must match whether
  // they come as number or as text.
  const Case cases[] = {
      {"a party of one", party({1}), none, offering({}), 1, "Last Duv not tradeable", true, false},
      {"the offered one of two", party({1, 2}), none, offering({2}), 2, "ALREADY IN TRADE", true, false},
      {"the other one of two", party({1, 2}), none, offering({"2"}), 1, "Last Duv not tradeable", true,
       false},
      {"for good and for 72 hours", party({1, 2, 3}), both, offering({}), 3, "NOT TRADEABLE", true, true},
      {"for good only", party({1, 2, 3}), forGood, offering({}), 3, "NOT TRADEABLE", true, false},
      {"72 hours without a purchase time", party({1, 2, 3}), noTime, offering({}), 3, "SELECT", false, false},
      {"72 hours named as text", party({1, 2, 3}), asText, offering({}), 3, "NOT TRADEABLE", true, true},
      {"locked and offered", party({1, 2, 3}), both, offering({3}), 3, "ALREADY IN TRADE", true, true},
      {"free", party({1, 2, 3}), forGood, offering({2}), 1, "SELECT", false, false},
  };
  for (const Case& c : cases) {
    const ModeButton button = tradeButtonFor(c.shown, c.locks, c.offer, c.party, "EN-US");
    EXPECT_EQ(button.label, c.label) << c.what;
    EXPECT_EQ(button.grey, c.grey) << c.what;
    EXPECT_EQ(button.info, c.info) << c.what;
  }
  EXPECT_EQ(tradeButtonFor(2, none, offering({2}), party({1, 2}), "DE").label, "BEREITS IM TAUSCH");
  EXPECT_EQ(tradeButtonFor(1, none, offering({}), party({1}), "FR").label, "Dernier Duv non échangeable");
}

class EvoScreenModes : public EvoScreenTest {
 protected:
  mon_detail& screen() { return mon_detail::module(); }
  mon_box& row(int position) { return *screen().column.referenceList.at(position - 1); }
  void select(int position) { tapAt(centreOf(*row(position).backPanel->group)); }
  std::string label(const class_button& button) { return button.textDisplay->text; }
  // The egg id outlasts the closing of the screen, and the screen is shared by all tests, so it is
  // cleared here along with any message before the base fixture takes the rest down.
  void TearDown() override {
    screen().toBreedId = nullptr;
    textboxManager::remove();
    EvoScreenTest::TearDown();
  }
};

// Walks from a locked evo, whose greyed button must not close the screen, to a free one, whose
// pick must.
TEST_F(EvoScreenModes, TheTradePickClosesTheScreenThenNamesTheEvoOnce) {
  std::vector<Json> picked;
  screen().openForTrade(
      {.untradeableData = {{"untradeable72", {{{"untradeable_evo", {3}}, {"purchase_time", 1}}}}},
       .ownOffer = Json::object(),
       .onSelect =
           [&](const Json& id) {
             log.push_back("select");
             picked.push_back(id);
           },
       .onRemoveCallback = note("removed")});
  class_button& button = *screen().tradeButton;
  EXPECT_EQ(label(button), "SELECT");
  EXPECT_FALSE(screen().tradeInfoButton->group->isVisible);
  select(3);
  EXPECT_EQ(label(button), "NOT TRADEABLE");
  EXPECT_TRUE(button.isGrayScale);
  EXPECT_TRUE(screen().tradeInfoButton->group->isVisible);
  tapAt(centreOf(*button.group));
  EXPECT_TRUE(screen().isOpen()) << "a greyed button does nothing";
  tapAt(centreOf(*screen().tradeInfoButton->group));
  EXPECT_TRUE(console.contains("trade lock information for evo 3"));
  select(2);
  EXPECT_FALSE(screen().tradeInfoButton->group->isVisible);
  // Cleared so that the order below comes from the final tap alone.
  log.clear();
  tapAt(centreOf(*screen().tradeButton->group));
  EXPECT_FALSE(screen().isOpen());
  EXPECT_EQ(picked, std::vector<Json>{2});
  const std::vector<std::string> order = {"removed", "select"};
  std::vector<std::string> calls;
  // Other entries, such as sounds, are left out: what counts is that the screen's removal is
  // reported before the pick, and each just once.
  for (const std::string& entry : log)
    if (entry == "removed" || entry == "select") calls.push_back(entry);
  EXPECT_EQ(calls, order);
  EXPECT_FALSE(screen().trade) << "the mode goes with the screen";
}

TEST_F(EvoScreenModes, ThePanelMakesRoomForTheBottomButtonUnderIt) {
  screen().breed = true;
  screen().init();
  const MonDetailLayout& layout = screen().layout;
  const platform::Bounds panel = screen().panelRight->group->contentBounds();
  const platform::Bounds button = screen().breedButton->group->contentBounds();
  // The panel gives up 24 units of height and its centre moves up by 12, so its top edge stays.
  // With a height of 173 the bottom lies at 100 - 12 + 74.5 = 162.5 before scaling, and the button
  // starts 3 below.
  EXPECT_NEAR(panel.yMax, (100 - 12 + (layout.height - 24) / 2) * scale, 1);
  EXPECT_NEAR(button.yMin, panel.yMax + 3 * scale, 1);
  EXPECT_NEAR((button.xMin + button.xMax) / 2, (panel.xMin + panel.xMax) / 2, 1);
  EXPECT_EQ(label(*screen().breedButton), "BREED");
}

// Breed mode over five parents: 1 and 2 breed (egg 90), 3 has 2's DNA as
// text, 4's species lays another egg and 5 has no fertility left.
class BreedMode : public EvoScreenModes {
 protected:
  void SetUp() override {
    EvoScreenModes::SetUp();
    Data& d = data();
    // The catalog and the party must be ready before init, which builds the rows and the button
    // from them.
    d.evoCatalog["4"]["egg_id"] = 91;
    d.playerParty = Json::array({parent(1, 1, 7001), parent(2, 2, 7002), parent(3, 3, "7002"),
                                 parent(4, 4, 7004), parent(5, 5, 7005)});
    // Without the field the evo still counts as fertile, whereas a 0 rules it out.
    d.playerParty[2].erase("fertility");
    d.playerParty[4]["fertility"] = 0;
    // The confirmation needs the player's inventory. Inventory id 55 from this answer must turn up
    // again in the egg request.
    server->on("getUserInventory", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getUserInventory"},
                 {"result", {{{"item_id", 249}, {"quantity", 12}, {"inventory_id", 55}}}}});
    });
    screen().onRemoveCallback = note("removed");
    screen().breed = true;
    screen().init();
  }
  // The DNA is passed as Json so that a parent can carry it as a number or as text.
  static Json parent(int uniqueId, int evoId, const Json& dna) {
    Json record = evo(uniqueId, evoId);
    record["st_public_id"] = dna;
    record["fertility"] = 2;
    return record;
  }
  class_button& button() { return *screen().breedButton; }
  void tapBreed() { tapAt(centreOf(*button().group)); }
  // Looks through the open menus each time, so it returns null before the popup opens and again
  // once it has closed.
  std::shared_ptr<breed_accept_popup> confirmation() {
    for (const auto& menu : data().menus)
      if (auto popup = std::dynamic_pointer_cast<breed_accept_popup>(menu)) return popup;
    return nullptr;
  }
  // The confirmation after the inventory has come.
  breed_accept_popup& shownConfirmation() {
    // Asking for sent messages lets the exchange with the server go on, so the result is ignored.
    // The popup exists before its content does; a group shows that the inventory has arrived. Ten
    // rounds keep a failure from looping for ever.
    for (int i = 0; i < 10 && !(confirmation() && confirmation()->group); ++i) sent("getUserInventory");
    EXPECT_TRUE(confirmation() && confirmation()->group);
    return *confirmation();
  }
};

TEST_F(BreedMode, TheFirstParentIsChosenOrangeAndDeselectedOnItsOwnRow) {
  // The first row is selected when the screen opens, so the button acts on evo 1 at once.
  tapBreed();
  EXPECT_EQ(screen().breedSelection1, 1);
  EXPECT_EQ(row(1).backPanel->sheetImageName, "mon_box_sheet_orange");
  EXPECT_EQ(row(2).backPanel->sheetImageName, "mon_box_sheet");
  EXPECT_EQ(label(button()), "DESELECT");
  tapBreed();
  EXPECT_FALSE(screen().breedSelection1);
  EXPECT_EQ(row(1).backPanel->sheetImageName, "mon_box_sheet");
  EXPECT_EQ(label(button()), "BREED");
}

TEST_F(BreedMode, AnotherEggOrNoFertilityGreysTheButtonWhichOnlyAnswersTap3) {
  tapBreed();
  struct Case {
    int position;
    const char* label;
    bool grey;
  };
  // Evo 1 is the chosen parent: 4 lays egg 91 instead of 90 and 5 has no fertility, so both are
  // grey. Evo 3 is allowed though it lacks the field, and the parent's own row offers to take the
  // choice back.
  for (const Case& c : {Case{4, "BREED", true}, Case{5, "BREED", true}, Case{2, "BREED", false},
                        Case{3, "BREED", false}, Case{1, "DESELECT", false}}) {
    select(c.position);
    EXPECT_EQ(label(button()), c.label) << c.position;
    EXPECT_EQ(button().isGrayScale, c.grey) << c.position;
    if (!c.grey) continue;
    log.clear();
    tapBreed();
    EXPECT_NE(std::find(log.begin(), log.end(), "sound:tap3"), log.end()) << c.position;
    // The one menu left is the screen itself.
    EXPECT_EQ(data().menus.size(), 1u) << "no confirmation";
    EXPECT_EQ(screen().breedSelection1, 1);
  }
}

TEST_F(BreedMode, TheSameDnaAsNumberOrTextShowsTheMessageAndNoConfirmation) {
  // Both orders are tried, so the text form is once the first parent and once the second.
  for (const auto& [first, second] : {std::pair{2, 3}, std::pair{3, 2}}) {
    select(first);
    tapBreed();
    select(second);
    tapBreed();
    ASSERT_NE(textboxManager::box(), nullptr);
    EXPECT_EQ(textboxManager::box()->theText->text,
              "Two Evos with the same DNA cannot be bred. Please select a different Duv.");
    EXPECT_FALSE(confirmation()) << first;
    EXPECT_EQ(screen().breedSelection1, first);
    textboxManager::hideBox();  // as the player taps the message away
    // The first parent outlives the refusal, so it is taken back here to let the next round start
    // without one.
    select(first);
    tapBreed();  // deselected again
  }
}

TEST_F(BreedMode, AnAcceptedBreedSendsTheEggRequestKeepsTheEggAndCloses) {
  tapBreed();
  select(2);
  tapBreed();
  ASSERT_TRUE(confirmation());
  // Sent before the test waits for the inventory, so the popup must hold Escape from the moment it
  // opens, not just once its content is there.
  keyUp("escape");
  EXPECT_TRUE(screen().isOpen()) << "the confirmation holds Escape";
  breed_accept_popup& popup = shownConfirmation();
  tapAt(centreOf(*popup.acceptButton->group));
  const std::vector<Json> eggs = sent("userCreateEgg");
  ASSERT_EQ(eggs.size(), 1u);
  // The counter is copied from the message itself, which leaves it out of the comparison while the
  // other fields must match exactly.
  EXPECT_EQ(eggs[0], (Json{{"action", "userCreateEgg"},
                           {"space", "user"},
                           {"uniqueId1", 1},
                           {"uniqueId2", 2},
                           {"essenceInventoryId", 55},
                           {"packCount", eggs[0]["packCount"]}}));
  // The egg id is kept after the screen has closed, so it can still be read from there.
  EXPECT_EQ(screen().toBreedId, 90);
  EXPECT_FALSE(screen().isOpen());
  EXPECT_TRUE(data().menus.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "removed"), 1);
}

TEST_F(BreedMode, ACancelledConfirmationKeepsTheFirstParentAndFreesEscape) {
  tapBreed();
  select(2);
  tapBreed();
  shownConfirmation();
  keyUp("escape");
  EXPECT_FALSE(confirmation());
  EXPECT_TRUE(screen().isOpen());
  EXPECT_EQ(screen().breedSelection1, 1);
  // Cancelling gives up only the second parent; the first stays chosen and keeps its orange row.
  EXPECT_FALSE(screen().breedSelection2);
  EXPECT_EQ(row(1).backPanel->sheetImageName, "mon_box_sheet_orange");
  EXPECT_TRUE(sent("userCreateEgg").empty());
  // With the popup gone, Escape reaches the screen again. Nothing was bred, so no egg id is left
  // behind.
  keyUp("escape");
  EXPECT_FALSE(screen().isOpen());
  EXPECT_TRUE(screen().toBreedId.is_null());
}

}  // namespace
