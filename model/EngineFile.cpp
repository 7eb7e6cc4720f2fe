#include "model/EngineFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "model/DynoLine.h"
#include "model/Numbers.h"
#include "model/Quote.h"
#include "model/Units.h"

namespace {

constexpr long long zzMaxRPM = 100000;
constexpr long double zzMaxValue = 100000;  // torque or power, in the file's unit
constexpr long double zzHpTorqueRPM = 5252;

// Why the file cannot be used; Line 0 for the file as a whole. Choosable when another separator,
// header line, column, unit or run could make it usable. Thrown inside this file only.
struct TFileError {
  int Line;
  std::string Text;
  bool Choosable = false;
};

// A unit as the messages name it, what its numbers are multiplied by to give ft-lb, hp or rpm,
// and whether the file said so.
struct TUnit {
  std::string Name;
  long double Factor = 1;
  bool Stated = true;
  long double Max = zzMaxValue;  // a torque or power beyond this is no engine's
};

// A row as written: the engine speed, torque and power in the file's units. A missing torque or
// power column reads as 0 here and is worked out from the other.
struct TRow {
  int Line;
  long double RPM, Torque, Power;
};

// How the rows become points: the units, which columns there are, and the order in which a
// row's values are checked (the library's lines are "rpm hp torque").
struct TLayout {
  TUnit RPM{"rpm", 1}, Torque{"ft-lb", 1}, Power{"hp", 1};
  bool HasTorque = true, HasPower = true, PowerFirst = false;
};

struct TPoint {
  int Line;
  int RPM;
  long double HP, Torque;
};

// The points with rising engine speeds, kept as they are made.
struct TReading {
  std::vector<TPoint> Points;
  std::vector<std::string> Notes;    // what was assumed or chosen
  std::vector<std::string> Skipped;  // what was left out
  int NotRising = 0, FirstNotRising = 0;
  std::string PullEnd;               // where the pull ends, when rows follow it
  bool Chose = false;

