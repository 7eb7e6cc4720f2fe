/*
 * Paints two graphs of the gearing tools. The finder graph plots each candidate that ran against
 * its cruise rpm: dots greyed outside the limits, the trade-off front as a red line, and marks for
 * the configuration now, the best within the limits, the designed gearbox and the selected
 * candidate. A key goes in the least crowded corner. It returns the dots' pixel positions, which
 * FinderDotAt searches when the plot is clicked. The design graph draws each designed gear's force
 * at the road against the ideal transmission, shades where a gear falls short, and labels each
 * gear with the share it loses.
 */
#include "graphs/FinderGraph.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "graphs/GraphFrame.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

constexpr int zzDot = 2;       // a dot covers its centre ± this
constexpr int zzMark = 5;      // the marks of now and best reach this far
// FinderDotAt takes a dot only when its squared distance from the click is at most this squared
// (36 pixels²).
constexpr int zzClickReach = 6;
const TColor zzWithin = clNavy, zzGreyed = clSilver, zzFront = clRed, zzNow = clMaroon, zzBest = clGreen,
             zzDesigned = clBlue;

// A point of the front: a cruise rpm and its target time in seconds.
struct TPoint2 {
  double RPM, Time;
};

void Dot(TCanvas& c, int xxX, int xxY, TColor xxColor, int xxR = zzDot) {
  c.Pen.Color = xxColor;
  c.Brush.Color = xxColor;
  c.Ellipse(xxX - xxR, xxY - xxR, xxX + xxR + 1, xxY + xxR + 1);
}

// Each diagonal is drawn three times, shifted -1, 0 and +1 pixel in y, so the cross is three
// pixels thick.
void Cross(TCanvas& c, int xxX, int xxY, TColor xxColor) {
  c.Pen.Color = xxColor;
  for (int d = -1; d <= 1; ++d) {
    c.MoveTo(xxX - zzMark, xxY - zzMark + d);
    c.LineTo(xxX + zzMark + 1, xxY + zzMark + 1 + d);
    c.MoveTo(xxX - zzMark, xxY + zzMark + d);
    c.LineTo(xxX + zzMark + 1, xxY - zzMark - 1 + d);
  }
}

// A square outline of half-side xxR around the point, drawn as four lines back to its start.
void Ring(TCanvas& c, int xxX, int xxY, TColor xxColor, int xxR) {
  c.Pen.Color = xxColor;
  c.MoveTo(xxX - xxR, xxY - xxR);
  c.LineTo(xxX + xxR, xxY - xxR);
  c.LineTo(xxX + xxR, xxY + xxR);
  c.LineTo(xxX - xxR, xxY + xxR);
  c.LineTo(xxX - xxR, xxY - xxR);
}

// A diamond two pixels thick, around a dot.
void Diamond(TCanvas& c, int xxX, int xxY, TColor xxColor) {
  Dot(c, xxX, xxY, xxColor);
  c.Pen.Color = xxColor;
  for (int r : {zzMark + 1, zzMark + 2}) {
    c.MoveTo(xxX, xxY - r);
    c.LineTo(xxX + r, xxY);
    c.LineTo(xxX, xxY + r);
    c.LineTo(xxX - r, xxY);
    c.LineTo(xxX, xxY - r);
  }
}

// The front from the lowest cruise rpm up: its time falls as the rpm rises.
std::vector<TPoint2> FrontLine(const TFinderPicture& xxP) {
  // Only front rows are taken, and their target time is read without a check, so a front row needs
  // a time. On equal rpm the higher time sorts first, so the line drops straight down there: (3000
  // rpm, 6.1 s) comes before (3000 rpm, 5.9 s).
  std::vector<TPoint2> wrk;
  for (const TRankRow& row : xxP.Ranked)
    if (row.Front) wrk.push_back({xxP.Results[row.Index].CruiseRPM, *TargetTime(xxP.Results[row.Index], xxP.Target)});
  std::sort(wrk.begin(), wrk.end(), [](const TPoint2& a, const TPoint2& b) {
    return a.RPM < b.RPM || (a.RPM == b.RPM && a.Time > b.Time);
  });
  return wrk;
}

