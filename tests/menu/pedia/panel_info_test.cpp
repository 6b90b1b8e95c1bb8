// The pedia's entry panel: what it shows of a species not met, seen and
// caught, the type badges' slots, and a title sent as JSON text.
#include "menu/pedia/panel_info.h"

#include <gtest/gtest.h>

#include "menu/pedia/pedia_fixture.h"

namespace {

// Builds one panel per test over three kinds of catalog entry: species 1 with every field filled,
// species 2 with little more than a title, species 5 with only what addSpecies gives it. In the
// pedia map 2 means caught and 1 means seen. Species 9 is in the catalog but not in that map,
// which makes it the "not met" case.
class EntryPanel : public PediaTest {
 protected:
  void SetUp() override {
    PediaTest::SetUp();
    Json& one = data().evoCatalog["1"];
    // The title is a string holding JSON, while species 2 below gets a real object; the panel has
    // to show both forms.
    one["evo_title"] = R"({"EN-US": "Spark mouse", "DE": "Funkenmaus"})";
    one["description"] = {{"EN-US", "It sparks."}};
    one["height"] = 0.4;
    one["weight"] = 6;
    // Replaces the single "fire" of addSpecies, so species 1 has two types and species 5 still has
    // one.
    one["evo_type"] = Json::array({"electric", "water"});
    data().evoCatalog["2"]["evo_title"] = {{"EN-US", "Fish"}};
    setPedia({{"1", 2}, {"2", 1}, {"5", 2}});
    panel = panel_info::init({.x = 20, .y = 100}, nullptr);
  }
  void TearDown() override {
    // The panel goes before the base class resets the data and the GUI it was built on.
    panel.reset();
    PediaTest::TearDown();
  }
  // Looks for a part of the text, so whatever else the box's string holds doesn't matter. An empty
  // text is found in any string, so the rows with an empty title leave the title open.
  static bool has(const pixel_font_box::TextBox& box, std::string_view text) {
    return box.text.find(text) != std::string::npos;
  }
  std::unique_ptr<panel_info> panel;
};

TEST_F(EntryPanel, ShowsWhatThePlayerKnows) {
  struct Case {
    const char* what;
    long long evoId;
    const char* picture;
    bool shadow;
    const char* name;
    const char* title;
    const char* height;
    const char* description;
  };
  for (const Case& c :
       {Case{"blank row", 0, "assets/images/mon/empty.png", false, "Unknown", "", "?",
             "See one to get more data."},
        Case{"not met", 9, "assets/images/mon/empty.png", false, "Unknown", "", "?",
             "See one to get more data."},
        Case{"seen", 2, "assets/images/mon/102_f.png", true, "Evo2", "Fish", "?",
             "Get one to get more data."},
        Case{"caught", 1, "assets/images/mon/101_f.png", true, "Evo1", "Spark mouse", "0.4", "It sparks."}}) {
    panel->setSelection(c.evoId);
    EXPECT_EQ(panel->evoSprite->path, c.picture) << c.what;
    EXPECT_EQ(panel->evoShadow->isVisible, c.shadow) << c.what;
    EXPECT_EQ(panel->evoName->text, c.name) << c.what;
    EXPECT_TRUE(has(*panel->evoTitle, c.title)) << c.what;
    EXPECT_EQ(panel->heightTextNum->text, c.height) << c.what;
    EXPECT_TRUE(has(*panel->evoDescriptionBox, c.description)) << c.what;
  }
  // These two lines rely on the last case of the loop, which leaves species 1 selected.
  EXPECT_EQ(panel->weightTextNum->text, "6");
  EXPECT_TRUE(has(*panel->weightTextMeter, "kg"));
}

TEST_F(EntryPanel, TwoTypesFillBothSlotsAndASeenSpeciesNone) {
  panel->setSelection(1);
  ASSERT_NE(panel->badge1, nullptr);
  ASSERT_NE(panel->badge2, nullptr);
  EXPECT_EQ(panel->badge1->path, "assets/images/badges/electric.png");
  EXPECT_EQ(panel->badge2->path, "assets/images/badges/water.png");
  EXPECT_LT(panel->badge1->x, panel->badge2->x) << "the second type stands on the right";
  panel->setSelection(2);
  EXPECT_EQ(panel->badge1, nullptr);
  EXPECT_EQ(panel->badge2, nullptr);
}

TEST_F(EntryPanel, OneTypeTakesTheRightSlot) {
  panel->setSelection(1);
  // Copied as a number, because the next selection replaces the badges.
  const double right = panel->badge2->x;
  panel->setSelection(5);
  ASSERT_NE(panel->badge1, nullptr);
  EXPECT_EQ(panel->badge2, nullptr);
  EXPECT_EQ(panel->badge1->x, right);
  EXPECT_EQ(panel->badge1->path, "assets/images/badges/fire.png");
}

TEST_F(EntryPanel, ATypeThatIsNoPlainNameShowsNoBadge) {
  // Species 5 is caught and would show its badge, so only the type's text, which would otherwise
  // become part of the image path, can be the cause of the missing one.
  data().evoCatalog["5"]["evo_type"] = Json::array({"../x"});
  panel->setSelection(5);
  EXPECT_EQ(panel->badge1, nullptr);
}

TEST_F(EntryPanel, ATitleSentAsJsonTextIsDecodedOnceAndKept) {
  panel->setSelection(1);
  const Json& title = data().evoCatalog["1"]["evo_title"];
  // SetUp stored a string here; finding an object shows that the selection wrote the decoded title
  // back into the catalog.
  ASSERT_TRUE(title.is_object());
  EXPECT_EQ(json::getString(title, "DE"), "Funkenmaus");
  // The edit goes into the decoded object. If the second selection started from the original text
  // again, "Spark mouse" would return and the edit would be lost.
  data().evoCatalog["1"]["evo_title"]["EN-US"] = "Kept";
  panel->setSelection(1);
  EXPECT_TRUE(has(*panel->evoTitle, "Kept")) << "not decoded again";
}

TEST_F(EntryPanel, BuiltEmpty) {
  const std::unique_ptr<panel_info> fresh = panel_info::init({}, nullptr);
  EXPECT_EQ(fresh->evoSprite->path, "assets/images/mon/empty.png");
  EXPECT_FALSE(fresh->evoShadow->isVisible);
  // Before any selection the name is empty; "Unknown" comes only with setSelection, even for id 0.
  EXPECT_EQ(fresh->evoName->text, "");
  EXPECT_EQ(fresh->heightTextNum->text, "?");
  EXPECT_EQ(fresh->badge1, nullptr);
}

}  // namespace
