// The face picker: the face arrows wrap, each change sends one look and
// stores it, the actor keeps its pose, the mirror record follows, and
// opening and closing send nothing.
#include "menu/change_mimic/change_mimic.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/change_mimic/look_picker_fixture.h"
#include "module/spriteColors.h"

namespace {

// Changes the player's look through taps on the picker and follows each change to the stored
// customization, the request sent, the actor's layers and the optional mirror record. The base
// fixture supplies the actor, the link and a starting face of 25. Redraws and closings are counted
// through the picker's callbacks, while sent looks are counted from the server's log, which keeps
// growing during a test.
class FacePicker : public LookPickerTest {
 protected:
  void TearDown() override {
    if (picker) picker->remove();
    picker.reset();
    LookPickerTest::TearDown();
  }
  // The mirror is passed as a pointer and written in place, so the record has to exist for as long
  // as the picker changes looks.
  change_mimic& open(Json* mirror = nullptr) {
    picker = change_mimic::create({.updateSprite = [this] { ++redraws; },
                                   .hairdresserCustomData = mirror,
                                   .onRemoveCallback = [this] { ++closes; }});
    return *picker;
  }
  // actions() first runs a few rounds of frames and server polls, so a look sent by the last tap
  // is included in the count.
  long long looksSent() {
    const std::vector<std::string> all = actions();
    return std::count(all.begin(), all.end(), "updateUserCustomization");
  }

  std::shared_ptr<change_mimic> picker;
  int redraws = 0;
  int closes = 0;
};

TEST_F(FacePicker, EachArrowWrapsSendsOneLookAndStoresIt) {
  open();
  EXPECT_EQ(picker->titleText->text, "Change mimic");
  // The start value 25 is the last face: right goes from 25 to 1, and left from 1 back to 25.
  tap(*picker->rightArrow->group);
  EXPECT_EQ(look()["mimic"], 1);
  EXPECT_EQ(looksSent(), 1);
  tap(*picker->leftArrow->group);
  EXPECT_EQ(look()["mimic"], 25);
  EXPECT_EQ(looksSent(), 2);
  EXPECT_EQ(server->received("updateUserCustomization").back()["mimic"], 25);
  EXPECT_EQ(redraws, 2);
}

TEST_F(FacePicker, OpeningAndClosingSendNothing) {
  open();
  tapBeside();
  EXPECT_FALSE(picker->isOpen());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(looksSent(), 0);
  EXPECT_TRUE(d.menus.empty());
}

TEST_F(FacePicker, TheActorKeepsItsPoseThroughAChange) {
  // The pose is set before the picker opens, to values a rebuilt layer would be unlikely to have
  // by chance.
  player().setLayeredSequence("5-3");
  player().setLayeredFrame(4);
  open();
  tap(*picker->rightArrow->group);
  for (platform::Sprite* layer : player().layers()) {
    EXPECT_EQ(layer->sequence(), "5-3");
    EXPECT_EQ(layer->frame(), 4);
  }
}

TEST_F(FacePicker, TheMirrorRecordGetsTheFaceAndEyesButKeepsItsOwnHair) {
  Json preview = look();
  preview["hair"] = 17;  // previewed in the hairdresser, not bought
  open(&preview);
  tap(*picker->rightArrow->group);
  EXPECT_EQ(preview["mimic"], 1);
  EXPECT_EQ(looksSent(), 1);
  // The request carries the stored hair, 301. Sending the mirror's 17 would give the player hair
  // that was only previewed.
  EXPECT_EQ(server->received("updateUserCustomization").back()["hair"], 301);
  tap(*picker->eyeSwatch->group);
  const auto popup = picker->colorPopup.lock();
  ASSERT_NE(popup, nullptr);
  tap(*popup->eyeButton->group);
  tap(*popup->eyeButton->group);  // the right eye only
  // Swatches count from zero and colours from one, so index 4 gives colour 5.
  tap(*popup->swatches[4]->group);
  EXPECT_EQ(preview["eye_color_right"], 5);
  EXPECT_EQ(look()["eye_color_right"], 5);
  EXPECT_EQ(looksSent(), 2);
  EXPECT_EQ(server->received("updateUserCustomization").back()["eye_color_right"], 5);
  // The swatch shows the left eye, which this change leaves alone; the colour number less one is
  // the index into the table.
  EXPECT_EQ(picker->eyeSwatch->setColor,
            spriteColors::eyes()[static_cast<size_t>(json::getInt(look(), "eye_color_left")) - 1]);
  EXPECT_EQ(preview["hair"], 17);
}

}  // namespace
