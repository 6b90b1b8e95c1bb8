// The command buttons' description boxes: placement by kind, what each fills
// from its record, the item's effect by type and the swap box's badges.
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/screen_fixture.h"
#include "platform/console.h"
#include "scene/battle/buttons/descBoxAtk.h"
#include "scene/battle/buttons/descBoxItem.h"
#include "scene/battle/buttons/descBoxSwap.h"

namespace {

// Boxes are made through the create functions and then read back through their public fields, with
// no click or battle screen in between. A record given to fade("in") fills the texts and shows the
// box, and a later fade("in") without one works from what the box already has. The item box is the
// exception at creation, since it is filled and shown at once. It finds an item's type through the
// catalog in data(), so that has to be set before the box is made or refreshed.
class DescBoxes : public ScreenTest {
 protected:
  // The expected line goes through the same inTextColour helper, so the whole stored string is
  // compared, whatever the helper adds around the visible words.
  static bool shows(const pixel_font_box::TextBox& text, const std::string& line) {
    return text.text == desc_box::inTextColour(line);
  }
  // Constructed with the fixture, so output is already being captured when a test body starts; the
  // unknown element test relies on it.
  platform::console::Capture console;
};

TEST_F(DescBoxes, EachKindStandsOverItsButtonAtItsOwnSizeWithTheArrowUnderIt) {
  struct Case {
    const char* kind;
    std::unique_ptr<desc_box> box;
    // lift is the gap between the origin and the bottom edge of the box, in the same units as
    // width and height.
    double width, height, lift;
    size_t fields;
    double alpha;  // the item box is made filled and shown
  };
  Case cases[] = {{"attack", descBoxAtk::create(), 100, 50, 14, 2, 0},
                  {"item", descBoxItem::create({.theType = "catch"}), 100, 50, 5, 2, 1},
                  {"swap", descBoxSwap::create(), 100, 70, 5, 3, 0}};
  for (const Case& c : cases) {
    const desc_box& box = *c.box;
    EXPECT_EQ(box.width, c.width) << c.kind;
    EXPECT_EQ(box.height, c.height) << c.kind;
    EXPECT_EQ(box.group->x, -c.width / 2) << c.kind << ": its bottom centre above the origin";
    // The group's y is its top edge: the attack box gives -14 - 50 = -64 and the swap box -5 - 70
    // = -75, so each bottom edge ends at -lift.
    EXPECT_EQ(box.group->y, -c.lift - c.height) << c.kind;
    EXPECT_EQ(box.whiteBoxes.size(), c.fields) << c.kind;
    EXPECT_EQ(box.arrow->path, "scene/battle/buttons/images/descBoxArrow.png") << c.kind;
    // With a width of 100 and a height of 50 the arrow is at 50, 50, the middle of the bottom
    // edge, so it has to follow any change of size.
    EXPECT_EQ(box.arrow->x, c.width / 2) << c.kind;
    EXPECT_EQ(box.arrow->y, c.height) << c.kind;
    EXPECT_EQ(box.group->alpha, c.alpha) << c.kind;
  }
  auto moved = descBoxAtk::create({.width = 80, .xPosition = 30, .yPosition = 40});
  // With zeros as the last two arguments the group lands exactly on the given point; neither half
  // the width, here 40, nor the height is taken off.
  moved->setPosition(30, 40, 0, 0);
  EXPECT_EQ(moved->group->x, 30);
  EXPECT_EQ(moved->group->y, 40);
}

TEST_F(DescBoxes, TheAttackBoxFillsOnFadeInAndHidesOnAnythingElse) {
  auto box = descBoxAtk::create();
  box->fade("in", Json{{"name", "Fire punch"}, {"dmg", 30}, {"en", 12.5}, {"desc", "Hits hard."}});
  EXPECT_EQ(box->group->alpha, 1);
  EXPECT_TRUE(shows(*box->nameText, "FIRE PUNCH"));
  EXPECT_TRUE(shows(*box->dmgText, "DMG: 30"));
  EXPECT_TRUE(shows(*box->enText, "EN: 12.5%"));
  // Compares the left edge of the energy text with the right edge of the damage text, so a longer
  // damage number must push the energy along instead of running into it.
  EXPECT_GT(*box->enText->getX(0), *box->dmgText->getX(0) + box->dmgText->getWidth())
      << "the energy follows the damage";
  EXPECT_TRUE(shows(*box->descText, "HITS HARD."));
  box->fade("out");
  EXPECT_EQ(box->group->alpha, 0);
  box->fade("in");
  EXPECT_TRUE(shows(*box->dmgText, "DMG: 30")) << "shown again from the record it has";
  box->remove();
  // A second remove must be harmless, because the group is already gone by then.
  box->remove();
  EXPECT_EQ(box->group.get(), nullptr);
  box->fade("in");  // a removed box does nothing
}

TEST_F(DescBoxes, TheItemEffectLineFollowsTheItemsType) {
  // The catalog is keyed by the id as text while the records below carry it as a number: item 3 is
  // found under "3", its type is "hp", and the line becomes "+HP 20".
  data().itemCatalog = {{"3", {{"item_id", 3}, {"custom_data", {{"type", "hp"}}}}},
                        {"4", {{"item_id", 4}, {"custom_data", {{"type", "en"}}}}},
                        {"5", {{"item_id", 5}, {"custom_data", {{"type", "xp"}}}}}};
  // The type is given directly here and the record names no item, so the effect line is filled
  // without the catalog.
  auto catching = descBoxItem::create(
      {.theType = "catch", .descData = {{"name", "Orb"}, {"effectInfo", 40}, {"description", "Catches."}}});
  EXPECT_TRUE(shows(*catching->effectText, "CATCH CHANCE 40%"));
  EXPECT_TRUE(shows(*catching->nameText, "ORB"));
  EXPECT_TRUE(shows(*catching->descText, "CATCHES."));

  auto item = descBoxItem::create({.descData = {{"name", "Potion"}, {"effectInfo", 20}, {"item", 3}}});
  EXPECT_TRUE(shows(*item->effectText, "+HP 20"));
  item->fade("in", Json{{"name", "Drink"}, {"effectInfo", 15}, {"item", 4}});
  EXPECT_TRUE(shows(*item->effectText, "+EN 15"));
  // Item 5 is in the catalog, but its type "xp" has no line of its own, so the text of the
  // previous fade stays although the name and the amount are new.
  item->fade("in", Json{{"name", "Boost"}, {"effectInfo", 2}, {"item", 5}});
  EXPECT_TRUE(shows(*item->effectText, "+EN 15")) << "a type without an effect line leaves it";
  // Id 99 has no catalog entry. The lookup must not stop the refresh, which the new name proves.
  item->fade("in", Json{{"name", "Lost"}, {"effectInfo", 2}, {"item", 99}});
  EXPECT_TRUE(shows(*item->nameText, "LOST")) << "an item not in the catalog";
}

TEST_F(DescBoxes, TheSwapBoxShowsBadgesNameAndStats) {
  auto box = descBoxSwap::create();
  const Json evo = {{"element1", "Fire"}, {"name", "Pyrox"}, {"lvl", 7},  {"hp", 20},    {"hpMax", 80},
                    {"en", 45},           {"enRec", 12},     {"xp", 300}, {"xpMax", 800}};
  box->fade("in", evo);
  EXPECT_EQ(box->element1->frame, 5) << "the element in lower case";
  // Frame 18 serves both a missing second element and, further down, an element without a badge.
  EXPECT_EQ(box->element2->frame, 18) << "no second element: the empty badge";
  EXPECT_EQ(box->element2->fill.r, 0.7) << "tinted grey";
  EXPECT_TRUE(shows(*box->nameText, "Pyrox"));
  EXPECT_TRUE(shows(*box->lvlText, "LVL; 7"));
  EXPECT_TRUE(shows(*box->hpText, "HP: 20/80"));
  EXPECT_TRUE(shows(*box->enText, "EN: 45"));
  EXPECT_TRUE(shows(*box->enRecText, "ENREC: 12%"));
  EXPECT_TRUE(shows(*box->xpText, "XP: 300/800"));

  // A copy of the first record, so only the members changed below differ between the refreshes.
  Json twoElements = evo;
  twoElements["element2"] = "psycic";
  twoElements["enRec"] = 14;
  box->fade("in", twoElements);
  EXPECT_EQ(box->element2->frame, 17);
  // The same box was tinted 0.7 by the first fade, so the refresh has to set the fill back;
  // otherwise the grey would stay on a real badge.
  EXPECT_EQ(box->element2->fill.r, 1) << "the tint goes with a second element";
  EXPECT_TRUE(shows(*box->enRecText, "ENREC: 14%")) << "a refresh keeps the per cent";

  // An unknown element falls back to the empty badge and leaves a console line naming it, rather
  // than keeping the fire frame from before.
  twoElements["element1"] = "lava";
  box->fade("in", twoElements);
  EXPECT_EQ(box->element1->frame, 18);
  EXPECT_TRUE(console.contains("Swap box: no badge for the element lava"));
}

}  // namespace
