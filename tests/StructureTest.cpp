// The folders depend on each other downward only: model <- files <- engines, canvas <- graphs,
// controls <- dyno, picklists <- app. A check of the include lines, so that a cycle or a Qt
// include in the model fails here. The canvas stays apart from the controls, so that
// korvalt-render runs without the widget toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

const std::vector<std::string> kFolders = {"model",    "files", "engines",   "canvas", "graphs",
                                           "controls", "dyno",  "picklists", "app"};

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
  for (const auto& [folder, files] : i.Qt)
    EXPECT_TRUE(folder == "canvas" || folder == "controls") << files.front() << " includes Qt";
  const std::map<std::string, std::set<std::string>> allowed = {
      {"files", {"model"}},
      {"engines", {"model", "files"}},
      {"canvas", {"model", "files"}},
      {"graphs", {"model", "files", "canvas"}},
      {"controls", {"model", "files", "canvas"}},
      {"dyno", {"model", "files", "engines", "canvas", "graphs", "controls"}},
      {"picklists", {"model", "files", "canvas", "controls"}},
      {"app", {"model", "files", "engines", "canvas", "graphs", "controls", "dyno", "picklists"}},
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

namespace {

// The project headers a file includes, as written ("controls/Controls.h", or "Controls.h" beside it).
std::vector<std::string> ProjectIncludes(const std::string& xxPath) {
  std::vector<std::string> wrk;
  std::ifstream f(std::string(KORVALT_SOURCE_DIR) + "/" + xxPath);
  EXPECT_TRUE(f) << xxPath;
  const std::regex include("#include \"([^\"]+)\"");
  std::string line;
  while (std::getline(f, line)) {
    std::smatch m;
    if (std::regex_search(line, m, include)) wrk.push_back(m[1]);
  }
  return wrk;
}

bool Names(const std::vector<std::string>& xxIncludes, const std::string& xxHeader) {
  return std::any_of(xxIncludes.begin(), xxIncludes.end(), [&](const std::string& i) {
    return i == xxHeader || i.ends_with("/" + xxHeader);
  });
}

std::string ReadBinary(const std::string& xxPath) {
  std::ifstream f(xxPath, std::ios::binary);
  EXPECT_TRUE(f) << xxPath;
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(Structure, TheGraphsTheCanvasAndTheEngineTableIncludeNoControls) {
  std::vector<std::string> files;
  for (const char* folder : {"engines", "files", "canvas", "graphs"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(KORVALT_SOURCE_DIR) + "/" + folder))
      files.push_back(std::string(folder) + "/" + e.path().filename().string());
  for (const std::string& file : files) EXPECT_FALSE(Names(ProjectIncludes(file), "Controls.h")) << file;
  // The engine table is plain C++ over the model and the file helpers.
  for (const std::string& i : ProjectIncludes("engines/KorvaltRawData.h"))
    EXPECT_TRUE(i.starts_with("model/") || i == "files/SysUtils.h") << "engines/KorvaltRawData.h includes " << i;
}

// The dynamic section names every shared library a program needs.
TEST(Structure, TheRendererNeedsNoWidgetsButTheWindowsDo) {
  const std::string render = ReadBinary(KORVALT_RENDER), windows = ReadBinary(KORVALT_EXE);
  EXPECT_EQ(render.find("libQt6Widgets.so"), std::string::npos);
  EXPECT_NE(render.find("libQt6Gui.so"), std::string::npos) << "pictures need Qt Gui";
  EXPECT_NE(windows.find("libQt6Widgets.so"), std::string::npos);
}
