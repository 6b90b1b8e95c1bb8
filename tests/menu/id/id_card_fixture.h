#pragma once
// The ID card and title list on the null renderer: the pedia's fixture
// (display, game link, console) with the fixture world's catalogs and player,
// a documents folder, and the card's slots recorded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "menu/id/id.h"
#include "menu/pedia/pedia_fixture.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/world.h"

class IdCardTest : public PediaLinkTest {
 protected:
  void SetUp() override {
    PediaLinkTest::SetUp();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    Data& d = data();
    d.evoCatalog = world.table("catalogEvo");
    d.spriteCatalog = world.table("catalogSprite");
    d.customizationCatalog = world.table("catalogCustomization");
    d.catalogUserTitle = world.extras()["catalogUserTitle"];
    d.totalEvoAmount = 151;
    d.lastServerId = "DEV01";
    d.playerData = world.player();
    idSlots() = {.map = [this](IdMapOptions options) { mapOpened.push_back(std::move(options)); },
                 .reportPopup = [this](IdReportOptions options) { reports.push_back(std::move(options)); },
                 .itemInfoPopup = [this](long long itemId) { itemInfo.push_back(itemId); }};
  }
  void TearDown() override {
    if (card) card->remove();
    card.reset();
    idSlots() = {};
    PediaLinkTest::TearDown();
  }

  id& open(IdOptions options) {
    options.onRemoveCallback = note("closed");
    card = id::init(std::move(options));
    return *card;
  }
  // Alice's card as the head button over her opens it.
  id& openAlice() { return open({.contactData = world.idData(45), .customization = world.idData(45)}); }
  // The own card as the tablet opens it.
  id& openOwn() {
    Json record = world.idData("1001");
    record["server_id"] = data().lastServerId;
    return open({.contactData = record,
                 .customization = data().playerData["customization"],
                 .openedFromVezuzera = true});
  }

  static bool shows(const pixel_font_box::TextBox* box, std::string_view text) {
    return box != nullptr && box->text.find(text) != std::string::npos;
  }

  support::World world = support::World::standard();
  TempFolder documents;
  std::shared_ptr<id> card;
  std::vector<IdMapOptions> mapOpened;
  std::vector<IdReportOptions> reports;
  std::vector<long long> itemInfo;
};
