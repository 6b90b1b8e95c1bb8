// The detail panel's attack view: the rows and the separator, the handles
// by mode, the tap and the swipe, the drag that reorders the attacks, and
// the preview's replay on its own mock duel.
#include "menu/mon_detail/attack_view.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/attack_detail.h"
#include "menu/mon_detail/evo_screen_fixture.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"

namespace {

using platform::TouchPhase;

// Positions count from 1. Moving 6 to 2 takes the last attack out and puts it second, so 2 to 5
// shift back by one; moving 2 to 5 shifts 3, 4 and 5 forward. A move onto itself succeeds without
// a change, while positions 0 and 7 are refused and leave the pool as it was.
TEST(AttackOrder, AnAttackMovesAndTheOnesBetweenShift) {
  struct Case {
    int from, to;
    std::vector<int> pool;
    bool moved;
  };
  for (const Case& c : {Case{6, 2, {1, 6, 2, 3, 4, 5}, true}, Case{2, 5, {1, 3, 4, 5, 2, 6}, true},
                        Case{3, 3, {1, 2, 3, 4, 5, 6}, true}, Case{0, 2, {1, 2, 3, 4, 5, 6}, false},
                        Case{2, 7, {1, 2, 3, 4, 5, 6}, false}}) {
    Json evo = {{"attack_pool", {1, 2, 3, 4, 5, 6}}};
    EXPECT_EQ(moveAttack(evo, c.from, c.to), c.moved) << c.from << " to " << c.to;
    EXPECT_EQ(evo["attack_pool"], Json(c.pool)) << c.from << " to " << c.to;
  }
  // A record without an attack_pool is refused even for positions that would otherwise be valid.
  Json none = Json::object();
  EXPECT_FALSE(moveAttack(none, 1, 1));
}

// The size of the number does not matter: 3 and 1.5 both give two hits. A text such as "hoard", a
// missing entry or effect data that is no object gives one.
TEST(AttackPreviewRules, TwoHitsOnlyForANumericMultihit) {
  struct Case {
    Json effect;
    int hits;
  };
  for (const Case& c : {Case{{{"multihit", 3}}, 2}, Case{{{"multihit", 1.5}}, 2},
                        Case{{{"multihit", "hoard"}}, 1}, Case{Json::object(), 1}, Case{"broken", 1}})
    EXPECT_EQ(previewHits({{"effect_data", c.effect}}), c.hits) << c.effect;
}

// The energy of 55 becomes 0 in the mock duel while the other fields of the record, such as
// unique_id, carry over. activeMonIndex counts from 1, so 1 names party[0].
TEST(AttackPreviewRules, TheMockDuelPutsACopyAtEnergyZeroAgainstSpecies18) {
  const Json duel = mockDuel({{"unique_id", 7}, {"hp", 30}, {"enLeft", 55}});
  EXPECT_EQ(duel["duelType"], "wild");
  EXPECT_EQ(duel["user"][0]["type"], "human");
  EXPECT_EQ(duel["user"][0]["index"], 0);
  EXPECT_EQ(duel["user"][0]["party"][0]["enLeft"], 0);
  EXPECT_EQ(duel["user"][0]["party"][0]["unique_id"], 7);
  const Json& foe = duel["user"][1];
  EXPECT_EQ(foe["type"], "evo");
  EXPECT_EQ(foe["activeMonIndex"], 1);
  EXPECT_EQ(foe["party"][0], (Json{{"evo_id", 18},
                                   {"lvl", 2},
                                   {"hp", 80},
                                   {"hp_left", 80},
                                   {"hpMax", 80},
                                   {"enLeft", 0},
                                   {"effect", Json::object()},
                                   {"boost", Json::object()}}));
}

// Builds the right panel on its attack tab and drives it with touches. Fades go to the shared log
// and moves to the list of sent messages, so a test can check what a gesture caused as well as
// where the rows ended up.
class AttackView : public EvoScreenTest {
 protected:
  // The panel goes first because its clean-up closes an open preview, which still needs the
  // fixture.
  void TearDown() override {
    panel.reset();
    EvoScreenTest::TearDown();
  }
  // The panel on the attack tab for an evo with these attacks, in that mode.
  void open(std::vector<int> pool, PanelRightOptions options = {}) {
    Json evo = this->evo(1, 1);
    evo["attack_pool"] = pool;
    data().playerParty[0] = evo;
    options.monData = evo;
    options.monDetailFade = [this](std::string_view direction) {
      log.push_back("fade " + std::string(direction));
    };
    options.width = 120;
    options.height = 173;
    panel = panel_right::init(std::move(options));
    panel->openView("attack");
  }
  // The cast to a reference throws if another view is open, so a wrong tab fails the test instead
  // of reading a null pointer.
  attack_view& view() { return dynamic_cast<attack_view&>(*panel->view); }
  // Slots count from 1 and the list from 0. The lookup follows the present order of the list, so
  // during a drag the same slot can give another row; a drop that changes the order builds new
  // rows and ends old references.
  attack_box& row(int slot) { return *view().list.referenceList.at(static_cast<size_t>(slot) - 1); }
  Json pool() const { return panel->monData["attack_pool"]; }
  platform::Point handleOf(int slot) { return centreOf(*row(slot).touchArea); }
  // The top of slot k on the screen.
  double slotTop(int slot) {
    return view().content->localToContent(0, view().list.boxPositions.at(static_cast<size_t>(slot) - 1)).y;
  }
  // From the handle of a slot to 2 px below the top of another one, taken once the drag has begun.
  void drag(int from, int to, double below = 2) {
    const platform::Point at = handleOf(from);
    touch(TouchPhase::Began, at.x, at.y);
    const double y = slotTop(to) + below;
    touch(TouchPhase::Moved, at.x, y);
    touch(TouchPhase::Ended, at.x, y);
  }
  std::shared_ptr<attack_detail> openedPreview() {
    for (const auto& menu : data().menus)
      if (auto preview = std::dynamic_pointer_cast<attack_detail>(menu)) return preview;
    return nullptr;
  }
  std::unique_ptr<panel_right> panel;
};

// The first four rows stand 27 apart from y 24. The fifth would follow at 132 but stands at 142,
// which leaves room for the separator at 135. The separator's width of 112 is the panel's 120 less
// 4 on each side.
TEST_F(AttackView, RowsStandInTheirSlotsWithTheSeparatorFromTheFifth) {
  open({1, 2, 3, 4});
  EXPECT_EQ(view().separator, nullptr);
  EXPECT_EQ(view().list.boxAmount, 4);
  EXPECT_EQ(view().title->text, "Attacks");
  open({1, 2, 3, 4, 5});
  ASSERT_NE(view().separator, nullptr);
  EXPECT_DOUBLE_EQ(view().separator->y, 135);
  EXPECT_DOUBLE_EQ(view().separator->width, 112);
  const double ys[] = {24, 51, 78, 105, 142};
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_DOUBLE_EQ(row(slot).group->y, ys[slot - 1]) << slot;
    EXPECT_DOUBLE_EQ(row(slot).group->x, 4);
  }
  EXPECT_DOUBLE_EQ(view().scrollView->scrollHeight(), 30 * 5 + 24);
}

