/*
 * Shows the best-time ranking of the surf mini-game. start() puts up only a backdrop and asks for
 * the data; the panel is built when the first reply reaches onData(), which prepares the lists and
 * shows the chosen tab. Changing tabs redraws the rows from the lists already held, without a new
 * request. Closing is refused until the reply has come or the wait has run out, and remove() drops
 * listeners, timers and reply handlers before it answers the opener and clears the display.
 */
#include "menu/surf_rank/surf_rank.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "menu/contacts/user_box.h"
#include "menu/id/id.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/script/script_fields.h"

using script_fields::fieldOf;

namespace {

constexpr double panelWidth = 130;
constexpr double panelTop = 28;
constexpr double panelBottomGap = 4;
constexpr double rowStep = 25;
constexpr double rowHeight = 24;
constexpr double scrollTime = 100;
constexpr double scrollStartDelay = 2;

// Names of the lists in the reply, also used as keys in `lists`. makeRows() draws from the two BR
// lists.
const char* const listNames[] = {"userBRRes", "topTenBRRes", "userTRes", "topTenTRes"};

Json customizationOf(const Json& customRes, const Json& userId) {
  for (const Json& look : json::asList(customRes))
    if (look.is_object() && sameUser(fieldOf(look, "user_id"), userId)) return look;
  // A player without a matching entry gets an empty object, so each prepared record has a
  // customization to read.
  return Json::object();
}

}  // namespace

std::shared_ptr<surf_rank> surf_rank::init(script_screens::SurfRankOptions options,
                                           const std::string& firstTab) {
  // start() calls shared_from_this(), so the screen must already be held by a shared_ptr.
  std::shared_ptr<surf_rank> screen(new surf_rank(std::move(options), firstTab));
  screen->start();
  return screen;
}

void surf_rank::install() {
  script_screens::slots().surfRank = [](script_screens::SurfRankOptions options) {
    init(std::move(options));
  };
}

void surf_rank::start() {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] {
                                            if (closable()) remove();
                                          }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  const auto& link = client::socket();
  if (!link) return platform::console::print("getSurfRankData: no game link");
  // Bound before the request goes out, so the answer cannot arrive without a handler.
  rankReply = link->functionList().bind("getSurfRankData", [this](Json& reply) { onData(reply); });
  link->send({{"action", "getSurfRankData"}, {"space", "user"}});
  // Running out does not close the screen, it only makes closable() true. The handler stays bound,
  // so a late answer still fills the ranking.
  waitTimer = platform::timer::performWithDelay(answerWait, [this](const platform::TimerEvent&) {
    waitedOut = true;
    platform::console::print("getSurfRankData: no answer, the ranking may be closed");
  });
}

void surf_rank::onData(const Json& reply) {
  if (!open) return;
  isOpening = false;
  waitTimer = {};
  const Json* online = json::find(reply, "onlineUsers");
  data().onlineUserList = online != nullptr && online->is_object() ? *online : Json::object();
  prepareLists(reply);
  // Built on the first reply only; a further reply refreshes the lists and redraws the rows in the
  // same panel.
  if (!panel) build();
  // showTab() takes tab names while selectedList holds list names, hence the translation: "top10"
  // belongs to "other", "userRank" to "league".
  showTab(selectedList == "top10" ? "other" : "league");
}

void surf_rank::prepareLists(const Json& reply) {
  const Json customRes = json::getArray(reply, "customRes");
  for (const char* name : listNames) {
    Json prepared = Json::array();
    for (Json record : json::asList(json::getArray(reply, name))) {
      if (!record.is_object()) continue;
      // Counts the records kept so far, not the place in the reply: entries that are not objects
      // are skipped without leaving a gap, so a record, a null and a record get ranks 1 and 2.
      record["rank"] = prepared.size() + 1;
      record["customization"] = customizationOf(customRes, fieldOf(record, "user_id"));
      prepared.push_back(std::move(record));
    }
    lists[name] = std::move(prepared);
  }
}

void surf_rank::build() {
  const Data& d = data();
  platform::Group* own = group.get();
  // The height fills the display from panelTop down to a small gap: a display 200 high gives 200 -
  // 28 - 4 = 168.
  panel = class_box::create({.width = panelWidth,
                             .height = d.displayHeight - panelTop - panelBottomGap,
                             .xPosition = d.displayCenterX,
                             .yPosition = panelTop,
                             .anchorX = 0.5,
                             .sheetImageName = "blueBoxSheet",
                             .topLeftCorner = true,
                             .contentBoundaries = {.up = 25, .right = 1, .down = 5, .left = 1},
                             .scrollAble = true,
                             .touchBlocker = true},
                            own);
  platform::Group* panelGroup = panel->group.get();
  tapbar = class_tapbar::create({.categoryList = {"league", "other"},
                                 .callback = [this](const std::string& tab) { showTab(tab); },
                                 .buttonChain = "surfRankTaps",
                                 .iconWidth = 14,
                                 .iconHeight = 14,
                                 .tapWidth = 22,
                                 .tapHeight = 20,
                                 .touchSound = "tap",
                                 .initialSelection = selectedList == "top10" ? "other" : "league",
                                 .initialAnimation = TapbarAnimation::fromLeft,
                                 .anchorY = 1},
                                *panelGroup);
  heading =
      pixel_font_box::newTextBox("font_7normal_outlined", "", {.displayedLinesNum = 1, .layer = panelGroup});
  lap = pixel_font_box::newTextBox("font_5normal", inBlack("lap"), {.layer = panelGroup});
  lap->setPosition(panelWidth / 2, 14, 0.5, 0);
  lap->drawText();
}

