// What the main window does when its settings file cannot be saved or is no settings file at all.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "AsUser.h"
#include "Fixture.h"
#include "support/MessageLoop.h"
#include "support/FullDisk.h"

namespace {

// For example, SaveFailure("/tmp/x", "the disk is full", "Your changes are shown but") gives
// "Unable to save Korvalt.ini: the disk is full (/tmp/x). Your changes are shown but not saved."
std::string SaveFailure(const std::string& xxFolder, const std::string& xxReason,
                        const std::string& xxWhat = "Your change is shown but") {
  return "Unable to save Korvalt.ini: " + xxReason + " (" + xxFolder + "). " + xxWhat + " not saved.";
}

class SettingsSave : public ProgramFixture {
 protected:
  // Counts the proposals that reach an up-down's handler.
  void CountSteps(TUpDown* xxUD) {
    // The old handler is copied before the replacement, so the wrapper counts the step and then
    // forwards it. Wrapping the same up-down twice would count each step twice.
    auto handler = xxUD->OnChangingEx;
    xxUD->OnChangingEx = [this, handler](bool& allow, short v, TUpDownDirection d) {
      ++Steps;
      handler(allow, v, d);
    };
  }
  // A report runs the message loop as a modal box does; steps under it are counted.
  void ReportsRunTheLoop() {
    Dialogs->WhileShown = [this] {
      // depth_ is compared before it is raised. Only the outermost shown box spins the loop, and
      // nested ones only undo their increment at the end.
      if (depth_++ == 0) {
        const int before = Steps;
        Spin(300);
        // Only steps that arrive while the box is up are added here, so a hold that raised a box
        // would show up in StepsUnderAReport.
        StepsUnderAReport += Steps - before;
      }
      --depth_;
    };
  }
  int Steps = 0;
  int StepsUnderAReport = 0;

 private:
  // How many shown boxes are open inside one another.
  int depth_ = 0;
};

}  // namespace

TEST_F(SettingsSave, AnArrowHeldOnAReadOnlyFileKeepsSteppingAndTellsOnce) {
  Folder.Write("Korvalt.ini", "[config]\r\nc1gear1=3.5\r\n");
  const std::string saved = Ini();
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0444));
  TMainForm* m = Start();
  CountSteps(m->C1Gear2ud);
  ReportsRunTheLoop();
  const std::string readOnly = SaveFailure(Folder.Path, "the file is read-only", "Your changes are shown but");

  m->C1Gear2ud->Hold(TUpDownDirection::updUp);
  Spin(1200);
  m->C1Gear2ud->Release();
  EXPECT_GT(Steps, 3) << "the hold goes on";
  EXPECT_EQ(StepsUnderAReport, 0);
  EXPECT_TRUE(Messages.empty()) << "no box during a hold";
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(), readOnly);
  // Each step adds 0.01 to the ratio, which starts at 2.52. For example, 5 steps give 2.57.
  EXPECT_EQ(m->C1gear2Ratio, 2.52L + Steps / 100.0L) << "every step reached the model";
  EXPECT_EQ(Ini(), saved);
  EXPECT_EQ(fs::status(Folder.File("Korvalt.ini")).permissions(), fs::perms(0444));

  // Once a save succeeds the line goes, and the next failure is told again.
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0644));
  m->C1Gear3ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Ini(), "c1gear3"), "1.67");
  EXPECT_FALSE(m->TypedValueMsgLbl->Visible());
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0444));
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(), readOnly);
  EXPECT_TRUE(m->TypedValueMsgLbl->Visible());
}