// The corner of the plot for a key of xxW by xxH whose box holds the fewest of xxMarks: top right,
// top left, bottom right or bottom left, the first of them on a tie.
TRect KeyBox(const TPlotFrame& f, int xxW, int xxH, int xxTitleH, const std::vector<TFinderDot>& xxMarks) {
  // The top corners sit two title heights plus 8 px below the plot's top; the bottom ones 8 px
  // above the plot's lower edge.
  const int top = f.pxlT + 8 + xxTitleH * 2, bottom = f.pxlDB - 8 - xxH;  // below the title, above the axis
  const int right = f.pxlDR - 8 - xxW, left = f.pxlL + 8;
  const TRect corners[] = {{right, top, right + xxW, top + xxH}, {left, top, left + xxW, top + xxH},
                           {right, bottom, right + xxW, bottom + xxH}, {left, bottom, left + xxW, bottom + xxH}};
  TRect wrk = corners[0];
  // Starting above any count means the first corner is taken at once. The strict comparison below
  // keeps the earlier corner on a tie: with counts 2, 0, 0, 1 the top left wins.
  size_t fewest = SIZE_MAX;
  for (const TRect& r : corners) {
    size_t n = 0;
    for (const TFinderDot& d : xxMarks)
      n += d.X >= r.Left - zzMark && d.X <= r.Right + zzMark && d.Y >= r.Top - zzMark && d.Y <= r.Bottom + zzMark;
    if (n < fewest) fewest = n, wrk = r;
  }
  return wrk;
}

// The key in the corner of the plot with the fewest marks, one line for each kind of mark, and
// under them xxNote without a mark.
void Key(TCanvas& c, const TPlotFrame& f, const GraphStyle& xxStyle, bool xxHasNow, bool xxHasBest,
         bool xxHasDesign, const std::string& xxNote, const std::vector<TFinderDot>& xxMarks) {
  c.Font = xxStyle.TMvaluesFont;
  c.Brush.Color = xxStyle.Background;
  const int h = c.TextHeight("TLY");
  // Each line's colour also chooses which mark the loop draws beside it.
  std::vector<std::pair<std::string, TColor>> lines = {{"within the limits", zzWithin},
                                                       {"outside the limits", zzGreyed},
                                                       {"trade-off front", zzFront}};
  if (xxHasNow) lines.push_back({"configuration now", zzNow});
  if (xxHasBest) lines.push_back({"best within the limits", zzBest});
  if (xxHasDesign) lines.push_back({"designed gearbox", zzDesigned});
  // The note gets the background colour, which the loop below takes as "no mark".
  if (!xxNote.empty()) lines.push_back({xxNote, xxStyle.Background});
  int width = 0;
  for (const auto& l : lines) width = std::max(width, c.TextWidth(l.first));
  // The 20 extra pixels leave room left of the text for a mark. It is centred 12 px left of the
  // text and reaches at most 7 px either side.
  const TRect box = KeyBox(f, width + 20, h * int(lines.size()), h, xxMarks);
  const int textX = box.Right - width, markX = textX - 12;
  int iy = box.Top;
  for (const auto& [text, color] : lines) {
    const int my = iy + h / 2;
    if (color == zzFront) {
      c.Pen.Color = zzFront;
      c.MoveTo(markX - 6, my);
      c.LineTo(markX + 7, my);
    } else if (color == zzNow) {
      Cross(c, markX, my, zzNow);
    } else if (color == zzDesigned) {
      Diamond(c, markX, my, zzDesigned);
    } else if (color != xxStyle.Background) {
      // The best is drawn as the same larger dot it gets on the plot.
      Dot(c, markX, my, color, color == zzBest ? zzMark - 1 : zzDot);
    }
    c.Brush.Color = xxStyle.Background;
    c.Font.Color = xxStyle.TMvaluesFont.Color;
    c.TextOut(textX, iy, text);
    iy += h;
  }
}

}  // namespace

