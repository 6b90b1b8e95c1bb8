// The evo screens of scripts and trades drawn headless by SDL over the
// entered fixture world: the starter cards and a preview, a free and a
// short offer, the breeding confirmation, the trade mode with a locked evo
// and the breed mode with an orange first parent. Saved under
// <build>/screenshots for a person to look at, and checked at chosen pixels.
#include <functional>

#include "data/data.h"
#include "evo_shot_fixture.h"
#include "menu/choose_first_evo/choose_first_evo.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/mon_detail/breed_accept_popup.h"

namespace {

// Each test builds one evo screen or popup from the fixture's party, drives it with taps, saves a
// shot and then counts pixels inside the bounds of the part it cares about. The shot comes before
// the pixel checks because they judge the captured picture, while flags such as isShort are read
// from the live object. Popups opened directly by a test are removed by that test; the mon_detail
// screen is removed by EvoShotScene::TearDown.
class EvoModesShot : public EvoShotScene {
 protected:
  // Pixels inside the bounds that the test holds for the colour.
  int count(const platform::Bounds& b, const std::function<bool(const Rgb&)>& is) const {
    int found = 0;
    // One unit is left out on every side so that neighbouring pixels at the edge do not count:
    // bounds from 0 to 10 give x = 1 to 8. Bounds two units wide or less give 0.
    for (double x = b.xMin + 1; x < b.xMax - 1; x += 1)
      for (double y = b.yMin + 1; y < b.yMax - 1; y += 1) found += is(pixel(x, y));
    return found;
  }
  static bool reddish(const Rgb& c) { return c.r > 180 && c.g < 80 && c.b < 80; }
  Json starters() const {
    const Json& party = data().playerParty;
    // Indices count from zero, so the cards are the first, second and fourth party evos.
    return Json::array({party[0], party[1], party[3]});
  }
};

}  // namespace

TEST_F(EvoModesShot, TheStarterCardsAndThePreviewOfTheSecond) {
  const auto starter = choose_first_evo::create({.starterEvoData = starters()});
  shoot("starter_cards");
  for (const auto& card : starter->cards)
    EXPECT_GT(count(card->back->group->contentBounds(), [](const Rgb& c) { return c.r + c.g + c.b > 200; }),
              50);
  tap(*starter->cards[1]->back->group);
  ASSERT_TRUE(starter->previewShown());
  shoot("starter_preview");
  EXPECT_FALSE(starter->choicePage->isVisible);
  EXPECT_GT(
      starter->acceptButton->group->contentBounds().xMax - starter->acceptButton->group->contentBounds().xMin,
      80);
  starter->remove();
}

TEST_F(EvoModesShot, AFreeOfferAndAnOfferThePlayerCannotPay) {
  auto offer = evo_detail::create({.evoData = data().playerParty[2], .currency = "Free"});
  shoot("offer_free");
  ASSERT_TRUE(offer->button);
  offer->remove();
  offer = evo_detail::create({.evoData = data().playerParty[2], .currency = "Roduv", .price = 30});
  // The priced offer's button is waited for, and the assertion stops the test before the lines
  // below dereference it.
  ASSERT_TRUE(h.runUntil([&] { return offer->button != nullptr; }, 120));
  shoot("offer_roduv_short");
  EXPECT_TRUE(offer->isShort());
  EXPECT_GT(count(offer->button->group->contentBounds(), reddish), 3) << "the price in red";
  offer->remove();
}

TEST_F(EvoModesShot, TheBreedingConfirmationAndAnOrangeFirstParent) {
  screen().breed = true;
  screen().init();
  tap(*screen().breedButton->group);
  const platform::Bounds parent = screen().column.referenceList[0]->backPanel->group->contentBounds();
  tap(*screen().column.referenceList[1]->backPanel->group);
  shoot("breed_mode_parent");
  // The green range is what tells orange from red (80 or less) and from yellow (200 or more).
  EXPECT_GT(count(parent, [](const Rgb& c) { return c.r > 180 && c.g > 80 && c.g < 200 && c.b < 90; }), 20)
      << "the first parent's row is orange";
  tap(*screen().breedButton->group);
  std::shared_ptr<breed_accept_popup> popup;
  ASSERT_TRUE(h.runUntil(
      [&] {
        // The popup is found by its type among the open menus. One without a group does not count
        // yet, as its parts are measured below.
        for (const auto& menu : data().menus)
          if (auto found = std::dynamic_pointer_cast<breed_accept_popup>(menu); found && found->group)
            popup = found;
        return popup != nullptr;
      },
      120));
  shoot("breed_confirmation");
  EXPECT_FALSE(popup->isShort()) << "12 essence";
  // The three channels together must stay under 60, so (19, 19, 19) counts as black and (20, 20,
  // 20) does not.
  EXPECT_GT(
      count(popup->messageBack->group->contentBounds(), [](const Rgb& c) { return c.r + c.g + c.b < 60; }),
      20)
      << "the gene pool's black lines";
  popup->remove();
}

TEST_F(EvoModesShot, TradeModeWithALockedEvoShowsNotTradeableAndTheInfoButton) {
  // The purchase time is the fixture's own current time, so no time has passed on the lock when
  // the screen opens.
  const double now = json::getNumber(data().currentTime, "timestamp");
  screen().openForTrade(
      {.untradeableData = {{"untradeable72", {{{"untradeable_evo", {3}}, {"purchase_time", now}}}}},
       .ownOffer = {{"items", {{{"itemType", "evo"}, {"uniqueId", 2}}}}}});
  tap(*screen().column.referenceList[2]->backPanel->group);
  ASSERT_TRUE(screen().tradeInfoButton->group->isVisible);
  shoot("trade_mode_locked");
  EXPECT_EQ(screen().tradeButton->textDisplay->text, "NOT TRADEABLE");
  EXPECT_GT(
      count(screen().tradeInfoButton->group->contentBounds(), [](const Rgb& c) { return c.b > c.r + 40; }), 2)
      << "the blue info disc";
}
