/*
 * Reads an evo's record and its species into plain values that the view can draw, without touching
 * a display object. plan() settles how many levels and which candy rows there are; the Plan then
 * turns level numbers into band numbers, and bandTop() turns those into y positions. rowNodes()
 * resolves the column of each node's parent, which linkOf() needs to choose a link. Nothing is
 * stored between calls, so a changed record needs a new plan. Nodes and candies that do not fit
 * are reported on the console and skipped.
 */
#include "menu/mon_detail/growth_tree.h"

#include <algorithm>
#include <array>
#include <climits>

#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "platform/console.h"

namespace growth_tree {
namespace {

constexpr double firstBandTop = 4;
// The last level before each candy row, not the level evolved to: the row after level 5 goes with
// an evo_at of 6.
constexpr int firstEvolutionLevel = 5;
constexpr int secondEvolutionLevel = 9;

std::optional<long long> integerAt(const Json& table, long long index) {
  const Json* entry = entryAt(table, index);
  return entry != nullptr ? json::asInteger(*entry) : std::nullopt;
}

// Forms count from 1, and an evolution's number is also the form it starts from, so candyRow()
// passes the evolution straight in. A form outside the list gives nullptr.
const Json* formSpecies(const Json& species, int form) {
  const std::vector<Json> forms = json::asList(json::getArray(species, "evo_forms"));
  return form >= 1 && static_cast<size_t>(form) <= forms.size() ? evo_records::species(forms[form - 1])
                                                                : nullptr;
}

// The evo stands ready to leave that species: one level below its evo_at, its level full.
bool readyToLeave(const Json& evo, const Json* species) {
  if (species == nullptr || !json::has(*species, "evo_at")) return false;
  // The test for next > 0 keeps a record whose xp and next_lvl are both 0 from counting as full.
  const double next = json::getNumber(evo, "next_lvl");
  return json::getInt(evo, "lvl") == json::getInt(*species, "evo_at") - 1 && next > 0 &&
         json::getNumber(evo, "xp") == next;
}

// The species says which candies are wanted and the record which ones are in place. Without a
// species the list is empty.
std::vector<Candy> candiesOf(const Json& evo, const Json* species, int slots) {
  const Json wanted = species != nullptr ? json::getArray(*species, "evo_slots") : Json::array();
  const Json inRecord = json::getArray(evo, "evo_slots");
  std::vector<Candy> candies;
  json::forEachIndexed(wanted, [&](long long slot, const Json& item) {
    const auto id = json::asInteger(item);
    if (!id) return;
    // The view uses the slot number to index the backs it drew for the row, so a slot past the end
    // must not get through.
    if (slot > slots) {
      platform::console::print("Growth view: candy slot " + std::to_string(slot) + " beyond the row's " +
                               std::to_string(slots) + " skipped");
      return;
    }
    // An empty slot, or one holding another candy, compares unequal and counts as not inserted.
    candies.push_back({static_cast<int>(slot), *id, integerAt(inRecord, slot) == id});
  });
  return candies;
}

CandyRow candyRow(const Json& evo, const Json& species, int evolution, bool evolutionPending) {
  CandyRow row{.evolution = evolution,
               .afterLevel = evolution == 1 ? firstEvolutionLevel : secondEvolutionLevel,
               .slots = evolution == 1 ? 4 : 6};
  const long long level = json::getInt(evo, "lvl");
  const bool full = json::getNumber(evo, "xp") >= json::getNumber(evo, "next_lvl");
  // At level 5 with xp 80 of 100 the first row is locked, and at 100 of 100 it is open. A waiting
  // notification keeps it locked at level 5 even then, so the view has a lock to open in its
  // animation.
  row.locked = level < row.afterLevel || (level == row.afterLevel && (!full || evolutionPending));
  const Json* from = formSpecies(species, evolution);
  // A row above the current level exists just for the closing after an evolution, and it needs its
  // candies to fade them out.
  if (json::has(evo, "evo_slots") && (level > row.afterLevel || readyToLeave(evo, from)))
    row.candies = candiesOf(evo, from, row.slots);
  return row;
}

}  // namespace

// Band 1 starts at 4, band 3 at 50.
double bandTop(int band) {
  return firstBandTop + bandStep * (band - 1);
}

const Json* entryAt(const Json& table, long long index) {
  // Must come before the casts to size_t, which would turn a negative index into a huge one.
  if (index < 1) return nullptr;
  const Json* entry = nullptr;
  if (table.is_array() && static_cast<size_t>(index) <= table.size())
    entry = &table[static_cast<size_t>(index) - 1];
  else if (table.is_object())
    entry = json::find(table, std::to_string(index));
  // Null counts as absent, so the padding written by setEntry() reads as empty slots.
  return entry != nullptr && !entry->is_null() ? entry : nullptr;
}

void setEntry(Json& table, long long index, Json value) {
  if (index < 1) return;
  if (table.is_object()) {
    table[std::to_string(index)] = std::move(value);
    return;
  }
  // A value that is neither list nor object is replaced by an empty list. Writing entry 3 into
  // that gives null, null, value, which keeps the position equal to the index.
  if (!table.is_array()) table = Json::array();
  while (table.size() < static_cast<size_t>(index)) table.push_back(nullptr);
  table[static_cast<size_t>(index) - 1] = std::move(value);
}

// Empty when there is no growth, no entry for the level or no integer in it.
std::optional<long long> learnedAt(const Json& evo, int level) {
  const Json* growth = json::find(evo, "growth");
  const Json* entry = growth != nullptr ? entryAt(*growth, level) : nullptr;
  return entry != nullptr ? json::asInteger(*entry) : std::nullopt;
}

std::vector<Node> rowNodes(const Json& row, const Json* parentRow, int level) {
  std::vector<Node> nodes;
  int index = 0;
  for (const Json* record : json::listed(row)) {
    // Counted before the column check, so a skipped node leaves a gap and the others keep the
    // index that requests name.
    ++index;
    const long long column = json::getInt(*record, "boxPosition");
    if (column < 1 || column > 3) {
      platform::console::print("Growth view: level " + std::to_string(level) + " node " +
                               std::to_string(index) + " has no column 1 to 3 (" +
                               mon_detail_text::field(*record, "boxPosition") + ")");
      continue;
    }
    Node node{.record = *record,
              .index = index,
              .column = static_cast<int>(column),
              .centerLine = json::getBool(*record, "centerLine")};
    const Json* connection = json::find(*record, "connection");
    // A connection is the parent's position in the row above, not its column. Connection 2 with a
    // second node at boxPosition 3 gives parentColumn 3. A connection that is no integer becomes
    // 0, which entryAt() answers with nullptr.
    const Json* parent = parentRow != nullptr && connection != nullptr
                             ? entryAt(*parentRow, json::asInteger(*connection).value_or(0))
                             : nullptr;
    const long long parentColumn = parent != nullptr ? json::getInt(*parent, "boxPosition") : 0;
    // A parent outside the three columns leaves parentColumn empty, and the node is drawn without
    // a link.
    if (parentColumn >= 1 && parentColumn <= 3) node.parentColumn = static_cast<int>(parentColumn);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

bool isAbilityRow(const Json& row) {
  const std::vector<const Json*> nodes = json::listed(row);
  return !nodes.empty() && json::getString(*nodes.back(), "type") == "ability";
}

// The order of the tests matters: a centre-line node in column 1 under a parent in column 1 is
// CenterLeft, not Straight. A centre-line node in column 2 falls through to the ordinary cases,
// and pairs that match none of them get no link.
Link linkOf(const Node& node) {
  if (!node.parentColumn) return Link::None;
  if (node.centerLine && node.column == 1) return Link::CenterLeft;
  if (node.centerLine && node.column == 3) return Link::CenterRight;
  if (node.column == *node.parentColumn) return Link::Straight;
  if (*node.parentColumn == 2 && node.column == 1) return Link::BotRight;
  if (*node.parentColumn == 2 && node.column == 3) return Link::BotLeft;
  return Link::None;
}

LinkPicture pictureOf(Link link) {
  switch (link) {
    case Link::CenterLeft:
      // Drawn 28 high, more than the band step of 23, while the two bot pictures stay at 16.
      return {"center_left_turkish_17x16.png", 17, 28};
    case Link::CenterRight:
      return {"center_right_turkish_17x16.png", 17, 28};
    case Link::Straight:
      return {"center_turkish_2x4.png", 2, 4};
    case Link::BotRight:
      return {"bot_right_turkish_17x16.png", 17, 16};
    case Link::BotLeft:
      return {"bot_left_turkish_17x16.png", 17, 16};
    case Link::None:
      break;
  }
  return {};
}

// Nodes in columns 1 and 3 give arrows at 1 and 3. If the second is a centre-line node and the
// root is in column 2, the result is 1 and 2, and later nodes are ignored.
std::vector<int> arrowColumns(const std::vector<Node>& lastRow, int rootColumn) {
  std::vector<int> columns;
  for (const Node& node : lastRow) {
    columns.push_back(node.centerLine ? rootColumn : node.column);
    if (node.centerLine) break;
  }
  return columns;
}

// With candy rows after 5 and 9, level 5 is band 5, level 6 is band 7 and level 10 is band 12. The
// strict comparison keeps a level above the row that follows it.
int Plan::bandOfLevel(int level) const {
  int band = level;
  for (const CandyRow& row : candyRows)
    if (row.afterLevel < level) ++band;
  return band;
}

// The pointer leads into candyRows and holds as long as that list is unchanged.
const CandyRow* Plan::candyRow(int evolution) const {
  const auto found = std::find_if(candyRows.begin(), candyRows.end(),
                                  [&](const CandyRow& row) { return row.evolution == evolution; });
  return found != candyRows.end() ? &*found : nullptr;
}

Plan plan(const Json& evo, bool evolutionPending, std::optional<int> afterEvolution) {
  Plan made;
  const Json* species = evo_records::speciesOf(evo);
  made.form = evo_records::form(evo);
  made.lineLength =
      species != nullptr ? static_cast<int>(json::asList(json::getArray(*species, "evo_forms")).size()) : 0;
  const Json* tree = json::find(evo, "skilltree");
  const int rows = tree != nullptr ? static_cast<int>(json::listed(*tree).size()) : 0;
  const bool threeForms = made.lineLength == 3;
  // Form 1 shows 5 levels, the middle form of three shows 9, and a last or unknown form shows all
  // the rows there are.
  const int stop =
      made.form == 1 ? firstEvolutionLevel : (made.form == 2 && threeForms ? secondEvolutionLevel : INT_MAX);
  made.levels = std::min(rows, stop);
  const long long level = json::getInt(evo, "lvl");
  for (const int evolution : {1, 2}) {
    const int after = evolution == 1 ? firstEvolutionLevel : secondEvolutionLevel;
    // A tree with fewer rows than the level before the evolution gets no candy row, and the second
    // row needs a line of three forms.
    if (species == nullptr || made.levels < after || (evolution == 2 && !threeForms)) continue;
    // A row stays while it lies ahead. Once passed it is dropped, except straight after the
    // evolution: an afterEvolution of 6 keeps the first row so that it can be seen closing.
    if (level <= after || afterEvolution == after + 1)
      made.candyRows.push_back(candyRow(evo, *species, evolution, evolutionPending));
  }
  made.scrollOffset = scrollOffset(made.lineLength, made.form, level);
  // Level and band agree here because passed candy rows are left out. Straight after an evolution
  // the number names the closing row's band, which the new level then moves into. This needs
  // candyRows filled, as bands() counts them.
  made.selectorBand = level >= 1 && level <= made.bands() ? static_cast<int>(level) : 1;
  return made;
}

double scrollOffset(int lineLength, int form, long long level) {
  static constexpr std::array<double, 7> threeForms{46.5, 69.5, 92.5, 94, 117, 140, 140};  // levels 6 to 12
  static constexpr std::array<double, 6> twoForms{23.5, 46.5, 69.5, 92.5, 94, 94};         // levels 5 to 10
  // A line of three at level 8 takes the third entry, 92.5. Levels outside the tables start
  // unscrolled.
  if (lineLength == 3 && level >= 6 && level <= 12) return threeForms[static_cast<size_t>(level - 6)];
  if (lineLength == 2 && form == 2 && level >= 5 && level <= 10)
    return twoForms[static_cast<size_t>(level - 5)];
  return 0;
}

}  // namespace growth_tree
