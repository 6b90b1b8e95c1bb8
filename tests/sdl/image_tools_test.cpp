// The developer image tools on the SDL backend, which can save what it draws.
#include <fstream>

#include "app/settings.h"
#include "module/bushsprite_builder.h"
#include "module/crop_image.h"
#include "platform/display.h"
#include "platform/files.h"
#include "shot_fixture.h"

using namespace platform;

namespace {

// Generated PNG sheets are put through bushsprite_builder and read back pixel by pixel, and
// crop_image is checked by the frames and files it leaves. Both tools work below the documents
// folder, which SetUp points at the test's temporary folder. Folder, settings and capture count
// are shared by the whole process, so TearDown puts them back for the next test.
class ImageTools : public ShotScene {
 protected:
  std::filesystem::path documents;

  void SetUp() override {
    startShot(100, 50, 1, 1);
    // The path is made canonical because one test compares it as text with the folder handed to
    // the quantiser.
    documents = std::filesystem::canonical(folder.path());
    files::setFolder(Folder::documents, documents);
    files::createFolder(documents / "needBush");
  }
  void TearDown() override {
    // This must run before the folders are reset, while documents still means the test's folder.
    crop_image::deleteFolder();
    files::resetFolders();
    resetSettings();
    ShotScene::TearDown();
  }
  // A sheet of `columns` x `rows` blocks of block-sized colour, each block its own colour.
  void sheet(const std::string& name, int columns, int rows, int blockWidth, int blockHeight) {
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < rows * blockHeight; ++y) {
      for (int x = 0; x < columns * blockWidth; ++x) {
        // Blocks are numbered row by row: with 3 columns of width 48, x = 100 in the first row is
        // block 2, whose red is 50. Red fits its byte up to block 15 (245).
        const auto block = static_cast<std::uint32_t>(y / blockHeight * columns + x / blockWidth);
        // The left half of each block darker, so a mirrored block shows.
        rgb.push_back((20 + 15 * block) << 16 | (x % blockWidth < blockWidth / 2 ? 40u : 200u) << 8 | 90);
      }
    }
    const std::string made = png(name, columns * blockWidth, rgb);
    std::filesystem::rename(made, documents / "needBush" / name);
  }
  // The reworked sheet, or nullptr when it is missing or not of width x height.
  SDL_Surface* result(const std::string& name, int width, int height) {
    // The caller owns the returned surface and frees it; one of the wrong size is freed here.
    SDL_Surface* made = loadArgb(documents / "needBush/result" / name);
    if (made != nullptr && made->w == width && made->h == height) return made;
    ADD_FAILURE() << name << " is missing or of another size";
    if (made != nullptr) SDL_FreeSurface(made);
    return nullptr;
  }
};

}  // namespace

TEST_F(ImageTools, ARepeatedLastRowGivesThirteenRowsAndIsCompressedInItsFolder) {
  // The quantiser is replaced by a program that records its arguments, one to a line, in the
  // folder it runs on.
  settings().pngQuantiser = VEXMORA_RECORD_ARGS;
  sheet("bush.png", 1, 12, 192, 48);
  ASSERT_TRUE(bushsprite_builder::addLine("bush.png"));
  SDL_Surface* rows = result("bush.png", 192, 624);
  ASSERT_NE(rows, nullptr);
  // Rows count from zero, so y = 533 in the twelfth row is compared with y = 581 in the added
  // thirteenth. The next check shows that neighbouring rows normally differ.
  EXPECT_EQ(argbAt(rows, 10, 11 * 48 + 5), argbAt(rows, 10, 12 * 48 + 5));
  EXPECT_NE(argbAt(rows, 10, 10 * 48 + 5), argbAt(rows, 10, 11 * 48 + 5));
  SDL_FreeSurface(rows);
  const std::filesystem::path folder = documents / "needBush/result";
  EXPECT_EQ(files::readText(folder / "recorded_calls.txt"),
            folder.string() + "\n--ext\n.png\n--force\nbush.png\n");
}

TEST_F(ImageTools, AFourthColumnMirrorsTheThird) {
  sheet("tree.png", 3, 1, 48, 576);
  ASSERT_TRUE(bushsprite_builder::addLeftLookFrames("tree.png"));
  SDL_Surface* columns = result("tree.png", 192, 576);
  ASSERT_NE(columns, nullptr);
  for (const int x : {0, 10, 30, 47})
    EXPECT_EQ(argbAt(columns, 144 + x, 100), argbAt(columns, 96 + 47 - x, 100)) << x;
  // A plain copy would fail here: the third column begins with its dark half, the mirrored one
  // with its light half.
  EXPECT_NE(argbAt(columns, 144, 100), argbAt(columns, 96, 100));
  SDL_FreeSurface(columns);
}

TEST_F(ImageTools, CapturesCountFromOneAgainAfterTheFolderIsDeleted) {
  Rect* square = newRect(nullptr, 0, 0, 20, 20);
  square->setFillColor(1, 0, 0);
  ASSERT_TRUE(crop_image::run(*square, 0, 0, 10, 10));
  SheetFrame* second = crop_image::run(*square, 5, 5, 10, 10);
  ASSERT_NE(second, nullptr);
  // The second frame's y is 80 and a first one's is 40, as the count after the deletion shows
  // below.
  EXPECT_EQ(second->x, 10);
  EXPECT_EQ(second->y, 80);
  EXPECT_TRUE(files::isFile(documents / "toCrop/toCrop_2.png"));

  // The folder is already gone when deleteFolder runs, and the count must start again all the
  // same.
  std::filesystem::remove_all(documents / "toCrop");
  crop_image::deleteFolder();
  SheetFrame* again = crop_image::run(*square, 0, 0, 10, 10);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->y, 40);
  EXPECT_TRUE(files::isFile(documents / "toCrop/toCrop_1.png"));
  // A name that leads out of the folder gives no frame, while the plain name below is saved in
  // needBush with a prefix.
  EXPECT_FALSE(crop_image::run(*square, 0, 0, 10, 10, "../out.png"));
  ASSERT_TRUE(crop_image::run(*square, 0, 0, 10, 10, "out.png"));
  EXPECT_TRUE(files::isFile(documents / "needBush/yo_out.png"));
}
