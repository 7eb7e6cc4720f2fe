#include "SysUtils.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vcl {

namespace fs = std::filesystem;

namespace {
std::string gExeName;
}  // namespace

std::string ExeName() {
  if (gExeName.empty()) {
    std::error_code ec;
    gExeName = fs::read_symlink("/proc/self/exe", ec).string();
  }
  return gExeName;
}

void SetExeName(const std::string& xxPath) { gExeName = xxPath; }

std::string ExtractFilePath(const std::string& xxPath) {
  size_t p = xxPath.find_last_of('/');
  return p == std::string::npos ? "" : xxPath.substr(0, p + 1);
}

std::string ExtractFileName(const std::string& xxPath) {
  size_t p = xxPath.find_last_of('/');
  return p == std::string::npos ? xxPath : xxPath.substr(p + 1);
}

bool FileExists(const std::string& xxPath) {
  std::error_code ec;
  return fs::is_regular_file(xxPath, ec);
}

bool DirectoryExists(const std::string& xxPath) {
  std::error_code ec;
  return fs::is_directory(xxPath, ec);
}

std::vector<TSearchRec> FindFiles(const std::string& xxFolder, const std::string& xxMask) {
  std::vector<TSearchRec> wrk;
  std::error_code ec;
  for (fs::directory_iterator it(xxFolder.empty() ? "." : xxFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Letter case is ignored, as the platform's file search does.
    if (fnmatch(xxMask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    std::error_code ec2;
    wrk.push_back({name, it->is_directory(ec2), !name.empty() && name[0] == '.'});
  }
  return wrk;
}

void TStringList::SetText(const std::string& xxText) {
  Strings.clear();
  std::string line;
  for (size_t i = 0; i < xxText.size(); ++i) {
    char c = xxText[i];
    if (c == '\r' || c == '\n') {
      Strings.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < xxText.size() && xxText[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) Strings.push_back(line);
}

std::string TStringList::Text() const {
  std::string wrk;
  for (const std::string& s : Strings) wrk += s + "\r\n";
  return wrk;
}

void TStringList::LoadFromFile(const std::string& xxPath) {
  std::ifstream f(xxPath, std::ios::binary);
  if (!f || DirectoryExists(xxPath)) throw std::runtime_error("Cannot open file \"" + xxPath + "\"");
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) throw std::runtime_error("Cannot read file \"" + xxPath + "\"");
  SetText(ss.str());
}

void TStringList::SaveToFile(const std::string& xxPath) const {
  std::ofstream f(xxPath, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("Cannot create file \"" + xxPath + "\"");
  f << Text();
  f.close();
  if (!f) throw std::runtime_error("Cannot write file \"" + xxPath + "\"");
}

void WriteFileSafely(const std::string& xxPath, const std::string& xxText) {
  const std::string fail = "Unable to write to " + xxPath;
  std::string tmp = xxPath + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) throw std::runtime_error(fail);
  bool ok = true;
  for (size_t done = 0; ok && done < xxText.size();) {
    ssize_t n = ::write(fd, xxText.data() + done, xxText.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) fs::permissions(tmp, fs::perms(0644), ec);
  if (ok) fs::rename(tmp, xxPath, ec), ok = !ec;
  if (!ok) {
    fs::remove(tmp, ec);
    throw std::runtime_error(fail);
  }
}

}  // namespace vcl
