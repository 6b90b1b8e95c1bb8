#pragma once
// The growth view on the null renderer: the EVO screen's fixture with the
// fixture world's skill tree on every record, the candies' downloaded
// pictures in a documents folder of the test's own, and a panel to open.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "menu/mon_detail/evo_screen_fixture.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/panel_right.h"
#include "module/net/socket_manager.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/png.h"

class GrowthViewTest : public EvoScreenTest {
 protected:
  void SetUp() override {
    EvoScreenTest::SetUp();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    const std::filesystem::path items = documents.path() / "world" / "item";
    std::filesystem::create_directories(items);
    for (int id = 601; id <= 606; ++id) {
      const std::string png = support::solidPng(16, 16, {200, 60, 120, 255});
      platform::files::writeBytes(items / (std::to_string(id) + ".png"),
                                  {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    }
  }
  void TearDown() override {
    panel.reset();
    platform::files::resetFolders();
    EvoScreenTest::TearDown();
  }

  // An evo of that species at that level with the fixture world's tree and nothing learned.
  static Json grown(int uniqueId, int evoId, int level, int xp = 0, int next = 50) {
    Json made = evo(uniqueId, evoId);
    made["lvl"] = level;
    made["xp"] = xp;
    made["next_lvl"] = next;
    made["st_public_id"] = 7000 + uniqueId;
    made["skilltree"] = support::World::standard().player()["partyRes"][0]["skilltree"];
    return made;
  }
  growth_view& open(const Json& record, PanelRightOptions options = {}) {
    options.monData = record;
    options.blockEscape = [this](bool blocked) { escapeBlocked = blocked; };
    panel = panel_right::init(std::move(options));
    panel->openView("growth");
    return view();
  }
  growth_view& view() { return dynamic_cast<growth_view&>(*panel->view); }
  growth_view::NodeView& node(int level, int index) {
    for (growth_view::LevelView& row : view().skillTree)
      for (growth_view::NodeView& shown : row.skillBox)
        if (row.level == level && shown.node.index == index) return shown;
    throw std::out_of_range("no such node");
  }
  // At least ms on the clock, and part of a frame more so that what ends then has ended.
  void advance(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000 + 0.5))); }
  // A reply or push as the game link would hand it on.
  static void arrive(Json message) { client::socket()->functionList().dispatch(message, 0); }
  void addNotification(int id, const char* type, int target) {
    data().playerData["notification"][std::to_string(id)] = {
        {"notification_id", id}, {"notification_type", type}, {"target_id", target}};
  }
  std::vector<Json> withdrawn() {
    std::vector<Json> ids;
    for (const Json& request : sent("removeNotification")) ids.push_back(request["notification_id"]);
    return ids;
  }

  TempFolder documents;
  std::unique_ptr<panel_right> panel;
  bool escapeBlocked = false;
};
