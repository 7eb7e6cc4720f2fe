// Graph mode 4: road speed against time from a standing start, each configuration with its
// vehicle and reference engine, and a block of the times that decide which one is quicker.
#include <algorithm>
#include <array>
#include <functional>

#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/Acceleration.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace {

const char* const zzNone = "\xE2\x80\x93";  // an en dash: a milestone never reached

struct TRun {
  int N;  // the configuration
  const Configuration& C;
  AccelerationResult R;
};

// Why a configuration is not drawn, or "" when it is drawn or not asked for.
std::string Missing(int xxN, const Configuration& xxC, const EngineCurve& xxE, bool xxRan) {
  if (!xxC.Active || xxRan) return "";
  const std::string name = "Configuration #" + IntToStr(xxN);
  if (!Usable(xxE)) return NeedsEngineNote(xxN);
  return name + " cannot run with these values";
}

std::string Seconds(const std::optional<double>& xxT) { return xxT ? FloatToStrF(*xxT, 2) + " s" : zzNone; }

// A road speed as shown, and with its unit.
long double V(TUnits xxUnits, long double xxMPH) { return Shown(xxUnits, TQuantity::RoadSpeed, xxMPH); }
std::string SpeedText(TUnits xxUnits, double xxMPH) {
  return FloatToStrF(V(xxUnits, xxMPH), 1) + " " + UnitLabel(xxUnits, TQuantity::RoadSpeed);
}

// A milestone speed of the model by its name in the shown units: the road tests' milestones of
// those units are whole numbers there (60 mph, 100 km/h).
std::string Milestone(TUnits xxUnits, double xxMPH) {
  return IntToStr(Round(V(xxUnits, xxMPH)));
}

std::string TimeAtSpeed(const std::optional<TTimeAndSpeed>& xxAt, TUnits xxUnits) {
  return xxAt ? FloatToStrF(xxAt->Time, 2) + " s @ " + SpeedText(xxUnits, xxAt->Speed) : zzNone;
}

std::optional<double> QuarterTime(const AccelerationResult& xxR) {
  if (!xxR.QuarterMile) return std::nullopt;
  return xxR.QuarterMile->Time;
}

// One half of the leader line: who is ahead at a milestone and by how much.
struct TClause {
  std::string Subject, Verb, Rest;
};

std::optional<TClause> Compare(const std::string& xxWhat, const std::optional<double>& xxT1,
                               const std::optional<double>& xxT2) {
  if (!xxT1 && !xxT2) return std::nullopt;
  if (!xxT2) return TClause{"Config #1", "alone reaches", xxWhat};
  if (!xxT1) return TClause{"Config #2", "alone reaches", xxWhat};
  const double gap = *xxT2 - *xxT1;
  const std::string shown = FloatToStrF(gap < 0 ? -gap : gap, 2);
  if (shown == FloatToStrF(0, 2)) return TClause{"Config #1 and #2", "reach", xxWhat + " together"};
  return TClause{gap > 0 ? "Config #1" : "Config #2", "reaches", xxWhat + " " + shown + " s sooner"};
}

// "Config #2 reaches 60 mph 0.21 s sooner, the quarter mile 0.10 s sooner" (100 km/h in metric):
// a clause for each milestone that either configuration reaches, the second without its subject
// when it repeats.
std::string LeaderLine(const AccelerationResult& xxR1, const AccelerationResult& xxR2, TUnits xxUnits) {
  std::string wrk;
  std::optional<TClause> last;
  const std::string middle =
      Milestone(xxUnits, RoadTestMilestones(xxUnits).ToSpeed[1]) + " " + UnitLabel(xxUnits, TQuantity::RoadSpeed);
  for (const std::optional<TClause>& c : {Compare(middle, xxR1.ToSpeed[1], xxR2.ToSpeed[1]),
                                          Compare("the quarter mile", QuarterTime(xxR1), QuarterTime(xxR2))}) {
    if (!c) continue;
    if (last) wrk += ", ";
    if (last && last->Subject == c->Subject) wrk += c->Rest;
    else wrk += c->Subject + " " + c->Verb + " " + c->Rest;
    last = c;
  }
  return wrk;
}

