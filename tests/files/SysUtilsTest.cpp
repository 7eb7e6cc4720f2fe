/*
 * Tests the file helpers on files in a temporary folder. TStringList splits text into lines and
 * writes them back with CR LF. ReadFileBytes and LoadFromFile read bytes and name why a path
 * cannot be opened. FindFiles matches masks whatever the letter case, and TFolderLock lets one
 * holder at a time hold a folder.
 */
#include "files/SysUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Fixture.h"

using namespace vcl;

TEST(TStringList, ReadsEveryLineEndAndWritesCrLf) {
  TStringList l;
  // CR LF, LF and a lone CR each end a line, and a last line without an end is still kept.
  l.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(l.Strings, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  // The empty line between two ends is kept as "", while the final end adds no empty entry.
  l.SetText("x\r\n\r\ny\r\n");
  EXPECT_EQ(l.Strings, (std::vector<std::string>{"x", "", "y"}));
}

TEST(TStringList, LoadingAMissingFileNamesItAndTheCause) {
  TStringList l;
  try {
    l.LoadFromFile("/nonexistent/folder/x.dynodata");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The message quotes the path and appends the system's text for the error.
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"/nonexistent/folder/x.dynodata\": No such file or directory");
  }
}

TEST(ReadFileBytes, ReadsTheBytesAsStoredUpToTheLimit) {
  TempFolder folder;
  // The length argument keeps the bytes after the NUL, which a plain literal would cut off: 8
  // bytes in all.
  const std::string bytes("a\r\nb\0\xff\rc", 8);
  folder.Write("f.csv", bytes);
  EXPECT_EQ(ReadFileBytes(folder.File("f.csv"), 100), bytes);
  // A limit of 3 gives the first three bytes, with no error for the rest.
  EXPECT_EQ(ReadFileBytes(folder.File("f.csv"), 3), "a\r\n");
  folder.Write("empty.csv", "");
  EXPECT_EQ(ReadFileBytes(folder.File("empty.csv"), 100), "");
}

TEST(ReadFileBytes, AGoneFileIsAnErrorNamingItAndTheCause) {
  TempFolder folder;
  const std::pair<std::string, std::string> cases[] = {{folder.File("gone.csv"), "No such file or directory"}};
  for (const auto& [path, cause] : cases) {
    try {
      ReadFileBytes(path, 100);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\": " + cause);
    }
  }
}

// Neither waits: a FIFO would block open() and /dev/zero never ends.
TEST(ReadFileBytes, AFifoADeviceOrAFolderIsNamedForWhatItIs) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("engine.fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder.File("zero.csv"));
  const struct {
    std::string path;
    const char* what;
  } cases[] = {{folder.File("engine.fifo"), "it is a FIFO, not a file"},
               {folder.File("zero.csv"), "it is a device, not a file"},
               {folder.Path, "it is a folder"}};
  // Each path goes through both readers, and both must name the same kind of entry.
  for (const auto& c : cases)
    for (bool list : {false, true}) {
      try {
        if (list) TStringList().LoadFromFile(c.path);
        else ReadFileBytes(c.path, 100);
        ADD_FAILURE() << "no error for " << c.path;
      } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), "Cannot open file \"" + c.path + "\": " + c.what);
      }
    }
}

TEST(TStringList, SkipsAByteOrderMark) {
  TStringList l;
  l.SetText("\xEF\xBB\xBF* engine\r\n1000 50 200\r\n");
  EXPECT_EQ(l.Strings, (std::vector<std::string>{"* engine", "1000 50 200"}));
}

TEST(FindFiles, MasksMatchWhateverTheLetterCase) {
  TempFolder folder;
  for (const char* name : {"a.dynodata", "Upper.DYNODATA", "Mixed.DynoData", "b.dynodata.bak", "notes.txt", ".dot.DynoData"})
    folder.Write(name, "");
  struct TMaskCase {
    const char* Mask;
    std::vector<std::string> Names;  // sorted
  };
  // "*" also matches a leading dot, so ".dot.DynoData" is found; a mask must match the whole name,
  // so "b.dynodata.bak" never is.
  const TMaskCase zzCases[] = {
      {"*.dynodata", {".dot.DynoData", "Mixed.DynoData", "Upper.DYNODATA", "a.dynodata"}},
      {"*.DYNODATA", {".dot.DynoData", "Mixed.DynoData", "Upper.DYNODATA", "a.dynodata"}},
      {"?.dYnOdAtA", {"a.dynodata"}},
      {"u*", {"Upper.DYNODATA"}},
      {"*.TXT", {"notes.txt"}},
      {"*.dyno", {}},
  };
  for (const TMaskCase& c : zzCases) {
    std::vector<std::string> found;
    for (const TSearchRec& r : FindFiles(folder.Path, c.Mask)) {
      found.push_back(r.Name);
      // Hidden must be set exactly for names that start with a dot.
      EXPECT_EQ(r.Hidden, r.Name[0] == '.') << r.Name;
    }
    // Sorted so the comparison does not depend on the order FindFiles returns.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.Names) << c.Mask;
  }
}

// One holder at a time; one that hangs is waited for only so long, and a missing folder is no
// reason to stop a write.
TEST(TFolderLock, HoldsTheFolderForOneHolderAtATime) {
  TempFolder dir;
  {
    const TFolderLock first(dir.Path);
    ASSERT_TRUE(first.Held());
    const TFolderLock second(dir.Path, 30);
    // A second lock on the same folder in the same process is refused while the first lives.
    EXPECT_FALSE(second.Held()) << "the first still holds it";
    std::filesystem::create_directory(dir.File("sub"));
    const TFolderLock other(dir.File("sub"), 30);
    EXPECT_TRUE(other.Held()) << "another folder is free";
  }
  // The first lock's scope has ended, so a lock with a wait of 0 gets the folder.
  EXPECT_TRUE(TFolderLock(dir.Path, 0).Held()) << "let go with its holder";
  // A missing folder gives a lock that is not held, rather than an error.
  EXPECT_FALSE(TFolderLock(dir.File("missing"), 0).Held());
}