  void Add(const TPoint& xxP) {
    if (Points.empty() || xxP.RPM > Points.back().RPM)
      Points.push_back(xxP);
    else if (NotRising++ == 0)
      FirstNotRising = xxP.Line;
  }
  void Choice(const std::string& xxNote) {
    Notes.push_back(xxNote);
    Chose = true;
  }
};

std::string FileName(const std::string& xxPath) {
  size_t p = xxPath.find_last_of("/\\");
  return p == std::string::npos ? xxPath : xxPath.substr(p + 1);
}

std::string Joined(const std::vector<std::string>& xxItems, const std::string& xxSep = "; ") {
  std::string wrk;
  for (const std::string& s : xxItems) wrk += (wrk.empty() ? "" : xxSep) + s;
  return wrk;
}

// "1 row ... skipped (line 7)" or "3 rows ... skipped (first: line 7)".
std::string SkipNote(int xxCount, int xxFirstLine, const std::string& xxOne, const std::string& xxMany) {
  if (xxCount == 1) return "1 " + xxOne + " skipped (line " + IntToStr(xxFirstLine) + ")";
  return IntToStr(xxCount) + " " + xxMany + " skipped (first: line " + IntToStr(xxFirstLine) + ")";
}

std::string Lower(std::string xxText) {
  for (char& c : xxText) c = char(std::tolower((unsigned char)c));
  return xxText;
}

// Binary files and UTF-16 are refused before any line is looked at. Returns the text after a
// UTF-8 byte order mark.
std::string CheckedText(const std::string& xxBytes) {
  if (xxBytes.size() > kMaxEngineFileBytes)
    throw TFileError{0, "too large for a dyno file (over " + IntToStr(kMaxEngineFileBytes >> 20) + " MB)"};
  if (xxBytes.starts_with("\xFF\xFE") || xxBytes.starts_with("\xFE\xFF"))
    throw TFileError{0, "UTF-16 text; save it as UTF-8 or plain text"};
  size_t control = 0;
  for (char c : xxBytes) {
    if (c == '\0') throw TFileError{0, "not a text file"};
    if (((unsigned char)c < 32 && !std::isspace((unsigned char)c)) || c == 127) ++control;
  }
  if (control * 10 > xxBytes.size()) throw TFileError{0, "not a text file"};
  std::string wrk(WithoutBOM(xxBytes));
  if (Trim(wrk).empty()) throw TFileError{0, "the file is empty"};
  return wrk;
}

// The lines of a text, ending in LF, CR LF or CR, numbered from 1.
struct TLine {
  int Number;
  std::string Text;
};

std::vector<TLine> SplitLines(const std::string& xxText) {
  std::vector<TLine> wrk;
  for (size_t p = 0; p <= xxText.size();) {
    const size_t end = std::min(xxText.find_first_of("\r\n", p), xxText.size());
    wrk.push_back({int(wrk.size()) + 1, xxText.substr(p, end - p)});
    p = end + (xxText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return wrk;
}

// The engine speed rounded as the library's reader does, within 1..zzMaxRPM.
int CheckedRPM(int xxLine, long double xxRPM) {
  const long long wrk = Round(xxRPM);
  if (wrk < 1 || wrk > zzMaxRPM)
    throw TFileError{xxLine, "engine speed " + FloatToStr(double(xxRPM)) + " rpm is outside 1.." + IntToStr(zzMaxRPM)};
  return int(wrk);
}

// A torque or power as written, in xxUnit, the unit the file gives it in; returned in ft-lb or hp.
long double CheckedValue(int xxLine, const std::string& xxWhat, long double xxV, const TUnit& xxUnit) {
  if (xxV < 0 || xxV > xxUnit.Max)
    throw TFileError{xxLine, xxWhat + " " + FloatToStr(double(xxV)) + " " + xxUnit.Name + " is outside 0.." +
                                 IntToStr((long long)xxUnit.Max)};
  return xxV * xxUnit.Factor;
}

// The point of a row, its values checked in the order the format writes them.
TPoint MakePoint(const TRow& xxR, const TLayout& xxL) {
  TPoint p{xxR.Line, CheckedRPM(xxR.Line, xxR.RPM * xxL.RPM.Factor), 0, 0};
  if (xxL.PowerFirst && xxL.HasPower) p.HP = CheckedValue(xxR.Line, "power", xxR.Power, xxL.Power);
  if (xxL.HasTorque) p.Torque = CheckedValue(xxR.Line, "torque", xxR.Torque, xxL.Torque);
  if (!xxL.PowerFirst && xxL.HasPower) p.HP = CheckedValue(xxR.Line, "power", xxR.Power, xxL.Power);
  if (!xxL.HasPower) p.HP = p.Torque * p.RPM / zzHpTorqueRPM;
  if (!xxL.HasTorque) p.Torque = p.HP * zzHpTorqueRPM / p.RPM;
  return p;
}

// ---- Power against torque ----

// The rows on which the power is the torque × rpm / 5252 within 5 %, the torque, power and
// engine speed taken with the given factors; rows with nothing in them do not count.
struct TFit {
  size_t Agree = 0, Rows = 0;
  bool Good() const { return Rows > 0 && 2 * Agree > Rows; }
};

TFit Fit(const std::vector<TRow>& xxRows, long double xxTorque, long double xxPower, long double xxRPM,
         bool xxSwapped = false) {
  TFit wrk;
  for (const TRow& r : xxRows) {
    const long double t = (xxSwapped ? r.Power : r.Torque) * xxTorque, hp = (xxSwapped ? r.Torque : r.Power) * xxPower;
    const long double fromTorque = t * r.RPM * xxRPM / zzHpTorqueRPM;
    if (!(hp > 0 && fromTorque > 0 && std::isfinite(fromTorque))) continue;
    ++wrk.Rows;
    wrk.Agree += std::fabs(hp - fromTorque) <= 0.05L * std::max(hp, fromTorque);
  }
  return wrk;
}

std::string FitText(const TFit& xxF, const std::string& xxRows) {
  return IntToStr((long long)xxF.Agree) + " of " + IntToStr((long long)xxF.Rows) + " " + xxRows;
}

// Columns that fit hp = torque × rpm / 5252 only when swapped, or only with the torque in N·m,
// would be used wrongly as they are.
void CheckNotSwapped(const std::vector<TRow>& xxRows, const TLayout& xxL, const std::string& xxTorque,
                     const std::string& xxPower, const std::string& xxRowWord) {
  if (!xxL.HasTorque || !xxL.HasPower) return;
  const long double t = xxL.Torque.Factor, p = xxL.Power.Factor, n = xxL.RPM.Factor;
  if (Fit(xxRows, t, p, n).Good()) return;
  const TFit swapped = Fit(xxRows, t, p, n, true);
  if (swapped.Good())
    throw TFileError{0, xxTorque + " and " + xxPower + " look swapped: only swapped do they fit hp = ft-lb \xC3\x97 rpm / 5252 (" +
                            FitText(swapped, xxRowWord) + ")", true};
  if (xxL.Torque.Name != "ft-lb") return;
  const TFit nm = Fit(xxRows, kFtLbPerNm, p, n);
  if (nm.Good())
    throw TFileError{0, xxTorque + " looks like N\xC2\xB7m, not ft-lb: only as N\xC2\xB7m does it fit the power (" +
                            FitText(nm, xxRowWord) + ")", true};
}

// ---- From rows to points ----

// The pull ends at its highest engine speed; what follows is the coast-down, whose torque may be
// below 0. Before it, rows whose engine speed does not rise are skipped.
void Pull(const std::vector<TRow>& xxRows, const TLayout& xxL, TReading& xxR) {
  size_t peak = 0;
  for (size_t i = 1; i < xxRows.size(); ++i)
    if (xxRows[i].RPM > xxRows[peak].RPM) peak = i;
  for (size_t i = 0; i < xxRows.size(); ++i) {
    if (i <= peak) xxR.Add(MakePoint(xxRows[i], xxL));
    else CheckedRPM(xxRows[i].Line, xxRows[i].RPM * xxL.RPM.Factor);
  }
  if (peak + 1 < xxRows.size()) {
    const size_t after = xxRows.size() - peak - 1;
    xxR.PullEnd = ("the pull ends at line " + IntToStr(xxRows[peak].Line) + ": " +
                          (after == 1 ? std::string("1 row") : IntToStr((long long)after) + " rows") +
                   " after it (the coast-down) left out");
  }
}

// A data log of several sweeps up and down the rev range: each rise from the lowest quarter of
// the range to the highest counts.
int Sweeps(const std::vector<TRow>& xxRows, long double xxScale) {
  if (xxRows.empty()) return 0;
  long double lo = xxRows[0].RPM, hi = lo;
  for (const TRow& r : xxRows) lo = std::min(lo, r.RPM), hi = std::max(hi, r.RPM);
  const long double low = lo + (hi - lo) / 4, high = hi - (hi - lo) / 4;
  if (!((hi - lo) * xxScale >= 1000)) return 0;
  int wrk = 0;
  bool armed = false;
  for (const TRow& r : xxRows) {
    if (r.RPM <= low) armed = true;
    if (armed && r.RPM >= high) ++wrk, armed = false;
  }
  return wrk;
}

constexpr int zzBandRPM = 100;      // the narrowest band
constexpr size_t zzBandRows = 3;    // fewer rows make no point
constexpr long double zzFullLoad = 0.9;  // the share of a band's rows at or below its value

long double Percentile(std::vector<long double> xxV) {
  std::sort(xxV.begin(), xxV.end());
  const size_t rank = size_t(std::ceil(zzFullLoad * (long double)xxV.size()));
  return xxV[std::max<size_t>(rank, 1) - 1];
}

// The full-load curve of a log: the 90th percentile of the torque and of the power in each rpm
// band, at the band's mean engine speed. Rows at 0 rpm or with a negative torque or power (the
// engine off, or on the overrun) are not full load and stay out.
void Bands(const std::vector<TRow>& xxRows, const TLayout& xxL, int xxSweeps, TReading& xxR) {
  std::vector<TPoint> load;
  for (const TRow& r : xxRows) {
    if (Round(r.RPM * xxL.RPM.Factor) < 1 || r.Torque < 0 || r.Power < 0) continue;
    load.push_back(MakePoint(r, xxL));
  }
  if (load.empty()) return;
  std::sort(load.begin(), load.end(), [](const TPoint& a, const TPoint& b) { return a.RPM < b.RPM; });
  const int span = load.back().RPM - load.front().RPM;
  int width = zzBandRPM;
  while (span / width >= maxEngDataPts) width += zzBandRPM;
  for (size_t i = 0; i < load.size();) {
    const int band = (load[i].RPM - load.front().RPM) / width;
    std::vector<long double> torque, power;
    long double rpm = 0;
    size_t j = i;
    for (; j < load.size() && (load[j].RPM - load.front().RPM) / width == band; ++j) {
      torque.push_back(load[j].Torque), power.push_back(load[j].HP), rpm += load[j].RPM;
    }
    if (j - i >= zzBandRows)
      xxR.Add({load[i].Line, int(Round(rpm / (long double)(j - i))), Percentile(power), Percentile(torque)});
    i = j;
  }
  xxR.Choice(Thousands((long double)xxRows.size()) + " rows in " + IntToStr(xxSweeps) +
             " sweeps made into a full-load curve: the 90th percentile of each " + IntToStr(width) +
             "-rpm band (bands of fewer than " + IntToStr((long long)zzBandRows) + " rows left out)");
}

// ---- The library's line format ----

bool IsComment(const std::string& xxLine) {
  const std::string t = Trim(xxLine);
  return t.empty() || t[0] == '*';
}

bool IsDynoData(const std::string& xxName, const std::vector<TLine>& xxLines) {
  if (UpperCase(xxName).ends_with(".DYNODATA")) return true;
  for (const TLine& line : xxLines)
    if (!IsComment(line.Text)) return ReadDynoLine(line.Text, TDynoReader::drRefEngine).Point();
  return false;
}

TReading ReadDynoLines(const std::vector<TLine>& xxLines) {
  TReading wrk;
  std::vector<TRow> rows;
  int skipped = 0, firstSkipped = 0;
  for (const TLine& line : xxLines) {
    if (IsComment(line.Text)) continue;
    const TDynoLine d = ReadDynoLine(line.Text, TDynoReader::drRefEngine);
    if (!d.Point()) {
      if (skipped++ == 0) firstSkipped = line.Number;
      continue;
    }
    rows.push_back({line.Number, (long double)d.RPM, d.Torque, d.HP});
  }
  if (skipped > 0)
    wrk.Skipped.push_back(
        SkipNote(skipped, firstSkipped, "line that is not \"rpm hp torque\"", "lines that are not \"rpm hp torque\""));
  TLayout layout;
  layout.PowerFirst = true;
  Pull(rows, layout, wrk);
  CheckNotSwapped(rows, layout, "the hp column", "the ft-lb column", "lines");
  return wrk;
}

// ---- Tables ----

// The separator of a header: tabs, semicolons or commas outside quotes, whichever there are
// most of (ties go to the tab, then the semicolon); else the next line's, for a header of one
// column; else runs of blanks.
char Separator(const std::string& xxHeader, const std::string& xxNext) {
  int tabs = 0, semicolons = 0, commas = 0;
  bool quoted = false;
  for (char c : xxHeader) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    tabs += c == '\t';
    semicolons += c == ';';
    commas += c == ',';
  }
  if (tabs > 0 && tabs >= semicolons && tabs >= commas) return '\t';
  if (semicolons > 0 && semicolons >= commas) return ';';
  if (commas > 0) return ',';
  if (xxNext.find_first_of("\t;,") != std::string::npos) return Separator(xxNext, "");
  return Trim(xxHeader).find_first_of(" \t") != std::string::npos ? ' ' : ',';
}

// The fields of a line, trimmed, quotes taken off. A quote left open would swallow the rest of
// the line into one field, and the reason would be lost in a later message.
std::vector<std::string> QuotedFields(const std::string& xxLine, char xxSep, int xxLineNumber) {
  std::vector<std::string> wrk(1);
  bool quoted = false;
  for (size_t i = 0; i < xxLine.size(); ++i) {
    const char c = xxLine[i];
    if (c == '"' && quoted && i + 1 < xxLine.size() && xxLine[i + 1] == '"')
      wrk.back() += xxLine[++i];
    else if (c == '"')
      quoted = !quoted;
    else if (c == xxSep && !quoted)
      wrk.emplace_back();
    else
      wrk.back() += c;
  }
  if (quoted) throw TFileError{xxLineNumber, "a quote (\") opens a field that is not closed on this line"};
  for (std::string& f : wrk) f = Trim(f);
  return wrk;
}

bool IsBracketed(const std::string& xxWord) { return xxWord[0] == '(' || xxWord[0] == '['; }

// The words of a line split at blanks; with xxUnits, a bracketed unit joins the word before it
// ("n [U/min]" is one column).
std::vector<std::string> BlankFields(const std::string& xxLine, bool xxUnits) {
  std::vector<std::string> wrk;
  std::string word;
  for (char c : xxLine + ' ') {
    if (c != ' ' && c != '\t') {
      word += c == '"' ? "" : std::string(1, c);
    } else if (!word.empty()) {
      if (xxUnits && IsBracketed(word) && !wrk.empty() && !IsBracketed(wrk.back()))
        wrk.back() += " " + word;
      else
        wrk.push_back(word);
      word.clear();
    }
  }
  return wrk;
}

// The fields of a header: at runs of two blanks or more when that gives as many columns as the
// line under it has, else at every blank with the units joined to their names.
std::vector<std::string> BlankHeader(const std::string& xxLine, const std::string& xxNext) {
  std::vector<std::string> wrk;
  std::string field;
  for (size_t i = 0; i <= xxLine.size(); ++i) {
    const bool gap = i == xxLine.size() || xxLine[i] == '\t' ||
                     (xxLine[i] == ' ' && i + 1 < xxLine.size() && xxLine[i + 1] == ' ');
    if (!gap) {
      field += xxLine[i];
    } else if (!Trim(field).empty()) {
      wrk.push_back(Trim(field));
      field.clear();
    }
  }
  if (wrk.size() > 1 && wrk.size() == BlankFields(xxNext, false).size()) return wrk;
  return BlankFields(xxLine, true);
}

std::vector<std::string> Fields(const std::string& xxLine, char xxSep, int xxLineNumber) {
  return xxSep == ' ' ? BlankFields(xxLine, false) : QuotedFields(xxLine, xxSep, xxLineNumber);
}

// The lower-case runs of letters and digits of a header: "Torque (N·m)" gives torque, n, m.
std::vector<std::string> Words(const std::string& xxHeader) {
  std::vector<std::string> wrk;
  std::string word;
  for (char c : xxHeader + ' ') {
    if (std::isalnum((unsigned char)c))
      word += char(std::tolower((unsigned char)c));
    else if (!word.empty())
      wrk.push_back(word), word.clear();
  }
  return wrk;
}

bool HasWord(const std::vector<std::string>& xxWords, const std::set<std::string>& xxAny) {
  return std::any_of(xxWords.begin(), xxWords.end(), [&](const std::string& w) { return xxAny.count(w) > 0; });
}

bool HasPart(const std::vector<std::string>& xxWords, const std::string& xxPart) {
  return std::any_of(xxWords.begin(), xxWords.end(),
                     [&](const std::string& w) { return w.find(xxPart) != std::string::npos; });
}

// The pieces of a header that may hold a unit: split at brackets, commas and the word " in "
// ("M_max in Nm").
std::vector<std::string> Pieces(const std::string& xxText) {
  std::vector<std::string> wrk(1);
  const std::string lower = Lower(xxText);
  for (size_t i = 0; i < xxText.size(); ++i) {
    if (std::string_view(",;()[]{}\"").find(xxText[i]) != std::string_view::npos) {
      wrk.emplace_back();
    } else if (lower.compare(i, 4, " in ") == 0) {
      wrk.emplace_back();
      i += 3;
    } else {
      wrk.back() += xxText[i];
    }
  }
  return wrk;
}

// The end of the last name of a column in its lower-case header, 0 when there is none: the
// unit stands after it ("Engine Speed (rad/s)", "Torque (Nm)").
size_t NameEnd(const std::string& xxLower, const std::vector<std::string>& xxNames) {
  size_t wrk = 0;
  for (const std::string& n : xxNames) {
    const size_t at = xxLower.rfind(n);
    if (at != std::string::npos) wrk = std::max(wrk, at + n.size());
  }
  return wrk;
}

const std::vector<std::string> zzTorqueNames = {"torque", "drehmoment", "couple", "moment"};
const std::vector<std::string> zzPowerNames = {"power", "leistung", "puissance", "potencia", "potenza"};
const std::vector<std::string> zzRPMNames = {"rpm", "engine speed", "motor speed", "drehzahl", "regime",
                                             "r\xC3\xA9gime", "r\xC3\x89gime"};
const std::set<std::string> zzPowerUnitWords = {"hp", "bhp", "whp", "ps", "kw", "cv"};

// The torque units read, each with its spellings as the words of Words() joined by one space.
struct TTorqueUnit {
  const char* Name;
  long double FtLbPer;
  std::set<std::string> Spellings;
};
const TTorqueUnit zzTorqueUnits[] = {
    {"ft-lb", 1, {"ft lb", "lb ft", "ftlb", "lbft", "ft lbs", "lbs ft", "ftlbs", "lbsft", "ft lbf", "lbf ft",
                  "ftlbf", "lbfft", "lb", "lbs", "lbf"}},
    {"lb-in", 1.0L / 12, {"lb in", "in lb", "lbin", "inlb", "lbs in", "in lbs", "lbsin", "inlbs", "lbf in",
                          "in lbf", "lbfin", "inlbf"}},
    {"N\xC2\xB7m", kFtLbPerNm, {"nm", "n m"}},
    {"kgf\xC2\xB7m", kStandardGravity * kFtLbPerNm, {"kgm", "kg m", "kgf m", "kgfm", "m kg", "mkg", "kpm", "kp m"}},
    {"daN\xC2\xB7m", 10 * kFtLbPerNm, {"danm", "dan m", "da nm"}},
};
constexpr const char* zzKnownTorqueUnits = "ft-lb or lb-ft, lb-in or in-lb, N\xC2\xB7m or Nm, kgf\xC2\xB7m or kgm, daN\xC2\xB7m or daNm";

// Words that say how or where a torque was measured, not in what unit.
const std::set<std::string> zzTorqueQualifiers = {
    "corr",  "corrected", "uncorrected", "uncorr", "sae",   "din",      "ece",    "eec",   "iso",
    "std",   "stp",       "j1349",       "j607",   "cf",    "smoothed", "smooth", "raw",   "measured",
    "max",   "avg",       "mean",        "net",    "gross", "actual",   "filtered", "wheel", "wheels",
    "crank", "engine",    "flywheel",    "at",     "the",   "value",    "run",     "drum",  "full"};

bool IsQualifier(const std::string& xxWord) {
  return zzTorqueQualifiers.count(xxWord) > 0 ||
         std::all_of(xxWord.begin(), xxWord.end(), [](char c) { return std::isdigit((unsigned char)c); });
}

// The torque unit one piece of a header names: none when it holds only qualifiers, Name "?"
// when it holds words that are no unit the reader knows.
std::optional<TUnit> PieceTorqueUnit(const std::string& xxPiece) {
  std::string words;
  for (const std::string& w : Words(xxPiece))
    if (!IsQualifier(w)) words += (words.empty() ? "" : " ") + w;
  if (words.empty()) return std::nullopt;
  for (const TTorqueUnit& u : zzTorqueUnits)
    if (u.Spellings.count(words)) return TUnit{u.Name, u.FtLbPer};
  return TUnit{"?", 0};
}

std::optional<TUnit> KnownTorqueUnit(const std::string& xxText) {
  for (const std::string& piece : Pieces(xxText)) {
    const std::optional<TUnit> u = PieceTorqueUnit(piece);
    if (u && u->Name != "?") return u;
  }
  return std::nullopt;
}

// A header with no torque name but a torque unit: "Mfull [Nm]", "M_max in Nm".
bool NamesTorqueUnit(const std::string& xxHeader) {
  const std::vector<std::string> pieces = Pieces(xxHeader);
  return std::any_of(pieces.begin() + 1, pieces.end(), [](const std::string& p) {
    const std::optional<TUnit> u = PieceTorqueUnit(p);
    return u && u->Name != "?";
  });
}

// An engine speed unit: "rpm", "1/min", "U/min", "min-1", "tr/min"; "x1000" or "krpm" scales
// it, "rad/s" is converted.
std::optional<TUnit> RPMUnitOf(const std::string& xxText) {
  static const std::set<std::string> zzRpm = {"rpm", "u", "min", "1", "r", "tr", "rev", "revs", "per", "minute",
                                              "engine", "motor", "n"};
  static const std::set<std::string> zzThousand = {"1000", "x1000", "krpm", "k", "x"};
  const std::vector<std::string> words = Words(xxText);
  if (words.empty()) return std::nullopt;
  if (words == std::vector<std::string>{"rad", "s"} || words == std::vector<std::string>{"rad", "sec"})
    return TUnit{"rad/s", 60 / (2 * std::numbers::pi_v<long double>)};
  bool thousand = false, rpm = false;
  for (const std::string& w : words) {
    if (zzThousand.count(w)) thousand = true;
    else if (zzRpm.count(w)) rpm = rpm || w == "rpm" || w == "min" || w == "minute";
    else return TUnit{"?", 0};
  }
  if (thousand) return TUnit{"rpm \xC3\x97 1000", 1000};
  return rpm ? std::optional<TUnit>(TUnit{"rpm", 1}) : std::nullopt;
}

bool NamesRPMUnit(const std::string& xxHeader) {
  const std::vector<std::string> pieces = Pieces(xxHeader);
  return std::any_of(pieces.begin() + 1, pieces.end(), [](const std::string& p) {
    const std::optional<TUnit> u = RPMUnitOf(p);
    const std::vector<std::string> w = Words(p);
    return u && u->Name != "?" && (HasWord(w, {"rpm", "min", "minute", "krpm"}));
  });
}

enum class TKind { Other, RPM, Torque, Power };

TKind Kind(const std::string& xxHeader) {
  const std::vector<std::string> words = Words(xxHeader);
  const std::string lower = Lower(xxHeader);
  if (HasPart(words, "torque") || NameEnd(lower, {"drehmoment"}) || HasWord(words, {"couple", "moment"}))
    return TKind::Torque;
  if (NameEnd(lower, zzPowerNames) || HasWord(words, zzPowerUnitWords)) return TKind::Power;
  if (HasWord(words, {"rpm", "krpm"}) || NameEnd(lower, zzRPMNames)) return TKind::RPM;
  if (NamesTorqueUnit(xxHeader)) return TKind::Torque;
  if (NamesRPMUnit(xxHeader)) return TKind::RPM;
  return TKind::Other;
}

// Of several columns of a kind the engine's wins over a roller's, drum's or wheel's, and a
// corrected one over an uncorrected one; then the first.
int Score(const std::string& xxHeader) {
  static const std::set<std::string> zzNotEngine = {"roller", "drum", "wheel", "wheels", "whl", "whp", "fan",
                                                    "turbo", "shaft", "loss", "losses", "drag", "vehicle", "dyno",
                                                    "inertia", "brake"};
  static const std::set<std::string> zzUncorrected = {"uncorrected", "uncorr", "uncor", "raw"};
  int wrk = 0;
  for (const std::string& w : Words(xxHeader))
    wrk += zzNotEngine.count(w) ? -10 : zzUncorrected.count(w) ? -1 : (w == "corr" || w == "corrected") ? 1 : 0;
  return wrk;
}

struct TColumns {
  std::vector<std::string> Headers;
  char Sep = ',';
  std::vector<int> RPMs, Torques, Powers;  // the candidates of each kind, in file order
  int RPM = -1, Torque = -1, Power = -1;
  TLayout Layout;
};

int Best(const std::vector<int>& xxCandidates, const std::vector<std::string>& xxHeaders) {
  int wrk = -1;
  for (int j : xxCandidates)
    if (wrk < 0 || Score(xxHeaders[size_t(j)]) > Score(xxHeaders[size_t(wrk)])) wrk = j;
  return wrk;
}

TColumns Kinds(std::vector<std::string> xxHeaders, char xxSep) {
  TColumns wrk;
  wrk.Sep = xxSep;
  wrk.Headers = std::move(xxHeaders);
  for (int j = 0; j < int(wrk.Headers.size()); ++j) {
    const TKind k = Kind(wrk.Headers[size_t(j)]);
    if (k == TKind::RPM) wrk.RPMs.push_back(j);
    if (k == TKind::Torque) wrk.Torques.push_back(j);
    if (k == TKind::Power) wrk.Powers.push_back(j);
  }
  wrk.RPM = Best(wrk.RPMs, wrk.Headers);
  wrk.Torque = Best(wrk.Torques, wrk.Headers);
  wrk.Power = Best(wrk.Powers, wrk.Headers);
  return wrk;
}

bool NamesColumns(const TColumns& xxC) { return xxC.RPM >= 0 && (xxC.Torque >= 0 || xxC.Power >= 0); }
bool NamesAny(const TColumns& xxC) { return xxC.RPM >= 0 || xxC.Torque >= 0 || xxC.Power >= 0; }

std::string Found(const std::vector<std::string>& xxHeaders) {
  std::vector<std::string> wrk;
  for (const std::string& h : xxHeaders)
    if (!h.empty() && wrk.size() < 12) wrk.push_back(Shortened(h));
  if (wrk.size() == 12) wrk.back() = "...";
  return " (found: " + Joined(wrk, ", ") + ")";
}

// ---- Units ----

TUnit TorqueUnit(const std::string& xxHeader, int xxLine) {
  const std::string lower = Lower(xxHeader);
  const size_t at = NameEnd(lower, zzTorqueNames);
  std::optional<std::string> unknown;
  for (const std::string& piece : Pieces(xxHeader.substr(at))) {
    std::optional<TUnit> u = PieceTorqueUnit(piece);
    // "M_max in Nm": the name's own piece holds no unit; "Torque in-lb" is inch-pounds.
    if (u && u->Name == "?" && at == 0) continue;
    if (u && u->Name != "?") return *u;
    if (u && !unknown) unknown = Trim(piece);
  }
  if (at > 0)
    if (std::optional<TUnit> u = KnownTorqueUnit(xxHeader.substr(0, at))) return *u;
  if (unknown)
    throw TFileError{xxLine, "the torque unit " + Quote(*unknown) + " in " + Quote(xxHeader) +
                                 " is not one the program knows (" + zzKnownTorqueUnits + ")", true};
  return {"ft-lb", 1, false};
}

// PS, cv and ch are metric horsepower; W is watts.
TUnit PowerUnit(const std::string& xxHeader) {
  const std::vector<std::string> words = Words(xxHeader);
  if (HasWord(words, {"kw"})) return {"kW", kHpPerKW};
  if (HasWord(words, {"ps", "cv", "ch"})) return {"PS", kHpPerPS};
  if (HasWord(words, {"w"})) return {"W", kHpPerKW / 1000, true, 1000 * zzMaxValue};
  return {"hp", 1, HasWord(words, {"hp", "bhp", "whp"})};
}

TUnit RPMUnit(const std::string& xxHeader, int xxLine) {
  if (HasWord(Words(xxHeader), {"krpm"})) return *RPMUnitOf("krpm");
  const size_t at = NameEnd(Lower(xxHeader), zzRPMNames);
  for (const std::string& piece : Pieces(xxHeader.substr(at))) {
    const std::optional<TUnit> u = RPMUnitOf(piece);
    if (u && u->Name == "?")
      throw TFileError{xxLine, "the engine speed unit " + Quote(Trim(piece)) + " in " + Quote(xxHeader) +
                                   " is not one the program knows (rpm, 1/min, U/min, rpm x1000, rad/s)", true};
    if (u) return *u;
  }
  return {"rpm", 1};
}

// ---- The header ----

bool IsNumber(std::string xxText) {
  std::replace(xxText.begin(), xxText.end(), ',', '.');
  long double v;
  return TryParseDecimal(xxText, v) || (xxText.find('.') != xxText.rfind('.'));
}

// A line of units under the header: as many fields, none of them a number.
bool IsUnitsLine(const std::vector<std::string>& xxFields, size_t xxColumns) {
  if (xxFields.size() != xxColumns || Trim(Joined(xxFields, "")).empty()) return false;
  return std::none_of(xxFields.begin(), xxFields.end(), [](const std::string& f) { return IsNumber(f); });
}

struct THeader {
  TColumns Columns;
  std::vector<std::string> Raw;  // the header's fields as written, to know it written again
  int Line = 0;
  size_t Next = 0;               // the index of the first line after the header and its units line
  std::string RunName;           // a "$" line right above the header names the first run
};

// A line of a header, with the units line under it when there is one.
std::optional<THeader> HeaderAt(const std::vector<TLine>& xxLines, size_t xxAt, char xxSep,
                                std::optional<TFileError>& xxFault) {
  size_t next = xxAt + 1;
  while (next < xxLines.size() && Trim(xxLines[next].Text).empty()) ++next;
  const std::string nextText = next < xxLines.size() ? xxLines[next].Text : "";
  const TLine& line = xxLines[xxAt];
  try {
    const char sep = xxSep ? xxSep : Separator(line.Text, nextText);
    const std::vector<std::string> raw =
        sep == ' ' ? BlankHeader(line.Text, nextText) : QuotedFields(line.Text, sep, line.Number);
    std::vector<std::string> headers = raw;
    std::optional<std::vector<std::string>> units;
    if (next < xxLines.size()) {
      try {
        std::vector<std::string> u =
            sep == ' ' ? BlankFields(nextText, false) : QuotedFields(nextText, sep, xxLines[next].Number);
        if (IsUnitsLine(u, headers.size()) && !Trim(nextText).starts_with("$")) units = u;
      } catch (const TFileError&) {
      }
    }
    if (units)
      for (size_t j = 0; j < headers.size(); ++j)
        if (!(*units)[j].empty()) headers[j] += " [" + (*units)[j] + "]";
    TColumns c = Kinds(headers, sep);
    if (NamesColumns(c)) return THeader{c, raw, line.Number, units ? next + 1 : xxAt + 1, ""};
    if (!xxFault && NamesAny(c))
      xxFault = TFileError{0, (c.RPM < 0 ? "no engine speed column" : "no torque or power column") + Found(headers)};
  } catch (const TFileError& e) {
    if (!xxFault) xxFault = e;
  }
  return std::nullopt;
}

// The line the user names as the header must name the columns itself.
THeader ChosenHeader(const std::vector<TLine>& xxLines, const TEngineChoices& xxChoices) {
  const int n = xxChoices.HeaderLine;
  if (n < 1 || size_t(n) > xxLines.size())
    throw TFileError{0, "no line " + IntToStr(n) + " (the file has " + IntToStr((long long)xxLines.size()) + " lines)", true};
  std::optional<TFileError> fault;
  if (std::optional<THeader> h = HeaderAt(xxLines, size_t(n - 1), xxChoices.Separator, fault)) return *h;
  throw TFileError{n, fault ? fault->Text : "names no engine speed column and no torque or power column", true};
}

// The header is the first line that names an engine speed column and a torque or power column;
// the lines above it (a title, the car, a date) are skipped with a note.
THeader FindHeader(const std::vector<TLine>& xxLines, const TEngineChoices& xxChoices, TReading& xxR) {
  if (xxChoices.HeaderLine != 0) return ChosenHeader(xxLines, xxChoices);
  std::optional<TFileError> fault;
  int above = 0;
  std::string lastAbove;
  for (size_t i = 0; i < xxLines.size(); ++i) {
    if (Trim(xxLines[i].Text).empty()) continue;
    if (std::optional<THeader> h = HeaderAt(xxLines, i, xxChoices.Separator, fault)) {
      if (above > 0)
        xxR.Notes.push_back(above == 1 ? "1 line above the column names skipped"
                                       : IntToStr(above) + " lines above the column names skipped");
      if (lastAbove.starts_with("$")) h->RunName = lastAbove;
      return *h;
    }
    ++above;
    lastAbove = Trim(xxLines[i].Text);
  }
  throw fault ? *fault : TFileError{0, "no header line naming the columns"};
}

// ---- Choices ----

int ChosenColumn(const std::string& xxChoice, const TColumns& xxC, int xxReaders) {
  if (xxChoice.empty()) return xxReaders;
  if (Lower(xxChoice) == "none") return -1;
  int n;
  if (TryStrToInt(xxChoice, n) && n >= 1 && n <= int(xxC.Headers.size())) return n - 1;
  for (size_t j = 0; j < xxC.Headers.size(); ++j)
    if (Lower(xxC.Headers[j]) == Lower(xxChoice)) return int(j);
  throw TFileError{0, "no column " + Quote(xxChoice) + Found(xxC.Headers), true};
}

// The columns to read, the user's or the reader's, with a note where the reader chose.
void ChooseColumns(TColumns& xxC, const TEngineChoices& xxChoices, TReading& xxR) {
  xxC.RPM = ChosenColumn(xxChoices.RPMColumn, xxC, xxC.RPM);
  xxC.Torque = ChosenColumn(xxChoices.TorqueColumn, xxC, xxC.Torque);
  xxC.Power = ChosenColumn(xxChoices.PowerColumn, xxC, xxC.Power);
  if (xxC.RPM < 0) throw TFileError{0, "no engine speed column" + Found(xxC.Headers), true};
  if (xxC.Torque < 0 && xxC.Power < 0) throw TFileError{0, "no torque or power column" + Found(xxC.Headers), true};
  const struct {
    const std::vector<int>& Candidates;
    int Chosen;
    const char* What;
    const std::string& Choice;
  } kinds[] = {{xxC.RPMs, xxC.RPM, "engine speed", xxChoices.RPMColumn},
               {xxC.Torques, xxC.Torque, "torque", xxChoices.TorqueColumn},
               {xxC.Powers, xxC.Power, "power", xxChoices.PowerColumn}};
  for (const auto& k : kinds) {
    if (k.Candidates.size() < 2 || k.Chosen < 0 || !k.Choice.empty()) continue;
    std::vector<std::string> others;
    for (int j : k.Candidates)
      if (j != k.Chosen) others.push_back(Quote(xxC.Headers[size_t(j)]));
    xxR.Choice(std::string(k.What) + " from " + Quote(xxC.Headers[size_t(k.Chosen)]) + " (not " +
               Joined(others, ", ") + ")");
  }
}

// The units of the columns read; a unit the user gives overrides the header's, even one the
// reader does not know.
void FindUnits(TColumns& xxC, int xxLine, const TEngineChoices& xxChoices) {
  TLayout& l = xxC.Layout;
  l.HasTorque = xxC.Torque >= 0;
  l.HasPower = xxC.Power >= 0;
  if (xxChoices.RPMUnit.empty()) l.RPM = RPMUnit(xxC.Headers[size_t(xxC.RPM)], xxLine);
  if (l.HasTorque && xxChoices.TorqueUnit.empty()) l.Torque = TorqueUnit(xxC.Headers[size_t(xxC.Torque)], xxLine);
  if (l.HasPower) l.Power = PowerUnit(xxC.Headers[size_t(xxC.Power)]);
  if (!xxChoices.TorqueUnit.empty()) {
    const std::optional<TUnit> u = KnownTorqueUnit(xxChoices.TorqueUnit);
    if (!u)
      throw TFileError{0, "the torque unit " + Quote(xxChoices.TorqueUnit) + " is not one the program knows (" +
                              zzKnownTorqueUnits + ")", true};
    l.Torque = *u;
  }
  if (!xxChoices.PowerUnit.empty()) l.Power = PowerUnit(xxChoices.PowerUnit);
  if (!xxChoices.RPMUnit.empty()) {
    const std::optional<TUnit> u = RPMUnitOf(xxChoices.RPMUnit);
    if (!u || u->Name == "?")
      throw TFileError{0, "the engine speed unit " + Quote(xxChoices.RPMUnit) +
                              " is not one the program knows (rpm, 1/min, U/min, rpm x1000, rad/s)", true};
    l.RPM = *u;
  }
}

// ---- The rows ----

struct TRun {
  std::string Name;
  std::vector<TLine> Lines;
};

// A line that names the next run: "$Run 2", or a line whose first field is a word and whose
// engine speed field is no number.
bool IsRunLine(const std::vector<std::string>& xxFields, const TColumns& xxC, const std::string& xxText) {
  if (Trim(xxText).starts_with("$")) return true;
  const auto first = std::find_if(xxFields.begin(), xxFields.end(), [](const std::string& f) { return !f.empty(); });
  if (first == xxFields.end() || !std::isalpha((unsigned char)(*first)[0])) return false;
  return size_t(xxC.RPM) >= xxFields.size() || !IsNumber(xxFields[size_t(xxC.RPM)]);
}

std::string RunName(const std::string& xxText, size_t xxNumber) {
  std::string wrk = Trim(xxText);
  if (wrk.starts_with("$")) wrk = Trim(wrk.substr(1));
  return wrk.empty() ? "Run " + IntToStr((long long)xxNumber) : wrk;
}

// The runs of the file: a run line, or the header written again, starts the next one.
std::vector<TRun> Runs(const std::vector<TLine>& xxLines, const THeader& xxH) {
  std::vector<TRun> wrk{{xxH.RunName, {}}};
  for (size_t i = xxH.Next; i < xxLines.size(); ++i) {
    const TLine& line = xxLines[i];
    if (Trim(line.Text).empty()) continue;
    const std::vector<std::string> fields = Fields(line.Text, xxH.Columns.Sep, line.Number);
    if (Trim(Joined(fields, "")).empty()) continue;
    const bool header = fields == xxH.Raw;
    if (header || IsRunLine(fields, xxH.Columns, line.Text)) {
      if (!wrk.back().Lines.empty()) wrk.push_back({"", {}});
      if (!header) wrk.back().Name = line.Text;
      continue;
    }
    wrk.back().Lines.push_back(line);
  }
  std::erase_if(wrk, [](const TRun& r) { return r.Lines.empty(); });
  for (size_t k = 0; k < wrk.size(); ++k) wrk[k].Name = RunName(wrk[k].Name, k + 1);
  return wrk;
}

TRun ChooseRun(const std::vector<TRun>& xxRuns, int xxChoice, TReading& xxR) {
  if (xxRuns.empty()) return {};
  if (xxChoice < 0 || xxChoice > int(xxRuns.size()))
    throw TFileError{0, "no run " + IntToStr(xxChoice) + " (the file holds " + IntToStr((long long)xxRuns.size()) +
                            (xxRuns.size() == 1 ? " run)" : " runs)"), true};
  const size_t k = xxChoice > 0 ? size_t(xxChoice - 1) : 0;
  if (xxRuns.size() > 1) {
    std::vector<std::string> names;
    for (const TRun& r : xxRuns) names.push_back(Quote(r.Name));
    const std::string note = "run " + IntToStr((long long)k + 1) + " of " + IntToStr((long long)xxRuns.size()) +
                             " read, " + Quote(xxRuns[k].Name) + " (runs: " + Joined(names, ", ") + ")";
    if (xxChoice > 0) xxR.Notes.push_back(note);
    else xxR.Choice(note);
  }
  return xxRuns[k];
}

// How a column writes its numbers. A comma-separated file has the decimal point, and a comma in
// a quoted number groups thousands. Elsewhere one decimal comma anywhere in the columns read
// makes the point a thousands separator; without one, the point is the decimal point unless a
// number has two of them.
struct TShape {
  char Decimal = '.', Group = 0;
};

bool HasDecimalComma(const std::vector<std::vector<std::string>>& xxCells) {
  for (const std::vector<std::string>& row : xxCells)
    for (const std::string& f : row)
      if (f.find(',') != std::string::npos) return true;
  return false;
}

TShape ColumnShape(const std::vector<std::vector<std::string>>& xxCells, size_t xxColumn, char xxSep, bool xxComma) {
  if (xxSep == ',') return {'.', ','};
  if (xxComma) return {',', '.'};
  for (const std::vector<std::string>& row : xxCells)
    if (xxColumn < row.size() && row[xxColumn].find('.') != row[xxColumn].rfind('.')) return {',', '.'};
  return {'.', 0};
}

// The number of a cell; thousands separators only where they group digits by three.
bool CellNumber(std::string xxText, const TShape& xxShape, long double& xxV, bool& xxGrouped) {
  const size_t point = xxText.find(xxShape.Decimal);
  const std::string whole = xxText.substr(0, point);
  if (xxShape.Group && whole.find(xxShape.Group) != std::string::npos) {
    const size_t digits = whole.find_first_of("0123456789");
    if (digits == std::string::npos) return false;
    size_t run = 0;
    bool first = true;
    for (size_t i = digits; i <= whole.size(); ++i) {
      if (i == whole.size() || whole[i] == xxShape.Group) {
        if ((first && (run < 1 || run > 3)) || (!first && run != 3)) return false;
        first = false, run = 0;
      } else if (std::isdigit((unsigned char)whole[i])) {
        ++run;
      } else {
        return false;
      }
    }
    std::erase(xxText, xxShape.Group);
    xxGrouped = true;
  }
  if (xxShape.Decimal != '.') std::replace(xxText.begin(), xxText.end(), xxShape.Decimal, '.');
  return TryParseDecimal(xxText, xxV);
}

// The rows of the run: a row without a value in a column read is skipped, a cell that is not a
// number is an error.
std::vector<TRow> ReadRows(const TRun& xxRun, const TColumns& xxC, TReading& xxR) {
  std::vector<std::vector<std::string>> cells;
  for (const TLine& line : xxRun.Lines) cells.push_back(Fields(line.Text, xxC.Sep, line.Number));
  std::vector<int> read = {xxC.RPM};
  if (xxC.Torque >= 0) read.push_back(xxC.Torque);
  if (xxC.Power >= 0) read.push_back(xxC.Power);
  std::vector<std::vector<std::string>> readCells;
  for (const std::vector<std::string>& row : cells) {
    readCells.emplace_back();
    for (int j : read) readCells.back().push_back(size_t(j) < row.size() ? row[size_t(j)] : "");
  }
  const bool comma = xxC.Sep != ',' && HasDecimalComma(readCells);
  std::vector<TShape> shapes;
  for (size_t k = 0; k < read.size(); ++k) shapes.push_back(ColumnShape(readCells, k, xxC.Sep, comma));
  std::vector<bool> grouped(read.size(), false);
  std::vector<TRow> wrk;
  int empty = 0, firstEmpty = 0;
  for (size_t i = 0; i < readCells.size(); ++i) {
    const int line = xxRun.Lines[i].Number;
    const std::vector<std::string>& row = readCells[i];
    if (std::any_of(row.begin(), row.end(), [](const std::string& f) { return f.empty(); })) {
      if (empty++ == 0) firstEmpty = line;
      continue;
    }
    long double v[3] = {0, 0, 0};
    for (size_t k = 0; k < read.size(); ++k) {
      bool g = false;
      if (!CellNumber(row[k], shapes[k], v[k], g)) throw TFileError{line, Quote(row[k]) + " is not a number"};
      grouped[k] = grouped[k] || g;
    }
    const long double torque = xxC.Torque >= 0 ? v[1] : 0;
    const long double power = xxC.Power >= 0 ? v[xxC.Torque >= 0 ? 2 : 1] : 0;
    wrk.push_back({line, v[0], torque, power});
  }
  for (size_t k = 0; k < read.size(); ++k)
    if (grouped[k])
      xxR.Notes.push_back(std::string("\"") + shapes[k].Group + "\" read as a thousands separator in " +
                          Quote(xxC.Headers[size_t(read[k])]));
  if (empty > 0) {
    xxR.Chose = true;
    xxR.Skipped.push_back(
        SkipNote(empty, firstEmpty, "row with an empty cell in a column read", "rows with an empty cell in a column read"));
  }
  return wrk;
}

// ---- Units the file does not state ----

bool Stated(const TLayout& xxL) {
  return (!xxL.HasTorque || xxL.Torque.Stated) && (!xxL.HasPower || xxL.Power.Stated);
}

// The first reading under which power and torque fit together: the file's units first, then
// N·m for a torque and kW for a power whose unit is not stated, then, for an engine speed under
// 100, thousands of rpm. Returns the scale of the engine speed, 0 when nothing fits.
long double FitUnits(const std::vector<TRow>& xxRows, bool xxFewRPM, TLayout& xxL) {
  if (!xxL.HasTorque || !xxL.HasPower) return 0;
  std::vector<TUnit> torques = {xxL.Torque}, powers = {xxL.Power};
  if (!xxL.Torque.Stated) torques.push_back({"N\xC2\xB7m", kFtLbPerNm, false});
  if (!xxL.Power.Stated) powers.push_back({"kW", kHpPerKW, false});
  for (long double scale : {1.0L, 1000.0L}) {
    if (scale > 1 && !xxFewRPM) break;
    for (const TUnit& t : torques)
      for (const TUnit& p : powers)
        if (Fit(xxRows, t.Factor, p.Factor, xxL.RPM.Factor * scale).Good()) {
          xxL.Torque = t, xxL.Power = p;
          return scale;
        }
  }
  return 0;
}

// A unit not stated, and an engine speed in thousands, are taken from how power and torque fit
// together. With one of the two columns only, an engine speed under 30 can only be thousands.
void InferUnits(const std::vector<TRow>& xxRows, TColumns& xxC, bool xxRPMGiven, TReading& xxR) {
  TLayout& l = xxC.Layout;
  long double top = 0;
  for (const TRow& r : xxRows) top = std::max(top, r.RPM * l.RPM.Factor);
  const bool fewRPM = !xxRPMGiven && top > 0 && top < 100;
  const std::string rpmColumn = Quote(xxC.Headers[size_t(xxC.RPM)]);
  const long double scale = FitUnits(xxRows, fewRPM, l);
  if (scale > 1) {
    l.RPM.Factor *= scale;
    xxR.Choice("the engine speed in " + rpmColumn + " read as thousands of rpm, as power and torque fit so");
  } else if (scale == 0 && fewRPM && top < 30) {
    l.RPM.Factor *= 1000;
    xxR.Choice("the engine speed in " + rpmColumn + " read as thousands of rpm (" + FloatToStr(double(top)) +
               " rpm is no engine's top speed)");
  }
  if (l.RPM.Name != "rpm")
    xxR.Notes.push_back("the engine speed in " + rpmColumn + " converted from " + l.RPM.Name + " to rpm");
  if (l.HasTorque && !l.Torque.Stated)
    xxR.Choice("no unit in " + Quote(xxC.Headers[size_t(xxC.Torque)]) + ": read as " + l.Torque.Name +
               (l.Torque.Name == "ft-lb" ? "" : ", as it fits the power so"));
  if (l.HasPower && !l.Power.Stated)
    xxR.Choice("no unit in " + Quote(xxC.Headers[size_t(xxC.Power)]) + ": read as " + l.Power.Name +
               (l.Power.Name == "hp" ? "" : ", as it fits the torque so"));
  if (!l.HasPower) xxR.Notes.push_back("power worked out from torque and rpm");
  if (!l.HasTorque) xxR.Notes.push_back("torque worked out from power and rpm");
}

// Power and torque columns that do not fit hp = torque × rpm / 5252 are still read: a wheel power
// beside a crank torque is a common export. The user is told, as one of them is then not what
// the graphs take it for.
void CheckAgreement(const TReading& xxR, const TColumns& xxC, std::vector<std::string>& xxNotes) {
  if (xxC.Torque < 0 || xxC.Power < 0 || xxR.Points.empty()) return;
  size_t agree = 0;
  for (const TPoint& p : xxR.Points) {
    const long double fromTorque = p.Torque * p.RPM / zzHpTorqueRPM;
    agree += std::fabs(p.HP - fromTorque) <= 0.05L * std::max(p.HP, fromTorque);
  }
  const size_t n = xxR.Points.size();
  if (2 * agree > n) return;
  xxNotes.push_back(Quote(xxC.Headers[size_t(xxC.Power)]) + " is not " + Quote(xxC.Headers[size_t(xxC.Torque)]) +
                    " \xC3\x97 rpm / 5252 within 5 % on " + IntToStr((long long)(n - agree)) + " of " +
                    IntToStr((long long)n) + " rows: is one measured at the wheels and the other at the engine?");
}

// The first lines and rows a window shows of the file.
constexpr size_t zzShownLines = 40, zzShownRows = 12;

std::vector<std::vector<std::string>> FirstRows(const TRun& xxRun, char xxSep) {
  std::vector<std::vector<std::string>> wrk;
  for (size_t i = 0; i < xxRun.Lines.size() && i < zzShownRows; ++i) {
    try {
      wrk.push_back(Fields(xxRun.Lines[i].Text, xxSep, xxRun.Lines[i].Number));
    } catch (const TFileError&) {
      wrk.push_back({xxRun.Lines[i].Text});
    }
  }
  return wrk;
}

std::string RPMUnitName(const TUnit& xxU) { return xxU.Factor == 1000 ? "rpm \xC3\x97 1000" : xxU.Name; }

TReading ReadTable(const std::vector<TLine>& xxLines, const TEngineChoices& xxChoices, TEngineTable& xxTable) {
  TReading wrk;
  for (size_t i = 0; i < xxLines.size() && i < zzShownLines; ++i) xxTable.Lines.push_back(xxLines[i].Text);
  THeader header = FindHeader(xxLines, xxChoices, wrk);
  TColumns& c = header.Columns;
  xxTable.Separator = c.Sep;
  xxTable.HeaderLine = header.Line;
  xxTable.Columns = c.Headers;
  const std::vector<TRun> runs = Runs(xxLines, header);
  for (const TRun& r : runs) xxTable.Runs.push_back(r.Name);
  if (!runs.empty()) xxTable.Rows = FirstRows(runs[size_t(std::clamp(xxChoices.Run, 1, int(runs.size())) - 1)], c.Sep);
  ChooseColumns(c, xxChoices, wrk);
  xxTable.RPMColumn = c.RPM, xxTable.TorqueColumn = c.Torque, xxTable.PowerColumn = c.Power;
  FindUnits(c, header.Line, xxChoices);
  const TRun run = ChooseRun(runs, xxChoices.Run, wrk);
  xxTable.Run = runs.empty() ? 0 : std::max(xxChoices.Run, 1);
  const std::vector<TRow> rows = ReadRows(run, c, wrk);
  InferUnits(rows, c, !xxChoices.RPMUnit.empty(), wrk);
  xxTable.RPMUnit = RPMUnitName(c.Layout.RPM);
  if (c.Layout.HasTorque) xxTable.TorqueUnit = c.Layout.Torque.Name;
  if (c.Layout.HasPower) xxTable.PowerUnit = c.Layout.Power.Name;
  if (Stated(c.Layout) && c.Torque >= 0 && c.Power >= 0)
    CheckNotSwapped(rows, c.Layout, Quote(c.Headers[size_t(c.Torque)]), Quote(c.Headers[size_t(c.Power)]), "rows");
  if (const int sweeps = Sweeps(rows, c.Layout.RPM.Factor); sweeps >= 2)
    Bands(rows, c.Layout, sweeps, wrk);
  else
    Pull(rows, c.Layout, wrk);
  CheckAgreement(wrk, c, wrk.Notes);
  return wrk;
}

// ---- From the points read to the curve ----

void CheckEnoughPoints(TReading& xxR) {
  if (xxR.NotRising > 0)
    xxR.Skipped.push_back(SkipNote(xxR.NotRising, xxR.FirstNotRising, "row whose engine speed does not rise",
                                   "rows whose engine speed does not rise"));
  if (!xxR.PullEnd.empty()) xxR.Skipped.push_back(xxR.PullEnd);
  if (xxR.Points.size() < 2)
    throw TFileError{
        0, "fewer than 2 points with rising engine speed" + (xxR.Skipped.empty() ? "" : "; " + Joined(xxR.Skipped))};
}

// A curve with no torque anywhere moves no car: it is a file of the wrong columns, not an engine.
void CheckSomeTorque(const TReading& xxR) {
  if (std::all_of(xxR.Points.begin(), xxR.Points.end(), [](const TPoint& p) { return p.Torque == 0; }))
    throw TFileError{0, "the torque is 0 at every point"};
}

// maxEngDataPts points evenly spread over xxPoints, the first and last among them.
std::vector<TPoint> Thinned(const std::vector<TPoint>& xxPoints, std::vector<std::string>& xxNotes) {
  const long long n = (long long)xxPoints.size();
  if (n <= maxEngDataPts) return xxPoints;
  std::vector<TPoint> wrk;
  for (long long i = 0; i < maxEngDataPts; ++i)
    wrk.push_back(xxPoints[size_t((2 * i * (n - 1) + maxEngDataPts - 1) / (2 * (maxEngDataPts - 1)))]);
  xxNotes.push_back(IntToStr(n) + " points thinned to " + IntToStr(maxEngDataPts));
  return wrk;
}

EngineCurve Curve(const std::vector<TPoint>& xxPoints) {
  EngineCurve wrk;
  for (const TPoint& p : xxPoints) {
    ++wrk.N;
    wrk.RPM[size_t(wrk.N)] = p.RPM;
    wrk.HP[size_t(wrk.N)] = double(p.HP);
    wrk.Torque[size_t(wrk.N)] = double(p.Torque);
  }
  return wrk;
}

TEngineFile Read(const std::string& xxName, const std::string& xxBytes, const TEngineChoices& xxChoices,
                 TEngineTable& xxTable) {
  const std::vector<TLine> lines = SplitLines(CheckedText(xxBytes));
  TReading r = IsDynoData(xxName, lines) ? ReadDynoLines(lines) : ReadTable(lines, xxChoices, xxTable);
  CheckEnoughPoints(r);
  CheckSomeTorque(r);
  const std::vector<TPoint> points = Thinned(r.Points, r.Skipped);
  r.Notes.insert(r.Notes.end(), r.Skipped.begin(), r.Skipped.end());
  return {Curve(points), Joined(r.Notes), "", r.Chose, {}};
}

}  // namespace

TEngineFile ReadEngineFile(const std::string& xxPath, const std::string& xxBytes, const TEngineChoices& xxChoices) {
  const std::string name = FileName(xxPath);
  TEngineTable table;
  TEngineFile wrk;
  try {
    wrk = Read(name, xxBytes, xxChoices, table);
  } catch (const TFileError& e) {
    wrk.Error = name + (e.Line > 0 ? ", line " + IntToStr(e.Line) : "") + ": " + e.Text;
    wrk.Chose = e.Choosable;
  }
  wrk.Table = std::move(table);
  return wrk;
}

std::string EngineDisplayName(const std::string& xxPath) {
  const std::string name = FileName(xxPath);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  const std::string ext = name.substr(dot + 1);
  const bool alnum =
      !ext.empty() && std::all_of(ext.begin(), ext.end(), [](char c) { return std::isalnum((unsigned char)c); });
  const bool letter = std::any_of(ext.begin(), ext.end(), [](char c) { return std::isalpha((unsigned char)c); });
  return alnum && letter ? name.substr(0, dot) : name;
}
