// The starter choice: cards, the preview built once and relabelled, back
// and accept, the labels by language and the lower icon of species 4.
#include "menu/choose_first_evo/choose_first_evo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "menu/mon_detail/evo_screen_fixture.h"

namespace {

// Walks the starter screen between its two pages, the cards and the preview, and records which
// callback ends it. Accepting reports the number of the card opened last, going back from the
// cards reports a cancel, and removing the screen from outside reports neither. The preview panel
// is built on first use and then refilled, so the tests compare its address as well as its
// contents.
class StarterChoice : public EvoScreenTest {
 protected:
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    EvoScreenTest::TearDown();
  }
  // The third starter has id 3 but species 4, so a mix-up of the two numbers would show. It is
  // also the one whose icon sits lower.
  void open(Json starters = Json::array({evo(1, 1), evo(2, 2), evo(3, 4)})) {
    screen = choose_first_evo::create({.starterEvoData = std::move(starters),
                                       .onAccept = [this](int card) { chosen.push_back(card); },
                                       .onCancel = note("cancel")});
  }
  // Cards are numbered from 1, as in onAccept, while the vector counts from 0.
  void tapCard(int card) { tapAt(centreOf(*screen->cards.at(card - 1)->back->group)); }
  void back() { tapAt(centreOf(*screen->backButton->group)); }
  std::shared_ptr<choose_first_evo> screen;
  std::vector<int> chosen;
};

TEST_F(StarterChoice, TheCardLastOpenedIsTheOneChosen) {
  open();
  EXPECT_EQ(screen->headline->text, "Choose your starter evo!");
  tapCard(1);
  ASSERT_TRUE(screen->previewShown());
  EXPECT_EQ(screen->acceptButton->textDisplay->text, "Choose Voltik!");
  // Kept only to compare addresses after the second card is opened.
  const panel_right* built = screen->panel.get();
  // The same button has two meanings: from the preview it returns to the cards, and from the cards
  // it cancels the screen.
  back();
  EXPECT_FALSE(screen->previewShown());
  EXPECT_TRUE(screen->choicePage->isVisible);
  EXPECT_TRUE(screen->isOpen()) << "back from the preview keeps the screen";
  for (const auto& card : screen->cards) EXPECT_FALSE(card->highlight->group->isVisible);
  tapCard(3);
  EXPECT_EQ(screen->panel.get(), built) << "the panel is built once";
  EXPECT_EQ(json::getInt(screen->panel->monData, "unique_id"), 3);
  EXPECT_EQ(screen->acceptButton->textDisplay->text, "Choose Pyrox!");
  tapAt(centreOf(*screen->acceptButton->group));
  EXPECT_EQ(chosen, std::vector<int>{3});
  EXPECT_FALSE(screen->isOpen());
  EXPECT_TRUE(data().menus.empty());
  EXPECT_EQ(std::find(log.begin(), log.end(), "cancel"), log.end());
}

TEST_F(StarterChoice, BackFromTheCardsCancelsAndTheResetCallsNeither) {
  open();
  EXPECT_EQ(data().menus.size(), 1u);
  back();
  EXPECT_FALSE(screen->isOpen());
  EXPECT_NE(std::find(log.begin(), log.end(), "cancel"), log.end());
  // The first opening has logged a cancel, which would hide whether the removal below logs one.
  log.clear();
  open();
  // Removes the screen through the menu list, without either button, as a reset would.
  data().menus.back()->remove();
  EXPECT_FALSE(screen->isOpen());
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(std::find(log.begin(), log.end(), "cancel"), log.end());
}

TEST_F(StarterChoice, TheLabelsFollowTheCardAndTheLanguage) {
  // Set before open(), so the screen is built in this language. The names on the cards stay the
  // same.
  data().playerData["preferences"]["user_language"] = "DE";
  open();
  EXPECT_EQ(screen->headline->text, "Wähle dein Starter-Duv!");
  tapCard(2);
  EXPECT_EQ(screen->acceptButton->textDisplay->text, "Wähle Aquor!");
  const std::vector<std::string> names = {"Voltik", "Aquor", "Pyrox"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(screen->cards[i]->nameText->text, names[i]);
}

TEST_F(StarterChoice, CardsStandInARowAndSpecies4SitsLower) {
  open();
  ASSERT_EQ(screen->cards.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The row is centred on the middle card: x is 72, 120 and 168, and y is 75 for all three.
    EXPECT_DOUBLE_EQ(screen->cards[i]->group->x, 140 - 20 + 48 * (i - 1));
    EXPECT_DOUBLE_EQ(screen->cards[i]->group->y, 100 - 25);
  }
  EXPECT_DOUBLE_EQ(screen->cards[0]->icon->y, 35);
  EXPECT_DOUBLE_EQ(screen->cards[2]->icon->y, 38);
  screen->remove();
  open(Json::array({evo(1, 1), evo(2, 2), evo(3, 3), evo(4, 4)}));
  EXPECT_EQ(screen->cards.size(), 3u) << "three at the most";
  // Four starters were offered but only three cards exist, so asking for the fourth must leave the
  // preview hidden.
  screen->openPreview(4);
  EXPECT_FALSE(screen->previewShown());
  screen->remove();
  open(Json::array({evo(1, 1)}));
  EXPECT_EQ(screen->cards.size(), 1u);
}

}  // namespace
