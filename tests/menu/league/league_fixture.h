#pragma once
// The league screen on the null renderer: the contacts' fixture (a 280 x 200
// display, so the list area is 133 px high) with the test game server's
// league (support/league_server.h) at a fixed server clock.
#include <memory>
#include <string>

#include "data/data.h"
#include "menu/contacts/contacts_fixture.h"
#include "menu/league/league.h"
#include "support/league_server.h"

class LeagueTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    support::addLeagueRewards(world);
    Data& d = data();
    d.rankRewards = world.extras()["rankRewards"];
    d.itemCatalog = world.table("catalogItem");
    d.nextMondayTimestamp = now + 90061;
    d.playerData["misc"]["user_id"] = "1001";
    state->now = [] { return now; };
    support::installLeagueServer(*server, state);
  }
  void TearDown() override {
    if (screen) screen->remove();
    screen.reset();
    ContactsTest::TearDown();
  }

  // The league as the RANK app opens it, once its list and the card's first answer came.
  league& open() {
    screen = league::init({.onRemoveCallback = note("league closed")});
    exchange(8);
    return *screen;
  }
  // The league listed last, which a refresh replaces.
  static std::shared_ptr<league> listedLeague() {
    std::shared_ptr<league> found;
    for (const auto& menu : data().menus)
      if (auto shown = std::dynamic_pointer_cast<league>(menu)) found = shown;
    return found;
  }
  rank::panel_commander& list() const { return *screen->panelCommander; }
  rank::panel_info& card() const { return *screen->panelInfo; }
  long long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
  // The own entry of the weekly list gets that final place; the week is over.
  void finishedWith(long long finalRank) {
    server->on("weeklyGetRankingList", [this, finalRank](support::Peer& peer, const Json&) {
      Json reply = support::weeklyRankingList(*state);
      for (Json& entry : reply["result"]["list"])
        if (json::getInt(entry, "user_id") == support::LeagueIds::player) entry["final_rank"] = finalRank;
      reply["result"]["finished"] = true;
      peer.send(reply);
    });
  }

  std::shared_ptr<support::LeagueState> state = std::make_shared<support::LeagueState>();
  std::shared_ptr<league> screen;
};
