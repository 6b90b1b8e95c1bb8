/*
 * Checks the facts about the device, the locale taken from the environment, the lasting device id
 * and the filter on links. The fixture points the documents folder at a temporary one and replaces
 * the link opener with a recorder, so no browser starts. Facts, recorded calls, folders and the
 * opener outlive a single test, which is why TearDown puts them back.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/files.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace os = platform::os;
namespace files = platform::files;
using platform::Folder;

namespace {

class System : public ::testing::Test {
 protected:
  void SetUp() override {
    files::setFolder(Folder::documents, documents.path());
    os::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture, so it has to be gone before the fixture is.
    os::setUrlOpener({});
    os::resetFacts();
    os::clearRecordedCalls();
    files::resetFolders();
  }

  TempFolder documents;
  std::vector<std::string> opened;
};

// The version digit 4 stands at index 14, and the variant digit at index 19 must be 8, 9, a or b.
// The length is tested first, which keeps the indexing within the text.
bool isVersion4Uuid(const std::string& id) {
  return id.size() == 36 && id[8] == '-' && id[13] == '-' && id[14] == '4' && id[18] == '-' &&
         id[23] == '-' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

}  // namespace

TEST_F(System, FactsAreThoseOfALinuxDesktopUnlessInjected) {
  const os::Facts& facts = os::facts();
  EXPECT_EQ(facts.platformName, "linux");
  EXPECT_EQ(facts.environment, "device");
  EXPECT_EQ(facts.appName, "Vexmora");
  EXPECT_EQ(facts.appVersion, "1.01");
  EXPECT_FALSE(facts.platformVersion.empty());
  EXPECT_FALSE(facts.model.empty());
  EXPECT_FALSE(facts.manufacturer.empty());

  os::inject({.platformName = "android", .environment = "simulator"});
  EXPECT_EQ(os::facts().platformName, "android");
  EXPECT_EQ(os::facts().environment, "simulator");
  // Injecting replaces the whole set: the model was not given, so it reads "unknown" and not the
  // detected value.
  EXPECT_EQ(os::facts().model, "unknown");
  os::resetFacts();
  EXPECT_EQ(os::facts().platformName, "linux");
}

TEST_F(System, LocaleComesFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* language;
    std::string identifier, localeLanguage, country, ui;
  };
  // LC_ALL wins over LANG, and the encoding and modifier are cut off: pt_BR.UTF-8@x gives pt_BR.
  // LANGUAGE changes only the interface language, and its first entry counts, so fr:en gives fr.
  // Under the C locale even LANGUAGE is ignored, and a value not shaped like a locale leaves all
  // four fields empty.
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", nullptr, "de_DE", "de", "DE", "de"},
      {nullptr, "de_DE.UTF-8", "fr:en", "de_DE", "de", "DE", "fr"},
      {"pt_BR.UTF-8@x", "de_DE.UTF-8", nullptr, "pt_BR", "pt", "BR", "pt"},
      {nullptr, "sv", nullptr, "sv", "sv", "", "sv"},
      {nullptr, "C.UTF-8", "fr", "", "", "", ""},
      {nullptr, "../../x", nullptr, "", "", "", ""},
      {nullptr, nullptr, nullptr, "", "", "", ""},
  };
  for (const Case& c : cases) {
    // LC_MESSAGES is unset so that a value from the machine running the test cannot decide the
    // outcome.
    ScopedEnv lcAll("LC_ALL", c.lcAll), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang),
        language("LANGUAGE", c.language);
    const os::Facts facts = os::detect();
    EXPECT_EQ(facts.localeIdentifier, c.identifier) << c.lang;
    EXPECT_EQ(facts.localeLanguage, c.localeLanguage) << c.lang;
    EXPECT_EQ(facts.country, c.country) << c.lang;
    EXPECT_EQ(facts.uiLanguage, c.ui) << c.lang;
  }
}

TEST_F(System, DeviceIdIsARandomUuidKeptInTheDocumentsFolder) {
  const std::string id = os::deviceId();
  EXPECT_TRUE(isVersion4Uuid(id)) << id;
  EXPECT_EQ(os::deviceId(), id);
  EXPECT_EQ(files::readText(documents.path() / "device_id.txt"), id);

  TempFolder other;
  files::setFolder(Folder::documents, other.path());
  // The id belongs to the documents folder, so a new folder gives a new id even within one run.
  EXPECT_NE(os::deviceId(), id);

  ASSERT_TRUE(files::writeText(other.path() / "device_id.txt", "not an id"));
  // A file that holds no valid id is not believed: a new id is made and written over it.
  const std::string replaced = os::deviceId();
  EXPECT_TRUE(isVersion4Uuid(replaced));
  EXPECT_EQ(files::readText(other.path() / "device_id.txt"), replaced);

  platform::console::Capture console;
  // No folder can be made under /proc, so saving fails; the id must then stay the same in memory
  // and the console must say so.
  files::setFolder(Folder::documents, "/proc/vexmora-cannot-write");
  const std::string unkept = os::deviceId();
  EXPECT_EQ(os::deviceId(), unkept);
  EXPECT_TRUE(console.contains("Cannot keep the device id"));
}

TEST_F(System, PhoneServicesOnlyRecordTheirCalls) {
  os::hideStatusBar();
  os::setImmersiveSticky();
  os::enableMultitouch();
  os::setAudioMixMode("ambient");
  EXPECT_EQ(os::recordedCalls(), (std::vector<std::string>{"hideStatusBar", "immersiveSticky", "multitouch",
                                                           "audioMixMode ambient"}));
}

TEST_F(System, OnlyPlainWebAndMailLinksAreOpened) {
  const std::pair<std::string, bool> cases[] = {
      {"https://localhost/terms", true},
      {"HTTP://localhost/x?a=1&b=$(id)", true},
      {"mailto:support@localhost?subject=Problems%2FQuestions", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https://localhost/a b", false},
      {"https://localhost/\nx", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) {
    platform::console::Capture console;
    EXPECT_EQ(os::openUrl(url), allowed) << url;
    // A refused link is reported in one console line, an opened one in none.
    EXPECT_EQ(console.lines().size(), allowed ? 0u : 1u) << url;
    EXPECT_EQ(console.count("@"), 0u) << "no address on the console";
  }
  // The refused links never reached the opener, and the others arrived unchanged, with $(id) as
  // plain text.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://localhost/terms", "HTTP://localhost/x?a=1&b=$(id)",
                                              "mailto:support@localhost?subject=Problems%2FQuestions"}));
}
