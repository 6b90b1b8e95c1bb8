/*
 * Shows one of two ranking lists in a scrolling box under a pair of tabs. A tab tap only raises
 * the touch blocker and sends a request; the reply must be stored first and the matching view set
 * afterwards, which tears down the old box and builds title, rows and extras anew from the stored
 * list. Each view ends by lighting the player's own row, or the first one, and the selection
 * callback passes that row on to whoever fills the card. The tab bar survives these rebuilds, as
 * do the stored list and the position.
 */
#include "menu/league/panel_commander.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "menu/league/league_texts.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "scene/world/script/script_fields.h"

using script_fields::fieldOf;

namespace {

// The entry fields that gatherCustomization copies; a field missing here never reaches the
// gathered avatar data.
constexpr std::array<const char*, 13> avatarFields{
    "body",       "hair",       "head",    "accessoires",    "clothes",
    "body_color", "hair_color", "glasses", "eye_color_left", "eye_color_right",
    "body_type",  "mimic",      "beard"};
// The weekly list starts lower than the all-time one because the countdown stands at 16, between
// the title and the rows.
constexpr double weeklyTop = 32;
constexpr double allTimeTop = 26;
constexpr double listBottom = 5;
// Room for the own row below the list: the row starts 3 under the strip's line and is 24 high,
// which leaves 2 of the 29.
constexpr double selfStrip = 29;
// Wider than the real pitch of 25 to allow for the band headers between the rows; only ownRowShift
// uses it.
constexpr double weeklyScrollPitch = 28;
constexpr const char* separatorImage = "assets/images/other/seperator_white_blue.png";

// The first position of each band and the extra gap above its rows.
struct BandStart {
  // Both gaps are totals from the top of the list, not additions to the band before.
  size_t position;
  double rowGap;
  double headerGap;
  RankBand band;
};
// Rows start 18 below their header's top, and each further band adds 21. Position 3 ends at 50 + 2
// + 18 + 24 = 94, the header of position 4 stands at 75 + 2 + 21 = 98 and its first row at 116.
// The entries must stay sorted by position, since bandAt searches from the back.
constexpr std::array<BandStart, 3> bands{
    {{1, 18, 0, RankBand::top}, {4, 39, 21, RankBand::middle}, {11, 60, 42, RankBand::low}}};

const BandStart& bandAt(size_t position) {
  // The last band that starts at or before the position wins: 10 falls in the band from 4, 11 in
  // the band from 11. Position 0 matches none and gets the first band.
  const auto later = std::find_if(bands.rbegin(), bands.rend(),
                                  [position](const BandStart& band) { return position >= band.position; });
  return later == bands.rend() ? bands.front() : *later;
}

std::string clockPart(long long value, char unit) {
  return std::to_string(value) + unit;
}

}  // namespace

namespace rank {

// Shows the two or three largest units. 90061 seconds give 1 day, 25 % 24 = 1 hour and 1501 % 60 =
// 1 minute, so "1d 1h 1m"; 3600 gives "1h 0m" and 3599 gives "59m 59s".
std::string panel_commander::countdownText(double secondsLeft, bool finished, std::string_view language) {
  // A value that does not convert to an integer counts as 0 and so reads as ended.
  const long long t = json::toInteger(std::floor(secondsLeft)).value_or(0);
  if (finished || t <= 0) return std::string(leagueTexts(language).ended);
  const long long days = t / 86400;
  const long long hours = t / 3600 % 24;
  const long long minutes = t / 60 % 60;
  if (t >= 86400) return clockPart(days, 'd') + " " + clockPart(hours, 'h') + " " + clockPart(minutes, 'm');
  if (t >= 3600) return clockPart(hours, 'h') + " " + clockPart(minutes, 'm');
  return clockPart(minutes, 'm') + " " + clockPart(t % 60, 's');
}

// Positions count from 1. The subtraction is unsigned, so 0 would wrap round to a huge offset.
double panel_commander::weeklyRowTop(size_t position) {
  return rowPitch * static_cast<double>(position - 1) + 2 + bandAt(position).rowGap;
}

double panel_commander::headerTop(size_t position) {
  return rowPitch * static_cast<double>(position - 1) + 2 + bandAt(position).headerGap;
}

// In the weekly view positions up to 3 need no shift, in the all-time view up to 4. The early
// return also keeps the unsigned subtraction below from wrapping.
double panel_commander::ownRowShift(LeagueView view, size_t k, size_t n, double h) {
  const bool weekly = view == LeagueView::weekly;
  const size_t from = weekly ? 3 : 4;
  if (k <= from) return 0;
  const double pitch = weekly ? weeklyScrollPitch : rowPitch;
  const double shift = pitch * static_cast<double>(k - (weekly ? 2 : 4));
  // Keeps the end of the list from rising above the bottom of the area. Weekly, with n = 50 and h
  // = 133, position 10 shifts by 28 * 8 = 224, while position 50 would need 1344 and is held at
  // 1400 - 133 = 1267. A list shorter than the area gives a limit of 0 or less and does not move.
  const double limit = pitch * static_cast<double>(n) - h;
  return limit <= 0 ? 0 : std::min(shift, limit);
}

// The flat fields are copied, not moved, so gathering the same entry again gives the same result.
// Absent fields are left out, and a `customization` already there is replaced.
void panel_commander::gatherCustomization(Json& entry) {
  if (!entry.is_object()) return;
  Json look = Json::object();
  for (const char* field : avatarFields)
    if (const Json* value = json::find(entry, field)) look[field] = *value;
  entry["customization"] = std::move(look);
}

std::unique_ptr<panel_commander> panel_commander::init(PanelCommanderOptions options,
                                                       platform::Group& parent) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<panel_commander> made(new panel_commander(std::move(options)));
  made->build(parent);
  return made;
}

