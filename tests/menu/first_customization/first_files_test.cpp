// The starting avatar files: the list's names and counts, the images the
// app carries under exactly these names, and every look the new-player
// screen offers drawn from the copies alone in an empty documents folder.
#include "menu/first_customization/first_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "menu/first_customization/first_customization.h"
#include "module/assets/preloadSheets.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "scene/world/starter_images.h"
#include "support/world.h"

namespace {

namespace files = platform::files;
using platform::Folder;

TEST(FirstFiles, TheListHoldsItsPartsLayersAndTheDoubledHair) {
  const std::vector<std::string> names = first_files::names();
  EXPECT_EQ(names.size(), 209u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 200u);
  const auto count = [&](std::string_view part) {
    return std::count_if(names.begin(), names.end(),
                         [&](const std::string& name) { return name.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("clothes_"), 2);
  EXPECT_EQ(count("_top.png"), 18);
  EXPECT_EQ(count("_back.png"), 54);
  EXPECT_EQ(count("_cutoff.png"), 9);
  EXPECT_EQ(std::count(names.begin(), names.end(), "hair_125_normal_pink_ver_10.png"), 2);
  EXPECT_EQ(names.front(), "clothes_23_normal_ver_42.png");
  EXPECT_NE(std::find(names.begin(), names.end(), "hair_17_normal_blonde_ver_15_top.png"), names.end());
}

TEST(FirstFiles, TheStartHairsAreTheScreensLists) {
  std::set<int> listed;
  for (const first_files::StartPart& part : first_files::hair) listed.insert(part.id);
  std::set<int> offered(first_customization::maleStartHairs.begin(),
                        first_customization::maleStartHairs.end());
  offered.insert(first_customization::femaleStartHairs.begin(), first_customization::femaleStartHairs.end());
  EXPECT_EQ(listed, offered);
}

class StartLooks : public testing::Test {
 protected:
  void SetUp() override { files::setFolder(Folder::documents, documents.path()); }
  void TearDown() override { files::resetFolders(); }
  TempFolder documents;
};

TEST_F(StartLooks, EveryOfferedLookIsDrawnFromTheCopiesAlone) {
  // A new player wears no hat; hair 125 also comes cut off, for a hat that cuts hair.
  bool copied = false;
  starter_images::copyFiles([&](bool done) { copied = done; });
  ASSERT_TRUE(copied);
  Json catalog = support::World::standard().table("catalogCustomization");
  catalog["990"] = {{"part_id", 990}, {"category", "hat"}, {"ver", 1}, {"cutoffhair", true}};
  size_t checked = 0;
  for (const first_files::StartPart& hair : first_files::hair)
    for (const std::string_view color : spriteColors::hairColorNames)
      for (const int hat : hair.cutoff ? std::vector<int>{0, 990} : std::vector<int>{0}) {
        const Json look = {{"gender", "male"},
                           {"body_type", 1},
                           {"skin_color", 1},
                           {"mimic", 1},
                           {"hair", hair.id},
                           {"hair_color", color},
                           {"clothes", hair.id % 2 == 0 ? 23 : 159},
                           {"hat", hat}};
        for (const preloadSheets::AvatarImage& image : preloadSheets::avatarImages(look, catalog)) {
          if (image.base != Folder::documents || image.part == "990") continue;
          EXPECT_TRUE(files::isFile(documents.path() / image.folder / image.name)) << image.name;
          ++checked;
        }
      }
  // Hair and clothes of every look, hair 125's cut-off look under a hat, the top and back layers.
  EXPECT_EQ(checked, 13u * 9 * 2 + 9 * 2 + 18 + 54);
}

}  // namespace
