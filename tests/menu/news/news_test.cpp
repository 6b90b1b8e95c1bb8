/*
 * Checks how the news panel lays out its posts, what closes it and what it makes of malformed
 * data. Each test hands a Json list to news::init, which builds one post box per usable record,
 * and then reads the texts and bounds of the result. Closing is seen from two sides: the panel
 * leaves the shared menu list and its group becomes null. The test's own pointer keeps the object
 * alive after that, so both can still be read.
 */
#include "menu/news/news.h"

#include <gtest/gtest.h>

#include "../../module/gui/screen_fixture.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/runtime.h"

using platform::Bounds;
using platform::KeyPhase;

namespace {

// The first body is long enough to wrap, the second is not, so heights differ between posts. One
// date has a time and the other doesn't.
const Json twoPosts = {{{"headline", "First"},
                        {"body", "A body long enough to run over two lines of the post's box."},
                        {"postdate", "2026-01-05 09:30:00"}},
                       {{"headline", "Second"}, {"body", "Short."}, {"postdate", "2026-01-02"}}};

class News : public ScreenTest {
 protected:
  platform::console::Capture console;
  // Compares addresses only, so it also works for a panel that has been closed but is still held
  // by the test.
  bool listed(const news& panel) const {
    for (const auto& menu : data().menus)
      if (menu.get() == &panel) return true;
    return false;
  }
};

TEST_F(News, PostsStandUnderTheHeadlineEachAsHighAsItsTextsAndFourApart) {
  const auto panel = news::init({.newsData = twoPosts});
  frames(1);
  // 480 x 320 at scale 2: 180 wide, the screen's height less 8, centred.
  EXPECT_EQ(within(*panel->group, *panel->back->group), Bounds::box(30, 4, 180, 152));
  EXPECT_EQ(panel->headline->text, "NEWS");
  ASSERT_EQ(panel->posts.size(), 2u);
  const post& first = *panel->posts[0];
  const post& second = *panel->posts[1];
  EXPECT_EQ(first.group->y, news::postsTop);
  // Inside the box's 3 px inset, from 30 px below the list's top.
  EXPECT_EQ(within(*panel->group, *first.back->group), Bounds::box(33, 37, 174, first.height()));
  // The 22 is the fixed space a post adds to the heights of its two texts; the next post's place
  // follows from this sum plus postGap.
  EXPECT_EQ(first.height(), first.headline->height + first.body->height + 22);
  EXPECT_GT(first.body->height, second.body->height) << "the first body wraps";
  EXPECT_EQ(second.group->y, news::postsTop + first.height() + news::postGap);
  EXPECT_EQ(first.back->width, panel->list->window().width);
  EXPECT_EQ(first.back->height, first.height());
  EXPECT_EQ(first.headline->text, "First");
  EXPECT_EQ(first.date->text, inBlack("2026-01-05")) << "the date's first ten characters";
  EXPECT_EQ(second.date->text, inBlack("2026-01-02"));
}

TEST_F(News, ATapOnTheBackdropOrEscapeClosesUnlessEscapeIsBlocked) {
  struct Case {
    const char* name;
    bool blockEscape;
    bool backdrop;
    bool closes;
  };
  // The backdrop case sets blockEscape too, which shows that the block concerns the key alone and
  // a tap beside the panel still closes it.
  for (const Case& c : {Case{"escape", false, false, true}, Case{"blocked escape", true, false, false},
                        Case{"backdrop", true, true, true}}) {
    const auto panel = news::init({.newsData = twoPosts});
    panel->blockEscape = c.blockEscape;
    tapOn(*panel->posts[0]->group);  // the box takes its own touches
    EXPECT_TRUE(listed(*panel)) << c.name;
    if (c.backdrop)
      tap(2, 2);
    else
      key(KeyPhase::Up, "escape");
    EXPECT_EQ(!listed(*panel), c.closes) << c.name;
    EXPECT_EQ(!panel->group, c.closes) << c.name;
    // Closes the panel that the blocked Escape left open, and is a second call for the other two,
    // so the menu list ends up empty either way.
    panel->remove();
  }
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(News, PostsThatAreNotRecordsAreSkippedAndMissingFieldsShowEmpty) {
  // The text entry is dropped, so the posts move up: posts[1] comes from the third entry. Its
  // postdate is a number and not text, and the post is still built.
  const auto panel =
      news::init({.newsData = {"not a post", {{"headline", "Only a headline"}}, {{"postdate", 20260105}}}});
  ASSERT_EQ(panel->posts.size(), 2u);
  EXPECT_EQ(panel->posts[0]->headline->text, "Only a headline");
  EXPECT_EQ(panel->posts[0]->date->text, inBlack(""));
  EXPECT_EQ(panel->posts[1]->headline->text, "");
  EXPECT_EQ(console.count("News: a post that is not a record"), 1u);
  // Something other than a list gives an empty panel with its headline, not a failure.
  const auto none = news::init({.newsData = "no list"});
  EXPECT_TRUE(none->posts.empty());
  EXPECT_EQ(none->headline->text, "NEWS");
}

}  // namespace