panel_commander::~panel_commander() {
  remove();
}

void panel_commander::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  tapbar = class_tapbar::create({.categoryList = {"league", "top"},
                                 .callback = [this](const std::string& tab) { tabTapped(tab); },
                                 .buttonChain = "rank",
                                 .imageBackPath = "assets/images/gui/tap/empty",
                                 .menuType = "rank",
                                 .iconWidth = 14,
                                 .iconHeight = 14,
                                 .touchSound = "tap",
                                 .initialSelection = "league",
                                 .anchorY = 1},
                                *own);
  // The tabs stay hidden until the first view is set.
  tapbar->setVisibility(0);
}

void panel_commander::selectTab(const std::string& tab) {
  if (tab == mode) return;
  // tabTapped does not touch the buttons, so the tab is lit here when the change does not come
  // from a tap.
  if (const auto button = tapbar->tabButton.find(tab); button != tapbar->tabButton.end())
    class_button::setSelection(tapbar->buttonChain, button->second->id);
  tabTapped(tab);
}

// Asking again for the current tab does nothing. The mode changes at once, before the reply, so
// until the reply is stored `list` still holds the other tab's entries. Any name but "top" counts
// as the weekly tab.
void panel_commander::tabTapped(const std::string& tab) {
  if (tab == mode) return;
  if (callTouchBlocker) callTouchBlocker();
  const bool toTop = tab == "top";
  client::send({{"action", toTop ? "getTop100Rank" : "weeklyGetRankingList"}, {"space", "user"}});
  mode = toTop ? "top" : "league";
}

void panel_commander::storeWeekly(const Json& result) {
  list = json::getArray(result, "list");
  finished = json::getBool(result, "finished");
}

void panel_commander::storeAllTime(const Json& result) {
  list = json::getArray(result, "list");
  // A reply without this field counts as the player being listed, so no strip is drawn.
  selfInTop = json::getBool(result, "selfInTop", true);
  userTotalPrestige = fieldOf(result, "userTotalPrestige");
  userGlobalRank = fieldOf(result, "userGlobalRank");
}

void panel_commander::setViewLeague() {
  tapbar->setVisibility(1, true);
  // Must run before the rows are made, because they receive the entries as they stand in the list.
  for (Json& entry : list) gatherCustomization(entry);
  // Has to come before the new panel and before the countdown hook is set, since it clears both.
  deleteStuff();
  makePanel(weeklyTop, listBottom);
  const LeagueTexts& words = leagueTexts(data().playerLanguage());
  makeTitle(std::string(words.weeklyTop));
  countdown = pixel_font_box::newTextBox("font_5normal", "", {.layer = panel->group.get()});
  // The hook captures this panel, so deleteStuff must clear it before the countdown or the panel
  // goes. The direct call below fills the line without waiting for the first call of the hook.
  data().weeklyRankResetTimerFunction = [this] { drawCountdown(); };
  drawCountdown();
  makeHeaders();
  makeRows(LeagueView::weekly);
  // ownPosition gives 0 for a player who is not listed, which becomes the first row. With an empty
  // list setSelection then ignores the 1.
  initSelect = std::max<size_t>(ownPosition(), 1);
  // The panel has just been made, so the remembered position is applied to it again.
  setPosition(x, y, anchorX, anchorY);
  if (initSelect > 3) scrollToOwnRow(LeagueView::weekly);
  setSelection(initSelect);
}

