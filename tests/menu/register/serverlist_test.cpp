/*
 * Checks the panel that lists the game servers: how records are sorted and grouped by region, how
 * a choice is made and kept, which servers may be connected to, and how pushes change the rows on
 * screen. Each test writes its records and the chosen id into the shared data before it opens the
 * panel, because the panel builds its rows from there and writes the choice back. Taps go through
 * the platform input, and the rows are then read from the panel. Pushes travel over the scripted
 * gateway, so their effects are waited for with runUntil. The default setup removes each panel at
 * the end of a test or closes it by a tap.
 */
#include <gtest/gtest.h>

#include "data/data.h"
#include "menu/register/pannel_server_list.h"
#include "menu/register/register_slots.h"
#include "menu/register/server_box.h"
#include "module/net/gateway_manager.h"
#include "module/pixelFont/call_fonts.h"
#include "module/sound/sound_service.h"
#include "platform/runtime.h"
#include "support/harness.h"

namespace {

// The panel over a gateway link in refresh mode, so no screen of the gateway
// road opens, with the server list of each test put in place of the gateway's.
class ServerListTest : public ::testing::Test {
 protected:
  support::Harness harness;
  std::vector<std::string> sounds;

  void SetUp() override {
    ASSERT_TRUE(harness.ready());
    Data& d = data();
    // A fixed content size, so that the point the backdrop tests tap near the corner lies outside
    // the panel.
    d.contentWidth = 480;
    d.contentHeight = 320;
    d.scaleN = 2;
    d.resetDisplayInfo();
    call_fonts::load();
    register_slots::install();
    sound_service::setSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
    gateway_manager::connect(true);
    // The gateway's own list has to be in before a test puts its records there, or it would arrive
    // later and replace them.
    ASSERT_TRUE(harness.runUntil([] { return !data().serverData.empty(); }));
  }
  // The sound player holds a pointer to this fixture and must not outlive it.
  void TearDown() override { sound_service::setSoundPlayer({}); }

  // A server that is online with 12 of 500 users. The extra fields are merged last, so they
  // replace a default of the same name or add a new field.
  Json server(const std::string& id, int sortIndex, Json extra = Json::object()) {
    Json record = {{"serverId", id},   {"host", "127.0.0.1"},    {"port", harness.servers().game().port()},
                   {"serverName", id}, {"sortIndex", sortIndex}, {"serverSize", 500},
                   {"userCount", 12},  {"status", "online"}};
    record.update(extra);
    return record;
  }
  // A further server of a region. Its number also gives the sort index, so number 2 gets 52 and
  // stands behind the main servers, whose indexes here are small.
  Json sub(const std::string& id, int number) { return server(id, 50 + number, {{"subServer", number}}); }
  // Replaces the whole list. The records are stored under their id, so a second one with the same
  // id would replace the first.
  void useServers(std::initializer_list<Json> records, std::string chosen) {
    Json all = Json::object();
    for (const Json& record : records) all[json::getString(record, "serverId")] = record;
    data().serverData = all;
    data().lastServerId = std::move(chosen);
  }