// The handle depends on the mode, the preview does not. The exact log shows that a tap makes one
// sound and one fade.
TEST_F(AttackView, OnlyTheOwnPanelHasHandlesAndATapOpensThePreviewInEveryMode) {
  struct Case {
    const char* name;
    PanelRightOptions options;
    bool handle;
  };
  Case cases[] = {{"vezuzera", {}, true},
                  {"trade", {.trade = true}, false},
                  {"preview", {.calledFromFirstEvoMenu = true}, false},
                  {"catch", {.viewMode = "catch"}, false}};
  for (Case& c : cases) {
    open({1, 2, 3, 4, 5}, std::move(c.options));
    EXPECT_EQ(row(1).touchArea != nullptr, c.handle) << c.name;
    log.clear();
    tapAt(centreOf(*row(2).back->group));
    const std::shared_ptr<attack_detail> preview = row(2).attackDetail;
    ASSERT_TRUE(preview) << c.name;
    EXPECT_EQ(preview->attackId, 2) << c.name;
    EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "fade out"})) << c.name;
    // The test still holds the preview here, so it can ask whether destroying the panel closed it.
    panel.reset();
    EXPECT_FALSE(preview->isOpen()) << "the panel's clean-up closes it: " << c.name;
    EXPECT_EQ(openedPreview(), nullptr) << c.name;
  }
}

