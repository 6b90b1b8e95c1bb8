#pragma once
// The item popups' fixture: the fixture world's items, parts, species and
// player on a 280 x 200 screen at scale 2, with every item icon and the
// normal-body sheets of every part downloaded into a fresh documents folder.
#include <string>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/png.h"
#include "support/world.h"

class ItemPopupTest : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    d.scaleN = 2;
    d.contentWidth = 560;
    d.contentHeight = 400;
    d.resetDisplayInfo();
    d.itemCatalog = world.table("catalogItem");
    d.customizationCatalog = world.table("catalogCustomization");
    d.evoCatalog = world.table("catalogEvo");
    d.playerData = world.player();
    d.loadInventoryData(world.player()["inventory"]);
    writeDownloads();
  }
  void TearDown() override {
    resetData();
    platform::files::resetFolders();
    TextGuiTest::TearDown();
  }

  void writeDownloads() {
    namespace files = platform::files;
    const auto items = documents.path() / "world/item";
    const auto parts = documents.path() / "world/customization";
    ASSERT_TRUE(files::createFolder(items) && files::createFolder(parts));
    for (const auto& [id, item] : d.itemCatalog.items())
      ASSERT_TRUE(files::writeText(items / (id + ".png"), support::solidPng(16, 16, {40, 120, 200, 255})));
    const std::string sheet = support::solidPng(192, 624, {200, 60, 60, 255});
    for (const auto& [id, part] : d.customizationCatalog.items()) {
      const std::string category = json::getString(part, "category");
      const bool coloured = category == "hair" || category == "facialhair";
      for (const std::string cut : {"", "_cutoff"})
        ASSERT_TRUE(files::writeText(
            parts / (category + "_" + id + "_normal" + (coloured ? "_brown" : "") + "_ver_1" + cut + ".png"),
            sheet));
    }
  }
  // A tap at a point of the screen.
  void tap(double x, double y) {
    touch(platform::TouchPhase::Began, x, y);
    touch(platform::TouchPhase::Ended, x, y);
  }
  // A tap at a point of a display object, in its own units.
  void tapOn(const platform::DisplayObject& object, double x, double y) {
    const platform::Point at = object.localToContent(x, y);
    tap(at.x, at.y);
  }
  void releaseKey(const std::string& name) {
    rt.input().key({.phase = platform::KeyPhase::Down, .keyName = name});
    rt.input().key({.phase = platform::KeyPhase::Up, .keyName = name});
    frames(1);
  }

  support::World world = support::World::standard();
  Data& d = data();
  TempFolder documents;
  platform::console::Capture console;
};
