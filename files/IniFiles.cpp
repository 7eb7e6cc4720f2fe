#include "IniFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace vcl {

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (unsigned char)s.front() <= 32) s.remove_prefix(1);
  while (!s.empty() && (unsigned char)s.back() <= 32) s.remove_suffix(1);
  return s;
}

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Names are compared without case (ASCII letters).
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = UpperChar(a[i]), y = UpperChar(b[i]);
    if (x != y) return (unsigned char)x < (unsigned char)y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// The section named by a "[name]" line, or false for other lines.
bool SectionOf(std::string_view xxLine, std::string_view& xxName) {
  const std::string_view t = TrimView(xxLine);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  xxName = TrimView(t.substr(1, t.size() - 2));
  return true;
}

// Closes the file however the reading ends.
struct TFd {
  int Fd;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Reads a settings file whole into xxBytes. Returns why it was not read ("" when it was read or
// is missing), without waiting on a FIFO or reading a device that never ends.
std::string ReadSettingsBytes(const std::string& xxPath, std::string& xxBytes, TWriteCause& xxCause) {
  if (xxPath.empty()) return "";
  const TFd f{::open(xxPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  xxCause = TWriteCause::Unreadable;
  if (f.Fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "";
    return std::string("it cannot be read (") + std::strerror(errno) + ")";
  }
  struct stat st;
  if (::fstat(f.Fd, &st) != 0) return std::string("it cannot be read (") + std::strerror(errno) + ")";
  xxCause = S_ISDIR(st.st_mode) ? TWriteCause::Directory : TWriteCause::NotAFile;
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  xxCause = TWriteCause::Unreadable;
  const std::string tooLarge = "it is larger than 1 MiB";
  if (size_t(st.st_size) > TIniFile::kMaxFileBytes) return tooLarge;
  // One byte more than allowed tells a file that grew since fstat.
  std::string bytes(TIniFile::kMaxFileBytes + 1, '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(f.Fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string("it cannot be read (") + std::strerror(errno) + ")";
    if (n == 0) break;
    done += size_t(n);
  }
  if (done > TIniFile::kMaxFileBytes) return tooLarge;
  bytes.resize(done);
  xxBytes = std::move(bytes);
  return "";
}

}  // namespace

TIniFile::TIniFile(const std::string& xxFileName) : TIniFile(xxFileName, true) {}

TIniFile::TIniFile(const std::string& xxFileName, bool xxWriteThrough)
    : fileName_(xxFileName), writeThrough_(xxWriteThrough) {
  std::string bytes;
  refusal_ = ReadSettingsBytes(xxFileName, bytes, refusalCause_);
  SetText(bytes);
}

TIniFile TIniFile::OfText(const std::string& xxText) {
  TIniFile wrk("");
  wrk.SetText(xxText);
  return wrk;
}

// Lines end at CR LF, LF or CR; each keeps its own end. A byte order mark is not part of the
// first line, which may be the section's header; a write leaves it out.
void TIniFile::SetText(const std::string& xxBytes) {
  const std::string_view xxText = WithoutBOM(xxBytes);
  lines_.clear();
  size_t start = 0;
  for (size_t i = 0; i < xxText.size(); ++i) {
    const char c = xxText[i];
    if (c != '\r' && c != '\n') continue;
    const bool crlf = c == '\r' && i + 1 < xxText.size() && xxText[i + 1] == '\n';
    lines_.push_back({std::string(xxText.substr(start, i - start)), crlf ? "\r\n" : c == '\r' ? "\r" : "\n"});
    i += crlf ? 1 : 0;
    start = i + 1;
  }
  if (start < xxText.size()) lines_.push_back({std::string(xxText.substr(start)), ""});
  for (const TLine& l : lines_)
    if (*l.End) {
      newLine_ = l.End;
      break;
    }
  Reindex();
}

std::string_view TIniFile::SectionName(const TKeyAt& xxK) const {
  return std::string_view(lines_[xxK.SectionLine].Text).substr(xxK.SectionAt, xxK.SectionLength);
}

std::string_view TIniFile::KeyName(const TKeyAt& xxK) const {
  return std::string_view(lines_[xxK.Line].Text).substr(xxK.KeyAt, xxK.KeyLength);
}

void TIniFile::Reindex() {
  index_.clear();
  bool inSection = false;
  TKeyAt at{};
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i].Text;
    std::string_view name;
    if (SectionOf(line, name)) {
      inSection = true;
      at.SectionLine = i;
      at.SectionAt = size_t(name.data() - line.data());
      at.SectionLength = name.size();
      continue;
    }
    const size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    const std::string_view key = TrimView(line.substr(0, eq));
    at.Line = i;
    at.KeyAt = size_t(key.data() - line.data());
    at.KeyLength = key.size();
    index_.push_back(at);
  }
  // The lines stay in file order among equal names, so the first of each is the one kept.
  auto order = [this](const TKeyAt& a, const TKeyAt& b) {
    const int bySection = CompareText(SectionName(a), SectionName(b));
    return bySection != 0 ? bySection < 0 : CompareText(KeyName(a), KeyName(b)) < 0;
  };
  std::stable_sort(index_.begin(), index_.end(), order);
  index_.erase(std::unique(index_.begin(), index_.end(), [&](const TKeyAt& a, const TKeyAt& b) { return !order(a, b); }),
               index_.end());
}

bool TIniFile::FindKey(const std::string& xxSection, const std::string& xxKey, size_t& xxLine) const {
  const auto it = std::lower_bound(index_.begin(), index_.end(), 0, [&](const TKeyAt& k, int) {
    const int bySection = CompareText(SectionName(k), xxSection);
    return bySection != 0 ? bySection < 0 : CompareText(KeyName(k), xxKey) < 0;
  });
  if (it == index_.end() || !SameText(SectionName(*it), xxSection) || !SameText(KeyName(*it), xxKey)) return false;
  xxLine = it->Line;
  return true;
}

std::string TIniFile::Text() const {
  std::string wrk;
  for (const TLine& l : lines_) wrk += l.Text + l.End;
  return wrk;
}

std::string TIniFile::ReadString(const std::string& xxSection, const std::string& xxKey,
                                 const std::string& xxDefault) const {
  size_t i;
  if (!FindKey(xxSection, xxKey, i)) return xxDefault;
  const std::string& line = lines_[i].Text;
  return std::string(TrimView(std::string_view(line).substr(line.find('=') + 1)));
}

int TIniFile::ReadInteger(const std::string& xxSection, const std::string& xxKey, int xxDefault) const {
  int v;
  return TryStrToInt(ReadString(xxSection, xxKey, ""), v) ? v : xxDefault;
}

bool TIniFile::ReadBool(const std::string& xxSection, const std::string& xxKey, bool xxDefault) const {
  return ReadInteger(xxSection, xxKey, xxDefault ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& xxSection, const std::string& xxKey, double xxDefault) const {
  double v;
  return TryStrToFloat(ReadString(xxSection, xxKey, ""), v) ? v : xxDefault;
}

// A file that is there but was not read must not be replaced by one holding only these keys.
void TIniFile::CheckWritable() const {
  if (!refusal_.empty()) throw EWriteError(fileName_, refusalCause_, refusal_);
}

void TIniFile::Save() {
  CheckWritable();
  WriteFileSafely(fileName_, Text());
}

void TIniFile::WriteString(const std::string& xxSection, const std::string& xxKey, const std::string& xxValue) {
  if (writeThrough_) CheckWritable();
  std::vector<TLine> old = lines_;
  const std::string line = xxKey + "=" + xxValue;
  size_t i;
  if (FindKey(xxSection, xxKey, i)) {
    lines_[i].Text = line;
  } else {
    // After the last non-blank line of the section, or a new section at the end.
    bool inSection = false;
    size_t insertAt = lines_.size();
    bool found = false;
    for (size_t k = 0; k < lines_.size(); ++k) {
      std::string_view name;
      if (SectionOf(lines_[k].Text, name)) {
        if (inSection) break;
        inSection = SameText(name, xxSection);
        if (inSection) found = true, insertAt = k + 1;
      } else if (inSection && !TrimView(lines_[k].Text).empty()) {
        insertAt = k + 1;
      }
    }
    std::vector<TLine> added;
    if (!found) added.push_back({"[" + xxSection + "]", newLine_});
    added.push_back({line, newLine_});
    // A last line without an end gets one before a line follows it.
    if (insertAt > 0 && !*lines_[insertAt - 1].End) lines_[insertAt - 1].End = newLine_;
    lines_.insert(lines_.begin() + long(insertAt), added.begin(), added.end());
  }
  if (writeThrough_) {
    try {
      Save();
    } catch (...) {
      lines_ = std::move(old);
      throw;
    }
  } else {
    changed_ = true;
  }
  Reindex();
}

void TIniFile::UpdateFile() {
  if (!changed_) return;
  Save();
  changed_ = false;
}

void TIniFile::WriteInteger(const std::string& xxSection, const std::string& xxKey, int xxValue) {
  WriteString(xxSection, xxKey, IntToStr(xxValue));
}

void TIniFile::WriteBool(const std::string& xxSection, const std::string& xxKey, bool xxValue) {
  WriteString(xxSection, xxKey, xxValue ? "1" : "0");
}

void TIniFile::WriteFloat(const std::string& xxSection, const std::string& xxKey, double xxValue) {
  WriteString(xxSection, xxKey, FloatToStr(xxValue, '.'));
}

}  // namespace vcl