std::vector<TFinderDot> PaintFinderGraph(TCanvas& c, const TFinderPicture& xxP, const GraphStyle& xxStyle) {
  c.Font = xxStyle.BoxFont;
  c.Brush.Color = xxStyle.Background;
  c.Pen.Color = clBlack;
  c.FillRect(c.ClipRect());
  const TUnits u = xxStyle.Units;
  const std::string target = TargetLabel(xxP.Target, u);
  const std::string title = "Gearing Finder: " + target + " against Cruise RPM";
  double loRPM = std::numeric_limits<double>::infinity(), hiRPM = -loRPM, loT = loRPM, hiT = -loRPM;
  // Only results that ran and have a time for the target widen the ranges.
  auto take = [&](const TFinderResult& r) {
    const std::optional<double> t = TargetTime(r, xxP.Target);
    if (!r.Ran || !t) return;
    loRPM = std::min(loRPM, r.CruiseRPM), hiRPM = std::max(hiRPM, r.CruiseRPM);
    loT = std::min(loT, *t), hiT = std::max(hiT, *t);
  };
  for (const TFinderResult& r : xxP.Results) take(r);
  // With nothing taken, loRPM is still +infinity and fails this test. Only the title and a reason
  // are drawn then: the picture's own Missing text first, else "no candidate" once the run has
  // finished, else a running message. No dots are returned, so no click can pick one.
  if (!(loRPM <= hiRPM)) {
    c.Font = xxStyle.TorqueTitleFont;
    c.TextOut(c.ClipRect().Width() / 2 - c.TextWidth(title) / 2, 4, title);
    c.Font = xxStyle.TMvaluesFont;
    const std::string why = !xxP.Missing.empty() ? xxP.Missing
                            : xxP.Finished       ? "No candidate reaches " + target + " (or the car cannot run with these values)"
                                         : std::string("Running the gearings\xE2\x80\xA6");
    c.TextOut(c.ClipRect().Width() / 2 - c.TextWidth(why) / 2, c.ClipRect().Height() / 2, why);
    return {};
  }
  // The configuration now widens the axes only after that test, so it cannot make a graph on its
  // own. It does keep its cross inside the frame.
  if (xxP.Now) take(*xxP.Now);

  // The torque table's steps go down to 0.1, so that a time axis of a second or two has ticks.
  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), TorqueTicks);
  f.Frame();
  f.SetXRange(loRPM, hiRPM, 0.05L);
  f.ChooseXTicks();
  const std::string cruise =
      IntToStr(Round(Shown(u, TQuantity::RoadSpeed, CruiseSpeed(u)))) + " " + UnitLabel(u, TQuantity::RoadSpeed);
  f.DrawXAxis(TTickRule::All, TTickRule::All, "E n g i n e   s p e e d   a t   " + cruise + "   i n   t o p   g e a r   (rpm)");
  f.SetYRange(loT, hiT, 0.05L);
  f.ChooseYTicks();
  // One decimal when the time ticks fall below a second, e.g. steps of 0.5 s; whole seconds
  // otherwise.
  f.YDecimals = f.Y.mjrTick < 1 ? 1 : 0;
  f.DrawYAxis(xxStyle.YAxisFont, target + "  (s)");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);

  std::vector<TFinderDot> dots;
  // Greyed dots first, so those within the limits stay on top.
  for (bool within : {false, true})
    for (const TRankRow& row : xxP.Ranked) {
      const TFinderResult& r = xxP.Results[row.Index];
      const std::optional<double> t = TargetTime(r, xxP.Target);
      if (row.WithinLimits != within || !r.Ran || !t) continue;
      const TFinderDot d{row.Index, f.x(r.CruiseRPM), f.y(*t)};
      Dot(c, d.X, d.Y, within ? zzWithin : zzGreyed);
      dots.push_back(d);
    }
  c.Pen.Color = zzFront;
  const std::vector<TPoint2> front = FrontLine(xxP);
  for (size_t k = 0; k < front.size(); ++k) {
    const int x = f.x(front[k].RPM), y = f.y(front[k].Time);
    if (k == 0) c.MoveTo(x, y);
    else c.LineTo(x, y);
  }
  // These are the marks the key must keep clear of. The returned dots stay the candidates alone,
  // for clicking.
  std::vector<TFinderDot> marks = dots;
  const std::optional<size_t> best = BestWithinLimits(xxP.Results, xxP.Ranked, xxP.Target);
  if (best) {
    const TFinderResult& r = xxP.Results[xxP.Ranked[*best].Index];
    Dot(c, f.x(r.CruiseRPM), f.y(*TargetTime(r, xxP.Target)), zzBest, zzMark - 1);
  }
  const std::optional<double> nowT = xxP.Now ? TargetTime(*xxP.Now, xxP.Target) : std::nullopt;
  if (nowT) {
    Cross(c, f.x(xxP.Now->CruiseRPM), f.y(*nowT), zzNow);
    // The index here is only a placeholder; KeyBox uses only the position.
    marks.push_back({0, f.x(xxP.Now->CruiseRPM), f.y(*nowT)});
  }
  std::optional<double> designT;
  // Designed is an index into Results. It is checked for range and for having run before its time
  // is read.
  if (xxP.Designed && *xxP.Designed < xxP.Results.size() && xxP.Results[*xxP.Designed].Ran)
    designT = TargetTime(xxP.Results[*xxP.Designed], xxP.Target);
  if (designT) {
    const int x = f.x(xxP.Results[*xxP.Designed].CruiseRPM), y = f.y(*designT);
    Diamond(c, x, y, zzDesigned);
    marks.push_back({*xxP.Designed, x, y});
  }
  // The selected candidate gets a black square ring drawn outside the other marks.
  if (xxP.Selected && *xxP.Selected < xxP.Results.size()) {
    const TFinderResult& r = xxP.Results[*xxP.Selected];
    if (const std::optional<double> t = TargetTime(r, xxP.Target); r.Ran && t)
      Ring(c, f.x(r.CruiseRPM), f.y(*t), clBlack, zzMark + 2);
  }
  Key(c, f, xxStyle, nowT.has_value(), best.has_value(), designT.has_value(), xxP.Matched, marks);
  return dots;
}

