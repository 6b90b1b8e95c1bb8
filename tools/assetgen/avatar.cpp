// Placeholder avatar sheets: the bodies per gender, body type and skin
// colour, the faces per head type, the eye-colour layers and the tablet
// (vezuzera) layer per body type, and the starter clothes and hair. Every
// sheet has the avatar layout, 52 frames of 48 x 48 in 4 columns
// (192 x 624); each frame shows one simple
// figure, facing down, up, right and left column by column, in the pose of
// its row. Faces and eyes line up with the bodies of their head type.
#include <array>
#include <string>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"
#include "menu/first_customization/first_files.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int frameSize = 48;
constexpr int columns = 4;
constexpr int rows = 13;
constexpr int feetY = 45;

enum class Facing { down, left, up, right };

// The figure of a body type: its height from the feet to the top of the head.
struct Build {
  const char* name;
  int height;
  int torsoWidth;
  int legLength;
  int hunch;  // the head leans forward this far in side views
};

constexpr std::array<Build, 6> builds = {{
    {"normal", 30, 12, 9, 0},
    {"big", 30, 16, 9, 0},
    {"strong", 30, 15, 9, 0},
    {"teenager", 28, 11, 9, 0},
    {"child", 22, 10, 6, 0},
    {"senior", 30, 12, 9, 1},
}};

// Head types: big and strong bodies wear the normal head.
constexpr std::array<const char*, 4> headTypes = {"normal", "teenager", "child", "senior"};

constexpr std::array<Rgba, 8> skins = {{
    {255, 224, 196, 255},
    {241, 194, 160, 255},
    {224, 172, 125, 255},
    {198, 134, 94, 255},
    {161, 102, 66, 255},
    {125, 76, 48, 255},
    {94, 56, 36, 255},
    {66, 40, 28, 255},
}};

constexpr Rgba undershirt{200, 204, 214, 255};
constexpr Rgba shorts{92, 96, 120, 255};

const Build& buildOf(const char* name) {
  for (const Build& build : builds)
    if (std::string(build.name) == name) return build;
  return builds[0];
}

// What one frame shows: the sheet's columns hold the facings down, up, right
// and left; its rows the poses (1 standing, 2-4 breathing, 5-7 walking, 8-10
// running, 11 the menu pose, 12 seated, 13 seated in a menu).
struct Pose {
  Facing facing;
  int step;  // 1 or -1: the left or the right leg forward
  int drop;  // seated: the body this much lower, the legs this much shorter
};

// Row indices from 0.
constexpr int menuRow = 10;
constexpr int seatedMenuRow = 12;

Pose poseOf(int row, int column) {
  static constexpr Facing facings[] = {Facing::down, Facing::up, Facing::right, Facing::left};
  const int step = row == 4 || row == 7 ? 1 : row == 6 || row == 9 ? -1 : 0;
  return {facings[column % 4], step, row >= 11 ? 3 : 0};
}

bool side(Facing facing) {
  return facing == Facing::left || facing == Facing::right;
}

// Where a frame's head starts: its top-left corner, 10 x 10 pixels.
struct Head {
  int x;
  int y;
};

Head headOf(const Build& build, int frameX, int frameY, const Pose& pose) {
  const int lean = pose.facing == Facing::left    ? -build.hunch
                   : pose.facing == Facing::right ? build.hunch
                                                  : 0;
  return {frameX + 19 + lean, frameY + feetY - build.height + pose.drop};
}

void outlinedRect(Canvas& canvas, int x, int y, int width, int height, Rgba fill) {
  canvas.fillRect(x, y, width, height, ink);
  canvas.fillRect(x + 1, y + 1, width - 2, height - 2, fill);
}

// The torso of a frame: left edge, top, width and height.
struct Torso {
  int x, y, width, height;
};

Torso torsoOf(const Build& build, const Head& head, int frameX, const Pose& pose) {
  const int width = side(pose.facing) ? build.torsoWidth - 4 : build.torsoWidth;
  return {frameX + 24 - width / 2, head.y + 10, width, build.height - 10 - build.legLength};
}

void drawBody(Canvas& canvas, const Build& build, bool female, Rgba skin, int frameX, int frameY,
              const Pose& pose) {
  const Head head = headOf(build, frameX, frameY, pose);
  const Torso torso = torsoOf(build, head, frameX, pose);
  const int step = pose.step;
  const int legLength = build.legLength - pose.drop;
  // Legs first, so the torso's outline covers their tops.
  const int legY = torso.y + torso.height - 1;
  outlinedRect(canvas, frameX + 19, legY + (step > 0 ? -1 : 0), 5, legLength + 1, skin);
  outlinedRect(canvas, frameX + 24, legY + (step < 0 ? -1 : 0), 5, legLength + 1, skin);
  canvas.fillRect(frameX + 20, legY + 1, 8, 3, shorts);
  outlinedRect(canvas, torso.x, torso.y, torso.width, torso.height, undershirt);
  if (female && !side(pose.facing))
    canvas.fillRect(torso.x + 1, torso.y + torso.height / 2, torso.width - 2, 1, skin);
  if (!side(pose.facing)) {
    outlinedRect(canvas, torso.x - 3, torso.y + 1 + step, 4, torso.height - 2, skin);
    outlinedRect(canvas, torso.x + torso.width - 1, torso.y + 1 - step, 4, torso.height - 2, skin);
  }
  outlinedRect(canvas, head.x, head.y, 10, 10, skin);
}

