// The floating text: its colours, the rise, its list and an early removal.
#include "scene/battle/stats/fadeText.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime_fixture.h"

namespace {

// Texts are created on the stage and run on the fixture's frame clock, which advance() moves on. A
// text enters the list it was given, rises while it fades, then calls back, removes its group and
// leaves the list. Removing it earlier ends all that without the callback. The scale and the fonts
// in shared data have to be set before a text is made, and both are reset between tests.
class FadeText : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    call_fonts::load();
    data().scaleN = 2;
  }
  void TearDown() override {
    stage.removeChildren();
    resetData();
  }
  // Rounds to the nearest whole frame, so a check can be off by part of a frame; the tolerances
  // and odd times below allow for that.
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }
};

platform::Color firstLetterColour(const pixel_font_box::TextBox& box) {
  // at() throws if no letter was laid out, so an empty text fails the test clearly instead of
  // reading out of bounds.
  return box.activeLines.at(0).letters.at(0)->fill;
}

TEST_F(FadeText, RedOrElseGreenWithADarkShadowOneUnitDownRight) {
  struct Case {
    const char* color;
    platform::Color face, shadow;
  };
  // The shadow is a fifth of the face colour: 0.93 gives 0.186 and 0.24 gives 0.048. "blue" and an
  // empty colour both end up green.
  for (const Case& c : {Case{"red", {0.93, 0.24, 0.24, 1}, {0.186, 0.048, 0.048, 1}},
                        Case{"blue", {0.24, 0.93, 0.24, 1}, {0.048, 0.186, 0.048, 1}},
                        Case{"", {0.24, 0.93, 0.24, 1}, {0.048, 0.186, 0.048, 1}}}) {
    SCOPED_TRACE(c.color);
    auto text = fadeText::create({.theText = "12", .color = c.color, .xPos = 100, .yPos = 50});
    EXPECT_EQ(text->group->parent(), &stage);
    EXPECT_EQ(text->group->x, 100);
    EXPECT_EQ(text->face->textScale, 2);
    EXPECT_EQ(firstLetterColour(*text->face), c.face);
    EXPECT_EQ(firstLetterColour(*text->shadow), c.shadow);
    const auto face = text->face->getPosition(0.5, 0.5);
    const auto shadow = text->shadow->getPosition(0.5, 0.5);
    ASSERT_TRUE(face && shadow);
    // One unit times the scale of 2 set in SetUp gives 2 on each axis. Both centres are measured
    // at the same anchor, so the text's size cancels out.
    EXPECT_EQ(shadow->x - face->x, 2);
    EXPECT_EQ(shadow->y - face->y, 2);
    text->remove();
  }
}

TEST_F(FadeText, RisesEightyAndFadesThenCallsBackAndLeavesItsList) {
  auto list = std::make_shared<FadeTextList>();
  int calls = 0;
  fadeText::create(
      {.theText = "MISSED", .yPos = 100, .pos = "left", .objectStoreTable = list, .callback = [&] {
         ++calls;
       }});
  ASSERT_EQ(list->size(), 1u);
  // Taken before the run, because the list entry is gone at the end. The handle turns false once
  // the group is removed.
  const platform::Handle<platform::Group> group = list->front()->group;
  advance(750);
  // Half way through, 40 of the 80 units are done: 100 - 40 = 60, with alpha at a half.
  EXPECT_NEAR(group->y, 60, 1.5);
  EXPECT_NEAR(group->alpha, 0.5, 0.02);
  // 750 + 767 = 1517 ms, just past the full run of 1500 ms.
  advance(767);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(group);
  EXPECT_TRUE(list->empty());
}

TEST_F(FadeText, RemovedEarlyItNeverCallsBackAndMayStayListed) {
  auto list = std::make_shared<FadeTextList>();
  int calls = 0;
  for (int i = 0; i < 3; ++i)
    fadeText::create({.theText = std::to_string(i), .objectStoreTable = list, .callback = [&] { ++calls; }});
  ASSERT_EQ(list->size(), 3u);
  std::vector<platform::Handle<platform::Group>> groups;
  for (const auto& text : *list) groups.push_back(text->group);
  (*list)[1]->remove();
  EXPECT_EQ(list->size(), 2u);
  // The flag keeps remove from taking the text off the list; erasing entries here would upset the
  // loop that is walking it.
  for (const auto& text : *list) text->remove(true);
  EXPECT_EQ(list->size(), 2u) << "kept: the caller empties its list itself";
  list->clear();
  // Longer than a whole run, so a transition left behind by remove would have called back by now.
  advance(2000);
  EXPECT_EQ(calls, 0);
  for (const auto& group : groups) EXPECT_FALSE(group);
}

}  // namespace
