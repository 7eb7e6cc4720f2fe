// The settings table against the reader: every key the reader looks up is declared, and every
// declared key's text, as the writer formats it, reads back as the same value.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "model/Numbers.h"
#include "model/Settings.h"

namespace {

using TFile = std::map<std::string, std::string>;

TSettingsLookup LookupIn(const TFile& xxFile) {
  return [&xxFile](const std::string& k) {
    const auto it = xxFile.find(k);
    return it == xxFile.end() ? std::string() : it->second;
  };
}

Settings Read(const TFile& xxFile) { return ReadSettings(LookupIn(xxFile)); }

// Each declared key under the names the file holds it by: (key, configuration).
std::vector<std::pair<TSettingKey, int>> EveryKey() {
  std::vector<std::pair<TSettingKey, int>> wrk;
  for (const TSettingDecl& d : SettingDecls())
    for (int n = 1; n <= (d.PerConfiguration ? 2 : 1); ++n) wrk.push_back({d.Key, n});
  return wrk;
}

// Values away from every default and design position, each one its up-down can show.
Settings Changed() {
  Settings s;
  for (int n = 1; n <= 2; ++n) {
    Configuration& c = s.Config(n);
    c.Active = n == 2;
    c.nGears = n == 1 ? 4 : 6;
    c.ShiftPoint = 7100 + n;
    for (int k = 1; k <= kMaxGears; ++k) c.Ratios[k] = 3.5L - 0.35L * k + 0.01L * n;
    c.FinalRatio = 3.73L + 0.01L * n;
    c.TireDiam = 25.3L + 0.1L * n;
    c.Color1 = 0x123456 + n;
    c.Color2 = 0x654321 + n;
  }
  const auto car = [](double xxD) {
    return Vehicle{2800 + xxD,     0.31 + xxD / 100, 21 + xxD,    0.012 + xxD / 1000,          12 + xxD,
                   0.4 + xxD / 10, 3500 + xxD,       TDrive::All, 60 + xxD,                    0.8 + xxD / 10,
                   2.5 + xxD / 10, TShiftMode::BestShiftPoints,   0.25 + xxD / 100, true,
                   TTransmission::Automatic, 2600 + xxD, 90 + xxD,    3 + int(xxD),                false,
                   xxD == 1 ? "2024-06-30" : "2025-02-28"};
  };
  s.Vehicle1 = car(1);
  s.Vehicle2 = car(2);
  s.Vehicle2.Drive = TDrive::Front;
  s.Rollout = 0.5;
  s.Conditions = {5280, 90, 29.5, 40};
  s.SpeedRPM = 4200;
  s.MaxGraphRPM = 8300;
  s.GraphMode = GraphModeAcceleration;
  s.Units = TUnits::Metric;
  s.Engine1 = "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata";
  s.Engine2 = "/home/user/my engine.csv";
  return s;
}

}  // namespace

TEST(SettingKeys, TheReaderLooksUpEveryDeclaredKeyAndNoOther) {
  std::set<std::string> looked;
  ReadSettings([&](const std::string& k) {
    looked.insert(k);
    return std::string();
  });
  std::set<std::string> declared;
  for (const auto& [key, n] : EveryKey()) declared.insert(SettingName(key, n));
  EXPECT_EQ(looked, declared);
}

TEST(SettingKeys, NamesAreUniqueAndPrefixedPerConfiguration) {
  std::set<std::string> names;
  for (const auto& [key, n] : EveryKey()) EXPECT_TRUE(names.insert(SettingName(key, n)).second) << SettingName(key, n);
  EXPECT_EQ(SettingName(TSettingKey::Gear3, 1), "c1gear3");
  EXPECT_EQ(SettingName(TSettingKey::Gear3, 2), "c2gear3");
  EXPECT_EQ(SettingName(TSettingKey::Gear3, 7), "c2gear3") << "any other number is configuration 2";
  EXPECT_EQ(SettingName(TSettingKey::GraphMode, 2), "graphmode") << "a window's key has no prefix";
}

// One key at a time, so a key written under another's name or read into another's field shows.
// The defaults are those of an empty file, as start-up's up-downs leave them (6th gear 0.85).
TEST(SettingKeys, EachKeyWrittenAloneReadsBackAndLeavesTheOthersAtTheirDefaults) {
  const Settings changed = Changed(), defaults = Read({});
  for (const auto& [key, n] : EveryKey()) {
    const std::string name = SettingName(key, n), text = SettingValueText(changed, key, n);
    SCOPED_TRACE(name + "=" + text);
    ASSERT_NE(text, SettingValueText(defaults, key, n)) << "the case must change the value";
    const Settings read = Read({{name, text}});
    for (const auto& [other, m] : EveryKey())
      EXPECT_EQ(SettingValueText(read, other, m), other == key && m == n ? text : SettingValueText(defaults, other, m))
          << SettingName(other, m);
  }
}

TEST(SettingKeys, AFileOfEveryKeyReadsBackAsWritten) {
  const Settings changed = Changed();
  TFile file;
  for (const auto& [key, n] : EveryKey()) file[SettingName(key, n)] = SettingValueText(changed, key, n);
  const Settings read = Read(file);
  for (const auto& [key, n] : EveryKey()) EXPECT_EQ(SettingValueText(read, key, n), file[SettingName(key, n)]);
}

