/*
 * Builds a printed report as pages of placed texts, rules and graph slots, in pixels at 96 to the
 * inch. Blocks gathers, in page order, tables, text lines and graph slots built from the settings,
 * two simulated runs and an optional finder ranking. LayOutReport passes each block through
 * TLayout, which moves a cursor down the page and opens a new page when a block will not fit. The
 * caller's width function measures text, and FitText cuts text to a column. Page footers come
 * last, once the page count is known.
 */
#include "model/Report.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

#include "model/Acceleration.h"
#include "model/EngineFile.h"
#include "model/Numbers.h"
#include "model/Units.h"
#include "model/Vehicle.h"

namespace {

// Shown in any cell that has no value.
const char* const zzDash = "\xE2\x80\x93";
// Appended by FitText to any text it has cut.
const char* const zzEllipsis = "\xE2\x80\xA6";
constexpr int zzMargin = 48;     // half an inch all round
constexpr int zzGap = 12;        // between blocks
constexpr int zzCellPad = 10;    // between a table's columns
constexpr int zzFooter = 20;     // the page line at the bottom
// At most this many ranked finder results go into the report.
constexpr size_t zzFinderRows = 10;

using TRow = std::vector<std::string>;

// A table: a header row, then its rows; the first column holds the labels.
struct TTable {
  TRow Header;
  std::vector<TRow> Rows;
};

// What goes on the pages, in order; a block that does not fit on the page starts the next.
struct TBlock {
  std::string Heading;                // none: no heading
  std::vector<std::string> Lines;     // body lines under the heading
  // A block may carry lines, a table and a graph together; BlockHeight adds the heights of all of
  // them.
  std::optional<TTable> Table;
  // Only the graph's mode and slot are recorded; nothing in this file draws the graph.
  std::optional<int> GraphMode;
};

// Two decimals, or the dash when there is no time; secs in TimeSlip adds the unit.
std::string Seconds(const std::optional<double>& xxT) { return xxT ? FloatToStrF(*xxT, 2) : zzDash; }
// SpeedText gives one decimal and WholeSpeed a whole number, both converted by Shown into the
// chosen units.
std::string SpeedText(TUnits xxUnits, double xxMPH) {
  return FloatToStrF(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH), 1);
}
std::string WholeSpeed(TUnits xxUnits, double xxMPH) { return IntToStr(Round(Shown(xxUnits, TQuantity::RoadSpeed, xxMPH))); }

std::string Ordinal(int xxGear) {
  static constexpr const char* ends[] = {"th", "st", "nd", "rd"};
  // ends[1] to ends[3] give "1st", "2nd" and "3rd". Any gear of 4 or more takes ends[0], so 5
  // becomes "5th".
  return IntToStr(xxGear) + ends[xxGear < 4 ? xxGear : 0];
}

// The engine as the lists name it: the library item or the file, without folder and extension.
std::string EngineLabel(const std::string& xxStored, const EngineCurve& xxE) {
  // A curve with no points gives "none"; a curve with no stored name gives "yes".
  if (xxE.N == 0) return "none";
  return xxStored.empty() ? "yes" : EngineDisplayName(xxStored);
}

// A coded vehicle value in the words the Vehicle window gives it: a reader of the report has no
// settings table at hand to say what "boosted 0" or "lock-up gear 9" means.
std::string VehicleWords(const std::string& xxSuffix, const std::string& xxShown) {
  struct TWords {
    const char* Suffix;
    const char* Value;
    const char* Words;
  };
  static constexpr TWords words[] = {{"launchrpm", "0", "at peak torque"},
                                     {"shiftmode", "0", "at the shift point"},
                                     {"shiftmode", "1", "at the best shift points"},
                                     {"boost", "0", "no"},
                                     {"boost", "1", "turbo or supercharged"},
                                     {"trans", "auto", "automatic"},
                                     {"trans", "dct", "dual-clutch"},
                                     {"kfactor", "0", "from the stall speed"},
                                     {"lockup", "9", "never"},
                                     {"brakestall", "0", "from idle"},
                                     {"brakestall", "1", "from a foot-brake stall"}};
  // A match needs both the suffix and the shown text. Anything else comes back unchanged, which is
  // how CarTable tells words from a number.
  for (const TWords& w : words)
    if (xxSuffix == w.Suffix && xxShown == w.Value) return w.Words;
  return xxShown;
}

