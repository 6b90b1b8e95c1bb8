// The hairdresser: its style and colour rows per gender, the price of a
// look against the record and the balance, and the purchase with its reply,
// its refusal and a reply that comes after Escape.
#include "menu/hairdresser/hairdresser.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/hairdresser/hairdresser_rules.h"
#include "menu/inventory/bag_fixture.h"
#include "support/wardrobe_fixture.h"

namespace {

using support::StyleItems;

// Tries the hairdresser on two levels: the price and row rules as plain functions on records, and
// the open screen through its panel, a touch on the buy button and the server's reply. The look
// worn is in playerData and the one being tried in the screen's customData; a successful reply
// stores the tried look and takes its price from the balance. Looks and rows hold part numbers,
// which stand 100 above the item's own number here, hence this helper. The script hears of the end
// through one of two callbacks, logged in calls.
constexpr long long partOf(long long item) {
  return item + 100;
}

class Hairdresser : public BagLinkTest {
 protected:
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    BagLinkTest::TearDown();
  }
  hairdresser& open() {
    screen = hairdresser::create({.shopData = support::hairdresserShopRecord(),
                                  .onBuyCallback = [this] { calls.push_back("bought"); },
                                  .onRemoveCallback = [this] { calls.push_back("closed"); }});
    frames(1);
    return *screen;
  }
  hairdresser_panel_commander& panel() { return *screen->panel; }
  void pressBuy() {
    // The centre is read once, before the touch begins, so both phases land on the same point
    // whatever the press changes.
    const platform::Point at = centreOf(*panel().buyButton->group);
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Ended, at.x, at.y);
  }
  Json& look() { return d.playerData["customization"]; }

  std::shared_ptr<hairdresser> screen;
  std::vector<std::string> calls;
};

