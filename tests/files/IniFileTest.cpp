/*
 * Exercises the settings-file classes end to end on real files in temporary folders: TIniFile
 * reads and writes one key per call straight to disk, while TMemIniFile gathers writes in memory
 * until UpdateFile. Each test builds a starting file, runs reads or writes, and then checks the
 * result. The checks cover the bytes on disk, the text, Cause and Reason of EWriteError, the
 * file's mode, inode or link, and the names left in the folder. Several tests check that a refused
 * write leaves the old text whole and leaves no temporary file beside it. Tests that need other
 * processes fork, either to race two writers or to put a time limit on a read that could block.
 */
#include "files/IniFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include "AsUser.h"
#include "Fixture.h"
#include "support/FullDisk.h"

using namespace vcl;

namespace {

// Starting text of the failure cases; a refused write must leave exactly these bytes.
const std::string kOldText = "[config]\r\nc1ngears=6\r\n";

// Gives 0 when stat fails, so a missing file reads as inode 0; a changed inode shows the file was
// replaced by a new one rather than rewritten in place.
ino_t InodeOf(const std::string& xxPath) {
  struct stat st;
  return ::stat(xxPath.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// A new file gets CR LF line ends, the float as 4.23 and true as 1, with the keys in the order
// they were written.
TEST(TIniFile, WritesSectionAndKeysWithCrLf) {
  TempFolder dir;
  TIniFile ini(dir.File("k.ini"));
  ini.WriteInteger("config", "c1ngears", 5);
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteBool("config", "c1active", true);
  EXPECT_EQ(dir.Read("k.ini"), "[config]\r\nc1ngears=5\r\nc1gear1=4.23\r\nc1active=1\r\n");
}

// "[Config]" and "C1GEAR1" match case-insensitively, and the replaced line takes the spelling of
// the call. "foo = bar" reads as "bar" with the spaces around the sign dropped. The new key goes
// after the section's last key, ahead of the blank line that ends it.
TEST(TIniFile, ReplacesInPlaceAndKeepsOtherLines) {
  TempFolder dir;
  dir.Write("k.ini", "; a comment\n[other]\nx=1\n[Config]\nC1GEAR1=3.0\nfoo = bar\n\n[tail]\ny=2\n");
  TIniFile ini(dir.File("k.ini"));
  EXPECT_EQ(ini.ReadString("config", "foo", ""), "bar");
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteInteger("config", "c1shiftpt", 6500);
  EXPECT_EQ(dir.Read("k.ini"),
            "; a comment\n[other]\nx=1\n[Config]\nc1gear1=4.23\nfoo = bar\nc1shiftpt=6500\n\n[tail]\ny=2\n");
}

// "2" reads as true, but "yes" is no bool, so b2 gives whichever default is passed. 0x1A2C is read
// as hex: 1*4096 + 10*256 + 2*16 + 12 = 6700. An empty value falls back to the default, while
// "1,7" is still read as 1.7.
TEST(TIniFile, ReadsDefaultsForWhatDoesNotParse) {
  TempFolder dir;
  dir.Write("k.ini", "[config]\r\nb1=2\r\nb2=yes\r\ni1=0x1A2C\r\ni2=abc\r\nf1=1.7\r\nf2=\r\nf3=1,7\r\n");
  TIniFile ini(dir.File("k.ini"));
  EXPECT_TRUE(ini.ReadBool("config", "b1", false));
  EXPECT_FALSE(ini.ReadBool("config", "b2", false));
  EXPECT_TRUE(ini.ReadBool("config", "b2", true));
  EXPECT_EQ(ini.ReadInteger("config", "i1", 0), 6700);
  EXPECT_EQ(ini.ReadInteger("config", "i2", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f1", 0), 1.7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f2", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f3", 9), 1.7) << "as a comma locale wrote it";
  EXPECT_EQ(ini.ReadInteger("config", "absent", 11), 11);
  EXPECT_EQ(ini.ReadInteger("nosection", "i1", 12), 12);
}

// Notepad puts a byte order mark before "[config]": the section is read, and a write keeps every
// value of it, with a point whatever the locale.
TEST(TIniFile, AByteOrderMarkHidesNothingAndFloatsAreWrittenWithAPoint) {
  TempFolder dir;
  dir.Write("k.ini", "\xEF\xBB\xBF[config]\r\nc1gear1=3.5\r\n");
  const char old = DecimalSeparator();
  // The separator is switched before the file is opened so both the read and the write run with a
  // comma, and it is put back before the final check so later tests see the old one.
  SetDecimalSeparator(',');
  TIniFile ini(dir.File("k.ini"));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "c1gear1", 0), 3.5);
  ini.WriteFloat("config", "c1final", 3.91);
  SetDecimalSeparator(old);
  // The expected text starts at "[config]": the rewritten file carries no byte order mark.
  EXPECT_EQ(dir.Read("k.ini"), "[config]\r\nc1gear1=3.5\r\nc1final=3.91\r\n");
}

// Each case puts something at the target path that a write cannot replace. It then checks the
// message "Unable to write to <path>: <reason>", the matching Cause and Reason, the unchanged
// bytes, and that no name containing ".tmp" is left in the folder.
TEST(TIniFile, AFailedWriteNamesTheFileAndItsCauseAndLeavesTheOldOneWhole) {
  // Read-only by its mode even for root, who may write any file.
  struct Case {
    const char* name;
    std::function<void(TempFolder&)> make;  // what stands at "k.ini" and around it
    // Relative to the temporary folder; a path through a missing folder, or through a plain file,
    // must be reported as a missing folder.
    const char* path;
    TWriteCause cause;
    const char* reason;
  } cases[] = {
      {"a read-only file", [](TempFolder& d) { d.Write("k.ini", kOldText); fs::permissions(d.File("k.ini"), fs::perms(0444)); },
       "k.ini", TWriteCause::ReadOnlyFile, "the file is read-only"},
      {"read and execute only", [](TempFolder& d) { d.Write("k.ini", kOldText); fs::permissions(d.File("k.ini"), fs::perms(0555)); },
       "k.ini", TWriteCause::ReadOnlyFile, "the file is read-only"},
      {"a directory", [](TempFolder& d) { fs::create_directory(d.File("k.ini")); }, "k.ini", TWriteCause::Directory,
       "it is a directory"},
      {"a missing folder", [](TempFolder&) {}, "no/such/folder/k.ini", TWriteCause::FolderMissing, "the folder is missing"},
      {"a file for a folder", [](TempFolder& d) { d.Write("plain", ""); }, "plain/k.ini", TWriteCause::FolderMissing,
       "the folder is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    c.make(dir);
    const std::string path = dir.File(c.path);
    // Taken before the write; whatever it holds, even for a path with nothing there, must be the
    // same afterwards.
    const std::string before = dir.Read(c.path);
    TIniFile ini(path);
    try {
      ini.WriteInteger("config", "x", 1);
      // Reached only when the write returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": " + c.reason);
      EXPECT_EQ(e.Cause, c.cause);
      EXPECT_EQ(e.Reason, c.reason);
    }
    EXPECT_EQ(dir.Read(c.path), before);
    // Any name with ".tmp" in it would be a temporary file the failed write did not remove.
    for (auto& e : fs::directory_iterator(dir.Path))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
  }
}

// ---- how the file is replaced ----

namespace {

using korvalt_test::AsUser;

// fs::status follows links, so for a link this is the mode of the file it reaches.
fs::perms Mode(const std::string& xxPath) { return fs::status(xxPath).permissions(); }

// The names in a folder other than the ones given: what a write left behind.
std::vector<std::string> Leftovers(const std::string& xxFolder, std::vector<std::string> xxExpected) {
  // The order follows the directory iteration, which is unspecified; callers compare only with an
  // empty list.
  std::vector<std::string> wrk;
  for (auto& e : fs::directory_iterator(xxFolder)) {
    std::string name = e.path().filename().string();
    if (std::find(xxExpected.begin(), xxExpected.end(), name) == xxExpected.end()) wrk.push_back(name);
  }
  return wrk;
}

// Same bytes as kOldText.
const std::string kOld = "[config]\r\nc1ngears=6\r\n";

}  // namespace

// Both TIniFile and TMemIniFile must refuse, the file must keep its text and its 0444 mode, and
// nothing may be left beside it. AsUser's result is compared with the error text each write
// throws.
TEST(TIniFileWrite, AReadOnlyFileIsRefusedAndLeftAsItIs) {
  TempFolder dir;
  dir.Write("Korvalt.ini", kOld);
  fs::permissions(dir.File("Korvalt.ini"), fs::perms(0444));
  const std::string path = dir.File("Korvalt.ini");
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(path).WriteInteger("config", "c1ngears", 4); }),
            "Unable to write to " + path + ": the file is read-only");
  EXPECT_EQ(AsUser(dir.Path, [&] {
              TMemIniFile ini(path);
              ini.WriteInteger("config", "c1ngears", 4);
              ini.UpdateFile();
            }),
            "Unable to write to " + path + ": the file is read-only");
  EXPECT_EQ(dir.Read("Korvalt.ini"), kOld);
  EXPECT_EQ(Mode(path), fs::perms(0444));
  EXPECT_EQ(Leftovers(dir.Path, {"Korvalt.ini"}), std::vector<std::string>{});
}

TEST(TIniFileWrite, AReadOnlyFolderIsRefusedAndTheFileKept) {
  TempFolder dir;
  fs::create_directory(dir.File("ro"));
  dir.Write("ro/Korvalt.ini", kOld);
  const std::string path = dir.File("ro/Korvalt.ini");
  // The file itself may be written; the temporary file beside it may not be made.
  EXPECT_EQ(AsUser(dir.Path,
                   [&] {
                     // The folder is made read-only only now, after the file was written, so the
                     // file stays writable by its mode while no new name can be created beside it.
                     fs::permissions(dir.File("ro"), fs::perms(0555));
                     TIniFile(path).WriteInteger("config", "c1ngears", 4);
                   }),
            "Unable to write to " + path + ": the folder is not writable");
  // Gives the folder its write bit back; entries of a folder without it cannot be removed
  // afterwards.
  fs::permissions(dir.File("ro"), fs::perms(0755));
  EXPECT_EQ(dir.Read("ro/Korvalt.ini"), kOld);
  EXPECT_EQ(Leftovers(dir.File("ro"), {"Korvalt.ini"}), std::vector<std::string>{});
}

// The first UpdateFile must fail while the folder is read-only, and the second, once the folder is
// writable again, must still write the change: a failed update keeps what was written.
TEST(TIniFileWrite, AFailedUpdateKeepsTheChangesForAnotherTry) {
  TempFolder dir;
  fs::create_directory(dir.File("cfg"));
  const std::string path = dir.File("cfg/Korvalt.ini");
  EXPECT_EQ(AsUser(dir.Path,
                   [&] {
                     TMemIniFile ini(path);
                     ini.WriteInteger("config", "c1ngears", 4);
                     fs::permissions(dir.File("cfg"), fs::perms(0555));
                     try {
                       ini.UpdateFile();
                       // Thrown only when the update succeeded; its message differs from the
                       // expected one, so the catch rethrows it and the block does not end with
                       // "ok".
                       throw std::runtime_error("the first update went through");
                     } catch (const std::runtime_error& e) {
                       // Any other failure is rethrown, so only the expected refusal lets the
                       // block go on.
                       if (std::string(e.what()) != "Unable to write to " + path + ": the folder is not writable") throw;
                     }
                     fs::permissions(dir.File("cfg"), fs::perms(0755));
                     ini.UpdateFile();
                   }),
            "ok");
  // "cfg" starts empty, so the written file holds only the one key.
  EXPECT_EQ(dir.Read("cfg/Korvalt.ini"), "[config]\r\nc1ngears=4\r\n");
}

TEST(TIniFileWrite, WritesThroughASymbolicLinkWhichStaysALink) {
  struct Case {
    const char* link;    // Korvalt.ini points here (relative to the folder unless absolute)
    const char* target;  // the file that gets written, relative to the folder
    const char* before;  // its text before, or nullptr when missing
  } cases[] = {
      {"real/settings.ini", "real/settings.ini", "[config]\r\nc1ngears=6\r\nkeep=1\r\n"},
      {"real/missing.ini", "real/missing.ini", nullptr},  // a link to a file not yet written
      {"hop.ini", "real/settings.ini", "[config]\r\nc1ngears=6\r\nkeep=1\r\n"},  // a link to a link
  };
  // hop.ini always links to real/settings.ini, so the third case reaches the file through two
  // links.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TempFolder dir;
    fs::create_directory(dir.File("real"));
    if (c.before) dir.Write(c.target, c.before);
    fs::create_symlink("real/settings.ini", dir.File("hop.ini"));
    fs::create_symlink(c.link, dir.File("Korvalt.ini"));
    // The mode is set after the links exist and must still be 0600 on the reached file after the
    // write.
    if (c.before) fs::permissions(dir.File(c.target), fs::perms(0600));
    TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1ngears", 4);
    EXPECT_TRUE(fs::is_symlink(dir.File("Korvalt.ini")));
    // The link still holds its own relative text, so the write went to the target and did not swap
    // the link for a plain file.
    EXPECT_EQ(fs::read_symlink(dir.File("Korvalt.ini")).string(), c.link);
    EXPECT_EQ(IniValue(dir.Read(c.target), "c1ngears"), "4");
    if (c.before) {
      EXPECT_EQ(IniValue(dir.Read(c.target), "keep"), "1");
      EXPECT_EQ(Mode(dir.File(c.target)), fs::perms(0600));
    }
    // "missing.ini" is allowed because the second case creates it by the write; any other name is
    // a temporary file left behind.
    EXPECT_EQ(Leftovers(dir.File("real"), {"settings.ini", "missing.ini"}), std::vector<std::string>{});
  }
}