// The eyes of a frame, or none when the head shows its back.
void eyePixels(const Build& build, int frameX, int frameY, const Pose& pose, bool left, auto&& plot) {
  if (pose.facing == Facing::up) return;
  const Head head = headOf(build, frameX, frameY, pose);
  const int y = head.y + 4;
  if (pose.facing == Facing::down) return plot(left ? head.x + 3 : head.x + 6, y);
  // In side views only the eye towards the viewer shows.
  const bool towardsViewer = (pose.facing == Facing::left) == left;
  if (towardsViewer) plot(pose.facing == Facing::left ? head.x + 2 : head.x + 7, y);
}

void drawFace(Canvas& canvas, const Build& build, int face, int frameX, int frameY, const Pose& pose) {
  if (pose.facing == Facing::up) return;
  const Head head = headOf(build, frameX, frameY, pose);
  const bool asleep = face == 21;  // the away face
  for (const bool left : {true, false})
    eyePixels(build, frameX, frameY, pose, left, [&](int x, int y) {
      canvas.set(x, y, ink);
      canvas.set(x, y - 1, asleep ? transparent : ink);
      if (face % 3 == 0) canvas.set(x, y - 3, ink);  // raised brows
    });
  const int mouthX = pose.facing == Facing::down   ? head.x + 4
                     : pose.facing == Facing::left ? head.x + 2
                                                   : head.x + 6;
  const int mouthY = head.y + 7;
  const int width = pose.facing == Facing::down ? 2 : 1;
  canvas.fillRect(mouthX, mouthY, width, 1, ink);
  if (face % 2 == 0) canvas.fillRect(mouthX - (width > 1 ? 1 : 0), mouthY - 1, 1, 1, ink);  // a smile
}

// The tablet held in both hands in the menu poses, its screen lit; behind the
// body when it faces away.
void drawTablet(Canvas& canvas, const Build& build, int frameX, int frameY, int row, const Pose& pose) {
  if ((row != menuRow && row != seatedMenuRow) || pose.facing == Facing::up) return;
  const Head head = headOf(build, frameX, frameY, pose);
  const Torso torso = torsoOf(build, head, frameX, pose);
  const int x = pose.facing == Facing::down    ? frameX + 21
                : pose.facing == Facing::right ? torso.x + torso.width - 2
                                               : torso.x - 4;
  outlinedRect(canvas, x, torso.y + 3, 6, 5, blueLight);
}

template <class Paint>
Canvas sheet(Paint&& paint) {
  return paintFrames(frameSize, frameSize, columns, rows, paint);
}

bool writeBodies(Output& out) {
  for (size_t skin = 0; skin < skins.size(); ++skin) {
    const std::string suffix = "_" + std::to_string(skin + 1) + ".png";
    for (const Build& build : builds) {
      for (const char* gender : {"male", "female"}) {
        const bool child = std::string(build.name) == "child";
        if (child && std::string(gender) == "female") continue;  // one child body for both
        const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
          drawBody(c, build, !child && std::string(gender) == "female", skins[skin], x, y,
                   poseOf(row, column));
        });
        const std::string path =
            child ? std::string("assets/images/actor/body/child") + suffix
                  : std::string("assets/images/actor/body/") + gender + "/" + build.name + suffix;
        if (!out.writePng(path, canvas)) return false;
      }
    }
  }
  return true;
}

bool writeFaces(Output& out) {
  constexpr int faces = 26;
  for (const char* headType : headTypes) {
    const Build& build = buildOf(headType);
    const std::string prefix = "assets/images/actor/body/mimic/";
    for (int face = 1; face <= faces; ++face) {
      const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
        drawFace(c, build, face, x, y, poseOf(row, column));
      });
      if (!out.writePng(prefix + std::to_string(face) + "_" + headType + ".png", canvas)) return false;
    }
    for (const bool left : {true, false}) {
      // White, so the eye palette colour tints it.
      const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
        eyePixels(build, x, y, poseOf(row, column), left, [&](int px, int py) { c.set(px, py - 1, paper); });
      });
      const std::string name = std::string("color_") + headType + (left ? "_left.png" : "_right.png");
      if (!out.writePng(prefix + name, canvas)) return false;
    }
  }
  return true;
}

