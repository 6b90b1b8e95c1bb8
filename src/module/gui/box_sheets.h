#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/shapes.h"

// The frame tables of the box sheet images: where the nine pieces of a box lie
// in its sheet.
namespace box_sheets {

// The nine frames, in order: top, right, bottom and left edge; top-left,
// top-right, bottom-right and bottom-left corner; centre.
struct boxSheetRecord {
  std::array<platform::ImageSheet::Frame, 9> frames{};
  double sheetContentWidth = 0;
  double sheetContentHeight = 0;
};

// Frame numbers (1-based) of the pieces in a record.
enum Piece : int { top = 1, right, bottom, left, topLeft, topRight, bottomRight, bottomLeft, centre };

// The frame table of that name ("standardBoxSheet", "box_notification_data"), or nullptr.
const boxSheetRecord* find(std::string_view name);

// The sheet image at `path` cut by the named table; shared by every box that
// draws from the same image and table. An unknown table name falls back to
// "standardBoxSheet" and says so on the console.
std::shared_ptr<const platform::ImageSheet> sheet(const std::string& path, std::string_view tableName);

}  // namespace box_sheets