// One link reaches a 0444 file, so the refusal names the link's path with the read-only reason.
// loop1 and loop2 point at each other, so opening either fails with ELOOP, reported as "it cannot
// be read" followed by the system text.
TEST(TIniFileWrite, ALinkToAReadOnlyFileOrALoopIsRefused) {
  TempFolder dir;
  dir.Write("target.ini", kOld);
  fs::permissions(dir.File("target.ini"), fs::perms(0444));
  fs::create_symlink("target.ini", dir.File("Korvalt.ini"));
  fs::create_symlink("loop2.ini", dir.File("loop1.ini"));
  fs::create_symlink("loop1.ini", dir.File("loop2.ini"));
  const std::string link = dir.File("Korvalt.ini"), loop = dir.File("loop1.ini");
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(link).WriteInteger("config", "c1ngears", 4); }),
            "Unable to write to " + link + ": the file is read-only");
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(loop).WriteInteger("config", "c1ngears", 4); }),
            "Unable to write to " + loop + ": it cannot be read (" + std::strerror(ELOOP) + ")");
  EXPECT_EQ(dir.Read("target.ini"), kOld);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(TIniFileWrite, KeepsThePermissionBits) {
  // Each mode, including 0604 with read for others but not for the group, must come through the
  // write unchanged while the value changes.
  for (unsigned mode : {0600u, 0640u, 0664u, 0604u, 0660u}) {
    SCOPED_TRACE(mode);
    TempFolder dir;
    dir.Write("Korvalt.ini", kOld);
    fs::permissions(dir.File("Korvalt.ini"), fs::perms(mode));
    TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1ngears", 4);
    EXPECT_EQ(Mode(dir.File("Korvalt.ini")), fs::perms(mode));
    EXPECT_EQ(IniValue(dir.Read("Korvalt.ini"), "c1ngears"), "4");
  }
}

