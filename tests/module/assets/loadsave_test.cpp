/*
 * Checks how JSON tables are saved to and loaded from the app's folders, as plain text or
 * encrypted with the key and vector from the settings. Tables go out through saveTable and come
 * back through loadTable, while many tests write or read the raw file in between to see what is
 * really on disk. Failures are expected as an empty or false result, often with a console line, so
 * a console capture is part of many checks. The folders, the default location and the settings are
 * shared by the process, so the fixture sets them up before each test and restores them
 * afterwards.
 */
#include "module/assets/loadsave.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/temp_folder.h"

namespace files = platform::files;
using loadsave::Form;
using platform::Folder;

namespace {

// Gives each test two empty folders of its own, so that a change of the default location can be
// seen by where a file turns up.
class LoadSave : public ::testing::Test {
 protected:
  void SetUp() override {
    files::setFolder(Folder::documents, documents.path());
    files::setFolder(Folder::caches, caches.path());
    settings().saveKey = "f00dfeedcafe0123456789abcdefghij";
    // One character longer than the 16 that are used, so the tests also cover the cut. The key
    // above has the 32 characters that AES-256 needs.
    settings().saveIv = "0123456789abcdefX";
  }
  // The default location is state inside loadsave, so it has to be put back here or the next test
  // would save into the wrong folder.
  void TearDown() override {
    loadsave::changeDefault();
    files::resetFolders();
    resetSettings();
  }
  std::string read(std::string_view name) {
    return files::readText(documents.path() / name).value_or("<none>");
  }

  TempFolder documents;
  TempFolder caches;
};

// Lowers the process's file-size limit for one scope, so writes past it fail
// as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Has to come before the limit is lowered: by default this signal ends the process, and once
    // it is ignored the write just returns an error.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit lowered = previous;
    // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft one
    // again without special rights.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // Undone in reverse order, so the signal is still ignored for as long as the low limit holds.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = nullptr;
};

}  // namespace

TEST_F(LoadSave, PlainRecordsRoundTripAsJsonText) {
  ASSERT_TRUE(loadsave::saveTable(Json::array({true}), "terms.json"));
  EXPECT_EQ(read("terms.json"), "[true]");
  const auto terms = loadsave::loadTable("terms.json");
  ASSERT_TRUE(terms);
  EXPECT_EQ((*terms)[0], true);
  ASSERT_TRUE(loadsave::saveTable({{"onRegister", true}}, "onRegister.json"));
  EXPECT_EQ(loadsave::loadTable("onRegister.json"), Json({{"onRegister", true}}));
}

TEST_F(LoadSave, EncryptedRecordsRoundTripAndDoNotParseWithoutTheKey) {
  // The names go beyond ASCII, so the round trip also shows that UTF-8 text comes through
  // encryption unchanged.
  const Json catalog = {{"1", {{"evo_name", "Äbra"}}}, {"2", {{"evo_name", "Вика"}}}};
  ASSERT_TRUE(files::createFolder(documents.path() / "world"));
  ASSERT_TRUE(loadsave::saveTable(catalog, "world/catalogEvo", Folder::documents, Form::encrypted));
  // Equal tables after a round trip would not prove encryption, so the raw file is searched for a
  // key that plain JSON would show.
  EXPECT_EQ(read("world/catalogEvo").find("evo_name"), std::string::npos);
  EXPECT_EQ(loadsave::loadTable("world/catalogEvo", Folder::documents, Form::encrypted), catalog);
  platform::console::Capture console;
  // Loading with the default plain form has to fail cleanly: the stored text is not JSON, which
  // gives one console line and no table.
  EXPECT_FALSE(loadsave::loadTable("world/catalogEvo"));
  EXPECT_EQ(console.count("Stored record cannot be read: world/catalogEvo"), 1u);
}

TEST_F(LoadSave, ReadsAFileMadeByTheOpensslCommandLine) {
  // printf '%s' '{"catalog":"evo","entries":[1,2,3],"name":"Ääb"}' | openssl enc -aes-256-cbc
  //   -K <hex of the key> -iv <hex of the vector's first 16 characters> -base64 -A
  ASSERT_TRUE(files::writeText(
      documents.path() / "known",
      "GmvF02EwudYlthTggpg57B6xSjUhp59Wdd+KIpcwnahlYhECdEe3zKGYOOnWLEC5Nctn/r/xVBW6Nm18qT8sDw=="));
  // A round trip would also pass if both directions shared the same mistake. A file made by
  // another tool pins the format itself.
  EXPECT_EQ(loadsave::loadTable("known", Folder::documents, Form::encrypted),
            Json({{"catalog", "evo"}, {"entries", {1, 2, 3}}, {"name", "Ääb"}}));
}

