/*
 * Turns the player's pedia into rows ordered by pedia number and draws them in a scrolling box
 * under two counters. The index is computed once, in build(), and its rows are kept because rows
 * are made and selected from them later. The box has to exist before the counters and rows, which
 * are put into its scroll view. A selection passes through setSelection(), which scrollToEvo()
 * also uses before it starts its delayed scroll.
 */
#include "menu/pedia/panel_commander.h"

#include <algorithm>
#include <string>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"

namespace {

constexpr double rowHeight = 26;
constexpr double rowStep = 28;
constexpr double firstRowTop = 22;
constexpr int rowsInView = 6;
constexpr double scrollTime = 800;
// The list measures its rows 1 ms after they go in and puts its view back
// where it was; a scroll started before that would be undone.
constexpr double scrollStartDelay = 2;
constexpr std::string_view unknownName = ". . .";

}  // namespace

namespace pedia_index {

int status(const Json& value) {
  const auto number = json::asInteger(value);
  return number && (*number == 1 || *number == 2) ? static_cast<int>(*number) : 0;
}

int statusOf(long long evoId) {
  const Json* pedia = json::find(data().playerData, "pedia");
  const Json* met = pedia ? json::find(*pedia, std::to_string(evoId)) : nullptr;
  return met ? status(*met) : 0;
}

PediaIndex of(const Json& pedia, const Json& evoCatalog) {
  PediaIndex index;
  if (!pedia.is_object()) return index;
  for (const auto& [key, value] : pedia.items()) {
    const int met = status(value);
    if (met == 0) continue;
    // Counted before the catalog is consulted, so a species without a usable pedia number still
    // shows in the counters though it gets no row.
    ++index.seen;
    if (met == 2) ++index.caught;
    const auto evoId = json::asInteger(Json(key));
    const Json* entry = evoId ? evo_records::byId(evoCatalog, Json(*evoId)) : nullptr;
    const auto number =
        entry ? json::asInteger(json::find(*entry, "evo_index") ? (*entry)["evo_index"] : Json())
              : std::nullopt;
    if (!number || *number < 1) continue;
    if (*number > highestNumber) {
      platform::console::print("Pedia number out of range: " + std::to_string(*number));
      continue;
    }
    // Grows to the highest number met so far, and the added entries start with status 0. Numbers 3
    // and then 7 give seven rows, with 1, 2, 4, 5 and 6 left blank.
    if (index.rows.size() < static_cast<size_t>(*number)) index.rows.resize(static_cast<size_t>(*number));
    PediaEntry& row = index.rows[static_cast<size_t>(*number) - 1];
    // When two species share a number, the higher status takes the row; on a tie the one read
    // first keeps it.
    if (met > row.status) row = {met, *evoId};
  }
  return index;
}

}  // namespace pedia_index

std::unique_ptr<panel_commander> panel_commander::init(PanelCommanderOptions options,
                                                       platform::Group* parent) {
  std::unique_ptr<panel_commander> made(new panel_commander(std::move(options)));
  made->build(parent);
  return made;
}

panel_commander::~panel_commander() {
  remove();
}

void panel_commander::build(platform::Group* parent) {
  const Data& d = data();
  const PediaIndex index = pedia_index::of(json::getObject(d.playerData, "pedia"), d.evoCatalog);
  pediaIndexList = index.rows;
  back = class_box::create({.width = width,
                            .height = height,
                            .xPosition = x,
                            .yPosition = y,
                            .anchorX = anchorX,
                            .anchorY = anchorY,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {.up = 5, .right = 1, .down = 5, .left = 1},
                            .scrollAble = true,
                            .touchBlocker = true},
                           parent);
  makeCounters(index);
  makeRows();
}

void panel_commander::makeCounters(const PediaIndex& index) {
  ::scrollView& list = *back->scrollView;
  const double middle = list.window().width / 2;
  const auto counter = [&](const std::string& iconPath, int count, double left, platform::Image*& icon) {
    icon = platform::newImageRect(nullptr, iconPath, 14, 14);
    icon->anchorX = icon->anchorY = 0;
    icon->x = left;
    icon->y = 1;
    list.insert(*icon);
    // The count starts 16 from the icon's left edge, which leaves a gap of 2 after the 14 wide
    // icon.
    auto text = pixel_font_box::newTextBox("font_7normal_outlined", std::to_string(count),
                                           {.textAlign = pixel_font_box::Align::Left});
    list.insert(*text->getGroup());
    text->setPosition(left + 16, 8, 0, 0.5);
    text->drawText();
    return text;
  };
  textMonSeen =
      counter("assets/images/gui/icon/button/evo_seen_14x14.png", index.seen, middle - 38, seenIcon);
  textMonCaught =
      counter("assets/images/gui/icon/button/evo_catched.png", index.caught, middle + 4, caughtIcon);
}