// Picks the closest dot within the click reach. The strict comparison keeps the earlier dot on
// equal distances. The result is the dot's result index, not its place in xxDots. Squares are
// taken in long long so large pixel offsets cannot overflow int.
std::optional<size_t> FinderDotAt(const std::vector<TFinderDot>& xxDots, int xxX, int xxY) {
  std::optional<size_t> wrk;
  long long nearest = (long long)zzClickReach * zzClickReach + 1;
  for (const TFinderDot& d : xxDots) {
    const long long dx = d.X - xxX, dy = d.Y - xxY, d2 = dx * dx + dy * dy;
    if (d2 < nearest) nearest = d2, wrk = d.Index;
  }
  return wrk;
}

namespace {

const TColor zzShade = 0x00C8E4FF;  // light orange, under the lines
const TColor zzDesign = clNavy, zzIdeal = clRed;

// Force read off a curve's samples, straight between them; none outside them.
std::optional<double> ForceAt(const std::vector<TForceSample>& xxCurve, double xxMPH) {
  if (xxCurve.empty() || xxMPH < xxCurve.front().Speed || xxMPH > xxCurve.back().Speed) return std::nullopt;
  // The first sample at or above the speed. A speed equal to the first sample's returns that force
  // as is.
  auto above = std::lower_bound(xxCurve.begin(), xxCurve.end(), xxMPH,
                                [](const TForceSample& s, double v) { return s.Speed < v; });
  if (above == xxCurve.begin()) return above->Force;
  const TForceSample& a = *(above - 1);
  // Straight-line reading: samples (20 mph, 1000 N) and (40 mph, 800 N) give 900 N at 30 mph. Two
  // samples at one speed give the lower one's force.
  const double f = above->Speed > a.Speed ? (xxMPH - a.Speed) / (above->Speed - a.Speed) : 0;
  return a.Force + f * (above->Force - a.Force);
}

// Force in the units shown: lbf, or N in metric.
double ShownForce(TUnits xxUnits, double xxN) {
  // Forces are held in newtons. For lbf they are divided by the newtons in a pound-force, the
  // product of kKgPerLb and kStandardGravity.
  return xxUnits == TUnits::Metric ? xxN : xxN / double(kKgPerLb * kStandardGravity);
}

void Curve(TCanvas& c, const TPlotFrame& f, const std::vector<TForceSample>& xxCurve, TUnits xxUnits, TColor xxColor) {
  c.Pen.Color = xxColor;
  for (size_t i = 0; i < xxCurve.size(); ++i) {
    // Speeds are held in mph and converted to the shown units before mapping to x.
    const int x = f.x(Shown(xxUnits, TQuantity::RoadSpeed, xxCurve[i].Speed)), y = f.y(ShownForce(xxUnits, xxCurve[i].Force));
    if (i == 0) c.MoveTo(x, y);
    else c.LineTo(x, y);
  }
}

// The area between a gear and the ideal where the gear drives, one pixel column at a time.
void Shade(TCanvas& c, const TPlotFrame& f, const TGearForce& xxGear, const std::vector<TForceSample>& xxIdeal,
           TUnits xxUnits) {
  const int x0 = f.x(Shown(xxUnits, TQuantity::RoadSpeed, xxGear.From));
  const int x1 = f.x(Shown(xxUnits, TQuantity::RoadSpeed, xxGear.To));
  c.Pen.Color = zzShade;
  // The x1 > x0 test skips a gear whose span covers no pixel, which would also divide by zero
  // below.
  for (int x = x0; x <= x1 && x1 > x0; ++x) {
    // Each pixel column maps back linearly to an mph speed between the gear's From and To.
    const double v = xxGear.From + (xxGear.To - xxGear.From) * (x - x0) / (x1 - x0);
    const std::optional<double> gear = ForceAt(xxGear.Curve, v), ideal = ForceAt(xxIdeal, v);
    // Columns where the gear meets or beats the ideal, or where either curve has no sample, are
    // left unshaded.
    if (!gear || !ideal || *ideal <= *gear) continue;
    c.MoveTo(x, f.y(ShownForce(xxUnits, *ideal)));
    // The +1 reaches the gear's own pixel, so the shade meets its line.
    c.LineTo(x, f.y(ShownForce(xxUnits, *gear)) + 1);
  }
}

}  // namespace

