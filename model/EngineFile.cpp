#include "model/EngineFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
constexpr long long zzMaxValue = 100000;  // torque or power, in the file's unit
constexpr long double zzHpTorqueRPM = 5252;

// Why the file cannot be used; Line 0 for the file as a whole. Thrown inside this file only.
struct TFileError {
  int Line;
  std::string Text;
};

struct TPoint {
  int Line;
  int RPM;
  long double HP, Torque;
};

// The points with rising engine speeds, kept as they are read: however long the file, there are
// no more of them than engine speeds.
struct TReading {
  std::vector<TPoint> Points;
  std::vector<std::string> Notes;    // what was assumed
  std::vector<std::string> Skipped;  // what was left out
  int NotRising = 0, FirstNotRising = 0;

  void Add(const TPoint& xxP) {
    if (Points.empty() || xxP.RPM > Points.back().RPM)
      Points.push_back(xxP);
    else if (NotRising++ == 0)
      FirstNotRising = xxP.Line;
  }
};

std::string FileName(const std::string& xxPath) {
  size_t p = xxPath.find_last_of("/\\");
  return p == std::string::npos ? xxPath : xxPath.substr(p + 1);
}

std::string Joined(const std::vector<std::string>& xxItems) {
  std::string wrk;
  for (const std::string& s : xxItems) wrk += (wrk.empty() ? "" : "; ") + s;
  return wrk;
}