TEST_F(LoadSave, MissingBrokenAndRefusedFiles) {
  platform::console::Capture console;
  EXPECT_FALSE(loadsave::loadTable("nothing.json"));
  EXPECT_TRUE(console.lines().empty());  // missing is not an error
  // Saving does not create missing folders; the caller has to make them first.
  EXPECT_FALSE(loadsave::saveTable({{"a", 1}}, "missing/sub.json"));
  ASSERT_TRUE(files::writeText(documents.path() / "half.json", "{\"a\":"));
  EXPECT_FALSE(loadsave::loadTable("half.json"));
  // The same half file is read in both forms. It is neither whole JSON nor valid encrypted text,
  // and each attempt logs its own line, hence the count of 2.
  EXPECT_FALSE(loadsave::loadTable("half.json", Folder::documents, Form::encrypted));
  EXPECT_EQ(console.count("Stored record cannot be read: half.json"), 2u);
  EXPECT_FALSE(loadsave::saveTable({{"a", 1}}, "../escape.json"));
  EXPECT_FALSE(files::exists(documents.path().parent_path() / "escape.json"));
  // A key of the wrong length must make the save fail and not fall back to plain text. The console
  // must not show the key either.
  settings().saveKey = "short";
  EXPECT_FALSE(loadsave::saveTable({{"a", 1}}, "x", Folder::documents, Form::encrypted));
  EXPECT_FALSE(console.contains("short"));
}

TEST_F(LoadSave, DeeplyNestedFilesReadAsCorrupt) {
  // Encrypts the text directly, since the test needs stored files that do not go through
  // saveTable.
  const auto cipher = platform::crypto::Cipher::create(settings().saveKey, settings().saveIv.substr(0, 16));
  ASSERT_TRUE(cipher);
  ASSERT_TRUE(files::createFolder(documents.path() / "world"));
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  platform::console::Capture console;
  for (const auto& [name, form] :
       {std::pair{"world/catalogEvo", Form::encrypted}, std::pair{"world/geoData", Form::encrypted},
        std::pair{"assetVersions.json", Form::plain}, std::pair{"terms.json", Form::plain}}) {
    // The limit itself must still load, and a depth far beyond it must be refused without
    // exhausting the stack. Each name therefore logs exactly one error for its two files.
    for (const int depth : {json::maxDepth, 200000}) {
      const std::string text = nested(depth);
      const std::string stored =
          form == Form::plain ? text : platform::crypto::base64Encode(*cipher->encrypt(text));
      ASSERT_TRUE(files::writeText(documents.path() / name, stored));
      EXPECT_EQ(loadsave::loadTable(name, Folder::documents, form).has_value(), depth == json::maxDepth)
          << name << " " << depth;
    }
    EXPECT_EQ(console.count(std::string("Stored record cannot be read: ") + name), 1u);
  }
}

TEST_F(LoadSave, TheResourceFolderIsRefusedWithTheErrorText) {
  platform::console::Capture console;
  EXPECT_FALSE(loadsave::saveTable({{"a", 1}}, "a.json", Folder::resource));
  EXPECT_FALSE(loadsave::loadTable("a.json", Folder::resource));
  EXPECT_FALSE(loadsave::changeDefault(Folder::resource));
  // The whole list is compared, so each refused call may log its own line and nothing else.
  EXPECT_EQ(console.lines(),
            (std::vector<std::string>{"Attempted to save a table to an invalid location",
                                      "Attempted to load a table from an invalid location",
                                      "Attempted to change the default location to an invalid location"}));
}

TEST_F(LoadSave, ChangedDefaultFolderAppliesToLaterCalls) {
  ASSERT_TRUE(loadsave::changeDefault(Folder::caches));
  ASSERT_TRUE(loadsave::saveTable({{"a", 1}}, "c.json"));
  EXPECT_TRUE(files::isFile(caches.path() / "c.json"));
  EXPECT_TRUE(loadsave::loadTable("c.json"));
  // Without an argument the default goes back to the documents folder. The file is still in
  // caches, so the load that follows finds nothing.
  ASSERT_TRUE(loadsave::changeDefault());
  EXPECT_FALSE(loadsave::loadTable("c.json"));
}

TEST_F(LoadSave, AFailedWriteLeavesTheOldFileIntact) {
  ASSERT_TRUE(loadsave::saveTable({{"version", 1}}, "assetVersions.json"));
  {
    // The old record is 13 bytes and the new one over 4096, so the write breaks off at 64. The
    // inner scope lifts the limit before the results are checked.
    FileSizeLimit limit(64);
    EXPECT_FALSE(loadsave::saveTable({{"version", std::string(4096, 'x')}}, "assetVersions.json"));
  }
  EXPECT_EQ(read("assetVersions.json"), "{\"version\":1}");
  // The old record is the single entry left, so a failed save has to clean up after itself.
  EXPECT_EQ(files::list(documents.path())->size(), 1u);  // no temporary file left behind
}

TEST_F(LoadSave, DeleteAndExistReportOnTheConsole) {
  ASSERT_TRUE(loadsave::saveTable({{"onRegister", true}}, "onRegister.json"));
  platform::console::Capture console;
  EXPECT_TRUE(loadsave::doesFileExist("onRegister.json", Folder::documents));
  loadsave::deleteFile("onRegister.json", Folder::documents);
  EXPECT_FALSE(files::exists(documents.path() / "onRegister.json"));
  loadsave::deleteFile("onRegister.json", Folder::documents);
  EXPECT_FALSE(loadsave::doesFileExist("onRegister.json", Folder::documents));
  // Five lines from four calls: the first check logs one, the successful delete logs two (found,
  // then deleted), and the second delete and the last check log one each. Deleting a missing file
  // is thus reported but does no harm.
  EXPECT_EQ(console.lines(),
            (std::vector<std::string>{"File found: onRegister.json", "File found: onRegister.json",
                                      "File found: onRegister.jsonand deleted",
                                      "File does not exist: onRegister.json",
                                      "File does not exist: onRegister.json"}));
}
