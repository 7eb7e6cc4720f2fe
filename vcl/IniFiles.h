// The settings file: "[section]" headers and key=value lines with CR LF ends. A write rewrites
// the whole file through a temporary file, keeping every other line as it was.
#pragma once
#include <string>
#include <vector>

namespace vcl {

class TIniFile {
 public:
  explicit TIniFile(const std::string& xxFileName);  // a missing or unreadable file reads as empty
  // Settings text read as a file would be, for readers that have no file.
  static TIniFile OfText(const std::string& xxText);

  std::string ReadString(const std::string& xxSection, const std::string& xxKey, const std::string& xxDefault) const;
  int ReadInteger(const std::string& xxSection, const std::string& xxKey, int xxDefault) const;
  bool ReadBool(const std::string& xxSection, const std::string& xxKey, bool xxDefault) const;
  double ReadFloat(const std::string& xxSection, const std::string& xxKey, double xxDefault) const;

  // On a TIniFile each write is on disk when it returns; a failure throws "Unable to write to
  // <file>" and changes nothing. On a TMemIniFile the writes change the lines in memory only.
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
  std::string fileName_;
  std::vector<std::string> lines_;
  bool unreadable_ = false;
  bool writeThrough_ = true;
  bool changed_ = false;
  bool FindKey(const std::string& xxSection, const std::string& xxKey, size_t& xxLine) const;
};

// Several keys in one write of the file: the writes change the lines in memory and UpdateFile()
// writes the whole file once, byte for byte as the same writes on a TIniFile leave it. Nothing is
// written unless UpdateFile() is called.
class TMemIniFile : public TIniFile {
 public:
  explicit TMemIniFile(const std::string& xxFileName) : TIniFile(xxFileName, false) {}
};

}  // namespace vcl
