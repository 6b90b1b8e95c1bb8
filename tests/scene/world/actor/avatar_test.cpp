// The avatar builder: which file each layer of a record draws, the stacking
// order, the eye colours, rebuilding, the start of the layers and reflections.
#include "scene/world/actor/avatar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/data.h"
#include "module/assets/preloadSheets.h"
#include "module/spriteColors.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/runtime_fixture.h"
#include "platform/temp_folder.h"
#include "support/avatar_records.h"
#include "support/png.h"

namespace {

namespace files = platform::files;
using avatar::AvatarLayers;
using platform::Folder;
using platform::Handle;
using platform::Sprite;

using support::avatarPart;
using support::avatarRecord;

// Builds avatars from a record and checks the sprites that come out: their files, depth, colour
// and sequence. Each test starts with fresh data, a small catalog, an empty display group and a
// temporary documents folder. build first writes an image for each part the record names, then
// hands the record to createSpriteLayers, which fills the shared layers. Because layers and group
// are kept within a test, a second build works on the result of the first. A test that needs a
// missing image calls createSpriteLayers directly.
class Avatar : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    files::setFolder(Folder::documents, documents.path());
    data().customizationCatalog = support::avatarCatalog();
    group = platform::newGroup(nullptr);
  }
  void TearDown() override {
    files::resetFolders();
    resetData();
  }

  // Downloads every part image the record names.
  void download(const Json& record) {
    // The list of images comes from the same preload code the game has, so the names written here
    // do not repeat the naming rules. Images outside the documents folder ship with the game and
    // are skipped.
    for (const auto& image : preloadSheets::avatarImages(record, data().customizationCatalog)) {
      if (image.base != Folder::documents) continue;
      ASSERT_TRUE(files::createFolder(documents.path() / image.folder));
      // 192 by 624 divides into 4 by 13 squares of 48 pixels, which makes 52, the number of frames
      // the tests expect on a sheet.
      ASSERT_TRUE(
          files::writeText(documents.path() / image.path(), support::solidPng(192, 624, {9, 9, 9, 255})));
    }
  }

  // A failed ASSERT in download leaves only download; the build still runs and its own checks then
  // fail as well.
  void build(const Json& record, const avatar::SpriteLayerOptions& options = {}) {
    download(record);
    avatar::createSpriteLayers(layers, record, *group, options);
  }

  // The image a layer draws, as the sheet cache names it.
  std::string file(const Handle<Sprite>& layer) const {
    if (!layer) return "none";
    const std::string path = layer->sheet->path;
    const std::string downloads = documents.path().string() + "/";
    return path.starts_with(downloads) ? path.substr(downloads.size()) : path;
  }

  // 99 stands for a sprite that is not a direct child of the group, such as the face, which sits
  // in its own group. The handle must not be empty, as it is dereferenced.
  size_t depth(const Handle<Sprite>& layer) const { return group->indexOf(*layer).value_or(99); }

  TempFolder documents;
  platform::console::Capture console;
  AvatarLayers layers;
  platform::Group* group = nullptr;
};

