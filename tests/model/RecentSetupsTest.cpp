// File > Recent Setups as the settings file keeps it: newest first, at most eight, no twice.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "model/RecentSetups.h"

namespace {

using TList = std::vector<std::string>;

// The lambda holds the map by reference, so the map must outlive it; a key not in the map reads as
// an empty string.
TSettingsLookup LookupIn(const std::map<std::string, std::string>& xxFile) {
  return [&xxFile](const std::string& k) {
    const auto it = xxFile.find(k);
    return it == xxFile.end() ? std::string() : it->second;
  };
}

// Paths for the numbers xxFrom to xxTo, both included, so Numbered(1, 8) is a full list of eight.
TList Numbered(int xxFrom, int xxTo) {
  TList wrk;
  for (int i = xxFrom; i <= xxTo; ++i) wrk.push_back("/cars/" + std::to_string(i) + ".korvalt");
  return wrk;
}

// Adding drops any earlier copy, puts the path first and cuts to eight. So re-adding the eighth
// moves it up and all eight remain.
TEST(RecentSetups, ANewOneGoesFirstAndTheOldestFallsOff) {
  const struct {
    const char* What;
    TList Before;
    std::string Added;
    TList After;
  } cases[] = {
      {"into an empty list", {}, "/a.korvalt", {"/a.korvalt"}},
      {"before the others", {"/a.korvalt", "/b.korvalt"}, "/c.korvalt", {"/c.korvalt", "/a.korvalt", "/b.korvalt"}},
      {"listed already: moved up", {"/a.korvalt", "/b.korvalt", "/c.korvalt"}, "/b.korvalt",
       {"/b.korvalt", "/a.korvalt", "/c.korvalt"}},
      {"first already: unchanged", {"/a.korvalt", "/b.korvalt"}, "/a.korvalt", {"/a.korvalt", "/b.korvalt"}},
      {"onto eight: the oldest goes", Numbered(1, 8), "/new.korvalt", [] {
         TList l = Numbered(1, 7);
         l.insert(l.begin(), "/new.korvalt");
         return l;
       }()},
      {"the eighth again: nothing lost", Numbered(1, 8), "/cars/8.korvalt", [] {
         TList l = Numbered(1, 7);
         l.insert(l.begin(), "/cars/8.korvalt");
         return l;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(WithRecentSetup(c.Before, c.Added), c.After) << c.What;
}

// Removal keeps the others in their order, and a path not listed leaves the list as it was.
TEST(RecentSetups, TakenOffWithoutMovingTheOthers) {
  EXPECT_EQ(WithoutRecentSetup({"/a", "/b", "/c"}, "/b"), (TList{"/a", "/c"}));
  EXPECT_EQ(WithoutRecentSetup({"/a", "/c"}, "/b"), (TList{"/a", "/c"})) << "one not listed";
}

TEST(RecentSetups, WrittenAndReadBackThroughTheSettingsKeys) {
  std::map<std::string, std::string> file;
  for (const TSettingText& t : RecentSetupTexts(Numbered(1, 8))) file[t.Key] = t.Text;
  EXPECT_EQ(file.size(), 8u);
  EXPECT_EQ(file.at("recent1"), "/cars/1.korvalt");
  EXPECT_EQ(ReadRecentSetups(LookupIn(file)), Numbered(1, 8));
  // A shorter list empties the keys after it.
  for (const TSettingText& t : RecentSetupTexts({"/x.korvalt"})) file[t.Key] = t.Text;
  // The one-entry list still wrote recent2, as an empty text over the old path, so no stale entry
  // reads back.
  EXPECT_EQ(file.at("recent2"), "");
  EXPECT_EQ(ReadRecentSetups(LookupIn(file)), TList{"/x.korvalt"});
}

// Reading skips an empty key and a repeated path, goes on past the missing recent4 to recent5, and
// ignores keys outside recent1 to recent8.
TEST(RecentSetups, AHandEditedListReadsAsWellAsItCan) {
  const std::map<std::string, std::string> file = {
      {"recent1", ""}, {"recent2", "/a.korvalt"}, {"recent3", "/a.korvalt"}, {"recent5", "/b.korvalt"},
      {"recent9", "/beyond.korvalt"}, {"recent0", "/before.korvalt"}};
  EXPECT_EQ(ReadRecentSetups(LookupIn(file)), (TList{"/a.korvalt", "/b.korvalt"}));
}

// A caption is an ampersand and the number, the file name without its extension, then a separator
// and the folder. Ampersands in the path are doubled so the menu shows them instead of taking them
// as mnemonics. A bare file name has no folder part.
TEST(RecentSetups, TheMenuNumbersTheItemsAndShowsTheFolder) {
  const struct {
    int I;
    std::string Path, Caption;
  } cases[] = {
      {1, "/home/me/cars/mine.korvalt", "&1 mine \xE2\x80\x94 /home/me/cars"},
      {8, "/top.korvalt", "&8 top \xE2\x80\x94 /"},
      {2, "/home/me/R&D/a&b.korvalt", "&2 a&&b \xE2\x80\x94 /home/me/R&&D"},
      {3, "plain.korvalt", "&3 plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecentSetupCaption(c.I, c.Path), c.Caption) << c.Path;
  EXPECT_LT(RecentSetupCaption(1, "/" + std::string(500, 'f') + "/" + std::string(500, 'n') + ".korvalt").size(), 120u)
      << "a long path is cut";
}

TEST(RecentSetups, KeptOutOfTheValuesAndDeclaredForTheDocs) {
  for (const TSettingDecl& d : SettingDecls()) EXPECT_NE(d.Kind, TSettingKind::Kept) << d.Name;
  ASSERT_EQ(KeptSettingDecls().size(), 2u);
  // SettingName joins the key's prefix and the suffix, as recent and 3 make recent3, and throws
  // logic_error for Final.
  EXPECT_EQ(SettingName(TSettingKey::RecentSetup, "3"), "recent3");
  EXPECT_EQ(SettingName(TSettingKey::WindowPlace, "main"), "placemain");
  EXPECT_THROW(SettingName(TSettingKey::Final, "x"), std::logic_error);
  // rfind with position 0 tests whether a key begins with recent, so the default settings must
  // write none of the recent keys.
  for (const TSettingText& t : SettingsTexts(Settings{})) EXPECT_NE(t.Key.rfind("recent", 0), 0u) << t.Key;
}

}  // namespace
