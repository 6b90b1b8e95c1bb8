/*
 * Calls the world hooks that the textbox slots install and checks what they do to the dialog box
 * and the map-wide bubble. Each test starts from reset hooks, and the slots are closed before the
 * hooks are reset again.
 */
#include "module/textbox/textbox_slots.h"

#include <gtest/gtest.h>

#include "module/hooks.h"
#include "module/textbox/textboxManager.h"
#include "textbox_fixture.h"

namespace {

class TextboxSlots : public TextboxTest {
 protected:
  void SetUp() override {
    TextboxTest::SetUp();
    hooks::resetSlots();
    textbox_slots::install();
  }
  void TearDown() override {
    textbox_slots::close();
    hooks::resetSlots();
    TextboxTest::TearDown();
  }
};

TEST_F(TextboxSlots, TheSessionHidesTheDialogBoxSilentlyAndRemovesTheMapWideBubble) {
  const hooks::World& world = hooks::slots().world;
  hooks::call(world.hideDialogBox);  // no box yet: nothing
  hooks::call(world.removeTextbox);
  bool called = false;
  textboxManager::loadText({.text = "Bye", .callback = [&](const DialogAnswer&) { called = true; }});
  hooks::call(world.hideDialogBox);
  EXPECT_EQ(textboxManager::box()->group->alpha, 0);
  // Hiding takes the box's alpha to 0 without counting as an answer.
  EXPECT_FALSE(called);

  textbox_slots::setWorldTextbox(textboxClass::create({}, nullptr));
  // The handle does not own the group, so it shows that removal destroyed it.
  const platform::Handle<platform::Group> bubble = textbox_slots::worldTextbox()->group;
  hooks::call(world.removeTextbox);
  EXPECT_EQ(textbox_slots::worldTextbox(), nullptr);
  EXPECT_FALSE(bubble);
}

}  // namespace