TTable CarTable(const TReportInput& xxIn) {
  const Settings& s = xxIn.S;
  const TUnits u = s.Units;
  // Each row has three cells, the label and one per configuration. each calls its lambda with 1
  // and then with 2.
  TTable t{{"", "Configuration 1", "Configuration 2"}, {}};
  auto add = [&t](const std::string& xxLabel, const std::string& xxA, const std::string& xxB) {
    t.Rows.push_back({xxLabel, xxA, xxB});
  };
  auto each = [&s](auto xxText) { return std::array<std::string, 2>{xxText(1), xxText(2)}; };
  auto row = [&add](const std::string& xxLabel, const std::array<std::string, 2>& xxV) { add(xxLabel, xxV[0], xxV[1]); };
  row("Active", each([&s](int n) { return std::string(s.Config(n).Active ? "yes" : "no"); }));
  row("Forward gears", each([&s](int n) { return IntToStr(s.Config(n).nGears); }));
  // The gear rows run to the larger gear count; a configuration with fewer gears shows the dash
  // past its last gear.
  const int gears = std::max(s.C1.nGears, s.C2.nGears);
  for (int g = 1; g <= gears; ++g)
    row(Ordinal(g) + " gear", each([&s, g](int n) {
          const Configuration& c = s.Config(n);
          return g <= c.nGears ? FloatToStrF(c.Ratios[size_t(g)], 3) : std::string(zzDash);
        }));
  row("Final drive", each([&s](int n) { return FloatToStrF(s.Config(n).FinalRatio, 3); }));
  row("Tire diameter", each([&s, u](int n) {
        // Metric lengths get no decimals; others get one.
        return FloatToStrF(Shown(u, TQuantity::Length, s.Config(n).TireDiam), u == TUnits::Metric ? 0 : 1) + " " +
               UnitLabel(u, TQuantity::Length);
      }));
  row("Shift point", each([&s](int n) { return Thousands(s.Config(n).ShiftPoint) + " rpm"; }));
  row("Engine", each([&](int n) { return EngineLabel(s.EngineOf(n), n == 1 ? xxIn.Engine1 : xxIn.Engine2); }));
  row("Engine peaks", each([&](int n) {
        const std::string p = PeaksText(n == 1 ? xxIn.Engine1 : xxIn.Engine2, u);
        return p.empty() ? std::string(zzDash) : p;
      }));
  // The automatic's values only where a configuration has one.
  const bool automatic =
      s.Vehicle1.Trans == TTransmission::Automatic || s.Vehicle2.Trans == TTransmission::Automatic;
  // suffixes[i] and names[i] describe the same value.
  const std::span<const char* const> suffixes = VehicleKeySuffixes(), names = VehicleValueNames();
  for (size_t i = 0; i < suffixes.size(); ++i) {
    const std::string suffix = suffixes[i];
    // These four rows are dropped only when neither configuration is automatic. When one is
    // automatic, the other shows its own values in them too.
    if (!automatic && (suffix == "stall" || suffix == "kfactor" || suffix == "lockup" || suffix == "brakestall"))
      continue;
    const std::string unit = VehicleUnitLabel(u, suffix);
    std::string label = names[i];
    // std::toupper on an unsigned char changes only the first byte, and only when that byte is a
    // letter.
    label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    row(label, each([&](int n) {
          const std::string shown = ShownVehicleText(u, suffix, VehicleValueText(s.VehicleOf(n), suffix));
          const std::string words = VehicleWords(suffix, shown);
          // A value given in words gets no unit. A number gets its unit unless the unit label is
          // empty.
          return words != shown || unit.empty() ? words : shown + " " + unit;
        }));
  }
  // Drive loss and grip fitted to the owner's own run, and when.
  if (!s.Vehicle1.Matched.empty() || !s.Vehicle2.Matched.empty())
    row("Matched to a run of", each([&s](int n) {
          const std::string& m = s.VehicleOf(n).Matched;
          return m.empty() ? std::string(zzDash) : m;
        }));
  return t;
}

std::vector<std::string> ConditionLines(const Settings& xxS) {
  const std::string air = ConditionsLine(xxS.Conditions, xxS.Units);
  const std::string unit = VehicleUnitLabel(xxS.Units, kRolloutSuffix);
  // Always two lines: the air, or a standard-air note when ConditionsLine gives nothing, then the
  // rollout with its unit.
  return {air.empty() ? "Standard air: no altitude, temperature, pressure or humidity set" : air,
          "Rollout before the clock starts: " + ShownVehicleText(xxS.Units, kRolloutSuffix, RolloutText(xxS.Rollout)) +
              " " + unit};
}