// Ten units of movement are still a tap and eleven are a scroll. Removing the preview must also
// clear the row's pointer, or the second round would find the one from the first.
TEST_F(AttackView, TenUnitsStillOpenThePreviewElevenScroll) {
  open({1, 2, 3, 4, 5, 6});
  for (const double swipe : {10.0, 11.0}) {
    const platform::Point at = centreOf(*row(1).back->group);
    touch(TouchPhase::Began, at.x, at.y);
    touch(TouchPhase::Moved, at.x, at.y - swipe);
    touch(TouchPhase::Ended, at.x, at.y - swipe);
    EXPECT_EQ(row(1).attackDetail != nullptr, swipe == 10) << swipe;
    if (const auto preview = row(1).attackDetail) preview->remove();
    EXPECT_EQ(row(1).attackDetail, nullptr);
  }
}

// The message carries both slots counted from 1, as does moveAttack. The new order must stand in
// the panel's record and in the party alike.
TEST_F(AttackView, TheSixthDraggedToTheSecondSlotJoinsTheBattleFour) {
  open({1, 2, 3, 4, 5, 6});
  view().scrollView->getView().y = -51;  // scrolled to the end
  drag(6, 2);
  const std::vector<Json> moves = sent("updateEvoMoveIndex");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]["space"], "user");
  EXPECT_EQ(moves[0]["uniqueId"], 1);
  EXPECT_EQ(moves[0]["index_1"], 6);
  EXPECT_EQ(moves[0]["index_2"], 2);
  EXPECT_EQ(pool(), Json({1, 6, 2, 3, 4, 5}));
  EXPECT_EQ(data().playerParty[0]["attack_pool"], Json({1, 6, 2, 3, 4, 5}));
  EXPECT_EQ(row(2).attackId, 6) << "the view is built anew";
  EXPECT_EQ(view().list.overlay.get(), nullptr);
}

// Row 5 passes from below the separator to above it, so it moves 142 - 105 = 37 and not the usual
// 27.
TEST_F(AttackView, RowsPassedAcrossTheSeparatorMoveUpOneSlot) {
  open({1, 2, 3, 4, 5, 6});
  // Kept as a pointer because row(5) means the dragged row once the list has been reordered.
  attack_box* fifth = &row(5);
  const platform::Point at = handleOf(2);
  touch(TouchPhase::Began, at.x, at.y);
  EXPECT_TRUE(view().list.overlay) << "the drag starts at once";
  touch(TouchPhase::Moved, at.x, slotTop(5) + 2);
  EXPECT_DOUBLE_EQ(fifth->group->y, 142 - 37);
  EXPECT_EQ(fifth->atkIndex, 4);
  EXPECT_EQ(&row(5), view().list.dragged);
  touch(TouchPhase::Cancelled, at.x, slotTop(5) + 2);
  const std::vector<Json> moves = sent("updateEvoMoveIndex");
  ASSERT_EQ(moves.size(), 1u) << "a cancelled touch drops like a release";
  EXPECT_EQ(moves[0]["index_1"], 2);
  EXPECT_EQ(moves[0]["index_2"], 5);
  EXPECT_EQ(pool(), Json({1, 3, 4, 5, 2, 6}));
}

