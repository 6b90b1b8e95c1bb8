/*
 * Checks the file functions against a real temporary folder. The fixture points the documents
 * folder at that folder before each test and undoes the setting afterwards, and doc() turns short
 * names into paths inside it. The tests go from the rules for names, through the default and
 * first-use behaviour of the base folders, to reading, writing, listing, renaming and deleting.
 * Expected failures show up as false or an empty result, not as exceptions.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/console.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace files = platform::files;
using platform::Folder;
using platform::NameKind;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override { files::setFolder(Folder::documents, documents.path()); }
  // The folder setting lives outside the fixture, so without this reset the next test would
  // inherit a path into this test's folder.
  void TearDown() override { files::resetFolders(); }

  // The result is dereferenced unchecked, so name has to be one that files::path accepts. Slashes
  // are fine, as in "world/map_live".
  std::filesystem::path doc(std::string_view name) { return *files::path(Folder::documents, name); }

  TempFolder documents;
};

}  // namespace

TEST_F(Files, CheckedJoinAcceptsOnlyPlainRelativeNames) {
  struct Case {
    std::string name;
    NameKind kind;
    bool accepted;
  };
  const std::string longest(255, 'n');
  // 246 letters plus the 10 characters of "_ver_3.png" make 256, one more than the longest
  // accepted name. The limit holds for each part between slashes, not for the whole: "world/" plus
  // 255 letters is accepted at 261 characters.
  const std::string tooLong = std::string(246, 'n') + "_ver_3.png";
  const std::string longPart = "world/" + tooLong + "/x.png";
  // "..hidden" passes because only a part that is exactly ".." climbs out of the folder. The
  // explicit length 3 keeps the zero byte inside "a\0b"; a plain literal would end after the "a".
  const Case cases[] = {
      {"assetVersions.json", NameKind::single, true},
      {longest, NameKind::single, true},
      {tooLong, NameKind::single, false},
      {"world/" + longest, NameKind::relative, true},
      {longPart, NameKind::relative, false},
      {"world/map/map_3.png", NameKind::relative, true},
      {"..hidden", NameKind::single, true},
      {"world/map", NameKind::single, false},
      {"../x", NameKind::relative, false},
      {"/etc/x", NameKind::relative, false},
      {"a/../../b", NameKind::relative, false},
      {"a/./b", NameKind::relative, false},
      {"a//b", NameKind::relative, false},
      {"a/", NameKind::relative, false},
      {"..", NameKind::single, false},
      {"", NameKind::single, false},
      {"a\\..\\b", NameKind::relative, false},
      {std::string("a\0b", 3), NameKind::single, false},
      {"line\nbreak", NameKind::single, false},
  };
  for (const Case& c : cases) {
    // A new capture for each case starts the count at zero, so a refusal must log exactly one line
    // and an accepted name none.
    platform::console::Capture console;
    const auto joined = files::join("/base", c.name, c.kind);
    EXPECT_EQ(joined.has_value(), c.accepted) << c.name;
    EXPECT_EQ(console.count("Refused file name: "), c.accepted ? 0u : 1u) << c.name;
    if (joined) {
      EXPECT_EQ(*joined, std::filesystem::path("/base") / c.name);
    }
  }
}

TEST_F(Files, DocumentsFolderDefaultsToTheXdgDataFolder) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(files::defaultDocumentsFolder(), "/xdg/data/vexmora");
  }
  // With this variable unset, the path is built from HOME instead.
  ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(files::defaultDocumentsFolder(), "/home/player/.local/share/vexmora");
  // The folder chosen in SetUp still wins over the default.
  EXPECT_EQ(files::folder(Folder::documents), documents.path());
}

TEST_F(Files, BaseFoldersAreMadeOnFirstUseAndTheTemporaryOneIsPrivate) {
  // Two missing levels, so both have to be made by the time folder() returns.
  files::setFolder(Folder::documents, documents.path() / "fresh" / "docs");
  EXPECT_TRUE(files::isFolder(files::folder(Folder::documents)));
  files::resetFolders();
  const auto temporary = files::folder(Folder::temporary);
  struct stat info {};
  ASSERT_EQ(::stat(temporary.c_str(), &info), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(files::folder(Folder::resource), VEXMORA_RESOURCE_DIR);
}

TEST_F(Files, TextAndBytesRoundTripAndMissingFilesGiveNothing) {
  EXPECT_TRUE(files::writeText(doc("terms.json"), "[true]"));
  EXPECT_EQ(files::readText(doc("terms.json")), "[true]");
  // The zero and 0xff bytes would be lost or changed if the data were handled as text.
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 0xff};
  EXPECT_TRUE(files::writeBytes(doc("image.png"), bytes));
  EXPECT_EQ(files::readBytes(doc("image.png")), bytes);
  // Shorter than the first text, so leftovers of the old content would show.
  EXPECT_TRUE(files::writeText(doc("terms.json"), "[]"));
  EXPECT_EQ(files::readText(doc("terms.json")), "[]");

  EXPECT_FALSE(files::readText(doc("missing.json")));
  EXPECT_FALSE(files::writeText(doc("no/such/folder.json"), "{}"));
  ASSERT_TRUE(files::createFolder(doc("world")));
  EXPECT_FALSE(files::readBytes(doc("world")));
}

TEST_F(Files, RecordWritesReplaceWholeAndLeaveNoTemporaryFiles) {
  ASSERT_TRUE(files::writeRecord(doc("assetVersions.json"), R"({"item":1})"));
  ASSERT_TRUE(files::writeRecord(doc("assetVersions.json"), R"({"item":2})"));
  EXPECT_EQ(files::readText(doc("assetVersions.json")), R"({"item":2})");
  // The folder "world" does not exist. The listing below also proves that this failed write left
  // nothing behind.
  EXPECT_FALSE(files::writeRecord(doc("world/catalogEvo"), "x"));
  const auto entries = files::list(documents.path());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().name, "assetVersions.json");
}

TEST_F(Files, FoldersListRenameAndDelete) {
  ASSERT_TRUE(files::createFolder(doc("world/map_live")));
  ASSERT_TRUE(files::writeText(doc("b.json"), "1"));
  // Written after b.json but listed first: entries come sorted by name. The count of three shows
  // that the listing does not descend into "world".
  ASSERT_TRUE(files::writeText(doc("a.json"), "2"));
  const auto entries = files::list(documents.path());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].name, "a.json");
  EXPECT_FALSE((*entries)[0].isFolder);
  EXPECT_EQ((*entries)[2].name, "world");
  EXPECT_TRUE((*entries)[2].isFolder);
  EXPECT_FALSE(files::list(doc("missing")));

  EXPECT_TRUE(files::rename(doc("a.json"), doc("world/map_live/a.json")));
  EXPECT_TRUE(files::isFile(doc("world/map_live/a.json")));
  EXPECT_FALSE(files::exists(doc("a.json")));
  EXPECT_FALSE(files::rename(doc("a.json"), doc("c.json")));

  EXPECT_TRUE(files::remove(doc("b.json")));
  EXPECT_FALSE(files::remove(doc("b.json")));
  // The folder still holds the a.json moved there above, and remove() refuses a folder that is not
  // empty.
  EXPECT_FALSE(files::remove(doc("world/map_live")));
  EXPECT_TRUE(files::isFolder(doc("world/map_live")));
}

TEST_F(Files, ChangeDirectoryMovesTheWorkingDirectory) {
  // The working directory belongs to the whole process, so it is put back at the end for the tests
  // that follow.
  const auto before = std::filesystem::current_path();
  ASSERT_TRUE(files::createFolder(doc("here")));
  EXPECT_TRUE(files::changeDirectory(doc("here")));
  // The system reports the directory with symbolic links resolved, so the expected path is
  // resolved too.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(doc("here")));
  EXPECT_FALSE(files::changeDirectory(doc("nowhere")));
  EXPECT_TRUE(files::changeDirectory(before));
}
