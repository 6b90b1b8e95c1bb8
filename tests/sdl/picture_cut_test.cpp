// Scaled pictures cut to the target and the clip give the pixels of one uncut
// copy; opaque pictures still fade; both renderers give the same pixels.
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/services.h"
#include "shot_fixture.h"

using namespace platform;

namespace {

// Compares drawn pictures pixel by pixel in three ways. The placement tests save the scaled group
// alone as an uncut reference and hold the captured screen against it. The look tests mix a red
// picture with a blue ground to check fading and tinting. The last test draws one scene with two
// renderers in turn and compares the results. The small target of 40 by 30 lets the loops visit
// each content position.
constexpr int width = 40;
constexpr int height = 30;

// A 4 x 3 picture of distinct colours, so a shifted or mirrored source pixel shows.
std::vector<std::uint32_t> distinctPixels() {
  // The factors keep every channel within 0 to 255, so none spills into its neighbour: the first
  // pixel is (40, 250, 90) and the last, at i = 11, is (227, 41, 233).
  std::vector<std::uint32_t> rgb;
  for (std::uint32_t i = 0; i < 12; ++i)
    rgb.push_back((40 + 17 * i) << 16 | (250 - 19 * i) << 8 | (90 + 13 * i));
  return rgb;
}

// x and y give the screen position of the picture's own top left corner. A negative scale mirrors
// the picture about that point, so it then extends to the left or upwards.
struct Placement {
  const char* name;
  double x;
  double y;
  double xScale;
  double yScale;
  bool clipped;
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const Placement& p, std::ostream* out) {
  *out << p.name;
}

class PictureCut : public ShotScene, public ::testing::WithParamInterface<Placement> {
 protected:
  void SetUp() override { startShot(width, height, 1, 5); }

  // The picture in a group scaled as placed (inside a clip of 13 x 9 at (2, 2) when clipped).
  Group* place(const Placement& p) {
    Group* parent = nullptr;
    if (p.clipped) {
      Container* clip = newContainer(nullptr, 13, 9);
      clip->anchorX = clip->anchorY = 0;
      clip->x = clip->y = 2;
      parent = clip;
    }
    Group* scaled = newGroup(parent);
    // Children are placed relative to the clip, which sits at (2, 2). A wanted x of -2 becomes -4
    // here and lands on -2 again.
    scaled->x = p.clipped ? p.x - 2 : p.x;
    scaled->y = p.clipped ? p.y - 2 : p.y;
    scaled->xScale = p.xScale;
    scaled->yScale = p.yScale;
    Image* picture = newImageRect(scaled, png("distinct.png", 4, distinctPixels()), 4, 3);
    picture->anchorX = picture->anchorY = 0;
    return scaled;
  }
};

}  // namespace

TEST_P(PictureCut, GivesTheSamePixelsInsideTheTargetAsAnUncutDrawIntoALargerOne) {
  const Placement& p = GetParam();
  Group* scaled = place(p);
  const auto whole = folder.path() / "whole.png";
  frames(1);
  // Drawn alone into a texture of its own size: nothing to cut.
  ASSERT_TRUE(screenCapture().saveObject(*scaled, whole));
  SDL_Surface* reference = loadArgb(whole);
  ASSERT_NE(reference, nullptr);
  // A picture of 4 by 3 at scale 5 gives 20 by 15. The comparison below relies on these sizes for
  // its bounds.
  ASSERT_EQ(reference->w, 20);
  ASSERT_EQ(reference->h, 15);
  // With a negative scale the placed corner is on the right: 17 with scale -5 covers -3 to 17, so
  // the left edge is -3. The reference is already mirrored and needs no flipping here.
  const int left = static_cast<int>(std::min(p.x, p.x + 4 * p.xScale));
  const int top = static_cast<int>(std::min(p.y, p.y + 3 * p.yScale));
  capture(p.name);
  int differ = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The clip of 13 by 9 at (2, 2) covers x from 2 to 14 and y from 2 to 10.
      const bool inClip = !p.clipped || (x >= 2 && x < 15 && y >= 2 && y < 11);
      const bool onPicture = x >= left && x < left + 20 && y >= top && y < top + 15;
      const Rgb expected = inClip && onPicture ? argbAt(reference, x - left, y - top) : Rgb{};
      // Every difference is counted, but only the first five are reported, which keeps a total
      // mismatch readable.
      if (pixel(x, y) != expected && ++differ <= 5) ADD_FAILURE() << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(differ, 0);
  SDL_FreeSurface(reference);
}

