/*
 * Turns synthesised tracks into MP3 files through an external encoder process. Adding a track
 * writes a temporary WAV beside the target, starts the encoder on it and queues the job, first
 * waiting for the oldest job while four are running. Waiting reaps the child, deletes its WAV and
 * records a failure in a flag that is never cleared, which the final call reports.
 */
#include "sound_encode.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace assetgen {

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // An earlier open or write error stays set in the stream, so this one test covers all three
  // steps.
  return static_cast<bool>(file.flush());
}

// Runs the encoder on an argument list (no shell): mono, constant 64 kbit/s.
pid_t startLame(const std::filesystem::path& wav, const std::filesystem::path& mp3) {
  // argv takes writable char pointers, so each argument is a named string that outlives the spawn
  // call.
  std::string program = VEXMORA_LAME;
  std::string quiet = "--quiet", mode = "-m", mono = "m", bitrate = "-b", kbits = "64";
  std::string in = wav.string(), outFile = mp3.string();
  char* argv[] = {program.data(), quiet.data(), mode.data(),    mono.data(), bitrate.data(),
                  kbits.data(),   in.data(),    outFile.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    std::fprintf(stderr, "assetgen: cannot run %s: %s\n", program.c_str(), std::strerror(error));
    return -1;
  }
  return pid;
}

}  // namespace

// Reaps children and removes their WAVs even when finish was not called.
Mp3Encoder::~Mp3Encoder() {
  while (!running.empty()) waitForOne();
}

bool Mp3Encoder::add(std::string_view relativePath, const synth::Track& track) {
  while (running.size() >= parallel) waitForOne();
  Job job;
  job.mp3 = out.prepare(relativePath);
  job.wav = job.mp3;
  job.wav += ".wav";
  if (!writeFile(job.wav, track.wav())) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", job.wav.c_str());
    failed = true;
    return false;
  }
  job.pid = startLame(job.wav, job.mp3);
  if (job.pid < 0) {
    std::filesystem::remove(job.wav);
    failed = true;
    return false;
  }
  running.push_back(std::move(job));
  return true;
}

void Mp3Encoder::waitForOne() {
  // Copied, because the erase destroys the element.
  const Job job = running.front();
  running.erase(running.begin());
  int status = 0;
  pid_t ended = -1;
  do {
    // A signal can interrupt the wait; EINTR means try again.
    ended = waitpid(job.pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  std::error_code ignored;
  std::filesystem::remove(job.wav, ignored);
  // An encoder killed by a signal has no exit status and counts as failed.
  if (ended == job.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::fprintf(stderr, "assetgen: lame failed on %s\n", job.mp3.c_str());
  failed = true;
}

bool Mp3Encoder::finish() {
  while (!running.empty()) waitForOne();
  return !failed;
}

}  // namespace assetgen
