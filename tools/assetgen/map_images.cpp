// The world map's pictures: the island with its nine outdoor areas in their
// own colours on the sea, the clouds at the window's corners, the three pin
// kinds, the player and job markers with their masks, the three toggle icons
// and the rescue icon.
#include <string>

#include "canvas.h"
#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba sea{70, 120, 190, 255};
constexpr Rgba sand{236, 214, 150, 255};
constexpr Rgba cloud{250, 252, 255, 200};
constexpr Rgba red{210, 52, 60, 255};
constexpr Rgba violet{150, 96, 200, 255};

// The three pins share one drawing and differ in the fill letter alone, 'r' for the city, 'n' for
// the route and 'b' for the water route, so recolouring a pin means changing its entry here.
const std::initializer_list<Key> keys = {{'o', ink},    {'w', paper},    {'b', blueLight}, {'g', greenLight},
                                         {'y', yellow}, {'r', red},      {'n', orange},    {'v', violet},
                                         {'k', grey},   {'d', greenDark}};

// Each mask has the size of its pin, 16 x 18 for the player and 13 x 16 for the job, and is 'w'
// just where the pin's round head has its fill; the outline and the pointer below stay out. In row
// 1 of the player's pair both have 'w' in columns 5 to 10. Whoever reshapes a pin's head must
// redraw its mask to match.
const Icon icons[] = {
    {"menu/map/pin_city.png",
     7,
     10,
     {".ooooo.", "orrrrro", "orwwwro", "orwwwro", "orrrrro", ".orrro.", "..oro..", "..oro..", "...o...",
      "...o..."}},
    {"menu/map/pin_route.png",
     7,
     10,
     {".ooooo.", "onnnnno", "onwwwno", "onwwwno", "onnnnno", ".onnno.", "..ono..", "..ono..", "...o...",
      "...o..."}},
    {"menu/map/pin_water_route.png",
     7,
     10,
     {".ooooo.", "obbbbbo", "obwwwbo", "obwwwbo", "obbbbbo", ".obbbo.", "..obo..", "..obo..", "...o...",
      "...o..."}},
    {"menu/map/user_pin.png",
     16,
     18,
     {".....oooooo.....", "...oowwwwwwoo...", "..owwwwwwwwwwo..", ".owwwwwwwwwwwwo.", ".owwwwwwwwwwwwo.",
      "owwwwwwwwwwwwwwo", "owwwwwwwwwwwwwwo", "owwwwwwwwwwwwwwo", "owwwwwwwwwwwwwwo", "owwwwwwwwwwwwwwo",
      ".owwwwwwwwwwwwo.", ".owwwwwwwwwwwwo.", "..owwwwwwwwwwo..", "...oowwwwwwoo...", ".....oowwoo.....",
      "......owwo......", ".......oo.......", "................"}},
    {"menu/map/user_pin_mask.png",
     16,
     18,
     {"................", ".....wwwwww.....", "...wwwwwwwwww...", "..wwwwwwwwwwww..", "..wwwwwwwwwwww..",
      ".wwwwwwwwwwwwww.", ".wwwwwwwwwwwwww.", ".wwwwwwwwwwwwww.", ".wwwwwwwwwwwwww.", ".wwwwwwwwwwwwww.",
      "..wwwwwwwwwwww..", "..wwwwwwwwwwww..", "...wwwwwwwwww...", ".....wwwwww.....", "................",
      "................", "................", "................"}},
    {"menu/map/job_pin.png",
     13,
     16,
     {"..ooooooooo..", ".oyyyyyyyyyo.", "oyyyyyyyyyyyo", "oyyyyyyyyyyyo", "oyyyyyyyyyyyo", "oyyyyyyyyyyyo",
      "oyyyyyyyyyyyo", "oyyyyyyyyyyyo", "oyyyyyyyyyyyo", "oyyyyyyyyyyyo", ".oyyyyyyyyyo.", "..ooooyoooo..",
      ".....oyo.....", ".....oyo.....", "......o......", "............."}},
    {"menu/map/job_pin_mask.png",
     13,
     16,
     {".............", "..wwwwwwwww..", ".wwwwwwwwwww.", ".wwwwwwwwwww.", ".wwwwwwwwwww.", ".wwwwwwwwwww.",
      ".wwwwwwwwwww.", ".wwwwwwwwwww.", ".wwwwwwwwwww.", ".wwwwwwwwwww.", "..wwwwwwwww..", ".............",
      ".............", ".............", ".............", "............."}},
    {"menu/map/button_city.png",
     11,
     11,
     {"....o......", "...oro.....", "..orrro....", ".orrrrro...", "oooooooooo.", ".owwowwo...", ".owwowwo...",
      ".oooooooooo", ".owwowwowwo", ".owwowwowwo", ".oooooooooo"}},
    {"menu/map/button_route.png",
     11,
     11,
     {"...........", ".oo........", "onno.......", "onnnoo.....", ".oonnnoo...", "...oonnno..", ".....oonno.",
      ".......onno", "........ono", ".........o.", "..........."}},
    {"menu/map/button_jobs.png",
     11,
     11,
     {"..ooooooo..", ".oyyyyyyyo.", "oyyyoyyyyyo", "oyyyoyyyyyo", "oyyyoyyyyyo", "oyyyoyyyyyo", "oyyyyyyyyyo",
      "oyyyoyyyyyo", ".oyyyyyyyo.", "..ooooooo..", "..........."}},
};

