// Every seed of the fuzzers and every input that once failed goes through the same code again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/FuzzTargets.h"

namespace {

// Reads each regular file in the folder whole, as raw bytes, hands them to the target and adds one
// to xxCount, which the caller shares across both of a target's folders.
void RunFolder(const std::string& xxFolder, const std::function<void(const std::string&)>& xxTarget, int& xxCount) {
  // With an error code, a missing folder yields no entries instead of throwing, so the seed check
  // below reports it.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(xxFolder, ec)) {
    // A folder holding only ".keep" counts as empty.
    if (!e.is_regular_file() || e.path().filename() == ".keep") continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    // Any failure inside the target names the input's file.
    SCOPED_TRACE(e.path().string());
    xxTarget(ss.str());
    ++xxCount;
  }
}

}  // namespace

TEST(FuzzInputs, SeedsAndFormerFailuresRunCleanly) {
  struct Target {
    const char* name;
    std::function<void(const std::string&)> run;
  } targets[] = {{"Settings", FuzzSettings}, {"DynoLine", FuzzDynoLine}, {"Library", FuzzLibrary},
                 {"PickItems", FuzzPickItems}, {"Memo", FuzzMemo},
                 {"EngineCurve", FuzzEngineCurve}, {"Builder", FuzzBuilder}, {"Canvas", FuzzCanvas},
                 {"Paint", FuzzPaint}, {"MemoText", FuzzMemoText},
                 {"EngineFile", FuzzEngineFile}, {"TireCode", FuzzTireCode}, {"Deflate", FuzzDeflate}};
  for (const Target& t : targets) {
    // One count over both folders: a target passes the check if either folder has a file.
    int count = 0;
    for (const char* kind : {"corpus", "regressions"})
      RunFolder(std::string(KORVALT_SOURCE_DIR) + "/fuzz/" + kind + "/" + t.name, t.run, count);
    EXPECT_GT(count, 0) << t.name << " has no seed";
  }
}
