// The pushes about daily jobs, the league's clock, contacts, the device's
// facts and the restart banner.
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/server_restart.h"
#include "platform/display.h"
#include "platform/system.h"
#include "scene/world/screen_slots.h"
#include "support/link_server.h"

namespace {

// A contact row that records instead of drawing. setOnlineStatus appends what it is given to
// shown, and contactsData hands out contact by reference, so a handler's write to last_logoff can
// be read back by the test.
class StandInRow : public ContactRow {
 public:
  explicit StandInRow(bool dot) : dot(dot) {}
  bool hasOnlineDot() const override { return dot; }
  Json& contactsData() override { return contact; }
  void setOnlineStatus(const Json& status) override { shown.push_back(status); }

  bool dot;
  // The value 5 marks an untouched contact. A row that took the offline push holds 999 instead.
  Json contact = {{"last_logoff", 5}};
  std::vector<Json> shown;
};

// Calls the push handlers directly, without a link, on the shared Data object that d refers to.
// Side effects are caught through slots: granted items land in grants as pairs of item id and
// quantity, and each redraw of the job list raises jobRedraws.
class ServerPushes : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    d.dailyJobs = {{{"job_id", 4}, {"progress", 0}, {"done", false}},
                   {{"job_id", 5}, {"progress", 1}, {"done", false}}};
    d.userInventory = {{"16", {{"item_id", 16}, {"quantity", 10}, {"inventory_id", 1}}}};
    // The item id comes as Json and may be text, so it is read through asInteger; an unreadable id
    // would be recorded as 0.
    screen_slots::slots().screens.newGrantPopup = [this](const screen_slots::GrantPopupOptions& options) {
      grants.emplace_back(json::asInteger(options.itemId).value_or(0), options.quantity);
    };
    d.refreshDailyJobs = [this] { ++jobRedraws; };
  }
  // The slots filled in SetUp hold lambdas that capture this fixture, so they are emptied before
  // it goes. The banner is taken down first and the base fixture last.
  void TearDown() override {
    server_restart::remove();
    client_pushes::worldObjectSlots() = {};
    screen_slots::resetSlots();
    hooks::resetSlots();
    client::reset();
    platform::os::resetFacts();
    resetData();
    TextGuiTest::TearDown();
  }
  // The handlers take a non-const reference, to which a temporary cannot bind. Taking the message
  // by value gives them an object of their own, so the case tables stay unchanged.
  static void push(void (*handler)(Json&), Json message) { handler(message); }

  Data& d = data();
  std::vector<std::pair<long long, long long>> grants;
  int jobRedraws = 0;
};

}  // namespace

TEST_F(ServerPushes, DailyJobsAreReplacedAndProgressReachesTheFirstWithTheId) {
  push(client_pushes::updateNextDailyJobTime, {{"nextDailyJobTime", 1767300000}});
  EXPECT_EQ(d.nextDailyJobTime, 1767300000);
  // The id arrives as the text "5" while the stored job holds the number 5, so the lookup has to
  // match across both types. Job 5 is the second entry, hence index 1.
  push(client_pushes::updateJobProgress, {{"jobId", "5"}, {"progress", 3}, {"done", true}});
  EXPECT_EQ(d.dailyJobs[1]["progress"], 3);
  EXPECT_EQ(d.dailyJobs[1]["done"], true);
  // The new jobs come as an object keyed "1" and "2" but are stored as a plain array. The old jobs
  // 4 and 5 are replaced, not merged.
  push(client_pushes::refreshDailyJobs, {{"dailyJobs", {{"1", {{"job_id", 8}}}, {"2", {{"job_id", 9}}}}}});
  EXPECT_EQ(d.dailyJobs, (Json{{{"job_id", 8}}, {{"job_id", 9}}}));
  EXPECT_EQ(jobRedraws, 1);
  // With the redraw callback empty and no list in the message, the handler must still run through
  // and leave no jobs behind.
  d.refreshDailyJobs = {};
  push(client_pushes::refreshDailyJobs, {});
  EXPECT_TRUE(d.dailyJobs.empty());
}

