#include "model/UndoHistory.h"

#include "model/EngineFile.h"
#include "model/Numbers.h"
#include "model/Quote.h"

namespace {

// Each value of the state once: (declaration, configuration).
template <class TVisit>
void EachValue(TVisit xxVisit) {
  for (const TSettingDecl& d : SettingDecls())
    for (int n = 1; n <= (d.PerConfiguration ? 2 : 1); ++n) xxVisit(d, n);
}

// What a value is called in a menu: its meaning up to the first explanation.
std::string WhatIs(const TSettingDecl& xxD, int xxN) {
  std::string what = xxD.Meaning;
  const size_t cut = what.find_first_of(":;");
  if (cut != std::string::npos) what.erase(cut);
  return xxD.PerConfiguration ? "#" + IntToStr(xxN == 1 ? 1 : 2) + " " + what : what;
}

const char* const kGraphNames[] = {"speed", "torque multiplication", "wheel torque", "acceleration", "time gap"};

// A value as the menu shows it; the file's text where that reads well.
std::string Shown(const TSettingDecl& xxD, const std::string& xxText) {
  if (xxD.Key == TSettingKey::GraphMode) {
    int mode;
    if (TryStrToInt(xxText, mode) && mode >= 1 && mode <= 5) return kGraphNames[mode - 1];
  }
  if (xxD.Key == TSettingKey::Engine) return xxText.empty() ? "none" : Shortened(EngineDisplayName(xxText));
  if (xxText.empty()) return "none";
  return Shortened(xxText);
}

// The last step of xxFrom goes to xxTo; the state it leads to: before it going back, after it
// going forward.
template <class TSteps>
Settings MoveStep(TSteps& xxFrom, TSteps& xxTo, bool xxBack) {
  xxTo.push_back(std::move(xxFrom.back()));
  xxFrom.pop_back();
  return xxBack ? xxTo.back().Before : xxTo.back().After;
}

}  // namespace

std::vector<TSettingText> SettingsTexts(const Settings& xxS) {
  std::vector<TSettingText> wrk;
  EachValue([&](const TSettingDecl& d, int n) { wrk.push_back({SettingName(d.Key, n), SettingValueText(xxS, d.Key, n)}); });
  return wrk;
}

std::vector<TSettingText> ChangedTexts(const Settings& xxFrom, const Settings& xxTo) {
  const std::vector<TSettingText> from = SettingsTexts(xxFrom), to = SettingsTexts(xxTo);
  std::vector<TSettingText> wrk;
  for (size_t i = 0; i < to.size(); ++i)
    if (from[i] != to[i]) wrk.push_back(to[i]);
  return wrk;
}

bool SameSettings(const Settings& xxA, const Settings& xxB) { return SettingsTexts(xxA) == SettingsTexts(xxB); }

std::string DescribeChange(const Settings& xxBefore, const Settings& xxAfter) {
  std::vector<std::string> changes;
  EachValue([&](const TSettingDecl& d, int n) {
    const std::string from = SettingValueText(xxBefore, d.Key, n), to = SettingValueText(xxAfter, d.Key, n);
    if (from == to) return;
    // A colour's number says nothing to a reader.
    if (d.Kind == TSettingKind::Colour) changes.push_back(WhatIs(d, n));
    else changes.push_back(WhatIs(d, n) + " " + Shown(d, from) + " \xE2\x86\x92 " + Shown(d, to));
  });
  if (changes.size() == 1) return changes.front();
  return "changes to " + IntToStr(int(changes.size())) + " values";
}

void TUndoHistory::Record(const Settings& xxBefore, const Settings& xxAfter, const std::string& xxName,
                          const std::string& xxSource, bool xxContinues) {
  if (xxContinues && !xxSource.empty() && !done_.empty() && done_.back().Source == xxSource && undone_.empty()) {
    done_.back().After = xxAfter;
    // A hold that ends where it began changed nothing.
    if (SameSettings(done_.back().Before, xxAfter)) done_.pop_back();
    return;
  }
  if (SameSettings(xxBefore, xxAfter)) return;
  undone_.clear();
  done_.push_back({xxBefore, xxAfter, xxName, xxSource, !xxName.empty()});
  if (done_.size() > kMostSteps) done_.erase(done_.begin());
}

std::string TUndoHistory::NameOf(const TStep& xxStep) {
  return xxStep.Named ? xxStep.Name : DescribeChange(xxStep.Before, xxStep.After);
}

std::string TUndoHistory::UndoName() const { return done_.empty() ? "" : NameOf(done_.back()); }
std::string TUndoHistory::RedoName() const { return undone_.empty() ? "" : NameOf(undone_.back()); }

Settings TUndoHistory::Undo() { return MoveStep(done_, undone_, true); }
Settings TUndoHistory::Redo() { return MoveStep(undone_, done_, false); }