// The vezuzera layer of each body type: the tablet in the menu poses.
bool writeTablets(Output& out) {
  for (const Build& build : builds) {
    const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
      drawTablet(c, build, x, y, row, poseOf(row, column));
    });
    const std::string path = std::string("assets/images/actor/body/vezuzera/vezuzera_") + build.name + ".png";
    if (!out.writePng(path, canvas)) return false;
  }
  return true;
}

// ---- the starter parts the first customization shows before any download ----

// In the order of the hair colour names: black, grey, brown, blonde, orange, red, green, blue, pink.
constexpr std::array<Rgba, spriteColors::paletteSize> hairShades = {{
    {40, 30, 24, 255},
    {150, 150, 156, 255},
    {110, 70, 40, 255},
    {230, 200, 120, 255},
    {230, 120, 40, 255},
    {190, 50, 40, 255},
    {70, 150, 80, 255},
    {60, 90, 170, 255},
    {230, 130, 180, 255},
}};
// A shirt over the torso; the second style has a darker band across it.
void drawShirt(Canvas& canvas, const Build& build, int style, int frameX, int frameY, const Pose& pose) {
  const Torso torso = torsoOf(build, headOf(build, frameX, frameY, pose), frameX, pose);
  const Rgba colour = style == 0 ? orange : blue;
  outlinedRect(canvas, torso.x, torso.y, torso.width, torso.height, colour);
  if (style == 1) canvas.fillRect(torso.x + 1, torso.y + torso.height / 2, torso.width - 2, 2, blueDark);
}

enum class HairLayer { plain, top, back, cutoff };

// One of the start hairs: a cap whose height and side strands differ by
// style, a tuft above it (top), a tail behind the head (back) or a flat cap
// that fits under a hat (cut-off).
void drawHair(Canvas& canvas, const Build& build, int style, HairLayer layer, Rgba colour, int frameX,
              int frameY, const Pose& pose) {
  const Head head = headOf(build, frameX, frameY, pose);
  const bool fromBehind = pose.facing == Facing::up;
  switch (layer) {
    case HairLayer::top:
      return outlinedRect(canvas, head.x + 3, head.y - 5, 5, 4, colour);
    case HairLayer::back:
      return outlinedRect(canvas, head.x, head.y + 5, 10, 6 + style % 3, colour);
    case HairLayer::cutoff:
      return outlinedRect(canvas, head.x - 1, head.y - 1, 12, fromBehind ? 8 : 3, colour);
    case HairLayer::plain:
      break;
  }
  outlinedRect(canvas, head.x - 1, head.y - 2, 12, fromBehind ? 9 : 4 + style % 3, colour);
  const int strands = style % 4;
  if (strands == 0 || side(pose.facing)) return;
  outlinedRect(canvas, head.x - 1, head.y + 1, 3, 3 + strands, colour);
  outlinedRect(canvas, head.x + 8, head.y + 1, 3, 3 + strands, colour);
}

bool writeStarterHair(Output& out, const first_files::StartPart& part, int style, HairLayer layer,
                      std::string_view suffix) {
  const Build& build = buildOf("normal");
  for (size_t colour = 0; colour < hairShades.size(); ++colour) {
    const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
      drawHair(c, build, style, layer, hairShades[colour], x, y, poseOf(row, column));
    });
    const std::string name = first_files::hairName(part, spriteColors::hairColorNames[colour], suffix);
    if (!out.writePng(std::string(first_files::folder) + "/" + name, canvas)) return false;
  }
  return true;
}

// Every distinct name of the starting list, for the normal body.
bool writeStarterParts(Output& out) {
  const std::string folder = std::string(first_files::folder) + "/";
  const Build& build = buildOf("normal");
  for (size_t style = 0; style < first_files::clothes.size(); ++style) {
    const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
      drawShirt(c, build, static_cast<int>(style), x, y, poseOf(row, column));
    });
    if (!out.writePng(folder + first_files::clothesName(first_files::clothes[style]), canvas)) return false;
  }
  for (size_t style = 0; style < first_files::hair.size(); ++style) {
    const first_files::StartPart& part = first_files::hair[style];
    const int look = static_cast<int>(style);
    if (!writeStarterHair(out, part, look, HairLayer::plain, "")) return false;
    if (part.top && !writeStarterHair(out, part, look, HairLayer::top, "_top")) return false;
    if (part.back && !writeStarterHair(out, part, look, HairLayer::back, "_back")) return false;
    if (part.cutoff && !writeStarterHair(out, part, look, HairLayer::cutoff, "_cutoff")) return false;
  }
  return true;
}

bool generateAvatar(Output& out) {
  return writeBodies(out) && writeFaces(out) && writeTablets(out) && writeStarterParts(out);
}

[[maybe_unused]] const bool registered = registerGenerator("avatar", generateAvatar);

}  // namespace

}  // namespace assetgen
