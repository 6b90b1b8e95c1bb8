/*
 * Checks how avatar records turn into image paths and how preloading turns sprite and
 * customization entries into sheets. The AvatarImages tests work on path names alone: a record and
 * the support catalog go in, and an ordered list of paths comes out. The Preload tests go on to
 * real PNG files in a temporary documents folder and read the result from data().sheets, keyed by
 * relative path. The global data and the folder override outlive a test, so the fixture resets
 * them.
 */
#include "module/assets/preloadSheets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/shapes.h"
#include "platform/temp_folder.h"
#include "support/avatar_records.h"
#include "support/png.h"

namespace {

namespace files = platform::files;
using platform::Folder;
using preloadSheets::AvatarImage;

using support::avatarPart;
using support::avatarRecord;

// Keeps the order in which avatarImages returns the layers, so a test can check order as well as
// names.
std::vector<std::string> paths(const Json& record) {
  std::vector<std::string> result;
  for (const AvatarImage& image : preloadSheets::avatarImages(record, support::avatarCatalog()))
    result.push_back(image.path());
  return result;
}

TEST(AvatarImages, NameEveryLayerByBodyHeadAndBeardType) {
  struct Case {
    // Json, because a body type may be a number or a name: 3 and "strong" must give the same
    // paths.
    Json bodyType;
    const char* body;
    const char* head;
    const char* beard;
  };
  // Body, head and beard are separate columns because a type may mix them: type 2 wears
  // clothes_21_big but hair_41_normal, while its makeup and facial hair use big.
  const Case cases[] = {
      {1, "normal", "normal", "normal"},       {2, "big", "normal", "big"},
      {3, "strong", "normal", "normal"},       {"strong", "strong", "normal", "normal"},
      {4, "teenager", "teenager", "teenager"}, {6, "senior", "senior", "senior"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string b = c.body, h = c.head, f = c.beard;
    // ElementsAre fixes the order and the count, so a layer added, dropped or moved in
    // avatarImages fails here.
    EXPECT_THAT(paths(avatarRecord(c.bodyType)),
                testing::ElementsAre("assets/images/actor/body/female/" + b + "_4.png",
                                     "assets/images/actor/body/mimic/7_" + h + ".png",
                                     "assets/images/actor/body/mimic/color_" + h + "_left.png",
                                     "assets/images/actor/body/mimic/color_" + h + "_right.png",
                                     "world/customization/makeup_11_" + f + "_ver_3.png",
                                     "world/customization/clothes_21_" + b + "_ver_2.png",
                                     "world/customization/clothes_21_" + b + "_ver_2_top.png",
                                     "world/customization/facialhair_31_" + f + "_grey_ver_1.png",
                                     "world/customization/hair_41_" + h + "_brown_ver_5.png",
                                     "world/customization/hair_41_" + h + "_brown_ver_5_top.png",
                                     "world/customization/hair_41_" + h + "_brown_ver_5_back.png",
                                     "world/customization/hat_52_" + h + "_ver_1.png",
                                     "world/customization/accessoires_61_" + b + "_ver_7.png",
                                     "world/customization/accessoires_62_" + b + "_ver_8.png",
                                     "assets/images/actor/body/vezuzera/vezuzera_" + b + ".png"));
  }
}

TEST(AvatarImages, ChildBodyHasNoGenderFolderAndCutOffHairOnlyInItsMainImage) {
  Json record = avatarRecord(5);
  // Hat 51 replaces the record's usual hat 52, under which the hair kept its plain name.
  record["hat"] = 51;
  const auto child = paths(record);
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(child.empty());
  EXPECT_EQ(child.front(), "assets/images/actor/body/child_4.png");
  // The hat adds _cutoff to the main hair image, while the top and back layers keep their usual
  // names.
  EXPECT_THAT(child, testing::IsSupersetOf({"world/customization/hair_41_child_brown_ver_5_cutoff.png",
                                            "world/customization/hair_41_child_brown_ver_5_top.png",
                                            "world/customization/hair_41_child_brown_ver_5_back.png",
                                            "world/customization/hat_51_child_ver_4.png"}));
}

TEST(AvatarImages, PartsNotWornOrUnknownAndRefusedValuesBuildNothing) {
  platform::console::Capture console;
  Json bare = avatarRecord(1);
  // Zero in a slot means that nothing is worn there, so no path and no lookup error is expected.
  for (const char* slot : {"makeup", "clothes", "facialhair", "hair", "hat"}) bare[slot] = 0;
  bare["accessoires"] = Json::array();
  EXPECT_EQ(paths(bare).size(), 5u);  // body, face, the two eye layers and the vezuzera

  Json unknown = bare;
  // An id the catalog lacks costs just that part: the count stays at 5 and the id is reported.
  unknown["hat"] = 999;
  EXPECT_EQ(paths(unknown).size(), 5u);
  EXPECT_TRUE(console.contains("Unknown avatar part: 999"));
  // Zero, a number above 26, which a later test loads, a fraction and null. Each loses the face
  // image but keeps the eye layers, so 5 paths become 4.
  for (const Json& face : {Json(0), Json(27), Json(2.5), Json()}) {
    Json faceless = bare;
    faceless["mimic"] = face;
    EXPECT_EQ(paths(faceless).size(), 4u) << face;  // no face image
  }
  EXPECT_TRUE(console.contains("Unknown avatar face: 27"));

  // Values that would end up inside a file name. The bad gender drops the body, the bad face drops
  // the mimic image and the bad colour drops the hair; the three paths left use none of these
  // values.
  Json hostile = bare;
  hostile["gender"] = "../../x";
  hostile["mimic"] = "a/b";
  // Hair is put back on because with 0 in the slot no hair name would be built and the colour
  // would not be tried.
  hostile["hair"] = 41;
  hostile["hair_color"] = "../up";
  EXPECT_THAT(paths(hostile), testing::ElementsAre("assets/images/actor/body/mimic/color_normal_left.png",
                                                   "assets/images/actor/body/mimic/color_normal_right.png",
                                                   "assets/images/actor/body/vezuzera/vezuzera_normal.png"));
  // An unknown body type empties the whole list, unlike an unknown part, because the other layer
  // names depend on it.
  EXPECT_TRUE(paths(avatarRecord(7)).empty());
  EXPECT_TRUE(console.contains("Unknown body type: 7"));
}

class Preload : public testing::Test {
 protected:
  void SetUp() override {
    resetData();
    // Preloading looks for downloads under this folder, so it has to be redirected before a test
    // calls preloadSheets.
    files::setFolder(Folder::documents, documents.path());
    // addSprite writes straight into this folder, so it must exist first.
    ASSERT_TRUE(files::createFolder(documents.path() / "world/actor"));
  }
  void TearDown() override {
    files::resetFolders();
    resetData();
  }
  // Registers the frame size and writes a matching PNG. Frame and image sizes are passed
  // separately so a test chooses how many frames fit, including none.
  void addSprite(int id, int ver, int frameWidth, int frameHeight, int width, int height) {
    data().spriteCatalog[std::to_string(id)] = {
        {"ver", ver}, {"sprite_width", frameWidth}, {"sprite_height", frameHeight}};
    const std::string png = support::solidPng(width, height, {200, 80, 40, 255});
    // The file name must follow the id_ver_version pattern, as in 101_ver_2.png, or the preload
    // reports the image as missing.
    const auto file =
        documents.path() / "world/actor" / (std::to_string(id) + "_ver_" + std::to_string(ver) + ".png");
    ASSERT_TRUE(files::writeText(file, png));
  }

  TempFolder documents;
  platform::console::Capture console;
};

TEST_F(Preload, SpriteSheetTakesItsFrameCountFromTheImageHeaderAndIsBuiltOnce) {
  addSprite(101, 2, 16, 32, 96, 64);
  // The same sprite with numbers and then with strings; both must lead to one key.
  data().preloadSheets(Json::array({{{"spriteId", 101}, {"ver", 2}}, {{"spriteId", "101"}, {"ver", "2"}}}));
  ASSERT_EQ(data().sheets.size(), 1u);
  const auto sheet = data().sheets.at("world/actor/101_ver_2.png");
  ASSERT_TRUE(sheet);
  // 96 / 16 = 6 columns and 64 / 32 = 2 rows give 12 frames.
  EXPECT_EQ(sheet->frames.size(), 12u);
  // Frames are numbered from 1 along the rows, so 12 is the sixth column of the second row: x = 5
  // * 16 = 80, y = 1 * 32 = 32.
  const auto* last = sheet->frame(12);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->x, 80);
  EXPECT_EQ(last->y, 32);
  // The key stays relative, while the sheet's path holds the full location of the downloaded file.
  EXPECT_EQ(sheet->path, (documents.path() / "world/actor/101_ver_2.png").string());

  // A later preload must leave the existing entry in place rather than build another sheet.
  data().preloadSheets(Json::array({{{"spriteId", 101}, {"ver", 2}}}));
  EXPECT_EQ(data().sheets.at("world/actor/101_ver_2.png"), sheet);
}

TEST_F(Preload, MissingImagesAndOtherEntriesAreSkipped) {
  data().spriteCatalog["5"] = {{"ver", 1}, {"sprite_width", 16}, {"sprite_height", 16}};
  // The bad id gets a valid frame size, so the refusal has to come from the file name and not from
  // a failed size lookup.
  data().spriteCatalog["../5"] = data().spriteCatalog["5"];
  addSprite(6, 1, 16, 16, 8, 8);  // smaller than one frame
  // Each entry fails in its own way, and the messages below show that one failure does not stop
  // those after it.
  data().preloadSheets(Json::array({{{"spriteId", 5}, {"ver", 1}},
                                    {{"spriteId", 6}, {"ver", 1}},
                                    {{"spriteId", 404}, {"ver", 1}},
                                    {{"spriteId", "../5"}, {"ver", 1}},
                                    {{"something", "else"}},
                                    42}));
  // Null in place of the array must be accepted too.
  data().preloadSheets(Json());
  EXPECT_TRUE(data().sheets.empty());
  EXPECT_TRUE(console.contains("Missing image: world/actor/5_ver_1.png"));
  EXPECT_TRUE(console.contains("Image smaller than one frame: world/actor/6_ver_1.png"));
  EXPECT_TRUE(console.contains("No frame size for sprite 404"));
  EXPECT_TRUE(console.contains("Refused file name"));
}

// The shipped placeholder bodies, faces and eye layers, with one downloaded part.
TEST_F(Preload, AvatarSheetsComeFromTheResourcesAndTheDownloads) {
  data().customizationCatalog = {{"41", avatarPart(1)}};
  ASSERT_TRUE(files::createFolder(documents.path() / "world/customization"));
  // Only the normal head gets a hair file, so body type 2 finds its hair and body type 5, which
  // asks for the child file, reports it missing.
  ASSERT_TRUE(files::writeText(documents.path() / "world/customization/hair_41_normal_black_ver_1.png",
                               support::solidPng(192, 624, {0, 0, 0, 255})));
  for (const Json& bodyType : {Json(2), Json(5)}) {
    const Json record = {{"body_type", bodyType}, {"gender", "male"}, {"skin_color", 8},
                         {"mimic", 26},           {"hair", 41},       {"hair_color", "black"}};
    data().preloadSheets(Json::array({{{"customization", record}}}));
  }
  const std::vector<std::string> expected = {"assets/images/actor/body/male/big_8.png",
                                             "assets/images/actor/body/child_8.png",
                                             "assets/images/actor/body/mimic/26_normal.png",
                                             "assets/images/actor/body/mimic/26_child.png",
                                             "assets/images/actor/body/mimic/color_child_left.png",
                                             "assets/images/actor/body/mimic/color_normal_right.png",
                                             "assets/images/actor/body/vezuzera/vezuzera_child.png",
                                             "world/customization/hair_41_normal_black_ver_1.png"};
  for (const std::string& key : expected) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(data().sheets.contains(key));
    const auto& sheet = *data().sheets.at(key);
    // Frame 52 starts at y = 576, leaving 48 pixels of the 624: 13 rows of 4 frames.
    EXPECT_EQ(sheet.frames.size(), 52u);
    EXPECT_EQ(sheet.frame(52)->y, 576);
    // Keys under world/ are downloads in the documents folder; the others come from the resource
    // folder.
    const auto file =
        key.starts_with("world/") ? documents.path() / key : files::folder(Folder::resource) / key;
    EXPECT_EQ(platform::image_info::pngSize(file), (platform::ImageSize{192, 624}));
  }
  EXPECT_TRUE(console.contains("Missing image: world/customization/hair_41_child_black_ver_1.png"));
  // A resource sheet keeps its relative path, unlike a downloaded one.
  EXPECT_EQ(data().sheets.at("assets/images/actor/body/child_8.png")->path,
            "assets/images/actor/body/child_8.png");
}

}  // namespace
