// The world entry on the real client against the test servers: the roads
// after the "join" reply, the start-up "uEnterMap" and its answer, and the
// pushes that then reach the world it made; the ID card asked for from
// another player's head button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/app.h"
#include "data/data.h"
#include "menu/first_customization/first_files.h"
#include "menu/id/id.h"
#include "module/assets/loadsave.h"
#include "module/gui/class_popup.h"
#include "module/popups/popup_terms.h"
#include "module/textbox/textbox_slots.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/ban_timer.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/jail.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/startup_roads.h"
#include "scene/world/startup_world.h"
#include "support/harness.h"

namespace {

// Deletion marks and ban starts are set relative to this value, so the expected day counts do not
// depend on the day the tests run.
constexpr long long now = 1767254400;  // the test servers' clock

// Merges misc into the standard player's record key by key, so keys that are not named keep their
// standard values. A jobs value replaces the whole list, while null leaves the standard jobs
// alone.
support::World worldWith(const Json& misc, const Json& jobs = nullptr) {
  support::World world = support::World::standard();
  world.player()["misc"].update(misc);
  if (!jobs.is_null()) world.player()["jobs"] = jobs;
  return world;
}

// Finds a screen by its dynamic type alone, without asking whether it is open. The shared pointer
// it returns keeps the screen alive even after the screen has left the menu list.
template <class Screen>
std::shared_ptr<Screen> opened() {
  for (const auto& menu : data().menus)
    if (auto found = std::dynamic_pointer_cast<Screen>(menu)) return found;
  return nullptr;
}

// The real client with the composition root's slots, the first
// customization screen stood in for by a list of its close callbacks.
class Client {
 public:
  explicit Client(support::World world = support::World::standard()) : h({.world = std::move(world)}) {
    installSessionSlots();
    startup::roadSlots().firstCustomization = [this](std::function<void()> onRemove) {
      customizations.push_back(std::move(onRemove));
    };
  }
  // The screens close first, while the slots are still filled. The slots outlive the client, so
  // each group is then reset; otherwise the next test would start with functions that point into
  // this client or into the locals of a finished test.
  ~Client() {
    closeScreens();
    startup::roadSlots() = {};
    startup::worldEntrySlots() = {};
    jail::jailSlots() = {};
    hudSlots() = {};
    mapManagerSlots() = {};
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  support::LinkServer& game() { return h.servers().game(); }
  // Counts what the game server has received since the client was made, so a second start-up over
  // a new link adds to the same count: "join" reaches 2 after a reconnect.
  size_t sent(std::string_view action) { return game().received(action).size(); }
  bool downloaded() { return !h.servers().assetLive().received("requestAssets").empty(); }
  // Both flags are needed: the start must be over and the start-up phase must have ended.
  bool inWorld() const { return data().startOver && !data().isStartingUp; }
  // Boots and steps until the road stops at a screen or the world runs.
  bool bootToRoadsEnd() {
    // A failed boot gives false at once. Otherwise the result is false when no end of the road has
    // come within 4000 frames, so callers assert it before they look at screens.
    return h.boot() && h.runUntil(
                           [&] {
                             return inWorld() || !customizations.empty() || opened<popup_terms>() ||
                                    opened<class_popup>();
                           },
                           4000);
  }

  // The other player's avatar, or nullptr.
  static actor* other() {
    // The registry is keyed by the id as text, although some pushes below carry 44 as a number.
    const auto found = data().actors.multiplayer.find("44");
    return found != data().actors.multiplayer.end() ? actor_registry::of(found->second.player) : nullptr;
  }
  // 1 is fully covered and 0 is fully lifted. The map manager must already exist.
  static double cover() { return data().mapManager->blackFront->alpha; }
  static const hud* shownHud() { return dynamic_cast<const hud*>(data().headUpDisplay.get()); }

  support::Harness h;
  std::vector<std::function<void()>> customizations;
};

}  // namespace

TEST(EntryRoads, EachPlayerTakesItsRoadToItsScreenOrTheWorld) {
  // Each row gives the player's changes and the place where the road should stop. The two
  // "customization" rows differ in the file and in other_data, and the second row has the file but
  // a real name, so the file by itself must not lead to the customization.
  const struct {
    const char* road;
    Json misc;
    Json jobs;
    bool onRegisterFile;
    std::string screen;  // where the road waits: "" for none
    bool downloads;      // before the screen, or on the way into the world
  } roads[] = {
      {"ordinary", Json::object(), nullptr, false, "", true},
      {"registered on this device, named", Json::object(), nullptr, true, "", true},
      {"on the starting job, named", Json::object(), Json::array({{{"quest_id", 1}, {"state_id", 2}}}), false,
       "", true},
      {"no name yet", {{"user_name", "..."}}, nullptr, true, "customization", false},
      {"customization asked for",
       {{"user_name", "..."}, {"other_data", "triggerCustom"}},
       nullptr,
       false,
       "customization",
       false},
      {"terms not accepted", {{"terms_accepted", false}}, nullptr, false, "terms", false},
      {"marked for deletion", {{"delete_account", now}}, nullptr, false, "deletion", false},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    // A fresh client for each row, so that counts, screens and slots of one road do not leak into
    // the next.
    Client client(worldWith(road.misc, road.jobs));
    ASSERT_TRUE(client.h.ready());
    if (road.onRegisterFile) {
      // Written before the boot, so that the file is already there when the road is chosen.
      ASSERT_TRUE(loadsave::saveTable(Json::object(), "onRegister.json"));
    }
    ASSERT_TRUE(client.bootToRoadsEnd());
    // The three screens are looked for in this order, and an empty string means that none was
    // found. Since bootToRoadsEnd() succeeded, that leaves the world as the place reached.
    const std::string screen = !client.customizations.empty() ? "customization"
                               : opened<popup_terms>()        ? "terms"
                               : opened<class_popup>()        ? "deletion"
                                                              : "";
    EXPECT_EQ(screen, road.screen);
    EXPECT_EQ(client.downloaded(), road.downloads);
    EXPECT_EQ(client.inWorld(), road.screen.empty());
    EXPECT_EQ(client.sent("uEnterMap"), road.screen.empty() ? 1u : 0u);
  }
}

TEST(EntryRoads, TheFirstCustomizationLeadsOnThroughTheDownload) {
  Client client(worldWith({{"user_name", "..."}, {"other_data", "triggerCustom"}}));
  ASSERT_TRUE(client.bootToRoadsEnd());
  ASSERT_EQ(client.customizations.size(), 1u);
  // The hair picture must already be on disk while the screen is waiting, because this road
  // reaches the customization before it asks for the asset download.
  EXPECT_TRUE(platform::files::isFile(client.h.documents() / "world/customization" /
                                      first_files::hairName(first_files::hair[0], "brown")));
  // Calls the stored close callback, as the real screen would on closing; the road waits for it
  // before going on to the download.
  client.customizations[0]();
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld(); }, 4000));
  EXPECT_TRUE(client.downloaded());
}

