// The surf ranking: its times, the scroll to the own row, the lit own row,
// the avatar's place by the rank's digits, the waiting that cannot be
// closed (for a while), Escape with a card open, and its one close callback.
#include "menu/surf_rank/surf_rank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/contacts/contacts_fixture.h"

namespace {

// Opens the ranking against a scripted reply and checks its rows, its scroll position and its ways
// of closing. A test that needs its own reply sets it before open(), which sends the request, lets
// the answer arrive and then runs the frames of the opening scroll. Once open() returns, the list
// is therefore at rest. The callback writes to `log`, where closings() counts it.
class SurfRanking : public ContactsTest {
 protected:
  surf_rank& open(const std::string& tab = "league") {
    screen = surf_rank::init({.onRemoveCallback = note("ranking closed")}, tab);
    exchange(6);
    frames(8);  // the scroll of 100 ms
    return *screen;
  }
  // The own ranking with `count` players and the player at `own` (0: absent).
  void ownRanking(int count, int own) {
    // The rows come ordered by time, since row n takes 60000 + n milliseconds. The own row carries
    // the player's id 1001 and the others 5500 + n. With `own` at 0 no row matches, as n starts at
    // 1.
    server->on("getSurfRankData", [count, own](support::Peer& peer, const Json&) {
      Json reply = support::surfRankData({});
      Json rows = Json::array();
      for (int n = 1; n <= count; ++n)
        rows.push_back(
            {{"user_id", n == own ? 1001 : 5500 + n}, {"user_name", "PalSurfer"}, {"score_time", 60000 + n}});
      reply["userBRRes"] = rows;
      peer.send(reply);
    });
  }
  double offset() const { return screen->panel->scrollView->getContentPosition().y; }
  long long closings() const { return std::count(log.begin(), log.end(), "ranking closed"); }

