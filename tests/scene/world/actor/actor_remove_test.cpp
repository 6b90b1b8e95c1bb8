// Removing an actor: what it made goes, nothing of it runs afterwards, and
// whatever referred to it reads it as gone.
#include <algorithm>
#include <filesystem>

#include "actor_fixture.h"
#include "module/hooks.h"
#include "module/sound/music.h"
#include "module/textbox/textboxClass.h"
#include "platform/null/null_audio.h"
#include "support/display_tree.h"

namespace {

using support::treeSize;

class Removal : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    actor_module::load();
  }
  // The hook slots and the bubble world are reached through global functions and would carry over
  // into the next test, so both are reset before the base fixture is taken down.
  void TearDown() override {
    hooks::resetSlots();
    bubbleWorld() = {};
    ActorTest::TearDown();
  }
};

// The music module on the null audio, with a looping world sound "steam".
class RemovalWithSound : public Removal {
 protected:
  void SetUp() override {
    Removal::SetUp();
    // The preferences are set before the module loads, and both catalogs hold the entry before
    // importMusic runs.
    d.playerData["preferences"] = {{"music_on", true}, {"music_volume", 0.5}, {"sound_volume", 0.8}};
    loaded = music::load(audio);
    const Json entry = {
        {"audio_id", 1}, {"audio_name", "steam"}, {"audio_type", "sound"}, {"sub_category", "world"}};
    d.audioCatalog["1"] = entry;
    d.audioCatalogName["steam"] = entry;
    music::importMusic();
  }
  void TearDown() override {
    // The loaded module is let go while the world and the null audio it was loaded with still
    // exist.
    loaded = {};
    Removal::TearDown();
  }
  // A channel is keyed by the actor's npcNum and the sound's name, as in 4_steam.
  bool looping(const std::string& key) const { return d.soundChannels.contains(key); }

  // The null audio asks this function for a file's length. Two files exist, each 500 long, and any
  // other path reads as missing; 1.mp3 is the file of audio_id 1.
  platform::NullAudio audio{[](const std::string& path) -> std::optional<double> {
    const std::string name = std::filesystem::path(path).filename().string();
    return name == "1.mp3" || name == "tap.mp3" ? std::optional<double>(500) : std::nullopt;
  }};
  music::Loaded loaded;
};

}  // namespace

TEST_F(Removal, ItLeavesTheDisplayAndTheTimersAsBeforeAndASecondRemoveDoesNothing) {
  // Both counts are taken before the actor is made, so whatever it adds must be gone again for
  // them to match.
  const size_t tree = treeSize(stage);
  const size_t timers = rt.timers().pending();
  auto walker = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 4, .y = 6});
  int fired = 0;
  // This timer's handle is dropped and the next one is stored in the actor's field; removal has to
  // cancel both, however they are kept.
  walker->after(
      100, [&fired](const platform::TimerEvent&) { ++fired; }, 0);
  walker->timer = walker->after(50, [&fired](const platform::TimerEvent&) { ++fired; });
  EXPECT_GT(treeSize(stage), tree);
  // The unique_ptr still owns the object after remove(), so these handles must empty on the
  // removal itself and not on destruction. One is typed as the actor and one as its TileActor
  // side.
  const platform::Handle<actor> handle = walker.get();
  const platform::Handle<TileActor> onTiles = walker.get();
  walker->remove();
  EXPECT_EQ(treeSize(stage), tree);
  // The display is compared at once, the timers after one more frame.
  frames(1);
  EXPECT_EQ(rt.timers().pending(), timers);
  EXPECT_FALSE(handle) << "references read the removed actor as gone";
  EXPECT_FALSE(onTiles);
  EXPECT_TRUE(walker->removed());
  walker->remove();
  // Twenty frames are about 333 ms, well past both delays.
  frames(20);
  EXPECT_EQ(fired, 0) << "no timer of a removed actor fires";
}

