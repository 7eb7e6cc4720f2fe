// korvalt-render's command line: the options it takes, read into one struct, and their checks.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "model/EngineFile.h"
#include "model/GearingFinder.h"
#include "model/Report.h"
#include "model/RunMatch.h"
#include "model/Units.h"

namespace render {

extern const char* const kUsage;

// A picture's pixels in all: 160 MB of memory at most, where 20000x20000 would take 1.6 GB.
constexpr long long kMaxPicturePixels = 40'000'000;

struct TOptions {
  std::string Ini, Mode = "speed", Out, Engine1, Engine2, Tire1, Tire2;
  int Width = 976, Height = 624;
  bool Table = false, Accel = false, Shifts = false, Strict = false, Rank = false, Curve = false,
       Design = false;
  TEngineChoices Choices;  // how --engine1's file is read
  int Config = 1;
  TFinderTarget Target = TFinderTarget::Quarter;
  TFinalRange Finals;
  TFinderLimits Limits;  // the top speed as typed, in the units shown
  int Gears = 5;         // of --design
  std::optional<double> MaxDrop;
  bool Teeth = false;
  std::optional<int> RPM;
  std::optional<TUnits> Units;  // none: the settings file's
  std::optional<TRunSlip> Match;  // the run --config is matched to
  std::string Report;             // the PDF of --report
  std::optional<TPaper> Paper;    // none: the locale's
};

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options of a command line; a TUsageError names the first one that cannot be used.
TOptions ParseOptions(int argc, char** argv);

}  // namespace render