// Texts as the settings file has always held them, so that the users' files keep reading the same.
TEST(SettingKeys, ValuesAreWrittenAsTheFileHasAlwaysHeldThem) {
  struct Case {
    std::string written, expected;
  };
  const Case cases[] = {
      {SettingText(TSettingKey::Gear1, 4.23L), "4.23"},
      {SettingText(TSettingKey::TireDiam, 1.0L / 3), "0.333333333333333"},
      {SettingText(TSettingKey::Final, 12345678.5L), "12345678.5"},
      {SettingText(TSettingKey::ShiftPoint, -32768), "-32768"},
      {SettingText(TSettingKey::Active, false), "0"},
      {SettingText(TSettingKey::Active, true), "1"},
      {SettingText(TSettingKey::Color2, int(clTeal)), "8421376"},
      {SettingText(TSettingKey::Units, UnitsText(TUnits::Metric)), "metric"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(SettingKeys, AValueOfAnotherKindIsAFaultOfTheProgram) {
  EXPECT_THROW(SettingText(TSettingKey::Gear1, 4), std::logic_error);
  EXPECT_THROW(SettingText(TSettingKey::NGears, 4.0L), std::logic_error);
  EXPECT_THROW(SettingText(TSettingKey::Weight, true), std::logic_error);
  EXPECT_THROW(SettingText(TSettingKey::Active, std::string("1")), std::logic_error);
}

TEST(SettingKeys, FallbacksAndRulesComeFromTheTable) {
  EXPECT_EQ(SettingFallbackText(TSettingKey::Color1, 1), "255");
  EXPECT_EQ(SettingFallbackText(TSettingKey::Color1, 2), "128");
  EXPECT_EQ(SettingFallbackText(TSettingKey::Baro), "none");
  EXPECT_EQ(SettingFallbackText(TSettingKey::Units), "imperial");
  EXPECT_EQ(SettingFallbackText(TSettingKey::Engine, 2), "no engine");
  EXPECT_EQ(SettingRule(TSettingKey::TireDiam), "a diameter in inches from 0.1 to 1000") << "the runs' own limit";
  EXPECT_EQ(SettingRule(TSettingKey::MaxGraphRPM), "a whole number of rpm from -3276899 to 3276799");
  EXPECT_EQ(SettingRule(TSettingKey::ShiftPoint), "a whole number of rpm from 1000 to 32767")
      << "a shift point of 0 gives no run";
}

// The date of a matched run is a calendar date; anything else is read as no match, and the
// message names the key, the text and what it wants.
TEST(SettingKeys, AMatchedRunsDateIsACalendarDateOrNoMatchWithAMessage) {
  struct Case {
    const char *Text, *Read;
  };
  const Case cases[] = {
      {"2024-06-30", "2024-06-30"}, {" 2024-06-30 ", "2024-06-30"}, {"2024-02-29", "2024-02-29"},
      {"2000-02-29", "2000-02-29"}, {"1900-01-01", "1900-01-01"},   {"9999-12-31", "9999-12-31"},
      {"2023-02-29", ""},           {"1900-02-29", ""},             {"2024-04-31", ""},
      {"2024-13-01", ""},           {"2024-00-10", ""},             {"2024-06-00", ""},
      {"1899-12-31", ""},           {"24-06-30", ""},               {"2024/06/30", ""},
      {"2024-6-30", ""},            {"2024-06-30x", ""},            {"30.06.2024", ""},
      {"yesterday", ""},            {"+024-06-30", ""},             {"2024-0Ã©-3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TSettingsReading r = ReadSettingsChecked(LookupIn({{"c2matched", c.Text}}));
    EXPECT_EQ(SettingValueText(r.Values, TSettingKey::Matched, 2), c.Read);
    EXPECT_EQ(SettingValueText(r.Values, TSettingKey::Matched, 1), "") << "the other configuration is not matched";
    if (*c.Read) {
      EXPECT_TRUE(r.Fallbacks.empty());
      continue;
    }
    ASSERT_EQ(r.Fallbacks.size(), 1u);
    EXPECT_EQ(FallbackMessage(r.Fallbacks[0]),
              "c2matched=" + Trim(c.Text) + " is not usable (a date as yyyy-mm-dd, or empty); using none (not matched)");
  }
}

// Another window changed one key of the file: that key takes its value, every other key keeps
// this window's, including a change this window has not written yet (configuration 1's final).
TEST(SettingKeys, AMergeTakesTheKeysAnotherWriterChangedAndKeepsTheRest) {
  const Settings defaults = Read({});
  TFile before;
  for (const auto& [key, n] : EveryKey()) before[SettingName(key, n)] = SettingValueText(defaults, key, n);
  Settings mine = defaults;
  mine.C1.FinalRatio = 3.91L;
  const Settings changed = Changed();
  for (const auto& [key, n] : EveryKey()) {
    const std::string name = SettingName(key, n);
    if (name == "c1final") continue;
    SCOPED_TRACE(name);
    TFile now = before;
    now[name] = SettingValueText(changed, key, n);
    const Settings merged = MergeSettings(mine, LookupIn(before), LookupIn(now));
    for (const auto& [other, m] : EveryKey())
      EXPECT_EQ(SettingValueText(merged, other, m),
                other == key && m == n ? now[name] : SettingValueText(mine, other, m))
          << SettingName(other, m);
  }
}

TEST(SettingKeys, AMergeOfAKeyBothChangedTakesTheFile) {
  const TFile before{{"c1final", "3.15"}}, now{{"c1final", "3.91"}};
  Settings mine = Read(before);
  mine.C1.FinalRatio = 3.16L;
  EXPECT_EQ(SettingValueText(MergeSettings(mine, LookupIn(before), LookupIn(now)), TSettingKey::Final, 1), "3.91");
}