TEST_F(SettingsSave, AFailedSaveNamesItsCauseOncePerFile) {
  struct Case {
    const char* name;
    // disk is an out parameter, so a FullDiskFolder made by a case lives until the end of that
    // case's loop body.
    std::function<std::string(TMainForm*, std::unique_ptr<FullDiskFolder>&)> make;  // the folder told
    const char* reason;
  } cases[] = {
      {"a directory",
       [this](TMainForm*, std::unique_ptr<FullDiskFolder>&) {
         // The settings file is replaced by a directory with the same name.
         fs::remove(Folder.File("Korvalt.ini"));
         fs::create_directory(Folder.File("Korvalt.ini"));
         return Folder.Path;
       },
       "it is a directory"},
      {"a missing folder",
       [this](TMainForm* m, std::unique_ptr<FullDiskFolder>&) {
         m->IniFN = Folder.File("gone/Korvalt.ini");
         return Folder.File("gone");
       },
       "the folder is missing"},
      {"a full disk",
       [this](TMainForm* m, std::unique_ptr<FullDiskFolder>& disk) {
         disk = std::make_unique<FullDiskFolder>(Folder.File("full"));
         m->IniFN = disk->Path + "/Korvalt.ini";
         m->C2Gear2ud->Step(TUpDownDirection::updUp);  // a file there before the disk fills
         disk->Fill();
         return disk->Path;
       },
       "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the fixture, so each case starts from a fresh folder and window.
    TearDown();
    SetUp();
    // remove_all, because an earlier case may have left a directory at that path.
    fs::remove_all(Folder.File("Korvalt.ini"));
    TMainForm* m = Start();
    std::unique_ptr<FullDiskFolder> disk;
    const std::string folder = c.make(m, disk);
    const int invalidations = m->graphPB->Invalidations();
    // Three steps and one click make four changes, hence the four invalidations expected below.
    for (int i = 0; i < 3; ++i) m->C1Gear1ud->Step(TUpDownDirection::updUp);
    m->C1ActiveCB->Click();
    const std::string told = SaveFailure(folder, c.reason, "Your changes are shown but");
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(m->TypedValueMsgLbl->Caption(), told);
    EXPECT_GE(m->graphPB->Invalidations(), invalidations + 4) << "the handlers went on past the write";
    EXPECT_EQ(m->C1gear1Ratio, 4.26L);
    // Another file is another failure.
    m->IniFN = Folder.File("gone-too/Korvalt.ini");
    m->C1Gear1ud->Step(TUpDownDirection::updUp);
    EXPECT_EQ(m->TypedValueMsgLbl->Caption(),
              SaveFailure(Folder.File("gone-too"), "the folder is missing", "Your changes are shown but"));
    if (disk) {
      EXPECT_EQ(IniValue(Folder.Read("full/Korvalt.ini"), "c2gear2"), "2.53") << "the old file is whole";
    }
  }
}

TEST_F(SettingsSave, ASettingsFileThatIsNotAFileStartsOnTheDefaultsAndSaysSoOnce) {
  // The limit's worth of semicolons plus the header, so the file exceeds kMaxFileBytes by the
  // header's length.
  const std::string big = "[config]\r\nc1gear1=3.5\r\n" + std::string(vcl::TIniFile::kMaxFileBytes, ';');
  struct Case {
    const char* name;
    std::function<void(TempFolder&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", [](TempFolder& d) { ::mkfifo(d.File("Korvalt.ini").c_str(), 0644); }, "it is not a regular file"},
      {"/dev/zero", [](TempFolder& d) { fs::create_symlink("/dev/zero", d.File("Korvalt.ini")); }, "it is not a regular file"},
      {"over 1 MiB", [&](TempFolder& d) { d.Write("Korvalt.ini", big); }, "it is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fs::remove_all(Folder.File("Korvalt.ini"));
    c.make(Folder);
    const auto type = fs::symlink_status(Folder.File("Korvalt.ini")).type();
    TMainForm* m = Start();
    // The window starts on the defaults, not on the 3.5 in the file.
    EXPECT_EQ(m->C1gear1Ratio, 4.23L);
    EXPECT_TRUE(Messages.empty());
    // No box appears at start. The single report comes after the window is shown and the first
    // change is made.
    m->Show();
    Spin(50);
    m->C1Gear1ud->Step(TUpDownDirection::updUp);
    EXPECT_EQ(Messages, std::vector<std::string>{"Korvalt.ini was not read: " + std::string(c.reason) + " (" +
                                                 Folder.Path +
                                                 "). The window starts on the defaults, and changes are shown but not "
                                                 "saved."});
    EXPECT_EQ(fs::symlink_status(Folder.File("Korvalt.ini")).type(), type);
    if (type == fs::file_type::regular) {
      // Only a regular file can be read back. The oversized file must be left byte for byte.
      EXPECT_EQ(Ini(), big);
    }
  }
}

// Every write of the window goes through the settings table: after a change of each kind of
// value, the file holds declared keys only, each with the text the table makes of the value the
// window holds.
TEST_F(ProgramFixture, EachChangeIsWrittenAsTheSettingsTableFormatsTheValue) {
  TMainForm* m = Start();
  // The colour dialog answers blue, as if accepted.
  Dialogs->Color = [](TColor& c) {
    c = clBlue;
    return true;
  };
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  m->C2Gear6UD->Step(TUpDownDirection::updDown);
  m->C2TireDiamUD->Step(TUpDownDirection::updUp);
  m->C1ShiftPointUD->Step(TUpDownDirection::updDown);
  m->SetFinalRatio(2, 3.077L);
  m->C16spBB->Click();
  m->C2ActiveCB->SetChecked(true);
  m->C2color2PB->Click();
  m->SpeedRPMud->Step(TUpDownDirection::updUp);
  m->maxRPMud->Step(TUpDownDirection::updDown);
  m->Acceleration1Click();
  m->MetricUnits1Click();
  PickEngine(m->C2RefEngCB, kZ3);
  ASSERT_TRUE(m->ChangeVehicleValue(2, TSettingKey::Weight, "2950.5"));
  ASSERT_TRUE(m->ChangeVehicleValue(1, TSettingKey::Drive, "front"));
  ASSERT_TRUE(m->ChangeRollout("0.25"));
  ASSERT_TRUE(m->ChangeCondition(TSettingKey::Humidity, "45"));
  EXPECT_TRUE(Messages.empty());

  Settings held;
  held.C1 = m->C1;
  held.C2 = m->C2;
  held.Vehicle1 = m->Vehicle1;
  held.Vehicle2 = m->Vehicle2;
  held.Rollout = m->Rollout;
  held.Conditions = m->Conditions;
  held.SpeedRPM = m->SpeedRPM;
  held.MaxGraphRPM = m->MaxGraphRPM;
  held.GraphMode = m->GraphMode;
  held.Units = m->Units;
  // The engine is set from kZ3 directly to match the engine picked above.
  held.Engine2 = kZ3;
  std::map<std::string, std::string> expected;
  // Per-configuration settings expect both n = 1 and n = 2. All others expect n = 1 only.
  for (const TSettingDecl& d : SettingDecls())
    for (int n = 1; n <= (d.PerConfiguration ? 2 : 1); ++n)
      expected[SettingName(d.Key, n)] = SettingValueText(held, d.Key, n);

  std::istringstream file(Ini());
  std::set<std::string> written;
  for (std::string line; std::getline(file, line);) {
    // The file uses CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '[') continue;
    const std::string key = line.substr(0, line.find('='));
    written.insert(key);
    // An undeclared key stops the test, so expected[key] below never inserts a new entry.
    ASSERT_TRUE(expected.count(key)) << "undeclared key " << key;
    EXPECT_EQ(line.substr(key.size() + 1), expected[key]) << key;
  }
  for (const char* key : {"c1gear2", "c2gear6", "c2tirediam", "c1shiftpt", "c2final", "c1ngears", "c2active", "c2color2",
                          "speedrpm", "maxgraphrpm", "graphmode", "units", "c2engine", "c2weight", "c1drive",
                          "rollout", "humidity"})
    EXPECT_TRUE(written.count(key)) << key << " was not written";
}

// As an ordinary user, for whom the permissions hold (the tests may run as root): clicks on a
// read-only file, or on a file in a read-only folder, reach the model, the labels and the graph,
// and the file stays as it was. The block runs in a child process, so it throws what it finds.
TEST_F(SettingsSave, AsAnOrdinaryUserAReadOnlyFileOrFolderChangesNothingButTheSaving) {
  struct Case {
    const char* name;
    std::string file, folder;
    fs::perms fileMode, folderMode;
    const char* reason;
  } cases[] = {
      {"a read-only file", "Korvalt.ini", "", fs::perms(0444), fs::perms(0755), "the file is read-only"},
      {"a read-only folder", "ro/Korvalt.ini", "ro", fs::perms(0644), fs::perms(0555), "the folder is not writable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Created in every case. Only the read-only folder case places the file inside it.
    fs::create_directory(Folder.File("ro"));
    Folder.Write(c.file, "[config]\r\nc1gear1=3.5\r\n");
    const std::string saved = Folder.Read(c.file), folder = c.folder.empty() ? Folder.Path : Folder.File(c.folder);
    const std::string told = SaveFailure(folder, c.reason, "Your changes are shown but");
    // The file's mode is set by the test's own user. The folder's mode is set inside the block, as
    // the ordinary user.
    fs::permissions(Folder.File(c.file), c.fileMode);
    const std::string result = korvalt_test::AsUser(Folder.Path, [&] {
      fs::permissions(folder, c.folderMode);
      TMainForm* m = Start();
      m->IniFN = Folder.File(c.file);
      const int invalidations = m->graphPB->Invalidations(), gear1 = m->C1Gear1ud->Position();
      for (int i = 0; i < 10; ++i) m->C1FinalGearUD->Step(TUpDownDirection::updUp);
      m->C1Gear1ud->Step(TUpDownDirection::updUp);
      // Throws the first mismatch so the child reports it. When nothing throws, result is "ok".
      const auto check = [](bool xxTrue, const std::string& xxWhat) {
        if (!xxTrue) throw std::runtime_error(xxWhat);
      };
      check(m->C1finalRatio == 3.25L, "final " + FloatToStrF(m->C1finalRatio, 3));
      check(m->C1FinalGearValLbl->Caption() == "3.25", "label " + m->C1FinalGearValLbl->Caption());
      // Expected from the up-down's position before the step, plus one, over 100. For example,
      // position 350 gives 3.51.
      check(m->C1gear1Ratio == (gear1 + 1) / 100.0L, "1st gear " + FloatToStrF(m->C1gear1Ratio, 3));
      // Eleven steps, so at least eleven repaints.
      check(m->graphPB->Invalidations() >= invalidations + 11, "the graph was not repainted");
      check(m->TypedValueMsgLbl->Caption() == told, "told " + m->TypedValueMsgLbl->Caption());
      check(Folder.Read(c.file) == saved, "the file changed");
    });
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(Folder.Read(c.file), saved);
    // Restores the folder's mode for the next case, including when the folder is the fixture's
    // own.
    fs::permissions(folder, fs::perms(0755));
  }
}