TEST(TIniFileWrite, ANewFileFollowsTheUmask) {
  TempFolder dir;
  // 0640 is 0666 with the 027 bits cleared: the group loses write and others lose everything. The
  // umask is process-wide, so the old one is put back right after the write.
  mode_t old = ::umask(027);
  TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1ngears", 4);
  ::umask(old);
  EXPECT_EQ(Mode(dir.File("Korvalt.ini")), fs::perms(0640));
}

// Only the first two cases may be removed: a temporary file under this file's name, bare or with a
// six-character letter-and-digit suffix, 120 minutes old. Ones 5 or 0 minutes old stay, and so do
// a link, an eight-character or underscore suffix, another base name and ".bak".
TEST(TIniFileWrite, OnlyThisProgramsOwnOldTemporaryFilesAreRemoved) {
  // What killed runs leave: temporary files under the name of this program or of its earlier
  // versions. A young one may belong to a write still running; a link or another name is not ours.
  struct Case {
    const char* name;
    int ageMinutes;
    bool asLink;
    bool removed;
  } cases[] = {
      {"Korvalt.ini.tmp-a1B2c3", 120, false, true},
      {"Korvalt.ini.tmp", 120, false, true},
      {"Korvalt.ini.tmp-a1B2c3", 5, false, false},
      {"Korvalt.ini.tmp", 0, false, false},
      {"Korvalt.ini.tmp-d4E5f6", 120, true, false},
      {"Korvalt.ini.tmp-a1B2c3d4", 120, false, false},
      {"Korvalt.ini.tmp-a1_2c3", 120, false, false},
      {"Other.ini.tmp-a1B2c3", 120, false, false},
      {"Korvalt.ini.bak", 120, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.ageMinutes) + (c.asLink ? " link" : ""));
    TempFolder dir;
    dir.Write("Korvalt.ini", kOld);
    dir.Write("victim.txt", "mine");
    // The link points at victim.txt, which must never be deleted or changed through it.
    if (c.asLink) fs::create_symlink("victim.txt", dir.File(c.name));
    else dir.Write(c.name, "[config]\r\nc1ng");
    const auto age = fs::file_time_type::clock::now() - std::chrono::minutes(c.ageMinutes);
    // For the link the age goes on its target, so the link looks old when followed; it must still
    // stay.
    if (c.asLink) fs::last_write_time(dir.File("victim.txt"), age);
    else fs::last_write_time(dir.File(c.name), age);
    TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1shiftpt", 6500);
    EXPECT_EQ(dir.Read("Korvalt.ini"), "[config]\r\nc1ngears=6\r\nc1shiftpt=6500\r\n");
    // symlink_status does not follow the link, so the link itself counts as present.
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.File(c.name))), !c.removed);
    EXPECT_EQ(dir.Read("victim.txt"), "mine");
    // The case's own name is allowed here; any other name is the write's own temporary file left
    // behind.
    EXPECT_EQ(Leftovers(dir.Path, {"Korvalt.ini", "victim.txt", c.name}), std::vector<std::string>{});
  }
}