TEST_F(Avatar, EachLayerDrawsTheFileOfItsBodyFaceOrBeardType) {
  struct Case {
    const char* bodyType;
    const char* bodyFile;
    const char* beard;
    const char* head;
  };
  // The body type is not used for each part. With "big", makeup and beard take "big" but face,
  // eyes, hair and hat stay "normal"; with "strong" both stay "normal"; with "child" both are
  // "child".
  for (const Case& c :
       {Case{"strong", "female/strong", "normal", "normal"}, Case{"big", "female/big", "big", "normal"},
        Case{"child", "child", "child", "child"}}) {
    SCOPED_TRACE(c.bodyType);
    build(avatarRecord(c.bodyType));
    // b names clothes, accessories and vezuzera, m makeup and facial hair, f the face, eye
    // colours, hair and hat.
    const std::string b = c.bodyType, m = c.beard, f = c.head, parts = "world/customization/";
    // The child body has no gender folder, while the other two lie under female.
    EXPECT_EQ(file(layers.body), "assets/images/actor/body/" + std::string(c.bodyFile) + "_4.png");
    EXPECT_EQ(file(layers.mimic), "assets/images/actor/body/mimic/7_" + f + ".png");
    EXPECT_EQ(file(layers.colorLeft), "assets/images/actor/body/mimic/color_" + f + "_left.png");
    EXPECT_EQ(file(layers.colorRight), "assets/images/actor/body/mimic/color_" + f + "_right.png");
    EXPECT_EQ(file(layers.makeup), parts + "makeup_11_" + m + "_ver_3.png");
    EXPECT_EQ(file(layers.clothes), parts + "clothes_21_" + b + "_ver_2.png");
    EXPECT_EQ(file(layers.clothesTop), parts + "clothes_21_" + b + "_ver_2_top.png");
    EXPECT_EQ(file(layers.facialhair), parts + "facialhair_31_" + m + "_grey_ver_1.png");
    EXPECT_EQ(file(layers.hair), parts + "hair_41_" + f + "_brown_ver_5.png");
    EXPECT_EQ(file(layers.hairTop), parts + "hair_41_" + f + "_brown_ver_5_top.png");
    EXPECT_EQ(file(layers.hairBack), parts + "hair_41_" + f + "_brown_ver_5_back.png");
    EXPECT_EQ(file(layers.hat), parts + "hat_52_" + f + "_ver_1.png");
    ASSERT_EQ(layers.accessoires.size(), 2u);
    EXPECT_EQ(file(layers.accessoires[0]), parts + "accessoires_61_" + b + "_ver_7.png");
    EXPECT_EQ(file(layers.accessoires[1]), parts + "accessoires_62_" + b + "_ver_8.png");
    EXPECT_EQ(file(layers.vezuzera), "assets/images/actor/body/vezuzera/vezuzera_" + b + ".png");
    EXPECT_EQ(layers.body->sheet->frames.size(), 52u);
  }
}

TEST_F(Avatar, LayersStackBodyToTabletWithBackpacksUnderTheHairAndTheHairBackBehindAll) {
  build(avatarRecord("normal"));
  ASSERT_TRUE(layers.mimicGroup);
  EXPECT_EQ(layers.mimic->parent(), layers.mimicGroup.get());
  EXPECT_EQ(layers.mimicGroup->indexOf(*layers.mimic), 0u);
  EXPECT_EQ(layers.mimicGroup->indexOf(*layers.colorLeft), 1u);
  EXPECT_EQ(layers.mimicGroup->indexOf(*layers.colorRight), 2u);
  // The expected order is the position in this list. The two accessories part ways: the first lies
  // at 5, below the hair, and the second at 8, above it. The face counts as one entry through its
  // group.
  const std::vector<size_t> order = {
      depth(layers.hairBack),   depth(layers.body),       group->indexOf(*layers.mimicGroup).value_or(99),
      depth(layers.makeup),     depth(layers.clothes),    depth(layers.accessoires[0]),
      depth(layers.facialhair), depth(layers.hair),       depth(layers.accessoires[1]),
      depth(layers.hat),        depth(layers.clothesTop), depth(layers.hairTop),
      depth(layers.vezuzera)};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i) << "layer " << i << " bottom up";
  // Equal counts show that nothing else was added to the group, which the positions alone would
  // not.
  EXPECT_EQ(group->numChildren(), order.size());
}

TEST_F(Avatar, EyeColoursShowOnFacesThatHaveThemTintedFromThePalette) {
  Json record = avatarRecord("normal");
  record["mimic"] = 1;
  // A colour index the palette lacks leaves the sprite with the default fill and still visible,
  // instead of failing the build.
  record["eye_color_right"] = 12;  // outside the palette
  build(record);
  EXPECT_TRUE(layers.colorLeft->isVisible);
  EXPECT_TRUE(layers.colorRight->isVisible);
  EXPECT_EQ(layers.colorLeft->fill, spriteColors::eyes()[1]);
  EXPECT_EQ(layers.colorRight->fill, (platform::Color{}));
  EXPECT_EQ(file(layers.mimic), "assets/images/actor/body/mimic/1_normal.png");

  // These faces exist but show no eye colour. The sprites are still made and only hidden, so the
  // code may go on reading colorLeft and colorRight.
  for (const int face : {20, 21, 22, 26}) {
    record["mimic"] = face;
    build(record);
    EXPECT_FALSE(layers.colorLeft->isVisible) << face;
    EXPECT_FALSE(layers.colorRight->isVisible) << face;
  }
  // A face number without an image costs only the face: the eye colours are hidden and the body is
  // still drawn.
  record["mimic"] = 40;
  build(record);
  EXPECT_FALSE(layers.mimic);
  EXPECT_FALSE(layers.colorLeft->isVisible);
  EXPECT_TRUE(layers.body);
}

