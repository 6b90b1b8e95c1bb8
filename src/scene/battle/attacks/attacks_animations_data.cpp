// The attack sprites' table: sheets and their layouts, the placement rows,
// offsets and rotations, and the sequences that are not plain runs.
#include <map>
#include <numeric>
#include <sstream>

#include "scene/battle/attacks/attacks_animations.h"

namespace attacks_animations {
namespace {

using M = Mirroring;

// Builds the sprite table from compact rows. table() splits each row's name list and has made()
// join the row with the sprite's file, sheet layout, offsets and sequence; entry() then indexes
// the finished table by name. The sprite name is the key that ties the lists together, so it must
// be spelt alike in the rows, the offsets, the fixed sequences and the layout and file choices.
// Table and index are built on first use and not changed afterwards, so pointers to entries stay
// good for the whole run.
enum Layout { small, spark96, small96, big9, big6, big4 };

// Sprites sharing a row are named in one space-separated list.
struct Row {
  // A name belongs in one row only: a second would add another entry to the table, and entry()
  // would find the later one.
  const char* names;
  double ms;
  int layer;
  double travel;
  Mirroring mirroring;
};
constexpr Row rows[] = {
    {"furyattack", 300, 1, 0, M::none},
    {"pecking", 300, 1, 0, M::horizontal},
    {"tempokick", 300, 1, 500, M::horizontal},
    {"backstab", 300, 1, 800, M::horizontal},
    {"hit", 300, 2, 0, M::both},
    {"gargoylescurse twinray", 400, 1, 100, M::horizontal},
    {"tailswipe", 400, 1, 300, M::horizontal},
    {"doubleslash lash seedshot", 400, 1, 400, M::horizontal},
    {"reserves", 400, 2, -1, M::none},
    {"electricwave2", 400, 2, 0, M::horizontal},
    {"spikyskin", 400, 2, 0, M::none},
    {"spark", 400, 2, 60, M::horizontal},
    {"crush horndrill wallbreaker", 500, 1, 0, M::horizontal},
    {"detect2", 500, 2, 0, M::both},
    {"electriccharge electricwave guillotine", 500, 2, 0, M::horizontal},
    {"sting toxicsting", 500, 2, 60, M::both},
    {"dig earthtomb earthtomb_reverse", 600, 1, 0, M::none},
    {"plasmabeam", 600, 1, 0, M::horizontal},
    {"swiftattack", 600, 1, 200, M::horizontal},
    {"aerialslash wingattack", 600, 1, 250, M::both},
    {"cubicsmash firesneeze", 600, 1, 300, M::both},
    {"watershuriken", 600, 1, 400, M::horizontal},
    {"windsweep", 600, 1, 600, M::horizontal},
    {"bite devour", 600, 2, 0, M::horizontal},
    {"spore sweetscent", 600, 2, 0, M::none},
    {"tornado", 700, 1, 700, M::horizontal},
    {"bubblebeam shovelstrike sneakattack", 700, 1, 800, M::horizontal},
    {"strangle", 700, 2, 0, M::horizontal},
    {"bodyslam dash", 700, 2, 300, M::horizontal},
    {"howl", 800, 1, -1, M::horizontal},
    {"detect1 windblow", 800, 1, 800, M::both},
    {"rapidspin", 800, 1, 800, M::horizontal},
    {"heatup infestation shielding", 800, 2, -1, M::none},
    {"lightningstrike", 800, 2, 0, M::none},
    {"doubleleech", 800, 2, 40, M::horizontal},
    {"ringoffire", 900, 1, -1, M::none},
    {"rootknot wrap", 900, 2, -1, M::none},
    {"fogbomb growth", 900, 2, 0, M::none},
    {"sonicbeam", 1000, 1, 1000, M::horizontal},
    {"explosivesting", 1000, 2, 0, M::horizontal},
    {"waterbarrier", 1200, 1, -1, M::none},
    {"rollon", 1200, 1, 300, M::horizontal},
    {"buzz", 1200, 2, -1, M::both},
    {"sundance", 1200, 2, 0, M::none},
    {"lifeleech", 1200, 2, 40, M::horizontal},
};

struct Offsets {
  const char* names;
  Pair y;
  Pair x;
  std::optional<Pair> rotation;
};
// In each pair the first value is for the own evo and the second for the opponent's. A sprite
// missing here keeps zero offsets and no rotation.
const Offsets offsets[] = {
    {"backstab bubblebeam shovelstrike sneakattack", {8, 0}, {0, 0}, {}},
    {"bite devour", {10, 0}, {0, 0}, {}},
    {"bodyslam dash", {12, 8}, {0, 0}, {}},
    {"detect1", {0, 0}, {20, -10}, {}},
    {"dig", {6, 6}, {0, 0}, {}},
    {"doubleleech lifeleech", {0, 0}, {16, -12}, {}},
    {"earthtomb", {-10, 0}, {46, 0}, {}},
    {"earthtomb_reverse", {-10, 2}, {-51, -36}, {}},
    {"electricwave2", {-10, -10}, {0, 0}, {}},
    {"explosivesting", {10, 10}, {10, -10}, Pair{0, -65}},
    {"firesneeze", {0, 0}, {20, 0}, {}},
    {"gargoylescurse", {20, 20}, {30, -30}, Pair{4, -35}},
    {"howl", {0, 0}, {20, -20}, Pair{0, -10}},
    {"lightningstrike", {-6, -6}, {0, 0}, {}},
    {"pecking", {10, 6}, {20, -10}, Pair{20, -60}},
    {"plasmabeam twinray", {10, 10}, {40, -30}, Pair{4, -35}},
    {"ringoffire", {6, 3}, {0, 0}, {}},
    {"rootknot", {2, 0}, {0, 0}, {}},
    {"sonicbeam", {0, 0}, {20, -20}, Pair{-10, -27}},
    {"spark", {0, 0}, {20, -20}, {}},
    {"spikyskin", {16, 0}, {0, 0}, {}},
    {"sting toxicsting", {0, 2}, {10, -8}, Pair{10, 0}},
    {"tempokick", {0, 0}, {0, 0}, Pair{0, -45}},
    {"waterbarrier", {0, 6}, {20, -8}, {}},
    {"windblow", {0, 0}, {0, 0}, Pair{5, 15}},
    {"windsweep", {0, 0}, {0, 0}, Pair{15, -50}},
};

std::vector<int> run(int from, int to) {
  // Both ends count, so run(4, 12) gives nine frames. The end must not lie more than one below the
  // start, or the unsigned size becomes huge.
  std::vector<int> frames(static_cast<size_t>(to - from + 1));
  std::iota(frames.begin(), frames.end(), from);
  return frames;
}
std::vector<int> repeat(int frame, int times) {
  return std::vector<int>(static_cast<size_t>(times), frame);
}
std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The fixed sequences; every other sprite plays its layout's frames once in order.
const std::map<std::string, std::vector<int>, std::less<>>& fixedSequences() {
  static const std::map<std::string, std::vector<int>, std::less<>> fixed = [] {
    const std::vector<int> bite = {1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1};
    // 3 + 3 + 13 + 9 = 28 steps; over the 700 ms of the "bodyslam dash" row that is 25 ms a step.
    // Repeating a frame is how a sequence holds a picture, as the steps share the duration evenly.
    const std::vector<int> dash = joined({repeat(14, 3), run(1, 3), repeat(14, 13), run(4, 12)});
    // Frame 9 is shown six times in a row, once from the run and five times more, so the last
    // picture stays for 6 of the 14 steps.
    const std::vector<int> tomb = joined({run(1, 9), repeat(9, 5)});
    // The frame numbers must lie within the sprite's layout: "dig" stops at 4 because its sheet
    // has four frames. A sequence may also leave frames out, as "electricwave" does with the sixth
    // of its sheet.
    return std::map<std::string, std::vector<int>, std::less<>>{
        {"hit", run(1, 10)},
        {"bite", bite},
        {"devour", bite},
        {"dash", dash},
        {"bodyslam", dash},
        {"swiftattack", joined({{14, 1, 2, 3, 14, 14, 14}, run(4, 12)})},
        {"tailswipe", run(1, 6)},
        {"rollon", joined({{1, 2, 1, 3, 1, 4, 1, 5}, repeat(1, 17), run(6, 15), {15}})},
        {"dig", {1, 2, 3, 4, 4, 4, 4, 4}},
        {"earthtomb", tomb},
        {"earthtomb_reverse", tomb},
        {"electricwave", run(1, 5)},
        {"electricwave2", run(1, 4)},
        {"lightningstrike", run(1, 9)},
        {"spark", run(1, 7)},
        {"plasmabeam", {1, 2, 3, 4, 5, 4, 5, 4}}};
  }();
  return fixed;
}

// The value returned is used as an index into layouts(), so the enum and that list must keep the
// same order.
Layout layoutOf(std::string_view name) {
  if (name == "spark") return spark96;
  if (name == "dig" || name == "electriccharge") return small96;
  if (name == "earthtomb" || name == "earthtomb_reverse" || name == "lightningstrike") return big9;
  if (name == "electricwave" || name == "plasmabeam") return big6;
  if (name == "electricwave2" || name == "gargoylescurse") return big4;
  return small;
}

// Three sprites borrow another's sheet.
std::string fileOf(const std::string& name) {
  // Borrowing a file does not bring the sequence along: "backstab" plays all 15 frames of hit.png,
  // while "hit" itself plays the first ten.
  if (name == "bodyslam") return "dash.png";
  if (name == "backstab") return "hit.png";
  if (name == "doubleleech") return "lifeleech.png";
  return name + ".png";
}

std::vector<std::string> namesOf(const char* list) {
  std::istringstream words(list);
  std::vector<std::string> names;
  // Reading by words skips any run of spaces and ends at the end of the text; an empty list gives
  // no names.
  for (std::string name; words >> name;) names.push_back(name);
  return names;
}

SpriteEntry made(const std::string& name, const Row& row) {
  SpriteEntry sprite{
      .name = name,
      .file = fileOf(name),
      .layout = layouts().at(layoutOf(name)),
      .row = {.duration = row.ms, .layer = row.layer, .travel = row.travel, .mirroring = row.mirroring}};
  // Whole names are compared, since "sting" is also part of "toxicsting" and "explosivesting". The
  // search does not stop at a match, so the last row listing a name would win.
  for (const Offsets& o : offsets)
    for (const std::string& listed : namesOf(o.names))
      if (listed == name) {
        sprite.row.yOffset = o.y;
        sprite.row.xOffset = o.x;
        sprite.row.rotation = o.rotation;
      }
  const auto fixed = fixedSequences().find(name);
  // Without a fixed sequence the length follows the layout: a sprite on the small layout plays
  // frames 1 to 15.
  sprite.sequence = fixed != fixedSequences().end() ? fixed->second : run(1, sprite.layout.frames);
  return sprite;
}

}  // namespace

const std::vector<SheetLayout>& layouts() {
  // Frame size, frame count, sheet width and height. They must agree: 240 / 80 = 3 columns by 400
  // / 80 = 5 rows makes the 15 frames of the first.
  static const std::vector<SheetLayout> all = {{80, 15, 240, 400}, {96, 9, 288, 288},  {96, 4, 192, 192},
                                               {160, 9, 480, 480}, {160, 6, 480, 320}, {160, 4, 320, 320}};
  return all;
}

const std::vector<SpriteEntry>& table() {
  static const std::vector<SpriteEntry> sprites = [] {
    std::vector<SpriteEntry> all;
    for (const Row& row : rows)
      for (const std::string& name : namesOf(row.names)) all.push_back(made(name, row));
    return all;
  }();
  return sprites;
}

const SpriteEntry* entry(std::string_view name) {
  static const std::map<std::string, const SpriteEntry*, std::less<>> byName = [] {
    std::map<std::string, const SpriteEntry*, std::less<>> map;
    // The index points into the table's own elements, which is sound as long as the table never
    // grows after it is built.
    for (const SpriteEntry& sprite : table()) map[sprite.name] = &sprite;
    return map;
  }();
  const auto found = byName.find(name);
  return found != byName.end() ? found->second : nullptr;
}

}  // namespace attacks_animations