  static std::vector<std::string> rowIds(const pannel_server_list& panel) {
    std::vector<std::string> ids;
    for (const auto& row : panel.box) ids.push_back(row->serverId);
    return ids;
  }
  // The ids of the rows whose selection light can be seen. It is empty when the chosen server has
  // no row in the current view.
  static std::vector<std::string> highlighted(const pannel_server_list& panel) {
    std::vector<std::string> ids;
    for (const auto& row : panel.box)
      if (row->selectionLight->group->alpha > 0) ids.push_back(row->serverId);
    return ids;
  }
  // A tap on the middle of an object as the next frame shows it.
  void tap(const platform::DisplayObject& object) {
    harness.step();
    const platform::Bounds b = object.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapAt(double x, double y) {
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
    harness.step();
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y, 1);
    harness.step();
  }
  // An unknown id is recorded as a failure, and the first row is returned so that the test can go
  // on. The panel therefore needs at least one row.
  static server_box& row(const pannel_server_list& panel, const std::string& id) {
    for (const auto& candidate : panel.box)
      if (candidate->serverId == id) return *candidate;
    ADD_FAILURE() << "no row " << id;
    return *panel.box.front();
  }
  static bool isListed(const pannel_server_list& panel) {
    for (const auto& menu : data().menus)
      if (menu.get() == &panel) return true;
    return false;
  }
};

TEST_F(ServerListTest, MainViewSortsNumericallyAndGroupsARegionUnderItsFirstServer) {
  // The indexes 10, 9 and 1 tell the two ways of sorting apart: compared as text, 10 would come
  // before 9 and put ZZZ01 ahead of YYY01.
  useServers({server("ZZZ01", 10), server("YYY01", 9), server("ABC01", 1), sub("ABC02", 2), sub("ABC03", 3)},
             "YYY01");
  const auto panel = pannel_server_list::init({.mode = "connect"});
  EXPECT_EQ(rowIds(*panel), (std::vector<std::string>{"ABC01", "YYY01", "ZZZ01"}));
  EXPECT_EQ(highlighted(*panel), std::vector<std::string>{"YYY01"});

  const server_box& abc = row(*panel, "ABC01");
  EXPECT_TRUE(abc.isGrouped);
  EXPECT_EQ(abc.id->text, "<span color={0,0,0}>ABC</span>");
  EXPECT_EQ(abc.amountSubs->text, "<span color={0,0,0}>01-03</span>");
  // A grouped row adds up its region: three servers with 12 users and 500 places each make
  // 36/1500.
  EXPECT_EQ(abc.userCountText->text, "<span color={0,0,0}>36/1500</span>");
  EXPECT_EQ(row(*panel, "YYY01").userCountText->text, "<span color={0,0,0}>12/500</span>");
  // Counts the servers besides the first, so a region of three gives 2. This and the region name
  // are written into the shared records, not just into the rows.
  EXPECT_EQ(json::getInt(data().serverData["ABC01"], "amountSubServers"), 2);
  EXPECT_EQ(json::getString(data().serverData["ABC02"], "region"), "ABC");
  EXPECT_TRUE(isListed(*panel));
  panel->remove();
  EXPECT_FALSE(isListed(*panel));
  EXPECT_EQ(server_box::boxReference("ABC01"), nullptr);
  panel->remove();  // a second call does nothing
}

TEST_F(ServerListTest, AGroupedRowOpensItsOwnRegionAndTheBackButtonKeepsTheChoice) {
  // Number 3 is listed before number 2 on purpose, so the order inside the region has to come from
  // sorting.
  useServers({server("ABC01", 1), sub("ABC03", 3), sub("ABC02", 2), server("DEF01", 2), sub("DEF02", 2),
              server("XYZ01", 3)},
             "XYZ01");
  const auto panel = pannel_server_list::init({.mode = "connect"});
  ASSERT_EQ(rowIds(*panel), (std::vector<std::string>{"ABC01", "DEF01", "XYZ01"}));
  EXPECT_TRUE(panel->showsMainView());

  // Forgets what was played on opening, so that the tap alone is checked.
  sounds.clear();
  tap(*row(*panel, "ABC01").backPanel->group);
  EXPECT_EQ(sounds, std::vector<std::string>{"tap"});
  EXPECT_EQ(panel->showSubServersOfRegion, "ABC");
  EXPECT_EQ(rowIds(*panel), (std::vector<std::string>{"ABC01", "ABC02", "ABC03"}));
  EXPECT_EQ(highlighted(*panel), std::vector<std::string>{"ABC01"});
  ASSERT_NE(panel->backButton, nullptr);
  // Inside its region the first server is an ordinary row that shows its own 12/500 and no longer
  // the sum.
  EXPECT_FALSE(row(*panel, "ABC01").isGrouped);
  EXPECT_EQ(row(*panel, "ABC01").userCountText->text, "<span color={0,0,0}>12/500</span>");

  tap(*row(*panel, "ABC03").backPanel->group);
  EXPECT_EQ(data().lastServerId, "ABC03");
  EXPECT_EQ(highlighted(*panel), std::vector<std::string>{"ABC03"});

  tap(*panel->backButton->group);
  EXPECT_TRUE(panel->showsMainView());
  EXPECT_EQ(panel->backButton, nullptr);
  EXPECT_EQ(rowIds(*panel), (std::vector<std::string>{"ABC01", "DEF01", "XYZ01"}));
  // The chosen ABC03 has no row in the main view, and the grouped row does not light up in its
  // place. The choice itself is kept.
  EXPECT_TRUE(highlighted(*panel).empty());
  EXPECT_EQ(data().lastServerId, "ABC03");
  panel->remove();
}

TEST_F(ServerListTest, OpeningWithASubServerChosenLandsInThatSubServersRegion) {
  useServers({server("ABC01", 1), sub("ABC02", 2), server("DEF01", 2), sub("DEF02", 2)}, "DEF02");
  const auto panel = pannel_server_list::init({.mode = "select"});
  EXPECT_EQ(panel->showSubServersOfRegion, "DEF");
  EXPECT_EQ(rowIds(*panel), (std::vector<std::string>{"DEF01", "DEF02"}));
  EXPECT_EQ(highlighted(*panel), std::vector<std::string>{"DEF02"});
  panel->remove();
}

TEST_F(ServerListTest, RangesCountTheRegionsServersWithTwoDigits) {
  // Built by hand, as useServers takes a braced list that a loop cannot fill.
  std::vector<Json> records{server("ABC01", 1)};
  // Puts a zero before numbers of one digit, which gives ABC02 to ABC09 and then ABC10.
  for (int n = 2; n <= 10; ++n)
    records.push_back(sub("ABC" + std::string(n < 10 ? "0" : "") + std::to_string(n), n));
  Json all = Json::object();
  for (const Json& record : records) all[json::getString(record, "serverId")] = record;
  data().serverData = all;
  data().lastServerId = "XYZ99";  // unknown: the first server is chosen
  const auto panel = pannel_server_list::init({.mode = "select"});
  EXPECT_EQ(data().lastServerId, "ABC01");
  // ABC01 itself is the grouped row, so the panel opens its region at once.
  EXPECT_EQ(panel->showSubServersOfRegion, "ABC");
  EXPECT_EQ(panel->box.size(), 10u);
  tap(*panel->backButton->group);
  // The range ends at the tenth server, where the number fills both digits and gets no zero in
  // front.
  EXPECT_EQ(row(*panel, "ABC01").amountSubs->text, "<span color={0,0,0}>01-10</span>");
  panel->remove();
}

TEST_F(ServerListTest, RecordsWithoutIdOrSortIndexAreNotListed) {
  Json noSort = server("NOS01", 1);
  noSort.erase("sortIndex");
  useServers({server("ABC01", 1), noSort}, "ABC01");
  // Added after useServers, which would have thrown it away. The entry is a string and no object,
  // so the panel has to skip it without reading any fields.
  data().serverData["BAD"] = "not a record";
  const auto panel = pannel_server_list::init({.mode = "select"});
  EXPECT_EQ(rowIds(*panel), std::vector<std::string>{"ABC01"});
  panel->remove();
}

TEST_F(ServerListTest, StatusLightsAndTheConnectButtonRefuseFullAndOfflineServers) {
  // The user count is given as text here and still has to be read as a number: 500 of 500 makes
  // the server full, though its status says online.
  useServers({server("FUL01", 1, {{"userCount", "500"}}), server("OFF01", 2, {{"status", "offline"}}),
              server("ONL01", 3)},
             "FUL01");
  const auto panel = pannel_server_list::init({.mode = "connect"});
  const server_box& full = row(*panel, "FUL01");
  EXPECT_FALSE(full.online);
  EXPECT_DOUBLE_EQ(full.onlineInner->fill.g, 0.53);
  EXPECT_FALSE(row(*panel, "OFF01").online);
  EXPECT_DOUBLE_EQ(row(*panel, "OFF01").onlineInner->fill.r, 0.9);
  EXPECT_TRUE(row(*panel, "ONL01").online);

  for (const char* refused : {"FUL01", "OFF01"}) {
    // A row of a refused server can be selected all the same. It is the connect button that does
    // nothing and leaves the panel open.
    tap(*row(*panel, refused).backPanel->group);
    tap(*panel->connectButton->group);
    EXPECT_TRUE(panel->isOpen()) << refused;
  }
  EXPECT_TRUE(harness.servers().game().received("loginUser").empty());
  tap(*row(*panel, "ONL01").backPanel->group);
  tap(*panel->connectButton->group);
  EXPECT_FALSE(panel->isOpen());
  auto& game = harness.servers().game();
  ASSERT_TRUE(harness.runUntil([&] { return !game.received("loginUser").empty(); }));
  EXPECT_EQ(json::getString(game.received("loginUser").front(), "serverId"), "ONL01");
}

TEST_F(ServerListTest, TheBackdropClosesThePanelUnlessPreventCloseAndSelectCallsBack) {
  useServers({server("ABC01", 1), server("DEF01", 2)}, "ABC01");
  int selections = 0;
  int removals = 0;
  const auto kept = pannel_server_list::init({.mode = "select", .preventClose = true});
  tapAt(2, 2);
  EXPECT_TRUE(kept->isOpen());
  kept->remove();

  const auto panel = pannel_server_list::init(
      {.mode = "select", .onSelection = [&] { ++selections; }, .onRemove = [&] { ++removals; }});
  // The tap on the row stores the choice at once. Closing by the backdrop afterwards keeps it and
  // calls onRemove, but not onSelection, which belongs to the button.
  tap(*row(*panel, "DEF01").backPanel->group);
  tapAt(2, 2);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(selections, 0);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(data().lastServerId, "DEF01");

  const auto chosen = pannel_server_list::init({.mode = "select", .onSelection = [&] { ++selections; }});
  tap(*chosen->connectButton->group);
  EXPECT_EQ(selections, 1);
  EXPECT_FALSE(chosen->isOpen());
  EXPECT_NE(gateway_manager::socket(), nullptr);  // "select" leaves the gateway link alone
}

TEST_F(ServerListTest, PushesUpdateCountsClocksAndStatusOfTheRowsOnScreen) {
  useServers({server("ABC01", 1), sub("ABC02", 2), server("DEF01", 2)}, "DEF01");
  const auto panel = pannel_server_list::init({.mode = "connect"});
  auto& gateway = harness.servers().gateway();

  // ABC02 has no row of its own in the main view, so its new count shows in the grouped row: 12 +
  // 100 users of 2 * 500 places.
  gateway.pushAll({{"action", "updateServerUserCount"}, {"serverId", "ABC02"}, {"userCount", 100}});
  ASSERT_TRUE(harness.runUntil(
      [&] { return row(*panel, "ABC01").userCountText->text == "<span color={0,0,0}>112/1000</span>"; }));

  gateway.pushAll(
      {{"action", "serverTimeUpdate"}, {"timeTable", {{"DEF01", {{"hours", "09"}, {"minutes", "05"}}}}}});
  ASSERT_TRUE(
      harness.runUntil([&] { return row(*panel, "DEF01").time->text.find("09 05") != std::string::npos; }));
  // The colon of the clock blinks with the updates: the first push draws a space between hours and
  // minutes, the second one the colon.
  gateway.pushAll(
      {{"action", "serverTimeUpdate"}, {"timeTable", {{"DEF01", {{"hours", "09"}, {"minutes", "06"}}}}}});
  ASSERT_TRUE(
      harness.runUntil([&] { return row(*panel, "DEF01").time->text.find("09:06") != std::string::npos; }));

  // Maintenance is treated like offline: the row is not online and its light has the same red part
  // of 0.9.
  gateway.pushAll({{"action", "serverStatusUpdate"}, {"serverId", "DEF01"}, {"serverStatus", "maintenance"}});
  ASSERT_TRUE(harness.runUntil([&] { return !row(*panel, "DEF01").online; }));
  EXPECT_DOUBLE_EQ(row(*panel, "DEF01").onlineInner->fill.r, 0.9);
  panel->remove();
}

TEST_F(ServerListTest, FlagsAreDrawnOnlyForPlainNamesOfExistingImages) {
  // One name with an image, one without, and one that has path parts in front of an existing name.
  // The last must give no flag, as a name may not lead out of the flags folder.
  useServers(
      {server("LIV01", 1, {{"serverFlag", "flag_LIV"}}), server("MIS01", 2, {{"serverFlag", "flag_NONE"}}),
       server("ESC01", 3, {{"serverFlag", "../../flag_LIV"}})},
      "LIV01");
  const auto panel = pannel_server_list::init({.mode = "select"});
  ASSERT_NE(row(*panel, "LIV01").flag, nullptr);
  EXPECT_EQ(row(*panel, "LIV01").flag->path, "assets/images/gui/flags/flag_LIV.png");
  EXPECT_EQ(row(*panel, "MIS01").flag, nullptr);
  EXPECT_EQ(row(*panel, "ESC01").flag, nullptr);
  // A flag moves the server name to 45. Without one the name starts at 26, so no gap is left.
  EXPECT_DOUBLE_EQ(*row(*panel, "LIV01").serverName->getX(0), 45);
  EXPECT_DOUBLE_EQ(*row(*panel, "MIS01").serverName->getX(0), 26);
  panel->remove();
}

TEST_F(ServerListTest, TheTitleAndTheButtonSpeakThePresetLanguage) {
  struct Case {
    const char *language, *title, *connect, *select;
  };
  const Case cases[] = {
      {"EN-US", "Select World", "CONNECT", "SELECT"},
      {"DE", "Welt auswählen", "VERBINDEN", "AUSWÄHLEN"},
      {"ES", "Seleccionar Mundo", "CONECTAR", "ELEGIR"},
      {"FR", "Sélectionner le Monde", "CONNECTER", "CHOISIR"},
      {"IT", "Seleziona Mondo", "CONNETTI", "SELEZIONA"},
      {"NL", "Wereld Selecteren", "VERBINDEN", "KIEZEN"},
      {"PT-PT", "Selecionar Mundo", "CONECTAR", "ESCOLHER"},
      {"PT-BR", "Selecionar Mundo", "CONECTAR", "ESCOLHER"},
      {"RU", "Выбрать Мир", "ПОДКЛЮЧИТЬ", "ВЫБРАТЬ"},
      {"SV", "Välj Värld", "ANSLUT", "VÄLJA"},
      {"PL", "Wybierz Świat", "POŁĄCZ", "ZAZNACZ"},
      {"TR", "Dünya Seç", "BAĞLAN", "SEÇ"},
  };
  for (const Case& c : cases) {
    // Adds the language to each failure message inside the loop.
    SCOPED_TRACE(c.language);
    // Set before the panel opens, since its texts are chosen while it is built. Each mode gets a
    // new panel for the same reason.
    data().presetLanguage = c.language;
    for (const std::string mode : {"connect", "select"}) {
      const auto panel = pannel_server_list::init({.mode = mode});
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->titleText->text, c.title);
      EXPECT_EQ(panel->connectButton->textDisplay->text, mode == "connect" ? c.connect : c.select);
      panel->remove();
    }
  }
}

}  // namespace