TEST(TIniFileWrite, TwoWritersNeverShareATemporaryFile) {
  // Two programs saving the same file at once, each a key of its own, as two windows do.
  TempFolder dir;
  const std::string path = dir.File("Korvalt.ini");
  dir.Write("Korvalt.ini", kOld);
  // Each of the two children writes its own key this many times, with a new TIniFile each time.
  constexpr int kWrites = 150;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // The child reports only through its exit status: 1 if any of its writes threw. It leaves by
      // _exit, so it runs no exit handlers or static destructors of the test program.
      int failed = 0;
      for (int i = 1; i <= kWrites; ++i) {
        try {
          TIniFile(path).WriteInteger("config", w == 0 ? "first" : "second", i);
        } catch (const std::exception&) {
          ++failed;
        }
      }
      ::_exit(failed > 0 ? 1 : 0);
    }
  }
  for (pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
  }
  // The last writer of the file may have read it before the other's last write: its own key is
  // whole, the other's is one it wrote; nothing else is in the file.
  const std::string text = dir.Read("Korvalt.ini");
  TIniFile ini(path);
  const int first = ini.ReadInteger("config", "first", 0), second = ini.ReadInteger("config", "second", 0);
  // The writer whose save came last wrote its own final value, 150.
  EXPECT_TRUE(first == kWrites || second == kWrites) << text;
  EXPECT_TRUE(first >= 1 && first <= kWrites && second >= 1 && second <= kWrites) << text;
  const std::string a = "first=" + std::to_string(first) + "\r\n", b = "second=" + std::to_string(second) + "\r\n";
  // Both lines follow kOld, in either order; a torn, doubled or stray line fails the check.
  EXPECT_TRUE(text == kOld + a + b || text == kOld + b + a) << text;
  EXPECT_EQ(Leftovers(dir.Path, {"Korvalt.ini"}), std::vector<std::string>{});
}