TEST_F(ServerPushes, AClaimedRewardSetsTheAmountTakesTheJobOutAndGrantsTheItem) {
  struct Case {
    Json push;
    Json jobIds;
    // A running total: jobRedraws is not reset between the cases.
    int redraws;
  };
  // The cases build on each other. The first names no job, so jobs 4 and 5 both stay and nothing
  // is redrawn; the second names job 5, which leaves 4 and makes one redraw.
  const Case cases[] = {
      {{{"itemId", 16}, {"quantity", 5}, {"newAmount", 15}}, {4, 5}, 0},
      {{{"itemId", "16"}, {"quantity", 5}, {"newAmount", 20}, {"job_id", 5}}, {4}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.push.dump());
    push(client_pushes::claimDailyJobReward, c.push);
    Json ids = Json::array();
    for (const Json& job : d.dailyJobs) ids.push_back(job["job_id"]);
    EXPECT_EQ(ids, c.jobIds);
    EXPECT_EQ(jobRedraws, c.redraws);
  }
  // The amount went from 10 to 15 to 20 while inventory_id kept its 1, so the entry was updated in
  // place rather than written anew.
  EXPECT_EQ(d.userInventory["16"], (Json{{"item_id", 16}, {"quantity", 20}, {"inventory_id", 1}}));
  EXPECT_EQ(grants, (std::vector<std::pair<long long, long long>>{{16, 5}, {16, 5}}));
}

TEST_F(ServerPushes, ARewardOfAnItemThePlayerHadNoneOfMakesItsEntry) {
  // Item 249 has no inventory entry beforehand. The new one gets the id as a number and the
  // amount, but no inventory_id.
  push(client_pushes::claimDailyJobReward,
       {{"itemId", 249}, {"quantity", 2}, {"newAmount", 2}, {"job_id", 4}});
  EXPECT_EQ(d.userInventory["249"], (Json{{"item_id", 249}, {"quantity", 2}}));
  EXPECT_EQ(grants.back(), (std::pair<long long, long long>{249, 2}));
  platform::console::Capture console;
  // An id that is not a number must be reported and must grant nothing, so grants stays at the one
  // entry from the first push.
  push(client_pushes::claimDailyJobReward, {{"itemId", "a chest"}, {"newAmount", 2}});
  EXPECT_TRUE(console.contains("claimDailyJobReward without an item or its amount"));
  EXPECT_EQ(grants.size(), 1u);
}

TEST_F(ServerPushes, ACollectedDropGrantsOneOfItsItem) {
  // The message carries no quantity, and the popup gets 1. The second push has no item and adds no
  // grant.
  push(client_pushes::randomDropCollected, {{"itemId", "1"}});
  push(client_pushes::randomDropCollected, {});
  EXPECT_EQ(grants, (std::vector<std::pair<long long, long long>>{{1, 1}}));
}

TEST_F(ServerPushes, TheLeagueClockIsStoredAndTheOpenLeagueReopens) {
  int reopened = 0;
  // No league callback is set yet, so this push must cope without one. That is why reopened ends
  // at 1 and not 2 after both pushes.
  push(client_pushes::updateNextMondayTimestamp, {{"nextMondayTimestamp", 1767600000}});
  d.leagueMenuOpenForRefresh = [&reopened] { ++reopened; };
  push(client_pushes::updateNextMondayTimestamp, {{"nextMondayTimestamp", "1767700000"}});
  EXPECT_EQ(d.nextMondayTimestamp, 1767700000);
  EXPECT_EQ(reopened, 1);
}