  std::shared_ptr<surf_rank> screen;
};

// 83456 ms is one minute, 23 seconds and 456 ms. Seconds are padded to two digits and milliseconds
// to three, so 5 ms reads 005 and cannot be taken for 500. Minutes are not padded.
TEST(SurfTimes, MinutesSecondsAndThreeDigitMilliseconds) {
  const struct {
    long long ms;
    const char* shown;
  } cases[] = {{83456, "1 : 23 . 456"}, {60000, "1 : 00 . 000"}, {5123, "0 : 05 . 123"},
               {5, "0 : 00 . 005"},     {50, "0 : 00 . 050"},    {0, "0 : 00 . 000"}};
  for (const auto& c : cases) EXPECT_EQ(surfTime(c.ms), c.shown) << c.ms;
}

TEST_F(SurfRanking, TheListScrollsToTheOwnRowWithinItsEnd) {
  const struct {
    int count, own;
    double offset;
    bool toEnd;  // the own row lies past where the list can go
    bool noRank;
  } cases[] = {{20, 10, -192.5, false, false},
               {12, 10, 0, true, false},
               {12, 2, 0, false, false},
               {20, 3, 0, false, false},
               {12, 0, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " rows, own " + std::to_string(c.own));
    ownRanking(c.count, c.own);
    open();
    ASSERT_EQ(screen->box.size(), static_cast<size_t>(c.count));
    const ::scrollView& list = *screen->panel->scrollView;
    // Rows are 25 apart and the last one is 24 high, so 20 rows measure 499 and 12 rows 299. The
    // end is the window height less that, the furthest the content can move up.
    const double end = list.window().height - ((c.count - 1) * 25 + 24);
    if (c.toEnd) {
      // Checks the premise of the case: if 12 rows could scroll as far as -192.5, the limit would
      // not be tested.
      ASSERT_GT(end, -192.5) << "the list ends before the 10th row's offset";
    }
    EXPECT_DOUBLE_EQ(offset(), c.toEnd ? end : c.offset);
    ASSERT_EQ(screen->noRankText != nullptr, c.noRank);
    if (c.noRank) {
      EXPECT_NE(screen->noRankText->text.find("You have no rank yet."), std::string::npos);
    }
    // The next case needs a newly opened ranking, because the rows come from the reply to its
    // request.
    screen->remove();
  }
}

TEST_F(SurfRanking, RowsShowRankNameTimeAndTheLitOwnRow) {
  open();
  ASSERT_EQ(screen->box.size(), 12u);
  EXPECT_TRUE(shows(screen->heading.get(), "Best-time"));
  EXPECT_TRUE(shows(screen->lap.get(), "lap"));
  EXPECT_EQ(screen->panel->width, 130);
  for (size_t n = 0; n < 12; ++n) {
    const surf_user_box& row = *screen->box[n];
    EXPECT_EQ(row.group->y, static_cast<double>(n) * 25);
    EXPECT_EQ(row.index, static_cast<long long>(n + 1));
    // Index 9 is rank 10, the player's own row in the default reply.
    EXPECT_EQ(row.back->sheetImageName, n == 9 ? "mon_box_selected_sheet" : "mon_box_sheet");
    EXPECT_EQ(row.avatar.window->x, n + 1 >= 10 ? 14 : 12) << "2 px per extra digit";
    // Each row is listed under its own boxDataName while the ranking is open.
    EXPECT_EQ(data().onlineBoxes[row.boxDataName].get(), &row);
  }
  EXPECT_NE(screen->box[0]->timeText->text.find("1 : 01 . 234"), std::string::npos);
  EXPECT_EQ(screen->box[0]->SurfUserBoxOptions::contactsData["hair"], 301)
      << "the look from customRes, flattened";
  EXPECT_EQ(screen->box[0]->dot.inner->fill.g, 0.9) << "5501 is online";
}

TEST_F(SurfRanking, TheTopTenTabShowsNoRankTextAndStartsAtTheTop) {
  ownRanking(12, 0);
  // Any row count above ten will do here: 12 are sent and 10 shown. The player is absent from
  // them, yet this tab shows no text about a missing rank.
  open("other");
  EXPECT_EQ(screen->selectedList, "top10");
  EXPECT_TRUE(shows(screen->heading.get(), "Best-time Top 10"));
  EXPECT_EQ(screen->box.size(), 10u);
  EXPECT_EQ(screen->noRankText, nullptr);
  EXPECT_EQ(offset(), 0);
}

TEST_F(SurfRanking, WhileWaitingNothingClosesItUntilTheWaitRunsOut) {
  // An empty handler lets the request arrive and sends nothing back.
  server->on("getSurfRankData", {});
  open();
  keyUp("escape");
  tapAt({1, 1});
  EXPECT_TRUE(screen->isOpen());
  // The wait is in milliseconds and is turned into frames at 60 a second, so 1000 ms would be 60
  // frames.
  frames(static_cast<int>(surf_rank::answerWait / 1000 * 60));
  EXPECT_TRUE(console.contains("getSurfRankData: no answer"));
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closings(), 1);
  // The reply comes after the close and must not build the panel for a screen that is gone.
  server->pushAll(support::surfRankData(*pals));
  exchange(6);
  EXPECT_EQ(screen->panel, nullptr) << "a late reply builds nothing";
}

TEST_F(SurfRanking, WithACardOpenEscapeClosesOnlyTheCard) {
  open();
  tapAt(centreOf(*screen->box[9]->nameText->getGroup()));  // the own row, scrolled into view
  exchange(6);
  // The open card holds back the ranking's own Escape. The flag has to fall again when the card
  // closes, or the ranking could no longer be closed by key.
  EXPECT_TRUE(screen->preventEsc);
  id* card = openCard();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->preventFriendButton);
  EXPECT_EQ(card->contactData["onlineName"], "Tester");
  EXPECT_EQ(sent("getIdData").at(0)["userId"], 1001);
  keyUp("escape");
  EXPECT_EQ(openCard(), nullptr);
  EXPECT_TRUE(screen->isOpen());
  EXPECT_FALSE(screen->preventEsc);
  keyUp("escape");
  EXPECT_FALSE(screen->isOpen());
}

TEST_F(SurfRanking, ClosingCallsBackOnceAndUnlistsTheRows) {
  open();
  tapAt({1, 1});
  EXPECT_FALSE(screen->isOpen());
  // The tap has closed the ranking already, so this call must not add a second entry to `log`.
  screen->remove();
  EXPECT_EQ(closings(), 1);
  EXPECT_TRUE(data().onlineBoxes.empty());
  EXPECT_TRUE(data().menus.empty());
}

}  // namespace
