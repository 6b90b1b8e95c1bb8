/*
 * Follows recolouring by colour keys from the values of one effect up to the batch runs over a
 * folder. Results are read from the null screen capture, which keeps the draws of each capture and
 * the path of each requested save. The temporary folder serves as the documents folder, so the
 * batches find their source pictures there and their result paths can be compared exactly.
 */
#include "module/shader.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/null/null_capture.h"
#include "platform/runtime_fixture.h"
#include "platform/services.h"
#include "platform/temp_folder.h"
#include "support/png.h"

using namespace platform;

namespace {

class Shader : public RuntimeTest {
 protected:
  TempFolder documents;
  console::Capture said;

  void SetUp() override {
    resetServices();
    files::setFolder(Folder::documents, documents.path());
  }
  void TearDown() override {
    resetServices();
    resetSettings();
    files::resetFolders();
  }
  NullCapture& capture() { return static_cast<NullCapture&>(screenCapture()); }
  std::string image(const std::filesystem::path& folder, const std::string& name) {
    files::createFolder(folder);
    const std::string bytes = support::solidPng(4, 4, {});
    // The picture is real PNG data, not just a name.
    files::writeText(folder / name, bytes);
    return (folder / name).string();
  }
};

}  // namespace

TEST_F(Shader, SwapGivesFractionsWithOpaqueAlphaAndWhiteForWhatIsMissing) {
  Rect* rect = newRect(nullptr, 0, 0, 1, 1);
  // Channels are divided by 255, so 51 becomes 0.2. The second key has no colour of its own, and
  // its slot stays as a new Multiswap has it.
  shader::swap(*rect, {{255, 0, 51}, {0, 255, 0}}, {{0, 0, 255}});
  ASSERT_EQ(rect->effect, FillEffect::Multiswap);
  ASSERT_TRUE(rect->multiswap);
  Multiswap expected;
  expected.keys[0] = {1, 0, 0.2, 1};
  expected.keys[1] = {0, 1, 0, 1};
  expected.colors[0] = {0, 0, 1, 1};
  EXPECT_EQ(*rect->multiswap, expected);
}

TEST_F(Shader, BaseNamesDropTheExtensionAndCarryTheTopPartAsASuffix) {
  struct Case {
    const char* file;
    const char* base;
    const char* suffix;
  };
  for (const Case& c :
       {Case{"hair_3.png", "hair_3", ""}, Case{"hair_top_3.png", "hair_3", "_top"}, Case{"x.p", "", ""}}) {
    const shader::BaseName name = shader::baseName(c.file);
    EXPECT_EQ(name.base, c.base) << c.file;
    EXPECT_EQ(name.suffix, c.suffix) << c.file;
  }
}

TEST_F(Shader, SixKeysMakeTwoPassesTheSecondOnACaptureOfTheFirst) {
  const std::string picture = image(documents.path(), "body.png");
  const std::vector<shader::Colour> keys = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
  const std::vector<shader::Colour> colours = {{9, 9, 9}, {9, 9, 9},   {9, 9, 9},
                                               {9, 9, 9}, {0, 0, 255}, {0, 255, 0}};
  shader::saveRecoloured(picture, keys, colours, documents.path() / "out.png");

  // Only the intermediate picture counts as a capture here; the second pass shows up as the save
  // request checked below.
  ASSERT_EQ(capture().captures().size(), 1u);
  const auto& first = capture().captures()[0].draws;
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].source, picture);
  ASSERT_TRUE(first[0].multiswap);
  // The fourth key is still in the first pass, in its given place, with 4 turned into 4/255.
  EXPECT_EQ(first[0].multiswap->keys[3], (Color{4 / 255.0, 4 / 255.0, 4 / 255.0, 1}));
  EXPECT_EQ(capture().requests(), (std::vector<std::filesystem::path>{documents.path() / "out.png"}));
  // The work is gone once saved.
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(Shader, TheHairBatchWritesTheUnchangedBrownCopyAndSaysWhichColoursItSkipped) {
  image(documents.path() / "magicHair", "bun_top.png");
  shader::hairColorMagic();
  // The colour goes between base and suffix: bun_top splits into bun and _top, giving
  // bun_brown_top.
  EXPECT_EQ(capture().requests(),
            (std::vector<std::filesystem::path>{documents.path() / "magicHair/result/bun_brown_top.png"}));
  EXPECT_TRUE(said.contains("Shader: no hair colours for black, skipped"));
  EXPECT_TRUE(said.contains("Shader: no hair colours for white, skipped"));
}

TEST_F(Shader, TheBodyBatchSavesOneCopyPerTone) {
  image(documents.path() / "magicBodyColor", "arm.png");
  shader::bodyColorMagic();
  ASSERT_EQ(capture().requests().size(), 8u);
  // Tones are numbered from 1, so the request at index 7 ends in _8.
  EXPECT_EQ(capture().requests()[7], documents.path() / "magicBodyColor/result/arm_8.png");
}

TEST_F(Shader, CompressionHandsTheQuantiserItsArgumentsInTheFolder) {
  settings().pngQuantiser = VEXMORA_RECORD_ARGS;
  // The recorded folder is compared as text, so links in the temporary path must be resolved
  // first.
  const auto folder = std::filesystem::canonical(documents.path());
  EXPECT_TRUE(shader::compressImage("a b;$(x).png", folder));
  EXPECT_TRUE(said.contains("----- compress fileName: a b;$(x).png"));
  // The first line is the folder, then comes one argument per line. The file name keeps its space,
  // semicolon and $(x) on a single line, so it arrives as one argument that no shell has split or
  // expanded.
  EXPECT_EQ(files::readText(folder / "recorded_calls.txt"),
            folder.string() + "\n--ext\n.png\n--force\na b;$(x).png\n");

  // A program that cannot be run makes the call return false, with a message naming both the
  // program and the picture.
  settings().pngQuantiser = "vexmora-no-such-quantiser";
  EXPECT_FALSE(shader::compressImage("a.png", folder));
  EXPECT_TRUE(said.contains("Shader: the quantiser vexmora-no-such-quantiser failed on a.png"));
}