TEST(EntryRoads, AcceptedTermsAreStoredSentAndLeadIntoTheWorld) {
  Client client(worldWith({{"terms_accepted", false}}));
  ASSERT_TRUE(client.bootToRoadsEnd());
  const auto terms = opened<popup_terms>();
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(terms->preventRemove);
  // Accepting comes before removing, since the popup is marked against removal until then. The
  // local shared pointer keeps it alive through both calls.
  terms->onAccept();
  terms->remove();
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld(); }, 4000));
  EXPECT_EQ(client.sent("acceptTerms"), 1u);
  // The acceptance is kept in three places, each checked here: one message to the server, the
  // local table, and the player data in memory.
  EXPECT_EQ(loadsave::loadTable("terms.json"), Json::array({true}));
  EXPECT_EQ(data().playerData["misc"]["terms_accepted"], true);
}

TEST(DeletionDays, ADayOrLessIsNoneAndEachDayBegunMoreIsOneMore) {
  // The expected values are the remaining days rounded up, less one, and not below zero. So 86401
  // seconds round up to 2 days and give 1, 172800 are exactly 2 days and also give 1, and 2592000
  // are 30 days and give 29.
  const std::pair<double, long long> cases[] = {{0, 0},      {86400, 0},    {86401, 1}, {172800, 1},
                                                {172801, 2}, {2592000, 29}, {-5, 0}};
  for (const auto& [remaining, days] : cases)
    EXPECT_EQ(startup::deletionDaysLeft(remaining), days) << remaining;
  const std::string message = startup::deletionMessage("DE", "Bo", 3);
  EXPECT_NE(message.find("Dein Account \"Bo\" ist"), std::string::npos);
  EXPECT_NE(message.find(" in 3 Tagen "), std::string::npos);
}

