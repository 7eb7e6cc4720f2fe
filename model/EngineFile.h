// The user's own dyno file as a reference engine: a .dynodata file like the library's, or the
// table exported by dyno software, an engine simulation or a data logger.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/EngineCurve.h"

// Larger files are refused unread, so the window may check the size before reading one. Real
// exports are far smaller; the largest file takes about a second to read.
inline constexpr size_t kMaxEngineFileBytes = 8 * 1024 * 1024;

// What the user picks where the reader would choose; "" and 0 leave it to the reader.
struct TEngineChoices {
  int Run = 0;               // 1-based, among the runs that hold rows
  std::string RPMColumn{};   // a column's header (any case) or its 1-based position
  std::string TorqueColumn{};  // the same; "none" reads no torque column
  std::string PowerColumn{};   // the same; "none" reads no power column
  std::string TorqueUnit{};    // a torque unit as a header writes it: "Nm", "ft-lb", "kgm" ...
  char Separator = 0;        // '\t', ';', ',' or ' ' (runs of blanks)
  int HeaderLine = 0;        // the line number of the column names
  std::string PowerUnit{};   // "hp", "PS", "kW" or "W"
  std::string RPMUnit{};     // "rpm", "rpm x1000" or "rad/s": then no scale is inferred
};

// How a table was read, so that a window can show the reader's choices and the file beside
// them. Filled as far as reading got, an error included; HeaderLine 0 when the file is not read
// as a table or no line names its columns.
struct TEngineTable {
  std::vector<std::string> Lines;  // the file's first lines as written, to choose the header from
  char Separator = 0;
  int HeaderLine = 0;
  std::vector<std::string> Columns;            // the names, with the units line's units
  std::vector<std::vector<std::string>> Rows;  // the first rows of the run read, as fields
  int RPMColumn = -1, TorqueColumn = -1, PowerColumn = -1;  // 0-based; -1 for none
  std::string RPMUnit, TorqueUnit, PowerUnit;  // as read: "rpm × 1000", "N·m", "kW"
  std::vector<std::string> Runs;               // the names of the runs that hold rows
  int Run = 0;                                 // 1-based; 0 before a run is read
};

struct TEngineFile {
  EngineCurve Curve;  // Usable whenever Error is empty; N = 0 otherwise
  std::string Note;   // what reading dropped or assumed, items joined by "; "; "" when nothing
  std::string Error;  // why the file cannot be used: "name, line 7: ..." or "name: ..."; "" when it can
  bool Chose = false; // the reader picked among runs, columns, units or an engine speed scale,
                      // or left rows out for a missing value: the user should see its choices;
                      // with an Error, another choice of the user could make the file usable
  TEngineTable Table;
};

// Reads xxBytes, the whole file; xxPath names it in messages, without its folders.
//
// A name ending in ".dynodata", or a file whose first line that is not blank or a "*" comment
// reads as "rpm hp torque", is read as the library's lines (model/DynoLine.h): blank and "*"
// lines are passed over, other lines that are not a point are skipped with a note. Its hp and
// ft-lb are checked against each other (hp = ft-lb × rpm / 5252): columns that fit only when
// swapped, or a torque that fits only as N·m, are refused.
//
// Anything else is a table, described for the user in docs/OWN-CAR.md: its header is the first
// line that names an engine speed column and a torque or power column, with an optional units
// line under it; fields are separated by tabs, semicolons, commas or runs of blanks; the run,
// the columns, their units and the scale of the engine speed are found as that file says, and
// each choice the reader made is in the note. A log of several full sweeps becomes a full-load
// curve in rpm bands.
//
// Both formats: the engine speed is rounded to whole rpm (halves to even) and must be 1 to
// 100000; torque and power 0 to 100000 in the file's unit. The pull ends at its highest engine
// speed: the rows after it (the coast-down) are left out with a note. Rows before it whose
// engine speed does not rise over the last row kept are skipped with a note. Of more than 100
// points, 100 are kept evenly spread, the first and last among them, with a note. A UTF-8 byte
// order mark and CR LF or CR line ends are accepted.
TEngineFile ReadEngineFile(const std::string& xxPath, const std::string& xxBytes,
                           const TEngineChoices& xxChoices = {});

// The name of an engine read from xxPath: the file name without folders ("/" or "\") and
// without its extension, the letters and digits after the last dot when there is a letter
// among them ("runs/My Civic.csv" gives "My Civic", "5.7L Hemi" stays). "" for a path ending
// in a folder separator.
std::string EngineDisplayName(const std::string& xxPath);
