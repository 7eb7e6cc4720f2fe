// korvalt-render: draws one of the main window's graphs to a PNG or SVG file, or prints the
// speed read-out, the acceleration results or the best shift points as CSV, from a settings
// file, or writes the report of the settings as a PDF, with no window shown.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RenderOptions.h"
#include "app/RenderOutputs.h"
#include "app/Version.h"
#include "canvas/GuiSession.h"
#include "engines/KorvaltRawData.h"
#include "files/IniFiles.h"
#include "files/SysUtils.h"
#include "model/EngineFile.h"
#include "model/Quote.h"
#include "model/Settings.h"
#include "model/Setup.h"
#include "model/TireCode.h"

using namespace render;

namespace {

// The engine of the library called xxName, with or without its extension, or else the one of the
// dyno file at xxName read with xxChoices; what reading the file dropped or assumed goes to stderr.
EngineCurve NamedEngine(const std::string& xxName, const TEngineChoices& xxChoices = {}) {
  for (const std::string& item : LibraryEngineNames())
    if (NamesLibraryItem(item, xxName)) return ReadEngineCurve(LibraryEngineLines(item));
  if (!vcl::FileExists(xxName))
    throw std::runtime_error("unknown engine \"" + Shortened(xxName, 255) +
                             "\" (neither a name of the program's engine list nor a file)");
  const TEngineFile f = ReadEngineFile(xxName, vcl::ReadFileBytes(xxName, kMaxEngineFileBytes + 1), xxChoices);
  if (!f.Error.empty()) throw std::runtime_error(f.Error);
  if (!f.Note.empty()) std::cerr << "korvalt-render: " << vcl::ExtractFileName(xxName) << ": " << f.Note << "\n";
  return f.Curve;
}

// A tire code's diameter, to 0.1 in as the tire sizes window applies it.
void SetTire(Configuration& xxC, const std::string& xxCode) {
  if (xxCode.empty()) return;
  const TTireCode t = ReadTireCode(xxCode);
  if (!t.Error.empty()) throw std::runtime_error("tire " + Quote(xxCode) + ": " + t.Error);
  xxC.TireDiam = (long double)Round(t.Diameter * 10) / 10;
}

// The settings as the program reads them, with each value it replaced by a default, and the
// engine curves a setup keeps; the file is only read. A missing one must be told, and so must one
// that is not read at all (a FIFO, a device, a huge file).
struct TSettingsFile {
  TSettingsReading Reading;
  std::array<EngineCurve, 2> Kept;
};
TSettingsFile ReadSettingsFile(const std::string& xxPath) {
  if (xxPath.empty()) return {ReadSettingsChecked([](const std::string&) { return std::string(); }), {}};
  const vcl::TIniFile ini(xxPath);
  if (!ini.Refusal().empty()) throw std::runtime_error("settings file \"" + xxPath + "\" not read: " + ini.Refusal());
  vcl::ReadFileBytes(xxPath, 0);  // a file that is not there is told with the OS's cause
  const auto kept = [&ini](int xxN) {
    return KeptCurve([&ini](const std::string& xxSection, const std::string& xxKey) { return ini.ReadString(xxSection, xxKey, ""); },
                     xxN);
  };
  return {ReadSettingsChecked([&ini](const std::string& xxKey) { return ini.ReadString(kSettingsSection, xxKey, ""); }),
          {kept(1), kept(2)}};
}

// The engine of configuration xxN: the option's, else the one the settings file stores. A stored
// file that is gone comes from the curve a setup keeps (xxKept), as the window takes it. A stored
// engine that cannot be read is a replaced value like the others: the configuration goes without.
EngineCurve EngineOf(int xxN, const std::string& xxOption, const TEngineChoices& xxChoices, const Settings& xxS,
                     const EngineCurve& xxKept, std::vector<TSettingsFallback>& xxFallbacks) {
  if (!xxOption.empty()) return NamedEngine(xxOption, xxN == 1 ? xxChoices : TEngineChoices{});
  const std::string& stored = xxS.EngineOf(xxN);
  if (stored.empty()) return EngineCurve();
  try {
    return NamedEngine(stored);
  } catch (const std::exception& e) {
    if (Usable(xxKept) && !vcl::FileExists(stored)) {
      std::cerr << "korvalt-render: " << KeptCurveNote(xxN, stored) << "\n";
      return xxKept;
    }
    xxFallbacks.push_back(
        {SettingName(TSettingKey::Engine, xxN), stored, SettingFallbackText(TSettingKey::Engine, xxN), e.what()});
    return EngineCurve();
  }
}

// Each replaced value on stderr, so a script's log shows it; under --strict they are a failure,
// before any output is written.
void TellFallbacks(const std::vector<TSettingsFallback>& xxFallbacks, bool xxStrict) {
  for (const TSettingsFallback& f : xxFallbacks) std::cerr << "korvalt-render: " << FallbackMessage(f) << "\n";
  if (xxStrict && !xxFallbacks.empty())
    throw std::runtime_error("--strict: " + std::to_string(xxFallbacks.size()) +
                             (xxFallbacks.size() == 1 ? " value" : " values") + " of the settings file replaced");
}

// Text that did not reach its file is a failure: a full disk shows only when the buffer is
// written out, and some file systems report it only when the file is closed.
void FinishOutput() {
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    throw std::runtime_error(std::string("cannot write the output: ") + std::strerror(errno));
  if (close(STDOUT_FILENO) != 0)
    throw std::runtime_error(std::string("cannot close the output: ") + std::strerror(errno));
}

// The text outputs start no Gui application and load no font.
int Run(const TOptions& o, int& argc, char** argv) {
  vcl::UseSystemDecimalSeparator();
  TSettingsFile file = ReadSettingsFile(o.Ini);
  TSettingsReading& r = file.Reading;
  Settings& s = r.Values;
  SetTire(s.C1, o.Tire1);
  SetTire(s.C2, o.Tire2);
  if (o.Units) s.Units = *o.Units;
  const EngineCurve e1 = EngineOf(1, o.Engine1, o.Choices, s, file.Kept[0], r.Fallbacks);
  if (o.Curve) return PrintCurve(e1, s.Units);
  const EngineCurve e2 = EngineOf(2, o.Engine2, {}, s, file.Kept[1], r.Fallbacks);
  TellFallbacks(r.Fallbacks, o.Strict);
  if (o.Table) return PrintSpeedTable(s, o);
  if (o.Accel) return PrintAcceleration(s, e1, e2);
  if (o.Shifts) return PrintShiftPoints(s, e1, e2);
  if (o.Rank) return PrintRanking(s, o.Config == 1 ? e1 : e2, o);
  if (o.Match) return PrintMatch(s, o.Config == 1 ? e1 : e2, o);
  if (o.Design) return PrintDesign(s, o.Config == 1 ? e1 : e2, o);
  if (!o.Report.empty()) return DrawReport(s, e1, e2, o, argc, argv);
  if (o.Mode == "finder") return DrawFinder(s, o.Config == 1 ? e1 : e2, o, argc, argv);
  if (o.Mode == "design") return DrawDesign(s, o.Config == 1 ? e1 : e2, o, argc, argv);
  return DrawGraph(s, e1, e2, o, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (std::string(argv[i]) == "--version") {
      std::cout << "korvalt-render " << kKorvaltVersion << "\n";
      return 0;
    }
  TOptions o;
  try {
    o = ParseOptions(argc, argv);
  } catch (const TUsageError& e) {
    std::cerr << "korvalt-render: " << e.what() << "\nsee korvalt-render --help\n";
    return 2;
  }
  try {
    const int code = Run(o, argc, argv);
    if (o.Table || o.Accel || o.Shifts || o.Rank || o.Curve || o.Match || o.Design) FinishOutput();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "korvalt-render: " << e.what() << "\n";
    return 2;
  }
}
