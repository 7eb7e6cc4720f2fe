// The gearing finder's picture: each candidate a dot of its target time against its cruise rpm,
// the trade-off front a line through its dots, the configuration as it is now and the best
// candidate within the limits marked. The finder window and korvalt-render draw it alike.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "graphs/Graphs.h"
#include "model/GearingFinder.h"

struct TFinderPicture {
  const std::vector<TFinderResult>& Results;
  const std::vector<TRankRow>& Ranked;  // RankCandidates of the results for the target and limits
  std::optional<TFinderResult> Now;     // the configuration as it is now
  TFinderTarget Target = TFinderTarget::Quarter;
  std::optional<size_t> Selected;       // a result to ring: the row selected in the table
  bool Finished = true;                 // false while the sweep runs: no verdict yet
  std::optional<size_t> Designed = std::nullopt;  // the result of a designed gearbox, marked apart
  std::string Missing = "";             // what the car lacks to run at all: said instead of a verdict
  std::string Matched = "";             // in the key: the run the car was matched to, if any
};

// Where a candidate's dot went: its result's index and its centre.
struct TFinderDot {
  size_t Index;
  int X, Y;
};

// Draws the picture on the whole canvas; the dots drawn, greyed ones too, for a click to find.
// Without a candidate that reaches the target there is nothing to plot: the title and why.
std::vector<TFinderDot> PaintFinderGraph(vcl::TCanvas& c, const TFinderPicture& xxP, const GraphStyle& xxStyle);

// The result whose dot is nearest a click at xxX, xxY, within a few pixels; none when no dot is.
std::optional<size_t> FinderDotAt(const std::vector<TFinderDot>& xxDots, int xxX, int xxY);

// The designer's picture: force at the road against road speed for each gear of the design and
// of the configuration as it is, the ideal transmission's curve over them, the area between each
// designed gear and the ideal shaded where the gear drives, and the share of the ideal it loses
// written there.
struct TDesignPicture {
  TTractiveForces Design;
  std::optional<TTractiveForces> Now;
  std::string Caption;  // under the title: the design and its share of the ideal
};

void PaintDesignGraph(vcl::TCanvas& c, const TDesignPicture& xxP, const GraphStyle& xxStyle);
