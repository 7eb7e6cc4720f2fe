// Strings, numbers and files: the one place where text becomes numbers and numbers text.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Numbers.h"

namespace vcl {

// The number and text helpers live with the model; the windows reach them here as well.
using ::Round;
using ::Trunc;
using ::RoundToInt;
using ::Trim;
using ::WithoutBOM;
using ::UpperCase;
using ::IntToStr;
using ::TryParseDecimal;
using ::DecimalSeparator;
using ::SetDecimalSeparator;
using ::TryStrToFloat;
using ::TryStrToInt;
using ::FloatToStrF;
using ::FloatToStr;

// The running program's full path; tests point it into a temporary folder.
std::string ExeName();
void SetExeName(const std::string& xxPath);
std::string ExtractFilePath(const std::string& xxPath);  // up to and including the last separator
std::string ExtractFileName(const std::string& xxPath);
// xxPath from the root: a relative path is taken from the working folder; "." and ".." are
// resolved by name, links are not followed.
std::string ExpandFileName(const std::string& xxPath);
bool FileExists(const std::string& xxPath);  // a regular file, or a link to one
bool PathExists(const std::string& xxPath);  // anything: a file, a folder, a FIFO, a device
// Tells one state of a file from another: its device, inode, size and modification time, so a
// file replaced or written since is another stamp; "" when there is no file.
std::string FileStamp(const std::string& xxPath);
bool DirectoryExists(const std::string& xxPath);

// Holds xxFolder for one writer among the programs that take it so: each read-change-write of a
// file there happens whole, between another's. Waits at most xxWaitMs for a holder that hangs,
// then goes on without; a folder that cannot be opened is not held.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& xxFolder, int xxWaitMs = 2000);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// One entry of a directory search.
struct TSearchRec {
  std::string Name;
  bool Directory = false;
  bool Hidden = false;  // a dot-name
};
// Entries of xxFolder whose names match xxMask ("*" and "?" wildcards, letter case ignored), in
// the order the file system gives them; "." and ".." are left out.
std::vector<TSearchRec> FindFiles(const std::string& xxFolder, const std::string& xxMask);

// Ordered lines of text; files are read with CR LF, LF or CR line ends and written with CR LF.
class TStringList {
 public:
  std::vector<std::string> Strings;
  int Count() const { return int(Strings.size()); }
  void Add(const std::string& s) { Strings.push_back(s); }
  void Clear() { Strings.clear(); }
  const std::string& operator[](int i) const { return Strings[i]; }
  void SetText(const std::string& xxBytes);  // a UTF-8 byte order mark is skipped
  std::string Text() const;  // every line followed by CR LF
  void LoadFromFile(const std::string& xxPath);  // throws naming the file and the OS's reason
};

// The file's bytes as stored, at most xxLimit of them, so a huge file is not read whole. Throws
// "Cannot open file \"<path>\": <the OS's reason>" (a gone file), with ": it is a folder" (a FIFO,
// a device) after it for what is not a regular file, or "Cannot read file \"<path>\": <reason>".
std::string ReadFileBytes(const std::string& xxPath, size_t xxLimit);

// Why a file could not be written.
enum class TWriteCause { ReadOnlyFile, Directory, NotAFile, DiskFull, FolderMissing, FolderNotWritable, Unreadable, System };

// A failed write: what() is "Unable to write to <path>: <Reason>"; Reason says why in words
// ("the disk is full"), or is the operating system's own text.
class EWriteError : public std::runtime_error {
 public:
  EWriteError(const std::string& xxPath, TWriteCause xxCause, const std::string& xxReason);
  std::string Path;
  TWriteCause Cause;
  std::string Reason;
};

// The cause of a failed write as errno tells it, with its words.
EWriteError WriteErrorOf(const std::string& xxPath, int xxErrno);

// Writes xxText to xxPath through a temporary file of its own ("<file>.tmp-XXXXXX", created
// exclusively) in the same folder, renamed over the old file, so a failed write leaves the old
// file whole and two writers never share one; the file and then the folder are flushed before it
// returns. A symbolic link is written through to its target and stays a link; the file keeps its
// permission bits. A file without write permission is left alone, even by root. Temporary files
// of this program that a killed run left there are removed once they are an hour old. Throws
// EWriteError.
void WriteFileSafely(const std::string& xxPath, const std::string& xxText);

// Tests set it to make the bytes of a write fail with an errno (ENOSPC for a full disk) where no
// small file system can be mounted; unset or 0, the write goes through.
extern std::function<int(const std::string& xxPath)> WriteFaultHook;

// How many of this user's windows of the program opened before this one and are still open (0 to
// 9): the first free of ten places, held until the program ends.
int TakeWindowPlace();

// Where the program keeps its files, each ending in '/'. The executable's folder while the user
// may write it (a build or an unpacked copy), unless it is the installed program's folder;
// otherwise the per-user folders, created when missing:
//   SettingsFolder(): $XDG_CONFIG_HOME/korvalt/ (default ~/.config/korvalt/)
//   DynoFolder():     $XDG_DATA_HOME/korvalt/dyno/ (default ~/.local/share/korvalt/dyno/), which
//                     starts as a copy of the installed engine files (SharedDynoFolder()).
std::string SettingsFolder();
std::string DynoFolder();

// The installed engine files, from the install prefix; tests point it into a temporary folder.
std::string SharedDynoFolder();
void SetSharedDynoFolder(const std::string& xxPath);

// Whether the user may write a folder; unset, access(W_OK). Tests set it, since root may
// write anywhere.
extern std::function<bool(const std::string&)> FolderWritableHook;

}  // namespace vcl
