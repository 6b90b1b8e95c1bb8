// The solarium: the accept button's three states by balance and skin, the
// skin arrows, a payment that succeeds (two requests in order, the look
// stored, the actor facing down, the price off the balance) or fails (one
// request), and the backdrop.
#include "menu/change_skin_color/change_skin_color.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/change_mimic/look_picker_fixture.h"

namespace {

using State = change_skin_color::AcceptState;

// Opens the solarium with a chosen balance and lets the server accept or refuse the payment. The
// base fixture sets the price to 300 and the starting skin to 1, and the cases here are built
// around those two numbers. Requests are read back from the server in the order they arrived.
class Solarium : public LookPickerTest {
 protected:
  void SetUp() override {
    LookPickerTest::SetUp();
    // The inventory holds exactly the price, so a successful payment leaves 0 and a failed one
    // leaves 300.
    d.loadInventoryData(Json::array({{{"item_id", 16}, {"inventory_id", 1}, {"quantity", 300}}}));
  }
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    LookPickerTest::TearDown();
  }
  // This balance decides the button's state and is given apart from the inventory, so a case can
  // be one coin short without changing the items.
  change_skin_color& open(long long balance) {
    screen = change_skin_color::create({.totalDcoin = balance, .onRemoveCallback = [this] { ++closes; }});
    return *screen;
  }
  // Has to be called before the accept button is tapped, or the payment gets no reply from this
  // handler. The result is captured by value because the handler runs later.
  void answer(bool success) {
    server->on("payForSolarium", [success](support::Peer& peer, const Json&) {
      peer.send({{"action", "payForSolarium"}, {"success", success}});
    });
  }
  // The payments and looks sent, in order (the actor's own reports left out).
  std::vector<std::string> lookActions() {
    std::vector<std::string> wanted;
    for (const std::string& action : actions())
      if (action == "payForSolarium" || action == "updateUserCustomization") wanted.push_back(action);
    return wanted;
  }
  std::string label() const { return screen->acceptButton->textDisplay->text; }

  std::shared_ptr<change_skin_color> screen;
  int closes = 0;
};

TEST_F(Solarium, TheButtonShowsItsStateByBalanceAndSkin) {
  // Being too poor comes before the skin check, so 299 gives tooPoor with the same skin and with a
  // new one. Eight taps to the right pass through all eight skins and end on 1 again, which makes
  // a 300 balance sameSkin.
  const struct {
    long long balance;
    int rightTaps;
    State state;
    const char* text;
  } cases[] = {
      {299, 0, State::tooPoor, "<span color={1,0,0}>300</span>Accept!"},
      {299, 1, State::tooPoor, "<span color={1,0,0}>300</span>Accept!"},
      {300, 0, State::sameSkin, "<span color={1,1,1}>300</span> Accept!"},
      {300, 1, State::payable, "<span color={0,1,0}>300</span> Accept!"},
      {300, 8, State::sameSkin, "<span color={1,1,1}>300</span> Accept!"},
  };
  for (const auto& c : cases) {
    open(c.balance);
    for (int i = 0; i < c.rightTaps; ++i) tap(*screen->rightArrow->group);
    EXPECT_EQ(screen->acceptState(), c.state) << c.balance << " " << c.rightTaps;
    EXPECT_EQ(label(), c.text) << c.balance << " " << c.rightTaps;
    EXPECT_EQ(screen->acceptButton->isGrayScale, c.state != State::payable);
    if (c.state != State::payable) tap(*screen->acceptButton->group);  // grey: nothing happens
    screen->remove();
  }
  // One check at the end covers every grey tap, since the server's log is kept across the cases.
  EXPECT_TRUE(lookActions().empty());
}

TEST_F(Solarium, TheArrowsWrapAndSendNothing) {
  open(300);
  tap(*screen->leftArrow->group);
  // The arrows change only the screen's own copy: left from 1 wraps to 8 and right returns to 1,
  // while the stored look stays at 1.
  EXPECT_EQ(screen->customData["skin_color"], 8);
  tap(*screen->rightArrow->group);
  EXPECT_EQ(screen->customData["skin_color"], 1);
  EXPECT_TRUE(lookActions().empty());
  EXPECT_EQ(look()["skin_color"], 1);
}

TEST_F(Solarium, APaidSkinIsSentAfterThePaymentAndTheActorFacesDown) {
  answer(true);
  // Starts from another direction, so that the later 1 can only come from the purchase.
  player().direction = 3;
  open(300);
  tap(*screen->rightArrow->group);
  tap(*screen->acceptButton->group);
  // A tap runs frames but does not poll the server, so the payment is still open here and the
  // blocker is up.
  EXPECT_NE(screen->blocker, nullptr);
  // Reading the log also runs the rounds that deliver the reply, and with it the look that
  // follows. The checks on skin, balance and closing depend on this call.
  const std::vector<std::string> sent = lookActions();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "payForSolarium");
  EXPECT_EQ(sent[1], "updateUserCustomization");
  EXPECT_EQ(server->received("updateUserCustomization")[0]["skin_color"], 2);
  EXPECT_EQ(look()["skin_color"], 2);
  EXPECT_EQ(player().direction, 1);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 0);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes, 1);
}

TEST_F(Solarium, ARefusedPaymentChangesNothingAndCloses) {
  answer(false);
  open(300);
  tap(*screen->rightArrow->group);
  tap(*screen->acceptButton->group);
  // No look may follow a refused payment. The screen closes all the same, and its callback runs
  // once.
  EXPECT_EQ(lookActions(), (std::vector<std::string>{"payForSolarium"}));
  EXPECT_EQ(look()["skin_color"], 1);
  EXPECT_EQ(item_records::balance(item_records::dAroz), 300);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes, 1);
}

TEST_F(Solarium, TheBackdropClosesWithoutPaying) {
  open(300);
  tapBeside();
  EXPECT_FALSE(screen->isOpen());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(lookActions().empty());
}

}  // namespace
