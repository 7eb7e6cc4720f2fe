// The gearbox designer: every ratio and the final drive of an N-speed box chosen for one
// configuration's car and engine by a target time, within the user's limits, optionally as
// whole tooth counts; and how far it, and any row of the finder, is from the ideal transmission.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "model/GearingFinder.h"

// A pair of gears: the ratio is Driven / Driving.
struct TTeeth {
  int Driven = 0, Driving = 0;
};
bool operator==(const TTeeth& xxA, const TTeeth& xxB);

// "41/13 = 3.154"; "" for no teeth.
std::string TeethText(const TTeeth& xxT);

// What the user asks for: gears 4 to 8; the finder's target and limits; the largest engine
// speed drop at an upshift from the shift point; whole tooth counts (gear pairs of 13 to 50
// teeth, the final drive a ring and pinion of 9 to 50).
struct TDesignRequest {
  int Gears = 5;
  TFinderTarget Target = TFinderTarget::Quarter;
  TFinderLimits Limits;
  std::optional<double> MaxDrop;  // rpm
  bool Teeth = false;
};

struct TDesign {
  TGearSetItem Gears;
  bool Teeth = false;                 // the teeth below are set
  std::array<TTeeth, kMaxGears + 1> GearTeeth{};  // 1st .. Gears
  TTeeth FinalTeeth;
  TFinderResult Searched;  // as the finder runs it, to compare with its rows
  TFinderResult Result;    // the program's own run, as the acceleration graph gives it
  TFinderResult Ideal;     // IdealResult of the car
  std::optional<double> Share;  // of the ideal on the target, by Result
};

// The engine speed the car's rev limit (its shift point, or the curve's last rpm when lower)
// falls to at the largest upshift drop of xxG, as a drop in rpm; 0 for one gear.
double LargestDrop(const TFinderCar& xxCar, const TGearSetItem& xxG);

// Whether xxG can be built and driven within the request's geometry: ratios strictly falling,
// within the designer's bounds (gears 0.25 to 6, final 1.5 to 8; as tooth fractions when asked
// for teeth), the largest drop within the limit, and a first gear that launches (LaunchesInFirst).
bool Buildable(const TFinderCar& xxCar, const TGearSetItem& xxG, const TDesignRequest& xxRequest);

// The runs a design takes at most, for a progress bar over TSweepControl::Done.
int DesignRunsAtMost(const TDesignRequest& xxRequest);

// The design quickest on the target within every limit, starting from the finder's best of the
// same gear count, and deterministic: the same car and request give the same ratios whatever the
// threads. Continuous ratios are taken to 0.001 and the final drive to 0.01, as the program keeps
// them. None when cancelled (xxControl tells), for a gear count outside 4..8, or when no gearing
// keeps the limits.
std::optional<TDesign> DesignGearbox(const TFinderCar& xxCar, const TDesignRequest& xxRequest,
                                     TSweepControl* xxControl = nullptr, int xxThreads = 0);

// The design's ratios by gear, as teeth when it has them: "1st 41/13 = 3.154, 2nd 35/18 = 1.944,
// …, final 41/10 = 4.100"; else "1st 3.154, …, final 4.10".
std::string DesignRatiosText(const TDesign& xxD);

// What the design reaches, for a caption: "5 gears: 1/4 mile in 14.71 s, 94.7 % of the ideal".
std::string DesignCaption(const TDesign& xxD, TFinderTarget xxT, TUnits xxUnits);
