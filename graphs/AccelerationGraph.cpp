// Graph mode 4: road speed against time from a standing start, each configuration with its
// vehicle and reference engine, and a block of the times that decide which one is quicker.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <functional>

#include "graphs/GraphFrame.h"
#include "graphs/Graphs.h"
#include "model/Acceleration.h"
#include "files/SysUtils.h"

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

// A line of the results block: a label and one value per run, then with two runs which is ahead
// and by how much.
struct TBlockRow {
  std::string Label;
  std::vector<std::string> Values;
  bool Header = false;  // the values in the configurations' colours
};

// Who leads by a difference of configuration 1 over 2, with no sign to read: "#2 by 0.05 s";
// "even" when it shows as 0.
std::string Lead(double xxX, int xxDecimals, const std::string& xxUnit) {
  const std::string shown = FloatToStrF(xxX < 0 ? -xxX : xxX, xxDecimals);
  if (shown == FloatToStrF(0, xxDecimals)) return "even";
  return std::string(xxX < 0 ? "#2" : "#1") + " by " + shown + " " + xxUnit;
}

// Who is ahead on a time: the one with the lower.
std::string TimeLead(const std::optional<double>& xxT1, const std::optional<double>& xxT2) {
  return xxT1 && xxT2 ? Lead(*xxT2 - *xxT1, 2, "s") : zzNone;
}

std::string SpeedLead(TUnits xxUnits, double xxV1, double xxV2) {
  return Lead(double(V(xxUnits, xxV1) - V(xxUnits, xxV2)), 1, UnitLabel(xxUnits, TQuantity::RoadSpeed));
}

// A line of the slip: who is ahead in time; the trap speeds stand beside it in each column.
std::string TrapLead(const std::optional<TTimeAndSpeed>& xxA1, const std::optional<TTimeAndSpeed>& xxA2) {
  if (!xxA1 || !xxA2) return zzNone;
  return TimeLead(xxA1->Time, xxA2->Time);
}

std::string Limit(const AccelerationResult& xxR) { return xxR.TopSpeedAtRevLimit ? "rev limit" : "drag"; }

std::vector<TBlockRow> BlockRows(const std::vector<TRun>& xxRuns, double xxRollout, TUnits xxUnits) {
  using Field = std::function<std::string(const AccelerationResult&)>;
  using Lead = std::function<std::string(const AccelerationResult&, const AccelerationResult&)>;
  const std::string dash = "\xE2\x80\x93", unit = " " + UnitLabel(xxUnits, TQuantity::RoadSpeed);
  const TMilestones m = RoadTestMilestones(xxUnits);
  auto mile = [&](double xxMPH) { return Milestone(xxUnits, xxMPH); };
  auto toSpeed = [](size_t k) -> std::pair<Field, Lead> {
    return {[k](const AccelerationResult& r) { return Seconds(r.ToSpeed[k]); },
            [k](const AccelerationResult& a, const AccelerationResult& b) { return TimeLead(a.ToSpeed[k], b.ToSpeed[k]); }};
  };
  auto mark = [](std::optional<double> AccelerationResult::*xxMark) -> std::pair<Field, Lead> {
    return {[xxMark](const AccelerationResult& r) { return Seconds(r.*xxMark); },
            [xxMark](const AccelerationResult& a, const AccelerationResult& b) { return TimeLead(a.*xxMark, b.*xxMark); }};
  };
  auto line = [xxUnits](std::optional<TTimeAndSpeed> AccelerationResult::*xxLine) -> std::pair<Field, Lead> {
    return {[xxLine, xxUnits](const AccelerationResult& r) { return TimeAtSpeed(r.*xxLine, xxUnits); },
            [xxLine](const AccelerationResult& a, const AccelerationResult& b) { return TrapLead(a.*xxLine, b.*xxLine); }};
  };
  // The distances stay in feet in metric too, as on every time slip.
  const std::array<std::pair<std::string, std::pair<Field, Lead>>, 11> fields = {{
      {"0" + dash + mile(m.ToSpeed[0]) + unit, toSpeed(0)},
      {"0" + dash + mile(m.ToSpeed[1]) + unit, toSpeed(1)},
      {"0" + dash + mile(m.ToSpeed[2]) + unit, toSpeed(2)},
      {"60 ft", mark(&AccelerationResult::Feet60)},
      {"330 ft", mark(&AccelerationResult::Feet330)},
      {"1/8 mile", line(&AccelerationResult::EighthMile)},
      {"1000 ft", mark(&AccelerationResult::Feet1000)},
      {"1/4 mile", line(&AccelerationResult::QuarterMile)},
      {mile(m.RollOnFrom) + dash + mile(m.RollOnTo) + unit + " in top gear",
       {[](const AccelerationResult& r) { return Seconds(r.RollOn); },
        [](const AccelerationResult& a, const AccelerationResult& b) { return TimeLead(a.RollOn, b.RollOn); }}},
      {"Top speed",
       {[xxUnits](const AccelerationResult& r) { return SpeedText(xxUnits, r.TopSpeed); },
        [xxUnits](const AccelerationResult& a, const AccelerationResult& b) {
          return SpeedLead(xxUnits, a.TopSpeed, b.TopSpeed);
        }}},
      {"Top speed set by", {Limit, [](const AccelerationResult&, const AccelerationResult&) { return std::string(); }}},
  }};
  // Metric gives the rollout in metres, to the centimetre (1 ft: 0.30 m).
  const std::string rollout = xxUnits == TUnits::Metric
                                  ? FloatToStrF(Shown(xxUnits, TQuantity::Length, xxRollout * 12) / 1000, 2) + " m"
                                  : FloatToStr(xxRollout) + " ft";
  TBlockRow head{xxRollout > 0 ? "Times after a " + rollout + " rollout" : "Times from standstill", {}, true};
  for (const TRun& run : xxRuns) head.Values.push_back("Config #" + IntToStr(run.N));
  const bool two = xxRuns.size() == 2;
  if (two) head.Values.push_back("Ahead");
  std::vector<TBlockRow> wrk{head};
  for (const auto& [label, field] : fields) {
    TBlockRow row{label, {}};
    for (const TRun& run : xxRuns) row.Values.push_back(field.first(run.R));
    if (two) row.Values.push_back(field.second(xxRuns[0].R, xxRuns[1].R));
    wrk.push_back(row);
  }
  return wrk;
}

