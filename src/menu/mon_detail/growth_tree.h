#pragma once
// What the growth view draws of an evo's skill tree, worked out from the
// record alone: the levels up to the next evolution, the candy rows with
// their lock and candies, the links between nodes, the arrows into a candy
// row, how far the list starts scrolled and where the level selector stands.
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace growth_tree {

// Bands are 23 apart from y 4; a candy band starts 1 higher and is 1 taller.
inline constexpr double bandStep = 23;
inline constexpr double bandHeight = 13;
inline constexpr double nodeSpacing = 25;  // between node columns
double bandTop(int band);

// An entry of a table indexed from 1 (a list, or an object keyed "1", "2", ...);
// nullptr when absent or null.
const Json* entryAt(const Json& table, long long index);
// Writes entry `index` of such a table, making it a list when it is neither.
void setEntry(Json& table, long long index, Json value);

// The column of the node the evo learned at that level (its `growth`), if any.
std::optional<long long> learnedAt(const Json& evo, int level);

// One node of a row, as the view places it.
struct Node {
  Json record{};
  int index = 0;   // 1-based position in its row (what requests name)
  int column = 0;  // boxPosition: 1 left, 2 centre, 3 right
  bool centerLine = false;
  std::optional<int> parentColumn{};  // the column of the node it hangs from
};

// A level's nodes, with those whose column is not 1 to 3 left out (said on the console).
std::vector<Node> rowNodes(const Json& row, const Json* parentRow, int level);
// True for a row whose last node is an ability.
bool isAbilityRow(const Json& row);

enum class Link { None, CenterLeft, CenterRight, Straight, BotRight, BotLeft };
Link linkOf(const Node& node);
// The picture of a link under "assets/images/gui/bar/", and its drawn size.
struct LinkPicture {
  std::string file;
  double width = 0;
  double height = 0;
};
LinkPicture pictureOf(Link link);

// The columns under which arrows point from the last level into its candy
// row: one per node in row order up to a centre-line node, which stands for
// a single arrow under the root's column instead.
std::vector<int> arrowColumns(const std::vector<Node>& lastRow, int rootColumn);

struct Candy {
  int slot = 0;  // 1-based
  long long itemId = 0;
  bool inserted = false;  // the record holds this candy in the slot
};

struct CandyRow {
  int evolution = 1;   // 1 follows level 5, 2 follows level 9
  int afterLevel = 5;  // the last level before it
  int slots = 4;
  bool locked = false;
  std::vector<Candy> candies{};  // none while the row shows no candies
};

struct Plan {
  int form = 0;  // 1, 2 or 3; 0 for an unknown species
  int lineLength = 0;
  int levels = 0;  // rows drawn
  std::vector<CandyRow> candyRows;
  double scrollOffset = 0;
  int selectorBand = 1;

  int bands() const { return levels + static_cast<int>(candyRows.size()); }
  // The band of a level, counting the candy rows above it.
  int bandOfLevel(int level) const;
  int bandOfCandyRow(const CandyRow& row) const { return bandOfLevel(row.afterLevel) + 1; }
  const CandyRow* candyRow(int evolution) const;
};

// The plan for an evo; `evolutionPending`: a readiness notification waits for it.
Plan plan(const Json& evo, bool evolutionPending, std::optional<int> afterEvolution);
// How far the list starts moved up so that the current level shows.
double scrollOffset(int lineLength, int form, long long level);

}  // namespace growth_tree
