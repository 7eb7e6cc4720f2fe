// korvalt started with KORVALT_TRACE_FIRST_PAINT reports the end of its graph's first paint on
// the monotonic clock, once: the launch benchmark measures from its exec to that line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs a copy of korvalt in xxFolder (its settings file goes there) with xxTrace, for xxSeconds
// after its trace line, or for xxSeconds when it is not to trace; returns its stderr. xxEnded
// tells whether it ended by itself with status 0 before it had to be stopped.
std::string RunKorvalt(const TempFolder& xxFolder, const std::string& xxTrace, double xxSeconds,
                       bool* xxEnded = nullptr) {
  const std::string exe = xxFolder.File("korvalt");
  std::filesystem::copy_file(KORVALT_EXE, exe, std::filesystem::copy_options::overwrite_existing);
  int p[2];
  EXPECT_EQ(pipe(p), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], 2);
  posix_spawn_file_actions_addclose(&fa, p[0]);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + xxFolder.Path,
                                  "HOME=" + xxFolder.Path};
  if (!xxTrace.empty()) env.push_back("KORVALT_TRACE_FIRST_PAINT=" + xxTrace);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);
  close(p[1]);
  std::string err;
  // With a trace, until its line and xxSeconds more; without one, xxSeconds for the window to paint.
  double end = Now() + (xxTrace.empty() || xxTrace == "0" ? xxSeconds : 30);
  while (Now() < end) {
    pollfd pf{p[0], POLLIN, 0};
    if (poll(&pf, 1, int((end - Now()) * 1000) + 1) <= 0) break;
    char buf[4096];
    const ssize_t n = read(p[0], buf, sizeof buf);
    if (n <= 0) break;
    err.append(buf, size_t(n));
    if (err.find("first graph paint") != std::string::npos && end - Now() > xxSeconds) end = Now() + xxSeconds;
  }
  int status = 0;
  // Its end closes the pipe a moment before it can be waited for.
  bool ended = waitpid(pid, &status, WNOHANG) == pid;
  for (int i = 0; xxEnded && !ended && i < 100; ++i) {
    usleep(10000);
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  if (xxEnded) *xxEnded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  close(p[0]);
  return err;
}

}  // namespace

TEST(FirstPaintTrace, OneLineWithTheMonotonicTimeOfTheFirstGraphPaint) {
  TempFolder folder;
  const double before = Now();
  const std::string err = RunKorvalt(folder, "1", 1.0);
  const double after = Now();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(err, m, std::regex(R"(korvalt: first graph paint (\d+\.\d{9})\n)"))) << err;
  const double at = std::stod(m[1]);
  EXPECT_GT(at, before);
  EXPECT_LT(at, after);
  // Later paints (the window stays up a second) print nothing more.
  EXPECT_EQ(err.find("first graph paint", size_t(m.position(0) + m.length(0))), std::string::npos) << err;
}

TEST(FirstPaintTrace, NothingWithoutTheVariableOrWithZero) {
  for (const char* value : {"", "0"}) {
    TempFolder folder;
    const std::string err = RunKorvalt(folder, value, 2.0);
    EXPECT_EQ(err.find("first graph paint"), std::string::npos) << "\"" << value << "\": " << err;
  }
}

TEST(FirstPaintTrace, ExitEndsTheProgramRightAfterTheLine) {
  TempFolder folder;
  bool ended = false;
  const std::string err = RunKorvalt(folder, "exit", 3.0, &ended);
  EXPECT_NE(err.find("korvalt: first graph paint "), std::string::npos) << err;
  EXPECT_TRUE(ended) << "still running 3 s after its first paint";
}
