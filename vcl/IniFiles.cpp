/*
 * Keeps a settings file as its list of lines and answers each read by scanning them for a
 * "[section]" header and a key=value line, both matched without ASCII case. A write builds a
 * changed copy of the lines, either replacing the key's line or inserting it at the end of its
 * section or of a new section. With write-through the copy goes to disk through WriteFileSafely
 * before it replaces the lines in memory, so a failed write throws and leaves the object as it
 * was. Otherwise the change is only marked, and UpdateFile later writes all the lines at once.
 */
#include "IniFiles.h"

#include "SysUtils.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vcl {

namespace {

// A read looks at every line for every key: these work on views, without copies.

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (unsigned char)s.front() <= 32) s.remove_prefix(1);
  while (!s.empty() && (unsigned char)s.back() <= 32) s.remove_suffix(1);
  return s;
}

// ASCII letters compared without case.
bool SameText(std::string_view a, std::string_view b) {
  // Only a to z are raised; any other byte, UTF-8 included, must match exactly.
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

// The section named by a "[name]" line, or false for other lines.
bool SectionOf(std::string_view xxLine, std::string_view& xxName) {
  const std::string_view t = TrimView(xxLine);
  // After trimming the line needs at least "[]"; a "[name" line without its closing bracket counts
  // as an ordinary line.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  // Spaces inside the brackets are dropped too, so "[ Main ]" names the section Main.
  xxName = TrimView(t.substr(1, t.size() - 2));
  return true;
}

}  // namespace

TIniFile::TIniFile(const std::string& xxFileName) : TIniFile(xxFileName, true) {}

TIniFile::TIniFile(const std::string& xxFileName, bool xxWriteThrough)
    : fileName_(xxFileName), writeThrough_(xxWriteThrough) {
  TStringList wrk;
  try {
    wrk.LoadFromFile(xxFileName);
  } catch (const std::exception&) {
    // A missing file leaves an empty, writable list of lines. A file or folder that exists but
    // failed to load marks the object, so writes refuse rather than replace it.
    unreadable_ = FileExists(xxFileName) || DirectoryExists(xxFileName);
    return;
  }
  lines_ = wrk.Strings;
}

TIniFile TIniFile::OfText(const std::string& xxText) {
  // Nothing exists under the empty name, so the load fails without marking the object unreadable,
  // and then the text's lines replace its own.
  TIniFile wrk("");
  TStringList lines;
  lines.SetText(xxText);
  wrk.lines_ = lines.Strings;
  return wrk;
}

// Lines before the first header belong to no section. Each header switches the state, so with a
// repeated section every copy is searched and the first match wins. Lines without '=' are skipped.
bool TIniFile::FindKey(const std::string& xxSection, const std::string& xxKey, size_t& xxLine) const {
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionOf(lines_[i], name)) {
      inSection = SameText(name, xxSection);
      continue;
    }
    size_t eq = lines_[i].find('=');
    if (inSection && eq != std::string::npos && SameText(TrimView(std::string_view(lines_[i]).substr(0, eq)), xxKey)) {
      xxLine = i;
      return true;
    }
  }
  return false;
}

std::string TIniFile::ReadString(const std::string& xxSection, const std::string& xxKey,
                                 const std::string& xxDefault) const {
  size_t i;
  if (!FindKey(xxSection, xxKey, i)) return xxDefault;
  // The value is everything after the first '=', trimmed: "Key = a=b" reads "a=b".
  return Trim(lines_[i].substr(lines_[i].find('=') + 1));
}

int TIniFile::ReadInteger(const std::string& xxSection, const std::string& xxKey, int xxDefault) const {
  int v;
  return TryStrToInt(ReadString(xxSection, xxKey, ""), v) ? v : xxDefault;
}

bool TIniFile::ReadBool(const std::string& xxSection, const std::string& xxKey, bool xxDefault) const {
  // Any integer other than 0 reads true, "0x10" included; text such as "true" is not an integer
  // and gives the default.
  return ReadInteger(xxSection, xxKey, xxDefault ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& xxSection, const std::string& xxKey, double xxDefault) const {
  double v;
  return TryStrToFloat(ReadString(xxSection, xxKey, ""), v) ? v : xxDefault;
}

void TIniFile::WriteString(const std::string& xxSection, const std::string& xxKey, const std::string& xxValue) {
  // A file that is there but could not be read must not be replaced by one holding only this key.
  if (writeThrough_ && unreadable_) throw std::runtime_error("Unable to write to " + fileName_);
  // Works on a copy, so lines_ changes only after the disk write has succeeded.
  std::vector<std::string> wrk = lines_;
  // The key is written as given, replacing the spacing and letter case that an existing line had.
  const std::string line = xxKey + "=" + xxValue;
  size_t i;
  if (FindKey(xxSection, xxKey, i)) {
    wrk[i] = line;
  } else {
    // After the last non-blank line of the section, or a new section at the end.
    bool inSection = false;
    // Example: for "[A]","x=1","","[B]" and key y in A, the header sets insertAt to 1 and "x=1"
    // sets it to 2. The blank line is passed over and "[B]" stops the scan, giving
    // "[A]","x=1","y=…","","[B]".
    size_t insertAt = wrk.size();
    bool found = false;
    for (size_t k = 0; k < wrk.size(); ++k) {
      std::string_view name;
      if (SectionOf(wrk[k], name)) {
        // Stops at the header after the first matching section, so later copies of that section
        // get no inserts.
        if (inSection) break;
        inSection = SameText(name, xxSection);
        if (inSection) found = true, insertAt = k + 1;
      } else if (inSection && !Trim(wrk[k]).empty()) {
        insertAt = k + 1;
      }
    }
    if (found) {
      wrk.insert(wrk.begin() + long(insertAt), line);
    } else {
      wrk.push_back("[" + xxSection + "]");
      wrk.push_back(line);
    }
  }
  if (writeThrough_) {
    TStringList text;
    text.Strings = wrk;
    WriteFileSafely(fileName_, text.Text());
  } else {
    changed_ = true;
  }
  lines_ = std::move(wrk);
}

void TIniFile::UpdateFile() {
  if (!changed_) return;
  if (unreadable_) throw std::runtime_error("Unable to write to " + fileName_);
  TStringList text;
  text.Strings = lines_;
  WriteFileSafely(fileName_, text.Text());
  // Cleared only after a successful write, so a failure leaves the changes pending for another
  // call.
  changed_ = false;
}

void TIniFile::WriteInteger(const std::string& xxSection, const std::string& xxKey, int xxValue) {
  WriteString(xxSection, xxKey, IntToStr(xxValue));
}

void TIniFile::WriteBool(const std::string& xxSection, const std::string& xxKey, bool xxValue) {
  WriteString(xxSection, xxKey, xxValue ? "1" : "0");
}

void TIniFile::WriteFloat(const std::string& xxSection, const std::string& xxKey, double xxValue) {
  WriteString(xxSection, xxKey, FloatToStr(xxValue));
}

}  // namespace vcl
