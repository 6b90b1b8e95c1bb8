#pragma once
// The pedia's species list: the seen and caught counters over one row per
// pedia number from 1 to the highest number the player has met, gaps listed
// as blank rows.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "menu/pedia/selection_box.h"
#include "module/gui/class_box.h"
#include "module/gui/row_window.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/json.h"
#include "platform/timer.h"

// One pedia number: its species and what the player knows of it.
struct PediaEntry {
  int status = 0;       // 0 not met, 1 seen, 2 caught
  long long evoId = 0;  // 0 for a number not met
};

// The list read from the player's `pedia` (species id as text -> 1 or 2).
struct PediaIndex {
  std::vector<PediaEntry> rows;  // entry k - 1: pedia number k
  int seen = 0;                  // species seen or caught
  int caught = 0;
};

namespace pedia_index {
// Pedia numbers beyond this are not listed (a console line says so), so a
// wrong number from the server cannot make the list endless.
inline constexpr long long highestNumber = 9999;
PediaIndex of(const Json& pedia, const Json& evoCatalog);
// The status a pedia entry holds: 1 or 2, else 0.
int status(const Json& value);
// The player's status of that species in `pedia` of playerData.
int statusOf(long long evoId);
}  // namespace pedia_index

struct PanelCommanderOptions {
  double x = 0;
  double y = 0;
  double width = 100;
  double height = 170;
  double anchorX = 0;
  double anchorY = 0.5;
  std::function<void(long long evoId)> onSelection{};  // 0 for a blank row
};

class panel_commander : public PanelCommanderOptions {
 public:
  // Builds the list from `pedia` of playerData.
  static std::unique_ptr<panel_commander> init(PanelCommanderOptions options, platform::Group* parent);
  ~panel_commander();
  panel_commander(const panel_commander&) = delete;
  panel_commander& operator=(const panel_commander&) = delete;

  // Highlights row k alone and calls onSelection with its species; nothing
  // for a number outside the list.
  void setSelection(int row);
  // Selects row k (none: the first caught species) and, from row 7 on,
  // scrolls it to the place of row 1, or to the list's end when that would
  // show space beyond it. Nothing without a row to select.
  void scrollToEvo(std::optional<int> row = std::nullopt);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void remove();

  // The scroll offset that brings row k to the top, kept within the list.
  double scrollDistance(int row) const;

  std::vector<PediaEntry> pediaIndexList;
  lazy_rows<selection_box> box;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> textMonSeen;
  std::unique_ptr<pixel_font_box::TextBox> textMonCaught;
  platform::Image* seenIcon = nullptr;
  platform::Image* caughtIcon = nullptr;
  int selectedRow = 0;

 private:
  explicit panel_commander(PanelCommanderOptions options) : PanelCommanderOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeCounters(const PediaIndex& index);
  void makeRows();
  std::unique_ptr<selection_box> makeRow(size_t i, platform::Group& layer);
  double contentHeight() const;
  double rowWidth() const { return width - 2 - 2 * rowInset; }
  static constexpr double rowInset = 3;  // from the content area, which is 1 in from the box

  platform::ScopedTimer scrollStart;
};