// Each configuration's run as the acceleration graph runs it, or why there is none.
TTable TimeSlip(const TReportInput& xxIn) {
  const Settings& s = xxIn.S;
  const TUnits u = s.Units;
  const SimulationOptions options = RunOptions(u, s.Conditions);
  std::array<std::optional<AccelerationResult>, 2> runs;
  std::array<std::string, 2> why;
  // The checks run in this order, so an inactive configuration reports "not active" even when it
  // has no engine. The assignment inside the last condition stores the run, and an empty result
  // means "cannot run".
  for (int n : {1, 2}) {
    const EngineCurve& e = n == 1 ? xxIn.Engine1 : xxIn.Engine2;
    if (!s.Config(n).Active) why[size_t(n - 1)] = "not active";
    else if (!Usable(e)) why[size_t(n - 1)] = "no engine";
    else if (!(runs[size_t(n - 1)] = SimulateAcceleration(s.Config(n), s.VehicleOf(n), e, s.Rollout, options)))
      why[size_t(n - 1)] = "cannot run";
  }
  TTable t{{"", "Configuration 1", "Configuration 2"}, {}};
  auto row = [&](const std::string& xxLabel, auto xxCell) {
    TRow r{xxLabel};
    // For a configuration without a run, the reason fills only the first row, because t.Rows is
    // still empty then. Its later cells stay blank.
    for (size_t k = 0; k < 2; ++k) r.push_back(runs[k] ? xxCell(*runs[k]) : (t.Rows.empty() ? why[k] : ""));
    t.Rows.push_back(r);
  };
  // A time at a speed, such as "12.34 s @ 110.5" followed by the speed unit; the dash when there
  // is no value.
  auto timeAndSpeed = [u](const std::optional<TTimeAndSpeed>& xxAt) {
    return xxAt ? FloatToStrF(xxAt->Time, 2) + " s @ " + SpeedText(u, xxAt->Speed) + " " + UnitLabel(u, TQuantity::RoadSpeed)
                : std::string(zzDash);
  };
  auto secs = [](const std::optional<double>& xxT) { return xxT ? Seconds(xxT) + " s" : std::string(zzDash); };
  const TMilestones m = RoadTestMilestones(u);
  const std::string speedUnit = " " + UnitLabel(u, TQuantity::RoadSpeed);
  row("60 ft", [&](const AccelerationResult& r) { return secs(r.Feet60); });
  row("330 ft", [&](const AccelerationResult& r) { return secs(r.Feet330); });
  row("1/8 mile", [&](const AccelerationResult& r) { return timeAndSpeed(r.EighthMile); });
  row("1000 ft", [&](const AccelerationResult& r) { return secs(r.Feet1000); });
  row("1/4 mile", [&](const AccelerationResult& r) { return timeAndSpeed(r.QuarterMile); });
  // One row per target speed from RoadTestMilestones; r.ToSpeed uses the same index.
  for (size_t k = 0; k < m.ToSpeed.size(); ++k)
    row(std::string("0") + zzDash + WholeSpeed(u, m.ToSpeed[k]) + speedUnit,
        [&, k](const AccelerationResult& r) { return secs(r.ToSpeed[k]); });
  row(WholeSpeed(u, m.RollOnFrom) + zzDash + WholeSpeed(u, m.RollOnTo) + speedUnit + " in top gear",
      [&](const AccelerationResult& r) { return secs(r.RollOn); });
  row("Top speed", [&](const AccelerationResult& r) { return SpeedText(u, r.TopSpeed) + speedUnit; });
  return t;
}