void PaintDesignGraph(TCanvas& c, const TDesignPicture& xxP, const GraphStyle& xxStyle) {
  c.Font = xxStyle.BoxFont;
  c.Brush.Color = xxStyle.Background;
  c.Pen.Color = clBlack;
  c.FillRect(c.ClipRect());
  const TUnits u = xxStyle.Units;
  const std::string title = "Gearbox Design: Force at the Road against the Ideal Transmission";
  // Starting both at 0 keeps the axes from zero; empty curves leave them at zero.
  double hiV = 0, hiF = 0;
  auto take = [&](const std::vector<TForceSample>& xxCurve) {
    for (const TForceSample& s : xxCurve) hiV = std::max(hiV, s.Speed), hiF = std::max(hiF, s.Force);
  };
  take(xxP.Design.Ideal);
  for (const TGearForce& g : xxP.Design.Gears) take(g.Curve);
  if (xxP.Now)
    for (const TGearForce& g : xxP.Now->Gears) take(g.Curve);
  TPlotFrame f(c, xxStyle.BoxFont, xxStyle.AxisFont, TPlotFrame::LabelHeight(c, xxStyle.AxisFont), SpeedTicks);
  f.Frame();
  f.SetXRange(0, Shown(u, TQuantity::RoadSpeed, hiV), 0.02L);
  f.FloorXAxis(0);
  f.ChooseXTicks();
  f.DrawXAxis(TTickRule::All, TTickRule::All,
              std::string("R o a d   s p e e d   (") + UnitLabel(u, TQuantity::RoadSpeed) + ")");
  f.SetYRange(0, ShownForce(u, hiF), 0.05L);
  f.FloorYAxis(0);
  f.ChooseYTicks();
  f.DrawYAxis(xxStyle.YAxisFont, u == TUnits::Metric ? "Force at the road  (N)" : "Force at the road  (lbf)");
  f.Title(xxStyle.TorqueTitleFont, f.CentredX(xxStyle.TorqueTitleFont, title), 4, title);
  // Shade goes first so every line lies over it. The designed gears come over the current ones,
  // and the ideal on top.
  for (const TGearForce& g : xxP.Design.Gears) Shade(c, f, g, xxP.Design.Ideal, u);
  if (xxP.Now)
    for (const TGearForce& g : xxP.Now->Gears) Curve(c, f, g.Curve, u, zzGreyed);
  for (const TGearForce& g : xxP.Design.Gears) Curve(c, f, g.Curve, u, zzDesign);
  Curve(c, f, xxP.Design.Ideal, u, zzIdeal);
  c.Font = xxStyle.TMvaluesFont;
  c.Brush.Color = xxStyle.Background;
  const int h = c.TextHeight("TLY");
  for (size_t k = 0; k < xxP.Design.Gears.size(); ++k) {
    const TGearForce& g = xxP.Design.Gears[k];
    // The label sits under the gear's curve at the middle of its span. A gear whose curve has no
    // sample there gets no label.
    const double mid = (g.From + g.To) / 2;
    const std::optional<double> force = ForceAt(g.Curve, mid);
    if (!force) continue;
    char text[48];
    // Lost is a fraction: 0.123 for the second gear prints "2: 12.3 %".
    std::snprintf(text, sizeof text, "%d: %.1f %%", int(k + 1), g.Lost * 100);
    const int x = f.x(Shown(u, TQuantity::RoadSpeed, mid)) - c.TextWidth(text) / 2;
    // Every other gear's label drops one text line, so neighbouring labels don't sit on one row.
    c.TextOut(x, f.y(ShownForce(u, *force)) + 4 + int(k % 2) * h, text);
  }
  const std::vector<std::pair<std::string, TColor>> key = {
      {"ideal transmission", zzIdeal}, {"designed gears, share of the ideal lost", zzDesign},
      {"configuration as it is", zzGreyed}};
  int width = c.TextWidth(xxP.Caption);
  for (const auto& k : key) width = std::max(width, c.TextWidth(k.first));
  // The key starts two text lines below the plot's top, right-aligned 8 px inside its right edge.
  // The caption comes first, without a line beside it.
  int iy = f.pxlT + 8 + h * 2;
  const int textX = f.pxlDR - 8 - width;
  c.Font.Color = xxStyle.TMvaluesFont.Color;
  c.TextOut(textX, iy, xxP.Caption);
  iy += h;
  for (const auto& [text, color] : key) {
    // The current configuration's line only appears when its curves were drawn.
    if (color == zzGreyed && !xxP.Now) continue;
    c.Pen.Color = color;
    c.MoveTo(textX - 20, iy + h / 2);
    c.LineTo(textX - 6, iy + h / 2);
    c.Font.Color = color;
    c.TextOut(textX, iy, text);
    iy += h;
  }
}
