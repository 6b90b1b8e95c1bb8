/*
 * Checks how starter images get from the resource folder into world/customization under documents.
 * By default copy takes the .png files over byte for byte; with the platform set to "android" it
 * goes through the list of names, draws each image it can load and has it captured to the target
 * path. Both ways report through a callback with a bool, which run() turns into a return value.
 * The folders and data() are global, so the fixture points them at temporary folders and resets
 * them afterwards.
 */
#include "scene/world/starter_images.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "menu/first_customization/first_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/null/null_capture.h"
#include "platform/runtime_fixture.h"
#include "platform/services.h"
#include "platform/temp_folder.h"

namespace {

namespace files = platform::files;
using platform::Folder;

class StarterImages : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    platform::resetServices();
    files::setFolder(Folder::resource, resources.path());
    files::setFolder(Folder::documents, documents.path());
    ASSERT_TRUE(files::createFolder(source()));
  }
  void TearDown() override {
    files::resetFolders();
    resetData();
  }
  std::filesystem::path source() const { return resources.path() / std::string(first_files::folder); }
  std::filesystem::path copied(const std::string& name) const {
    return documents.path() / "world/customization" / name;
  }
  // The callback writes to a local by reference, so the copy has to report before it returns. If
  // it does not, the result stays empty and matches neither true nor false, which fails the test.
  std::optional<bool> run(void (*copy)(const starter_images::Done&)) {
    std::optional<bool> result;
    copy([&](bool done) { result = done; });
    return result;
  }

  TempFolder resources;
  TempFolder documents;
  platform::console::Capture console;
};

}  // namespace

TEST_F(StarterImages, OnDesktopsOnlyThePngFilesAreCopiedByteForByte) {
  // The length 6 is given because the bytes contain a zero: built from the bare literal, the
  // string would end after the first 4 bytes.
  ASSERT_TRUE(files::writeText(source() / "hair_301_normal_1_ver_1.png", std::string("\x89PNG\0\1", 6)));
  ASSERT_TRUE(files::writeText(source() / "readme.txt", "not an image"));
  // A folder with an image's ending shows that the name alone does not make an entry a file to
  // copy.
  ASSERT_TRUE(files::createFolder(source() / "older.png"));
  EXPECT_EQ(run(starter_images::copy), true);
  EXPECT_EQ(files::readText(copied("hair_301_normal_1_ver_1.png")), std::string("\x89PNG\0\1", 6));
  EXPECT_FALSE(files::exists(copied("readme.txt")));
  EXPECT_FALSE(files::exists(copied("older.png")));
}

TEST_F(StarterImages, AFileThatCannotBeWrittenFailsTheCopy) {
  ASSERT_TRUE(files::writeText(source() / "clothes_302_normal_ver_1.png", "png"));
  ASSERT_TRUE(files::createFolder(copied("clothes_302_normal_ver_1.png")));  // a folder where the file goes
  EXPECT_EQ(run(starter_images::copyFiles), false);
  EXPECT_TRUE(console.contains("Starter images: cannot copy clothes_302_normal_ver_1.png"));
}

TEST_F(StarterImages, AMissingResourceFolderFailsTheCopy) {
  files::setFolder(Folder::resource, documents.path() / "nowhere");
  EXPECT_EQ(run(starter_images::copyFiles), false);
}

TEST_F(StarterImages, OnAndroidEachListedImageIsDrawnAndSavedAndAMissingOneSkipped) {
  data().platform = "android";
  const std::vector<std::string> names = first_files::names();
  // Just the first and last names get a file, so 2 captures follow in list order and the other
  // names.size() - 2 are reported, while the copy still counts as done.
  for (const std::string& name : {names.front(), names.back()})
    ASSERT_TRUE(files::writeText(source() / name, "png"));
  EXPECT_EQ(run(starter_images::copy), true);
  const auto& capture = dynamic_cast<const platform::NullCapture&>(platform::screenCapture());
  ASSERT_EQ(capture.requests().size(), 2u);
  EXPECT_EQ(capture.requests()[0], copied(names.front()));
  EXPECT_EQ(capture.requests()[1], copied(names.back()));
  EXPECT_EQ(console.count("Could not load image: "), names.size() - 2);
  EXPECT_EQ(stage.numChildren(), 0u);  // each drawn image went again
}
