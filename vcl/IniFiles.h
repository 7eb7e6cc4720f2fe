// The settings file: "[section]" headers and key=value lines with CR LF ends. Every write
// rewrites the file through a temporary file, keeping every other line as it was.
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

  // Each write is on disk when it returns; a failure throws "Unable to write to <file>".
  void WriteString(const std::string& xxSection, const std::string& xxKey, const std::string& xxValue);
  void WriteInteger(const std::string& xxSection, const std::string& xxKey, int xxValue);
  void WriteBool(const std::string& xxSection, const std::string& xxKey, bool xxValue);
  void WriteFloat(const std::string& xxSection, const std::string& xxKey, double xxValue);

 private:
  std::string fileName_;
  std::vector<std::string> lines_;
  bool unreadable_ = false;
  bool FindKey(const std::string& xxSection, const std::string& xxKey, size_t& xxLine) const;
};

}  // namespace vcl