// Five units below the slot's own top is still the same slot, so no message goes out. The row
// returns from the overlay to the content at its old place and size; the unchanged pointer shows
// that the view was not rebuilt.
TEST_F(AttackView, ADropInPlaceSendsNothingAndPutsTheRowBack) {
  open({1, 2, 3, 4, 5});
  attack_box* third = &row(3);
  drag(3, 3, 5);
  EXPECT_TRUE(sent("updateEvoMoveIndex").empty());
  EXPECT_EQ(&row(3), third) << "the view is not built anew";
  EXPECT_DOUBLE_EQ(third->group->y, 78);
  EXPECT_DOUBLE_EQ(third->group->xScale, 1);
  EXPECT_EQ(third->group->parent(), view().content.get());
  EXPECT_EQ(pool(), Json({1, 2, 3, 4, 5}));
}

// Adds to the panel tests what the preview needs: opening it by attack id through a real tap,
// setting the hour and waiting for a playback to end.
class AttackPreview : public AttackView {
 protected:
  // Gives null when the tap opened nothing, so the caller has to check before using it.
  std::shared_ptr<attack_detail> preview(int attackId) {
    tapAt(centreOf(*row(slotOf(attackId)).back->group));
    return row(slotOf(attackId)).attackDetail;
  }
  // An id that is not in the pool gives a slot one past the end, for which row() throws.
  int slotOf(int attackId) {
    const std::vector<int> ids = pool();
    return static_cast<int>(std::find(ids.begin(), ids.end(), attackId) - ids.begin()) + 1;
  }
  void hour(int h) { data().currentTime["hours"] = h; }
  // Frames until the playback has ended, at most `limit`.
  int framesUntilIdle(const attack_detail& shown, int limit = 600) {
    int n = 0;
    while (shown.isPlaying() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

// The pause of 1000 ms falls between the 59 frames that must stay still and the two after them,
// which see the next playback begin.
TEST_F(AttackPreview, EachPlaybackEndsAndTheNextFollowsASecondLater) {
  open({1, 900, 16, 2});
  const std::shared_ptr<attack_detail> shown = preview(16);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isPlaying()) << "the first playback starts at once";
  EXPECT_LT(framesUntilIdle(*shown), 600) << "the generic hit ends";
  frames(59);
  EXPECT_FALSE(shown->isPlaying()) << "the scene stands still for 1000 ms";
  frames(2);
  EXPECT_TRUE(shown->isPlaying());
  framesUntilIdle(*shown);
  tapAt({1, 1});
  EXPECT_FALSE(shown->isOpen()) << "the backdrop closes it";
  // Longer than the pause, so a start still pending from the closed preview would register its
  // parts by now.
  frames(120);
  EXPECT_EQ(attacks::registered(), 0u) << "closed in the pause, nothing more starts";
  EXPECT_EQ(row(slotOf(16)).attackDetail, nullptr);
}

// Closing has to take down the running parts and sprites at once, and the log may hold nothing but
// the fade back in. The 200 frames that follow show that no part starts later on.
TEST_F(AttackPreview, ClosingMidPlaybackStopsItWithoutItsEnd) {
  open({1, 2, 3, 4});
  const std::shared_ptr<attack_detail> shown = preview(1);
  frames(10);
  ASSERT_TRUE(shown->isPlaying());
  ASSERT_GT(attacks::registered(), 0u);
  log.clear();
  tapAt({1, 1});
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"fade in"}));
  frames(200);
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_EQ(attacks_animations::fields().playerVivo.get(), nullptr) << "the parts let go of its sprites";
}

// Attack 901 hoards and shows the mark, 900 has a numeric multihit and plays two hits without a
// mark, and 7 has neither. Each preview is removed before the next tap, since an open one would
// lie over the rows.
TEST_F(AttackPreview, TheHoardMarkShowsOnlyForAHoardingAttack) {
  open({1, 900, 7, 901});
  for (const int id : {901, 7, 900}) {
    const std::shared_ptr<attack_detail> shown = preview(id);
    EXPECT_EQ(shown->hoardText != nullptr, id == 901) << id;
    if (shown->hoardText) {
      EXPECT_EQ(shown->hoardText->text, "<span color={0,0,0}>1+</span>");
    }
    EXPECT_EQ(json::getInt(shown->requestData, "hits"), id == 900 ? 2 : 1) << id;
    shown->remove();
  }
}

