// The screens of the shared checks, one record each, and their fixture world.
#include "support/screen_checks.h"

#include <algorithm>
#include <iterator>

#include "menu/contacts/contacts.h"
#include "menu/credits/credits.h"
#include "menu/league/league.h"
#include "menu/map/map.h"
#include "menu/monitor_select/monitor_select.h"
#include "menu/news/news.h"
#include "menu/quests/quests.h"
#include "menu/report_popup/report_popup.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/secure_account.h"
#include "menu/settings/settings.h"
#include "menu/surf_rank/surf_rank.h"
#include "menu/trade/trade_info_popup.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/rescuePopup.h"
#include "module/turnOffPopup.h"
#include "support/league_server.h"

namespace support {

void ScreenWorld::release(const std::string& key) {
  // Press and release each get a step of their own, so the game sees the key down for one step
  // before it comes up.
  platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = key});
  h.step();
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = key});
  h.step();
}

void ScreenWorld::withhold(const std::string& action) {
  // The empty handler leaves the request without an answer. Call this before whatever sends the
  // request, or the reply may already be on its way.
  game().on(action, [](Peer&, const Json&) {});
}

bool ScreenWorld::isListed(const Menu& screen) {
  const auto& menus = data().menus;
  // Looks for this very object by address, so another open screen of the same type does not count.
  return std::any_of(menus.begin(), menus.end(), [&](const auto& menu) { return menu.get() == &screen; });
}

namespace {

// The world's E opens the tablet after the inventory; its close runs the HUD's steps, then `closed`.
std::shared_ptr<Menu> openTablet(ScreenWorld& w, std::function<void()> closed) {
  w.release("e");
  // The tablet opens some steps after the key. If it is not listed within the limit of 300, the
  // caller gets nullptr and not a half-open screen.
  if (!w.h.runUntil([] { return ScreenWorld::listed<vezuzera>() != nullptr; }, 300)) return nullptr;
  const std::shared_ptr<vezuzera> tablet = ScreenWorld::listed<vezuzera>();
  // The capture takes the old callback out before the wrapper is assigned in its place. The HUD's
  // steps may be empty, and calling an empty function would throw.
  tablet->onRemoveCallback = [hudSteps = std::move(tablet->onRemoveCallback), closed = std::move(closed)] {
    if (hudSteps) hudSteps();
    closed();
  };
  return tablet;
}

// The ID app waits for its card's data.
void askIdData(ScreenWorld& w, Menu&) {
  w.withhold("getIdData");
  w.release("i");
}

// The contacts screen is built on the answer to its own request.
std::shared_ptr<Menu> openContacts(ScreenWorld& w, std::function<void()> closed) {
  // This callback is not an option of init, so it is set beforehand, in time for a screen that
  // closes early.
  contacts::onRemoveCallback() = std::move(closed);
  const std::shared_ptr<contacts> screen = contacts::init();
  // Either the user list or a popup in its place means that the answer has arrived.
  if (!w.h.runUntil([&] { return screen->panelUserList || screen->classPopup; }, 300)) return nullptr;
  return screen;
}

// The jobs screen's daily tab holds one daily job, whose suspension the player confirms.
void askSuspension(ScreenWorld& w, Menu& screen) {
  // The job must be in the data before its tab is shown, since the tab is meant to hold it.
  data().dailyJobs = {{{"job_id", 1}, {"progress", 0}, {"done", false}}};
  if (auto* jobs = dynamic_cast<quests*>(&screen); jobs != nullptr && jobs->questList)
    jobs->questList->showTab("dailyJobs");
  w.withhold("removeDailyJob");
  // Sent directly, without going through the confirmation on the screen. Job 1 is the one put in
  // the data above and the one the late reply names.
  client::send({{"action", "removeDailyJob"}, {"space", "user"}, {"job_id", 1}});
}

std::shared_ptr<Menu> openSurfRank(ScreenWorld& w, std::function<void()> closed) {
  const std::shared_ptr<surf_rank> screen = surf_rank::init({.onRemoveCallback = std::move(closed)});
  // An empty ranking never fills the boxes, so the text saying there is no rank ends the wait as
  // well.
  if (!w.h.runUntil([&] { return !screen->box.empty() || screen->noRankText; }, 300)) return nullptr;
  return screen;
}

// The league is built on its weekly list; its tab then waits for the all-time list.
std::shared_ptr<Menu> openLeague(ScreenWorld& w, std::function<void()> closed) {
  const std::shared_ptr<league> screen = league::init({.onRemoveCallback = std::move(closed)});
  // The order of the test matters: panelInfo is looked at only once the screen has stopped
  // loading.
  if (!w.h.runUntil([&] { return !screen->loading() && !screen->panelInfo->pending(); }, 300)) return nullptr;
  return screen;
}

void askAllTime(ScreenWorld& w, Menu& screen) {
  // Comes before the tab is chosen, as that choice sends the request. It is not done while
  // opening, so that the weekly list is still answered.
  w.withhold("getTop100Rank");
  dynamic_cast<league&>(screen).panelCommander->selectTab("top");
}

// The report of Alice waits for the server's verdict once sent.
std::shared_ptr<Menu> openReport(ScreenWorld&, std::function<void()> closed) {
  return report_popup::init({.customizationData = {{"user_id", 45}, {"user_name", "Alice"}},
                             .userName = "Alice",
                             .onRemoveCallback = std::move(closed)});
}

void askVerdict(ScreenWorld& w, Menu& screen) {
  w.withhold("reportUser");
  // A cast to a reference throws on a screen of another type, so a record pairing the wrong open
  // and ask fails at once.
  auto& popup = dynamic_cast<report_popup&>(screen);
  popup.transform(1);
  w.tap(*popup.sendButton->group);
}

}  // namespace