TEST(TIniFileWrite, AFullDiskIsNamedAndTheFileKeptWhole) {
  TempFolder dir;
  FullDiskFolder disk(dir.File("full"));
  const std::string path = disk.Path + "/Korvalt.ini";
  // Written before the disk is filled, so there is a file that the later failure must keep whole.
  TIniFile(path).WriteInteger("config", "c1ngears", 6);
  disk.Fill();
  // A value long enough that the bytes cannot fit in what a full tmpfs has left.
  TMemIniFile ini(path);
  ini.WriteString("config", "note", std::string(8192, 'n'));
  try {
    ini.UpdateFile();
    ADD_FAILURE() << "the write went through";
  } catch (const EWriteError& e) {
    // The refusal must carry the DiskFull cause, not a general failure.
    EXPECT_EQ(e.Cause, TWriteCause::DiskFull);
    EXPECT_EQ(e.Reason, "the disk is full");
  }
  EXPECT_EQ(dir.Read("full/Korvalt.ini"), "[config]\r\nc1ngears=6\r\n");
  // Besides the settings file only "filler" may remain; a temporary file from the failed update
  // must not.
  EXPECT_EQ(Leftovers(disk.Path, {"Korvalt.ini", "filler"}), std::vector<std::string>{});
}

// ---- several keys in one write ----

