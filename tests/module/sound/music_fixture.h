#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/sound/music.h"
#include "platform/files.h"
#include "platform/null/null_audio.h"
#include "platform/runtime_fixture.h"
#include "platform/temp_folder.h"

// The music module on the null audio backend, whose files are known by name
// and length; the audio's time runs with the frame clock.
class MusicTest : public RuntimeTest {
 protected:
  // Lengths in ms by file name ("intro.mp3", "12.mp3").
  std::map<std::string, double> lengths{{"intro.mp3", 6400}, {"tap.mp3", 60}, {"newgame.mp3", 700}};
  std::map<std::string, std::string> names;  // catalog file name -> audio name
  platform::NullAudio audio{[this](const std::string& path) -> std::optional<double> {
    const auto found = lengths.find(std::filesystem::path(path).filename().string());
    if (found == lengths.end()) return std::nullopt;
    return found->second;
  }};
  platform::Subscription audioTime =
      rt.addFrameListener([this](const platform::FrameEvent& frame) { audio.update(frame.time); });
  TempFolder documents;
  music::Loaded loaded;
  int nextId = 1;

  void SetUp() override {
    resetData();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    data().playerData = {{"preferences", {{"music_on", true}, {"music_volume", 0.5}, {"sound_volume", 0.8}}},
                         {"localization", {{"map_id", 1}}}};
    loaded = music::load(audio);
    frames(1);
  }
  void TearDown() override {
    loaded = {};
    platform::files::resetFolders();
    resetData();
  }

  // A catalog entry with a file of that length (no file at all for a length below 0).
  void addAudio(const std::string& name, const std::string& type, double lengthMs,
                const std::string& category = "menu") {
    const int id = nextId++;
    const Json entry = {
        {"audio_id", id}, {"audio_name", name}, {"audio_type", type}, {"sub_category", category}};
    data().audioCatalog[std::to_string(id)] = entry;
    data().audioCatalogName[name] = entry;
    const std::string file = std::to_string(id) + ".mp3";
    if (lengthMs >= 0) lengths[file] = lengthMs;
    names[file] = name;
  }
  // The battle and jingle parts (intros of 20 s, loops of 30 s), the evolution music and a map music.
  void addSpecialMusic() {
    for (const char* name : {"wild", "random", "boss", "win_wild", "caught"}) {
      addAudio(std::string(name) + "_intro", "music", 20000);
      addAudio(std::string(name) + "_loop", "music", 30000);
    }
    addAudio("evolution", "music", 5000);
    addAudio("town", "music", 40000);
  }
  void addMap(int id, const std::string& musicName) {
    data().mapList[std::to_string(id)] = {{"map_id", id}, {"music", musicName}};
  }
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }

  // What played since construction: "name@channel", "x-1" for looping
  // forever, "+startAt" when it started part-way.
  std::vector<std::string> played() const {
    std::vector<std::string> list;
    for (const auto& play : audio.plays()) {
      const std::string file = std::filesystem::path(play.path).filename().string();
      const auto name = names.find(file);
      std::string entry = (name != names.end() ? name->second : std::filesystem::path(file).stem().string()) +
                          "@" + std::to_string(play.channel);
      if (play.loops == -1) entry += "x-1";
      if (play.startAt > 0) entry += "+" + std::to_string(static_cast<long long>(play.startAt));
      list.push_back(entry);
    }
    return list;
  }
  std::string lastPlayed() const {
    const auto list = played();
    return list.empty() ? "" : list.back();
  }
};
