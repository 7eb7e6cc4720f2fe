// Setups: the values of the window in a .korvalt file of their own, opened and saved from File.
#include "KorvaltMain.h"

#include <algorithm>

#include "app/Ask.h"
#include "app/Version.h"
#include "model/Quote.h"
#include "model/RecentSetups.h"
#include "model/Setup.h"
#include "engines/KorvaltRawData.h"
#include "files/SysUtils.h"

using namespace vcl;

namespace {

// Description and pattern pairs; the second pair lets any file be chosen.
constexpr const char* kSetupFilter = "Korvalt setups (*.korvalt)|*.korvalt|All files (*)|*";

}  // namespace

// False whenever no setup file is open, so the title gets no asterisk and closing asks nothing.
bool TMainForm::SetupChanged() const { return !setupPath_.empty() && !SameSetup(setupSaved_, CurrentSettings()); }

// "name* - Korvalt" while the setup has changes that are not in its file.
void TMainForm::ShowSetupTitle() {
  const std::string program = std::string("Korvalt  (v") + kKorvaltVersion + ")";
  // With a setup open and unsaved changes, the caption is its name, then "*", then " - ", then the
  // program text.
  SetCaption(setupPath_.empty() ? program : SetupName(setupPath_) + (SetupChanged() ? "*" : "") + " - " + program);
}

// The engine a setup names for configuration xxN. A file that is gone here comes from the curve
// the setup keeps, and the window says so.
std::string TMainForm::EngineFromSetup(const TIniFile& xxSetup, int xxN, const std::string& xxName) {
  // Returns "" and changes nothing when the name is empty, is one of the first libraryEngines_
  // items (the library), or is an existing file. Otherwise it rebuilds the engine from the curve
  // kept in the setup, adds it as an item, and returns the note that OpenSetup shows.
  const std::vector<std::string> items = Row(xxN).RefEngCB->Items();
  const bool library = std::any_of(items.begin(), items.begin() + libraryEngines_,
                                   [&](const std::string& i) { return NamesLibraryItem(i, xxName); });
  if (xxName.empty() || library || FileExists(xxName)) return "";
  // Missing keys read as "", and an unusable curve leaves the engine as named.
  const EngineCurve curve = KeptCurve(
      [&](const std::string& xxSection, const std::string& xxKey) { return xxSetup.ReadString(xxSection, xxKey, ""); }, xxN);
  if (!Usable(curve)) return "";
  EngineItem(xxName, curve);
  return KeptCurveNote(xxN, xxName);
}

bool TMainForm::OpenSetup(const std::string& xxPath) {
  if (!FileExists(xxPath)) {
    // Tells a path that does not exist apart from one that exists but is not a file.
    ShowMessage("Unable to open the setup " + Quote(xxPath) + ": " + (PathExists(xxPath) ? "it is not a file." : "file not found."));
    return false;
  }
  const TIniFile setup(xxPath);
  // Counts the non-empty values in the settings section; a file that holds none of them is
  // refused, even if it reads.
  int known = 0;
  const TSettingsReading r = ReadSettingsChecked([&](const std::string& xxKey) {
    const std::string v = setup.ReadString(kSettingsSection, xxKey, "");
    known += !v.empty();
    return v;
  });
  if (!setup.Refusal().empty() || known == 0) {
    ShowMessage("Unable to open the setup " + Quote(xxPath) + ": " +
                (setup.Refusal().empty() ? "it holds no Korvalt values." : setup.Refusal() + "."));
    return false;
  }
  Settings s = r.Values;
  // Units are not taken from the file; the window keeps its current units.
  s.Units = Units;  // the reader's own choice
  std::vector<std::string> notes;
  // Kept curves are turned into engine items before the settings are applied.
  for (int n = 1; n <= 2; ++n)
    if (std::string note = EngineFromSetup(setup, n, s.EngineOf(n)); !note.empty()) notes.push_back(note);
  // The pending change is committed before the snapshot, so the history record spans only the
  // open, from before to after.
  CommitChange();
  const Settings before = CurrentSettings();
  ApplySettings(s);
  History.Record(before, CurrentSettings(), "open setup " + SetupName(xxPath));
  setupPath_ = xxPath;
  // The saved snapshot is taken from the window after applying, not from s, so right after opening
  // SetupChanged is false.
  setupSaved_ = CurrentSettings();
  ShowSetupTitle();
  ChangeRecentSetups([&](std::vector<std::string> xxList) { return WithRecentSetup(xxList, ExpandFileName(xxPath)); });
  // Fallbacks and engine notes are shown only after the setup is fully in the window.
  if (!r.Fallbacks.empty()) ShowFallbacks(r.Fallbacks);
  for (const std::string& note : notes) ShowMessage(SetupName(xxPath) + ": " + note + ".");
  return true;
}

