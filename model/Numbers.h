// Text becomes numbers and numbers text in one place: rounding, the decimal syntax of data
// lines, the locale's separator of the settings file and labels, and the label formats.
#pragma once
#include <string>
#include <string_view>

// Round to nearest with ties to even, and Trunc toward zero, as the program's arithmetic wants;
// both saturate at the ends of the 64-bit range.
long long Round(long double x);
long long Trunc(long double x);
// Round into a 32-bit integer; throws "Range check error" when the result does not fit.
int RoundToInt(long double x);

// The text after a UTF-8 byte order mark, as an editor may put one before the first line.
std::string_view WithoutBOM(std::string_view xxText);

// Removes leading and trailing characters whose code is 32 or lower.
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII letters only
std::string IntToStr(long long x);
// Rounded to a whole number, with a comma every three digits: 1077 as "1,077".
std::string Thousands(long double x);

// The decimal-number syntax of data lines and list items: optional sign, digits with an optional
// "." fraction, optional exponent. Nothing else, whatever the locale.
bool TryParseDecimal(const std::string& s, long double& xxValue);

// The locale's decimal separator, used by the settings file and the labels.
char DecimalSeparator();
void SetDecimalSeparator(char xxC);

// A float of the settings file: "." as the point, or "," as a comma locale once wrote it, so that
// a file keeps its values whatever the locale of the run that wrote or reads it.
bool TryStrToFloat(const std::string& s, double& xxValue);
// A 32-bit integer: one optional sign, then decimal digits, or hexadecimal ones after "0x", "0X"
// or "$". Any other text, of any length, is refused.
bool TryStrToInt(const std::string& s, int& xxValue);

// Fixed notation with xxDigits decimals from at most xxPrecision significant digits, halves away
// from zero; scientific when the integer part has more digits than that.
std::string FloatToStrF(long double xxV, int xxDigits, int xxPrecision = 7);
// General notation with up to 15 significant digits, no needless zeros or point; in the
// locale's separator, or in xxSeparator (the settings file's ".").
std::string FloatToStr(double xxV);
std::string FloatToStr(double xxV, char xxSeparator);

