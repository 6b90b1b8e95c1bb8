// The battle start over the real player, HUD and map manager, with the
// music module on the null audio: the music chosen for the duel, the cover,
// the muted world sounds and the battle module's screen.
#include "scene/world/battle_start.h"

#include <gtest/gtest.h>

#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/screen_slots.h"

namespace {

constexpr double partLength = 20000;  // every intro and loop, ms

// The null audio records plays and volumes instead of sounding, so the tests can read which file
// started, at what position and how loud a channel is.
class BattleStart : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    d.playerData["preferences"] = {{"music_on", true}, {"music_volume", 0.5}, {"sound_volume", 0.8}};
    for (const char* name :
         {"wild_intro", "wild_loop", "random_intro", "random_loop", "boss_intro", "boss_loop"})
      addAudio(name, "music", "music");
    addAudio("steam", "sound", "world");
    addAudio("tap3", "sound", "menu");
    loaded = music::load(audio);
    music::importMusic();
    screen_slots::Battle& battle = screen_slots::slots().battle;
    battle.startUp = [this] { opened.emplace_back("startUp"); };
    battle.spectatorJoin = [this] { opened.emplace_back("spectatorJoin"); };
    // The cover starts clear and both duel calls start as sent, so a test can see the battle start
    // change them.
    d.mapManager->blackFront->alpha = 0;
    d.rageDuelSent = true;
    d.wildDuelSent = WildDuelCall{.userId = 5};
  }
  // The battle slots capture this fixture and are dropped first. The loaded music is released
  // while the audio it was loaded with still exists.
  void TearDown() override {
    screen_slots::resetSlots();
    loaded = {};
    HudTest::TearDown();
  }
  // The entry is stored by id and by name. The id is the catalogue's size plus one, so the first
  // audio added to an empty catalogue is "1".
  void addAudio(const std::string& name, const std::string& type, const std::string& category) {
    const std::string id = std::to_string(d.audioCatalog.size() + 1);
    const Json entry = {
        {"audio_id", id}, {"audio_name", name}, {"audio_type", type}, {"sub_category", category}};
    d.audioCatalog[id] = entry;
    d.audioCatalogName[name] = entry;
  }
  // The audio name of the last play and where it started.
  std::pair<std::string, double> lastPlay() const {
    if (audio.plays().empty()) return {};
    const auto& play = audio.plays().back();
    // A played file is named after its audio id, so its stem leads back to the catalogue entry and
    // the readable name.
    const std::string id = std::filesystem::path(play.path).stem().string();
    return {json::getString(d.audioCatalog[id], "audio_name"), play.startAt};
  }
  // Sounds started under their name as channel key.
  int startSound(const std::string& name) {
    music::playSound(name, {.loops = -1, .channelKey = name});
    return d.soundChannels.at(name).channel;
  }
  // The duel has to be in playerData before the call, since startBattle is handed nothing but the
  // spectating flag.
  void start(Json duel, bool spectating) {
    d.playerData["duel"] = std::move(duel);
    battle_start::startBattle(spectating);
  }

  // Declared ahead of the subscription and the loaded music, which both use it: members are
  // destroyed in reverse order, so it outlives them.
  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(partLength); }};
  platform::Subscription audioTime =
      rt.addFrameListener([this](const platform::FrameEvent& frame) { audio.update(frame.time); });
  music::Loaded loaded;
  std::vector<std::string> opened;
};

}  // namespace

TEST_F(BattleStart, TheMusicIsChosenByTheDuelAndStartsWhereTheDuelStands) {
  struct Case {
    Json duel;
    std::string music;
    std::string firstPart;
    double startAt;
  };
  // A wild duel keeps its own music even when "boss" is named; otherwise the named music wins, and
  // without one battle_duelist plays. A duel already 5000 ms old is still inside the 20000 ms
  // intro and joins it there.
  const Case cases[] = {
      {{{"duelType", "wild"}, {"music", "boss"}}, "battle_wild", "wild_intro", 0},
      {{{"duelType", "human"}, {"music", "boss"}}, "battle_boss", "boss_intro", 0},
      {{{"duelType", "human"}}, "battle_duelist", "random_intro", 0},
      {{{"duelType", "human"}, {"fullDuelTime", 5000}}, "battle_duelist", "random_intro", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duel.dump());
    EXPECT_EQ(battle_start::battleMusic(c.duel), c.music);
    start(c.duel, true);
    EXPECT_EQ(lastPlay(), std::pair(c.firstPart, c.startAt));
  }
}

TEST_F(BattleStart, AnOwnStartHoldsThePlayerCoversTheMapAndMutesOnlyTheWorldSounds) {
  // One sound from the world category and one from the menu category, both running before the
  // start, show that the muting goes by category. The menu volume is read beforehand to compare
  // with.
  const int world = startSound("steam");
  const int menu = startSound("tap3");
  const double menuVolume = audio.volume(menu);
  start({{"duelType", "wild"}}, false);
  EXPECT_FALSE(d.rageDuelSent);
  EXPECT_FALSE(d.wildDuelSent);
  EXPECT_EQ(d.movement, Data::movementStop);
  EXPECT_TRUE(player().stop);
  EXPECT_EQ(made->group->alpha, 0) << "the HUD is faded out";
  EXPECT_EQ(d.mapManager->blackFront->alpha, 1);
  // Set by the start itself for an own battle, unlike the spectator's case.
  EXPECT_TRUE(d.battleNow);
  EXPECT_EQ(audio.volume(world), 0);
  EXPECT_EQ(audio.volume(menu), menuVolume);
  EXPECT_EQ(opened, std::vector<std::string>{"startUp"});
}

TEST_F(BattleStart, ASpectatorStartNeitherCoversNorMutesAndOpensTheWatchedScreen) {
  const int world = startSound("steam");
  const double volume = audio.volume(world);
  // 25000 ms is 5000 past the 20000 ms intro, so the loop is what starts, at 5000.
  start({{"duelType", "human"}, {"fullDuelTime", 25000}}, true);
  EXPECT_EQ(lastPlay(), std::pair(std::string("random_loop"), 5000.0)) << "past the intro";
  EXPECT_TRUE(player().stop);
  EXPECT_EQ(d.mapManager->blackFront->alpha, 0);
  EXPECT_EQ(audio.volume(world), volume);
  EXPECT_FALSE(d.battleNow) << "the watched screen sets it itself";
  EXPECT_EQ(opened, std::vector<std::string>{"spectatorJoin"});
}

TEST_F(BattleStart, WithoutABattleModuleTheStartSaysSo) {
  // Drops the handlers that SetUp installed. The start then reports the absent screen once but
  // still marks the battle as running.
  screen_slots::resetSlots();
  start({{"duelType", "wild"}}, false);
  EXPECT_EQ(console.count("Not available yet: the battle screen"), 1u);
  EXPECT_TRUE(d.battleNow);
}
