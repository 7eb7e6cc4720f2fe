// Strings, numbers and files: the one place where text becomes numbers and numbers text.
#pragma once
#include <string>
#include <vector>

namespace vcl {

// Round to nearest with ties to even, and Trunc toward zero, as the program's arithmetic wants;
// both saturate at the ends of the 64-bit range.
long long Round(long double x);
long long Trunc(long double x);
// Round into a 32-bit integer; throws "Range check error" when the result does not fit.
int RoundToInt(long double x);

// Removes leading and trailing characters whose code is 32 or lower.
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);  // ASCII letters only
std::string IntToStr(long long x);

// The decimal-number syntax of data lines and list items: optional sign, digits with an optional
// "." fraction, optional exponent. Nothing else, whatever the locale.
bool TryParseDecimal(const std::string& s, long double& xxValue);

// The locale's decimal separator, used by the settings file and the labels.
char DecimalSeparator();
void SetDecimalSeparator(char xxC);

// A decimal number written with the locale's separator (the settings file's floats).
bool TryStrToFloat(const std::string& s, double& xxValue);
// A 32-bit integer: decimal, or hexadecimal after "0x", "0X" or "$".
bool TryStrToInt(const std::string& s, int& xxValue);

// Fixed notation with xxDigits decimals from at most xxPrecision significant digits, halves away
// from zero; scientific when the integer part has more digits than that.
std::string FloatToStrF(long double xxV, int xxDigits, int xxPrecision = 7);
// General notation with up to 15 significant digits, no needless zeros or point.
std::string FloatToStr(double xxV);

// The running program's full path; tests point it into a temporary folder.
std::string ExeName();
void SetExeName(const std::string& xxPath);
std::string ExtractFilePath(const std::string& xxPath);  // up to and including the last separator
std::string ExtractFileName(const std::string& xxPath);
bool FileExists(const std::string& xxPath);
bool DirectoryExists(const std::string& xxPath);

// One entry of a directory search.
struct TSearchRec {
  std::string Name;
  bool Directory = false;
  bool Hidden = false;  // a dot-name
};
// Entries of xxFolder whose names match xxMask ("*" and "?" wildcards), in the order the
// file system gives them; "." and ".." are left out.
std::vector<TSearchRec> FindFiles(const std::string& xxFolder, const std::string& xxMask);

// Ordered lines of text; files are read with CR LF, LF or CR line ends and written with CR LF.
class TStringList {
 public:
  std::vector<std::string> Strings;
  int Count() const { return int(Strings.size()); }
  void Add(const std::string& s) { Strings.push_back(s); }
  void Clear() { Strings.clear(); }
  const std::string& operator[](int i) const { return Strings[i]; }
  void SetText(const std::string& xxText);
  std::string Text() const;  // every line followed by CR LF
  void LoadFromFile(const std::string& xxPath);  // throws naming the file
  void SaveToFile(const std::string& xxPath) const;  // throws naming the file
};

// Writes xxText to xxPath through a temporary file in the same folder renamed over the old one,
// so a failed write leaves the old file whole. Throws "Unable to write to <path>".
void WriteFileSafely(const std::string& xxPath, const std::string& xxText);

}  // namespace vcl
