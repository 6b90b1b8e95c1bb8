/*
 * Cuts box sheet images into the nine frames a panel is assembled from. Frame tables are computed
 * once from a few cell measures and found by name; a sheet request looks up its table, then builds
 * the image sheet or reuses the one cached for the same image and table. Tables and cache are
 * function statics, so both last until the program ends.
 */
#include "module/gui/box_sheets.h"

#include <map>
#include <utility>

#include "platform/console.h"

namespace box_sheets {

namespace {

using Frame = platform::ImageSheet::Frame;

// A 3 x 3 grid of square cells of `cell` pixels, starting at 1, with `gutter` pixels between them.
// Edges take the middle cell of their side; corners the outer cells.
boxSheetRecord grid(double cell, double edge, double gutter, double size) {
  // For grid(1, 1, 2, 9) the cells start at 1, 4 and 7; for grid(4, 1, 2, 15) at 1, 7 and 10. In
  // both, one pixel remains after the last cell: 10 + 4 + 1 = 15.
  const double first = 1;
  const double middle = first + cell + gutter;
  const double last = middle + edge + gutter;
  return {{{
              {middle, first, edge, cell},  // top
              {last, middle, cell, edge},   // right
              {middle, last, edge, cell},   // bottom
              {first, middle, cell, edge},  // left
              {first, first, cell, cell},   // top-left
              {last, first, cell, cell},    // top-right
              {last, last, cell, cell},     // bottom-right
              {first, last, cell, cell},    // bottom-left
              {middle, middle, edge, edge}  // centre
          }},
          size,
          size};
}

// The transparent comparator lets find() search by string_view without building a string. The map
// does not change after its creation, so pointers into it stay valid.
const std::map<std::string, boxSheetRecord, std::less<>>& tables() {
  static const std::map<std::string, boxSheetRecord, std::less<>> all = {
      {"standardBoxSheet", grid(1, 1, 2, 9)},
      {"box_notification_data", grid(4, 1, 2, 15)},
  };
  return all;
}

}  // namespace

const boxSheetRecord* find(std::string_view name) {
  const auto found = tables().find(name);
  return found == tables().end() ? nullptr : &found->second;
}

std::shared_ptr<const platform::ImageSheet> sheet(const std::string& path, std::string_view tableName) {
  const boxSheetRecord* table = find(tableName);
  if (table == nullptr) {
    platform::console::print("class_box: no box frame table \"" + std::string(tableName) +
                             "\"; using standardBoxSheet");
    // The name is replaced before the cache key is formed, so unknown names share the standard
    // table's entry. The standard table must stay in tables(), as this second lookup is not
    // checked.
    tableName = "standardBoxSheet";
    table = find(tableName);
  }
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<const platform::ImageSheet>> cache;
  // The first request for a pair inserts an empty pointer, which is then filled through this
  // reference.
  auto& cached = cache[{path, std::string(tableName)}];
  if (!cached) {
    auto made = std::make_shared<platform::ImageSheet>();
    made->path = path;
    made->frames.assign(table->frames.begin(), table->frames.end());
    made->sheetContentWidth = table->sheetContentWidth;
    made->sheetContentHeight = table->sheetContentHeight;
    cached = std::move(made);
  }
  return cached;
}

}  // namespace box_sheets
