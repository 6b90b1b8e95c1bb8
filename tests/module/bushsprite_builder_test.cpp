/*
 * Checks the round trip of images through a JSON bundle: packing reads customization.json and the
 * files in needBush/result and writes newCustom/customization.json, from which saving restores the
 * files into newImages. The other tests cover refused names and missing input. All paths lie below
 * a temporary documents folder, which the fixture installs and removes.
 */
#include "module/bushsprite_builder.h"

#include <gtest/gtest.h>

#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/runtime_fixture.h"
#include "platform/temp_folder.h"

using namespace platform;

namespace {

class Bundles : public RuntimeTest {
 protected:
  TempFolder documents;
  console::Capture said;

  void SetUp() override { files::setFolder(Folder::documents, documents.path()); }
  void TearDown() override { files::resetFolders(); }
  std::filesystem::path at(const std::string& name) const { return documents.path() / name; }
};

}  // namespace

TEST_F(Bundles, PackingThenSavingGivesBackTheSameBytes) {
  // The explicit length keeps the zero byte in the middle, where a C string would end. 17 is the
  // 16 written bytes plus the literal's closing zero.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff sheet", 17);
  ASSERT_TRUE(files::createFolder(at("needBush/result")));
  ASSERT_TRUE(files::writeText(at("needBush/result/hat_3.png"), bytes));
  // fileData starts empty, so the content checked below must come from packing.
  ASSERT_TRUE(
      loadsave::saveTable({{"hat", {{{"filename", "hat_3.png"}, {"fileData", ""}}}}}, "customization.json"));

  ASSERT_TRUE(bushsprite_builder::packImages());
  const auto packed = loadsave::loadTable("newCustom/customization.json");
  ASSERT_TRUE(packed);
  EXPECT_EQ((*packed)["hat"][0]["fileData"], crypto::base64Encode(bytes));
  ASSERT_TRUE(bushsprite_builder::saveImages());
  EXPECT_EQ(files::readText(at("newImages/hat_3.png")), bytes);
}

TEST_F(Bundles, NamesThatLeaveTheirFolderAreSkippedWithAConsoleLine) {
  ASSERT_TRUE(files::createFolder(at("newCustom")));
  // The refused name comes first, so ok.png being written shows that the loop goes on.
  const Json bundle = {{"hat",
                        {{{"filename", "../x"}, {"fileData", crypto::base64Encode("outside")}},
                         {{"filename", "ok.png"}, {"fileData", crypto::base64Encode("inside")}}}}};
  ASSERT_TRUE(loadsave::saveTable(bundle, "newCustom/customization.json"));
  // One skipped entry makes the result false, although the other file is saved.
  EXPECT_FALSE(bushsprite_builder::saveImages());
  // From newImages, "../x" would land here.
  EXPECT_FALSE(files::exists(at("x")));
  EXPECT_EQ(files::readText(at("newImages/ok.png")), "inside");
  EXPECT_TRUE(said.contains("../x"));

  ASSERT_TRUE(loadsave::saveTable(bundle, "customization.json"));
  EXPECT_FALSE(bushsprite_builder::packImages());
  const auto packed = loadsave::loadTable("newCustom/customization.json");
  ASSERT_TRUE(packed);
  // The refused entry keeps the fileData it came with.
  EXPECT_EQ((*packed)["hat"][0]["fileData"], crypto::base64Encode("outside"));
}

TEST_F(Bundles, AMissingBundleOrSheetDoesNothing) {
  EXPECT_FALSE(bushsprite_builder::packImages());
  EXPECT_FALSE(bushsprite_builder::saveImages());
  EXPECT_FALSE(bushsprite_builder::addLine("none.png"));
  EXPECT_TRUE(said.contains("bushsprite_builder: no sheet"));
  EXPECT_FALSE(bushsprite_builder::addLeftLookFrames("../none.png"));
  EXPECT_FALSE(bushsprite_builder::readScript("../none"));
}
