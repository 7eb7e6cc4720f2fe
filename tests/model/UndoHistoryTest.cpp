// Undo and redo as operations on the whole state, with no window: every kind of change a user
// makes goes back and forward exactly, compared key by key as the settings file would hold it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/UndoHistory.h"

namespace {

// One row of the parameterised test: a label that becomes the test name, a change applied to a
// copy of the base state, and the undo name expected once that change is recorded.
struct TChangeKind {
  const char* Name;
  std::function<void(Settings&)> Change;
  const char* Described;  // what the Edit menu says, "" where only its presence matters
};

// ASSERT_TRUE in a void helper only returns from the helper, so a rejected vehicle value is
// reported as a failure while the change lambda carries on.
void SetCar(Settings& xxS, int xxN, const char* xxSuffix, const char* xxText) {
  ASSERT_TRUE(SetVehicleValue(xxN == 1 ? xxS.Vehicle1 : xxS.Vehicle2, xxSuffix, xxText));
}

// The expected descriptions fix the number format: the typed 3.827 keeps three decimals while an
// arrow step such as 1.67 keeps two. A value with no earlier setting reads "none", and a reference
// engine is named without its folder or extension.
const TChangeKind kKinds[] = {
    {"arrow step of a gear", [](Settings& s) { s.C1.Ratios[3] = 1.67L; }, "#1 ratio of 3rd gear 1.66 \xE2\x86\x92 1.67"},
    {"final drive", [](Settings& s) { s.C1.FinalRatio = 3.64L; }, "#1 final drive ratio 3.15 \xE2\x86\x92 3.64"},
    {"typed ratio finer than a step", [](Settings& s) { s.C2.Ratios[1] = 3.827L; }, "#2 ratio of 1st gear 4.23 \xE2\x86\x92 3.827"},
    {"tire code", [](Settings& s) { s.C2.TireDiam = 25.6L; }, "#2 tire diameter 24.9 \xE2\x86\x92 25.6"},
    {"shift point", [](Settings& s) { s.C1.ShiftPoint = 7200; }, "#1 engine speed of the upshifts 6500 \xE2\x86\x92 7200"},
    {"4sp", [](Settings& s) { s.C2.nGears = 4; }, "#2 forward gears 5 \xE2\x86\x92 4"},
    {"Active", [](Settings& s) { s.C2.Active = !s.C2.Active; }, ""},
    {"colour", [](Settings& s) { s.C1.Color2 = TRGB(0x123456); }, "#1 colour of the secondary traces"},
    {"library engine", [](Settings& s) { s.Engine1 = "F20C - 2000 Honda S2000.dynodata"; },
     "#1 reference engine none \xE2\x86\x92 F20C - 2000 Honda S2000"},
    {"own engine", [](Settings& s) { s.Engine2 = "/home/me/dyno/mine.csv"; }, "#2 reference engine none \xE2\x86\x92 mine"},
    {"vehicle value", [](Settings& s) { SetCar(s, 2, "weight", "2800"); }, "#2 weight with the driver 3100 \xE2\x86\x92 2800"},
    {"rollout", [](Settings& s) { SetRollout(s.Rollout, "0"); }, "distance the car moves before the acceleration clock starts 1 \xE2\x86\x92 0"},
    {"condition", [](Settings& s) { SetCondition(s.Conditions, "altitude", "5280"); }, "altitude of the track none \xE2\x86\x92 5280"},
    {"Same as the other configuration",
     [](Settings& s) {
       // Vehicle 1 gets two values and is then copied onto vehicle 2, so a single recorded step
       // spans several keys and is described by a count of values instead of by one key.
       SetCar(s, 1, "weight", "2500");
       SetCar(s, 1, "drive", "front");
       s.Vehicle2 = s.Vehicle1;
     },
     "changes to 4 values"},
    {"finder's Use for", [](Settings& s) {
       // For k = 1..6 this writes 3.5, 3.0, 2.5, 2.0, 1.5, 1.0, so several values of configuration
       // two change in one step.
       for (int k = 1; k <= 6; ++k) s.C2.Ratios[k] = 4.0L - 0.5L * k;
       s.C2.FinalRatio = 4.1L;
       s.C2.nGears = 6;
     }, ""},
    {"graph mode", [](Settings& s) { s.GraphMode = GraphModeAcceleration; }, "graph shown speed \xE2\x86\x92 acceleration"},
    {"units", [](Settings& s) { s.Units = TUnits::Metric; }, "units the values are shown in imperial \xE2\x86\x92 metric"},
    {"speed read-out", [](Settings& s) { s.SpeedRPM = 6100; }, ""},
    {"upper rpm", [](Settings& s) { s.MaxGraphRPM = 8000; }, ""},
};

class UndoHistoryKinds : public ::testing::TestWithParam<TChangeKind> {};

TEST_P(UndoHistoryKinds, UndoneAndRedoneExactly) {
  const TChangeKind& kind = GetParam();
  Settings before;
  before.C1.nGears = 5;
  Settings after = before;
  kind.Change(after);
  // Without a real difference Record adds no step (see NothingChangedIsNoStep), and every later
  // check would fail for that reason instead.
  ASSERT_FALSE(SameSettings(before, after)) << "the change must change something";

  TUndoHistory h;
  // With no name or control argument, the history builds the description itself from the two
  // states.
  h.Record(before, after);
  ASSERT_TRUE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
  // An empty Described only requires that some name exists; otherwise the exact text is compared.
  if (*kind.Described) EXPECT_EQ(h.UndoName(), kind.Described);
  else EXPECT_FALSE(h.UndoName().empty());

  const Settings undone = h.Undo();
  // Comparing SettingsTexts instead of the structs checks the state key by key, as it would be
  // written to the settings file.
  EXPECT_EQ(SettingsTexts(undone), SettingsTexts(before));
  EXPECT_FALSE(h.CanUndo());
  ASSERT_TRUE(h.CanRedo());
  // The redo name is checked only for kinds with a description; for the others the name is
  // compared with itself.
  EXPECT_EQ(h.RedoName(), kind.Described[0] ? std::string(kind.Described) : h.RedoName());

  const Settings redone = h.Redo();
  EXPECT_EQ(SettingsTexts(redone), SettingsTexts(after));
  EXPECT_TRUE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
}

// Test names allow no spaces or punctuation, so only letters and digits of Name are kept;
// "finder's Use for" becomes "findersUsefor".
INSTANTIATE_TEST_SUITE_P(EveryChange, UndoHistoryKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& xxInfo) {
                           std::string name;
                           for (const char* c = xxInfo.param.Name; *c; ++c)
                             if (std::isalnum((unsigned char)*c)) name += *c;
                           return name;
                         });

