// The user's own dyno file as a reference engine: a .dynodata file like the library's, or the
// CSV export of dyno software.
#pragma once
#include <cstddef>
#include <string>

#include "model/EngineCurve.h"

// Larger files are refused unread, so the window may check the size before reading one. Real
// exports are far smaller; the largest file takes about a second to read.
inline constexpr size_t kMaxEngineFileBytes = 8 * 1024 * 1024;

struct TEngineFile {
  EngineCurve Curve;  // Usable whenever Error is empty; N = 0 otherwise
  std::string Note;   // what reading dropped or assumed, items joined by "; "; "" when nothing
  std::string Error;  // why the file cannot be used: "name, line 7: ..." or "name: ..."; "" when it can
};

// Reads xxBytes, the whole file; xxPath names it in messages, without its folders.
//
// A name ending in ".dynodata", or a file whose first line that is not blank or a "*" comment
// reads as "rpm hp torque", is read as the library's lines (model/DynoLine.h): blank and "*"
// lines are passed over, other lines that are not a point are skipped with a note.
//
// Anything else is a table. Its header is the first of its first 10 non-blank lines that names
// an engine speed column and a torque or power column; lines above it (a title, the car) are
// skipped with a note. Fields are separated by tabs, semicolons or commas (whichever the header
// has most of outside quotes) and may be quoted ("" inside quotes is one "); a quote not closed
// on its line is an error. Columns, case-insensitive:
// - engine speed: a header with the word "rpm", or "engine speed";
// - torque: a word with "torque"; its unit after that word: ft-lb (lb-ft, lbft, ftlb, lb, lbf),
//   lb-in (in-lb, ÷ 12), N·m (Nm, N.m, N m), kgf·m (kgm, kpm) or daN·m (daNm). Words that only
//   say how it was measured (corrected, SAE, wheel ...) are passed over; any other word there is
//   an unknown unit, and the file is refused rather than read in a guessed unit;
// - power: a word with "power", or hp, bhp, whp, PS or kW; the unit is the word among these.
// The first column of each kind is used. A header with no unit is read as ft-lb or hp, with a
// note. One of torque and power may be missing: hp = torque × rpm / 5252 gives it, with a
// note; when both are there and they disagree by more than 5 % on half the rows or more, a note
// names the two columns. Tab- and semicolon-separated files may use a decimal comma. Rows with
// every field blank are passed over.
//
// Both formats: the engine speed is rounded to whole rpm (halves to even) and must be 1 to
// 100000; torque and power 0 to 100000 in the file's unit. Rows whose engine speed does not rise
// over the last row kept are skipped with a note (a coast-down after the pull, a repeated row).
// Of more than 100 points, 100 are kept evenly spread, the first and last among them, with a
// note. A UTF-8 byte order mark and CR LF or CR line ends are accepted.
//
// Errors: larger than kMaxEngineFileBytes; UTF-16 text; a NUL byte or more than one byte in ten
// a control character ("not a text file"); nothing but blanks; no engine speed column; neither
// torque nor power; an unknown torque unit; an open quote; a field of a column read that is blank
// or not a number; a value out of range (named with its unit); fewer than 2 points with rising
// engine speed; torque 0 at every point.
TEngineFile ReadEngineFile(const std::string& xxPath, const std::string& xxBytes);

// The name of an engine read from xxPath: the file name without folders ("/" or "\") and
// without its extension, the letters and digits after the last dot when there is a letter
// among them ("runs/My Civic.csv" gives "My Civic", "5.7L Hemi" stays). "" for a path ending
// in a folder separator.
std::string EngineDisplayName(const std::string& xxPath);