// "1 row ... skipped (line 7)" or "3 rows ... skipped (first: line 7)".
std::string SkipNote(int xxCount, int xxFirstLine, const std::string& xxOne, const std::string& xxMany) {
  if (xxCount == 1) return "1 " + xxOne + " skipped (line " + IntToStr(xxFirstLine) + ")";
  return IntToStr(xxCount) + " " + xxMany + " skipped (first: line " + IntToStr(xxFirstLine) + ")";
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

// The lines of a text one at a time, ending in LF, CR LF or CR, numbered from 1.
class TLines {
 public:
  explicit TLines(const std::string& xxText) : Text(xxText) {}

  bool Next(std::string& xxLine) {
    if (P > Text.size()) return false;
    const size_t end = std::min(Text.find_first_of("\r\n", P), Text.size());
    xxLine.assign(Text, P, end - P);
    P = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++N;
    return true;
  }
  int Number() const { return N; }

 private:
  const std::string& Text;
  size_t P = 0;
  int N = 0;
};

// The engine speed rounded as the library's reader does, within 1..zzMaxRPM.
int CheckedRPM(int xxLine, long double xxRPM) {
  const long long wrk = Round(xxRPM);
  if (wrk < 1 || wrk > zzMaxRPM)
    throw TFileError{xxLine, "engine speed " + FloatToStr(double(xxRPM)) + " rpm is outside 1.." + IntToStr(zzMaxRPM)};
  return int(wrk);
}

// A torque or power as written, in xxUnit, the unit the file gives it in.
long double CheckedValue(int xxLine, const std::string& xxWhat, long double xxV, const std::string& xxUnit) {
  if (xxV < 0 || xxV > zzMaxValue)
    throw TFileError{xxLine,
                     xxWhat + " " + FloatToStr(double(xxV)) + " " + xxUnit + " is outside 0.." + IntToStr(zzMaxValue)};
  return xxV;
}

// ---- The library's line format ----

bool IsComment(const std::string& xxLine) {
  const std::string t = Trim(xxLine);
  return t.empty() || t[0] == '*';
}

bool IsDynoData(const std::string& xxName, const std::string& xxText) {
  if (UpperCase(xxName).ends_with(".DYNODATA")) return true;
  TLines lines(xxText);
  for (std::string line; lines.Next(line);)
    if (!IsComment(line)) return ReadDynoLine(line, TDynoReader::drRefEngine).Point();
  return false;
}

TReading ReadDynoLines(const std::string& xxText) {
  TReading wrk;
  int skipped = 0, firstSkipped = 0;
  TLines lines(xxText);
  for (std::string line; lines.Next(line);) {
    if (IsComment(line)) continue;
    const TDynoLine d = ReadDynoLine(line, TDynoReader::drRefEngine);
    const int n = lines.Number();
    if (!d.Point()) {
      if (skipped++ == 0) firstSkipped = n;
      continue;
    }
    wrk.Add({n, CheckedRPM(n, d.RPM), CheckedValue(n, "power", d.HP, "hp"),
             CheckedValue(n, "torque", d.Torque, "ft-lb")});
  }
  if (skipped > 0)
    wrk.Skipped.push_back(
        SkipNote(skipped, firstSkipped, "line that is not \"rpm hp torque\"", "lines that are not \"rpm hp torque\""));
  return wrk;
}

// ---- Tables exported by dyno software ----

// Counts outside quotes; ties go to the tab, then the semicolon.
char Separator(const std::string& xxHeader) {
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
  return semicolons > 0 && semicolons >= commas ? ';' : ',';
}

// The fields of line xxLine, trimmed, quotes taken off. A quote left open would swallow the
// rest of the line into one field, and the reason would be lost in a later message.
std::vector<std::string> Fields(const std::string& xxLine, char xxSep, int xxLineNumber) {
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

bool HasPair(const std::vector<std::string>& xxWords, const std::set<std::string>& xxFirst,
             const std::set<std::string>& xxSecond) {
  for (size_t i = 0; i + 1 < xxWords.size(); ++i)
    if (xxFirst.count(xxWords[i]) && xxSecond.count(xxWords[i + 1])) return true;
  return false;
}

bool HasPart(const std::vector<std::string>& xxWords, const std::string& xxPart) {
  return std::any_of(xxWords.begin(), xxWords.end(),
                     [&](const std::string& w) { return w.find(xxPart) != std::string::npos; });
}

const std::set<std::string> zzPowerUnits = {"hp", "bhp", "whp", "ps", "kw"};

enum class TKind { Other, RPM, Torque, Power };

TKind Kind(const std::vector<std::string>& xxWords) {
  if (HasPart(xxWords, "torque")) return TKind::Torque;
  if (HasPart(xxWords, "power") || HasWord(xxWords, zzPowerUnits)) return TKind::Power;
  if (HasWord(xxWords, {"rpm"}) || HasPair(xxWords, {"engine"}, {"speed"})) return TKind::RPM;
  return TKind::Other;
}

// A unit as the messages name it, and what its numbers are multiplied by to give ft-lb or hp.
struct TUnit {
  std::string Name;
  long double Factor = 1;
};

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
    "crank", "engine",    "flywheel",    "at",     "the",   "value",    "run"};

bool IsQualifier(const std::string& xxWord) {
  return zzTorqueQualifiers.count(xxWord) > 0 ||
         std::all_of(xxWord.begin(), xxWord.end(), [](char c) { return std::isdigit((unsigned char)c); });
}

// The unit one bracketed or comma-separated piece of a header names: none when it holds only
// qualifiers, Name "?" when it holds words that are no unit the reader knows.
std::optional<TUnit> PieceTorqueUnit(const std::string& xxPiece) {
  std::string words;
  for (const std::string& w : Words(xxPiece))
    if (!IsQualifier(w)) words += (words.empty() ? "" : " ") + w;
  if (words.empty()) return std::nullopt;
  for (const TTorqueUnit& u : zzTorqueUnits)
    if (u.Spellings.count(words)) return TUnit{u.Name, u.FtLbPer};
  return TUnit{"?", 0};
}

std::vector<std::string> Pieces(const std::string& xxText) {
  std::vector<std::string> wrk(1);
  for (char c : xxText) {
    if (std::string_view(",;()[]{}\"").find(c) != std::string_view::npos)
      wrk.emplace_back();
    else
      wrk.back() += c;
  }
  return wrk;
}

// The unit stands after the word torque ("Torque (Nm)", "Torque lb-in", "TorqueNm"); before it
// only a known unit counts, as the words there name the torque ("Wheel Torque"). A unit the
// reader does not know is refused: read as ft-lb it could be off by any factor.
TUnit TorqueUnit(const std::string& xxHeader, int xxLine, std::vector<std::string>& xxNotes) {
  std::string lower = xxHeader;
  for (char& c : lower) c = char(std::tolower((unsigned char)c));
  const size_t at = lower.find("torque");
  std::optional<std::string> unknown;
  for (const std::string& piece : Pieces(xxHeader.substr(at + 6))) {
    const std::optional<TUnit> u = PieceTorqueUnit(piece);
    if (u && u->Name != "?") return *u;
    if (u && !unknown) unknown = Trim(piece);
  }
  for (const std::string& piece : Pieces(xxHeader.substr(0, at))) {
    const std::optional<TUnit> u = PieceTorqueUnit(piece);
    if (u && u->Name != "?") return *u;
  }
  if (unknown)
    throw TFileError{xxLine, "the torque unit " + Quote(*unknown) + " in " + Quote(xxHeader) +
                                 " is not one the program knows (" + zzKnownTorqueUnits + ")"};
  xxNotes.push_back("no unit in " + Quote(xxHeader) + ": read as ft-lb");
  return {"ft-lb", 1};
}

TUnit PowerUnit(const std::vector<std::string>& xxWords, const std::string& xxHeader,
                std::vector<std::string>& xxNotes) {
  if (HasWord(xxWords, {"kw"})) return {"kW", kHpPerKW};
  if (HasWord(xxWords, {"ps"})) return {"PS", kHpPerPS};
  if (!HasWord(xxWords, {"hp", "bhp", "whp"})) xxNotes.push_back("no unit in " + Quote(xxHeader) + ": read as hp");
  return {"hp", 1};
}

struct TColumns {
  std::vector<std::string> Headers;
  char Sep = ',';
  int RPM = -1, Torque = -1, Power = -1;
  TUnit TorqueUnit, PowerUnit;
};

// The columns of a line by their kind; the first column of each kind is the one read.
TColumns Kinds(const std::string& xxLine, int xxLineNumber) {
  TColumns wrk;
  wrk.Sep = Separator(xxLine);
  wrk.Headers = Fields(xxLine, wrk.Sep, xxLineNumber);
  for (int j = 0; j < int(wrk.Headers.size()); ++j) {
    const TKind k = Kind(Words(wrk.Headers[j]));
    int& column = k == TKind::RPM ? wrk.RPM : k == TKind::Torque ? wrk.Torque : k == TKind::Power ? wrk.Power : j;
    if (column < 0) column = j;
  }
  return wrk;
}

bool NamesColumns(const TColumns& xxC) { return xxC.RPM >= 0 && (xxC.Torque >= 0 || xxC.Power >= 0); }

void FindUnits(TColumns& xxC, int xxLine, std::vector<std::string>& xxNotes) {
  if (xxC.Torque >= 0) xxC.TorqueUnit = TorqueUnit(xxC.Headers[xxC.Torque], xxLine, xxNotes);
  if (xxC.Power >= 0)
    xxC.PowerUnit = PowerUnit(Words(xxC.Headers[xxC.Power]), xxC.Headers[xxC.Power], xxNotes);
  if (xxC.Power < 0) xxNotes.push_back("power worked out from torque and rpm");
  if (xxC.Torque < 0) xxNotes.push_back("torque worked out from power and rpm");
}

// Dyno software may write a title, a date or the car above the column names: the header is the
// first of the first lines that names an engine speed column and a torque or power column.
// Without one, the first non-blank line's fault is the one reported.
constexpr int zzHeaderSearchLines = 10;

// A line whose fields cannot be split is no header either; its fault is kept as the others'.
std::optional<TColumns> ColumnsOf(const std::string& xxLine, int xxLineNumber, std::optional<TFileError>& xxFault) {
  try {
    TColumns wrk = Kinds(xxLine, xxLineNumber);
    if (NamesColumns(wrk)) return wrk;
    if (!xxFault && wrk.RPM < 0) xxFault = TFileError{0, "no rpm column (looked for rpm, engine speed)"};
    if (!xxFault) xxFault = TFileError{0, "no torque or power column (looked for torque, power, hp, bhp, whp, PS, kW)"};
  } catch (const TFileError& e) {
    if (!xxFault) xxFault = e;
  }
  return std::nullopt;
}

TColumns FindHeader(TLines& xxLines, std::vector<std::string>& xxNotes) {
  std::optional<TFileError> fault;
  int above = 0;
  for (std::string line; above < zzHeaderSearchLines && xxLines.Next(line);) {
    if (Trim(line).empty()) continue;
    if (std::optional<TColumns> c = ColumnsOf(line, xxLines.Number(), fault)) {
      FindUnits(*c, xxLines.Number(), xxNotes);
      if (above > 0)
        xxNotes.push_back(above == 1 ? "1 line above the column names skipped"
                                     : IntToStr(above) + " lines above the column names skipped");
      return *c;
    }
    ++above;
  }
  throw *fault;
}

// A field's number; a decimal comma where the comma does not separate fields.
long double FieldNumber(const std::vector<std::string>& xxFields, int xxColumn, const TColumns& xxC, int xxLine) {
  std::string text = xxColumn < int(xxFields.size()) ? xxFields[xxColumn] : "";
  if (text.empty()) throw TFileError{xxLine, "no value in the " + Quote(xxC.Headers[xxColumn]) + " column"};
  if (xxC.Sep != ',') std::replace(text.begin(), text.end(), ',', '.');
  long double wrk;
  if (!TryParseDecimal(text, wrk)) throw TFileError{xxLine, Quote(xxFields[xxColumn]) + " is not a number"};
  return wrk;
}

long double FieldValue(const std::vector<std::string>& xxFields, int xxColumn, const std::string& xxWhat,
                       const TUnit& xxUnit, const TColumns& xxC, int xxLine) {
  return xxUnit.Factor * CheckedValue(xxLine, xxWhat, FieldNumber(xxFields, xxColumn, xxC, xxLine), xxUnit.Name);
}

TPoint TableRow(const std::vector<std::string>& xxFields, const TColumns& xxC, int xxLine) {
  TPoint p{xxLine, CheckedRPM(xxLine, FieldNumber(xxFields, xxC.RPM, xxC, xxLine)), 0, 0};
  if (xxC.Torque >= 0) p.Torque = FieldValue(xxFields, xxC.Torque, "torque", xxC.TorqueUnit, xxC, xxLine);
  if (xxC.Power >= 0) p.HP = FieldValue(xxFields, xxC.Power, "power", xxC.PowerUnit, xxC, xxLine);
  if (xxC.Power < 0) p.HP = p.Torque * p.RPM / zzHpTorqueRPM;
  if (xxC.Torque < 0) p.Torque = p.HP * zzHpTorqueRPM / p.RPM;
  return p;
}

bool AllBlank(const std::vector<std::string>& xxFields) {
  return std::all_of(xxFields.begin(), xxFields.end(), [](const std::string& f) { return f.empty(); });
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
  xxNotes.push_back(Quote(xxC.Headers[xxC.Power]) + " is not " + Quote(xxC.Headers[xxC.Torque]) +
                    " \xC3\x97 rpm / 5252 within 5 % on " + IntToStr(n - agree) + " of " + IntToStr(n) +
                    " rows: is one measured at the wheels and the other at the engine?");
}

TReading ReadTable(const std::string& xxText) {
  TReading wrk;
  TLines lines(xxText);
  const TColumns columns = FindHeader(lines, wrk.Notes);
  for (std::string line; lines.Next(line);) {
    const std::vector<std::string> fields = Fields(line, columns.Sep, lines.Number());
    if (!AllBlank(fields)) wrk.Add(TableRow(fields, columns, lines.Number()));
  }
  CheckAgreement(wrk, columns, wrk.Notes);
  return wrk;
}

// ---- From the points read to the curve ----

void CheckEnoughPoints(TReading& xxR) {
  if (xxR.NotRising > 0)
    xxR.Skipped.push_back(SkipNote(xxR.NotRising, xxR.FirstNotRising, "row whose engine speed does not rise",
                                   "rows whose engine speed does not rise"));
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
    wrk.push_back(xxPoints[(2 * i * (n - 1) + maxEngDataPts - 1) / (2 * (maxEngDataPts - 1))]);
  xxNotes.push_back(IntToStr(n) + " points thinned to " + IntToStr(maxEngDataPts));
  return wrk;
}

EngineCurve Curve(const std::vector<TPoint>& xxPoints) {
  EngineCurve wrk;
  for (const TPoint& p : xxPoints) {
    ++wrk.N;
    wrk.RPM[wrk.N] = p.RPM;
    wrk.HP[wrk.N] = double(p.HP);
    wrk.Torque[wrk.N] = double(p.Torque);
  }
  return wrk;
}

TEngineFile Read(const std::string& xxName, const std::string& xxBytes) {
  const std::string text = CheckedText(xxBytes);
  TReading r = IsDynoData(xxName, text) ? ReadDynoLines(text) : ReadTable(text);
  CheckEnoughPoints(r);
  CheckSomeTorque(r);
  const std::vector<TPoint> points = Thinned(r.Points, r.Skipped);
  r.Notes.insert(r.Notes.end(), r.Skipped.begin(), r.Skipped.end());
  return {Curve(points), Joined(r.Notes), ""};
}

}  // namespace

TEngineFile ReadEngineFile(const std::string& xxPath, const std::string& xxBytes) {
  const std::string name = FileName(xxPath);
  try {
    return Read(name, xxBytes);
  } catch (const TFileError& e) {
    return {EngineCurve{}, "", name + (e.Line > 0 ? ", line " + IntToStr(e.Line) : "") + ": " + e.Text};
  }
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
