// Undo and redo over everything the user changes: each step keeps the whole state before and
// after it, so going back restores every value at once, however many keys the change touched.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/Settings.h"

// One value as the settings file holds it: the file's key and the writer's text.
struct TSettingText {
  std::string Key, Text;
  bool operator==(const TSettingText&) const = default;
};
// Every value of xxS, key by key in the table's order (a configuration's key for #1, then #2).
// Two states with the same texts are the same state: the file could not tell them apart.
std::vector<TSettingText> SettingsTexts(const Settings& xxS);
// The values of xxTo whose text differs from xxFrom's.
std::vector<TSettingText> ChangedTexts(const Settings& xxFrom, const Settings& xxTo);
bool SameSettings(const Settings& xxA, const Settings& xxB);

// What a change did, for the Edit menu: "#1 final drive ratio 3.15 → 3.64" for one value,
// "changes to 5 values" for several.
std::string DescribeChange(const Settings& xxBefore, const Settings& xxAfter);

class TUndoHistory {
 public:
  // The oldest steps go beyond this many; enough for any session, bounded for one left running.
  static constexpr size_t kMostSteps = 10000;

  // A change the user made, from xxBefore to xxAfter; a change that changed nothing is none.
  // xxName names a change of several values ("Same as the other configuration"); "" names it
  // by what changed. xxSource is the control it came from; xxContinues joins it to the last step
  // when that came from the same source (the steps of one held arrow are one step). Recording
  // forgets what was undone.
  void Record(const Settings& xxBefore, const Settings& xxAfter, const std::string& xxName = "",
              const std::string& xxSource = "", bool xxContinues = false);
  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The names of the steps Undo and Redo would take, "" when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  // The state to go back (or forward) to; the step moves to the other list. Only when CanUndo
  // (CanRedo).
  Settings Undo();
  Settings Redo();
  size_t Steps() const { return done_.size(); }

 private:
  struct TStep {
    Settings Before, After;
    std::string Name, Source;
    bool Named;  // by the caller, not by what changed
  };
  std::vector<TStep> done_, undone_;
  static std::string NameOf(const TStep& xxStep);
};