// What a reader must know before reading the times as the gearing's doing.
std::vector<std::string> Cautions(const std::vector<TRun>& xxRuns, const Comparison& xxData, TUnits xxUnits) {
  std::vector<std::string> wrk;
  if (const std::string air = ConditionsLine(xxData.Conditions, xxUnits); !air.empty()) wrk.push_back(air);
  if (xxRuns.size() == 2)
    if (const std::string d = VehicleDifferences(xxData.Vehicle1, xxData.Vehicle2, xxUnits); !d.empty())
      wrk.push_back("The cars differ: " + d);
  for (const TRun& run : xxRuns)
    if (const std::optional<TRPMRange>& b = run.R.BelowData)
      wrk.push_back("Config #" + IntToStr(run.N) + " runs below the dyno data, " + Thousands(b->From) + "\xE2\x80\x93" +
                    Thousands(b->To) + " rpm");
  for (const TRun& run : xxRuns)
    if (const std::string m = MatchedNote(xxData.VehicleOf(run.N)); !m.empty())
      wrk.push_back("Config #" + IntToStr(run.N) + " " + m);
  return wrk;
}

// Under the table: the leader line with two runs, then why a configuration is missing.
std::vector<std::string> Footer(const std::vector<TRun>& xxRuns, const std::vector<std::string>& xxNotes,
                                const Comparison& xxData, TUnits xxUnits) {
  std::vector<std::string> wrk;
  if (xxRuns.size() == 2)
    if (std::string leader = LeaderLine(xxRuns[0].R, xxRuns[1].R, xxUnits); !leader.empty()) wrk.push_back(leader);
  const std::vector<std::string> cautions = Cautions(xxRuns, xxData, xxUnits);
  wrk.insert(wrk.end(), cautions.begin(), cautions.end());
  wrk.insert(wrk.end(), xxNotes.begin(), xxNotes.end());
  return wrk;
}

