// The attack tab on the real client against the test servers: the rows of
// an evo with six attacks, a reorder that the server's party and a fresh
// "getUserParty" agree on, the preview's replay and Escape leaving nothing
// behind; and a preview over an open battle that leaves the battle's duel
// and the shared duel record as they were.
#include "menu/mon_detail/attack_view.h"

#include <gtest/gtest.h>

#include "app/open_screen.h"
#include "menu/mon_detail/attack_detail.h"
#include "menu/mon_detail/mon_detail.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/battle.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/vivo/vivo.h"
#include "support/script_world.h"

namespace {

using platform::TouchPhase;

// Drives the attack tab with real touches and checks the outcome on the screen, in the server's
// party and in a fresh answer over the wire. The first test reorders a row, watches the preview
// replay and closes it all with Escape; this helper tells whether a preview is still in the shared
// menu list. The second test opens a preview over a running battle. There the preview takes over
// the shared duel pointer and must hand it back when it is removed, with the battle's data
// unchanged.
bool previewListed() {
  const auto& menus = data().menus;
  return std::any_of(menus.begin(), menus.end(), [](const std::shared_ptr<Menu>& menu) {
    return std::dynamic_pointer_cast<attack_detail>(menu) != nullptr;
  });
}

// The accessors look the screen up anew on each call, so they hold no pointer to a view that has
// since been closed. They need an open screen.
class AttackTabInWorld : public support::ScriptWorld {
 protected:
  AttackTabInWorld() : ScriptWorld(support::World::standard().withSixAttacks()) {}
  static mon_detail& screen() { return mon_detail::module(); }
  // A cast to a reference throws when the right panel shows some other tab, so check currentView
  // first.
  static attack_view& view() { return dynamic_cast<attack_view&>(*screen().panelRight->view); }
  // Slots count from 1, like index_1 and index_2 in the message, while the list counts from 0.
  static attack_box& row(int slot) { return *view().list.referenceList.at(static_cast<size_t>(slot) - 1); }
  static platform::Point centre(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // The attack ids of party evo 1 in a fresh "getUserParty" answer.
  Json freshPool() {
    Json pool;
    // The handler is bound before the request goes out so that the answer cannot be missed. It
    // writes into a local, so its token must stay local to this function as well.
    HandlerToken reply = client::socket()->functionList().bind("getUserParty", [&pool](Json& message) {
      pool = json::getArray(json::getArray(message, "result")[0], "attack_pool");
    });
    client::send({{"action", "getUserParty"}});
    // Null doubles as the sign that no answer has come; after a timeout the caller gets null back
    // and its comparison fails too.
    EXPECT_TRUE(h.runUntil([&] { return !pool.is_null(); }, 120));
    return pool;
  }

  // Kept in the fixture so that it outlives the statement that creates it.
  platform::Subscription opener;
};

TEST_F(AttackTabInWorld, TheReorderTheReplayAndEscapeOnTheWire) {
  opener = open_screen::onceInWorld("evo:attack");
  ASSERT_TRUE(h.runUntil([] { return screen().isOpen(); }, 300));
  ASSERT_EQ(screen().panelRight->currentView, "attack");
  ASSERT_EQ(view().rows.size(), 6u);
  EXPECT_NE(view().separator, nullptr);

  // Scroll first: the handle's position is read on the next line and would be out of date if the
  // list moved afterwards.
  view().scrollView->getView().y = -51;  // scrolled to the end
  const platform::Point handle = centre(*row(6).touchArea);
  touch(TouchPhase::Began, handle);
  // Touches use display coordinates, so the position inside the scrolled content has to be
  // converted. Index 1 is the second slot, which is why the message must carry index_2 as 2.
  const double target = view().content->localToContent(0, view().list.boxPositions[1]).y + 2;
  touch(TouchPhase::Moved, {handle.x, target});
  touch(TouchPhase::Ended, {handle.x, target});
  ASSERT_TRUE(h.runUntil([&] { return !game().received("updateEvoMoveIndex").empty(); }, 60));
  const Json move = game().received("updateEvoMoveIndex")[0];
  EXPECT_EQ(move["index_1"], 6);
  EXPECT_EQ(move["index_2"], 2);
  const Json order = {1, 2, 900, 7, 901, 16};
  // Three copies must agree: the server's party, the panel's own data and the answer to a new
  // request.
  EXPECT_EQ(h.servers().party()[0]["attack_pool"], order);
  EXPECT_EQ(screen().panelRight->monData["attack_pool"], order);
  EXPECT_EQ(freshPool(), order);

  const platform::Point tapped = centre(*row(1).back->group);
  touch(TouchPhase::Began, tapped);
  touch(TouchPhase::Ended, tapped);
  // A weak pointer, since a shared one would keep the preview alive and the expiry check after
  // Escape could not succeed.
  const std::weak_ptr<attack_detail> shown = row(1).attackDetail;
  ASSERT_FALSE(shown.expired());
  EXPECT_DOUBLE_EQ(screen().group->alpha, 0) << "the EVO screen steps out";
  int playbacks = 0;
  bool was = false;
  for (int frame = 0; frame < 900 && playbacks < 2; ++frame) {
    const bool now = shown.lock()->isPlaying();
    // Only the change from idle to playing counts. The sequence idle, playing, playing, idle,
    // playing makes two playbacks, however many frames each lasts.
    if (now && !was) ++playbacks;
    was = now;
    h.step();
  }
  EXPECT_EQ(playbacks, 2) << "it plays again after its pause";

  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  h.runFrames(2);
  EXPECT_FALSE(screen().isOpen());
  EXPECT_TRUE(shown.expired()) << "the EVO screen takes the preview with it";
  EXPECT_FALSE(previewListed());
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_EQ(attacks_animations::fields().playerVivo.get(), nullptr);
}

class PreviewOverBattle : public support::ScriptWorld {};

TEST_F(PreviewOverBattle, LateDuelPushesReachOnlyTheBattle) {
  h.servers().duels().startDuel(*game().lastPeer(), support::DuelKind::wild);
  ASSERT_TRUE(h.runUntil(
      [] { return battle::evoSprite("enemy") != nullptr && battle::evoSprite("enemy")->active; }, 1500));
  // Both sprites of a duel can be up while messages are still due. The copies below are taken once
  // the script has run out, so that it cannot alter what they are compared with.
  ASSERT_TRUE(h.runUntil([&] { return h.servers().duels().script().finished(); }));
  Data& d = data();
  // These are copies by value, as a reference would follow the very changes the test looks for.
  const Json duelBefore = d.playerData["duel"];
  const int own = d.playerActorId;
  const int other = d.opponentActorId;
  const Json partyBefore = d.playerParty[0];
  DuelView* battleDuel = battle::duelView();
  ASSERT_NE(battleDuel, nullptr);

  const std::shared_ptr<attack_detail> shown =
      attack_detail::create(centredOnDisplay({.attackId = 1, .monData = d.playerParty[0]}));
  ASSERT_TRUE(shown);
  // While the preview is open the attack code works on the preview's duel, which is why the
  // pointer must be restored later.
  EXPECT_EQ(attacks::fields().duelView, &shown->duelView);
  const Json previewBefore = shown->duelView.duel;
  pushRaw({{"action", "duelSync"},
           {"data", {{"2", {{"party", {{"1", {{"hp_left", 3}, {"enLeft", 40}}}}}}}}},
           {"inAction", false}});
  h.runFrames(30);
  EXPECT_EQ(shown->duelView.duel["user"], previewBefore["user"])
      << "the push does not reach the preview's duel";

  // The test still holds the preview here, so the restoring has to happen in remove and cannot
  // wait for the destructor.
  shown->remove();
  // The copy dates from before the push, so this shows that neither the preview nor the push
  // altered the shared record.
  EXPECT_EQ(d.playerData["duel"], duelBefore);
  EXPECT_EQ(d.playerActorId, own);
  EXPECT_EQ(d.opponentActorId, other);
  EXPECT_EQ(d.playerParty[0], partyBefore);
  EXPECT_EQ(attacks::fields().duelView, battleDuel) << "the battle's parts get their duel back";
  EXPECT_EQ(attacks_animations::fields().enemyVivo.get(), battle::evoSprite("enemy"));
}

}  // namespace
