// The programs on the command line: --version and --help need no display, and a file given to
// korvalt becomes configuration 1's reference engine, as the file manager gives it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/Version.h"
#include "support/TempFolder.h"

namespace {

struct TRun {
  int Code;
  std::string Out, Err;
};

// Runs xxArgs with xxEnv in xxFolder; "-u VAR" in xxEnv unsets VAR.
TRun RunIn(const TempFolder& xxFolder, const std::string& xxEnv, const std::string& xxArgs) {
  const std::string cmd = "env " + xxEnv + " " + xxArgs + " > '" + xxFolder.File("out.txt") + "' 2> '" +
                          xxFolder.File("err.txt") + "' < /dev/null";
  const int status = std::system(cmd.c_str());
  return {WEXITSTATUS(status), xxFolder.Read("out.txt"), xxFolder.Read("err.txt")};
}

const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
const std::string kKorvalt = std::string("'") + KORVALT_EXE + "'";
const std::string kRender = std::string("'") + KORVALT_RENDER + "'";

}  // namespace

TEST(CommandLine, VersionAndHelpAnswerWithoutADisplayOrAWindow) {
  TempFolder folder;
  const std::string version = kKorvaltVersion;
  struct Case {
    std::string args, out;  // the whole output, or its first line for a usage
  };
  const std::vector<Case> cases = {
      {kKorvalt + " --version", "korvalt " + version + "\n"},
      {kRender + " --version", "korvalt-render " + version + "\n"},
      {kKorvalt + " --help", "usage: korvalt [FILE]"},
      {kKorvalt + " -h", "usage: korvalt [FILE]"},
      {kKorvalt + " engine.csv --help", "usage: korvalt [FILE]"},
      {kRender + " --help", "usage: korvalt-render [options]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const TRun r = RunIn(folder, kNoDisplay, c.args);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    const bool whole = c.out.back() == '\n';
    EXPECT_EQ(whole ? r.Out : r.Out.substr(0, r.Out.find('\n')), c.out);
  }
  EXPECT_NE(RunIn(folder, kNoDisplay, kKorvalt + " --help").Out.find("--version"), std::string::npos);
  EXPECT_NE(RunIn(folder, kNoDisplay, kRender + " --help").Out.find("--version"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.File("Korvalt.ini")));
}

TEST(CommandLine, AnUnknownOptionOrASecondFileIsAUsageError) {
  TempFolder folder;
  struct Case {
    std::string args, message;
  };
  const std::vector<Case> cases = {
      {" --bogus", "korvalt: unknown option \"--bogus\"\n"},
      {" -x", "korvalt: unknown option \"-x\"\n"},
      {" a.csv b.csv", "korvalt: one file at a time\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const TRun r = RunIn(folder, "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + folder.Path + "'", kKorvalt + c.args);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err.substr(0, c.message.size()), c.message);
    EXPECT_NE(r.Err.find("usage: korvalt [FILE]"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

// The program as the file manager starts it, with a path relative to its working folder: the
// file is remembered by its whole path, and the graph that shows it is chosen.
TEST(CommandLine, AFileGivenIsConfigurationOnesEngineAndIsRemembered) {
  TempFolder folder;
  const std::string exe = folder.File("korvalt");
  std::filesystem::copy_file(KORVALT_EXE, exe);
  std::filesystem::create_directory(folder.File("runs"));
  std::filesystem::copy_file(std::string(KORVALT_SOURCE_DIR) + "/docs/engine-example.csv",
                             folder.File("runs/my car.csv"));
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + folder.Path,
                                  "HOME=" + folder.Path};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string file = "runs/my car.csv";
  char* argv[] = {const_cast<char*>(exe.c_str()), file.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  const std::string remembered = "c1engine=" + folder.File("runs/my car.csv");
  std::string ini;
  // Until the choice is written: a loaded machine may take a while to start the program.
  for (int i = 0; i < 600 && ini.find("graphmode=3") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ini = folder.Read("Korvalt.ini");
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  EXPECT_NE(ini.find(remembered + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("graphmode=3\r\n"), std::string::npos) << ini;
}
