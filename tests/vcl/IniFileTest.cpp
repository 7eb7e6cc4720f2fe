/*
 * Tests TIniFile, which rewrites the file on each write, and TMemIniFile, which keeps writes in
 * memory until UpdateFile. The first group fixes the text format and how bad values read. The
 * second covers how the file is replaced: through a temporary file beside it that is never left
 * behind, with the old file whole on failure, its mode kept, links followed but kept as links, and
 * errors given as "Unable to write to" and the path. The last group checks that one TMemIniFile
 * update gives the same bytes as a run of separate writes.
 */
#include "vcl/IniFiles.h"

#include <sys/stat.h>

#include <algorithm>

#include "AsUser.h"
#include "Fixture.h"

using namespace vcl;

TEST(TIniFile, WritesSectionAndKeysWithCrLf) {
  TempFolder dir;
  TIniFile ini(dir.File("k.ini"));
  ini.WriteInteger("config", "c1ngears", 5);
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteBool("config", "c1active", true);
  // Every line, the section header included, ends in CR LF, and a true bool is written as 1.
  EXPECT_EQ(dir.Read("k.ini"), "[config]\r\nc1ngears=5\r\nc1gear1=4.23\r\nc1active=1\r\n");
}

TEST(TIniFile, ReplacesInPlaceAndKeepsOtherLines) {
  TempFolder dir;
  dir.Write("k.ini", "; a comment\n[other]\nx=1\n[Config]\nC1GEAR1=3.0\nfoo = bar\n\n[tail]\ny=2\n");
  TIniFile ini(dir.File("k.ini"));
  // Spaces around the = are not part of the value.
  EXPECT_EQ(ini.ReadString("config", "foo", ""), "bar");
  // Section and key match whatever their case: the key line is rewritten with the name as passed
  // (C1GEAR1 becomes c1gear1) while the header keeps its own case, a new key goes after the
  // section's last key and before the blank line, and every other line stays but gets CR LF.
  ini.WriteFloat("config", "c1gear1", 4.23);
  ini.WriteInteger("config", "c1shiftpt", 6500);
  EXPECT_EQ(dir.Read("k.ini"),
            "; a comment\r\n[other]\r\nx=1\r\n[Config]\r\nc1gear1=4.23\r\nfoo = bar\r\nc1shiftpt=6500\r\n\r\n"
            "[tail]\r\ny=2\r\n");
}

TEST(TIniFile, ReadsDefaultsForWhatDoesNotParse) {
  TempFolder dir;
  dir.Write("k.ini", "[config]\r\nb1=2\r\nb2=yes\r\ni1=0x1A2C\r\ni2=abc\r\nf1=1.7\r\nf2=\r\nf3=1,7\r\n");
  TIniFile ini(dir.File("k.ini"));
  // Any number other than 0 reads as true, so 2 is true; text that is no number gives back the
  // default, whichever it is.
  EXPECT_TRUE(ini.ReadBool("config", "b1", false));
  EXPECT_FALSE(ini.ReadBool("config", "b2", false));
  EXPECT_TRUE(ini.ReadBool("config", "b2", true));
  // Integers may be hexadecimal: 0x1A2C is 1·4096 + 10·256 + 2·16 + 12 = 6700.
  EXPECT_EQ(ini.ReadInteger("config", "i1", 0), 6700);
  EXPECT_EQ(ini.ReadInteger("config", "i2", 7), 7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f1", 0), 1.7);
  // An empty value and a decimal comma both fall back to the default.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f2", 9), 9);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("config", "f3", 9), 9);
  EXPECT_EQ(ini.ReadInteger("config", "absent", 11), 11);
  // A missing key and a missing section give the default alike.
  EXPECT_EQ(ini.ReadInteger("nosection", "i1", 12), 12);
}

TEST(TIniFile, AFailedWriteNamesTheFileAndLeavesTheOldOneWhole) {
  TempFolder dir;
  // A folder in place of the file: the rename over it fails, as on a read-only folder.
  fs::create_directory(dir.File("blocked.ini"));
  TIniFile blocked(dir.File("blocked.ini"));
  try {
    blocked.WriteInteger("config", "x", 1);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The message names the path exactly as it was given to the constructor.
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir.File("blocked.ini"));
  }
  TIniFile missing(dir.File("no/such/folder/k.ini"));
  // A folder that does not exist fails as well, with std::runtime_error.
  EXPECT_THROW(missing.WriteInteger("config", "x", 1), std::runtime_error);
  // Temporary files are named after the file with a further ending, as Korvalt.ini.tmp below, so
  // any name holding ".ini." is one left behind.
  for (auto& e : fs::directory_iterator(dir.Path))
    EXPECT_EQ(e.path().filename().string().find(".ini."), std::string::npos) << "temporary file left behind";
}