TEST_F(Avatar, HairUnderACutOffHatIsCutButItsTopIsNot) {
  Json record = avatarRecord("normal");
  // Hat 51 differs from the record's usual 52 in that it cuts the hair. Only the main hair file
  // gets the suffix; the top and back parts keep their names.
  record["hat"] = 51;
  build(record);
  EXPECT_EQ(file(layers.hair), "world/customization/hair_41_normal_brown_ver_5_cutoff.png");
  EXPECT_EQ(file(layers.hairTop), "world/customization/hair_41_normal_brown_ver_5_top.png");
  EXPECT_EQ(file(layers.hairBack), "world/customization/hair_41_normal_brown_ver_5_back.png");
  EXPECT_EQ(file(layers.hat), "world/customization/hat_51_normal_ver_4.png");
}

TEST_F(Avatar, ARecordHeldUnderCustomizationBuildsTheSame) {
  // Downloads from the flat record, so the files exist whichever form the preload code reads.
  download(avatarRecord("big"));
  build({{"user_id", 5}, {"customization", avatarRecord("big")}});
  EXPECT_EQ(file(layers.body), "assets/images/actor/body/female/big_4.png");
  // 15 sprites: the 13 children of the group, with the face group counted as the three sprites
  // inside it.
  EXPECT_EQ(layers.layers().size(), 15u);
}

TEST_F(Avatar, ABuildReplacesThePreviousOneOnTheSameTarget) {
  build(avatarRecord("normal"));
  const size_t children = group->numChildren();
  // Handles go empty when their object is removed, so these copies tell whether the old sprites
  // are really gone and not merely replaced in the layers.
  const Handle<Sprite> firstBody = layers.body;
  const Handle<platform::Group> firstFace = layers.mimicGroup;
  build(avatarRecord("normal"));
  EXPECT_EQ(group->numChildren(), children);
  EXPECT_FALSE(firstBody);
  EXPECT_FALSE(firstFace);

  Json plain = avatarRecord("normal");
  // A slot of 0 means nothing is worn there. Clearing hair and clothes also takes their top and
  // back sprites, which is why so few layers are left.
  for (const char* slot : {"makeup", "clothes", "facialhair", "hair", "hat"}) plain[slot] = 0;
  plain.erase("accessoires");
  build(plain);
  EXPECT_THAT(layers.layers(), testing::SizeIs(5));  // body, face, two eye colours, tablet
  EXPECT_EQ(group->numChildren(), 3u);               // body, face group, tablet
  // Layers of the earlier build that the new record lacks must be emptied too, or they would point
  // at removed sprites.
  EXPECT_TRUE(layers.accessoires.empty());
  EXPECT_FALSE(layers.hair);
}

TEST_F(Avatar, LayersStandInSequenceFiveOrPlayTheIdleOfTheirFacing) {
  Json record = avatarRecord("normal");
  // Face 21 shows no eye colours, which gives the test hidden layers next to visible ones.
  record["mimic"] = 21;
  build(record);
  for (Sprite* layer : layers.layers()) {
    if (!layer->isVisible) continue;
    EXPECT_EQ(layer->sequence(), "5");
    EXPECT_FALSE(layer->isPlaying());
  }
  // The direction picks the idle: 2 plays "5-2". Without animate the layers stay in "5" and do not
  // play.
  build(record, {.animate = true, .direction = 2});
  for (Sprite* layer : layers.layers()) {
    if (!layer->isVisible) {
      EXPECT_FALSE(layer->isPlaying()) << "hidden eye colours are left alone";
      continue;
    }
    EXPECT_EQ(layer->sequence(), "5-2");
    EXPECT_TRUE(layer->isPlaying());
  }
  frames(20);  // a third of the 1000 ms idle: its third frame
  EXPECT_EQ(layers.body->sheetFrame(), 8);
}

TEST_F(Avatar, ATargetsOwnSequencesAreUsed) {
  // The list is set before the build, since the sheets take it then. It must hold a "5", the
  // sequence a standing layer is put in.
  layers.animationSequence = {{.name = "5", .frames = {3}}, {.name = "allFrames", .count = 52}};
  build(avatarRecord("normal"));
  // sheetFrame gives the number on the sheet: the sequence has a single frame, yet the answer is
  // 3.
  EXPECT_EQ(layers.body->sheetFrame(), 3);
  layers.body->setSequence("allFrames");
  EXPECT_EQ(layers.body->numFrames(), 52);
}

