// The evolution cut-scene on the manual clock: the images of both forms, the
// new form's arrival, the line and what its close does, the holds that skip
// or do not, and a removal half-way.
#include "scene/evolution/evolution.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "module/textbox/textboxManager.h"
#include "platform/clock.h"

namespace {

// Fixture that opens the scene from evo 1 and reads its progress from the picture's path, the
// textbox and the entries in log.
class EvolutionScene : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Data& d = data();
    d.playerData = {{"preferences", {{"user_language", "EN-US"}}}, {"localization", {{"map_id", 1}}}};
    // The variations of 1 and 2 match place by place, while 3 has just one, so a third variant has
    // no partner there.
    d.evoCatalog = {
        {"1", {{"evo_id", 1}, {"evo_name", "Sprout"}, {"sprite_id", 101}, {"variations", {111, 112, 113}}}},
        {"2", {{"evo_id", 2}, {"evo_name", "Bloom"}, {"sprite_id", 201}, {"variations", {211, 212, 213}}}},
        {"3", {{"evo_id", 3}, {"evo_name", "Tree"}, {"sprite_id", 301}, {"variations", {311}}}},
    };
  }
  void TearDown() override {
    // Some tests have removed the scene already, so remove has to bear a second call.
    if (scene) scene->remove();
    textboxManager::remove();
    ScreenTest::TearDown();
  }
  void open(Json variant = nullptr, int to = 2) {
    Json record = {{"unique_id", 7}, {"evo_id", 1}};
    // Without a variant the key is left out of the record altogether, not stored as null.
    if (!variant.is_null()) record["variant"] = variant;
    scene = evolution::init({.newMonData = {{"unique_id", 7}, {"evo_id", to}},
                             .newMonId = to,
                             .oldMonId = 1,
                             .monData = record,
                             .callback = [this] {
                               // Runs when the line is closed. The scene must still be open then,
                               // so that the caller can act before the picture goes.
                               log.push_back("callback");
                               EXPECT_TRUE(scene->isOpen()) << "before remove";
                             }});
  }
  double now() const { return rt.clock().now(); }
  std::string shownImage() const { return scene->monster != nullptr ? scene->monster->path : ""; }
  // Frames until the new form shows, 30 s at most.
  void untilNewForm() {
    const double start = now();
    while (shownImage() != "assets/images/mon/201_f.png" && now() - start < 30000) frames(1);
  }
  // A textbox alone is not enough: the scene must also have reached its closing state.
  bool lineShown() const { return textboxManager::box() != nullptr && scene->isClosing(); }
  void holdFor(double ms) {
    const double start = now();
    while (now() - start < ms) frames(1);
  }

  std::shared_ptr<evolution> scene;
};

TEST(EvolutionImages, TheVariantFollowsItsPlaceInTheVariations) {
  // This test runs without the fixture, so it has to clear the shared data itself, before and
  // after.
  resetData();
  data().evoCatalog = {
      {"1", {{"sprite_id", 101}, {"variations", {111, 112, 113}}}},
      {"2", {{"sprite_id", 201}, {"variations", {211, 212, 213}}}},
      {"3", {{"sprite_id", 301}, {"variations", {311}}}},
  };
  struct Case {
    const char* what;
    Json variant;
    int to;
    long long oldImage, newImage;
  };
  // 113 is third in the old list and becomes the third of the new one, 213. 999 has no place in
  // the old list, and place three does not exist in the list of 3, so both fall back to the new
  // species' sprite id, 201 and 301. The old image is the variant itself in all three.
  const std::vector<Case> cases = {
      {"no variant", nullptr, 2, 101, 201},
      {"the third of three", 113, 2, 113, 213},
      {"a variant the old list lacks", 999, 2, 999, 201},
      {"a place the new list lacks", 113, 3, 113, 301},
  };
  for (const Case& c : cases) {
    Json record = {{"evo_id", 1}};
    if (!c.variant.is_null()) record["variant"] = c.variant;
    EXPECT_EQ(evolution::oldImage(record, 1), c.oldImage) << c.what;
    EXPECT_EQ(evolution::newImage(record, 1, c.to), c.newImage) << c.what;
  }
  resetData();
}

