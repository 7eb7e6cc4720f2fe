// The report of a setup on paper: its name and date, both configurations with their cars,
// engines and the conditions, every graph, the time slip and the finder's best gearings. Laid
// out here as texts, rules and graph boxes on pages, without drawing; the painter draws it.
// Positions are in 1/96 inch from the page's top left, the unit the graphs' fonts are sized in.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/EngineCurve.h"
#include "model/GearingFinder.h"
#include "model/Settings.h"

enum class TPaper { A4, Letter };

struct TPageSize {
  int Width, Height;
};
TPageSize PageSizeOf(TPaper xxPaper);
// "a4" or "letter", in any case; none for anything else.
std::optional<TPaper> ReadPaper(const std::string& xxText);

// The most pages a report takes.
inline constexpr int kMaxReportPages = 4;

enum class TReportFont { Title, Heading, Body, Bold, Small };
// The font's character height in 1/96 inch, and the height of a line of it.
int ReportFontHeight(TReportFont xxFont);
int ReportLineHeight(TReportFont xxFont);

struct TReportText {
  int X, Y;  // the top left of the text's line
  TReportFont Font;
  std::string Text;
};
struct TReportRule {
  int X1, X2, Y;
};
// Graphs are drawn as wide as the main window draws them at its size, and scaled into their box:
// smaller, they would crowd their own tables and notes.
inline constexpr int kReportGraphWidth = 976;
struct TReportGraph {
  int Mode;  // a graph mode, GraphModeSpeedRPMgears ...
  int X, Y, Width, Height;
  int DrawnWidth, DrawnHeight;  // the size it is drawn at, in the box's proportions
};
struct TReportPage {
  std::vector<TReportText> Texts;
  std::vector<TReportRule> Rules;
  std::vector<TReportGraph> Graphs;
};
struct TReport {
  TPageSize Size;
  std::vector<TReportPage> Pages;
};

// The finder's ranking of one configuration, as its window last showed it.
struct TReportFinder {
  int ConfigN;
  TFinderTarget Target;
  const std::vector<TCandidate>& Candidates;
  const std::vector<TFinderResult>& Results;
  const std::vector<TRankRow>& Ranked;
};

struct TReportInput {
  std::string Name;  // the setup's
  std::string Date;
  const Settings& S;  // the values shown, the engines' names among them
  const EngineCurve& Engine1;
  const EngineCurve& Engine2;
  const TReportFinder* Finder = nullptr;  // none: the finder was not run
};

// The day of xxWhen in the local time zone, as "2026-12-15".
std::string DateText(std::time_t xxWhen);

// How wide a text is in a font, in 1/96 inch.
using TReportTextWidth = std::function<int(TReportFont, const std::string&)>;

// The report on pages of xxSize: the tables on the first, the graphs two to a page, the finder's
// ten best gearings after the last. A text too wide for its column is cut with an ellipsis.
TReport LayOutReport(const TReportInput& xxIn, TPageSize xxSize, const TReportTextWidth& xxWidth);

// xxText cut at a character boundary and ended with "…" so that it is at most xxMax wide; as it is
// when it fits.
std::string FitText(const std::string& xxText, int xxMax, TReportFont xxFont, const TReportTextWidth& xxWidth);