TTable FinderTable(const TReportFinder& xxF, TUnits xxUnits) {
  TTable t{{"#", "Gearing", "Gears", "Final", TargetLabel(xxF.Target, xxUnits), "1/4 mile", "Cruise rpm",
            "Top speed"},
           {}};
  // The ranked order gives the row number, k + 1. Index picks the candidate and its result from
  // the two parallel vectors. An index past the end of either vector ends the table there.
  for (size_t k = 0; k < std::min(zzFinderRows, xxF.Ranked.size()); ++k) {
    const size_t i = xxF.Ranked[k].Index;
    if (i >= xxF.Results.size() || i >= xxF.Candidates.size()) break;
    const TCandidate& c = xxF.Candidates[i];
    const TFinderResult& r = xxF.Results[i];
    // Quarter-mile time, cruise rpm and top speed appear only for a run. The target column shows
    // the dash when TargetTime has no time.
    t.Rows.push_back({IntToStr((long long)(k + 1)), CandidateNames(c), IntToStr(c.Gears.nGears),
                      FloatToStrF(c.Gears.FinalRatio, 2), Seconds(TargetTime(r, xxF.Target)),
                      r.Quarter ? FloatToStrF(r.Quarter->Time, 2) + " @ " + SpeedText(xxUnits, r.Quarter->Speed)
                                : std::string(zzDash),
                      r.Ran ? Thousands(r.CruiseRPM) : std::string(zzDash),
                      r.Ran ? SpeedText(xxUnits, r.TopSpeed) : std::string(zzDash)});
  }
  return t;
}

std::vector<TBlock> Blocks(const TReportInput& xxIn) {
  std::vector<TBlock> wrk;
  // Page order: the car table, the conditions, the time slip, one graph per mode from
  // GraphModeSpeedRPMgears through GraphModeTimeGap, then the finder when it has rankings.
  wrk.push_back({"Gearing, vehicle and engine", {}, CarTable(xxIn), std::nullopt});
  wrk.push_back({"Conditions", ConditionLines(xxIn.S), std::nullopt, std::nullopt});
  wrk.push_back({"Time slip", {}, TimeSlip(xxIn), std::nullopt});
  // Graph blocks have no heading, so when a page breaks before a graph, the graph opens the new
  // page.
  for (int mode = GraphModeSpeedRPMgears; mode <= GraphModeTimeGap; ++mode) wrk.push_back({"", {}, std::nullopt, mode});
  if (xxIn.Finder && !xxIn.Finder->Ranked.empty()) {
    const TReportFinder& f = *xxIn.Finder;
    // The heading counts min(10, rankings), as in "the best 10" for 25 ranked candidates.
    wrk.push_back({"Gearing finder: the best " + IntToStr((long long)std::min(zzFinderRows, f.Ranked.size())) +
                       " for configuration " + IntToStr(f.ConfigN) + " by " + TargetLabel(f.Target, xxIn.S.Units),
                   {}, FinderTable(f, xxIn.S.Units), std::nullopt});
  }
  return wrk;
}

// Lays content down a page with a cursor y_ that runs from the top margin to Bottom(). fresh_
// stays true until the first Down on a page. Because of that, a block too tall for a whole page is
// placed anyway instead of opening empty pages without end.
class TLayout {
 public:
  // width_ is kept by reference, so the measuring function must outlive the layout. The first page
  // opens at once.
  TLayout(TPageSize xxSize, const TReportTextWidth& xxWidth) : size_(xxSize), width_(xxWidth) {
    report_.Size = xxSize;
    NewPage();
  }
  int Left() const { return zzMargin; }
  int Right() const { return size_.Width - zzMargin; }
  // Leaves zzFooter above the bottom margin for the page line that LayOutReport adds at the end.
  int Bottom() const { return size_.Height - zzMargin - zzFooter; }
  int Room() const { return Bottom() - y_; }
  bool Fresh() const { return fresh_; }

  void NewPage() {
    report_.Pages.emplace_back();
    y_ = zzMargin;
    fresh_ = true;
  }
  // Text does not move the cursor. xxMax defaults to the room left up to the right margin, and
  // FitText cuts the text to that width.
  void Text(TReportFont xxFont, const std::string& xxText, int xxX = -1, int xxMax = -1) {
    const int x = xxX < 0 ? Left() : xxX;
    Page().Texts.push_back({x, y_, xxFont, FitText(xxText, xxMax < 0 ? Right() - x : xxMax, xxFont, width_)});
  }
  void Line(TReportFont xxFont, const std::string& xxText) {
    Text(xxFont, xxText);
    Down(ReportLineHeight(xxFont));
  }
  void Rule() { Page().Rules.push_back({Left(), Right(), y_}); }
  void Down(int xxBy) {
    y_ += xxBy;
    fresh_ = false;
  }
  int Y() const { return y_; }
  TReportPage& Page() { return report_.Pages.back(); }
  int Width(TReportFont xxFont, const std::string& xxText) const { return width_(xxFont, xxText); }
  // Callable only on an rvalue, as in std::move(l).Done(), because the report is moved out and the
  // layout is left empty.
  TReport Done() && { return std::move(report_); }