namespace {

// One write to replay: s is used only by Str, i by Int and by Bool (nonzero is true), and f by
// Float; the other fields are ignored.
struct Write {
  const char* section;
  const char* key;
  enum { Str, Int, Bool, Float } kind;
  const char* s;
  int i;
  double f;
};

// Turns a Write into the matching call, so one list drives both TIniFile and TMemIniFile.
template <class Ini>
void Apply(Ini& xxIni, const Write& w) {
  switch (w.kind) {
    case Write::Str: xxIni.WriteString(w.section, w.key, w.s); break;
    case Write::Int: xxIni.WriteInteger(w.section, w.key, w.i); break;
    case Write::Bool: xxIni.WriteBool(w.section, w.key, w.i != 0); break;
    case Write::Float: xxIni.WriteFloat(w.section, w.key, w.f); break;
  }
}

// Keys new and old, the same key twice, a section in other case, a new section, a value unchanged.
const std::vector<Write> kWrites = {
    {"config", "c1ngears", Write::Int, "", 5, 0},      {"config", "c1gear1", Write::Float, "", 0, 4.23},
    {"Config", "C1ACTIVE", Write::Bool, "", 1, 0},     {"config", "c1gear1", Write::Float, "", 0, 3.83},
    {"graphs", "mode", Write::Str, "speed", 0, 0},     {"config", "c2tire", Write::Float, "", 0, 25.3},
    {"other", "x", Write::Int, "", 1, 0},              {"config", "c1shiftpt", Write::Int, "", 6500, 0},
};

}  // namespace

// For each start, one file gets a new TIniFile for every write and the other gets a single
// TMemIniFile with one UpdateFile; the bytes must come out equal. Before UpdateFile the batch file
// must still hold its start, while reads already see the later c1gear1 value, 3.83.
TEST(TMemIniFile, OneUpdateGivesTheFileOfSeparateWritesByteForByte) {
  const char* starts[] = {
      nullptr,  // no file yet
      "",
      "[config]\r\nc1ngears=6\r\nc1shiftpt=6500\r\n",
      "; a comment\n[other]\nx=1\n[CONFIG]\nC1GEAR1=3.0\nfoo = bar\n\n[tail]\ny=2",  // LF ends, no last end
      "[config]\rc1active=0\r\r[graphs]\rmode=torque\r",                                // CR ends
  };
  for (const char* start : starts) {
    SCOPED_TRACE(start ? start : "<none>");
    TempFolder dir;
    if (start) {
      dir.Write("separate.ini", start);
      dir.Write("batch.ini", start);
    }
    // As the main window writes today: a new TIniFile for each key.
    for (const Write& w : kWrites) {
      TIniFile ini(dir.File("separate.ini"));
      Apply(ini, w);
    }
    TMemIniFile batch(dir.File("batch.ini"));
    for (const Write& w : kWrites) Apply(batch, w);
    EXPECT_EQ(dir.Read("batch.ini"), start ? start : "") << "written before UpdateFile";
    EXPECT_EQ(batch.ReadString("config", "c1gear1", ""), "3.83") << "reads see the writes";
    batch.UpdateFile();
    EXPECT_EQ(dir.Read("batch.ini"), dir.Read("separate.ini"));
  }
}

// UpdateFile without a write leaves the file in place (same inode) and creates no missing file. A
// write of an unchanged value replaces the file with a new inode, yet keeps its LF bytes exactly.
TEST(TMemIniFile, UpdateFileWritesOnlyAfterAWrite) {
  TempFolder dir;
  const std::string odd = "[config]\nc1ngears=6\n";
  dir.Write("k.ini", odd);
  const auto inode = [&] { return InodeOf(dir.File("k.ini")); };
  const ino_t first = inode();
  TMemIniFile ini(dir.File("k.ini"));
  ini.UpdateFile();
  EXPECT_EQ(inode(), first) << "nothing to write";
  TMemIniFile none(dir.File("none.ini"));
  none.UpdateFile();
  EXPECT_FALSE(fs::exists(dir.File("none.ini")));
  // A write of the value already there still writes, as a separate write does: a new file.
  ini.WriteInteger("config", "c1ngears", 6);
  ini.UpdateFile();
  EXPECT_NE(inode(), first);
  EXPECT_EQ(dir.Read("k.ini"), odd);
  // Once written, a second update has nothing to do: the file changed behind it stays.
  dir.Write("k.ini", "changed");
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("k.ini"), "changed");
}