TEST_F(Avatar, RefusedNamesMissingFilesAndUnknownPartsBuildNoLayer) {
  Json record = avatarRecord("normal");
  // Record values become parts of file names, so one holding a path separator is refused. The
  // wrong gender costs the body and the wrong hair colour the hair, while the clothes are still
  // built.
  record["gender"] = "../../etc";
  record["hair_color"] = "a/b";
  record["accessoires"] = {999, 62};
  build(record);
  record["makeup"] = 12;  // in no catalog
  data().customizationCatalog["12"] = avatarPart(1);
  // This second build replaces the first, so the layer checks below describe it alone; the console
  // has kept the messages of both.
  avatar::createSpriteLayers(layers, record, *group);  // its image was never downloaded
  EXPECT_FALSE(layers.body);
  EXPECT_FALSE(layers.hair);
  EXPECT_FALSE(layers.makeup);
  EXPECT_TRUE(layers.clothes);
  // A failed accessory keeps an empty entry, so the positions still match the record: 999 is at 0
  // and 62 at 1. Code that walks the list has to expect empty handles.
  ASSERT_EQ(layers.accessoires.size(), 2u);
  EXPECT_FALSE(layers.accessoires[0]);
  EXPECT_EQ(file(layers.accessoires[1]), "world/customization/accessoires_62_normal_ver_8.png");
  EXPECT_TRUE(console.contains("Refused file name"));
  EXPECT_TRUE(console.contains("Unknown avatar part: 999"));
  EXPECT_TRUE(console.contains("Missing image: world/customization/makeup_12_normal_ver_1.png"));

  // With a body type that yields no layer, the build still clears the previous one, down to an
  // empty group.
  avatar::createSpriteLayers(layers, {{"body_type", "giant"}}, *group);
  EXPECT_TRUE(layers.layers().empty());
  EXPECT_EQ(group->numChildren(), 0u);
}

// A target reflected in a mirror, as an actor is.
class Reflected : public AvatarLayers {
 public:
  // Hands the builder the second set of layers and the group to draw them in. The pointer refers
  // to a member, so the target has to outlive the build.
  avatar::AvatarReflection reflection() override { return {&copy, copyGroup}; }
  // Only counts the calls, so the copy keeps the sequence the builder itself gave it.
  void mirrorSequence() override { ++mirrored; }

  AvatarLayers copy;
  platform::Group* copyGroup = platform::newGroup(nullptr);
  int mirrored = 0;
};

TEST_F(Avatar, AReflectionIsBuiltAgainStandingAndToldToCopyTheSequence) {
  Reflected target;
  download(avatarRecord("normal"));
  avatar::createSpriteLayers(target, avatarRecord("normal"), *group, {.animate = true, .direction = 1});
  EXPECT_EQ(target.mirrored, 1);
  ASSERT_TRUE(target.copy.body);
  EXPECT_EQ(target.copy.body->parent(), target.copyGroup);
  EXPECT_EQ(target.copy.layers().size(), target.layers().size());
  // The reflection is built standing although the target plays "5-1"; bringing the two in step is
  // left to mirrorSequence, which runs once per build.
  EXPECT_EQ(target.copy.body->sequence(), "5");
  EXPECT_EQ(target.body->sequence(), "5-1");
}

TEST(AvatarSequences, FacingsAndPosesOnTheSheet) {
  const auto& table = avatar::sequences();
  // Looks a sequence up by name and gives an empty list for an unknown one, so a missing name
  // fails the comparison instead of reading past the table.
  const auto find = [&](std::string_view name) {
    const auto at = std::ranges::find(table, name, &platform::SpriteSequence::name);
    return at != table.end() ? at->frames : std::vector<int>{};
  };
  // "5" holds one frame for each facing, in order: facing 4 is sheet frame 3. The idle "5-4-afk"
  // below starts and ends on that same frame.
  EXPECT_EQ(find("5"), (std::vector<int>{1, 4, 2, 3}));
  // The sheet has four frames in a row, so steps of 4 go down one column. The walk goes 20, 24, 28
  // and back through 24, which lets it repeat without a jump.
  EXPECT_EQ(find("2"), (std::vector<int>{20, 24, 28, 24}));
  EXPECT_EQ(find("4_run"), (std::vector<int>{31, 35, 39, 35}));
  EXPECT_EQ(find("jump-3"), (std::vector<int>{14, 10, 6, 6, 6, 6, 10, 14}));
  EXPECT_EQ(find("7-menu"), (std::vector<int>{49, 52, 50, 51}));
  EXPECT_EQ(find("5-4-afk"), (std::vector<int>{3, 7, 3}));
  EXPECT_EQ(table.size(), 24u);
}

}  // namespace
