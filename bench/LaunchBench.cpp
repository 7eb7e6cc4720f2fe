// What a user waits for at launch: the real program started as a process, from its exec to the
// end of the main window's first graph paint, which korvalt prints on stderr when
// KORVALT_TRACE_FIRST_PAINT is set. Offscreen, and on an X server (Xvfb) that this program
// starts once and stops at the end. Each repetition is one launch; the figures are the median,
// the fastest and the slowest of the repetitions.
//
// The program is the korvalt beside this executable, or $KORVALT_EXE. It reads and writes its
// settings file beside itself: one untimed launch first makes it as a user's would be, and the
// file is put back as it was at the end. The "tmpfs" launch runs a copy of the program from a
// folder in /dev/shm, so that its settings writes are flushed to memory instead of the disk:
// the difference is what the start-up's flushed writes cost.
//
// With $KORVALT_PEER_EXE set (a bare Qt window that prints the same first-paint line), the "peer"
// launch runs that program under the same Xvfb; with --benchmark_enable_random_interleaving=true
// the repetitions of the two alternate, so that both see the same load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string Korvalt() {
  if (const char* e = std::getenv("KORVALT_EXE"); e && *e) return e;
  return (fs::read_symlink("/proc/self/exe").parent_path() / "korvalt").string();
}

enum class TWhere { Offscreen, Xvfb, OffscreenTmpfs, XvfbPeer };

// The environment of this process with xxSet added or replaced and xxUnset left out.
std::vector<std::string> Environment(const std::vector<std::string>& xxSet, const std::vector<std::string>& xxUnset) {
  std::vector<std::string> wrk;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string name = v.substr(0, v.find('='));
    auto named = [&](const std::string& s) { return s.substr(0, s.find('=')) == name; };
    if (std::none_of(xxSet.begin(), xxSet.end(), named) &&
        std::find(xxUnset.begin(), xxUnset.end(), name) == xxUnset.end())
      wrk.push_back(v);
  }
  wrk.insert(wrk.end(), xxSet.begin(), xxSet.end());
  return wrk;
}

struct TChild {
  pid_t Pid = -1;
  int Out = -1;  // the child's stderr (or the pipe it was given)
};

// Starts xxArgv with xxEnv; the child's stderr, or the descriptor xxPipeAs, is the pipe's write end.
TChild Spawn(const std::vector<std::string>& xxArgv, const std::vector<std::string>& xxEnv, int xxPipeAs = 2) {
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], xxPipeAs);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  if (xxPipeAs != 2) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv, envp;
  for (const auto& a : xxArgv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : xxEnv) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  TChild c;
  if (posix_spawnp(&c.Pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) c.Pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  close(p[1]);
  c.Out = p[0];
  return c;
}

// Reads lines from xxFd until one contains xxMark; returns the rest of that line.
std::optional<std::string> WaitForLine(int xxFd, const std::string& xxMark, double xxSeconds) {
  std::string buf;
  const double end = Now() + xxSeconds;
  for (;;) {
    if (size_t at = buf.find(xxMark); at != std::string::npos) {
      const size_t eol = buf.find('\n', at);
      if (eol != std::string::npos) return buf.substr(at + xxMark.size(), eol - at - xxMark.size());
    }
    const int left = int((end - Now()) * 1000);
    if (left <= 0) return std::nullopt;
    pollfd pf{xxFd, POLLIN, 0};
    if (poll(&pf, 1, left) <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t n = read(xxFd, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buf.append(chunk, size_t(n));
  }
}

void Stop(TChild& c) {
  if (c.Pid > 0) {
    kill(c.Pid, SIGTERM);
    waitpid(c.Pid, nullptr, 0);
  }
  if (c.Out >= 0) close(c.Out);
  c = {};
}

// CPU time the process has used so far, all its threads, in milliseconds (the scheduler's
// nanoseconds: the clock ticks of /proc/PID/stat are 10 ms apart).
double CpuMs(pid_t xxPid) {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(xxPid) + "/task", ec)) {
    std::ifstream f(task.path() / "schedstat");
    double onCpu = 0;
    if (f >> onCpu) ns += onCpu;
  }
  return ns / 1e6;
}

// An X server for the whole run, on a display number it picks itself.
class TXServer {
 public:
  TXServer() {
    child_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-noreset"},
                   Environment({}, {}), 3);
    if (child_.Pid <= 0) return;
    if (auto n = WaitForLine(child_.Out, "", 10)) Display = ":" + *n;
  }
  ~TXServer() { Stop(child_); }
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  std::string Display;

 private:
  TChild child_;
};