TEST(TMemIniFile, AnUnreadableFileIsNotReplaced) {
  TempFolder dir;
  fs::create_directory(dir.File("k.ini"));  // there, but no file to read
  TMemIniFile ini(dir.File("k.ini"));
  ini.WriteInteger("config", "x", 1);
  EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
  // The directory must still be there afterwards, not swapped for a file.
  EXPECT_TRUE(fs::is_directory(dir.File("k.ini")));
}

// ---- bytes kept ----

TEST(TIniFile, AWriteKeepsEveryLineEndAsItWas) {
  // Each case writes one key, checks the whole file, and then checks that a new TIniFile reads the
  // value back. A replaced line keeps its end, and a missing last end stays missing on replace. An
  // added line first ends the old last line with the file's LF. In the last case the added line
  // ends with a lone CR, as the first line does, not with the CR LF of the line it follows.
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file yet
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", nullptr, "c1ngears", "4", "[config]\r\nc1ngears=4\r\n"},
      {"CR LF replaced", "[config]\r\nc1ngears=6\r\n", "c1ngears", "4", "[config]\r\nc1ngears=4\r\n"},
      {"LF replaced", "[config]\nc1ngears=6\n", "c1ngears", "4", "[config]\nc1ngears=4\n"},
      {"LF added", "[config]\nc1ngears=6\n", "speedrpm", "5000", "[config]\nc1ngears=6\nspeedrpm=5000\n"},
      {"CR added", "[config]\rc1ngears=6\r", "speedrpm", "5000", "[config]\rc1ngears=6\rspeedrpm=5000\r"},
      {"LF new section", "; notes\n", "speedrpm", "5000", "; notes\n[config]\nspeedrpm=5000\n"},
      {"no last end", "[config]\nc1ngears=6", "c1ngears", "4", "[config]\nc1ngears=4"},
      {"no last end, added", "[config]\nc1ngears=6", "speedrpm", "5000", "[config]\nc1ngears=6\nspeedrpm=5000\n"},
      {"junk with lone bytes", "junk\r\r\n\n\r[config]\r\nx=1\ny=2\rz=3", "x", "5",
       "junk\r\r\n\n\r[config]\r\nx=5\ny=2\rz=3"},
      {"junk, added after", "a\rb\n[config]\nx=1\r\n\r\n[tail]\rt=1", "y", "2",
       "a\rb\n[config]\nx=1\r\ny=2\r\r\n[tail]\rt=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    if (c.before) dir.Write("k.ini", c.before);
    TIniFile(dir.File("k.ini")).WriteString("config", c.key, c.value);
    EXPECT_EQ(dir.Read("k.ini"), c.after);
    EXPECT_EQ(TIniFile(dir.File("k.ini")).ReadString("config", c.key, ""), c.value);
  }
}

// "x=0" comes before any section, so it is not in config. Of the two sections matching "config" in
// any case, only the first is read and written, and [CONFIG] keeps x=2.
TEST(TIniFile, TheFirstOfARepeatedKeyIsReadAndWritten) {
  TempFolder dir;
  dir.Write("k.ini", "x=0\r\n[config]\r\nX=1\r\n[other]\r\nx=9\r\n[CONFIG]\r\nx=2\r\n");
  TIniFile ini(dir.File("k.ini"));
  EXPECT_EQ(ini.ReadString("config", "x", ""), "1");
  EXPECT_EQ(ini.ReadString("other", "X", ""), "9");
  ini.WriteInteger("Config", "x", 3);
  EXPECT_EQ(ini.ReadString("config", "x", ""), "3");
  EXPECT_EQ(dir.Read("k.ini"), "x=0\r\n[config]\r\nx=3\r\n[other]\r\nx=9\r\n[CONFIG]\r\nx=2\r\n");
  // A key added after the first read is found by the next one.
  ini.WriteInteger("other", "y", 4);
  EXPECT_EQ(ini.ReadInteger("other", "y", 0), 4);
  EXPECT_EQ(ini.ReadString("config", "x", ""), "3") << "lines moved by the insertion";
}

