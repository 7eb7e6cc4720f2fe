// Program entry: answers --help and --version, creates the main window (the others are created
// when first opened), opens a file given on the command line and runs the message loop.
#include "app/KorvaltMain.h"
#include "app/WindowPlaces.h"
#include "app/Version.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// With KORVALT_TRACE_FIRST_PAINT set, the end of the graph's first paint prints the monotonic
// clock on stderr: the launch benchmark takes the time from its exec of the program to this line.
// With the value "exit" the program then ends at once, so that a profiler sees the launch alone.
void TraceFirstGraphPaint(vcl::TPaintBox& xxGraph) {
  const char* v = std::getenv("KORVALT_TRACE_FIRST_PAINT");
  if (!v || !*v || std::string(v) == "0") return;
  auto paint = std::make_shared<vcl::TNotifyEvent>(xxGraph.OnPaint);
  auto done = std::make_shared<bool>(false);
  const bool exitAfter = std::string(v) == "exit";
  xxGraph.OnPaint = [paint, done, exitAfter] {
    if (*paint) (*paint)();
    if (*done) return;
    *done = true;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(stderr, "korvalt: first graph paint %lld.%09ld\n", static_cast<long long>(t.tv_sec), t.tv_nsec);
    std::fflush(stderr);
    if (exitAfter) _exit(0);
  };
}

const char* const kUsage =
    "usage: korvalt [FILE]\n"
    "  FILE        a setup (.korvalt) to open, or a dyno file (.dynodata, .csv or .txt) to use as\n"
    "              configuration 1's reference engine\n"
    "  --version   print the version\n"
    "  --help      this text\n";

// What is left once Qt has taken its own options: at most one file, and no other option.
std::string UsageProblem(int argc, char** argv) {
  if (argc > 2) return "one file at a time";
  if (argc == 2 && argv[1][0] == '-' && argv[1][1]) return std::string("unknown option \"") + argv[1] + "\"";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window or display is needed.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return std::fputs(kUsage, stdout) < 0;
    if (a == "--version") return std::printf("korvalt %s\n", kKorvaltVersion) < 0;
  }
  if (std::string problem = vcl::TApplication::DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "korvalt: %s\n", problem.c_str());
    return 1;
  }
  vcl::TApplication app(argc, argv);
  if (std::string problem = UsageProblem(argc, argv); !problem.empty()) {
    std::fprintf(stderr, "korvalt: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  app.SetDesktopFileName(kKorvaltAppId);
  app.CreateForm(MainForm);
  MainForm->CascadeSteps = vcl::TakeWindowPlace();
  TraceFirstGraphPaint(*MainForm->graphPB);
  vcl::SetWindowPlaces(&ProgramWindowPlaces());
  if (argc == 2) {
    // Any message about the file comes over the window, not before it.
    MainForm->Show();
    vcl::Guard([&] { MainForm->OpenEngineArgument(argv[1]); });
  }
  const int code = app.Run();
  // The windows go away after the main window: none keeps its place then.
  vcl::SetWindowPlaces(nullptr);
  return code;
}