TEST(EntryRoads, EachStartUpOfAMarkedAccountShowsTheCurrentNameAndDaysAndOnlyItsButtonLeadsOn) {
  Client client(worldWith({{"delete_account", now}}));
  ASSERT_TRUE(client.bootToRoadsEnd());
  auto popup = opened<class_popup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title, "Account Marked for Deletion");
  EXPECT_NE(popup->message.find("account \"Tester\" is"), std::string::npos) << popup->message;
  EXPECT_NE(popup->message.find(" in 29 days."), std::string::npos) << popup->message;
  EXPECT_TRUE(popup->preventRemove);
  EXPECT_DOUBLE_EQ(popup->width, 160);
  EXPECT_DOUBLE_EQ(popup->height, 120);

  // A reference into the servers' own world, so the changes below are what the next join will
  // report. The client still shows the old name until then.
  Json& misc = client.h.servers().world().player()["misc"];
  misc["user_name"] = "Bo";
  // Moving the mark back by 28 days takes the count shown from 29 to 1.
  misc["delete_account"] = now - 86400 * 28;  // two days and a moment left
  // Closing the link from the server's side makes the client start up again, which the second
  // "join" shows.
  client.game().lastPeer()->close();
  ASSERT_TRUE(
      client.h.runUntil([&] { return client.sent("join") == 2 && opened<class_popup>() != nullptr; }, 4000));
  // Fetched again because the pointer held so far belongs to the popup of the first start-up.
  popup = opened<class_popup>();
  EXPECT_NE(popup->message.find("account \"Bo\" is"), std::string::npos) << popup->message;
  EXPECT_NE(popup->message.find(" in 1 days."), std::string::npos) << popup->message;

  popup->centerButtonFunction();
  EXPECT_FALSE(opened<class_popup>()) << "the button closes it";
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld(); }, 4000));
  // One message after two start-ups: showing the popup does not reactivate the account, pressing
  // its button does.
  EXPECT_EQ(client.sent("reactivateAccount"), 1u);
  EXPECT_TRUE(client.downloaded());
}