// The block sits in the plot's lower right, right-aligned at its right edge, where a speed
// against time curve never goes and away from the read-out's top-left corner; each value is
// right-aligned in its configuration's column.
void Results(TCanvas& c, const TPlotFrame& f, const GraphStyle& xxStyle, const std::vector<TRun>& xxRuns,
             const std::vector<std::string>& xxNotes, const Comparison& xxData) {
  c.Font = xxStyle.TMvaluesFont;
  const TColor textColor = c.Font.Color;
  const std::vector<TBlockRow> rows = BlockRows(xxRuns, xxData.Rollout, xxStyle.Units);
  const std::vector<std::string> footer = Footer(xxRuns, xxNotes, xxData, xxStyle.Units);
  const int gap = c.TextWidth("    "), h = c.TextHeight("TLY"), runs = int(rows.front().Values.size());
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
      c.Font.Color = r.Header && k < int(xxRuns.size()) ? xxRuns[k].C.Color1 : textColor;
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

// The grid's dots are this grey; a shift gap in it would read as grid.
constexpr TColor zzGridGrey = clGray;

// Every other pixel of a line, for a gap whose colour is the grid's.
void Dotted(TCanvas& c, int xxX1, int xxY1, int xxX2, int xxY2, TColor xxColor) {
  const int n = std::max(std::abs(xxX2 - xxX1), std::abs(xxY2 - xxY1));
  for (int i = 0; i <= n; i += 2)
    c.SetPixel(n ? xxX1 + (xxX2 - xxX1) * i / n : xxX1, n ? xxY1 + (xxY2 - xxY1) * i / n : xxY1, xxColor);
}

// The trace on the slip's clock, which starts at the rollout: driving in the primary colour,
// each shift gap in the secondary one (dotted in the primary when the secondary is the grid's
// grey), and each gear's number where it starts.
void Trace(TCanvas& c, const TPlotFrame& f, const Configuration& xxC, const AccelerationResult& xxR, TUnits xxUnits) {
  const std::vector<TTraceSample>& t = xxR.Trace;
  const double start = xxR.RolloutTime.value_or(0);
  bool numbered = false;
  for (size_t k = 0; k + 1 < t.size(); ++k) {
    if (t[k + 1].Time <= start) continue;
    double from = t[k].Time, speed = t[k].Speed;
    if (from < start) {
      speed += (t[k + 1].Speed - speed) * (start - from) / (t[k + 1].Time - from);
      from = start;
    }
    const int x1 = f.x(from - start), y1 = f.y(V(xxUnits, speed));
    const int x2 = f.x(t[k + 1].Time - start), y2 = f.y(V(xxUnits, t[k + 1].Speed));
    if (t[k].Shifting && xxC.Color2 == zzGridGrey) {
      Dotted(c, x1, y1, x2, y2, xxC.Color1);
    } else {
      c.Pen.Color = t[k].Shifting ? xxC.Color2 : xxC.Color1;
      c.MoveTo(x1, y1);
      c.LineTo(x2, y2);
    }
    if (!t[k].Shifting && (!numbered || (k > 0 && t[k - 1].Shifting))) {
      const std::string gear = IntToStr(t[k].Gear);
      c.Font.Color = xxC.Color1;
      c.TextOut(std::max(x1 - 2 - c.TextWidth(gear), f.pxlL + 2), y1 - 2 - c.TextHeight(gear), gear);
      numbered = true;
    }
  }
}

// Each active configuration's run, timed at the milestones of the units shown so that the block
// names whole speeds; why a configuration has none goes to xxNotes.
std::vector<TRun> Runs(const Comparison& xxData, TUnits xxUnits, std::vector<std::string>& xxNotes) {
  const SimulationOptions options = RunOptions(xxUnits, xxData.Conditions);
  std::vector<TRun> wrk;
  for (int n : {1, 2}) {
    const Configuration& cfg = n == 1 ? xxData.C1 : xxData.C2;
    const EngineCurve& engine = n == 1 ? xxData.Engine1 : xxData.Engine2;
    std::optional<AccelerationResult> r;
    if (cfg.Active && Usable(engine))
      r = SimulateAcceleration(cfg, xxData.VehicleOf(n), engine, xxData.Rollout, options);
    if (r) wrk.push_back({n, cfg, std::move(*r)});
    if (std::string why = Missing(n, cfg, engine, r.has_value()); !why.empty()) xxNotes.push_back(why);
  }
  return wrk;
}

// ---- the time gap

// The time from the rollout at which a run passes xxFeet, off its trace; none beyond its end.
std::optional<double> TimeAtDistance(const AccelerationResult& xxR, double xxFeet) {
  const std::vector<TTraceSample>& t = xxR.Trace;
  for (size_t k = 0; k + 1 < t.size(); ++k) {
    if (!(t[k].Distance <= xxFeet && xxFeet <= t[k + 1].Distance)) continue;
    const double span = t[k + 1].Distance - t[k].Distance;
    const double f = span > 0 ? (xxFeet - t[k].Distance) / span : 0;
    return t[k].Time + f * (t[k + 1].Time - t[k].Time) - xxR.RolloutTime.value_or(0);
  }
  return std::nullopt;
}

// Configuration 1's lead in ms at a distance: the other's time less its own.
std::optional<double> LeadAt(const std::vector<TRun>& xxRuns, double xxFeet) {
  const std::optional<double> t1 = TimeAtDistance(xxRuns[0].R, xxFeet), t2 = TimeAtDistance(xxRuns[1].R, xxFeet);
  if (!t1 || !t2) return std::nullopt;
  return (*t2 - *t1) * 1000;
}

constexpr double zzStripFeet = 1320, zzGapStepFeet = 2;
constexpr std::array<double, 5> zzSlipMarks = {60, 330, 660, 1000, 1320};

// A distance along the strip as the axis shows it: feet, or metres in metric.
double Along(TUnits xxUnits, double xxFeet) {
  return xxUnits == TUnits::Metric ? double(Shown(xxUnits, TQuantity::Length, xxFeet * 12)) / 1000 : xxFeet;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A dotted vertical at each mark of the slip below xxTop, the title's foot, named at its top in
// feet, as every slip names them. The names' cells, for other labels to keep off.
std::vector<TRect> SlipMarks(TCanvas& c, const TPlotFrame& f, int xxTop, TUnits xxUnits) {
  std::vector<TRect> wrk;
  for (double feet : zzSlipMarks) {
    const int ix = f.x(Along(xxUnits, feet));
    for (int iy = xxTop; iy < f.pxlDB; iy += 3) c.SetPixel(ix, iy, clNavy);
    const std::string name = FloatToStr(feet) + " ft";
    const int x = std::min(ix + 3, f.pxlDR - 2 - c.TextWidth(name));
    c.TextOut(x, xxTop, name);
    wrk.push_back({x, xxTop, x + c.TextWidth(name), xxTop + c.TextHeight(name)});
  }
  return wrk;
}

// A 7-pixel tick across the gap line where each car starts a shift, in its colour, with the gear
// it shifts into: above the line for configuration 1, below it for 2, on the other side where
// that would land on a slip mark's name.
void ShiftMarks(TCanvas& c, const TPlotFrame& f, const std::vector<TRun>& xxRuns, TUnits xxUnits,
                const std::vector<TRect>& xxNames) {
  for (const TRun& run : xxRuns) {
    const std::vector<TTraceSample>& t = run.R.Trace;
    for (size_t k = 1; k < t.size(); ++k) {
      if (!t[k].Shifting || t[k - 1].Shifting) continue;
      const std::optional<double> lead = LeadAt(xxRuns, t[k].Distance);
      if (!lead) continue;
      const int ix = f.x(Along(xxUnits, t[k].Distance)), iy = f.y(*lead);
      c.Pen.Color = run.C.Color1;
      c.MoveTo(ix, iy - 3);
      c.LineTo(ix, iy + 4);
      c.Font.Color = run.C.Color1;
      const std::string gear = IntToStr(t[k].Gear + 1);
      const int w = c.TextWidth(gear), h = c.TextHeight(gear), above = iy - 4 - h, below = iy + 5;
      auto clear = [&](int xxY) {
        return std::none_of(xxNames.begin(), xxNames.end(),
                            [&](const TRect& r) { return Overlap(r, {ix - w / 2, xxY, ix - w / 2 + w, xxY + h}); });
      };
      const int first = run.N == 1 ? above : below, second = run.N == 1 ? below : above;
      c.TextOut(ix - w / 2, clear(first) || !clear(second) ? first : second, gear);
    }
  }
}

// The line in the colour of whichever car leads; the gap at the finish written beside its end.
void GapLine(TCanvas& c, const TPlotFrame& f, const std::vector<TRun>& xxRuns,
             const std::vector<std::pair<double, double>>& xxLead, TUnits xxUnits) {
  for (size_t k = 0; k + 1 < xxLead.size(); ++k) {
    c.Pen.Color = xxLead[k].second + xxLead[k + 1].second >= 0 ? xxRuns[0].C.Color1 : xxRuns[1].C.Color1;
    c.MoveTo(f.x(Along(xxUnits, xxLead[k].first)), f.y(xxLead[k].second));
    c.LineTo(f.x(Along(xxUnits, xxLead[k + 1].first)), f.y(xxLead[k + 1].second));
  }
  const double last = xxLead.back().second / 1000;
  const std::string text = last == 0 ? "Together at the line"
                           : "Config #" + IntToStr(last > 0 ? 1 : 2) + " ahead by " + FloatToStrF(std::fabs(last), 3) +
                                 " s at the line";
  c.Font.Color = last >= 0 ? xxRuns[0].C.Color1 : xxRuns[1].C.Color1;
  const int iy = f.y(xxLead.back().second);
  c.TextOut(f.x(Along(xxUnits, zzStripFeet)) - 4 - c.TextWidth(text), last >= 0 ? iy - 4 - c.TextHeight(text) : iy + 4, text);
}

}  // namespace

std::optional<TFrameEdges> PaintTimeGapGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  c.Brush.Color = xxStyle.Background;
  c.FillRect(c.ClipRect());
  const std::string title = "Time between the Cars against Distance";
  std::vector<std::string> notes;
  const std::vector<TRun> runs = Runs(xxData, xxStyle.Units, notes);
  if (runs.size() < 2) {
    for (int n : {1, 2}) {
      const Configuration& cfg = n == 1 ? xxData.C1 : xxData.C2;
      if (!cfg.Active) notes.push_back("Configuration #" + IntToStr(n) + " is not active: tick Active in its row");
    }
    notes.insert(notes.begin(), "The time gap needs both configurations running");
    PaintNotes(c, xxStyle.TorqueTitleFont, xxStyle.TMvaluesFont, title, notes);
    return std::nullopt;
  }
  std::vector<std::pair<double, double>> lead;  // ft, ms
  for (double feet = std::max(xxData.Rollout, 0.0); feet <= zzStripFeet; feet += zzGapStepFeet)
    if (const std::optional<double> l = LeadAt(runs, feet)) lead.push_back({feet, *l});
  if (const std::optional<double> l = LeadAt(runs, zzStripFeet)) lead.push_back({zzStripFeet, *l});
  if (lead.size() < 2) {
    PaintNotes(c, xxStyle.TorqueTitleFont, xxStyle.TMvaluesFont, title, {"Neither car reaches the quarter mile"});
    return std::nullopt;
  }
  double lowest = 0, highest = 0;
  for (const auto& [feet, ms] : lead) lowest = std::min(lowest, ms), highest = std::max(highest, ms);

  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), SpeedTicks);
  f.Frame();
  const TUnits u = xxStyle.Units;
  f.SetXRange(0, Along(u, zzStripFeet), 0.02L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero,
              std::string("D i s t a n c e   f r o m   t h e   s t a r t   (") + (u == TUnits::Metric ? "m" : "ft") + ")");
  f.SetYRange(lowest, highest, 0.12L);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Config  #1  ahead  by  (ms)");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);
  const int titleFoot = 4 + c.TextHeight(title) + 4;
  c.Pen.Color = clNavy;
  c.MoveTo(f.pxlL + 1, f.y(0));
  c.LineTo(f.pxlDR, f.y(0));
  c.Font = xxStyle.BoxFont;
  const std::vector<TRect> names = SlipMarks(c, f, titleFoot, u);
  GapLine(c, f, runs, lead, u);
  c.Font = xxStyle.BoxFont;
  ShiftMarks(c, f, runs, u, names);
  return TFrameEdges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};
}

