// Placeholder avatar sheets: the bodies per gender, body type and skin
// colour, the faces per head type and the eye-colour layers. Every sheet has
// the avatar layout, 52 frames of 48 x 48 in 4 columns (192 x 624); each
// frame shows one simple figure, facing down, left, up and right row by row,
// with the legs stepping column by column. Faces and eyes line up with the
// bodies of their head type.
#include <array>
#include <string>

#include "generator.h"
#include "gui_paint.h"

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

Facing facingOf(int row) {
  return static_cast<Facing>(row % 4);
}

bool side(Facing facing) {
  return facing == Facing::left || facing == Facing::right;
}

// Where a frame's head starts: its top-left corner, 10 x 10 pixels.
struct Head {
  int x;
  int y;
};

Head headOf(const Build& build, int frameX, int frameY, Facing facing) {
  const int lean = facing == Facing::left ? -build.hunch : facing == Facing::right ? build.hunch : 0;
  return {frameX + 19 + lean, frameY + feetY - build.height};
}

void outlinedRect(Canvas& canvas, int x, int y, int width, int height, Rgba fill) {
  canvas.fillRect(x, y, width, height, ink);
  canvas.fillRect(x + 1, y + 1, width - 2, height - 2, fill);
}

void drawBody(Canvas& canvas, const Build& build, bool female, Rgba skin, int frameX, int frameY, int row,
              int column) {
  const Facing facing = facingOf(row);
  const Head head = headOf(build, frameX, frameY, facing);
  const int torsoWidth = side(facing) ? build.torsoWidth - 4 : build.torsoWidth;
  const int torsoX = frameX + 24 - torsoWidth / 2;
  const int torsoY = head.y + 10;
  const int torsoHeight = build.height - 10 - build.legLength;
  const int step = column % 2 == 1 ? (column == 1 ? 1 : -1) : 0;
  // Legs first, so the torso's outline covers their tops.
  const int legY = torsoY + torsoHeight - 1;
  outlinedRect(canvas, frameX + 19, legY + (step > 0 ? -1 : 0), 5, build.legLength + 1, skin);
  outlinedRect(canvas, frameX + 24, legY + (step < 0 ? -1 : 0), 5, build.legLength + 1, skin);
  canvas.fillRect(frameX + 20, legY + 1, 8, 3, shorts);
  outlinedRect(canvas, torsoX, torsoY, torsoWidth, torsoHeight, undershirt);
  if (female && !side(facing)) canvas.fillRect(torsoX + 1, torsoY + torsoHeight / 2, torsoWidth - 2, 1, skin);
  if (!side(facing)) {
    outlinedRect(canvas, torsoX - 3, torsoY + 1 + step, 4, torsoHeight - 2, skin);
    outlinedRect(canvas, torsoX + torsoWidth - 1, torsoY + 1 - step, 4, torsoHeight - 2, skin);
  }
  outlinedRect(canvas, head.x, head.y, 10, 10, skin);
}

// The eyes of a frame, or none when the head shows its back.
void eyePixels(const Build& build, int frameX, int frameY, int row, bool left, auto&& plot) {
  const Facing facing = facingOf(row);
  if (facing == Facing::up) return;
  const Head head = headOf(build, frameX, frameY, facing);
  const int y = head.y + 4;
  if (facing == Facing::down) return plot(left ? head.x + 3 : head.x + 6, y);
  // In side views only the eye towards the viewer shows.
  const bool towardsViewer = (facing == Facing::left) == left;
  if (towardsViewer) plot(facing == Facing::left ? head.x + 2 : head.x + 7, y);
}

void drawFace(Canvas& canvas, const Build& build, int face, int frameX, int frameY, int row) {
  const Facing facing = facingOf(row);
  if (facing == Facing::up) return;
  const Head head = headOf(build, frameX, frameY, facing);
  const bool asleep = face == 21;  // the away face
  for (const bool left : {true, false})
    eyePixels(build, frameX, frameY, row, left, [&](int x, int y) {
      canvas.set(x, y, ink);
      canvas.set(x, y - 1, asleep ? transparent : ink);
      if (face % 3 == 0) canvas.set(x, y - 3, ink);  // raised brows
    });
  const int mouthX = facing == Facing::down ? head.x + 4 : facing == Facing::left ? head.x + 2 : head.x + 6;
  const int mouthY = head.y + 7;
  const int width = facing == Facing::down ? 2 : 1;
  canvas.fillRect(mouthX, mouthY, width, 1, ink);
  if (face % 2 == 0) canvas.fillRect(mouthX - (width > 1 ? 1 : 0), mouthY - 1, 1, 1, ink);  // a smile
}

template <class Paint>
Canvas sheet(Paint&& paint) {
  Canvas canvas(frameSize * columns, frameSize * rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      paint(canvas, column * frameSize, row * frameSize, row, column);
  return canvas;
}

bool writeBodies(Output& out) {
  for (size_t skin = 0; skin < skins.size(); ++skin) {
    const std::string suffix = "_" + std::to_string(skin + 1) + ".png";
    for (const Build& build : builds) {
      for (const char* gender : {"male", "female"}) {
        const bool child = std::string(build.name) == "child";
        if (child && std::string(gender) == "female") continue;  // one child body for both
        const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int column) {
          drawBody(c, build, !child && std::string(gender) == "female", skins[skin], x, y, row, column);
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
      const Canvas canvas =
          sheet([&](Canvas& c, int x, int y, int row, int) { drawFace(c, build, face, x, y, row); });
      if (!out.writePng(prefix + std::to_string(face) + "_" + headType + ".png", canvas)) return false;
    }
    for (const bool left : {true, false}) {
      // White, so the eye palette colour tints it.
      const Canvas canvas = sheet([&](Canvas& c, int x, int y, int row, int) {
        eyePixels(build, x, y, row, left, [&](int px, int py) { c.set(px, py - 1, paper); });
      });
      const std::string name = std::string("color_") + headType + (left ? "_left.png" : "_right.png");
      if (!out.writePng(prefix + name, canvas)) return false;
    }
  }
  return true;
}

bool generateAvatar(Output& out) {
  return writeBodies(out) && writeFaces(out);
}

[[maybe_unused]] const bool registered = registerGenerator("avatar", generateAvatar);

}  // namespace

}  // namespace assetgen