void panel_commander::setViewAllTime() {
  tapbar->setVisibility(1, true);
  for (Json& entry : list) gatherCustomization(entry);
  deleteStuff();
  // With the strip the lower margin grows from 5 to 34, so the list ends where the strip begins.
  makePanel(allTimeTop, listBottom + (selfInTop ? 0 : selfStrip));
  if (!selfInTop) makeSelfBox();
  makeTitle(std::string(leagueTexts(data().playerLanguage()).allTimeTop));
  makeRows(LeagueView::allTime);
  initSelect = std::max<size_t>(ownPosition(), 1);
  setPosition(x, y, anchorX, anchorY);
  setSelection(initSelect);
  if (initSelect > 4) scrollToOwnRow(LeagueView::allTime);
}

void panel_commander::makePanel(double top, double bottom) {
  panel = class_box::create({.width = width,
                             .height = height,
                             .sheetImageName = "blueBoxSheet",
                             .contentBoundaries = {.up = top, .right = 1, .down = bottom, .left = 1},
                             .scrollAble = true,
                             .touchBlocker = true},
                            group.get());
}

void panel_commander::makeTitle(const std::string& text) {
  title = pixel_font_box::newTextBox("font_7normal_outlined", text,
                                     {.displayedLinesNum = 1, .layer = panel->group.get()});
  title->setPosition(width / 2, 1, 0.5, 0);
  title->drawText();
}

void panel_commander::drawCountdown() {
  // The all-time view has no countdown line.
  if (!countdown) return;
  const Data& d = data();
  const double left = d.nextMondayTimestamp - json::getNumber(d.currentTime, "timestamp");
  countdown->setText(inBlack(countdownText(left, finished, d.playerLanguage())));
  countdown->setPosition(width / 2, 16, 0.5, 0);
  countdown->drawText();
}

void panel_commander::makeHeaders() {
  ::scrollView& view = *panel->scrollView;
  platform::Group* layer = platform::newGroup(nullptr);
  // 2 for the panel's side borders and 8 for a margin of 4 on either side: a panel 120 wide has
  // rows of 110.
  const double rowWidth = width - 2 - 8;
  for (const BandStart& band : bands) {
    // A band without entries gets no header: 3 entries show only the first, 4 to 10 show two, and
    // an empty list shows none.
    if (band.position > list.size()) break;
    const double top = headerTop(band.position);
    separator(*layer, 4, top - 2, rowWidth);
    headers.push_back(rewards_box::create(
        {.rewards = bandRewards(data().rankRewards, band.band), .x = 4, .y = top, .width = rowWidth},
        *layer));
    separator(*layer, 4, top + 14 + 1, rowWidth);
  }
  view.insert(*layer);
}

void panel_commander::separator(platform::Group& parent, double left, double top, double lineWidth) const {
  widget::atTopLeft(platform::newImageRect(&parent, separatorImage, lineWidth, 1), left, top);
}

void panel_commander::makeRows(LeagueView view) {
  const bool weekly = view == LeagueView::weekly;
  const double rowWidth = width - 2 - 8;
  // The weekly bands' gaps lengthen the list beyond the even pitch.
  const double gaps = weekly && !list.empty() ? bandAt(list.size()).rowGap : 0;
  // The band gap of the last row goes into the row height, so the scroll area reaches the rows
  // that the headers push down: with 11 entries the height is 24 + 60 = 84.
  box.show(*panel->scrollView, list.size(),
           {.x = 4, .top = 0, .width = rowWidth, .rowHeight = rowHeight + gaps, .step = rowPitch},
           [this, weekly](size_t i, platform::Group& layer) {
             return makeRow(i, layer, weekly ? weeklyRowTop(i + 1) : rowPitch * static_cast<double>(i));
           });
}

