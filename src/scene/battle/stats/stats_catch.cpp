// The catch-chance rows of a wild foe's panel: the classic row, and the pro
// row when the player carried item 260 into the duel, counting up to each
// new chance.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/stats/stats_layout.h"

namespace {

using namespace stats_layout;

// Equal to countSteps times countStepMs (5 x 100), so the bar stops moving as the last number
// appears.
constexpr double barMs = 500;
constexpr double countStepMs = 100;
constexpr int countSteps = 5;
constexpr double unknownBelow = 5;  // a chance of 5 or less shows "?"
constexpr double catchBarX = -panelWidth / 2 + catchIconSide + 1;
constexpr const char* proItem = "260";

// The player's duel inventory holds item 260.
bool carriesPro(const DuelView& view) {
  // A missing player, inventory or entry gives false, and so does a quantity of 0.
  const Json* own = view.player();
  const Json* inventory = own != nullptr ? json::find(*own, "inventory") : nullptr;
  const Json* entry =
      inventory != nullptr && inventory->is_object() ? json::find(*inventory, proItem) : nullptr;
  return entry != nullptr && json::getNumber(*entry, "quantity") > 0;
}

}  // namespace

void stats::makeCatchRows(platform::Group& own) {
  // Set before anything is laid out, because updateCatchChance and iconRowY read it too: it
  // decides whether proRow is counted and how far down the effect icons stand.
  showPro = duelView != nullptr && carriesPro(*duelView);
  const int rows = showPro ? 2 : 1;
  const std::string divider = std::string(imageFolder) + "catch_line_" + std::to_string(rows) + ".png";
  widget::atTopLeft(platform::newImageRect(&own, divider, panelWidth, rows * catchRowStep), -panelWidth / 2,
                    catchTop - 0.5);
  if (showPro) proRow = makeCatchRow(own, "pro", catchTop);
  // Alone, the classic row stands at catchTop (8); under a pro row it moves one step down, to 15.
  classicRow = makeCatchRow(own, "classic", catchTop + (rows - 1) * catchRowStep);
}

// The row starts empty: the bar has no width, its end piece stands at the same x, and the text is
// "?" until countCatchRow gets a chance above 5.
stats::CatchRow stats::makeCatchRow(platform::Group& own, std::string_view kind, double y) {
  const std::string stem = std::string(imageFolder) + "bar_" + std::string(kind);
  const std::string icon = std::string(imageFolder) + "icon_" + std::string(kind) + ".png";
  widget::atTopLeft(platform::newImageRect(&own, icon, catchIconSide, catchIconSide), -panelWidth / 2,
                    y + 0.5);
  CatchRow row;
  row.bar = widget::atTopLeft(platform::newImageRect(&own, stem + ".png", 0, catchBarHeight), catchBarX, y);
  row.end =
      widget::atTopLeft(platform::newImageRect(&own, stem + "_end.png", 1, catchBarHeight), catchBarX, y);
  row.percent = pixel_font_box::newTextBox("font_4normal", "?",
                                           {.width = catchPercentWidth,
                                            .textAlign = pixel_font_box::Align::Right,
                                            .displayedLinesNum = 1,
                                            .layer = &own});
  row.percent->setPosition(panelWidth / 2 - 1, y + catchBarHeight / 2, 1, 0.5);
  row.percent->drawText();
  return row;
}

void stats::updateCatchChance(std::optional<double> classic, std::optional<double> pro) {
  // Both chances have to be given, even when only the classic row is shown. The bar's handle is
  // empty as long as makeCatchRows has not built the rows.
  if (!classic || !pro || !classicRow.bar) return;
  countCatchRow(classicRow, classicChance, *classic);
  if (showPro) countCatchRow(proRow, proChance, *pro);
}

// `stored` keeps the last target for the next count. `row` has to be a member such as classicRow,
// since the timer's callback holds a reference to it after this call returns.
void stats::countCatchRow(CatchRow& row, std::optional<double>& stored, double value) {
  // NaN would pass through clamp unchanged, so a value that is not finite becomes 0 first.
  value = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 100.0);
  const double previous = stored.value_or(unknownBelow);
  stored = value;
  if (value == previous) return;
  // Chances from 0 to 5 get the same width as 5, so the bar does not give away what "?" hides.
  const double width =
      std::round(catchBarWidth / 100 * std::max(value, value <= unknownBelow ? unknownBelow : 0));
  track(platform::transition::to(row.bar.get(), {.time = barMs, .width = width}));
  // Moves in the same time as the bar grows, which keeps the end piece at the bar's right edge.
  track(platform::transition::to(row.end.get(), {.time = barMs, .x = catchBarX + width}));
  row.counter = {};
  if (value <= unknownBelow) {
    row.percent->setText("?");
    return;
  }
  row.counter = platform::timer::performWithDelay(
      countStepMs,
      [&row, previous, value](const platform::TimerEvent& event) {
        // The count runs from 1 to 5, so the last step lands on the value itself: from 3 to 43 the
        // row shows 11, 19, 27, 35 and 43.
        const double shown = std::round(previous + (value - previous) * event.count / countSteps);
        row.percent->setText(tools::numberText(shown) + " %");
      },
      {.iterations = countSteps, .owner = group.get()});
}