TEST(EnteringTheWorld, TheCoverLiftsOnlyOnTheReplyAndThePlayersOwnRecordMakesNoActor) {
  Client client;
  client.game().on("uEnterMap", {});  // held back until the test answers
  ASSERT_TRUE(client.h.boot());
  // Waits for the request and not for the world, which cannot be reached while the answer is held
  // back.
  ASSERT_TRUE(client.h.runUntil([&] { return client.sent("uEnterMap") == 1; }, 4000));
  const Json request = client.game().received("uEnterMap")[0];
  EXPECT_EQ(request["space"], "world");
  EXPECT_EQ(request["newMapId"], 1);
  EXPECT_EQ(request["startup"], true);
  EXPECT_EQ(request["checkBan"], true);
  EXPECT_EQ(request["toHouse"], 0);
  EXPECT_EQ(request["toHouseUserId"], 0);
  EXPECT_NE(std::ranges::find(request["loadedMaps"], Json(1)), request["loadedMaps"].end());

  // Sixty frames without an answer must change nothing: the cover stays at 1, the start-up goes on
  // and the player is held.
  client.h.runFrames(60);
  EXPECT_DOUBLE_EQ(Client::cover(), 1);
  EXPECT_TRUE(data().isStartingUp);
  ASSERT_NE(Client::shownHud(), nullptr);
  EXPECT_FALSE(Client::shownHud()->keyEventActive) << "the HUD waits hidden";
  EXPECT_TRUE(actor_registry::player()->stop);

  Json answer = client.h.servers().world().startupEnterMap(client.h.servers().currentTime());
  // Adds a record under the player's own id to the users of the reply. Treated like the others, it
  // would make a second actor for the same player, which the check on "1001" below rules out.
  answer["freshActorData"]["userList"]["1001"] = {{"userId", "1001"}, {"x", 3}, {"y", 3}, {"mapId", 1}};
  client.game().lastPeer()->send(answer);
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld(); }));
  EXPECT_DOUBLE_EQ(Client::cover(), 0);
  EXPECT_FALSE(data().actors.multiplayer.contains("1001"));
  EXPECT_NE(Client::other(), nullptr);
  EXPECT_FALSE(actor_registry::player()->stop);
  EXPECT_TRUE(Client::shownHud()->keyEventActive);
  EXPECT_EQ(data().infoBox, nullptr);
  EXPECT_NE(textbox_slots::worldTextbox(), nullptr);
  EXPECT_EQ(client.sent("uSpawnFollowerRequest"), 0u) << "no follower was out";
}

TEST(EnteringTheWorld, AJailedPlayerEntersTheBanTileWithoutAFollowerAndTheCaseStartsAtItsPage) {
  // The follower is marked as out, so that the absence of a spawn request below comes from the ban
  // and not from there being no follower.
  Client client(worldWith({{"follower_spawned", true}}));
  StandInSummonBox* summon = nullptr;
  // Replaced after the client has installed its slots and before the boot that builds the HUD. The
  // HUD owns the box; summon is a plain pointer for looking at it and holds good as long as the
  // HUD keeps it.
  hudSlots().newSummonBox = [&](platform::Group& parent) {
    auto box = std::make_unique<StandInSummonBox>(parent);
    summon = box.get();
    return box;
  };
  std::vector<std::pair<const TileActor*, std::optional<long long>>> started;
  // Records the owner and the page instead of running a script. The middle argument is left
  // unnamed because the test does not use it.
  jail::jailSlots().startAction = [&](const TileReference& owner, std::optional<long long>,
                                      std::optional<long long> page) {
    started.emplace_back(owner.actor(), page);
  };
  client.game().on("uEnterMap", [&](support::Peer& peer, const Json&) {
    Json answer = client.h.servers().world().startupEnterMap(client.h.servers().currentTime());
    // The tile (12, 9) differs from the usual start at (10, 8), so the position check shows that
    // the ban moved the player. The ban starts at the servers' present time, so none of it has run
    // off yet.
    answer["userBan"] = {{"mapId", 1},          {"x", 12},          {"y", 9},          {"direction", 2},
                         {"layer", 5},          {"triggerNpc", 11}, {"camYOffset", 1}, {"banTime", 600},
                         {"banStartTime", now}, {"banCase", 3}};
    peer.send(answer);
  });
  ASSERT_TRUE(client.h.boot());
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld(); }, 4000));
  // Gives a follower request or a second start of the script time to show up before the counts are
  // checked.
  client.h.runFrames(30);
  EXPECT_TRUE(data().banned);
  const actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((TilePos{player->x, player->y}), (TilePos{12, 9}));
  EXPECT_EQ(player->direction, 2);
  ASSERT_NE(summon, nullptr);
  EXPECT_DOUBLE_EQ(summon->group()->alpha, 0);
  EXPECT_NE(ban_timer::current(), nullptr);
  EXPECT_EQ(client.sent("uSpawnFollowerRequest"), 0u);
  // Looked up by the map and the character number that the ban names, 1 and 11.
  const auto* jailer = dynamic_cast<const TileActor*>(data().actors.character(1, 11));
  ASSERT_NE(jailer, nullptr);
  // Exactly one start is expected, on the jailer's actor. The page is one less than the case:
  // banCase 3 starts at page 2.
  EXPECT_EQ(started, (std::vector<std::pair<const TileActor*, std::optional<long long>>>{{jailer, 2}}));
  EXPECT_EQ(data().playerData["misc"]["trigger_npc"], "none");
  // In an ordinary entry the player is free once the cover lifts. Here it stays held although the
  // cover is at 0.
  EXPECT_TRUE(player->stop) << "the script holds the player";
  EXPECT_DOUBLE_EQ(Client::cover(), 0);
}

