// Where the settings and the engine files live: beside a build's executable, or in the user's
// XDG folders when the program is installed where the user may not write.
#include <sys/stat.h>

#include <optional>
#include <set>

#include "AsUser.h"
#include "EnvScope.h"
#include "Fixture.h"
#include "files/IniFiles.h"
#include "files/SysUtils.h"

using namespace vcl;
using korvalt_test::AsUser;

namespace {

// Uses the error_code form, so a missing folder yields an empty set instead of throwing.
std::set<std::string> Names(const std::string& xxFolder) {
  std::set<std::string> wrk;
  std::error_code ec;
  for (fs::directory_iterator it(xxFolder, ec), end; !ec && it != end; it.increment(ec))
    wrk.insert(it->path().filename().string());
  return wrk;
}

// Permission bits only, e.g. 0700 for a folder only its owner may use.
unsigned Mode(const std::string& xxPath) { return unsigned(fs::status(xxPath).permissions()) & 0777; }

// std::set orders these names, so begin() is the B10 file and rbegin() the E30 file.
const std::set<std::string> kEngines = {"B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata",
                                        "E30 M3 1988 2302cc 192hp 170ftlb.dynodata"};

// A program in exe/, a home folder with no XDG variables, and installed engine files in shared/
// beside a note and a folder that are not engine files.
class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("HOME", dir.File("home"));
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    env.Set("XDG_DATA_HOME", std::nullopt);
    fs::create_directories(dir.File("home"));
    fs::create_directories(dir.File("exe"));
    SetExeName(dir.File("exe/korvalt"));
    // A folder carrying the engine extension, which seeding must not copy.
    fs::create_directories(dir.File("shared/old.dynodata"));
    // Each file's content includes its own name, so the copies can be told apart.
    for (const std::string& name : kEngines) dir.Write("shared/" + name, "1000 100\r\n" + name + "\r\n");
    dir.Write("shared/README.txt", "not an engine");
    SetSharedDynoFolder(dir.File("shared"));
  }
  void TearDown() override {
    FolderWritableHook = nullptr;
    // oldShared_ is initialised when the fixture is constructed, which comes before SetUp changes
    // the shared folder, so this puts back the value from before the test.
    SetSharedDynoFolder(oldShared_);
  }
  void ExeFolderReadOnly() {
    // Only the executable folder, with its trailing slash, reports unwritable; every other path
    // reports writable.
    FolderWritableHook = [this](const std::string& f) { return f != dir.File("exe/"); };
  }

  TempFolder dir;
  EnvScope env;

 private:
  std::string oldShared_ = SharedDynoFolder();
};

}  // namespace

TEST_F(Folders, AWritableExecutableFolderHoldsBoth) {
  // A writable executable folder is used for both, and nothing is made in the home folder.
  EXPECT_EQ(SettingsFolder(), dir.File("exe/"));
  EXPECT_EQ(DynoFolder(), dir.File("exe/"));
  EXPECT_EQ(Names(dir.File("home")), std::set<std::string>{}) << "nothing made in the home folder";
}

TEST_F(Folders, OtherwiseTheXdgFoldersOrTheirDefaults) {
  struct Case {
    std::optional<std::string> config, data;  // the XDG variables, relative to the test folder
    const char *settings, *dyno;               // expected, relative to the test folder
  } cases[] = {
      {std::nullopt, std::nullopt, "home/.config/korvalt/", "home/.local/share/korvalt/dyno/"},
      {"cfg", "dat", "cfg/korvalt/", "dat/korvalt/dyno/"},
      {"cfg2/", "dat2//", "cfg2/korvalt/", "dat2/korvalt/dyno/"},
      {"", "", "home/.config/korvalt/", "home/.local/share/korvalt/dyno/"},
  };
  ExeFolderReadOnly();
  // Unset or empty variables fall back to home/.config and home/.local/share, and trailing slashes
  // collapse to one, e.g. "dat2//" gives dat2/korvalt/dyno/.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // An empty case is passed as an empty variable, not as the test folder itself, to show that
    // empty counts as unset.
    env.Set("XDG_CONFIG_HOME", c.config ? std::optional(c.config->empty() ? "" : dir.File(*c.config)) : std::nullopt);
    env.Set("XDG_DATA_HOME", c.data ? std::optional(c.data->empty() ? "" : dir.File(*c.data)) : std::nullopt);
    EXPECT_EQ(SettingsFolder(), dir.File(c.settings));
    EXPECT_EQ(DynoFolder(), dir.File(c.dyno));
    // Both folders are created, and the settings folder is private to its owner.
    EXPECT_TRUE(fs::is_directory(dir.File(c.settings)));
    EXPECT_TRUE(fs::is_directory(dir.File(c.dyno)));
    EXPECT_EQ(Mode(dir.File(c.settings)), 0700u);
  }
}

TEST_F(Folders, ARelativeXdgFolderIsIgnored) {
  ExeFolderReadOnly();
  // Relative values are ignored: the defaults are used and nothing is made under the relative
  // path.
  env.Set("XDG_CONFIG_HOME", "relative/cfg");
  env.Set("XDG_DATA_HOME", "relative/dat");
  EXPECT_EQ(SettingsFolder(), dir.File("home/.config/korvalt/"));
  EXPECT_EQ(DynoFolder(), dir.File("home/.local/share/korvalt/dyno/"));
  EXPECT_FALSE(fs::exists(dir.File("relative")));
}

