// korvalt-render: draws one of the main window's graphs to a PNG or SVG file, or prints the
// speed read-out as CSV, from a settings file, with no window shown.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/KorvaltMain.h"
#include "vcl/Pictures.h"
#include "vcl/SysUtils.h"

namespace {

const char* kUsage =
    "usage: korvalt-render [options]\n"
    "  --ini FILE        settings file in Korvalt.ini format (default: the built-in defaults)\n"
    "  --mode MODE       speed, torque or wheel (default: speed)\n"
    "  --size WxH        picture size in pixels (default: 976x624)\n"
    "  --out FILE        picture to write, .png or .svg\n"
    "  --engine1 NAME    reference engine of configuration 1, by library name\n"
    "  --engine2 NAME    reference engine of configuration 2, by library name\n"
    "  --table           print each gear's road speed at --rpm as CSV instead of a picture\n"
    "  --rpm N           engine speed of the table (default: the settings' speed-at-rpm)\n"
    "  --help            this text\n";

struct TOptions {
  std::string Ini, Mode = "speed", Out, Engine1, Engine2;
  int Width = 976, Height = 624;
  bool Table = false;
  std::optional<int> RPM;
};

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int ParsePositive(const std::string& xxText, const std::string& xxWhat, int xxMax) {
  int v = 0;
  if (!vcl::TryStrToInt(xxText, v) || v < 1 || v > xxMax || xxText.find_first_not_of("0123456789") != std::string::npos)
    throw TUsageError(xxWhat + " wants a whole number from 1 to " + std::to_string(xxMax) + ", not \"" + xxText + "\"");
  return v;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw TUsageError(a + " wants a value");
      return argv[++i];
    };
    if (a == "--ini") o.Ini = value();
    else if (a == "--mode") o.Mode = value();
    else if (a == "--out") o.Out = value();
    else if (a == "--engine1") o.Engine1 = value();
    else if (a == "--engine2") o.Engine2 = value();
    else if (a == "--table") o.Table = true;
    else if (a == "--rpm") o.RPM = ParsePositive(value(), "--rpm", 100000);
    else if (a == "--size") {
      const std::string s = value();
      const size_t x = s.find('x');
      if (x == std::string::npos) throw TUsageError("--size wants WIDTHxHEIGHT, not \"" + s + "\"");
      o.Width = ParsePositive(s.substr(0, x), "--size width", 20000);
      o.Height = ParsePositive(s.substr(x + 1), "--size height", 20000);
    } else throw TUsageError("unknown option \"" + a + "\"");
  }
  if (o.Mode != "speed" && o.Mode != "torque" && o.Mode != "wheel")
    throw TUsageError("--mode wants speed, torque or wheel, not \"" + o.Mode + "\"");
  if (!o.Table && o.Out.empty()) throw TUsageError("--out FILE is needed (or --table)");
  return o;
}

// The main window works on a settings file beside its executable and writes some keys back at
// start: it gets a private copy in a folder of its own, so the given file is only read.
class TScratchFolder {
 public:
  TScratchFolder() {
    char tmpl[] = "/tmp/korvalt-render-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot create a temporary folder");
    Path = tmpl;
  }
  ~TScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string Path;
};

void ChooseEngine(vcl::TComboBox* xxCB, const std::string& xxName) {
  const auto items = xxCB->Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == xxName || items[i] == xxName + ".dynodata") return xxCB->Pick(int(i));
  throw std::runtime_error("unknown engine \"" + xxName + "\" (the names are those of the program's engine list)");
}

// The read-out's digits, with "." whatever the locale, since "," separates the columns.
std::string CsvNumber(bool xxHas, long double xxV) {
  if (!xxHas) return "";
  std::string wrk = vcl::FloatToStrF(xxV, 1);
  std::replace(wrk.begin(), wrk.end(), vcl::DecimalSeparator(), '.');
  return wrk;
}

int Run(const TOptions& o, const TScratchFolder& scratch) {
  if (!o.Ini.empty()) {
    vcl::TStringList ini;
    ini.LoadFromFile(o.Ini);
    ini.SaveToFile(scratch.Path + "/Korvalt.ini");
  }
  vcl::SetExeName(scratch.Path + "/korvalt-render");
  std::string failure;
  vcl::ShowMessageHook = [&](const std::string& s) {
    if (failure.empty()) failure = s;
  };
  TMainForm form;
  MainForm = &form;
  vcl::Guard([&] { form.FormCreate(); });
  if (!failure.empty()) throw std::runtime_error("settings: " + failure);

  if (!o.Engine1.empty()) ChooseEngine(form.C1RefEngCB, o.Engine1);
  if (!o.Engine2.empty()) ChooseEngine(form.C2RefEngCB, o.Engine2);
  if (o.Table) {
    if (o.RPM) form.SpeedRPM = *o.RPM;
    std::cout << "gear,configuration 1,configuration 2\n";
    for (const TSpeedRow& r : form.SpeedAtRPMrows())
      std::cout << r.Gear << "," << CsvNumber(r.Has1, r.Speed1) << "," << CsvNumber(r.Has2, r.Speed2) << "\n";
    return 0;
  }
  if (o.Mode == "torque") form.orqueMultiplicationatSpeedinGears1Click();
  else if (o.Mode == "wheel") form.WheelTorquegivenBasisEngineinGears1Click();
  vcl::SavePicture(o.Out, o.Width, o.Height, [&](vcl::TCanvas& c) { form.graphPB->PaintTo(c); });
  if (!failure.empty()) throw std::runtime_error(failure);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsage;
      return 0;
    }
  TOptions o;
  try {
    o = ParseOptions(argc, argv);
  } catch (const TUsageError& e) {
    std::cerr << "korvalt-render: " << e.what() << "\n" << kUsage;
    return 2;
  }
  try {
    TScratchFolder scratch;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", scratch.Path.c_str(), 0);
    vcl::TApplication app(argc, argv);
    return Run(o, scratch);
  } catch (const std::exception& e) {
    std::cerr << "korvalt-render: " << e.what() << "\n";
    return 2;
  }
}