std::optional<TFrameEdges> PaintAccelerationGraph(TCanvas& c, const Comparison& xxData, const GraphStyle& xxStyle) {
  c.Brush.Color = xxStyle.Background;
  c.FillRect(c.ClipRect());
  const std::string title = "Road Speed against Time from a Standing Start";
  std::vector<std::string> notes;
  const std::vector<TRun> runs = Runs(xxData, xxStyle.Units, notes);
  if (runs.empty()) {
    if (notes.empty()) notes.push_back(kNoneActiveNote);
    PaintNotes(c, xxStyle.TorqueTitleFont, xxStyle.TMvaluesFont, title, notes);
    return std::nullopt;
  }

  // From the rollout to the later quarter mile (the slip's clock), from 0 to the highest speed.
  double endTime = 0, topSpeed = 0;
  for (const TRun& run : runs)
    for (const TTraceSample& s : run.R.Trace) {
      endTime = std::max(endTime, s.Time - run.R.RolloutTime.value_or(0));
      topSpeed = std::max(topSpeed, s.Speed);
    }

  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), SpeedTicks);
  f.Frame();
  f.SetXRange(0, endTime, 0.05L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::AtOrAboveZero, TTickRule::AboveZero,
              xxData.Rollout > 0 ? "T i m e   a f t e r   t h e   r o l l o u t   (s)"
                                 : "T i m e   f r o m   s t a n d s t i l l   (s)");
  const TUnits u = xxStyle.Units;
  f.SetYRange(0, V(u, topSpeed), 0.05L);
  f.FloorYAxis(0);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, "Road  Speed  (" + UnitLabel(u, TQuantity::RoadSpeed) + ")");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);

  c.Font = xxStyle.BoxFont;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) Trace(c, f, it->C, it->R, u);
  Results(c, f, xxStyle, runs, notes, xxData);
  return TFrameEdges{f.pxlL, f.pxlT, f.pxlR, f.pxlB, f.pxlDR, f.pxlDB};
}
