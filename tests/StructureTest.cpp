// The folders depend on each other downward only: model <- vcl <- graphs <- dyno, picklists <-
// app. A check of the include lines, so that a cycle or a Qt include in the model fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

const std::vector<std::string> kFolders = {"model", "vcl", "graphs", "dyno", "picklists", "app"};

struct TIncludes {
  std::map<std::string, std::set<std::string>> Folders;  // folder -> folders it includes
  std::map<std::string, std::vector<std::string>> Qt;    // folder -> files that include Qt
};

TIncludes Scan() {
  TIncludes wrk;
  const std::regex project("#include \"([a-z]+)/"), qt("#include <Q[A-Za-z]*>");
  for (const std::string& folder : kFolders)
    for (const auto& e : std::filesystem::directory_iterator(std::string(KORVALT_SOURCE_DIR) + "/" + folder)) {
      std::ifstream f(e.path());
      std::string line;
      while (std::getline(f, line)) {
        std::smatch m;
        if (std::regex_search(line, m, project) && m[1] != folder) wrk.Folders[folder].insert(m[1]);
        if (std::regex_search(line, qt)) wrk.Qt[folder].push_back(e.path().filename().string());
      }
    }
  return wrk;
}

// A cycle through xxFolder, by depth-first search.
bool Reaches(const TIncludes& xxI, const std::string& xxFrom, const std::string& xxTo, std::set<std::string>& xxSeen) {
  auto it = xxI.Folders.find(xxFrom);
  if (it == xxI.Folders.end()) return false;
  for (const std::string& next : it->second) {
    if (next == xxTo) return true;
    if (xxSeen.insert(next).second && Reaches(xxI, next, xxTo, xxSeen)) return true;
  }
  return false;
}

}  // namespace

TEST(Structure, TheModelIncludesOnlyItselfAndTheStandardLibrary) {
  const TIncludes i = Scan();
  EXPECT_EQ(i.Folders.count("model"), 0u) << "model includes another folder";
  EXPECT_EQ(i.Qt.count("model"), 0u) << "model includes Qt";
}

TEST(Structure, OnlyTheLayerIncludesQtAndNoFolderIncludesOneAboveIt) {
  const TIncludes i = Scan();
  for (const auto& [folder, files] : i.Qt) EXPECT_EQ(folder, "vcl") << files.front() << " includes Qt";
  const std::map<std::string, std::set<std::string>> allowed = {
      {"vcl", {"model"}},
      {"graphs", {"model", "vcl"}},
      {"dyno", {"model", "vcl", "graphs"}},
      {"picklists", {"model", "vcl"}},
      {"app", {"model", "vcl", "graphs", "dyno", "picklists"}},
  };
  for (const auto& [folder, used] : i.Folders)
    for (const std::string& u : used) EXPECT_TRUE(allowed.at(folder).count(u)) << folder << " includes " << u;
}

TEST(Structure, NoFolderReachesItselfThroughItsIncludes) {
  const TIncludes i = Scan();
  for (const std::string& folder : kFolders) {
    std::set<std::string> seen;
    EXPECT_FALSE(Reaches(i, folder, folder, seen)) << folder;
  }
}