void panel_commander::makeRows() {
  box.show(*back->scrollView, pediaIndexList.size(),
           {.x = rowInset, .top = firstRowTop, .width = rowWidth(), .rowHeight = rowHeight, .step = rowStep},
           [this](size_t i, platform::Group& layer) { return makeRow(i, layer); });
}

std::unique_ptr<selection_box> panel_commander::makeRow(size_t i, platform::Group& layer) {
  const PediaEntry& entry = pediaIndexList[i];
  // A blank row looks up no species and falls back to the unknown name and sprite 0.
  const Json* species = entry.status > 0 ? evo_records::species(Json(entry.evoId)) : nullptr;
  const int row = static_cast<int>(i) + 1;
  auto made = selection_box::create(
      {.evoId = entry.evoId,
       .index = row,
       .name = species ? json::getString(*species, "evo_name") : std::string(unknownName),
       .caughtStatus = entry.status,
       .spriteId = species ? json::getInt(*species, "sprite_id") : 0,
       .x = rowInset,
       .y = firstRowTop + rowStep * static_cast<double>(i),
       .width = rowWidth(),
       .height = rowHeight,
       .onTouch = [this, row] { setSelection(row); }},
      *back->scrollView, layer);
  // A row can be made after a selection was set, so it takes its highlight from selectedRow rather
  // than waiting for the next setSelection().
  made->setSelection(row == selectedRow);
  return made;
}

void panel_commander::setSelection(int row) {
  if (row < 1 || static_cast<size_t>(row) > box.size()) return;
  // Entries of box may be null, so just the rows that exist are updated here; makeRow() gives the
  // others their state.
  for (size_t i = 0; i < box.size(); ++i)
    if (box[i]) box[i]->setSelection(static_cast<int>(i) + 1 == row);
  selectedRow = row;
  if (onSelection) onSelection(pediaIndexList[static_cast<size_t>(row) - 1].evoId);
}

double panel_commander::contentHeight() const {
  if (pediaIndexList.empty()) return firstRowTop;
  // The last row adds its height without the gap of 2 below it: ten rows give 22 + 28 * 9 + 26 =
  // 300.
  return firstRowTop + rowStep * static_cast<double>(pediaIndexList.size() - 1) + rowHeight;
}

// With a window 160 high and ten rows, row 7 asks for 28 * 6 = 168, but 168 + 160 passes the
// content height of 300, so the result is 300 - 160 = 140. With twenty rows the content is 580
// high and 168 stands. Content shorter than the window gives 0.
double panel_commander::scrollDistance(int row) const {
  if (row <= rowsInView || !back) return 0;
  const double visible = back->scrollView->window().height;
  const double distance = rowStep * (row - 1);
  if (distance + visible <= contentHeight()) return distance;
  return std::max(0.0, contentHeight() - visible);
}

void panel_commander::scrollToEvo(std::optional<int> row) {
  if (!row) {
    const auto caught = std::find_if(pediaIndexList.begin(), pediaIndexList.end(),
                                     [](const PediaEntry& entry) { return entry.status == 2; });
    if (caught == pediaIndexList.end()) return;
    row = static_cast<int>(caught - pediaIndexList.begin()) + 1;
  }
  setSelection(*row);
  const double distance = scrollDistance(*row);
  if (distance <= 0 || !back) return;
  // The callback holds a handle instead of a plain pointer, so it does nothing if the scroll view
  // has gone before the timer fires.
  const platform::Handle<::scrollView> list(back->scrollView.get());
  scrollStart =
      platform::timer::performWithDelay(scrollStartDelay, [list, distance](const platform::TimerEvent&) {
        // The offset is negative because the content moves up to bring a lower row into view.
        if (::scrollView* view = list.get()) view->scrollToPosition({.y = -distance, .time = scrollTime});
      });
}

void panel_commander::setPosition(double toX, double toY, double toAnchorX, double toAnchorY) {
  x = toX;
  y = toY;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (back) back->setPosition(x, y, anchorX, anchorY);
}

void panel_commander::remove() {
  // The pending scroll is dropped first. Rows, texts and icon pointers follow while back still
  // holds the scroll view they were put into, and back goes last.
  scrollStart.reset();
  box.clear();
  textMonSeen.reset();
  textMonCaught.reset();
  seenIcon = caughtIcon = nullptr;
  back.reset();
}