// A state whose final ratio is xxFinal, as an arrow leaves it.
Settings WithFinal(int xxHundredths) {
  Settings s;
  // Hundredths to a ratio, e.g. 315 gives 3.15, one arrow step being 0.01.
  s.C1.FinalRatio = (long double)xxHundredths / 100;
  return s;
}

// The last argument of Record marks a repeat of a held key. Repeats on the same control fold into
// the open step, so the hold from 3.15 to 3.20 is one step.
TEST(UndoHistory, AHeldArrowIsOneStepAndSeparateClicksAreNot) {
  TUndoHistory h;
  // One press held for five steps.
  h.Record(WithFinal(315), WithFinal(316), "", "c1final", false);
  for (int k = 316; k < 320; ++k) h.Record(WithFinal(k), WithFinal(k + 1), "", "c1final", true);
  EXPECT_EQ(h.Steps(), 1u);
  // The joined step is named from its first value to its last, printed as 3.2 without a trailing
  // zero.
  EXPECT_EQ(h.UndoName(), "#1 final drive ratio 3.15 \xE2\x86\x92 3.2");
  // Two clicks after it, each pressed anew.
  h.Record(WithFinal(320), WithFinal(321), "", "c1final", false);
  h.Record(WithFinal(321), WithFinal(322), "", "c1final", false);
  // Each fresh press (false) opens its own step: one for the hold plus two clicks gives 3.
  EXPECT_EQ(h.Steps(), 3u);
  EXPECT_EQ(SettingsTexts(h.Undo()), SettingsTexts(WithFinal(321)));
  EXPECT_EQ(SettingsTexts(h.Undo()), SettingsTexts(WithFinal(320)));
  // The third undo passes over the whole hold at once, back to 3.15.
  EXPECT_EQ(SettingsTexts(h.Undo()), SettingsTexts(WithFinal(315)));
  EXPECT_FALSE(h.CanUndo());
}