TEST_F(Hairdresser, ALooksPriceAddsItsChangedStylesAndColours) {
  const Json record = {{"hair", partOf(StyleItems::bob)},
                       {"hair_color", "brown"},
                       {"facialhair", 0},
                       {"facialhair_color", "black"},
                       {"makeup", 0}};
  struct Case {
    const char* what;
    Json change;
    long long price;
  };
  // A new style costs its own price and a new colour 10 more, as long as there is hair to colour:
  // spikes in black come to 300 + 10 = 310. Removing the hair costs 20, and a new colour beside it
  // adds nothing. A colour for a beard that is not there costs 0.
  const Case cases[] = {
      {"style", {{"hair", partOf(StyleItems::spikes)}}, 300},
      {"removal", {{"hair", 0}}, 20},
      {"colour", {{"hair_color", "black"}}, 10},
      {"colour without a style", {{"hair", 0}, {"hair_color", "black"}}, 20},
      {"style and colour", {{"hair", partOf(StyleItems::spikes)}, {"hair_color", "black"}}, 310},
      {"beard", {{"facialhair", partOf(StyleItems::goatee)}}, 60},
      {"beard colour without a beard", {{"facialhair_color", "brown"}}, 0},
      {"make-up", {{"makeup", partOf(StyleItems::lipstick)}}, 40},
      {"nothing", Json::object(), 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, and update() overwrites just the keys it names.
    Json copy = record;
    copy.update(c.change);
    EXPECT_EQ(hairdresser_rules::price(copy, record), c.price) << c.what;
  }
}

TEST_F(Hairdresser, StyleRowsFollowTheGenderAndColourRowsKeepTheirGaps) {
  const Json shop = support::hairdresserShopRecord();
  using Row = std::vector<long long>;
  EXPECT_EQ(hairdresser_rules::styleRow("hair", "male", shop),
            (Row{0, partOf(StyleItems::spikes), partOf(StyleItems::bob)}));
  EXPECT_EQ(hairdresser_rules::styleRow("facialhair", "male", shop), (Row{0, partOf(StyleItems::goatee)}));
  // 0 is the choice of no style. The female hair row has none, so hair cannot be taken off there,
  // while make-up can.
  EXPECT_EQ(hairdresser_rules::styleRow("hair", "female", shop),
            (Row{partOf(StyleItems::bob), partOf(StyleItems::braids)}));
  EXPECT_EQ(hairdresser_rules::styleRow("makeup", "female", shop), (Row{0, partOf(StyleItems::lipstick)}));
  // The bob's row skips 2 and 7, so a place in the row is not the colour's number: the third place
  // holds 4. With no style all nine are listed.
  EXPECT_EQ(hairdresser_rules::colourRow(partOf(StyleItems::bob)), (std::vector<int>{1, 3, 4, 5, 6, 8, 9}));
  EXPECT_EQ(hairdresser_rules::colourRow(0).size(), 9u);
}

TEST_F(Hairdresser, AnUnsoldWornStyleGivesWayToTheFirstSoldInAColourItHas) {
  // 301 is not in the shop's row, so the screen moves to the first style sold, the spikes, passing
  // over the 0. Pink gives way to black as well. The look on screen then differs from the record
  // twice: 300 + 10 = 310.
  look()["hair"] = 301;
  look()["hair_color"] = "pink";
  own(item_records::dAroz, 1000);
  open();
  EXPECT_EQ(screen->customData["hair"], partOf(StyleItems::spikes));
  EXPECT_EQ(screen->customData["hair_color"], "black");
  EXPECT_EQ(panel().shownPrice, 310);
  EXPECT_EQ(panel().currentColorIndex, 1);
}

TEST_F(Hairdresser, ArrowsWrapAtBothEndsOfTheRows) {
  look()["hair"] = 0;
  open();
  // The row is none, spikes, bob. One step back from none wraps to the bob, one forward returns to
  // none, and two more reach the bob again.
  panel().stepStyle(-1);
  EXPECT_EQ(screen->customData["hair"], partOf(StyleItems::bob));
  panel().stepStyle(1);
  EXPECT_EQ(screen->customData["hair"], 0);
  panel().stepStyle(1);
  panel().stepStyle(1);
  ASSERT_EQ(screen->customData["hair_color"], "brown");  // the bob's second colour
  // From the second colour, one step back reaches the first and the next wraps to the last, pink;
  // a step forward wraps to black.
  panel().stepColour(-1);
  panel().stepColour(-1);
  EXPECT_EQ(screen->customData["hair_color"], "pink");
  panel().stepColour(1);
  EXPECT_EQ(screen->customData["hair_color"], "black");
}

TEST_F(Hairdresser, APriceEqualToTheBalanceIsPayableOneMoreIsDarkRed) {
  look()["hair"] = 0;
  for (const long long balance : {300, 299}) {
    // own() replaces the record instead of adding to it, so each round has exactly this balance.
    own(item_records::dAroz, balance);
    open();
    panel().stepStyle(1);
    EXPECT_EQ(panel().shownPrice, 300);
    EXPECT_EQ(panel().buyBlock, balance < 300) << balance;
    EXPECT_EQ(panel().priceText->text,
              std::string("<span color={") + (balance < 300 ? "0.7, 0, 0" : "0, 0, 0") + "}>300</span>");
    // open() puts a new screen in the same pointer, so the old one is closed first.
    screen->remove();
  }
}

TEST_F(Hairdresser, ABoughtLookIsStoredPaidForAndAnswersTheScriptOnce) {
  look()["hair"] = 0;
  look()["hat"] = 303;
  own(item_records::dAroz, 500);
  open();
  // The hat can be toggled while trying looks on, but it is no part of the purchase: the message
  // leaves it out and the record keeps 303.
  panel().toggleHat();
  panel().stepStyle(1);
  pressBuy();
  const std::vector<Json> sentLooks = sent("changeLookHairdresser");
  ASSERT_EQ(sentLooks.size(), 1u);
  EXPECT_EQ(sentLooks[0]["hair"], partOf(StyleItems::spikes));
  EXPECT_FALSE(sentLooks[0].contains("hat"));
  reply("changeLookHairdresser", {{"success", true}});
  EXPECT_EQ(calls, std::vector<std::string>{"bought"});
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(look()["hair"], partOf(StyleItems::spikes));
  EXPECT_EQ(look()["hat"], 303);
  // 500 less the spikes' 300.
  EXPECT_EQ(item_records::balance(item_records::dAroz), 200);
}

TEST_F(Hairdresser, ARefusalChangesNothingAndAnswersAsAClose) {
  look()["hair"] = 0;
  own(item_records::dAroz, 500);
  open();
  panel().stepStyle(1);
  pressBuy();
  reply("changeLookHairdresser", {{"success", false}});
  // A refusal runs onRemoveCallback and not onBuyCallback, so the script still gets its one
  // answer.
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
  EXPECT_EQ(look()["hair"], 0);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 500);
}

TEST_F(Hairdresser, EscapeWhileWaitingClosesAtOnceAndALateSuccessIsStillStored) {
  look()["hair"] = 0;
  own(item_records::dAroz, 500);
  open();
  panel().stepStyle(1);
  pressBuy();
  releaseKey("escape");
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
  // The script has had its answer from Escape, so the late reply must store the look without
  // calling back a second time.
  reply("changeLookHairdresser", {{"success", true}});
  EXPECT_EQ(calls, std::vector<std::string>{"closed"});
  EXPECT_EQ(look()["hair"], partOf(StyleItems::spikes));
  EXPECT_TRUE(d.menus.empty());
}

}  // namespace
