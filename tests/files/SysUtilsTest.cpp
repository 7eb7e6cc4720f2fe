#include "files/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Fixture.h"

using namespace vcl;

TEST(TStringList, ReadsEveryLineEndAndWritesCrLf) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd");
  EXPECT_EQ(l.Strings, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  l.SetText("x\r\n\r\ny\r\n");
  EXPECT_EQ(l.Strings, (std::vector<std::string>{"x", "", "y"}));
}

TEST(TStringList, LoadingAMissingFileNamesItAndTheCause) {
  TStringList l;
  try {
    l.LoadFromFile("/nonexistent/folder/x.dynodata");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"/nonexistent/folder/x.dynodata\": No such file or directory");
  }
}

TEST(ReadFileBytes, ReadsTheBytesAsStoredUpToTheLimit) {
  TempFolder folder;
  const std::string bytes("a\r\nb\0\xff\rc", 8);
  folder.Write("f.csv", bytes);
  EXPECT_EQ(ReadFileBytes(folder.File("f.csv"), 100), bytes);
  EXPECT_EQ(ReadFileBytes(folder.File("f.csv"), 3), "a\r\n");
  folder.Write("empty.csv", "");
  EXPECT_EQ(ReadFileBytes(folder.File("empty.csv"), 100), "");
}

TEST(ReadFileBytes, AGoneFileOrAFolderIsAnErrorNamingItAndTheCause) {
  TempFolder folder;
  const std::pair<std::string, std::string> cases[] = {{folder.File("gone.csv"), "No such file or directory"},
                                                       {folder.Path, "Is a directory"}};
  for (const auto& [path, cause] : cases) {
    try {
      ReadFileBytes(path, 100);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\": " + cause);
    }
  }
}

TEST(FindFiles, MasksMatchWhateverTheLetterCase) {
  TempFolder folder;
  for (const char* name : {"a.dynodata", "Upper.DYNODATA", "Mixed.DynoData", "b.dynodata.bak", "notes.txt", ".dot.DynoData"})
    folder.Write(name, "");
  struct TMaskCase {
    const char* Mask;
    std::vector<std::string> Names;  // sorted
  };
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
      EXPECT_EQ(r.Hidden, r.Name[0] == '.') << r.Name;
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.Names) << c.Mask;
  }
}