void surf_rank::showTab(const std::string& tab) {
  // Anything other than "other" selects the player's own ranking.
  selectedList = tab == "other" ? "top10" : "userRank";
  heading->setText(selectedList == "top10" ? "Best-time Top 10" : "Best-time");
  heading->setPosition(panelWidth / 2, 0, 0.5, 0);
  heading->drawText();
  makeRows();
}

void surf_rank::makeRows() {
  // The pending ID card answer refers to a record inside one of the rows, so its handler must be
  // gone before box.clear() frees them.
  idReply = {};  // its row goes now
  box.clear();
  noRankText.reset();
  ::scrollView& list = *panel->scrollView;
  const double rowWidth = list.window().width - 8;
  size_t ownPosition = 0;
  const Json& shown = lists[selectedList == "top10" ? "topTenBRRes" : "userBRRes"];
  for (const Json& record : shown) {
    const Json userId = fieldOf(record, "user_id");
    const long long rank = json::getInt(record, "rank", 1);
    // Counted from 1, so that 0 can mean the player is not in the list. With two rows already
    // made, the own row becomes position 3.
    if (ownPosition == 0 && sameUser(userId, ownUserId())) ownPosition = box.size() + 1;
    // box.size() is still the index of the row being made, which places it: the fourth row stands
    // at 3 * 25 = 75, and rows 24 high leave a gap of 1. The touch callback captures that index
    // because the row itself does not exist yet.
    box.push_back(surf_user_box::create({.x = 4,
                                         .y = static_cast<double>(box.size()) * rowStep,
                                         .width = rowWidth,
                                         .height = rowHeight,
                                         .contactsData = record,
                                         .userId = userId,
                                         .index = rank,
                                         .onTouch = [this, i = box.size()] { openIdCard(*box.at(i)); }},
                                        list));
  }
  // Said only under the player's own ranking; missing from the top ten is no news.
  if (selectedList == "userRank" && ownPosition == 0) {
    noRankText = pixel_font_box::newTextBox("font_5normal_box", inBlack("You have no rank yet."));
    list.insert(*noRankText->getGroup());
    noRankText->setPosition(list.window().width / 2, 12, 0.5, 0);
    noRankText->drawText();
  }
  scrollToOwnRow(selectedList == "userRank" ? ownPosition : 0);
}

double surf_rank::ownRowOffset(size_t position) const {
  // The first three positions need no scrolling, and position 0, not in the list, falls under the
  // same test.
  if (position <= 3 || box.empty()) return 0;
  // The list measures its rows a moment later: their bottom is known now.
  const double rowsBottom = static_cast<double>(box.size() - 1) * rowStep + rowHeight;
  // The lowest offset that still fills the window, or 0 when all rows fit. Twenty rows end at 19 *
  // 25 + 24 = 499, so a window 130 high gives -369.
  const double listEnd = std::min(0.0, panel->scrollView->window().height - rowsBottom);
  // Offsets are negative, so the larger one is the shorter scroll. In that list position 10 gives
  // -27.5 * 7 = -192.5, while position 20 would give -467.5 and is held at -369.
  return std::max(-positionStep * static_cast<double>(position - 3), listEnd);
}

void surf_rank::scrollToOwnRow(size_t position) {
  // After the list has measured its new rows.
  const platform::Handle<::scrollView> list(panel->scrollView.get());
  // The list is captured through a handle, so a timer that fires after the list has gone finds
  // null. The offset is worked out now, while the rows are known to match it.
  scrollStart = platform::timer::performWithDelay(
      scrollStartDelay, [list, offset = ownRowOffset(position)](const platform::TimerEvent&) {
        if (::scrollView* view = list.get()) view->scrollToPosition({.y = offset, .time = scrollTime});
      });
}

void surf_rank::openIdCard(surf_user_box& row) {
  // From the tap until the card closes, Escape must not close the ranking beneath the card.
  preventEsc = true;
  Json& record = row.contactsData();
  // The answer works on the row's record by reference, which holds only while the row lives;
  // makeRows() and remove() therefore both drop idReply before the rows.
  idReply = askIdData(row.userId, record, [this, &record] {
    const Json name = fieldOf(record, "user_name");
    record["onlineName"] =
        name.is_null() ? fieldOf(json::getObject(record, "customization"), "user_name") : name;
    // The card keeps only a weak pointer, so it neither holds the ranking alive nor touches it
    // once it has gone.
    id::init(
        {.contactData = record, .preventFriendButton = true, .onRemoveCallback = [screen = weak_from_this()] {
           if (const auto shown = screen.lock()) shown->preventEsc = false;
         }});
  });
}

bool surf_rank::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  // Returning false leaves the key unhandled, both while the data is awaited and while an ID card
  // is open.
  if (!closable() || preventEsc) return false;
  remove();
  return true;
}

void surf_rank::setPosition(double x, double y, double anchorX, double anchorY) {
  if (panel) panel->setPosition(x, y, anchorX, anchorY);
}

void surf_rank::remove() {
  if (!open) return;
  open = false;
  // delistMenu() may release the last owner, and members are still cleared after it.
  const std::shared_ptr<surf_rank> keep = shared_from_this();
  // Listeners, timers and handlers go first, so none of them can run into a half-removed screen.
  // `open` is already false when the opener is answered, so a remove() from inside that callback
  // returns at once.
  onKeyEvent.reset();
  waitTimer = {};
  scrollStart = {};
  rankReply = {};
  idReply = {};
  widget::invoke(onRemoveCallback);
  box.clear();
  noRankText.reset();
  heading.reset();
  lap.reset();
  tapbar.reset();
  panel.reset();
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