// A folder of the run's own, removed at the end: the launched programs' runtime folder, as a
// desktop session gives them one, or the copy of the program in /dev/shm.
class TRuntimeFolder {
 public:
  explicit TRuntimeFolder(const char* xxBase = "/tmp") {
    std::string tmpl = std::string(xxBase) + "/korvalt-launch-XXXXXX";
    if (mkdtemp(tmpl.data())) Path = tmpl;
  }
  ~TRuntimeFolder() {
    std::error_code ec;
    if (!Path.empty()) fs::remove_all(Path, ec);
  }
  TRuntimeFolder(const TRuntimeFolder&) = delete;
  TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;
  std::string Path;
};

// The settings file beside the program, put back as it was when the run ends.
class TKeptSettings {
 public:
  explicit TKeptSettings(const std::string& xxExe) : path_(fs::path(xxExe).parent_path() / "Korvalt.ini") {
    std::ifstream f(path_, std::ios::binary);
    if (f) old_ = std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  ~TKeptSettings() {
    std::error_code ec;
    if (old_) std::ofstream(path_, std::ios::binary | std::ios::trunc) << *old_;
    else fs::remove(path_, ec);
  }
  TKeptSettings(const TKeptSettings&) = delete;
  TKeptSettings& operator=(const TKeptSettings&) = delete;

 private:
  fs::path path_;
  std::optional<std::string> old_;
};

TRuntimeFolder* gRuntime = nullptr;
TXServer* gX = nullptr;
TRuntimeFolder* gShm = nullptr;

// One launch: seconds from just before the exec to the first graph paint, and the CPU time the
// program had used by then. Nothing on failure.
std::optional<std::pair<double, double>> Launch(const std::string& xxExe, const std::vector<std::string>& xxEnv) {
  const double t0 = Now();
  TChild c = Spawn({xxExe}, xxEnv);
  if (c.Pid <= 0) return std::nullopt;
  const auto line = WaitForLine(c.Out, "first graph paint ", 20);
  const double cpu = c.Pid > 0 ? CpuMs(c.Pid) : 0;
  Stop(c);
  if (!line) return std::nullopt;
  return std::make_pair(std::stod(*line) - t0, cpu);
}

void BM_LaunchToFirstGraphPaint(benchmark::State& state, TWhere xxWhere) {
  std::vector<std::string> set = {"KORVALT_TRACE_FIRST_PAINT=1", "XDG_RUNTIME_DIR=" + gRuntime->Path};
  std::vector<std::string> unset;
  std::string exe = xxWhere == TWhere::XvfbPeer ? std::getenv("KORVALT_PEER_EXE") : Korvalt();
  if (xxWhere == TWhere::OffscreenTmpfs) {
    if (gShm->Path.empty()) return state.SkipWithError("no folder in /dev/shm");
    const fs::path copy = fs::path(gShm->Path) / "korvalt";
    std::error_code ec;
    if (!fs::exists(copy)) fs::copy_file(exe, copy, ec);
    if (ec) return state.SkipWithError("cannot copy the program to /dev/shm");
    exe = copy.string();
  }
  if (xxWhere == TWhere::Xvfb || xxWhere == TWhere::XvfbPeer) {
    if (gX->Display.empty()) return state.SkipWithError("Xvfb did not start (install it: scripts/install-deps)");
    set.push_back("DISPLAY=" + gX->Display);
    unset = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
  } else {
    set.push_back("QT_QPA_PLATFORM=offscreen");
  }
  const auto env = Environment(set, unset);
  static bool warm[4] = {false, false, false, false};
  if (!warm[int(xxWhere)]) {
    warm[int(xxWhere)] = true;
    if (!Launch(exe, env)) return state.SkipWithError(("korvalt did not report its first paint: " + exe).c_str());
  }
  double cpu = 0;
  for (auto _ : state) {
    const auto r = Launch(exe, env);
    if (!r) return state.SkipWithError("korvalt did not report its first paint");
    state.SetIterationTime(r->first);
    cpu += r->second;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu / double(state.iterations()));
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void Launches(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(1)->Repetitions(15)->ComputeStatistics("min", Min)->ComputeStatistics("max", Max)
      ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_LaunchToFirstGraphPaint, offscreen, TWhere::Offscreen)->Apply(Launches);
BENCHMARK_CAPTURE(BM_LaunchToFirstGraphPaint, xvfb, TWhere::Xvfb)->Apply(Launches);
BENCHMARK_CAPTURE(BM_LaunchToFirstGraphPaint, offscreen_tmpfs, TWhere::OffscreenTmpfs)->Apply(Launches);

void RegisterPeer() {
  if (const char* e = std::getenv("KORVALT_PEER_EXE"); e && *e)
    benchmark::RegisterBenchmark("BM_LaunchToFirstGraphPaint/xvfb_peer", BM_LaunchToFirstGraphPaint, TWhere::XvfbPeer)
        ->Apply(Launches);
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  RegisterPeer();
  const TKeptSettings settings(Korvalt());
  TRuntimeFolder runtime, shm("/dev/shm");
  TXServer x;
  gRuntime = &runtime;
  gX = &x;
  gShm = &shm;
  benchmark::AddCustomContext("korvalt", Korvalt());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