TEST_F(EvolutionScene, TheNewFormArrivesAfterAbout17SecondsAndTheLineAnswersOnceBeforeTheRemoval) {
  const double opened = now();
  open();
  EXPECT_EQ(data().menus.size(), 1u);
  frames(30);
  EXPECT_EQ(shownImage(), "assets/images/mon/101_f.png");
  untilNewForm();
  // The picture changes about 17.35 s after the opening and the line follows around a second
  // later, so it is not there yet at this point.
  EXPECT_NEAR(now() - opened, 17350, 100);
  EXPECT_FALSE(lineShown());
  holdFor(1100);
  ASSERT_TRUE(lineShown());
  EXPECT_EQ(textboxManager::box()->theText->text, "CONGRATULATIONS! Your Sprout evolved into Bloom!");
  EXPECT_DOUBLE_EQ(scene->whiteFront->alpha, 0);
  EXPECT_TRUE(log.empty());
  textboxManager::box()->hideBox();
  EXPECT_EQ(log, std::vector<std::string>{"callback"});
  EXPECT_FALSE(scene->isOpen());
  EXPECT_TRUE(data().menus.empty());
  // The box outlives the scene and can be closed again; the callback must not run a second time.
  textboxManager::box()->hideBox();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EvolutionScene, AHoldShorterThanItsTimeSkipsNothingAndResetsTheIndicator) {
  open();
  frames(60);
  touch(platform::TouchPhase::Began, 100, 100);
  EXPECT_TRUE(scene->skipHintShown());
  EXPECT_EQ(scene->skipText->text, "HOLD TO SKIP:");
  // Stops 40 ms short of the full time, close enough to show that the indicator runs but nothing
  // is skipped.
  holdFor(evolution::holdTime - 40);
  EXPECT_GT(scene->skipIndicator->frame(), 1);
  touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_FALSE(scene->skipHintShown());
  EXPECT_EQ(scene->skipIndicator->frame(), 1);
  EXPECT_FALSE(scene->isClosing());
  EXPECT_EQ(shownImage(), "assets/images/mon/101_f.png");
}

TEST_F(EvolutionScene, EnterDuringATouchHoldChangesNothingAndItsReleaseCancels) {
  open();
  frames(60);
  touch(platform::TouchPhase::Began, 100, 100);
  frames(10);
  const int frame = scene->skipIndicator->frame();
  // A second input must not restart a hold, so the indicator may not fall back. Its release does
  // end the hold, though the finger is still down, and waiting the full time afterwards skips
  // nothing.
  key(platform::KeyPhase::Down, "enter");
  EXPECT_GE(scene->skipIndicator->frame(), frame) << "the hold runs on";
  key(platform::KeyPhase::Up, "enter");
  EXPECT_FALSE(scene->skipHintShown());
  holdFor(evolution::holdTime);
  EXPECT_FALSE(scene->isClosing());
}

TEST_F(EvolutionScene, AFullHoldSkipsToTheNewFormAndTheLine) {
  open(113);
  frames(60);
  key(platform::KeyPhase::Down, "space");
  holdFor(evolution::holdTime + 20);
  // Variant 113 is third in its list, so the skip must arrive at 213, the same picture the full
  // scene would lead to.
  EXPECT_EQ(shownImage(), "assets/images/mon/213_f.png");
  EXPECT_TRUE(lineShown());
  EXPECT_FALSE(scene->skipHintShown());
  key(platform::KeyPhase::Up, "space");
  touch(platform::TouchPhase::Began, 100, 100);
  EXPECT_FALSE(scene->skipHintShown()) << "no hold after the line";
  touch(platform::TouchPhase::Ended, 100, 100);
}

TEST_F(EvolutionScene, ASkipDuringTheFlashClearsTheCoverAndShowsTheLineAtOnce) {
  open();
  // 15.6 s is before the new form appears at about 17.35 s, while the white cover is in use. The
  // skip has to clear what the cut-off animation would have cleared later.
  holdFor(15600);
  touch(platform::TouchPhase::Began, 100, 100);
  holdFor(evolution::holdTime + 20);
  EXPECT_TRUE(lineShown());
  EXPECT_DOUBLE_EQ(scene->whiteFront->alpha, 0);
  // The silhouette may be gone altogether or still exist fully transparent; both count as cleared.
  EXPECT_DOUBLE_EQ(scene->shape != nullptr ? scene->shape->alpha : 0, 0);
}

TEST_F(EvolutionScene, ARemovalHalfWayLeavesNothingToFire) {
  open();
  holdFor(8000);
  scene->remove();
  EXPECT_TRUE(data().menus.empty());
  // Waits far beyond the scene's normal length of some 18 s, so a timer left behind by the removal
  // would have shown a line or run the callback by now.
  holdFor(30000);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(textboxManager::box(), nullptr);
}

}  // namespace