// The list is built on the first call and kept, so references to its records stay valid. A
// record's open gives the screen or nullptr, and passes on `closed` where the screen takes such a
// callback. Its ask, if there is one, leaves the screen waiting for a withheld answer, and
// lateReply is that answer, for a test to deliver afterwards. A new record with an ask needs a
// matching lateReply.
const std::vector<ScreenRecord>& screenRecords() {
  static const std::vector<ScreenRecord> records{
      // ---- the tablet and its dialogs ----
      {.name = "Tablet",
       .open = openTablet,
       .ask = askIdData,
       .lateReply = {{"action", "getIdData"}, {"result", {{"user_id", 1001}, {"user_name", "Tester"}}}}},
      {.name = "ExitDialog",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         // The dialog has no callback for its removal here; cancelling is what reports it closed,
         // as in the two dialogs below.
         return turnOffPopup::create({.onCancel = std::move(closed)});
       }},
      {.name = "TradeLockNotice",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return trade_info_popup::create({.onCancel = std::move(closed)});
       }},
      {.name = "RescueDialog",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return rescuePopup::create({.onCancel = std::move(closed)});
       }},
      {.name = "News",
       .open = [](ScreenWorld&, std::function<void()>) -> std::shared_ptr<Menu> {
         // `closed` is not passed on, so a check must not wait for it with this screen; the same
         // holds for the credits.
         return news::init({.newsData = {{{"headline", "A post"}, {"body", "Its body."}}}});
       }},
      // ---- contacts, the surf ranking and the world map ----
      {.name = "Contacts", .open = openContacts},
      {.name = "SurfRank", .open = openSurfRank},
      {.name = "WorldMap",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return map::init({.onRemoveCallback = std::move(closed)});
       }},
      // ---- jobs ----
      {.name = "Jobs",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return quests::create({.onRemoveCallback = std::move(closed)});
       },
       .ask = askSuspension,
       .lateReply = {{"action", "removeDailyJob"}, {"job_id", 1}}},
      // ---- the league and the report of a player ----
      {.name = "League", .open = openLeague, .ask = askAllTime, .lateReply = support::top100Rank({})},
      {.name = "ReportPopup",
       .open = openReport,
       .ask = askVerdict,
       .lateReply = {{"action", "reportUser"}, {"success", true}}},
      // ---- the settings window and its children ----
      {.name = "Settings",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return settings::create({.onRemoveCallback = std::move(closed)});
       }},
      {.name = "SecureAccount",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         // The screen is fetched through current, so init has to run first.
         secure_account::init({.whenDone = std::move(closed)});
         return secure_account::current();
       }},
      {.name = "RedeemCode",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return redeem_code_popup::call({.onEnd = std::move(closed)});
       },
       .ask =
           [](ScreenWorld& w, Menu& screen) {
             // The request and its answer have different names: "redeemCode" is withheld, while
             // the late reply arrives as "redeemResponse".
             w.withhold("redeemCode");
             auto& popup = dynamic_cast<redeem_code_popup&>(screen);
             // The code is set directly in place of typing; it has to be there before confirm,
             // which sends it.
             popup.token = "CODE";
             popup.confirm();
           },
       .lateReply = {{"action", "redeemResponse"},
                     {"success", true},
                     {"rewardList", {{{"id", 16}, {"amount", 500}, {"type", "item"}}}}}},
      {.name = "MonitorSelect",
       .open = [](ScreenWorld&, std::function<void()> closed) -> std::shared_ptr<Menu> {
         return monitor_select::init({.onRemoveCallback = std::move(closed)});
       }},
      {.name = "Credits",
       .open = [](ScreenWorld&, std::function<void()>) -> std::shared_ptr<Menu> {
         return credits::create({});
       }},
  };
  return records;
}

std::vector<ScreenRecord> askingScreenRecords() {
  std::vector<ScreenRecord> asking;
  // Keeps the records that have an ask, in their order. They are copies, so the caller may change
  // them without touching the shared list.
  std::ranges::copy_if(screenRecords(), std::back_inserter(asking),
                       [](const auto& record) { return static_cast<bool>(record.ask); });
  return asking;
}

// GoogleTest finds this function by its name and the record's namespace, and prints the screen's
// name for a parameter in place of its raw bytes.
void PrintTo(const ScreenRecord& record, std::ostream* out) {
  *out << record.name;
}

}  // namespace support