INSTANTIATE_TEST_SUITE_P(Placements, PictureCut,
                         ::testing::Values(Placement{"over_the_top_left", -3, -3, 5, 5, false},
                                           Placement{"over_the_bottom_right", width - 7, height - 7, 5, 5,
                                                     false},
                                           Placement{"flipped_over_the_left", 17, -3, -5, 5, false},
                                           Placement{"flipped_both_ways", width + 3, 17, -5, -5, false},
                                           Placement{"under_a_clip", -2, -2, 5, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PictureLook : public ShotScene {
 protected:
  void SetUp() override { startShot(width, height, 1, 1); }

  // A blue ground under a red opaque picture of 10 x 10 at (5, 5).
  Image* redOverBlue() {
    Rect* ground = newRect(nullptr, 0, 0, width, height);
    ground->anchorX = ground->anchorY = 0;
    ground->setFillColor(0, 0, 1);
    // The 2 by 2 source is stretched over 5 to 14 on both axes, so the sample at (8, 8) is on the
    // picture and the one at (2, 2) on bare ground.
    Image* red = newImageRect(nullptr, png("red.png", 2, {0xff0000, 0xff0000, 0xff0000, 0xff0000}), 10, 10);
    red->anchorX = red->anchorY = 0;
    red->x = red->y = 5;
    return red;
  }
};

TEST_F(PictureLook, AnOpaquePictureAtHalfAlphaStillFadesAndItsTintStillColours) {
  const auto near = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
  };
  Image* red = redOverBlue();
  red->alpha = 0.5;
  capture("faded");
  EXPECT_PRED2(near, pixel(8, 8), (Rgb{128, 0, 127}));
  // Full alpha is restored so that the next fade comes from the tint's fourth value alone. Half
  // red over blue gives 127.5 in each channel, hence 128 and 127 with a tolerance of 1.
  red->alpha = 1;
  red->setFillColor(1, 1, 1, 0.5);
  capture("faded_by_tint");
  EXPECT_PRED2(near, pixel(8, 8), (Rgb{128, 0, 127}));
  red->setFillColor(0.5, 1, 1);
  capture("tinted");
  EXPECT_PRED2(near, pixel(8, 8), (Rgb{128, 0, 0}));
  EXPECT_EQ(pixel(2, 2), (Rgb{0, 0, 255}));
}

// The software renderer, then the accelerated one: the same pixels where pictures lie straight.
class BothRenderers : public ShotScene {
 protected:
  // Left empty because draw starts a backend itself for each renderer.
  void SetUp() override {}

  std::vector<Rgb> draw(RendererChoice choice) {
    // The stage outlives the backend, so without this the second call would draw its pictures over
    // those of the first.
    rt.stage().removeChildren();
    // Assigning alone would start the new backend while the old one still existed; the reset ends
    // the old one first.
    backend.reset();
    backend = sdl::Backend::start(
        rt, {.width = width * 2, .height = height * 2, .headless = true, .renderer = choice});
    EXPECT_TRUE(backend);
    if (!backend) return {};
    backend->setContentSize(width, height);
    shotScale = 2;
    const std::string path = png("distinct.png", 4, distinctPixels());
    // The set mixes positions off the left, top and right edges, mirrored axes and fractions. At
    // two device pixels per unit, 10.4 falls on 20.8, so both renderers must round alike.
    for (const auto& [x, y, xScale, yScale] : std::vector<std::array<double, 4>>{
             {-3, -3, 5, 5}, {10.4, 12.6, 2, 3}, {39, 2, -3, 2}, {22.5, 20, 4, -2}}) {
      Image* picture = newImageRect(nullptr, path, 4, 3);
      picture->anchorX = picture->anchorY = 0;
      picture->x = x;
      picture->y = y;
      picture->xScale = xScale;
      picture->yScale = yScale;
    }
    capture(choice == RendererChoice::Software ? "software" : "accelerated");
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y) {
      // The quarter offset hits the middle of a device pixel: at scale 2, 3.25 becomes 6.5. One
      // device pixel in each block of four is compared.
      for (int x = 0; x < width; ++x) pixels.push_back(pixel(x + 0.25, y + 0.25));
    }
    return pixels;
  }
};

TEST_F(BothRenderers, DrawTheSameChosenPixels) {
  const std::vector<Rgb> software = draw(RendererChoice::Software);
  ASSERT_FALSE(renderer().isAccelerated());
  const std::vector<Rgb> accelerated = draw(RendererChoice::OpenGL);
  // The request for OpenGL may end in an unaccelerated renderer, and comparing software with
  // software would prove nothing.
  if (!renderer().isAccelerated()) GTEST_SKIP() << "no accelerated renderer here";
  ASSERT_EQ(software.size(), accelerated.size());
  int differ = 0;
  for (size_t i = 0; i < software.size(); ++i) {
    if (software[i] != accelerated[i] && ++differ <= 5)
      ADD_FAILURE() << "at (" << i % width << ", " << i / width << ")";
  }
  EXPECT_EQ(differ, 0);
}
