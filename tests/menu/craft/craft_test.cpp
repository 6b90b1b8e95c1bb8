// The crafting bench: the recipes and their order, the ingredient counts
// and CRAFT's state, one request per craft, the reply's grant popup and new
// counts, a reply after closing, the remembered row and closing.
#include "menu/craft/craft.h"

#include <gtest/gtest.h>

#include "data/pending_reply.h"
#include "menu/inventory/bag_fixture.h"
#include "module/grantPopup.h"

namespace {

// The bench is reached through `craft::init`, and replies are injected with `reply`. The pending
// request and the remembered row live outside the screen and outlast it, so they are reset before
// each test.
class Craft : public BagLinkTest {
 protected:
  void SetUp() override {
    BagLinkTest::SetUp();
    pending_replies::craftRequestSent().finish();
    recipe_box::lastSelectionIndex().reset();
    // Recipe 820 needs three ingredients, 821 only two of item 30, of which the fixture's bag has
    // 7. Thus 821 can be crafted at once, while 820 lacks something.
    catalogItem(820, "recipe",
                {{"item_id", 5},
                 {"ingredients",
                  {{{"item_id", 30}, {"quantity", 2}},
                   {{"item_id", 43}, {"quantity", 5}},
                   {{"item_id", 21}, {"quantity", 1}}}}});
    catalogItem(821, "recipe", {{"item_id", 2}, {"ingredients", {{{"item_id", 30}, {"quantity", 2}}}}});
    own(42, 1);
    own(820, 1);
    own(821, 1);
    craft::onRemoveCallback() = [this] { closed++; };
  }
  void TearDown() override {
    // Removing one menu can take others with it. The loop therefore runs backwards by index and
    // checks the index against the current size at each step.
    for (size_t i = d.menus.size(); i-- > 0;)
      if (i < d.menus.size() && d.menus[i]) d.menus[i]->remove();
    BagLinkTest::TearDown();
  }
  craft& open() {
    screen = craft::init();
    return *screen;
  }
  std::vector<std::string> counts() const {
    std::vector<std::string> shown;
    for (const auto& ingredient : screen->commander->ingredients) shown.push_back(ingredient.count->text);
    return shown;
  }
  // The handler is called directly, so a blocked or waiting button has to refuse the press itself.
  void pressCraft() { screen->commander->craftButton->onTouch({}); }

  std::shared_ptr<craft> screen;
  int closed = 0;
};

}  // namespace

TEST_F(Craft, OwnedRecipesAreListedByIdAndTheFirstIsShown) {
  open();
  ASSERT_EQ(screen->recipeList.size(), 3u);
  EXPECT_EQ(screen->recipeList[0].recipe_id, 42);
  EXPECT_EQ(screen->recipeList[1].recipe_id, 820);
  EXPECT_EQ(screen->list->rows.size(), 3u);
  EXPECT_EQ(screen->commander->lastRecipe->recipe_id, 42);
  EXPECT_EQ(screen->list->rows[0]->countText->text, inBlack("x3")) << "the Super Potions owned";
}

TEST_F(Craft, EachIngredientShowsHaveOverNeedAndAShortOneBlocksCraft) {
  own(43, 3);
  // Rows count from 1, so 2 is recipe 820 and 3 is recipe 821.
  recipe_box::lastSelectionIndex() = 2;
  open();
  // Item 30 is covered with 7 of 2, the other two are short with 3 of 5 and 0 of 1. One short
  // ingredient is enough to block the button.
  EXPECT_EQ(counts(), (std::vector<std::string>{inBlack("7/2"), inRed("3/5"), inRed("0/1")}));
  EXPECT_TRUE(screen->commander->craftBlock);
  pressCraft();
  EXPECT_TRUE(sent("craftItem").empty());
  recipe_box::changeSelection(3);
  EXPECT_EQ(counts(), (std::vector<std::string>{inBlack("7/2")}));
  EXPECT_FALSE(screen->commander->craftBlock);
}

TEST_F(Craft, TwoPressesSendOneRequestAndTheReplyShowsTheNewCounts) {
  recipe_box::lastSelectionIndex() = 3;
  open();
  pressCraft();
  // The second press comes before any reply and is dropped.
  pressCraft();
  const auto asked = sent("craftItem");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["recipe_id"], 821);
  EXPECT_EQ(asked[0]["craftedItemId"], 2);
  // Quantities in the reply are new totals, not changes: 7 less the 2 used leaves 5. The last
  // entry has an `inventory_id` and no quantity, and it is filed under that id as an egg.
  reply("craftItem", {{"craftedItemId", 2},
                      {"inventory",
                       {{{"item_id", 30}, {"quantity", 5}},
                        {{"item_id", 2}, {"quantity", 4}},
                        {{"item_id", 821}, {"quantity", 1}},
                        {{"item_id", 94}, {"inventory_id", 16}}}}});
  auto granted = std::dynamic_pointer_cast<grantPopup>(d.menus.back());
  ASSERT_TRUE(granted);
  EXPECT_EQ(counts(), (std::vector<std::string>{inBlack("7/2")})) << "nothing changes under the popup";
  // Removing the popup is what brings the new counts onto the bench.
  granted->remove();
  EXPECT_EQ(counts(), (std::vector<std::string>{inBlack("5/2")}));
  EXPECT_EQ(recipe_box::lastSelectionIndex(), 3);
  EXPECT_EQ(d.userEggInventory.count("16"), 1u) << "the egg row goes to the eggs";
  EXPECT_FALSE(pending_replies::craftRequestSent().waiting());
}

TEST_F(Craft, AReplyAfterClosingStillGrantsAndCounts) {
  recipe_box::lastSelectionIndex() = 3;
  open();
  pressCraft();
  screen->remove();
  EXPECT_EQ(closed, 1);
  // The screen is gone, so the popup and the bag must be served without it. The 9 replaces the old
  // quantity.
  reply("craftItem", {{"craftedItemId", 2}, {"inventory", {{{"item_id", 2}, {"quantity", 9}}}}});
  ASSERT_FALSE(d.menus.empty());
  d.menus.back()->remove();
  EXPECT_EQ(item_records::quantity(2), 9);
  EXPECT_FALSE(pending_replies::craftRequestSent().waiting());
}

TEST_F(Craft, AnUnansweredCraftFreesTheButtonAfterTenSeconds) {
  recipe_box::lastSelectionIndex() = 3;
  open();
  pressCraft();
  // The 20 ms carry the clock past the limit. No reply ever comes, so the time alone must free the
  // button.
  runUntil(rt.clock().now(), PendingReply::limitMs + 20);
  pressCraft();
  EXPECT_EQ(sent("craftItem").size(), 2u);
}

TEST_F(Craft, TheThirdRowIsRememberedAndMissingWithTwoRows) {
  open();
  recipe_box::changeSelection(3);
  screen->remove();
  open();
  EXPECT_EQ(screen->commander->lastRecipe->recipe_id, 821);
  screen->remove();
  // With one recipe fewer the remembered 3 points past the end. The selection stays empty instead
  // of falling back to another row.
  d.userInventory.erase("821");
  open();
  EXPECT_FALSE(screen->commander->lastRecipe) << "no row at 3: nothing shown";
}

TEST_F(Craft, EscapeClosesItAndAnswersTheScript) {
  open();
  releaseKey("escape");
  EXPECT_FALSE(screen->isOpen());
  // The callback must run exactly once, since the script waits for it.
  EXPECT_EQ(closed, 1);
}
