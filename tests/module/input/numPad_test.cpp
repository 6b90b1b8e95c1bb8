/*
 * Tests the pad for entering an amount, by touch and by hardware keys. Digits and delete change
 * the quantity, and each change is checked against the tradeable amount, which decides the text
 * colour and whether the enter button is grey. A valid enter reports the amount and then closes
 * the pad, and closing reports a cancel as well. The pad reads balance and language from the
 * shared data, so those are set before it is opened.
 */
#include "module/input/numPad.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"

using platform::TouchPhase;

namespace {

class NumPad : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    Data& d = data();
    d.contentWidth = 280;
    d.contentHeight = 200;
    d.resetDisplayInfo();
    // Item 16 is the balance behind "dcoin"; "roduv" stands for item 17, which has no entry here.
    d.userInventory = {{"16", {{"item_id", 16}, {"quantity", 1000}}}};
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }
  std::shared_ptr<numPad> open(NumPadOptions options = {}) {
    options.onSelect = [this](long long amount) { log.push_back("select:" + std::to_string(amount)); };
    options.onCancel = [this] { log.push_back("cancel"); };
    return numPad::create(std::move(options));
  }
  void tap(const class_box& box) {
    const platform::Bounds b = box.boxGroup->contentBounds();
    touch(TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    touch(TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void press(numPad& pad, const std::string& digits) {
    // The button's index is its digit, and index 10 is delete. Anything but a digit gives a wrong
    // index, so pass digits only.
    for (const char c : digits) tap(*pad.buttons.at(static_cast<size_t>(c - '0')));
  }
  void tapEnter(numPad& pad) {
    const platform::Bounds b = pad.enterButton->group->contentBounds();
    touch(TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    touch(TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (std::string& entry : std::exchange(log, {}))
      if (!entry.starts_with("sound:")) out.push_back(std::move(entry));
    return out;
  }
  static const Json untradeable;
};

// Held back are 200 permanently and 100 in each of the two timed entries, 400 together. Of the
// balance of 1000 that leaves 600 tradeable.
const Json NumPad::untradeable = {
    {"untradeableItemsPermanent", {{"16", 200}}},
    {"untradeable72", {{{"untradeable_items", {{"16", 100}}}}, {{"untradeable_items", {{"16", 100}}}}}}};

TEST_F(NumPad, DigitsUpToSevenAndDelete) {
  auto pad = open();
  press(*pad, "500");
  EXPECT_EQ(pad->quantity, 500);
  // The digits 1 to 4 fill the number to seven places, 5001234, and the 5 is dropped.
  press(*pad, "12345");
  EXPECT_EQ(pad->quantity, 5001234) << "an eighth digit is ignored";
  // Delete drops the last digit, and at 0 it leaves 0.
  tap(*pad->buttons.at(10));
  EXPECT_EQ(pad->quantity, 500123);
  pad->quantity = 7;
  tap(*pad->buttons.at(10));
  EXPECT_EQ(pad->quantity, 0);
  tap(*pad->buttons.at(10));
  EXPECT_EQ(pad->quantity, 0);
  // A leading zero leaves no trace, since the amount is kept as a number.
  press(*pad, "05");
  EXPECT_EQ(pad->quantity, 5);
}

TEST_F(NumPad, KeysEditAndEscapeCloses) {
  auto pad = open();
  // The amount goes 4, 42, stays 42 at "x", falls to 4 and ends at 47.
  for (const char* name : {"4", "numPad2", "x", "deleteBack", "7"})
    rt.input().key({.phase = platform::KeyPhase::Down, .keyName = name});
  frames(1);
  EXPECT_EQ(pad->quantity, 47);
  // The hardware enter key does not confirm; the pad stays open and nothing is selected.
  rt.input().key({.phase = platform::KeyPhase::Up, .keyName = "enter"});
  frames(1);
  EXPECT_TRUE(pad->isOpen());
  rt.input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  frames(1);
  EXPECT_FALSE(pad->isOpen());
  EXPECT_EQ(calls(), std::vector<std::string>{"cancel"});
  // The cancel was reported by the first close, so a second one must stay silent.
  pad->remove();  // the caller's second close
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(NumPad, TheTypedAmountIsCheckedAgainstTheTradeableAmount) {
  auto pad = open({.quantity = 5000, .currency = "dcoin", .untradeableData = untradeable});
  EXPECT_EQ(pad->tradeable(), 600);
  EXPECT_TRUE(pad->isGrey()) << "the opening amount is checked at once";
  EXPECT_NE(pad->amountText->text.find("{1,0.2,0.2}"), std::string::npos);
  tapEnter(*pad);
  EXPECT_TRUE(pad->isOpen());
  EXPECT_TRUE(calls().empty());
  // Setting the field skips the check; the following press runs it, with 60 * 10 + 1 = 601, just
  // one above the limit.
  pad->quantity = 60;
  press(*pad, "1");
  EXPECT_EQ(pad->quantity, 601);
  EXPECT_TRUE(pad->isGrey());
  EXPECT_NE(pad->amountText->text.find("{1,0.2,0.2}"), std::string::npos);
  tapEnter(*pad);
  EXPECT_TRUE(pad->isOpen());
  // Delete runs the check too, so the red text and the grey button go away at 60.
  tap(*pad->buttons.at(10));
  EXPECT_EQ(pad->quantity, 60);
  EXPECT_FALSE(pad->isGrey());
  EXPECT_NE(pad->amountText->text.find("{0,0,0}"), std::string::npos);
  press(*pad, "0");
  EXPECT_EQ(pad->quantity, 600);
  // The limit itself is allowed. The close after the selection also calls onCancel, so a caller
  // cannot read a cancel as "nothing chosen".
  tapEnter(*pad);
  EXPECT_EQ(calls(), (std::vector<std::string>{"select:600", "cancel"}));
  EXPECT_FALSE(pad->isOpen());
}

TEST_F(NumPad, TheCurrencyPanelShowsTheTradeableLineOnlyWhenSomethingIsHeldBack) {
  data().playerData = {{"preferences", {{"user_language", "EN-US"}}}};
  auto plain = open({.currency = "dcoin"});
  EXPECT_EQ(plain->currencyPanel->height, 17);
  EXPECT_EQ(plain->tradeableText, nullptr);
  EXPECT_EQ(plain->balanceText->text, "1,000");
  plain->remove();
  // The language is changed before the second pad is created, since its texts are made then.
  data().playerData = {{"preferences", {{"user_language", "DE"}}}};
  auto held = open({.currency = "dcoin", .untradeableData = untradeable});
  // The extra line makes the panel 12 higher, 17 + 12 = 29.
  EXPECT_EQ(held->currencyPanel->height, 29);
  ASSERT_NE(held->tradeableText, nullptr);
  EXPECT_EQ(held->tradeableText->text, "600 handelbar");
  held->remove();
  auto roduv = open({.currency = "roduv", .untradeableData = untradeable});
  EXPECT_EQ(roduv->currencyPanel->height, 17) << "nothing of item 17 is held back";
  EXPECT_EQ(roduv->tradeable(), 0) << "no entry: a balance of 0";
}

TEST_F(NumPad, TheBackdropAndASlideOffTheButton) {
  auto pad = open();
  const platform::Bounds b = pad->buttons.at(3)->boxGroup->contentBounds();
  touch(TouchPhase::Began, b.xMin + 2, b.yMin + 2);
  // The digit counts when the finger goes down, so sliding off neither takes it back nor adds
  // another.
  touch(TouchPhase::Moved, b.xMin - 30, b.yMin - 30);  // slid off: still a 3
  EXPECT_EQ(pad->quantity, 3);
  touch(TouchPhase::Ended, b.xMin - 30, b.yMin - 30);
  touch(TouchPhase::Began, 5, 5);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_FALSE(pad->isOpen());
  EXPECT_EQ(calls(), std::vector<std::string>{"cancel"});
}

}  // namespace
