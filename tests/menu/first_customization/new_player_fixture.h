#pragma once
// The new player's screens on the null renderer: the pedia's fixture
// (display, game link, console) with the fixture world's catalogs, player
// and bad-word lists, a documents folder, and readers of the dialog box
// and the open keyboard.
#include <memory>
#include <string>

#include "data/data.h"
#include "menu/pedia/pedia_fixture.h"
#include "module/input/keyboard/keyboard.h"
#include "module/textbox/textboxClassBasic.h"
#include "module/textbox/textboxManager.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/world.h"

class NewPlayerTest : public PediaLinkTest {
 protected:
  void SetUp() override {
    PediaLinkTest::SetUp();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    Data& d = data();
    d.customizationCatalog = world.table("catalogCustomization");
    d.itemCatalog = world.table("catalogItem");
    d.playerData = world.player();
    d.nameChangePrice = json::getNumber(world.extras(), "nameChangePrice");
    d.solariumPrice = json::getNumber(world.extras(), "solariumPrice");
    d.loadInventoryData(world.player()["inventory"]);
    const auto words = loadBadWords(platform::files::folder(platform::Folder::resource) / "data/badwords");
    ASSERT_TRUE(words);
    d.badWords = *words;
  }
  void TearDown() override {
    while (keyboard::current() != nullptr) keyboard::current()->remove();
    keyboard::clearTextCache();
    textboxManager::remove();
    PediaLinkTest::TearDown();
  }

  // The text the dialog box shows; empty without one.
  static std::string dialogText() {
    textboxClassBasic* box = textboxManager::box();
    return box != nullptr && box->theText ? box->theText->text : std::string();
  }
  // Types into the open keyboard and presses Enter.
  static void typeAndEnter(const std::string& text) {
    ASSERT_NE(keyboard::current(), nullptr);
    keyboard::current()->confirm(text);
  }
  static Json& misc() { return data().playerData["misc"]; }
  static Json& look() { return data().playerData["customization"]; }

  support::World world = support::World::standard();
  TempFolder documents;
};
