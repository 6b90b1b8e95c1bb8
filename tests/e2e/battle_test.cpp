// A duel end to end in the entered world against the test servers: another
// player's invitation accepted, the battle started and ended with both
// drops, and a developer key, with stand-ins of the battle module and the
// grant popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/settings.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/developer_keys.h"
#include "scene/world/screen_slots.h"
#include "support/harness.h"
#include "support/world_entry.h"

namespace {

// Used as a number in messages and, turned into a string, as the key of the joined player in
// host().
constexpr long long hostId = 2002;

// The battle and the grant popup are replaced by recorders. A test pushes server messages, then
// reads what reached the recorders and how the player's state changed.
class Battle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    loaded = music::load(audio);
    call_fonts::load();  // the speech bubbles, as the toolkit loads them in the program
    actor_module::load();
    developer_keys::install();
    entry.emplace(support::WorldEntryOptions{.createPlayer = support::createRealPlayer});
    screen_slots::Battle& battle = screen_slots::slots().battle;
    // Takes the place of the battle screen and copies the state at the moment of the call. The
    // music has to be read here, since a later track would replace it as the last one played.
    battle.startUp = [this] {
      started = {data().playerData["duel"], data().playerActorId, data().opponentActorId, lastMusic()};
    };
    // Stores the options without showing a popup. Nothing closes by itself, so the test calls
    // onClose by hand.
    screen_slots::slots().screens.newGrantPopup = [this](const screen_slots::GrantPopupOptions& options) {
      grants.push_back(options);
    };
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
  }
  void TearDown() override {
    entry.reset();
    loaded = {};
    support::resetSession();
  }
  // A push, and frames until it has shown.
  void push(const Json& message, const std::function<bool()>& shown) {
    h.servers().game().pushAll(message);
    // An EXPECT, so the test continues after a timeout; the dumped message tells which push had no
    // effect.
    EXPECT_TRUE(h.runUntil(shown)) << message.dump();
  }
  // One frame per phase, so Down and Up are never handled in the same frame.
  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // The audio name of the music file played last.
  std::string lastMusic() const {
    // Without this check back() would be called on an empty list.
    if (audio.plays().empty()) return {};
    // The file name without its extension is the catalogue key: a path ending in 12.ogg would be
    // looked up as "12".
    const std::string id = std::filesystem::path(audio.plays().back().path).stem().string();
    return json::getString(json::getObject(data().audioCatalog, id), "audio_name");
  }
  static actor& player() { return *actor_registry::player(); }
  static actor* host() {
    const auto& players = data().actors.multiplayer;
    // Returns null until the join has been handled, which is why the test can use it as its
    // waiting condition.
    const auto found = players.find(std::to_string(hostId));
    return found != players.end() ? actor_registry::of(found->second.player) : nullptr;
  }

  // Holds copies, so changes to the client's data after the battle's start do not reach the
  // comparison.
  struct Started {
    Json duel;
    int playerActorId = 0;
    int opponentActorId = 0;
    std::string music;
  };

  platform::NullAudio audio{[](const std::string&) { return std::optional<double>(20000); }};
  music::Loaded loaded;
  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  // Empty until the battle slot is called, so has_value() is the sign that a battle started.
  std::optional<Started> started;
  std::vector<screen_slots::GrantPopupOptions> grants;
};

}  // namespace

TEST_F(Battle, AnAcceptedInvitationStartsTheDuelAndItsDropsAreGrantedBeforeThePlayerIsFree) {
  push({{"action", "userJoin"},
        {"user",
         {{"userId", hostId},
          {"onlineName", "Host"},
          {"x", 12},
          {"y", 8},
          {"mapId", 1},
          {"direction", 2},
          {"customization", h.servers().world().player()["customization"]}}}},
       [] { return host() != nullptr; });
  ASSERT_NE(host(), nullptr);

  textboxClass& bubble = *host()->overhead->textbox;
  // The two buttons in the host's speech bubble are the sign that the invitation is shown.
  push({{"action", "requestDuel"}, {"hostUserId", hostId}, {"opponentUserId", 1001}},
       [&] { return bubble.buttons.size() == 2; });
  // Key 2 chooses the second button, which accepts.
  key(platform::KeyPhase::Down, "2");
  key(platform::KeyPhase::Up, "2");
  ASSERT_TRUE(h.settle([&] { return !h.servers().game().received("acceptDuel").empty(); }));
  EXPECT_EQ(h.servers().game().received("acceptDuel").front()["space"], "user");

  // The host comes first and the player second, which yields actor ids 2 for the player and 1 for
  // the opponent. The ids arrive as a number for one side and a string for the other, and both
  // must be handled.
  const Json participants = {{{"userId", hostId}, {"userName", "Host"}},
                             {{"userId", "1001"}, {"userName", "Tester"}}};
  push({{"action", "duelStart"}, {"duelUser", participants}, {"duelType", "wild"}, {"music", "boss"}},
       [&] { return started.has_value(); });
  ASSERT_TRUE(started);
  EXPECT_EQ(started->duel["user"], participants);
  EXPECT_EQ(started->duel["duelType"], "wild");
  EXPECT_EQ(started->playerActorId, 2);
  EXPECT_EQ(started->opponentActorId, 1);
  // The push names "boss" as its music, yet the wild duel's track is the one played.
  EXPECT_EQ(started->music, "wild_intro") << "the first part of battle_wild";
  EXPECT_TRUE(player().stop);
  EXPECT_TRUE(data().battleNow);

  data().battleNow = false;  // as the battle screen does when it closes
  push({{"action", "duelEnd"}, {"dropItem", 31}, {"dropEssence", true}}, [&] { return !grants.empty(); });
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].itemId, 31);
  // The drops are shown one after the other: closing the item's popup opens the one for the
  // essence, item 249.
  grants[0].onClose();
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[1].itemId, 249);
  // The player stays held while the second popup is open; closing that one releases him and asks
  // for the party refresh.
  EXPECT_TRUE(player().stop);
  grants[1].onClose();
  EXPECT_FALSE(player().stop);
  EXPECT_TRUE(data().refreshPartyOnHudFadeIn);
}

TEST_F(Battle, ADeveloperTogglesGhostModeWithLeftControl) {
  // The key acts on its release, so no Down is needed. It does nothing while the user's id is
  // missing from the developer list.
  key(platform::KeyPhase::Up, "leftControl");
  EXPECT_FALSE(data().ghostMode) << "not on the list yet";
  // The list is read at the key press, so an id added after boot takes effect at once. Releasing
  // the key twice after that turns the mode on and off again.
  settings().developerUserIds = {"1001"};
  key(platform::KeyPhase::Up, "leftControl");
  EXPECT_TRUE(data().ghostMode);
  key(platform::KeyPhase::Up, "leftControl");
  EXPECT_FALSE(data().ghostMode);
}