TEST(EnteringTheWorld, EverythingTheReplyCarriesIsMadeAndPushesThenReachTheOtherPlayer) {
  Client client(worldWith({{"follower_spawned", true}}));
  std::vector<Json> followers;
  // The orders are recorded and not carried out, so no follower of the player's own is made in
  // this test.
  startup::worldEntrySlots().manageFollower = [&](const Json& order) { followers.push_back(order); };
  ASSERT_TRUE(client.h.boot());
  // Waits for the order as well as for the world, since being in the world does not by itself show
  // that the follower has been ordered.
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld() && !followers.empty(); }, 4000));
  const Data& d = data();
  EXPECT_NE(d.actors.character(1, 11), nullptr);
  EXPECT_NE(d.actors.character(1, 12), nullptr);
  // The contains() check guards at(), which throws for a missing key. The maps differ in key type:
  // triggers are found by number, wildMon by text.
  EXPECT_TRUE(d.trigger.contains(1) && d.trigger.at(1).contains(40));
  EXPECT_TRUE(d.wildMon.contains("1") && d.wildMon.at("1").contains("3"));
  EXPECT_TRUE(d.actors.healStation.contains(1) && d.actors.healStation.at(1).contains(1));
  EXPECT_TRUE(d.actors.randomDrops.contains(1));
  EXPECT_TRUE(d.actors.furniture.contains("44") && d.actors.furniture.at("44").contains(1));
  ASSERT_NE(Client::other(), nullptr);
  EXPECT_NE(actor_registry::of(d.actors.multiplayer.at("44").follower), nullptr);
  EXPECT_DOUBLE_EQ(Client::cover(), 0);
  ASSERT_NE(Client::shownHud(), nullptr);
  EXPECT_DOUBLE_EQ(Client::shownHud()->group->alpha, 1);
  // Comparing the whole list checks both the content and that a single order was given.
  EXPECT_EQ(
      followers,
      (std::vector<Json>{{{"action", "spawn"}, {"startMoving", true}, {"spriteId", 104}, {"evoId", 1}}}));

  // Each push is followed by a wait for its own effect, so a failure points to the push that did
  // not arrive. The id comes as a number here and as text in "uHide", and both must find the same
  // actor.
  client.game().pushAll({{"action", "uMove"},
                         {"userId", 44},
                         {"x", 5},
                         {"y", 10},
                         {"mapId", 1},
                         {"moveTime", 100},
                         {"info", {{"collision", false}, {"checkDir", 2}}}});
  // A replayed step glides to its tile; the other player keeps its walk until it turns.
  ASSERT_TRUE(client.h.runUntil([&] { return Client::other()->x == 5 && !Client::other()->enterFrameMove; }));
  client.game().pushAll({{"action", "uTurn"}, {"userId", 44}, {"direction", 3}});
  ASSERT_TRUE(client.h.runUntil([&] { return Client::other()->direction == 3; }));
  client.game().pushAll({{"action", "uHide"}, {"userId", "44"}});
  ASSERT_TRUE(client.h.runUntil([&] { return Client::other()->hidden; }));
  // This push names the user under user_id, where the others use userId. The actor is gone once
  // other() finds nothing.
  client.game().pushAll({{"action", "userLeft"}, {"user_id", 44}});
  ASSERT_TRUE(client.h.runUntil([&] { return Client::other() == nullptr; }));

  // Closing, as the program does before it ends, leaves no actor or HUD for
  // the end of the program to destroy.
  closeScreens();
  EXPECT_EQ(d.actors.player, nullptr);
  EXPECT_EQ(d.actors.follower, nullptr);
  EXPECT_TRUE(d.actors.multiplayer.empty());
  EXPECT_TRUE(d.actors.healStation.empty());
  EXPECT_TRUE(d.actors.furniture.empty());
  EXPECT_EQ(d.headUpDisplay, nullptr);
}