// ---- how the file is replaced ----

namespace {

using korvalt_test::AsUser;

// fs::status follows links, so this is the mode of the file a link resolves to.
fs::perms Mode(const std::string& xxPath) { return fs::status(xxPath).permissions(); }

// The names in a folder other than the ones given: what a write left behind.
std::vector<std::string> Leftovers(const std::string& xxFolder, std::vector<std::string> xxExpected) {
  std::vector<std::string> wrk;
  for (auto& e : fs::directory_iterator(xxFolder)) {
    std::string name = e.path().filename().string();
    // Names come in directory order, which is not fixed, so every caller compares the result only
    // with an empty list.
    if (std::find(xxExpected.begin(), xxExpected.end(), name) == xxExpected.end()) wrk.push_back(name);
  }
  return wrk;
}

// The text that each test refusing a write expects to find unchanged afterwards.
const std::string kOld = "[config]\r\nc1ngears=6\r\n";

}  // namespace

TEST(TIniFileWrite, AReadOnlyFileIsRefusedAndLeftAsItIs) {
  TempFolder dir;
  dir.Write("Korvalt.ini", kOld);
  // 0444 lets everyone read and no one write.
  fs::permissions(dir.File("Korvalt.ini"), fs::perms(0444));
  const std::string path = dir.File("Korvalt.ini");
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(path).WriteInteger("config", "c1ngears", 4); }),
            "Unable to write to " + path);
  // TMemIniFile reports the same message for the same read-only file.
  EXPECT_EQ(AsUser(dir.Path, [&] {
              TMemIniFile ini(path);
              ini.WriteInteger("config", "c1ngears", 4);
              ini.UpdateFile();
            }),
            "Unable to write to " + path);
  // After both refusals the text, the 0444 mode and the folder's contents are as before.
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
                     // The folder is made read-only inside the AsUser body while the file in it
                     // stays writable, and is opened again afterwards for the checks.
                     fs::permissions(dir.File("ro"), fs::perms(0555));
                     TIniFile(path).WriteInteger("config", "c1ngears", 4);
                   }),
            "Unable to write to " + path);
  fs::permissions(dir.File("ro"), fs::perms(0755));
  EXPECT_EQ(dir.Read("ro/Korvalt.ini"), kOld);
  EXPECT_EQ(Leftovers(dir.File("ro"), {"Korvalt.ini"}), std::vector<std::string>{});
}

TEST(TIniFileWrite, AFailedUpdateKeepsTheChangesForAnotherTry) {
  TempFolder dir;
  fs::create_directory(dir.File("cfg"));
  const std::string path = dir.File("cfg/Korvalt.ini");
  EXPECT_EQ(AsUser(dir.Path,
                   [&] {
                     TMemIniFile ini(path);
                     ini.WriteInteger("config", "c1ngears", 4);
                     // Locking the folder after the write and before UpdateFile makes only the
                     // update fail.
                     fs::permissions(dir.File("cfg"), fs::perms(0555));
                     try {
                       ini.UpdateFile();
                       throw std::runtime_error("the first update went through");
                     } catch (const std::runtime_error& e) {
                       // Only the expected refusal is swallowed; any other error, including the
                       // marker thrown when the update did not fail, reaches AsUser and replaces
                       // the "ok".
                       if (std::string(e.what()) != "Unable to write to " + path) throw;
                     }
                     fs::permissions(dir.File("cfg"), fs::perms(0755));
                     // With the folder open again this update still has the change to write, so
                     // the failed one must not have cleared it.
                     ini.UpdateFile();
                   }),
            "ok");
  EXPECT_EQ(dir.Read("cfg/Korvalt.ini"), "[config]\r\nc1ngears=4\r\n");
}