// A line of the results block: a label and one value per run.
struct TBlockRow {
  std::string Label;
  std::vector<std::string> Values;
  bool Header = false;  // the values in the configurations' colours
};

std::vector<TBlockRow> BlockRows(const std::vector<TRun>& xxRuns, double xxRollout, TUnits xxUnits) {
  using Field = std::function<std::string(const AccelerationResult&)>;
  const std::string dash = "\xE2\x80\x93", unit = " " + UnitLabel(xxUnits, TQuantity::RoadSpeed);
  const TMilestones m = RoadTestMilestones(xxUnits);
  auto mile = [&](double xxMPH) { return Milestone(xxUnits, xxMPH); };
  const std::array<std::pair<std::string, Field>, 7> fields = {{
      {"0" + dash + mile(m.ToSpeed[0]) + unit, [](const AccelerationResult& r) { return Seconds(r.ToSpeed[0]); }},
      {"0" + dash + mile(m.ToSpeed[1]) + unit, [](const AccelerationResult& r) { return Seconds(r.ToSpeed[1]); }},
      {"0" + dash + mile(m.ToSpeed[2]) + unit, [](const AccelerationResult& r) { return Seconds(r.ToSpeed[2]); }},
      {"1/8 mile", [xxUnits](const AccelerationResult& r) { return TimeAtSpeed(r.EighthMile, xxUnits); }},
      {"1/4 mile", [xxUnits](const AccelerationResult& r) { return TimeAtSpeed(r.QuarterMile, xxUnits); }},
      {mile(m.RollOnFrom) + dash + mile(m.RollOnTo) + unit + " in top gear",
       [](const AccelerationResult& r) { return Seconds(r.RollOn); }},
      {"Top speed", [xxUnits](const AccelerationResult& r) { return SpeedText(xxUnits, r.TopSpeed); }},
  }};
  // Metric gives the rollout in metres, to the centimetre (1 ft: 0.30 m).
  const std::string rollout = xxUnits == TUnits::Metric
                                  ? FloatToStrF(Shown(xxUnits, TQuantity::Length, xxRollout * 12) / 1000, 2) + " m"
                                  : FloatToStr(xxRollout) + " ft";
  TBlockRow head{xxRollout > 0 ? "Times after a " + rollout + " rollout" : "Times from standstill", {}, true};
  for (const TRun& run : xxRuns) head.Values.push_back("Config #" + IntToStr(run.N));
  std::vector<TBlockRow> wrk{head};
  for (const auto& [label, field] : fields) {
    TBlockRow row{label, {}};
    for (const TRun& run : xxRuns) row.Values.push_back(field(run.R));
    wrk.push_back(row);
  }
  return wrk;
}

// Under the table: the leader line with two runs, then why a configuration is missing.
std::vector<std::string> Footer(const std::vector<TRun>& xxRuns, const std::vector<std::string>& xxNotes,
                                TUnits xxUnits) {
  std::vector<std::string> wrk;
  if (xxRuns.size() == 2)
    if (std::string leader = LeaderLine(xxRuns[0].R, xxRuns[1].R, xxUnits); !leader.empty()) wrk.push_back(leader);
  wrk.insert(wrk.end(), xxNotes.begin(), xxNotes.end());
  return wrk;
}