std::unique_ptr<user_box> panel_commander::makeRow(size_t index, platform::Group& layer, double top) {
  const Json& entry = list[index];
  auto row = user_box::create({.x = 4,
                               .y = top,
                               .width = width - 2 - 8,
                               .height = rowHeight,
                               .contactsData = entry,
                               .userId = fieldOf(entry, "user_id"),
                               .index = index + 1,
                               .onTouch = [this, index] { setSelection(index + 1); },
                               .prestige = json::getNumber(entry, "prestige_points")},
                              layer, panel->scrollView.get());
  // A row made after the selection was set still comes out lit. The index counts from 0, `lit`
  // from 1.
  row->setSelection(index + 1 == lit);
  return row;
}

void panel_commander::makeSelfBox() {
  const Data& d = data();
  // The own player is not in the list here, so an entry is put together from the local player data
  // in the shape the row expects.
  Json own = json::getObject(d.playerData, "customization");
  own["user_name"] = json::getString(json::getObject(d.playerData, "misc"), "user_name");
  const double stripTop = height - listBottom - selfStrip;
  platform::Group* panelGroup = panel->group.get();
  separator(*panelGroup, 1, stripTop, width - 2);
  // The strip hangs in the panel's group, not in the scrolled content, so it stays put. The extra
  // 1 is the content's left border, which lines it up with the list rows.
  selfBox = user_box::create({.x = 4 + 1,
                              .y = stripTop + 3,
                              .width = width - 2 - 8,
                              .height = rowHeight,
                              .contactsData = std::move(own),
                              .userId = ownUserId(),
                              .index = userGlobalRank,
                              .prestige = json::asNumber(userTotalPrestige).value_or(0),
                              .showRight = true},
                             *panelGroup);
  selfBox->setOnlineStatus(true);
}

size_t panel_commander::ownPosition() const {
  const Json own = ownUserId();
  for (size_t i = 0; i < list.size(); ++i)
    if (sameUser(fieldOf(list[i], "user_id"), own)) return i + 1;
  return 0;
}

void panel_commander::scrollToOwnRow(LeagueView view) {
  ::scrollView& listView = *panel->scrollView;
  // Needs initSelect and the finished rows, so both are set before the call.
  const double shift = ownRowShift(view, initSelect, list.size(), listView.window().height);
  if (shift <= 0) return;
  // After the list has measured its rows.
  const platform::Handle<::scrollView> handle(&listView);
  // The view may be gone when the timer fires, so the callback goes through a handle instead of a
  // pointer. The offset is negative because the content moves up.
  scrollStart = platform::timer::performWithDelay(2, [handle, shift](const platform::TimerEvent&) {
    if (::scrollView* shown = handle.get()) shown->scrollToPosition({.y = -shift, .time = 0});
  });
}

double panel_commander::listOffset() const {
  return panel && panel->scrollView ? panel->scrollView->getContentPosition().y : 0;
}

// Positions outside the list are ignored and leave the old selection standing.
void panel_commander::setSelection(size_t position) {
  if (position == 0 || position > box.size()) return;
  // Set before the rows are touched, because makeRow reads it.
  lit = position;
  for (size_t i = 0; i < box.size(); ++i)
    if (box[i]) box[i]->setSelection(i + 1 == position);
  // The loop skips empty slots, so the chosen row is fetched and lit separately before it goes to
  // the callback.
  user_box& row = box.at(position - 1);
  row.setSelection(true);
  if (onSelection) onSelection(row);
}

// The values are stored because each view makes a new panel and places it with them. Before the
// first view there is only the tab bar, whose bottom edge stands on the panel's top edge.
void panel_commander::setPosition(double atX, double atY, double fractionX, double fractionY) {
  x = atX;
  y = atY;
  anchorX = fractionX;
  anchorY = fractionY;
  const double left = atX - width * fractionX;
  const double top = atY - height * fractionY;
  if (panel) panel->setPosition(left, top);
  tapbar->setPosition(left, top, 0, 1);
}

void panel_commander::removeBoxes() {
  box.clear();
  lit = 0;
}

// The timer and the hook go first, since they reach into the view and the countdown; the panel
// goes last because the texts and rows stand in its group. The list, the mode and the tabs stay
// for the next view.
void panel_commander::deleteStuff() {
  scrollStart = {};
  data().weeklyRankResetTimerFunction = nullptr;
  title.reset();
  countdown.reset();
  removeBoxes();
  selfBox.reset();
  headers.clear();
  panel.reset();
}

// Also runs from the destructor, so a second call must find nothing left to remove.
void panel_commander::remove() {
  deleteStuff();
  tapbar.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

}  // namespace rank