TEST(UndoHistory, AHoldJoinsOnlyItsOwnControlAndNotAcrossAnUndo) {
  TUndoHistory h;
  h.Record(WithFinal(315), WithFinal(316), "", "c1final", false);
  Settings other = WithFinal(316);
  other.C1.ShiftPoint = 6600;
  // The repeat flag alone does not join steps: a different control key starts a new one.
  h.Record(WithFinal(316), other, "", "c1shiftpt", true);  // another control: its own step
  EXPECT_EQ(h.Steps(), 2u);
  h.Undo();
  // A repeat arriving after an undo starts a step of its own, and forgets the redo.
  h.Record(WithFinal(316), WithFinal(317), "", "c1final", true);
  EXPECT_EQ(h.Steps(), 2u);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(SettingsTexts(h.Undo()), SettingsTexts(WithFinal(316)));
}

TEST(UndoHistory, NothingChangedIsNoStep) {
  TUndoHistory h;
  // Identical states record nothing.
  h.Record(WithFinal(315), WithFinal(315));
  EXPECT_FALSE(h.CanUndo());
  // A hold that comes back to where it began leaves no step either.
  h.Record(WithFinal(315), WithFinal(316), "", "c1final", false);
  // This repeat joins the first step and brings the value back to 3.15, so the joined step nets to
  // no change and is dropped.
  h.Record(WithFinal(316), WithFinal(315), "", "c1final", true);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.UndoName(), "");
  EXPECT_EQ(h.RedoName(), "");
}

TEST(UndoHistory, ANamedStepKeepsItsNameAndANewChangeForgetsTheRedo) {
  TUndoHistory h;
  Settings same = WithFinal(315);
  same.Vehicle2.Weight = 2000;
  // An explicit name replaces the generated description and stays with the step when it moves to
  // the redo side.
  h.Record(WithFinal(315), same, "Same as the other configuration");
  EXPECT_EQ(h.UndoName(), "Same as the other configuration");
  h.Undo();
  EXPECT_EQ(h.RedoName(), "Same as the other configuration");
  // Recording after an undo drops the undone step, so only this new step remains.
  h.Record(WithFinal(315), WithFinal(330));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.Steps(), 1u);
}

TEST(UndoHistory, TheOldestStepsGoBeyondTheBound) {
  TUndoHistory h;
  // The states alternate 1.00 → 1.01 and 1.01 → 1.00, each a real change and not a held repeat, so
  // kMostSteps + 2 records leave exactly kMostSteps.
  for (size_t k = 0; k < TUndoHistory::kMostSteps + 2; ++k)
    h.Record(WithFinal(int(100 + k % 2)), WithFinal(int(101 - k % 2)));
  EXPECT_EQ(h.Steps(), TUndoHistory::kMostSteps);
}

TEST(UndoHistory, ChangedTextsAreTheKeysToWrite) {
  Settings a, b;
  b.C2.FinalRatio = 3.9L;
  b.Conditions.Altitude = 1000;
  // Only keys whose text differs are listed, as (key, text) pairs, and the test also fixes their
  // order: the ratio key before the condition key.
  const std::vector<TSettingText> changed = ChangedTexts(a, b);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0], (TSettingText{"c2final", "3.9"}));
  EXPECT_EQ(changed[1], (TSettingText{"altitude", "1000"}));
  EXPECT_TRUE(ChangedTexts(a, a).empty());
}

}  // namespace