 private:
  TPageSize size_;
  const TReportTextWidth& width_;
  TReport report_;
  int y_ = 0;
  bool fresh_ = true;
};

int TableHeight(const TTable& xxT) {
  // Must match PlaceTable's steps: the bold header, 1 pixel before the rule and 2 after it, then
  // one body line per row.
  return ReportLineHeight(TReportFont::Bold) + 3 + int(xxT.Rows.size()) * ReportLineHeight(TReportFont::Body);
}

// The zzGap after a block is not counted here; LayOutReport adds it after placing the block.
int BlockHeight(const TBlock& xxB, int xxGraphHeight) {
  int h = xxB.Heading.empty() ? 0 : ReportLineHeight(TReportFont::Heading);
  h += int(xxB.Lines.size()) * ReportLineHeight(TReportFont::Body);
  if (xxB.Table) h += TableHeight(*xxB.Table);
  if (xxB.GraphMode) h += xxGraphHeight;
  return h;
}

// Columns as wide as their widest cell. A comparison's two value columns share what the labels
// leave; in another table that is too wide, the widest column gives way.
std::vector<int> ColumnsX(TLayout& xxL, const TTable& xxT) {
  const size_t n = xxT.Header.size();
  std::vector<int> widths(n, 0);
  auto measure = [&](const TRow& xxR, TReportFont xxFont) {
    for (size_t c = 0; c < n && c < xxR.size(); ++c) widths[c] = std::max(widths[c], xxL.Width(xxFont, xxR[c]) + zzCellPad);
  };
  measure(xxT.Header, TReportFont::Bold);
  for (const TRow& r : xxT.Rows) measure(r, TReportFont::Body);
  // One zzCellPad is added back because the last column's padding may run past the right margin.
  const int room = xxL.Right() - xxL.Left() + zzCellPad;
  // A4 example: the content width is 794 - 96 = 698, so room is 708. A 150-wide label column
  // leaves (708 - 150) / 2 = 279 for each value column, whatever the values measure. A 300-wide
  // label column is capped at 236.
  if (n == 3) {
    widths[0] = std::min(widths[0], room / 3);
    widths[1] = widths[2] = (room - widths[0]) / 2;
  } else if (int total = std::accumulate(widths.begin(), widths.end(), 0); total > room) {
    int& widest = *std::max_element(widths.begin(), widths.end());
    widest = std::max(zzCellPad, widest - (total - room));
  }
  std::vector<int> xs;
  int x = xxL.Left();
  for (int w : widths) {
    xs.push_back(x);
    x += w;
  }
  // There are n + 1 edges, the last being the table's right edge, so column c spans xs[c] to xs[c
  // + 1].
  xs.push_back(x);
  return xs;
}

void PlaceTable(TLayout& xxL, const TTable& xxT) {
  const std::vector<int> xs = ColumnsX(xxL, xxT);
  auto cells = [&](const TRow& xxR, TReportFont xxFont) {
    // Empty cells are skipped, and each text is cut to its column's width less the padding.
    for (size_t c = 0; c < xxR.size() && c + 1 < xs.size(); ++c)
      if (!xxR[c].empty()) xxL.Text(xxFont, xxR[c], xs[c], xs[c + 1] - xs[c] - zzCellPad);
  };
  cells(xxT.Header, TReportFont::Bold);
  // Header, 1 pixel, the rule, 2 pixels: this is the 3 in TableHeight.
  xxL.Down(ReportLineHeight(TReportFont::Bold) + 1);
  xxL.Rule();
  xxL.Down(2);
  for (const TRow& r : xxT.Rows) {
    cells(r, TReportFont::Body);
    xxL.Down(ReportLineHeight(TReportFont::Body));
  }
}

}  // namespace

TPageSize PageSizeOf(TPaper xxPaper) {
  // 210 x 297 mm and 8.5 x 11 in at 96 to the inch.
  return xxPaper == TPaper::A4 ? TPageSize{794, 1123} : TPageSize{816, 1056};
}

std::optional<TPaper> ReadPaper(const std::string& xxText) {
  // The letter case does not matter, but nothing is trimmed: "a4" reads, " A4" does not.
  const std::string t = UpperCase(xxText);
  if (t == "A4") return TPaper::A4;
  if (t == "LETTER") return TPaper::Letter;
  return std::nullopt;
}

