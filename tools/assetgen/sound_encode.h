#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "generator.h"
#include "sound_synth.h"

namespace assetgen {

// Encodes tracks to MP3 files with the LAME encoder, a few at a time.
class Mp3Encoder {
 public:
  explicit Mp3Encoder(Output& out) : out(out) {}
  ~Mp3Encoder();
  Mp3Encoder(const Mp3Encoder&) = delete;
  Mp3Encoder& operator=(const Mp3Encoder&) = delete;

  // Starts encoding the track to the resource path; false when it cannot start.
  bool add(std::string_view relativePath, const synth::Track& track);
  // Waits for every encoding; false when any failed.
  [[nodiscard]] bool finish();

 private:
  struct Job {
    pid_t pid = -1;
    std::filesystem::path wav;
    std::filesystem::path mp3;
  };
  static constexpr std::size_t parallel = 4;

  void waitForOne();

  Output& out;
  std::vector<Job> running;
  bool failed = false;
};

}  // namespace assetgen
