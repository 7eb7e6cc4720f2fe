// The build's copy of the engine files beside the executable: only missing files and files
// newer in dyno/data go over, so what the maintainer saved there survives a build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Fixture.h"

namespace {

// Runs the build's copy step from xxFolder/src to xxFolder/dest; its exit status.
int RunCopy(const TempFolder& xxFolder) {
  const std::string lclCommand = std::string("'") + KORVALT_CMAKE + "' -DSOURCE='" + xxFolder.File("src") + "' -DDEST='" +
                                 xxFolder.File("dest") + "' -P '" + KORVALT_SOURCE_DIR +
                                 "/tools/CopyNewerFiles.cmake' >'" + xxFolder.File("out.txt") + "' 2>&1";
  return std::system(lclCommand.c_str());
}

}  // namespace

TEST(CopyNewerFiles, CopiesMissingAndNewerFilesAndKeepsTheMaintainersEdits) {
  TempFolder f;
  fs::create_directory(f.File("src"));
  fs::create_directory(f.File("dest"));
  const auto t0 = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(48));
  const auto hour = std::chrono::hours(1);
  struct TCopyCase {
    const char* Name;
    const char* Dest;  // nullptr: no copy beside the executable yet
    int DestHours;     // its time, in hours after the source's
    const char* After;
  };
  const TCopyCase zzCases[] = {
      {"missing.dynodata", nullptr, 0, "shipped"},
      {"older there.dynodata", "old copy", -1, "shipped"},
      {"edited.dynodata", "maintainer's edit", 1, "maintainer's edit"},
      {"same time.dynodata", "same time", 0, "same time"},
  };
  for (const TCopyCase& c : zzCases) {
    f.Write(std::string("src/") + c.Name, "shipped");
    fs::last_write_time(f.File(std::string("src/") + c.Name), t0);
    if (!c.Dest) continue;
    f.Write(std::string("dest/") + c.Name, c.Dest);
    fs::last_write_time(f.File(std::string("dest/") + c.Name), t0 + c.DestHours * hour);
  }
  f.Write("dest/only there.dynodata", "saved as new");
  f.Write("src/notes.txt", "not an engine");

  ASSERT_EQ(RunCopy(f), 0) << f.Read("out.txt");
  for (const TCopyCase& c : zzCases) EXPECT_EQ(f.Read(std::string("dest/") + c.Name), c.After) << c.Name;
  EXPECT_EQ(f.Read("dest/only there.dynodata"), "saved as new");
  EXPECT_FALSE(fs::exists(f.File("dest/notes.txt")));
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(fs::last_write_time(f.File("dest/missing.dynodata")) - t0).count(), 0)
      << "a copy keeps its source's time";

  // The next build leaves its own copies alone, and an edit made after it survives it.
  f.Write("dest/missing.dynodata", "edited after the build");
  ASSERT_EQ(RunCopy(f), 0) << f.Read("out.txt");
  EXPECT_EQ(f.Read("dest/missing.dynodata"), "edited after the build");
  EXPECT_EQ(f.Read("dest/older there.dynodata"), "shipped");

  // A newer file in the source goes over the edit.
  fs::last_write_time(f.File("src/edited.dynodata"), fs::file_time_type::clock::now() + hour);
  ASSERT_EQ(RunCopy(f), 0) << f.Read("out.txt");
  EXPECT_EQ(f.Read("dest/edited.dynodata"), "shipped");
}