TEST_F(ServerPushes, OnlineStateReachesTheListWhenThereIsOneAndTheRowsWithADot) {
  // The offline push stamps last_logoff one second before this clock: 1000 gives the 999 expected
  // below.
  d.currentTime = {{"timestamp", 1000}};
  StandInRow row(true);
  StandInRow chatRow(true);
  StandInRow dotless(false);
  d.onlineBoxes["21"] = &row;
  // The same user can stand in a second row under a key with a suffix. One push for user 21 has to
  // reach both rows.
  d.onlineBoxes["21_2"] = &chatRow;
  d.onlineBoxes["22"] = &dotless;
  push(client_pushes::userOnlineOffline, {{"userId", 21}, {"status", false}});
  EXPECT_TRUE(d.onlineUserList.is_null()) << "no contact list was loaded";
  EXPECT_EQ(row.shown, (std::vector<Json>{false}));
  EXPECT_EQ(row.contact["last_logoff"], 999);
  EXPECT_EQ(chatRow.shown, (std::vector<Json>{false}));
  push(client_pushes::userOnlineOffline, {{"userId", "22"}, {"status", true}});
  EXPECT_TRUE(dotless.shown.empty());
  EXPECT_EQ(dotless.contact["last_logoff"], 5);
  // Once the list is an object, the state is stored under the id as text, even for user 23, who
  // has no row.
  d.onlineUserList = Json::object();
  push(client_pushes::userOnlineOffline, {{"userId", "23"}, {"status", true}});
  EXPECT_EQ(d.onlineUserList, (Json{{"23", true}}));
}

TEST_F(ServerPushes, TheDeviceReportCrossesTheScreenSizes) {
  platform::os::inject(
      {.platformName = "android", .platformVersion = "14", .model = "Pixel", .manufacturer = "Acme"});
  d.deviceId = "d3v1c3";
  d.platform = "android";
  // The sizes are rounded and swapped in the report: the height 240.2 is sent as screenWidth 240
  // and the width 426.7 as screenHeight 427.
  d.contentWidth = 426.7;
  d.contentHeight = 240.2;
  const auto server = support::LinkServer::create({.name = "game"});
  ASSERT_NE(server, nullptr);
  client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  push(client_pushes::getDeviceInfo, {});
  // Each round advances the client by a frame and then lets the server read. The limit of 20 turns
  // a lost report into a failed check instead of an endless loop.
  for (int i = 0; i < 20 && server->received("updateDeviceInfo").empty(); ++i) {
    frames(1);
    server->poll();
  }
  ASSERT_EQ(server->received("updateDeviceInfo").size(), 1u);
  Json sent = server->received("updateDeviceInfo")[0];
  // The pack count is left out so that the rest can be compared as one whole object; a field too
  // many or too few would then fail.
  sent.erase("packCount");
  EXPECT_EQ(sent, (Json{{"action", "updateDeviceInfo"},
                        {"space", "user"},
                        {"deviceId", "d3v1c3-android"},
                        {"platform", "android"},
                        {"platformVersion", "14"},
                        {"model", "Pixel"},
                        {"manufacturer", "Acme"},
                        {"screenWidth", 240},
                        {"screenHeight", 427}}));
}

TEST_F(ServerPushes, TheRestartBannerIsMadeOnceShowsTheNewestTimeAndGoesWithTheReconnect) {
  d.scaleN = 2;
  d.contentWidth = 480;
  d.contentHeight = 270;
  d.resetDisplayInfo();
  push(client_pushes::serverRestart, {{"timeLeft", "10:00"}});
  // This count already includes the banner from the first push.
  const size_t objects = stage.numChildren();
  platform::newGroup(nullptr);  // something made later
  // The later group now lies above the banner, so this push has to bring the banner back to the
  // top without making a second one. The count grows by one for the group alone, and the last
  // child must be the banner for the cast below to hold.
  push(client_pushes::serverRestart, {{"timeLeft", 540}});
  EXPECT_EQ(stage.numChildren(), objects + 1);
  EXPECT_EQ(server_restart::shownText(), "<span color={0,0,0}>SERVER RESTART IN: 540</span>");
  const auto& banner = static_cast<const platform::Group&>(stage.child(stage.numChildren() - 1));
  EXPECT_EQ(banner.xScale, 2);
  // install fills the hook slot through which the world removes the banner.
  server_restart::install();
  hooks::call(hooks::slots().world.removeServerRestart);
  EXPECT_EQ(server_restart::shownText(), std::nullopt);
  // The banner is gone and the later group remains, which gives the earlier count again.
  EXPECT_EQ(stage.numChildren(), objects);
}