// Each case links Korvalt.ini by a relative path to a file, a missing file or a second link; the
// write must reach the final file, keep its other keys and its 0600 mode, and leave the link's
// text as it was.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TempFolder dir;
    fs::create_directory(dir.File("real"));
    if (c.before) dir.Write(c.target, c.before);
    // hop.ini is made in every case but used only by the third.
    fs::create_symlink("real/settings.ini", dir.File("hop.ini"));
    fs::create_symlink(c.link, dir.File("Korvalt.ini"));
    if (c.before) fs::permissions(dir.File(c.target), fs::perms(0600));
    TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1ngears", 4);
    EXPECT_TRUE(fs::is_symlink(dir.File("Korvalt.ini")));
    // read_symlink gives the link's stored text, so an absolute or rewritten target would show
    // here.
    EXPECT_EQ(fs::read_symlink(dir.File("Korvalt.ini")).string(), c.link);
    EXPECT_EQ(IniValue(dir.Read(c.target), "c1ngears"), "4");
    if (c.before) {
      EXPECT_EQ(IniValue(dir.Read(c.target), "keep"), "1");
      EXPECT_EQ(Mode(dir.File(c.target)), fs::perms(0600));
    }
    // missing.ini is expected in real because the second case creates it there.
    EXPECT_EQ(Leftovers(dir.File("real"), {"settings.ini", "missing.ini"}), std::vector<std::string>{});
  }
}

TEST(TIniFileWrite, ALinkToAReadOnlyFileOrALoopIsRefused) {
  TempFolder dir;
  dir.Write("target.ini", kOld);
  fs::permissions(dir.File("target.ini"), fs::perms(0444));
  fs::create_symlink("target.ini", dir.File("Korvalt.ini"));
  // loop1.ini and loop2.ini point at each other, so resolving either never ends in a file.
  fs::create_symlink("loop2.ini", dir.File("loop1.ini"));
  fs::create_symlink("loop1.ini", dir.File("loop2.ini"));
  const std::string link = dir.File("Korvalt.ini"), loop = dir.File("loop1.ini");
  // The error names the link as given, not the file it points to.
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(link).WriteInteger("config", "c1ngears", 4); }), "Unable to write to " + link);
  EXPECT_EQ(AsUser(dir.Path, [&] { TIniFile(loop).WriteInteger("config", "c1ngears", 4); }), "Unable to write to " + loop);
  EXPECT_EQ(dir.Read("target.ini"), kOld);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(TIniFileWrite, KeepsThePermissionBits) {
  // Each mode is set on the old file and must be the mode of the file after the write.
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
  mode_t old = ::umask(027);
  TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1ngears", 4);
  ::umask(old);
  // The umask is restored at once, so it touches only the one write; 0640 is what 027 leaves.
  EXPECT_EQ(Mode(dir.File("Korvalt.ini")), fs::perms(0640));
}

