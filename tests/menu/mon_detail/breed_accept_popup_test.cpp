// The breeding confirmation: nothing but its backdrop until the inventory
// comes, then the egg, the gene pool, the price against the essence balance.
#include "menu/mon_detail/breed_accept_popup.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/evo_screen_fixture.h"
#include "module/net/socket_manager.h"

namespace {

// Runs the popup against the scripted game server and reads its public widgets. A test calls
// open(), which creates the popup with callbacks that write their names to the log, then answer(),
// which sends the inventory reply the content is built from. After that it taps or presses Escape
// and compares calls() with the expected names in order.
class BreedConfirmation : public EvoScreenTest {
 protected:
  void SetUp() override {
    EvoScreenTest::SetUp();
    // Set after the base SetUp, which resets the data and loads the catalog; 90 is the egg that
    // open() passes.
    data().itemCatalog["90"]["custom_data"] = {{"evoId", 1}};
    // A stock the replies never contain, so a test can tell a rebuilt inventory from an untouched
    // one.
    data().userInventory = {{"1", {{"item_id", 1}, {"quantity", 2}}}};
  }
  void TearDown() override {
    if (popup) popup->remove();
    popup.reset();
    EvoScreenTest::TearDown();
  }
  void open() {
    popup = breed_accept_popup::create({.eggIitemId = 90,
                                        .publicId1 = 7001,
                                        .publicId2 = "7002",
                                        .onBreed = note("breed"),
                                        .onCancel = note("cancel"),
                                        .onRemove = note("remove")});
  }
  // The inventory reply with that much essence (none: no entry).
  void answer(std::optional<int> essence) {
    // Item 16 is there in each reply, so "no essence" means a list without item 249, not an empty
    // list.
    Json rows = Json::array({{{"item_id", 16}, {"quantity", 3}, {"inventory_id", 1}}});
    if (essence) rows.push_back({{"item_id", 249}, {"quantity", *essence}, {"inventory_id", 8}});
    answerInventory(rows);
  }
  std::shared_ptr<breed_accept_popup> popup;
};

TEST_F(BreedConfirmation, TheInventoryComesFirstThenTheEggAndTheGenePool) {
  open();
  const std::vector<Json> asked = sent("getUserInventory");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["space"], "user");
  EXPECT_EQ(asked[0]["inMenu"], true);
  EXPECT_FALSE(popup->group) << "only the backdrop";
  keyUp("escape");
  EXPECT_TRUE(popup->isOpen()) << "no Escape before the reply";
  answer(12);
  ASSERT_TRUE(popup->group);
  EXPECT_EQ(popup->titleText->text, "Egg");
  EXPECT_EQ(popup->line1->text, "<span color={0,0,0}>GEN POOL:</span>");
  EXPECT_EQ(popup->line2->text, "<span color={0,0,0}>Vol7001</span>");
  EXPECT_EQ(popup->line3->text, "<span color={0,0,0}>Vol7002</span>");
  // The reply's items 16 and 249 make two; the seeded item 1 is gone.
  EXPECT_EQ(data().userInventory.size(), 2u) << "rebuilt from the reply";
  EXPECT_EQ(data().userInventory["249"]["inventory_id"], 8);
  keyUp("escape");
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(calls(), (std::vector<std::string>{"cancel", "remove"}));
}

TEST_F(BreedConfirmation, TenEssenceBuyTheBreedAndLessGreysTheButton) {
  struct Case {
    std::optional<int> essence;
    bool grey;
    const char* balance;
  };
  // 9 and 10 lie on either side of the price of 10; a missing row counts as a balance of 0.
  for (const Case& c : {Case{9, true, "9"}, Case{10, false, "10"}, Case{std::nullopt, true, "0"}}) {
    // The remove() at the end of a grey round notes "remove" as well, which would spoil the next
    // comparison.
    log.clear();
    open();
    answer(c.essence);
    ASSERT_TRUE(popup->group);
    EXPECT_EQ(popup->acceptButton->isGrayScale, c.grey) << c.balance;
    EXPECT_EQ(popup->acceptButton->textDisplay->text, "10");
    EXPECT_EQ(popup->EssenceQuantityText->text, c.balance);
    tapAt(centreOf(*popup->acceptButton->group));
    const auto expected = c.grey ? std::vector<std::string>{} : std::vector<std::string>{"breed", "remove"};
    EXPECT_EQ(calls(), expected) << c.balance;
    popup->remove();
  }
}

TEST_F(BreedConfirmation, TheBalanceCarriesTheSeparatorOfTheLanguage) {
  for (const auto& [language, shown] : {std::pair{"EN-US", "1,234"}, std::pair{"DE", "1.234"}}) {
    data().playerData["preferences"]["user_language"] = language;
    open();
    answer(1234);
    ASSERT_TRUE(popup->group);
    EXPECT_EQ(popup->EssenceQuantityText->text, shown);
    popup->remove();
  }
}

TEST_F(BreedConfirmation, ClosedBeforeTheReplyItBuildsNothingAndTheNextAskerHearsIt) {
  open();
  // Lets the request reach the server before the popup closes, so that the reply really comes
  // late.
  sent("getUserInventory");
  tapAt({5, 5});
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(calls(), (std::vector<std::string>{"cancel", "remove"}));
  EXPECT_TRUE(data().menus.empty());
  answer(50);
  EXPECT_FALSE(popup->group);
  // The late reply must not replace the inventory either: the seeded item is still the only one.
  EXPECT_EQ(data().userInventory, (Json{{"1", {{"item_id", 1}, {"quantity", 2}}}}));
  int heard = 0;
  const HandlerToken next =
      client::socket()->functionList().bind("getUserInventory", [&](Json&) { ++heard; });
  answer(50);
  EXPECT_EQ(heard, 1);
  // The tap has already closed the popup, so this second remove() must add no third entry.
  popup->remove();
  EXPECT_EQ(calls().size(), 2u) << "onRemove runs once";
}

}  // namespace