TEST_F(Folders, TheInstalledProgramsFolderIsNeverUsed) {
  // Root may write /usr/bin, but settings do not belong there.
  FolderWritableHook = [](const std::string&) { return true; };
  // Under the install bin folder, the executable's folder is passed over even though the hook
  // calls it writable.
  SetExeName(std::string(KORVALT_BIN_DIR) + "/korvalt");
  EXPECT_EQ(SettingsFolder(), dir.File("home/.config/korvalt/"));
}

TEST_F(Folders, TheEngineFolderStartsAsACopyOfTheInstalledFiles) {
  ExeFolderReadOnly();
  // The first call seeds the engine folder from shared/.
  const std::string dyno = DynoFolder();
  EXPECT_EQ(Names(dyno), kEngines) << "engine files only: no note, no folder";
  // The copies match the installed files byte for byte.
  for (const std::string& name : kEngines) EXPECT_EQ(dir.Read("home/.local/share/korvalt/dyno/" + name), dir.Read("shared/" + name));
  EXPECT_EQ(Names(dir.File("home/.local/share/korvalt")), std::set<std::string>{"dyno"}) << "no seeding folder left";

  // Seeded once: what the user removes stays removed, and new installed files are not pushed in.
  fs::remove(dyno + *kEngines.begin());
  dir.Write("shared/New 2024.dynodata", "1000 100\r\n");
  // The same path comes back without reseeding, so the removed file stays gone and the new one
  // stays out.
  EXPECT_EQ(DynoFolder(), dyno);
  EXPECT_EQ(Names(dyno), std::set<std::string>{*kEngines.rbegin()});
}

TEST_F(Folders, AnInterruptedCopyIsStartedOver) {
  ExeFolderReadOnly();
  // A leftover staging folder with a partial file, as a copy cut short would leave it.
  fs::create_directories(dir.File("home/.local/share/korvalt/dyno.seeding"));
  dir.Write("home/.local/share/korvalt/dyno.seeding/half.dynodata", "10");
  // Seeding starts over: the full set is copied, nothing comes from the partial copy, and the
  // staging folder is removed.
  EXPECT_EQ(Names(DynoFolder()), kEngines);
  EXPECT_EQ(Names(dir.File("home/.local/share/korvalt")), std::set<std::string>{"dyno"});
}

TEST_F(Folders, WithNoInstalledFilesTheEngineFolderStartsEmpty) {
  ExeFolderReadOnly();
  // A shared folder that does not exist.
  SetSharedDynoFolder(dir.File("not-installed"));
  const std::string dyno = DynoFolder();
  // The engine folder is still created, just empty.
  EXPECT_TRUE(fs::is_directory(dyno));
  EXPECT_EQ(Names(dyno), std::set<std::string>{});
}

TEST_F(Folders, AReadOnlyExecutableFolderAsAnOrdinaryUser) {
  // No hook: the real access() check, by a user who may not write the folder.
  const std::string settings = dir.File("home/.config/korvalt/"), dyno = dir.File("home/.local/share/korvalt/dyno/");
  // The lambda runs under AsUser and the result is expected to be ok; the next test expects a
  // thrown message in its place.
  EXPECT_EQ(AsUser(dir.Path,
                   [&] {
                     // Made read-only inside the run, so the real permission check, not a hook,
                     // sends the settings to home.
                     fs::permissions(dir.File("exe"), fs::perms(0555));
                     if (SettingsFolder() != settings) throw std::runtime_error("settings in " + SettingsFolder());
                     if (DynoFolder() != dyno) throw std::runtime_error("engines in " + DynoFolder());
                     // A real write through TIniFile, checked from outside below.
                     TIniFile(SettingsFolder() + "Korvalt.ini").WriteInteger("config", "c1ngears", 5);
                   }),
            "ok");
  EXPECT_EQ(IniValue(dir.Read("home/.config/korvalt/Korvalt.ini"), "c1ngears"), "5");
  EXPECT_EQ(Names(dyno), kEngines);
  // Nothing is written beside the executable.
  EXPECT_EQ(Names(dir.File("exe")), std::set<std::string>{});
}

TEST_F(Folders, AnUnwritableHomeGivesTheWriteErrorNotACrash) {
  const std::string ini = dir.File("home/.config/korvalt/Korvalt.ini");
  EXPECT_EQ(AsUser(dir.Path,
                   [&] {
                     fs::permissions(dir.File("exe"), fs::perms(0555));
                     // Home is read-only too, so the config folders cannot be made.
                     fs::permissions(dir.File("home"), fs::perms(0555));
                     if (SettingsFolder() != dir.File("home/.config/korvalt/")) throw std::runtime_error(SettingsFolder());
                     // Its result is unused; reaching the next step shows that it did not throw.
                     DynoFolder();
                     TIniFile(SettingsFolder() + "Korvalt.ini").WriteInteger("config", "c1ngears", 5);
                   }),
            "Unable to write to " + ini + ": the folder is missing");
  fs::permissions(dir.File("home"), fs::perms(0755));
  // Nothing, not even .config, was created in home.
  EXPECT_EQ(Names(dir.File("home")), std::set<std::string>{});
}