std::string DateText(std::time_t xxWhen) {
  std::tm local{};
  char buf[32] = "";
  // Year-month-day; if localtime_r fails, the buffer stays empty and so does the result.
  if (localtime_r(&xxWhen, &local)) std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

int ReportFontHeight(TReportFont xxFont) {
  // Each font size is smaller than ReportLineHeight's value for the same font, which leaves space
  // between lines. Any font not named here, Body and Bold among them, takes the default.
  switch (xxFont) {
    case TReportFont::Title: return 22;
    case TReportFont::Heading: return 15;
    case TReportFont::Small: return 10;
    default: return 11;
  }
}

int ReportLineHeight(TReportFont xxFont) {
  switch (xxFont) {
    case TReportFont::Title: return 30;
    case TReportFont::Heading: return 24;
    case TReportFont::Small: return 14;
    default: return 15;
  }
}

// Returns the text whole when it fits. Otherwise it drops characters from the end, tries each
// shorter text with the ellipsis, and returns the first that fits. The result is empty when even
// the ellipsis alone is too wide.
std::string FitText(const std::string& xxText, int xxMax, TReportFont xxFont, const TReportTextWidth& xxWidth) {
  if (xxWidth(xxFont, xxText) <= xxMax) return xxText;
  std::string wrk = xxText;
  while (!wrk.empty()) {
    // Back to the start of the last character, so that no UTF-8 sequence is cut.
    do wrk.pop_back();
    while (!wrk.empty() && (static_cast<unsigned char>(wrk.back()) & 0xC0) == 0x80);
    // The loop above stops on the lead byte of a multi-byte character; this line drops that lead
    // byte as well.
    if (!wrk.empty() && (static_cast<unsigned char>(wrk.back()) & 0xC0) == 0xC0) wrk.pop_back();
    const std::string cut = wrk + zzEllipsis;
    if (xxWidth(xxFont, cut) <= xxMax) return cut;
  }
  return "";
}

TReport LayOutReport(const TReportInput& xxIn, TPageSize xxSize, const TReportTextWidth& xxWidth) {
  TLayout l(xxSize, xxWidth);
  // A fixed title is used when the report has no name.
  l.Line(TReportFont::Title, xxIn.Name.empty() ? "Korvalt report" : xxIn.Name);
  l.Line(TReportFont::Small, "Korvalt gearing report, " + xxIn.Date);
  l.Down(zzGap);
  // Graphs as wide as the page, two to a page.
  const int width = l.Right() - l.Left();
  // Letter example: width 816 - 96 = 720 gives 720 * 16 / 25 = 460. Bottom is 988, so (988 - 48) /
  // 2 - 12 = 458, and graphs are 458 high.
  const int graphHeight = std::min(width * 16 / 25, (l.Bottom() - zzMargin) / 2 - zzGap);
  for (const TBlock& b : Blocks(xxIn)) {
    // A block that would overrun the room left starts a new page, unless the page is still fresh.
    if (BlockHeight(b, graphHeight) > l.Room() && !l.Fresh()) l.NewPage();
    if (!b.Heading.empty()) l.Line(TReportFont::Heading, b.Heading);
    for (const std::string& line : b.Lines) l.Line(TReportFont::Body, line);
    if (b.Table) PlaceTable(l, *b.Table);
    if (b.GraphMode) {
      // The last value scales kReportGraphWidth by the graph's height-to-width ratio; adding width
      // / 2 before dividing rounds it to the nearest whole number.
      l.Page().Graphs.push_back({*b.GraphMode, l.Left(), l.Y(), width, graphHeight, kReportGraphWidth,
                                 (kReportGraphWidth * graphHeight + width / 2) / width});
      l.Down(graphHeight);
    }
    l.Down(zzGap);
  }
  // The page count is known only now, so each footer's "page p of N" is added after the layout.
  TReport wrk = std::move(l).Done();
  const int pages = int(wrk.Pages.size());
  for (int p = 0; p < pages; ++p)
    wrk.Pages[size_t(p)].Texts.push_back({zzMargin, xxSize.Height - zzMargin - ReportLineHeight(TReportFont::Small),
                                          TReportFont::Small,
                                          FitText((xxIn.Name.empty() ? std::string("Korvalt") : xxIn.Name) + " \xC2\xB7 " +
                                                      xxIn.Date + " \xC2\xB7 page " + IntToStr(p + 1) + " of " +
                                                      IntToStr(pages),
                                                  xxSize.Width - 2 * zzMargin, TReportFont::Small, xxWidth)});
  return wrk;
}