TEST_F(Removal, AGlidingActorStopsWithItsStepAndARemovedFocusLeavesNone) {
  auto walker = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 4, .y = 6});
  map_manager& m = manager();
  m.setCameraFocus(walker.get());
  bool arrived = false;
  const platform::Point target = walker->placeOf(5, 6);
  walker->glide(target.x, target.y, 200, [&arrived] { arrived = true; });
  // The glide needs twelve frames, so after three the actor is removed in the middle of its step.
  frames(3);
  // The camera's place is noted just before the removal; had the glide gone on, it would have
  // carried the plane further.
  const double plane = m.innerGroup->x;
  walker->remove();
  EXPECT_EQ(m.cameraFocus.get(), nullptr);
  frames(20);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(m.innerGroup->x, plane);
}

TEST_F(Removal, AnArrivalMayRemoveItsOwnActor) {
  auto walker = make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .x = 4, .y = 6});
  const platform::Point target = walker->placeOf(4, 7);
  // The callback destroys the actor from inside its own glide, so the glide may not touch the
  // actor after calling it. The 100 ms take six frames and eight are run.
  walker->glide(target.x, target.y, 100, [&walker] { walker.reset(); });
  frames(8);
  EXPECT_FALSE(walker);
}

TEST_F(Removal, RemovingThePlayersActorsLeavesSoundAndBubblesWithoutAPlayer) {
  // The baseline is taken before the player exists, so it shows that the whole of the player
  // leaves the map plane.
  const size_t tree = treeSize(*d.mapManager->innerGroup);
  actor_module::createPlayer();
  ASSERT_NE(d.actors.player, nullptr);
  ASSERT_NE(bubbleWorld().playerActor(), nullptr);
  EXPECT_EQ(bubbleWorld().playerActor()->userId(), "7");
  EXPECT_EQ(bubbleWorld().playerActor()->actorType(), "player");
  manager().setCameraFocus(d.actors.player.get());
  // The removal goes through the hook slot, and the registry, the bubble world and the camera must
  // each forget the player.
  hooks::slots().world.removePlayerActors();
  EXPECT_EQ(d.actors.player, nullptr);
  EXPECT_EQ(bubbleWorld().playerActor(), nullptr);
  EXPECT_EQ(d.mapManager->cameraFocus.get(), nullptr);
  EXPECT_EQ(treeSize(*d.mapManager->innerGroup), tree);
}

TEST_F(RemovalWithSound, AHiddenActorIsQuietAndALoopStopsOnRemovalEvenIfHiddenSince) {
  auto quiet =
      make({.npcNum = "3", .actorType = "npc", .spriteId = 101, .hidden = true, .initSound = "steam"});
  EXPECT_EQ(quiet->group()->alpha, 0);  // hidden as made
  EXPECT_FALSE(looping("3_steam"));
  auto boiler = make(
      {.npcNum = "4", .actorType = "npc", .spriteId = 101, .callCondition = "active", .initSound = "steam"});
  ASSERT_TRUE(looping("4_steam"));
  // The channel number is copied now because its entry is erased with the loop.
  const int channel = d.soundChannels.at("4_steam").channel;
  EXPECT_TRUE(audio.isPlaying(channel));
  // Setting the flag directly leaves the loop running, unlike a call to hide(). Removal must
  // therefore stop the sound without asking whether the actor is hidden.
  boiler->hidden = true;  // hidden after its sound began
  boiler->remove();
  EXPECT_FALSE(looping("4_steam"));
  EXPECT_FALSE(audio.isPlaying(channel));
}

TEST_F(Removal, ItsTilesLeaveTheRegistryAndAHiddenActorNeverEntersIt) {
  // Row 6 and column 4 are the y and x of both actors below, so the empty count after the hidden
  // one is due to its being hidden and not to another tile.
  const TileCell cell{.map = 1, .level = 1, .row = 6, .column = 4};
  const auto occupants = [&] { return support::tileOccupants(cell); };
  auto hidden =
      make({.npcNum = "3", .actorType = "npc", .spriteId = 116, .x = 4, .y = 6, .callCondition = "hidden"});
  EXPECT_TRUE(hidden->hidden);
  EXPECT_EQ(occupants(), 0);
  auto shown = make({.npcNum = "4", .actorType = "npc", .spriteId = 116, .x = 4, .y = 6});
  EXPECT_GT(occupants(), 0);
  shown->remove();
  EXPECT_EQ(occupants(), 0);
}
