/*
 * Runs the ranking screen: it asks the server for the weekly list, passes replies to the list
 * panel and lets the row chosen there fill the info panel. build makes both panels in one group
 * and raises an empty touch blocker, which the reply handlers take away. Weekly and all-time
 * replies have separate handlers, both bound while the screen is open. remove takes everything
 * down in a fixed order, once per screen, and refresh replaces the screen with a new one that
 * inherits its options.
 */
#include "menu/league/league.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "menu/league/league_texts.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "platform/runtime.h"

std::shared_ptr<league> league::init(LeagueOptions options) {
  // build calls shared_from_this, which works only once a shared_ptr owns the object, so it cannot
  // run in the constructor.
  std::shared_ptr<league> screen(new league(std::move(options)));
  screen->build();
  return screen;
}

void league::install() {
  hooks::slots().tabletApps.league = [](Menu& tablet,
                                        std::function<void()> onRemoveCallback) -> std::shared_ptr<Menu> {
    // A tablet of another class leaves the reference empty. It is weak, so the league does not
    // keep the tablet alive.
    auto* device = dynamic_cast<vezuzera*>(&tablet);
    std::weak_ptr<Menu> ref;
    if (device != nullptr) ref = device->weak_from_this();
    return init({.vezuzeraRef = ref, .onRemoveCallback = std::move(onRemoveCallback)});
  };
}

void league::build() {
  Data& d = data();
  open = true;
  // This entry keeps the screen alive even if the caller drops init's result, as refresh does. Its
  // place in the list also decides who gets Escape.
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  const std::weak_ptr<league> self = weak_from_this();
  panelInfo = rank::panel_info::init({.vezuzeraRef = vezuzeraRef,
                                      .selfRef = self,
                                      .x = d.displayCenterX - 2,
                                      .y = d.displayCenterY,
                                      .width = cardWidth,
                                      .height = cardHeight},
                                     *own);
  // Made after panelInfo, which onSelection uses unchecked. The height leaves 30 free up to a cap
  // of 170: a display 180 high gives 150, one 240 high gives 170.
  panelCommander =
      rank::panel_commander::init({.vezuzeraRef = vezuzeraRef,
                                   .x = d.displayCenterX + 2,
                                   .y = d.displayCenterY + 10,
                                   .width = listWidth,
                                   .height = std::min(d.displayHeight - 30, 170.0),
                                   .callTouchBlocker = [this] { raiseBlocker(); },
                                   .onSelection = [this](user_box& row) { panelInfo->setSelection(row); }},
                                  *own);
  panelCommander->setPosition(panelCommander->x, panelCommander->y, 0, 0.5);
  raiseBlocker();
  if (const auto& link = client::socket()) {
    // Both handlers are bound before the request goes out, so its reply finds one. Only the weekly
    // list is requested here.
    weeklyReply = link->functionList().bind("weeklyGetRankingList", [this](Json& reply) { onWeekly(reply); });
    topReply = link->functionList().bind("getTop100Rank", [this](Json& reply) { onAllTime(reply); });
    link->send({{"action", "weeklyGetRankingList"}, {"space", "user"}});
  } else {
    platform::console::print("weeklyGetRankingList: no game link");
  }
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void league::raiseBlocker() {
  // One blocker at most, so a single reset lifts it however often it was raised.
  if (!touchBlocker) touchBlocker = class_touch_blocker::create({.background = "empty"});
}

void league::onWeekly(const Json& reply) {
  Data& d = data();
  d.weeklyRankResetTimerFunction = nullptr;
  touchBlocker.reset();
  const Json result = json::getObject(reply, "result");
  // An empty list stores nothing and leaves the panels as they were, with the popup in front. The
  // blocker is already gone, so the popup can be used.
  if (json::getArray(result, "list").empty()) return showNoRanking();
  d.onlineUserList = json::getObject(result, "onlineUsers");
  panelCommander->storeWeekly(result);
  panelCommander->setViewLeague();
}

void league::onAllTime(const Json& reply) {
  Data& d = data();
  d.weeklyRankResetTimerFunction = nullptr;
  const Json result = json::getObject(reply, "result");
  d.onlineUserList = json::getObject(result, "onlineUsers");
  panelCommander->storeAllTime(result);
  panelCommander->setViewAllTime();
  // Lifted last here, so touches stay blocked until the new list is in place.
  touchBlocker.reset();
}

void league::showNoRanking() {
  // A second empty reply must not stack another popup on the first.
  if (classPopup) return;
  const LeagueTexts& words = leagueTexts(data().playerLanguage());
  classPopup = class_popup::create({.title = std::string(words.noRanking),
                                    .message = std::string(words.notRanked),
                                    .centerButtonText = std::string(words.close),
                                    .onCancel = [this] { remove(); },
                                    .background = "empty"});
}

bool league::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  // What the league opened over itself takes Escape first.
  const auto& menus = data().menus;
  if (menus.empty() || menus.back().get() != this) return false;
  // While a claim is running, Escape is swallowed without closing the screen.
  if (panelInfo && panelInfo->claiming()) return true;
  remove();
  return true;
}

void league::hide(bool hidden) {
  if (!open) return;
  if (platform::Group* own = group.get()) own->isVisible = !hidden;
  if (backdrop && backdrop->group) backdrop->group->isVisible = !hidden;
}

void league::refresh() {
  // The callback is taken out first, so remove does not report a closing; the new screen inherits
  // it. After remove this object may be gone, so only the local options are used.
  LeagueOptions options{.vezuzeraRef = vezuzeraRef,
                        .onRemoveCallback = std::exchange(onRemoveCallback, nullptr)};
  remove();
  init(std::move(options));
}

void league::remove() {
  if (!open) return;
  // Cleared first, so a callback below that calls remove again returns at once.
  open = false;
  // delistMenu can drop the last other reference, and the lines after it still use members.
  const std::shared_ptr<league> keep = shared_from_this();
  if (const std::shared_ptr<Menu> shownMap = mapScreen.lock()) shownMap->remove();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  panelInfo.reset();
  panelCommander.reset();
  if (classPopup) {
    // The popup's onCancel calls remove on this screen, so it is cut before the popup is closed
    // from here.
    classPopup->onCancel = nullptr;
    std::exchange(classPopup, nullptr)->remove();
  }
  touchBlocker.reset();
  weeklyReply = {};
  topReply = {};
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