// The block sits in the plot's lower right, right-aligned at its right edge, where a speed
// against time curve never goes and away from the read-out's top-left corner; each value is
// right-aligned in its configuration's column.
void Results(TCanvas& c, const TPlotFrame& f, const GraphStyle& xxStyle, const std::vector<TRun>& xxRuns,
             const std::vector<std::string>& xxNotes, double xxRollout) {
  c.Font = xxStyle.TMvaluesFont;
  const TColor textColor = c.Font.Color;
  const std::vector<TBlockRow> rows = BlockRows(xxRuns, xxRollout, xxStyle.Units);
  const std::vector<std::string> footer = Footer(xxRuns, xxNotes, xxStyle.Units);
  const int gap = c.TextWidth("    "), h = c.TextHeight("TLY"), runs = int(xxRuns.size());
  int labelW = 0, colW = 0;
  for (const TBlockRow& r : rows) {
    labelW = std::max(labelW, c.TextWidth(r.Label));
    for (const std::string& v : r.Values) colW = std::max(colW, c.TextWidth(v));
  }
  const int right = f.pxlDR - gap / 2, labelX = right - runs * (colW + gap) - labelW;
  int iy = f.pxlDB - h / 4 - int(rows.size() + footer.size()) * h;
  for (const TBlockRow& r : rows) {
    c.Font.Color = textColor;
    c.TextOut(labelX, iy, r.Label);
    for (int k = 0; k < runs; ++k) {
      c.Font.Color = r.Header ? xxRuns[k].C.Color1 : textColor;
      c.TextOut(right - (runs - 1 - k) * (colW + gap) - c.TextWidth(r.Values[k]), iy, r.Values[k]);
    }
    iy += h;
  }
  c.Font.Color = textColor;
  for (const std::string& s : footer) {
    c.TextOut(right - c.TextWidth(s), iy, s);
    iy += h;
  }
}

// The trace in the primary colour, each shift gap in the secondary one.
void Trace(TCanvas& c, const TPlotFrame& f, const Configuration& xxC, const std::vector<TTraceSample>& xxT,
           TUnits xxUnits) {
  for (size_t k = 0; k + 1 < xxT.size(); ++k) {
    c.Pen.Color = xxT[k].Shifting ? xxC.Color2 : xxC.Color1;
    c.MoveTo(f.x(xxT[k].Time), f.y(V(xxUnits, xxT[k].Speed)));
    c.LineTo(f.x(xxT[k + 1].Time), f.y(V(xxUnits, xxT[k + 1].Speed)));
  }
}

}  // namespace

std::optional<TFrameEdges> PaintAccelerationGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  c.Brush.Color = xxStyle.Background;
  c.FillRect(c.ClipRect());
  const std::string title = "Road Speed against Time from a Standing Start";

  // Each run is timed at the milestones of the units shown, so the block names whole speeds.
  SimulationOptions options;
  options.Milestones = RoadTestMilestones(xxStyle.Units);
  std::vector<TRun> runs;
  std::vector<std::string> notes;
  for (int n : {1, 2}) {
    const Configuration& cfg = n == 1 ? xxData.C1 : xxData.C2;
    const EngineCurve& engine = n == 1 ? xxData.Engine1 : xxData.Engine2;
    std::optional<AccelerationResult> r;
    if (cfg.Active && Usable(engine))
      r = SimulateAcceleration(cfg, n == 1 ? xxData.Vehicle1 : xxData.Vehicle2, engine, xxData.Rollout, options);
    if (r) runs.push_back({n, cfg, std::move(*r)});
    if (std::string why = Missing(n, cfg, engine, r.has_value()); !why.empty()) notes.push_back(why);
  }
  if (runs.empty()) {
    if (notes.empty()) notes.push_back(kNoneActiveNote);
    PaintNotes(c, xxStyle.TorqueTitleFont, xxStyle.TMvaluesFont, title, notes);
    return std::nullopt;
  }

  // From standstill to the later quarter mile (the trace's clock), from 0 to the highest speed.
  double endTime = 0, topSpeed = 0;
  for (const TRun& run : runs)
    for (const TTraceSample& s : run.R.Trace) {
      endTime = std::max(endTime, s.Time);
      topSpeed = std::max(topSpeed, s.Speed);
    }

  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), SpeedTicks);
  f.Frame();
  f.SetXRange(0, endTime, 0.05L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero, "T i m e   f r o m   s t a n d s t i l l   (s)");
  const TUnits u = xxStyle.Units;
  f.SetYRange(0, V(u, topSpeed), 0.05L);
  f.FloorYAxis(0);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Road  Speed  (" + UnitLabel(u, TQuantity::RoadSpeed) + ")");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);

  for (auto it = runs.rbegin(); it != runs.rend(); ++it) Trace(c, f, it->C, it->R.Trace, u);
  Results(c, f, xxStyle, runs, notes, xxData.Rollout);
  return TFrameEdges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};
}
