/*
 * Runs real Unix programs to check arguments, exit codes, limits and working folders. A missing
 * program, an empty command or a missing folder gives no result, whereas a program that fails or
 * is stopped still gives one.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace process = platform::process;
using namespace std::chrono_literals;

TEST(Process, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  const auto result = process::run({"printf", "%s|%s", "x y", "$(id); *"}, 10s);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->output, "x y|$(id); *");
  EXPECT_EQ(result->exitCode, 0);
  EXPECT_FALSE(result->timedOut);
}

TEST(Process, ExitCodesMissingProgramsAndOutputLimits) {
  EXPECT_EQ(process::run({"false"}, 10s)->exitCode, 1);
  EXPECT_FALSE(process::run({"vexmora-no-such-program"}, 10s));
  EXPECT_FALSE(process::run({}, 10s));
  const auto capped = process::run({"head", "-c", "100000", "/dev/zero"}, 10s, 1000);
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->output.size(), 1000u);
  // The surplus has to be read and dropped: head could not write all 100000 bytes and exit with 0
  // if its pipe were closed after 1000.
  EXPECT_EQ(capped->exitCode, 0);
}

TEST(Process, TheTimeLimitStopsTheProgramAndWhatItStarted) {
  const auto result = process::run({"sh", "-c", "echo started; sleep 30 & sleep 30"}, 2s);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->timedOut);
  EXPECT_EQ(result->output, "started\n");
  // A program ended by signal 9, SIGKILL, is reported as a shell would, as 137.
  EXPECT_EQ(result->exitCode, 128 + 9);
}

TEST(Process, DetachedProgramsStartWithoutWaiting) {
  EXPECT_TRUE(process::startDetached({"true"}));
  EXPECT_FALSE(process::startDetached({"vexmora-no-such-program"}));
}

TEST(Process, RunsInTheWorkingFolderGiven) {
  const auto folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
  const auto result = process::run({"pwd"}, 10s, 1000, folder);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->output, folder.string() + "\n");
  EXPECT_FALSE(process::run({"pwd"}, 10s, 1000, folder / "vexmora-no-such-folder"));
}
