// The title list: rows newest first with the check on the selected title,
// the request of a tap, a refusal, a change that redraws the own card, and
// a reply after the list has closed.
#include "menu/user_title_select/user_title_select.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/id/id_card_fixture.h"

namespace {

// Opens the title list, taps its rows and follows a choice through the server's reply into the
// player's record, the check marks and the own card. The list may be opened with or without a
// card, which it holds only weakly. The scripted server repeats the requested title or refuses it,
// and a test has to let messages pass after a tap before it looks at the result.
class TitleList : public IdCardTest {
 protected:
  void SetUp() override {
    IdCardTest::SetUp();
    // `refuse` is read when a request arrives, so a test may set it after the list is open.
    server->on("updateUserTitle", [this](support::Peer& peer, const Json& message) {
      peer.send(refuse ? Json{{"action", "updateUserTitle"}, {"fail", true}}
                       : Json{{"action", "updateUserTitle"}, {"titleId", message["titleId"]}});
    });
  }
  // The list closes before the base fixture is torn down, since its callback still writes to
  // `log`.
  void TearDown() override {
    if (list) list->remove();
    list.reset();
    IdCardTest::TearDown();
  }
  user_title_select& openList(std::weak_ptr<id> card = {}) {
    list = user_title_select::init({.idMenu = std::move(card), .onRemoveCallback = note("list closed")});
    frames(2);  // the list has measured its rows
    return *list;
  }
  void tapRow(size_t index) { tapAt(centreOf(*list->box.at(index)->back->group)); }
  std::vector<bool> checks() const {
    std::vector<bool> marks;
    for (const auto& row : list->box) marks.push_back(row->isChecked());
    return marks;
  }
  static Json selected() { return data().playerData["customization"]["user_title_id"]; }

  std::shared_ptr<user_title_select> list;
  bool refuse = false;
};

TEST_F(TitleList, RowsStandNewestFirstWithTheSelectedChecked) {
  openList();
  EXPECT_EQ(list->headline->text, "SELECT TITLE");
  ASSERT_EQ(list->box.size(), 3u);
  EXPECT_EQ(list->box[0]->titleText, "Pedia Scholar");
  EXPECT_EQ(list->box[2]->titleText, "Newcomer");
  // Title 1 is selected and is the oldest, so its check stands in the last row.
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
  for (size_t k = 0; k < 3; ++k) {
    // Rows start at 20 and stand 18 apart, so the three are at 20, 38 and 56. With a height of 16
    // this leaves a gap of 2.
    EXPECT_EQ(list->box[k]->group->y + 1, 20 + 18 * static_cast<double>(k));
    EXPECT_EQ(list->box[k]->group->x + 1, 3);
  }
  EXPECT_EQ(list->box[0]->width, 84);
  EXPECT_EQ(list->box[0]->height, 16);
}

TEST_F(TitleList, WithoutTitlesTheHeadlineStandsAlone) {
  data().playerData["misc"]["user_titles"] = Json::array();
  openList();
  EXPECT_TRUE(list->box.empty());
  EXPECT_NE(list->headline, nullptr);
}

TEST_F(TitleList, ATitleNotInTheCatalogIsLeftOut) {
  // Title 88 has no catalog entry. It gets a line on the console but no row, and title 1 is still
  // shown.
  data().playerData["misc"]["user_titles"] = {1, 88};
  openList();
  EXPECT_EQ(list->box.size(), 1u);
  EXPECT_TRUE(console.contains("Title list: user title not in the catalog: 88"));
}

TEST_F(TitleList, AChoiceMovesTheCheckAndRedrawsTheCard) {
  openOwn();
  // Taken before the choice, because the redraw moves the icon.
  const double oldEdge = card->editIcon->x;
  openList(card);
  // The newest title stands on top, so row 0 is title 3.
  tapRow(0);
  exchange(6);
  ASSERT_EQ(server->received("updateUserTitle").size(), 1u);
  EXPECT_EQ(server->received("updateUserTitle")[0]["titleId"], 3);
  EXPECT_EQ(server->received("updateUserTitle")[0]["space"], "user");
  EXPECT_EQ(selected(), 3);
  EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(card->contactData["user_title_id"], 3);
  EXPECT_TRUE(shows(card->titleText.get(), "Pedia Scholar"));
  ASSERT_NE(card->editIcon, nullptr);
  EXPECT_GT(card->editIcon->x, oldEdge) << "the icon stands right after the longer title";
  // The title starts at 5, and the icon follows its measured width with a gap of 2.
  EXPECT_DOUBLE_EQ(card->editIcon->x, 5 + card->titleText->getWidth() + 2);
  EXPECT_TRUE(list->isOpen()) << "the list stays open after a choice";
}

TEST_F(TitleList, ARefusalChangesNothing) {
  openOwn();
  openList(card);
  // The request is still sent, but the reply carries no title, so the record, the check and the
  // card have to stay as they were.
  refuse = true;
  tapRow(0);
  exchange(6);
  EXPECT_EQ(server->received("updateUserTitle").size(), 1u);
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(shows(card->titleText.get(), "Newcomer"));
}

TEST_F(TitleList, ChoosingTheSelectedTitleAsksAgainAndKeepsTheCheck) {
  openList();
  // Row 2 holds the selected title. The tap is neither swallowed nor taken as a way to clear the
  // selection.
  tapRow(2);
  exchange(6);
  EXPECT_EQ(server->received("updateUserTitle").size(), 1u);
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
}

TEST_F(TitleList, AReplyAfterTheListClosedOnlyChangesTheRecord) {
  openOwn();
  openList(card);
  // The request arrives but stays unanswered, so the list can close while it is pending.
  server->on("updateUserTitle", {});
  tapRow(1);
  exchange(6);
  list->remove();
  EXPECT_EQ(std::count(log.begin(), log.end(), "list closed"), 1);
  // The late reply still sets the selected title to 2. Storing the choice must therefore not
  // depend on an open list, while redrawing the card does.
  server->pushAll({{"action", "updateUserTitle"}, {"titleId", 2}});
  exchange(6);
  EXPECT_EQ(selected(), 2);
  EXPECT_TRUE(shows(card->titleText.get(), "Newcomer")) << "the card is not redrawn by a closed list";
}

TEST_F(TitleList, EscapeClosesTheList) {
  openList();
  keyUp("escape");
  EXPECT_FALSE(list->isOpen());
  EXPECT_TRUE(data().menus.empty());
}

}  // namespace