// The nine outdoor areas by their hit boxes, in island points (the picture's pixel + (1, 2)).
struct Area {
  // The top-left corner and the size in island points, not pixels; island() does the shift when it
  // draws.
  int x, y, width, height;
  Rgba colour;
};
// An area that is not a plain rectangle takes several boxes of one colour. The first box ends at y
// = 171 + 42 = 213, where the second one begins. The order matters where boxes of different areas
// overlap: {198, 160, 79, 120} covers x 198 to 207 and y 160 to 189 of {133, 87, 75, 103}, and the
// later entry wins because it is painted last.
const Area areas[] = {
    {277, 171, 88, 42, {200, 90, 80, 255}},   {285, 213, 80, 4, {200, 90, 80, 255}},     // 154
    {272, 46, 93, 61, {90, 170, 90, 255}},    {294, 107, 6, 19, {90, 170, 90, 255}},     // 157
    {300, 107, 65, 64, {90, 170, 90, 255}},                                              //
    {208, 51, 64, 56, {220, 150, 80, 255}},                                              // 172
    {133, 87, 75, 103, {120, 190, 110, 255}}, {117, 87, 16, 61, {120, 190, 110, 255}},   // 207
    {142, 190, 36, 43, {160, 200, 100, 255}}, {178, 190, 13, 28, {160, 200, 100, 255}},  // 214
    {133, 190, 9, 37, {160, 200, 100, 255}},                                             //
    {208, 107, 86, 53, {210, 120, 150, 255}}, {294, 126, 6, 34, {210, 120, 150, 255}},   // 217
    {198, 160, 79, 120, {100, 160, 70, 255}}, {178, 218, 13, 41, {100, 160, 70, 255}},   // 230
    {191, 190, 17, 69, {100, 160, 70, 255}},  {277, 213, 8, 46, {100, 160, 70, 255}},    //
    {277, 160, 23, 11, {100, 160, 70, 255}},                                             //
    {51, 94, 66, 104, {110, 170, 220, 255}},  {117, 148, 16, 50, {110, 170, 220, 255}},  // 255
    {48, 198, 85, 61, {130, 190, 230, 255}},  {133, 233, 45, 26, {130, 190, 230, 255}},  // 273
};

// A box point becomes a pixel by subtracting (1, 2), and its sand starts one pixel further out and
// is two larger each way, which makes a rim of one pixel on every side. The first box is coloured
// from (276, 169) to (363, 210) on sand from (275, 168) to (364, 211).
Canvas island() {
  Canvas canvas(450, 300);
  canvas.fillRect(0, 0, 450, 300, sea);
  // Sand goes down for all areas before any colour does. In a single loop the rim of a later area
  // would cut a line into the neighbour already painted; this way it survives just where an area
  // borders the sea.
  for (const Area& area : areas)
    canvas.fillRect(area.x - 2, area.y - 3, area.width + 2, area.height + 2, sand);
  for (const Area& area : areas)
    canvas.fillRect(area.x - 1, area.y - 2, area.width, area.height, area.colour);
  return canvas;
}

// Soft clouds in the four corners of the 230 x 160 box.
Canvas clouds() {
  Canvas canvas(230, 160);
  // Fills a disc by comparing squared distances, so it needs no root. It does no clipping of its
  // own: around (6, 6) with radius 9 it starts at x = -3 and passes such points on to canvas.set.
  const auto puff = [&canvas](int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) canvas.set(x, y, cloud);
  };
  // The centres lie 6 pixels in from the edges, as 230 - 6 = 224 and 160 - 6 = 154, so the larger
  // discs run off the picture.
  for (const auto& [x, y] : {std::pair{6, 6}, std::pair{224, 6}, std::pair{6, 154}, std::pair{224, 154}}) {
    puff(x, y, 9);
    // The smaller disc always sits towards the middle: 6 becomes 16 on the left and 224 becomes
    // 214 on the right.
    puff(x + (x < 100 ? 10 : -10), y, 6);
  }
  return canvas;
}

bool generateMapImages(Output& out) {
  // The chain stops at the first failed write, so a false result can leave some of the pictures
  // already written.
  return writeIcons(out, icons, keys) && out.writePng("menu/map/island_1.png", island()) &&
         out.writePng("menu/map/clouds.png", clouds());
}

[[maybe_unused]] const bool registered = registerGenerator("map_images", generateMapImages);

}  // namespace

}  // namespace assetgen
