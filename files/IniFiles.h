// The settings file: "[section]" headers and key=value lines, CR LF ends in a new file. A write
// rewrites the whole file through a temporary file, keeping every other line and every line end
// byte for byte as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"

namespace vcl {

class TIniFile {
 public:
  // A missing file reads as empty. So does one that is refused without being read: larger than
  // kMaxFileBytes, not a regular file (a FIFO, a device, a folder), or unreadable.
  explicit TIniFile(const std::string& xxFileName);
  static constexpr size_t kMaxFileBytes = 1 << 20;
  // Settings text read as a file would be, for readers that have no file.
  static TIniFile OfText(const std::string& xxText);

  std::string ReadString(const std::string& xxSection, const std::string& xxKey, const std::string& xxDefault) const;
  int ReadInteger(const std::string& xxSection, const std::string& xxKey, int xxDefault) const;
  bool ReadBool(const std::string& xxSection, const std::string& xxKey, bool xxDefault) const;
  double ReadFloat(const std::string& xxSection, const std::string& xxKey, double xxDefault) const;

  // Why the file was not read, "" when it was read or is missing: "it is larger than 1 MiB", "it
  // is not a regular file", ... A write never replaces such a file: it throws this reason.
  const std::string& Refusal() const { return refusal_; }

  // On a TIniFile each write is on disk when it returns; a failure throws EWriteError and changes
  // nothing. On a TMemIniFile the writes change the lines in memory only.
  void WriteString(const std::string& xxSection, const std::string& xxKey, const std::string& xxValue);
  void WriteInteger(const std::string& xxSection, const std::string& xxKey, int xxValue);
  void WriteBool(const std::string& xxSection, const std::string& xxKey, bool xxValue);
  void WriteFloat(const std::string& xxSection, const std::string& xxKey, double xxValue);

  // Writes the file once if a write has changed the lines since it was read or last written;
  // throws as a write does, keeping the changes in memory for another try.
  void UpdateFile();

 protected:
  TIniFile(const std::string& xxFileName, bool xxWriteThrough);

 private:
  struct TLine {
    std::string Text;
    const char* End;  // "\r\n", "\n", "\r", or "" for a last line without one
  };
  // Where a key's name and its section's name stand: lines and offsets, so a copy stays right.
  struct TKeyAt {
    size_t SectionLine, SectionAt, SectionLength, Line, KeyAt, KeyLength;
  };
  std::string fileName_;
  std::vector<TLine> lines_;
  const char* newLine_ = "\r\n";  // the end of lines that writes add: the file's first
  std::string refusal_;
  TWriteCause refusalCause_ = TWriteCause::Unreadable;
  bool writeThrough_ = true;
  bool changed_ = false;
  // Every key once, the first in the file, sorted by section and name without case: a read is
  // a binary search, not a scan of the lines.
  std::vector<TKeyAt> index_;
  std::string_view SectionName(const TKeyAt& xxK) const;
  std::string_view KeyName(const TKeyAt& xxK) const;
  void SetText(const std::string& xxText);
  void Reindex();
  bool FindKey(const std::string& xxSection, const std::string& xxKey, size_t& xxLine) const;
  std::string Text() const;
  void CheckWritable() const;
  void Save();
};

// Several keys in one write of the file: the writes change the lines in memory and UpdateFile()
// writes the whole file once, byte for byte as the same writes on a TIniFile leave it. Nothing is
// written unless UpdateFile() is called.
class TMemIniFile : public TIniFile {
 public:
  explicit TMemIniFile(const std::string& xxFileName) : TIniFile(xxFileName, false) {}
};

}  // namespace vcl
