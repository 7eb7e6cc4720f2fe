// Values the user types over a value label: what a label shows, and what a typed text becomes.
#pragma once
#include <optional>
#include <string>

// The most decimals a value keeps and a label shows.
inline constexpr int kMostDecimals = 3;

// xxV rounded to xxDecimals decimals, halves to even.
long double KeepDecimals(long double xxV, int xxDecimals);

// A typed number: the locale's decimal separator or ".", blanks around it ignored; nothing else.
std::optional<long double> ReadTypedNumber(const std::string& xxText);

// What a typed value becomes, or why it cannot be used.
struct TTypedValue {
  long double Value = 0;  // the value to store, at the precision it keeps
  int Position = 0;       // the up-down position that shows it
  std::string Refusal;    // empty when the value is taken; otherwise what the field takes
};

// The refusals name the bounds of the settings table, and a number written with "," where the
// locale writes "." is told that a decimal point is needed.
// A ratio: kept to 3 decimals; its up-down shows position value x 100.
TTypedValue TypedRatio(const std::string& xxText);
// A tire diameter typed in inches or, xxMillimetres, in mm (kept to 1 mm), held in inches to 3
// decimals; its up-down shows position inches x 10.
TTypedValue TypedTireDiam(const std::string& xxText, bool xxMillimetres);
// An engine speed in rpm whose up-down holds xxMin..xxMax positions of xxPerPosition rpm each:
// a shift point takes any whole rpm in range, the two graph speeds whole hundreds (the
// nearest one).
TTypedValue TypedEngineSpeed(const std::string& xxText, int xxPerPosition, int xxMin, int xxMax);