TEST(TIniFileWrite, AStaleTemporaryFileIsReplacedAndNothingIsLeftBehind) {
  TempFolder dir;
  dir.Write("Korvalt.ini", kOld);
  // What a crash in the middle of a write leaves: half a file under the temporary name. A link
  // there must not be followed, or the write would land in the file it points to.
  dir.Write("victim.txt", "mine");
  for (bool asLink : {false, true}) {
    SCOPED_TRACE(asLink);
    // Each pass starts from its own stale temporary file: leftover text first, then a link to
    // victim.txt.
    fs::remove(dir.File("Korvalt.ini.tmp"));
    if (asLink)
      fs::create_symlink("victim.txt", dir.File("Korvalt.ini.tmp"));
    else
      dir.Write("Korvalt.ini.tmp", "[config]\r\nc1ng");
    // A different value per pass shows each write landed: 6500, then 6000 over the same key.
    TIniFile(dir.File("Korvalt.ini")).WriteInteger("config", "c1shiftpt", asLink ? 6000 : 6500);
    EXPECT_EQ(dir.Read("Korvalt.ini"), std::string("[config]\r\nc1ngears=6\r\nc1shiftpt=") + (asLink ? "6000" : "6500") + "\r\n");
    EXPECT_EQ(Leftovers(dir.Path, {"Korvalt.ini", "victim.txt"}), std::vector<std::string>{});
    // victim.txt is unchanged, so the link at the temporary name was not written through.
    EXPECT_EQ(dir.Read("victim.txt"), "mine");
  }
}

// ---- several keys in one write ----

namespace {

// One queued write: kind picks the field used, s for strings, i for integers and for bools
// (nonzero is true), f for floats.
struct Write {
  const char* section;
  const char* key;
  enum { Str, Int, Bool, Float } kind;
  const char* s;
  int i;
  double f;
};

// Works on TIniFile and TMemIniFile alike, so both get exactly the same calls.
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

TEST(TMemIniFile, OneUpdateGivesTheFileOfSeparateWritesByteForByte) {
  const char* starts[] = {
      nullptr,  // no file yet
      "",
      "[config]\r\nc1ngears=6\r\nc1shiftpt=6500\r\n",
      "; a comment\n[other]\nx=1\n[CONFIG]\nC1GEAR1=3.0\nfoo = bar\n\n[tail]\ny=2",  // LF ends, no last end
      "[config]\rc1active=0\r\r[graphs]\rmode=torque\r",                                // CR ends
  };
  // The starts cover no file, an empty file, CR LF, LF without a final line end and bare CR; in
  // each the batch must match the separate writes byte for byte.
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
    // Writes stay in memory: until UpdateFile the file still holds the start, or reads as empty
    // where there was none.
    EXPECT_EQ(dir.Read("batch.ini"), start ? start : "") << "written before UpdateFile";
    EXPECT_EQ(batch.ReadString("config", "c1gear1", ""), "3.83") << "reads see the writes";
    batch.UpdateFile();
    EXPECT_EQ(dir.Read("batch.ini"), dir.Read("separate.ini"));
  }
}

TEST(TMemIniFile, UpdateFileWritesOnlyAfterAWrite) {
  TempFolder dir;
  const std::string odd = "[config]\nc1ngears=6\n";  // LF ends, which any write turns into CR LF
  dir.Write("k.ini", odd);
  TMemIniFile ini(dir.File("k.ini"));
  // With no write yet, UpdateFile leaves even LF line ends alone and creates no file where there
  // was none.
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("k.ini"), odd);
  TMemIniFile none(dir.File("none.ini"));
  none.UpdateFile();
  EXPECT_FALSE(fs::exists(dir.File("none.ini")));
  // A write of the value already there still writes, as a separate write does.
  ini.WriteInteger("config", "c1ngears", 6);
  // The same value written again still counts as a change, so the update rewrites the file with CR
  // LF.
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("k.ini"), "[config]\r\nc1ngears=6\r\n");
  // Once written, a second update has nothing to do: the file changed behind it stays.
  dir.Write("k.ini", odd);
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("k.ini"), odd);
}

TEST(TMemIniFile, AnUnreadableFileIsNotReplaced) {
  TempFolder dir;
  fs::create_directory(dir.File("k.ini"));  // there, but no file to read
  TMemIniFile ini(dir.File("k.ini"));
  ini.WriteInteger("config", "x", 1);
  // The update throws rather than put a file where the folder is, and the folder stays a folder.
  EXPECT_THROW(ini.UpdateFile(), std::runtime_error);
  EXPECT_TRUE(fs::is_directory(dir.File("k.ini")));
}
