// The item information popup: the owned count, the avatar preview of a
// wearable and its turning, the fertility form, and what closes it.
#include "module/itemInfoPopup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module/item_popup_fixture.h"

namespace {

// Reads the avatar layers of a card by the file names of their sheets, so a test can tell which
// variant of hat, hair or accessory was loaded.
class ItemInfo : public ItemPopupTest {
 protected:
  static std::string sheetName(const platform::Sprite* layer) {
    // A missing layer gives "none", so a comparison fails with a readable value instead of reading
    // through a null pointer.
    return layer != nullptr ? std::filesystem::path(layer->sheet->path).filename().string() : "none";
  }
  // The names keep the card's order, so comparisons also check which accessory comes first.
  static std::vector<std::string> accessories(const item_card& card) {
    std::vector<std::string> names;
    for (const auto& layer : card.accessoires) names.push_back(sheetName(layer.get()));
    return names;
  }
};

}  // namespace

TEST_F(ItemInfo, AnItemShowsItsIconDescriptionAndTheOwnedCount) {
  const auto owned = itemInfoPopup::create({.itemId = 2});
  EXPECT_EQ(owned->card->titleText->text, "Super Potion");
  ASSERT_NE(owned->card->icon, nullptr);
  EXPECT_DOUBLE_EQ(owned->card->icon->y, 38);
  EXPECT_EQ(owned->card->descriptionText->text, "<span color={0,0,0}>Restores 50 HP of one Duv.</span>");
  EXPECT_DOUBLE_EQ(owned->card->descriptionBox->width, 84);
  EXPECT_DOUBLE_EQ(owned->card->descriptionBox->height, 33);
  EXPECT_EQ(owned->countText->text, "<span color={0,0,0}>x3</span>");
  EXPECT_DOUBLE_EQ(owned->bagIcon->y, 48);
  EXPECT_DOUBLE_EQ(owned->card->frame->height, 93);
  EXPECT_DOUBLE_EQ(owned->backdrop->image->alpha, 0.8);
  owned->remove();
  // An item the player does not own still gets a count line, with x0 instead of no text.
  EXPECT_EQ(itemInfoPopup::create({.itemId = 20})->countText->text, "<span color={0,0,0}>x0</span>");
}

TEST_F(ItemInfo, AHatIsShownOnThePlayerAndFourTapsTurnItBackToFacing) {
  const auto popup = itemInfoPopup::create({.itemId = 611});
  // The reference points into the popup's card, so the popup has to outlive it.
  const item_card& card = *popup->card;
  EXPECT_TRUE(card.wearable);
  EXPECT_DOUBLE_EQ(card.frame->height, 80);
  EXPECT_EQ(card.descriptionText, nullptr);
  // The item's id and the id in the sheet's name differ: item 611 is drawn with hat 711.
  EXPECT_EQ(sheetName(card.hat.get()), "hat_711_normal_ver_1.png");
  EXPECT_EQ(sheetName(card.hair.get()), "hair_301_normal_brown_ver_1_cutoff.png") << "the hat cuts hair";
  // The hat is tried on in the preview alone; the player's own hat 303 is still recorded.
  EXPECT_EQ(json::getInt(d.playerData["customization"], "hat"), 303) << "the player's record stays";
  EXPECT_DOUBLE_EQ(popup->bagIcon->y, 67);
  ASSERT_NE(card.body.get(), nullptr);
  EXPECT_EQ(card.body->sequence(), "5-1");
  std::vector<std::string> turns;
  // The second number of the sequence is the direction. It runs from 1 to 4 and then wraps, so the
  // fourth tap returns to the start.
  for (int i = 0; i < 4; ++i) {
    tapOn(*card.avatarGroup, 0, 0);
    turns.push_back(card.body->sequence());
  }
  EXPECT_EQ(turns, (std::vector<std::string>{"5-2", "5-3", "5-4", "5-1"}));
  tapOn(*card.turnArrow, 2, 2);
  // The fourth tap had left direction 1, so one tap on the arrow gives 2.
  EXPECT_EQ(card.direction, 2) << "the arrow turns it too";
  // Every layer must still be playing after the turns, or parts of the avatar would stand still
  // while others move.
  for (platform::Sprite* layer : card.layers()) EXPECT_TRUE(layer->isPlaying());
  EXPECT_TRUE(popup->isOpen());
}

TEST_F(ItemInfo, AnAccessoryReplacesOneOfItsKindOrIsAddedBesideTheOthers) {
  // The player wears 712. Item 613 brings 713, which takes its place, while item 614 brings 714,
  // which is added after it.
  d.playerData["customization"]["accessoires"] = {712};
  const auto glasses = itemInfoPopup::create({.itemId = 613});
  EXPECT_EQ(accessories(*glasses->card), (std::vector<std::string>{"accessoires_713_normal_ver_1.png"}));
  glasses->remove();
  const auto necklace = itemInfoPopup::create({.itemId = 614});
  // 712 is back here, so the first popup replaced it in its preview and not in the player's data.
  EXPECT_EQ(accessories(*necklace->card), (std::vector<std::string>{"accessoires_712_normal_ver_1.png",
                                                                    "accessoires_714_normal_ver_1.png"}));
}

TEST_F(ItemInfo, TheFertilityFormNeedsNoItemAndShowsNoCount) {
  const auto popup = itemInfoPopup::create({.fertility = true});
  EXPECT_EQ(popup->card->titleText->text, "Fertility");
  ASSERT_NE(popup->card->icon, nullptr);
  EXPECT_EQ(popup->card->icon->path, "assets/images/gui/icon/other/dna_7x7.png");
  EXPECT_EQ(popup->card->descriptionText->text,
            "<span color={0,0,0}>How often the Duv can still reproduce.</span>");
  // Without an item there is nothing to count, so both the text and the bag icon stay null and
  // must be checked before use.
  EXPECT_EQ(popup->countText, nullptr);
  EXPECT_EQ(popup->bagIcon, nullptr);
}

TEST_F(ItemInfo, ATapOnTheFrameKeepsItAndOneOutsideOrEscapeClosesIt) {
  const auto tapped = itemInfoPopup::create({.itemId = 2});
  // The touch lies inside the frame, which keeps it from counting as a tap on the backdrop.
  tapOn(*tapped->card->frame->group, 20, 10);
  EXPECT_TRUE(tapped->isOpen());
  tap(10, 10);
  EXPECT_FALSE(tapped->isOpen());
  // Closing also takes the popup out of the menu list, whichever way it was closed.
  EXPECT_TRUE(d.menus.empty());
  const auto keyed = itemInfoPopup::create({.itemId = 2});
  EXPECT_EQ(d.menus.size(), 1u);
  releaseKey("escape");
  EXPECT_FALSE(keyed->isOpen());
  EXPECT_TRUE(d.menus.empty());
}

TEST_F(ItemInfo, AnUnknownItemIsUnknownWithoutIconOrDescription) {
  // An id without an item still opens a popup, with a substitute title and null parts, and the
  // problem is logged once.
  const auto popup = itemInfoPopup::create({.itemId = 999});
  EXPECT_EQ(popup->card->titleText->text, "Unknown");
  EXPECT_EQ(popup->card->icon, nullptr);
  EXPECT_EQ(popup->card->descriptionText, nullptr);
  EXPECT_EQ(console.count("Unknown item: 999"), 1u);
}