// ---- settings files that are not files ----

namespace {

// Runs xxBlock in a child that is stopped after xxSeconds; returns "ok", the text of what it
// threw, or "hung".
std::string WithinSeconds(unsigned xxSeconds, const std::function<void()>& xxBlock) {
  int fds[2];
  // Without a pipe there is no way to hear back, so the block is not run.
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  // In the child, alarm's SIGALRM, left at its default action, ends the process after xxSeconds if
  // the block hangs. Otherwise the result text goes through the pipe and the child leaves by
  // _exit.
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(xxSeconds);
    std::string result = "ok";
    try {
      xxBlock();
    } catch (const std::exception& e) {
      result = e.what();
    }
    ssize_t n = ::write(fds[1], result.data(), result.size());
    ::_exit(n == ssize_t(result.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  // The parent closed its write end first, so read returns 0 once the child exits; otherwise this
  // loop would wait forever.
  std::string result;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by the alarm is reported as "hung" and one killed by another signal as "died";
  // otherwise the text that arrived through the pipe is returned.
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hung" : "died";
  return result;
}

}  // namespace

TEST(TIniFile, AFileThatIsNotASettingsFileIsRefusedUnreadAndNeverReplaced) {
  // big is the 22-byte header plus kMaxFileBytes semicolons, 22 bytes over the limit. The "1 MiB
  // exactly" case takes its first kMaxFileBytes bytes, which still begin with the header, so a
  // file exactly at the limit is read.
  const std::string big = "[config]\r\nc1ngears=4\r\n" + std::string(TIniFile::kMaxFileBytes, ';');
  struct Case {
    const char* name;
    std::function<void(TempFolder&)> make;
    const char* refusal;  // "" for a file that is read
  } cases[] = {
      {"a FIFO", [](TempFolder& d) { ::mkfifo(d.File("k.ini").c_str(), 0644); }, "it is not a regular file"},
      {"/dev/zero", [](TempFolder& d) { fs::create_symlink("/dev/zero", d.File("k.ini")); }, "it is not a regular file"},
      {"a folder", [](TempFolder& d) { fs::create_directory(d.File("k.ini")); }, "it is a directory"},
      {"over 1 MiB", [&](TempFolder& d) { d.Write("k.ini", big); }, "it is larger than 1 MiB"},
      {"1 MiB exactly", [&](TempFolder& d) { d.Write("k.ini", big.substr(0, TIniFile::kMaxFileBytes)); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    c.make(dir);
    const std::string path = dir.File("k.ini");
    const auto type = fs::symlink_status(path).type();
    // The block runs in a child with a 10-second alarm, since opening a FIFO or reading /dev/zero
    // could block. A refused file must read the default 5 and the readable one the 4 from its
    // header. A refused file must then fail both the TIniFile write, with the refusal as its
    // reason, and a TMemIniFile update.
    EXPECT_EQ(WithinSeconds(10, [&] {
                TIniFile ini(path);
                if (ini.Refusal() != c.refusal) throw std::runtime_error("refusal: " + ini.Refusal());
                const int expected = *c.refusal ? 5 : 4;
                if (ini.ReadInteger("config", "c1ngears", 5) != expected) throw std::runtime_error("wrong value read");
                // The file at the limit is only read, never written.
                if (!*c.refusal) return;
                try {
                  ini.WriteInteger("config", "c1ngears", 6);
                } catch (const EWriteError& e) {
                  if (e.Reason != c.refusal) throw std::runtime_error("write: " + e.Reason);
                  TMemIniFile mem(path);
                  mem.WriteInteger("config", "c1ngears", 6);
                  try {
                    mem.UpdateFile();
                  } catch (const EWriteError&) {
                    return;
                  }
                  throw std::runtime_error("the update went through");
                }
                throw std::runtime_error("the write went through");
              }),
              "ok");
    // symlink_status does not follow links, so the link to /dev/zero must still be a link and the
    // FIFO still a FIFO.
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    if (type == fs::file_type::regular && *c.refusal) {
      // The oversize file must keep every byte.
      EXPECT_EQ(fs::file_size(path), big.size());
    }
  }
}
