// Watching another player's duel end to end in the entered fixture world:
// the in-duel box over a fighting player opens the framed watched duel, the
// stream's emote shows in its sender's corner, and a tap outside the frame
// leaves.
#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/shapes.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_screen.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/duel_world.h"

namespace {

class WatchEndToEnd : public DuelWorld {
 protected:
  size_t received(std::string_view action) { return h.servers().game().received(action).size(); }
  static actor* watched() {
    for (actor* a : actor_registry::walkers())
      if (json::asString(a->userId) == std::string(support::DuelHost::watchedUserId)) return a;
    return nullptr;
  }
  static platform::Group* inDuelBox() {
    actor* a = watched();
    if (a == nullptr || !a->overhead || !a->overhead->inDuelBox) return nullptr;
    platform::Group* box = a->overhead->inDuelBox->group.get();
    return box != nullptr && box->isVisible ? box : nullptr;
  }
  // The emote shown by the stream (the block's own buttons sit in groups of their own).
  static platform::Image* shownEmote() {
    platform::Group& emotes = *battle::layers()->emoteGroup;
    for (size_t i = 0; i < emotes.numChildren(); ++i)
      if (auto* image = dynamic_cast<platform::Image*>(&emotes.child(i)))
        if (image->path == "assets/images/emojis/3.png") return image;
    return nullptr;
  }
  void joinFromTheBox() {
    host().showWatchedDuel(peer());
    ASSERT_TRUE(h.runUntil([] { return inDuelBox() != nullptr; }, 600)) << "the in-duel box shows";
    h.runFrames(5);  // the overhead follows its actor from the next frame on
    tapOn(*inDuelBox());
    ASSERT_TRUE(h.runUntil([&] { return received("spectatorJoin") == 1; }, 60));
    ASSERT_TRUE(h.runUntil([] { return data().spectator && battle::layers() != nullptr; }, 600));
  }
};

TEST_F(WatchEndToEnd, TheInDuelBoxOpensTheWatchedDuelWhoseEmoteShowsAndATapOutsideLeaves) {
  ASSERT_NO_FATAL_FAILURE(joinFromTheBox());
  ASSERT_TRUE(h.runUntil([] { return shownEmote() != nullptr; }, 600)) << "the stream's emote";
  EXPECT_LT(shownEmote()->x, data().displayCenterX) << "the watched player's corner";
  ASSERT_TRUE(h.runUntil([&] { return host().script().finished(); }, 1200));
  tapAt(2, 2);
  tapAt(2, 2);
  ASSERT_TRUE(h.runUntil([] { return !data().spectator; }, 300)) << "the leave's reply closes";
  EXPECT_EQ(received("spectatorLeave"), 1u);
  for (const char* action : {"resumeDuel", "onBotSwap", "continueAfterDuel"})
    EXPECT_EQ(received(action), 0u) << action;
  EXPECT_FALSE(actor_registry::player()->stop);
}

}  // namespace
