/*
 * Runs the archive and file-moving calls against a temporary documents folder and checks the event
 * each one reports, along with the files left on disk. Names are passed relative to that folder,
 * and names leading out of it must end in an error. One archive is built with libzip directly, so
 * that it can hold an entry name pointing outside.
 */
#include "module/assets/zip_module.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/files.h"
#include "platform/temp_folder.h"

namespace files = platform::files;
using platform::Folder;

namespace {

class ZipModule : public ::testing::Test {
 protected:
  void SetUp() override { files::setFolder(Folder::documents, documents.path()); }
  void TearDown() override { files::resetFolders(); }

  // The result starts as an error reading "not called", so a success check fails if the callback
  // never runs. The operation has to call back before it returns, because the callback writes to a
  // local.
  zip_module::Event run(auto operation) {
    zip_module::Event result{.isError = true, .response = {"not called"}};
    operation([&](const zip_module::Event& event) { result = event; });
    return result;
  }
  void write(std::string_view name, std::string_view text) {
    ASSERT_TRUE(files::writeText(documents.path() / name, text));
  }

  // An archive written directly, with whatever entry names a sender chose.
  void makeArchive(std::string_view name, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE discards whatever an existing file of that name holds.
    zip_t* archive = zip_open((documents.path() / name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, text] : entries) {
      // libzip reads this buffer only in zip_close, and the last argument 0 leaves ownership with
      // the caller. The loop must therefore bind entries by reference, not copy them.
      zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
      // Once added, the source belongs to the archive and must not be freed here.
      ASSERT_GE(zip_file_add(archive, entry.c_str(), source, 0), 0);
    }
    // The file is written at this point, so a failed close means there is no archive to test.
    ASSERT_EQ(zip_close(archive), 0);
  }

  TempFolder documents;
};

}  // namespace

TEST_F(ZipModule, CompressListAndUncompressWithAPrefix) {
  write("a.json", "[1]");
  write("b.json", "[2]");
  // A file that is no archive already has the target name; compressing must replace it.
  write("bundle.zip", "an old archive");
  EXPECT_FALSE(run([](auto cb) { zip_module::zipCompress("bundle.zip", {"a.json", "b.json"}, cb); }).isError);
  const auto listed = run([](auto cb) { zip_module::zipList("bundle.zip", cb); });
  EXPECT_EQ(listed.response, (std::vector<std::string>{"a.json", "b.json"}));
  const auto unpacked = run([](auto cb) { zip_module::zipUncompress("bundle.zip", "new_", cb); });
  EXPECT_FALSE(unpacked.isError);
  EXPECT_EQ(unpacked.response, (std::vector<std::string>{"new_a.json", "new_b.json"}));
  EXPECT_EQ(files::readText(documents.path() / "new_b.json"), "[2]");
  EXPECT_EQ(files::readText(documents.path() / "a.json"), "[1]");  // the packed file is left alone
}

TEST_F(ZipModule, EntryNamesThatLeaveTheFolderAreRefused) {
  // The good entry comes first, yet the result as a whole must still be an error.
  makeArchive("evil.zip", {{"ok.txt", "fine"}, {"../../escape.txt", "bad"}});
  const auto unpacked = run([](auto cb) { zip_module::zipUncompress("evil.zip", "", cb); });
  EXPECT_TRUE(unpacked.isError);
  // Two levels up is where the name points; one level up is checked as well.
  EXPECT_FALSE(files::exists(documents.path().parent_path().parent_path() / "escape.txt"));
  EXPECT_FALSE(files::exists(documents.path().parent_path() / "escape.txt"));
}

TEST_F(ZipModule, MissingArchivesAndFilesAreErrors) {
  EXPECT_TRUE(run([](auto cb) { zip_module::zipList("none.zip", cb); }).isError);
  EXPECT_TRUE(run([](auto cb) { zip_module::zipCompress("x.zip", {"missing.json"}, cb); }).isError);
  EXPECT_TRUE(run([](auto cb) { zip_module::moveFile("missing", "there", cb); }).isError);
  EXPECT_TRUE(run([](auto cb) { zip_module::zipList("../none.zip", cb); }).isError);
}

TEST_F(ZipModule, MoveFileRenamesInsideTheDocumentsFolder) {
  write("from.txt", "x");
  EXPECT_EQ(run([](auto cb) { zip_module::moveFile("from.txt", "to.txt", cb); }).response,
            (std::vector<std::string>{"to.txt"}));
  EXPECT_EQ(files::readText(documents.path() / "to.txt"), "x");
  EXPECT_FALSE(files::exists(documents.path() / "from.txt"));
  // The source exists here, so the error comes from the target.
  EXPECT_TRUE(run([](auto cb) { zip_module::moveFile("to.txt", "../out.txt", cb); }).isError);
}
