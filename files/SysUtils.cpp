#include "SysUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <set>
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

bool PathExists(const std::string& xxPath) {
  std::error_code ec;
  return fs::exists(xxPath, ec);
}

std::string FileStamp(const std::string& xxPath) {
  struct stat st;
  if (::stat(xxPath.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

TFolderLock::TFolderLock(const std::string& xxFolder, int xxWaitMs) {
  fd_ = ::open(xxFolder.empty() ? "." : xxFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  for (int waited = 0;; waited += 5) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= xxWaitMs) return;
    ::usleep(5000);
  }
}

TFolderLock::~TFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

// A place is a name in the abstract socket namespace: the system lets it go when the program
// ends, however it ends, and leaves no file behind.
int TakeWindowPlace() {
  constexpr int kPlaces = 10;
  for (int k = 0; k < kPlaces; ++k) {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    const std::string name = "korvalt-window-" + std::to_string(::getuid()) + "-" + std::to_string(k);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::memcpy(at.sun_path + 1, name.data(), name.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), length) == 0) return k;  // held while the program runs
    ::close(fd);
    if (errno != EADDRINUSE) return 0;
  }
  return kPlaces - 1;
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

void TStringList::SetText(const std::string& xxBytes) {
  Strings.clear();
  const std::string_view xxText = WithoutBOM(xxBytes);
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

namespace {

// A read that failed, with the operating system's reason.
std::runtime_error ReadErrorOf(const char* xxWhat, const std::string& xxPath, int xxErrno) {
  return std::runtime_error(std::string(xxWhat) + " \"" + xxPath + "\": " + std::strerror(xxErrno != 0 ? xxErrno : EIO));
}

// Closes the file however the reading ends.
struct TOpenFile {
  int Fd;
  ~TOpenFile() {
    if (Fd >= 0) ::close(Fd);
  }
};

// A regular file opened for reading. A FIFO would block open() and a device never end a read,
// so neither is waited on: each is refused with what it is.
int OpenRegularFile(const std::string& xxPath) {
  const int fd = ::open(xxPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ReadErrorOf("Cannot open file", xxPath, errno);
  struct stat st;
  const char* what = ::fstat(fd, &st) != 0 ? "it cannot be read"
                     : S_ISDIR(st.st_mode)  ? "it is a folder"
                     : S_ISFIFO(st.st_mode) ? "it is a FIFO, not a file"
                     : !S_ISREG(st.st_mode) ? "it is a device, not a file"
                                            : nullptr;
  if (!what) return fd;
  ::close(fd);
  throw std::runtime_error("Cannot open file \"" + xxPath + "\": " + what);
}

// Up to xxLimit bytes of the file.
std::string ReadOpenFile(const std::string& xxPath, size_t xxLimit) {
  const TOpenFile f{OpenRegularFile(xxPath)};
  std::string bytes;
  char buf[65536];
  while (bytes.size() < xxLimit) {
    const ssize_t n = ::read(f.Fd, buf, std::min(sizeof buf, xxLimit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ReadErrorOf("Cannot read file", xxPath, errno);
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  return bytes;
}

}  // namespace

void TStringList::LoadFromFile(const std::string& xxPath) { SetText(ReadOpenFile(xxPath, SIZE_MAX)); }

std::string ReadFileBytes(const std::string& xxPath, size_t xxLimit) { return ReadOpenFile(xxPath, xxLimit); }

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
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

constexpr const char* kTempSuffix = ".tmp";
constexpr time_t kStaleTemporarySeconds = 3600;

// This program's temporary name for xxFile: "<file>.tmp-" and mkstemp's six letters, or the single
// "<file>.tmp" of earlier versions.
bool OwnTemporaryName(const std::string& xxName, const std::string& xxFile) {
  const std::string prefix = xxFile + kTempSuffix;
  if (xxName.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = xxName.substr(prefix.size());
  if (rest.empty()) return true;
  return rest.size() == 7 && rest[0] == '-' &&
         std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isalnum((unsigned char)c) != 0; });
}

// A killed run leaves its temporary file behind. Only ours is removed, a plain file of this user
// old enough that no running write can still own it; once per file and run.
void RemoveStaleTemporaries(const fs::path& xxTarget) {
  static std::set<std::string> swept;
  if (!swept.insert(xxTarget.string()).second) return;
  const std::string folder = xxTarget.parent_path().empty() ? "." : xxTarget.parent_path().string();
  const std::string file = xxTarget.filename().string();
  const time_t now = ::time(nullptr);
  for (const TSearchRec& f : FindFiles(folder, file + kTempSuffix + "*")) {
    const std::string path = folder + "/" + f.Name;
    struct stat st;
    if (!OwnTemporaryName(f.Name, file) || ::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime >= kStaleTemporarySeconds)
      ::unlink(path.c_str());
  }
}

// A new file gets what the umask leaves of rw-rw-rw-, as open() would give it.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Read-only by its mode even for root, who may write any file: a settings file made read-only
// stays as it is. Renaming over a file asks only the folder's permission, so this is checked here.
bool ReadOnlyFile(const fs::path& xxPath, const struct stat& xxSt) {
  return (xxSt.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, xxPath.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

std::function<int(const std::string& xxPath)> WriteFaultHook;

EWriteError::EWriteError(const std::string& xxPath, TWriteCause xxCause, const std::string& xxReason)
    : std::runtime_error("Unable to write to " + xxPath + ": " + xxReason), Path(xxPath), Cause(xxCause), Reason(xxReason) {}

EWriteError WriteErrorOf(const std::string& xxPath, int xxErrno) {
  switch (xxErrno) {
    case ENOSPC: case EDQUOT: return {xxPath, TWriteCause::DiskFull, "the disk is full"};
    case ENOENT: case ENOTDIR: return {xxPath, TWriteCause::FolderMissing, "the folder is missing"};
    case EACCES: case EPERM: case EROFS: return {xxPath, TWriteCause::FolderNotWritable, "the folder is not writable"};
    case EISDIR: return {xxPath, TWriteCause::Directory, "it is a directory"};
    default: return {xxPath, TWriteCause::System, std::strerror(xxErrno)};
  }
}

void WriteFileSafely(const std::string& xxPath, const std::string& xxText) {
  fs::path target;
  if (!FollowLinks(xxPath, target)) throw WriteErrorOf(xxPath, ELOOP);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw WriteErrorOf(xxPath, errno);
  if (exists && S_ISDIR(old.st_mode)) throw EWriteError(xxPath, TWriteCause::Directory, "it is a directory");
  if (exists && !S_ISREG(old.st_mode)) throw EWriteError(xxPath, TWriteCause::NotAFile, "it is not a regular file");
  if (exists && ReadOnlyFile(target, old)) throw EWriteError(xxPath, TWriteCause::ReadOnlyFile, "the file is read-only");
  RemoveStaleTemporaries(target);

  std::string tmp = target.string() + kTempSuffix + "-XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) throw WriteErrorOf(xxPath, errno);
  int fault = WriteFaultHook ? WriteFaultHook(xxPath) : 0;
  bool ok = fault == 0 && WriteAll(fd, xxText);
  if (ok && exists) {
    // Owner first: changing it clears set-id bits that the mode then puts back. Only root can
    // give the file to another user; anyone else already owns it.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not ours to give away: the new file keeps its owner, with the old mode below.
    }
  }
  ok = ok && ::fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok && fault == 0) fault = errno;
  if (::close(fd) != 0 && ok) ok = false, fault = errno;
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false, fault = errno;
  if (!ok) {
    ::unlink(tmp.c_str());
    throw WriteErrorOf(xxPath, fault != 0 ? fault : EIO);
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