TEST(EnteringTheWorld, TheIdButtonOverAnotherPlayerOpensItsCardWhoseCloseFreesThePlayer) {
  Client client;
  // Answers with the id that was asked for, or with null when the request has none, so the card
  // gets a result without a full record.
  client.game().on("getIdData", [](support::Peer& peer, const Json& request) {
    peer.send({{"action", "getIdData"}, {"result", {{"user_id", request.value("userId", Json())}}}});
  });
  ASSERT_TRUE(client.h.boot());
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld() && Client::other() != nullptr; }, 4000));
  interactionBubbles::callInteractionBubbles(*Client::other(), Json::array({"id"}));
  ASSERT_EQ(Client::other()->headButtons.size(), 1u);
  const auto press = Client::other()->headButtons[0]->onTouch;  // the press takes the buttons away
  press({});
  // Looks through the menus on each call, so the same check serves for the card's opening and
  // later for its closing.
  const auto cardShown = [] {
    return std::any_of(data().menus.begin(), data().menus.end(), [](const std::shared_ptr<Menu>& menu) {
      return dynamic_cast<id*>(menu.get()) != nullptr;
    });
  };
  ASSERT_TRUE(client.h.runUntil(cardShown, 120));
  const auto asked = client.game().received("getIdData");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["userId"], 44);
  EXPECT_EQ(client.sent("userInMenu"), 1u);
  EXPECT_TRUE(actor_registry::player()->stop) << "held while the card is open";
  // A release without a press before it is enough to close the card.
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  // The message to the server marks the end of the closing, after which the card must be gone and
  // the player free.
  ASSERT_TRUE(client.h.runUntil([&] { return client.sent("userBackFromMenu") == 1; }));
  EXPECT_FALSE(cardShown());
  EXPECT_FALSE(actor_registry::player()->stop);
  EXPECT_FALSE(actor_registry::player()->inMenu);
  // The HUD comes back over several frames, so its alpha is waited for and not checked at once.
  ASSERT_TRUE(client.h.runUntil([] { return Client::shownHud()->group->alpha == 1; }, 120));
}

TEST(EnteringTheWorld, APlayerWhoLeftWithItsFollowerOutFindsItBackBesideIt) {
  Client client(worldWith({{"follower_spawned", true}}));
  ASSERT_TRUE(client.h.boot());
  // Looks the follower up anew on each call, because it does not exist until some time after the
  // boot. The follower slot keeps its installed function here, so a real actor is made.
  const auto follower = [] { return actor_registry::of(data().actors.follower); };
  ASSERT_TRUE(client.h.runUntil([&] { return client.inWorld() && follower() != nullptr; }, 4000));
  EXPECT_EQ(follower()->spriteId, 104);
  EXPECT_EQ(follower()->evoId, 1);
  EXPECT_EQ((TilePos{follower()->x, follower()->y}), (TilePos{9, 7}))
      << "up and left of the player at (10, 8)";
  // The message may leave a little after the actor appears, hence the short wait. The request flag
  // must be down again by then.
  ASSERT_TRUE(client.h.runUntil([&] { return client.sent("uSpawnFollower") == 1; }, 60));
  EXPECT_FALSE(data().spawnFollowerRequestSent);
}
