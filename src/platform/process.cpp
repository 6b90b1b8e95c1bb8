/*
 * Starts child programs with posix_spawnp and collects how they end. A waited run puts the child's
 * standard output on a pipe, drains it until it closes and then waits for the exit, with one
 * deadline over both phases; when that passes, the child's whole process group is killed. A
 * detached start sends the output to /dev/null and puts the pid in a static list, which the next
 * detached start sweeps so that ended children do not stay zombies.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace platform::process {
namespace {

using Clock = std::chrono::steady_clock;

// The spawn settings every child gets: its own process group (so a time limit
// can stop what it started) and standard input from /dev/null.
class SpawnSetup {
 public:
  explicit SpawnSetup(int outputFd, const std::filesystem::path& workingFolder = {}) {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which is what lets run() signal the whole
    // group through the negated pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 has no close-on-exec flag, so it stays open in the program while
    // the pipe's original descriptors close.
    if (outputFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  std::optional<pid_t> spawn(const std::vector<std::string>& args) {
    if (args.empty() || args.front().empty()) return std::nullopt;
    std::vector<char*> argv;
    // The pointers borrow from `args`, which must stay unchanged until the spawn call returns.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) return std::nullopt;
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

// One number for a wait status: a normal exit with 3 gives 3, an end by signal 9 gives 128 + 9 =
// 137.
int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Kept between 0 and 1000 for poll: a negative timeout would wait forever, and a far deadline must
// fit an int. With 2500 ms left it gives 1000, and the caller's loop asks again.
int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1000));
}

// Reads the pipe until the program closes it or the deadline passes.
bool readUntilClosed(int fd, Clock::time_point deadline, size_t maxOutput, std::string& output) {
  char buffer[8192];
  while (Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, millisecondsUntil(deadline));
    if (n < 0 && errno != EINTR) return false;
    // A timeout or an interrupted poll goes back to the deadline check.
    if (n <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the pipe; a read error also ends the reading, and run() then goes on to
    // wait for the exit.
    if (got <= 0) return true;
    // Bytes past `maxOutput` are read and dropped, so the child does not block on a full pipe.
    // With a limit of 10000 and 8192 held, a read of 8192 adds 1808.
    output.append(buffer, std::min(static_cast<size_t>(got), maxOutput - std::min(maxOutput, output.size())));
  }
  return false;
}

// Waits for the program to end; false when the deadline passed first.
bool waitUntil(pid_t pid, Clock::time_point deadline, int& status) {
  while (true) {
    // Asked before the deadline is checked, so a child that has already ended counts as ended even
    // when the time is just up.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Children started without waiting, reaped once they have ended.
std::vector<pid_t>& detachedChildren() {
  static std::vector<pid_t> children;
  return children;
}

// waitpid gives 0 while a child still runs; its pid or an error takes it off the list.
void reapDetached() {
  std::erase_if(detachedChildren(), [](pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

std::optional<CommandResult> run(const std::vector<std::string>& args, std::chrono::milliseconds timeLimit,
                                 size_t maxOutput, const std::filesystem::path& workingFolder) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  // The parent's write end is closed right after this, or the read would not see the end of the
  // pipe while the parent itself held it open.
  std::optional<pid_t> pid = SpawnSetup(pipeFds[1], workingFolder).spawn(args);
  ::close(pipeFds[1]);
  if (!pid) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  const auto deadline = Clock::now() + timeLimit;
  CommandResult result;
  const bool closed = readUntilClosed(pipeFds[0], deadline, maxOutput, result.output);
  ::close(pipeFds[0]);
  int status = 0;
  // The child is not yet reaped when the wait times out, so its pid still names it for the kill.
  // The blocking waitpid then collects the status.
  if (!closed || !waitUntil(*pid, deadline, status)) {
    ::kill(-*pid, SIGKILL);
    ::waitpid(*pid, &status, 0);
    result.timedOut = true;
  }
  result.exitCode = exitCodeOf(status);
  return result;
}

bool startDetached(const std::vector<std::string>& args) {
  reapDetached();
  std::optional<pid_t> pid = SpawnSetup(-1).spawn(args);
  if (pid) detachedChildren().push_back(*pid);
  return pid.has_value();
}

}  // namespace platform::process