// Checks both sides of each change: 19 is day and 20 night, 5 is still night and 6 is day. The
// hour is set before the preview opens.
TEST_F(AttackPreview, NightRunsFromHour20To5) {
  open({1, 2, 3, 4});
  for (const auto& [h, daytime] : {std::pair{19, "day"}, {20, "night"}, {5, "night"}, {6, "day"}}) {
    hour(h);
    const std::shared_ptr<attack_detail> shown = preview(1);
    EXPECT_EQ(shown->daytime, daytime) << h;
    shown->remove();
  }
}

TEST_F(AttackPreview, TheFoeIsAWildSpecies18AndBothEnergiesShowZero) {
  open({1, 2, 3, 4});
  // Both records get energy 60 after the panel was built. The preview must show 0 from its own
  // copy and leave these two alone, without adding an hpMax to the panel's record either.
  data().playerParty[0]["enLeft"] = 60;
  panel->monData["enLeft"] = 60;
  const std::shared_ptr<attack_detail> shown = preview(2);
  const stats& foe = *shown->enemyStats;
  EXPECT_EQ(foe.nameText->text, "Sproutle");
  EXPECT_EQ(foe.levelText->text, "2");
  EXPECT_EQ(foe.hpShow, 80);
  EXPECT_DOUBLE_EQ(foe.hpMaxValue, 80);
  EXPECT_EQ(foe.enShow, 0);
  EXPECT_EQ(shown->playerStats->enShow, 0);
  EXPECT_EQ(panel->monData["enLeft"], 60) << "the shown record is not touched";
  EXPECT_FALSE(panel->monData.contains("hpMax"));
  EXPECT_EQ(data().playerParty[0]["enLeft"], 60);
  EXPECT_EQ(shown->enemyVivo->evoId, 18);
  EXPECT_DOUBLE_EQ(shown->enemyVivo->image->alpha, 1);
}

// The detail screen is hidden while the preview is open and shown again after its removal. The
// first preview is closed after 30 frames; the second must still start with the foe at 80 HP and
// with its own sprites, not with what the first left behind.
TEST_F(AttackPreview, MenusHideWhileItIsOpenAndASecondOneStagesAfresh) {
  mon_detail::module().init();
  const platform::Handle<platform::Group> screen = mon_detail::module().group;
  open({1, 2, 3, 4});
  std::shared_ptr<attack_detail> shown = preview(1);
  EXPECT_FALSE(screen->isVisible);
  frames(30);
  shown->remove();
  EXPECT_TRUE(screen->isVisible);
  EXPECT_EQ(openedPreview(), nullptr);
  shown = preview(3);
  EXPECT_EQ(shown->duelView.playerActorId, 1);
  EXPECT_EQ(shown->duelView.opponentActorId, 2);
  EXPECT_EQ(shown->duelView.duel["user"][1]["party"][0]["hp_left"], 80);
  EXPECT_EQ(shown->playerVivo->evoId, 1);
  EXPECT_TRUE(shown->isPlaying());
}

// The catalog loses the foe's species before the panel opens. The tap still sounds, but no fade
// follows, so the screen is not left faded out behind a preview that never came.
TEST_F(AttackPreview, ACatalogWithoutSpecies18OpensNothing) {
  data().evoCatalog.erase("18");
  open({1, 2, 3, 4});
  log.clear();
  EXPECT_EQ(preview(1), nullptr);
  EXPECT_TRUE(console.contains("Attack preview: the catalogs lack attack 1 or species 18"));
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap"})) << "the screen stays";
  EXPECT_EQ(openedPreview(), nullptr);
}

}  // namespace