bool TMainForm::SaveSetup(const std::string& xxPath) {
  CommitChange();
  const Settings now = CurrentSettings();
  try {
    // The file's own lines stay: keys a newer version wrote are kept.
    TMemIniFile setup(xxPath);
    // An unreadable existing file stops the save before anything is written.
    if (!setup.Refusal().empty()) throw EWriteError(xxPath, TWriteCause::Unreadable, setup.Refusal());
    for (const TSettingText& t : SetupTexts(now)) setup.WriteString(kSettingsSection, t.Key, t.Text);
    // An own engine's curve goes with it; a file's longer curve ends where this one does.
    for (int n = 1; n <= 2; ++n) {
      // Own engines are the items at or after libraryEngines_; library engines write no curve
      // lines.
      const bool own = Row(n).RefEngCB->ItemIndex() >= libraryEngines_;
      const std::vector<std::string> lines = own ? CurveLines(Engine(n)) : std::vector<std::string>();
      for (size_t i = 0; i < lines.size(); ++i) setup.WriteString(CurveSection(n), CurvePointKey(int(i) + 1), lines[i]);
      const std::string end = CurvePointKey(int(lines.size()) + 1);
      // Example: a file holding 30 points, saved with a 20-point curve, gets key 21 blanked so the
      // curve ends there. A library engine blanks key 1 if it is present.
      if (!setup.ReadString(CurveSection(n), end, "").empty()) setup.WriteString(CurveSection(n), end, "");
    }
    // The file is written only here; if it fails, the path, snapshot and title stay as they were.
    setup.UpdateFile();
  } catch (const EWriteError& e) {
    ShowMessage("Unable to save the setup " + Quote(xxPath) + ": " + e.Reason + ". Nothing was written.");
    return false;
  }
  setupPath_ = xxPath;
  // The snapshot is the one taken before writing, so SetupChanged compares against exactly what
  // the file got.
  setupSaved_ = now;
  ShowSetupTitle();
  ChangeRecentSetups([&](std::vector<std::string> xxList) { return WithRecentSetup(xxList, ExpandFileName(xxPath)); });
  return true;
}

std::vector<std::string> TMainForm::RecentSetups() const {
  return ReadRecentSetups([this](const std::string& xxKey) { return RememberedSetting(xxKey); });
}

// Under the file's lock, from what it holds now: another window's list is added to, not replaced.
void TMainForm::ChangeRecentSetups(const std::function<std::vector<std::string>(std::vector<std::string>)>& xxChange) {
  // The lock is held until return. The list is re-read under it and stored only if the change
  // altered it.
  const std::shared_ptr<void> lock = FollowSettingsFile();
  const std::vector<std::string> before = RecentSetups(), after = xxChange(before);
  if (after != before) StoreSettings(RecentSetupTexts(after));
}

void TMainForm::OpenRecentSetup(const std::string& xxPath) {
  // Checked again on click, because the file may have gone since the menu was built.
  if (FileExists(xxPath)) {
    OpenSetup(xxPath);
    return;
  }
  ShowMessage("The setup " + Quote(xxPath) + " is not there any more: " +
              (PathExists(xxPath) ? "it is not a file." : "file not found.") + " It is taken off Recent Setups.");
  ChangeRecentSetups([&](std::vector<std::string> xxList) { return WithoutRecentSetup(xxList, xxPath); });
}

void TMainForm::ClearRecent1Click() {
  ChangeRecentSetups([](const std::vector<std::string>&) { return std::vector<std::string>(); });
}

void TMainForm::File1Popup() {
  using TItem = vcl::TPopupMenu::TMenuItem;
  TItem& recent = *MainMenu1.Item("RecentSetups1");
  const std::vector<std::string> list = RecentSetups();
  // The submenu is rebuilt each time the File menu opens, from the settings file, so lists kept by
  // other windows show up.
  recent.Items.clear();
  for (size_t i = 0; i < list.size(); ++i)
    recent.Items.push_back(TItem{"RecentSetup" + IntToStr(int(i) + 1), RecentSetupCaption(int(i) + 1, list[i]),
                                 [this, path = list[i]] { OpenRecentSetup(path); }});
  recent.Items.push_back(TItem{"N9", "-", nullptr});
  recent.Items.push_back(TItem{"ClearRecent1", "&Clear Recent", [this] { ClearRecent1Click(); }});
  recent.Items.back().Enabled = !list.empty();
  recent.Enabled = !list.empty();
}

void TMainForm::OpenSetup1Click() {
  TOpenDialog lclDialog;
  lclDialog.Filter = kSetupFilter;
  if (lclDialog.Execute()) OpenSetup(lclDialog.FileName);
}

void TMainForm::SaveSetup1Click() {
  // With no file yet, saving asks for one.
  if (setupPath_.empty()) return SaveSetupAs1Click();
  SaveSetup(setupPath_);
}

void TMainForm::SaveSetupAs1Click() {
  TSaveDialog lclDialog;
  // The extension without its first character.
  lclDialog.DefaultExt = std::string(kSetupExtension).substr(1);
  lclDialog.Filter = kSetupFilter;
  lclDialog.FileName = setupPath_;
  if (lclDialog.Execute()) SaveSetup(lclDialog.FileName);
}

// Korvalt.ini keeps the changes either way; the question is only whether the setup's file does.
bool TMainForm::FormCloseQuery() {
  if (!SetupChanged()) return true;
  const int answer = Ask("Save Setup " + Quote(SetupName(setupPath_)) + "?", "The setup " + Quote(SetupName(setupPath_)) + " has changes that are not saved in its file.",
                         {{"Save", mrYes}, {"Don't Save", mrNo}, {"Cancel", mrCancel}});
  // A failed save returns false and keeps the window open; Cancel does too.
  if (answer == mrYes) return SaveSetup(setupPath_);
  return answer == mrNo;
}
