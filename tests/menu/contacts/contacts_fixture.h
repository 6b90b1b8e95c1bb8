#pragma once
// The contact rows, the contacts screen, the chat panel and the surf ranking
// on the null renderer: the ID card's fixture with the test game server's
// contacts (support/contacts_server.h) at a fixed server clock.
#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "menu/id/id_card_fixture.h"
#include "support/contacts_server.h"
#include "support/pedia_server.h"

class ContactsTest : public IdCardTest {
 protected:
  static constexpr long long now = 1767225600;

  void SetUp() override {
    IdCardTest::SetUp();
    data().currentTime = {{"timestamp", now}};
    pals = support::fixtureContacts([] { return now; });
    support::installContactsServer(*server, pals);
    support::installPediaServer(*server, world);  // the ID cards' records
  }
  void TearDown() override {
    for (const auto& menu : std::vector(data().menus.rbegin(), data().menus.rend())) menu->remove();
    IdCardTest::TearDown();
  }
  // The id card opened last and still listed, or nullptr.
  static id* openCard() {
    for (const auto& menu : data().menus)
      if (auto* card = dynamic_cast<id*>(menu.get()); card != nullptr && card->isOpen()) return card;
    return nullptr;
  }
  size_t sentCount(std::string_view action) { return sent(action).size(); }

  std::shared_ptr<support::ContactsState> pals;
};
