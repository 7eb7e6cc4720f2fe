#include "SysUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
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

std::string ExpandFileName(const std::string& xxPath) {
  std::error_code ec;
  const fs::path p = fs::absolute(xxPath, ec);
  return ec ? xxPath : p.lexically_normal().string();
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

std::string ReadFileBytes(const std::string& xxPath, size_t xxLimit) {
  std::ifstream f(xxPath, std::ios::binary);
  if (!f || DirectoryExists(xxPath)) throw std::runtime_error("Cannot open file \"" + xxPath + "\"");
  std::string bytes(xxLimit, '\0');
  f.read(bytes.data(), std::streamsize(xxLimit));
  if (f.bad()) throw std::runtime_error("Cannot read file \"" + xxPath + "\"");
  bytes.resize(size_t(f.gcount()));
  return bytes;
}

void TStringList::SaveToFile(const std::string& xxPath) const {
  std::ofstream f(xxPath, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("Cannot create file \"" + xxPath + "\"");
  f << Text();
  f.close();
  if (!f) throw std::runtime_error("Cannot write file \"" + xxPath + "\"");
}

namespace {

// The file a path ends at, through any chain of symbolic links (a dangling last link included,
// so a link to a settings file not yet written still gets it). False for a loop.
bool FollowLinks(const fs::path& xxPath, fs::path& xxTarget) {
  fs::path p = xxPath;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) {
      xxTarget = p;
      return true;
    }
    fs::path link = fs::read_symlink(p, ec);
    if (ec) return false;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return false;
}

bool WriteAll(int xxFd, const std::string& xxText) {
  for (size_t done = 0; done < xxText.size();) {
    ssize_t n = ::write(xxFd, xxText.data() + done, xxText.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

void WriteFileSafely(const std::string& xxPath, const std::string& xxText) {
  const std::runtime_error fail("Unable to write to " + xxPath);
  fs::path target;
  if (!FollowLinks(xxPath, target)) throw fail;
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Renaming over a file asks only the folder's permission, so the file's own is checked here:
  // a settings file made read-only stays as it is.
  if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
    throw fail;

  // One fixed name: a write cut short by a crash leaves at most this file, which the next write
  // replaces.
  const std::string tmp = target.string() + ".tmp";
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
  if (fd < 0) throw fail;
  bool ok = WriteAll(fd, xxText);
  if (ok && exists) {
    // Owner first: changing it clears set-id bits that the mode then puts back. Only root can
    // give the file to another user; anyone else already owns it.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not ours to give away: the new file keeps its owner, with the old mode below.
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    throw fail;
  }
  // The rename lives in the folder: flush it too, so that after a crash the folder holds the new
  // file, not the old one or none. A folder we may not open for reading cannot be flushed; the
  // file is written all the same.
  fs::path folder = target.parent_path();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// ---- where the program keeps its files ----

// Builds that never install (the fuzzing build) do not set these.
#ifndef KORVALT_DATA_DIR
#define KORVALT_DATA_DIR "/usr/share/korvalt/dyno"
#endif
#ifndef KORVALT_BIN_DIR
#define KORVALT_BIN_DIR "/usr/bin"
#endif

std::function<bool(const std::string&)> FolderWritableHook;

namespace {

std::string gSharedDynoFolder = KORVALT_DATA_DIR;

std::string WithSlash(std::string xxPath) {
  while (xxPath.size() > 1 && xxPath.back() == '/') xxPath.pop_back();
  return xxPath == "/" ? xxPath : xxPath + "/";
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// The executable's folder, if the program keeps its files there. Root may write the installed
// program's folder, but settings and engine files do not belong in /usr/bin.
bool UseExeFolder(const std::string& xxFolder) {
  if (xxFolder.empty() || SameFolder(xxFolder, KORVALT_BIN_DIR)) return false;
  if (FolderWritableHook) return FolderWritableHook(xxFolder);
  return ::faccessat(AT_FDCWD, xxFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), else its default under the home folder. Ends in '/'.
std::string XdgFolder(const char* xxVariable, const char* xxDefault) {
  const char* v = std::getenv(xxVariable);
  return WithSlash(v && v[0] == '/' ? std::string(v) : HomeFolder() + xxDefault);
}

// Creates the missing folders of a path, private to the user as XDG asks of its base folders.
void MakeFolders(const std::string& xxPath) {
  fs::path built;
  for (const fs::path& part : fs::path(xxPath)) {
    if (part.empty()) continue;
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

// Fills a new per-user engine folder with copies of the installed files. The copies go to a side
// folder renamed into place, so an interrupted copy is started over next time, not left half done.
void SeedDynoFolder(const std::string& xxFolder) {
  const std::string seed = xxFolder.substr(0, xxFolder.size() - 1) + ".seeding";
  std::error_code ec;
  fs::remove_all(seed, ec);
  if (::mkdir(seed.c_str(), 0700) != 0) return;
  const std::string shared = WithSlash(SharedDynoFolder());
  bool ok = true;
  for (const TSearchRec& f : FindFiles(shared, "*.dynodata")) {
    if (f.Directory) continue;
    ok = fs::copy_file(shared + f.Name, seed + "/" + f.Name, ec) && !ec;
    if (!ok) break;
  }
  if (!ok || ::rename(seed.c_str(), xxFolder.substr(0, xxFolder.size() - 1).c_str()) != 0)
    fs::remove_all(seed, ec);
}

}  // namespace

std::string SharedDynoFolder() { return gSharedDynoFolder; }

void SetSharedDynoFolder(const std::string& xxPath) { gSharedDynoFolder = xxPath; }

std::string SettingsFolder() {
  const std::string exe = ExtractFilePath(ExeName());
  if (UseExeFolder(exe)) return exe;
  const std::string folder = XdgFolder("XDG_CONFIG_HOME", "/.config") + "korvalt/";
  MakeFolders(folder);
  return folder;
}

std::string DynoFolder() {
  const std::string exe = ExtractFilePath(ExeName());
  if (UseExeFolder(exe)) return exe;
  const std::string base = XdgFolder("XDG_DATA_HOME", "/.local/share") + "korvalt/";
  const std::string folder = base + "dyno/";
  if (!DirectoryExists(folder)) {
    MakeFolders(base);
    SeedDynoFolder(folder);
  }
  return folder;
}

}  // namespace vcl
