// The generated sounds: the built-in ones, and the fixture world's audio
// catalog with one MP3 file for every name the client plays from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/files.h"
#include "platform/json.h"

namespace {

const std::filesystem::path resources = VEXMORA_RESOURCE_DIR;

// An MP3 file starts with an ID3 tag or a frame sync.
bool looksLikeMp3(const std::filesystem::path& file) {
  const auto bytes = platform::files::readBytes(file);
  // The size is checked before any byte is indexed, so a missing or very short file gives false
  // instead of a read out of range.
  if (!bytes || bytes->size() < 1000) return false;
  const bool id3 = (*bytes)[0] == 'I' && (*bytes)[1] == 'D' && (*bytes)[2] == '3';
  // A frame starts with eleven set bits: a full 0xff, then the top three bits of the next byte.
  // For example, 0xfb & 0xe0 is 0xe0 and passes, while 0x1b & 0xe0 is 0 and fails.
  const bool sync = (*bytes)[0] == 0xff && ((*bytes)[1] & 0xe0) == 0xe0;
  return id3 || sync;
}

}  // namespace

TEST(MusicResources, TheBuiltInSoundsAreMp3Files) {
  for (const char* name : {"intro", "tap", "newgame"}) {
    EXPECT_TRUE(looksLikeMp3(resources / "assets/audio/mp3" / (std::string(name) + ".mp3"))) << name;
  }
}

TEST(MusicResources, TheFixtureCatalogHasAFileForEveryEntryAndTheNamesTheClientPlays) {
  const auto root = resources / "testfixture";
  const auto catalog = json::parse(platform::files::readText(root / "catalogAudio.json").value_or(""));
  ASSERT_TRUE(catalog && catalog->is_object());
  std::set<std::string> names;
  for (const auto& [key, entry] : catalog->items()) {
    // The key also names the MP3 file looked up below, so it has to agree with the entry's own id.
    EXPECT_EQ(json::getString(entry, "audio_id"), key);
    const std::string type = json::getString(entry, "audio_type");
    EXPECT_TRUE(type == "music" || type == "sound") << key;
    EXPECT_TRUE(looksLikeMp3(root / "world/audio" / (key + ".mp3"))) << key;
    // Names are gathered apart from the ids because the list below asks by name.
    names.insert(json::getString(entry, "audio_name"));
  }
  for (const char* name :
       {"town",        "wild_intro",     "wild_loop",     "random_intro", "random_loop", "boss_intro",
        "boss_loop",   "win_wild_intro", "win_wild_loop", "caught_intro", "caught_loop", "evolution",
        "tap3",        "notification",   "portalDigital", "portalWave",   "bubbleloop",  "waterWalk1",
        "waterWalk10", "fish6",          "wrap"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  // The default object turns a missing entry into a failed comparison rather than an exception.
  EXPECT_EQ(json::getString(catalog->value("1", Json::object()), "audio_name"), "town")
      << "the fixture maps' music keeps its id";
}
