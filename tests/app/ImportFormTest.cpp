/*
 * Tests the engine import window through the main form's open-engine links. DynoExport and
 * BenchRuns build two exports that are written to the test folder. Open queues the chosen path for
 * the file dialog and replaces the modal hook, so a test lambda can work the window while it is
 * shown. Each test then checks what the window showed, the .dynodata file saved in the engine
 * folder, the settings file and the configuration's engine arrays. ReadEngineFile is called
 * directly to get the curve and note that the window has to agree with.
 */
#include <sys/stat.h>

#include <cstdio>

#include "AsUser.h"
#include "Fixture.h"
#include "model/EngineFile.h"
#include "support/ModelEngine.h"

using namespace vcl;
using korvalt_test::AsUser;

namespace {

using korvalt_test::ModelPower;
using korvalt_test::ModelTorque;
using korvalt_test::Num;

// A chassis dyno's time-based export: empty cells before the run, the engine speed in thousands,
// three torque columns, and a coast-down after the pull.
std::string DynoExport() {
  // Seven columns, three of which are torque candidates; the first test expects the reader to take
  // column 5 rather than the drum or uncorrected one.
  std::string text =
      "Time (s),(ABCD CPU) Engine RPM,(ABCD CPU) Torque Drum 1,(ABCD CPU) Torque (uncorrected),(ABCD CPU) Torque,"
      "(ABCD CPU) Power,AFR\n";
  // t advances 0.05 per row, so the time column climbs steadily even through the empty and
  // coast-down rows.
  double t = 0;
  // The comma operator appends the row and then advances t, so each call writes one line at the
  // current time.
  auto row = [&](const std::string& xxCells) { text += Num(t) + "," + xxCells + "\n", t += 0.05; };
  // Four rows that have only the AFR cell filled, which the reader has to pass over before the
  // pull starts.
  for (int i = 0; i < 4; ++i) row(",,,,,14.7");
  // 2000 to 7000 in steps of 100 gives 51 rows; speed is written divided by 1000 (4500 becomes
  // 4.5), which is why the window has to offer the thousands unit.
  for (int r = 2000; r <= 7000; r += 100)
    row(Num(r / 1000.0) + "," + Num(0.8 * ModelTorque(r)) + "," + Num(0.95 * ModelTorque(r)) + "," +
        Num(ModelTorque(r)) + "," + Num(ModelPower(r)) + ",12.5");
  // 6900 down to 3000 in steps of 300 gives 14 rows of negative torque after the pull.
  for (int r = 6900; r >= 3000; r -= 300) row(Num(r / 1000.0) + ",-15,-17.8,-18.7,-10,16");
  return text;
}

// An engine bench's fixed-width file: a title above the header, two runs each under its "$" line,
// the second 10 % stronger.
std::string BenchRuns() {
  std::string text = "Engine bench export\n\n  n [U/min]    Mfull [Nm]    P [kW]\n";
  for (int run = 1; run <= 2; ++run) {
    text += "$Run " + std::to_string(run) + "\n";
    // 1000 to 6000 in steps of 500 gives 11 rows per run, the 11 points the tests expect after
    // taking a run.
    for (int r = 1000; r <= 6000; r += 500) {
      // Run 2 is the model torque times 1.1, so a change of run shows up in the peaks and in the
      // first torque value.
      const double nm = ModelTorque(r) / 0.737562149 * (run == 2 ? 1.1 : 1);
      // Torque is written with one decimal and power with two, so anything read back from this
      // file carries that rounding.
      text += "  " + std::to_string(r) + "      " + Num(nm, 1) + "      " + Num(nm * r / 9549.3, 2) + "\n";
    }
  }
  return text;
}

class Import : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    // Every test starts in the wheel-torque-from-engine graph mode.
    m->WheelTorquegivenBasisEngineinGears1Click();
  }
  // Clicks configuration xxN's link, chooses xxPath, and lets xxUser work the import window if
  // it opens; the window's result is what the user left it with.
  void Open(int xxN, const std::string& xxPath, std::function<void(TImportForm&)> xxUser = nullptr) {
    // The file dialog that the link opens will answer with xxPath.
    Dialogs->ChooseFile(xxPath);
    // Every modal form is recorded; only the import window gets the user lambda, and other forms
    // just return.
    Dialogs->Modal = [this, xxUser](TForm& f) {
      ModalShown.push_back(&f);
      if (&f == ImportForm && xxUser) xxUser(*ImportForm);
      // A window the lambda left without a result counts as cancelled, just as closing it without
      // a choice would.
      return f.ModalResult() == mrNone ? int(mrCancel) : f.ModalResult();
    };
    (xxN == 1 ? m->C1OpenEngineLbl : m->C2OpenEngineLbl)->Click();
  }
  // ModalShown is not cleared by Open, so within one test this reports whether any earlier Open
  // showed the window too.
  bool ImportShown() const {
    return std::find(ModalShown.begin(), ModalShown.end(), ImportForm) != ModalShown.end();
  }
  static std::string Selected(const TComboBox* xxCB) {
    const int i = xxCB->ItemIndex();
    return i < 0 ? "<none>" : xxCB->Items()[size_t(i)];
  }
  static void PickItem(TComboBox* xxCB, const std::string& xxItem) {
    const auto items = xxCB->Items();
    const auto at = std::find(items.begin(), items.end(), xxItem);
    // A missing item fails here and returns from this helper only, so the lambda goes on.
    ASSERT_NE(at, items.end()) << xxItem;
    xxCB->Pick(int(at - items.begin()));
  }
  static std::vector<std::string> EngineFiles(const std::string& xxFolder) {
    std::vector<std::string> wrk;
    // Only .dynodata files are listed, and they are sorted, so before/after comparisons do not
    // depend on the directory's order.
    for (const auto& e : fs::directory_iterator(xxFolder))
      if (e.path().extension() == ".dynodata") wrk.push_back(e.path().filename().string());
    std::sort(wrk.begin(), wrk.end());
    return wrk;
  }
};

}  // namespace

TEST_F(Import, AnExportTheReaderChoseForOpensWithItsChoicesAndOKMakesItTheEngine) {
  Folder.Write("abcd.csv", DynoExport());
  // The reader's own result is the reference; Chose being true is what makes the window open at
  // all.
  const TEngineFile read = ReadEngineFile("abcd.csv", DynoExport());
  ASSERT_TRUE(read.Chose);
  std::string peaks, note;
  int rows = 0;
  Open(2, Folder.File("abcd.csv"), [&](TImportForm& f) {
    EXPECT_EQ(f.FileLbl->Caption(), "abcd.csv");
    EXPECT_EQ(Selected(f.SeparatorCB), "Comma ( , )");
    EXPECT_EQ(Selected(f.HeaderCB).rfind("Line 1: Time (s),(ABCD CPU) Engine RPM", 0), 0u) << Selected(f.HeaderCB);
    EXPECT_EQ(Selected(f.RPMColumnCB), "2: (ABCD CPU) Engine RPM");
    EXPECT_EQ(Selected(f.RPMUnitCB), "rpm \xC3\x97 1000");
    EXPECT_EQ(Selected(f.TorqueColumnCB), "5: (ABCD CPU) Torque");
    EXPECT_EQ(Selected(f.TorqueUnitCB), "ft-lb");
    EXPECT_EQ(Selected(f.PowerColumnCB), "6: (ABCD CPU) Power");
    EXPECT_EQ(Selected(f.PowerUnitCB), "hp");
    EXPECT_EQ(f.RunCB->Items().size(), 1u);
    // 13 list rows: the column names plus the first 12 data rows.
    rows = f.RowsLB->Count();
    peaks = f.PeaksLbl->Caption();
    note = f.NoteLbl->Caption();
    f.OkBB->Click();
  });
  ASSERT_TRUE(ImportShown());
  EXPECT_EQ(rows, 13) << "the column names and the first 12 rows";
  // The peaks are checked against PeaksText on the reader's curve and also against a literal, so
  // both have to agree.
  EXPECT_EQ(peaks, PeaksText(read.Curve, TUnits::Imperial));
  EXPECT_EQ(peaks, "250 ft-lb at 4,500 \xC2\xB7 241 hp at 5,500 rpm");
  EXPECT_EQ(note, read.Note);
  EXPECT_TRUE(Messages.empty()) << Messages.front();

  // The curve is kept as a .dynodata file in the engine folder, which is now the engine.
  const std::string saved = DynoFolder() + "abcd.dynodata";
  EXPECT_EQ(ImportForm->SavedPath, saved);
  const std::string text = Folder.Read("abcd.dynodata");
  // rfind(..., 0) == 0 works as a starts-with check; the file has to open with two "* " lines
  // ending in CRLF that name the source and the choices.
  EXPECT_EQ(text.rfind("* Imported from " + Folder.File("abcd.csv") + "\r\n* Read with: fields at commas, column names "
                       "on line 1; engine speed from column 2 \"(ABCD CPU) Engine RPM\" in rpm \xC3\x97 1000; torque "
                       "from column 5 \"(ABCD CPU) Torque\" in ft-lb; power from column 6 \"(ABCD CPU) Power\" in hp\r\n",
                       0),
            0u)
      << text;
  // The engine arrays are 1-based, so the loop runs from 1 to N.
  ASSERT_EQ(m->C2engRawDataPtsN, read.Curve.N);
  for (int i = 1; i <= read.Curve.N; ++i) {
    EXPECT_EQ(m->C2engRawRPMvalues[i], read.Curve.RPM[i]);
    EXPECT_NEAR(m->C2engRawTorqueValues[i], read.Curve.Torque[i], 0.005);
    EXPECT_NEAR(m->C2engRawHPvalues[i], read.Curve.HP[i], 0.005);
  }
  // The import is added last to configuration 2's list, and configuration 1 keeps no points.
  EXPECT_EQ(m->C2RefEngCB->Items().back(), "abcd");
  EXPECT_EQ(IniValue(Ini(), "c2engine"), saved) << "so a restart keeps the choices";
  EXPECT_EQ(m->C1engRawDataPtsN, 0);

  // Imported again, the earlier import of the same file is replaced, not doubled.
  Open(2, Folder.File("abcd.csv"), [](TImportForm& f) { f.OkBB->Click(); });
  EXPECT_EQ(ImportForm->SavedPath, saved);
}

TEST_F(Import, EachChangeReadsTheFileAgainAndOKTakesTheChoices) {
  Folder.Write("bench.txt", BenchRuns());
  // The expected curve uses run 2 and no power column, the two changes the lambda makes in the
  // window.
  TEngineChoices second;
  second.Run = 2;
  second.PowerColumn = "none";
  const TEngineFile expected = ReadEngineFile("bench.txt", BenchRuns(), second);
  ASSERT_EQ(expected.Error, "");
  int invalidations = 0;
  std::string firstPeaks;
  Open(1, Folder.File("bench.txt"), [&](TImportForm& f) {
    EXPECT_EQ(Selected(f.SeparatorCB), "Blanks");
    EXPECT_EQ(Selected(f.HeaderCB), "Line 3:   n [U/min]    Mfull [Nm]    P [kW]");
    EXPECT_EQ(f.RunCB->Items(), (std::vector<std::string>{"Run 1", "Run 2"}));
    EXPECT_EQ(Selected(f.RunCB), "Run 1");
    EXPECT_EQ(Selected(f.TorqueUnitCB), "N\xC2\xB7m");
    EXPECT_EQ(Selected(f.PowerUnitCB), "kW");
    firstPeaks = f.PeaksLbl->Caption();
    // Counting before the picks shows that each of the two changes redraws the curve once.
    invalidations = f.CurvePB->Invalidations();
    PickItem(f.RunCB, "Run 2");
    PickItem(f.PowerColumnCB, "(none)");
    EXPECT_EQ(f.CurvePB->Invalidations(), invalidations + 2) << "redrawn on each change";
    EXPECT_EQ(f.PeaksLbl->Caption(), PeaksText(expected.Curve, TUnits::Imperial));
    EXPECT_NE(f.PeaksLbl->Caption(), firstPeaks);
    f.OkBB->Click();
  });
  ASSERT_TRUE(ImportShown());
  ASSERT_EQ(m->C1engRawDataPtsN, expected.Curve.N);
  EXPECT_NEAR(m->C1engRawTorqueValues[5], expected.Curve.Torque[5], 0.005);
  const std::string text = Folder.Read("bench.dynodata");
  // The saved header records the run taken and that power came from no column.
  EXPECT_NE(text.find("run 2 of 2 \"Run 2\""), std::string::npos) << text;
  EXPECT_NE(text.find("power from none"), std::string::npos) << text;
}

TEST_F(Import, ChoicesThatMendARefusedFileAreOfferedAndBadOnesRefused) {
  // A torque unit the reader does not know: the window opens with the reason, and OK refuses.
  Folder.Write("oz.csv", "RPM;Torque [oz-in];Power\n2000;150;57.1\n4000;200;152.3\n6000;180;205.6\n");
  // The first OK is refused with the note in red, and the window stays open with mrNone.
  std::string refused;
  Open(1, Folder.File("oz.csv"), [&](TImportForm& f) {
    refused = f.NoteLbl->Caption();
    EXPECT_EQ(f.NoteLbl->Font().Color, clRed);
    EXPECT_EQ(Selected(f.TorqueUnitCB), "<none>");
    f.OkBB->Click();
    EXPECT_EQ(f.ModalResult(), mrNone) << "the window stays";
    // A header line that names no columns is refused in the window, and the line before taken again.
    PickItem(f.HeaderCB, "Line 2: 2000;150;57.1");
    EXPECT_NE(f.NoteLbl->Caption().find("line 2: names no engine speed column"), std::string::npos)
        << f.NoteLbl->Caption();
    PickItem(f.HeaderCB, "Line 1: RPM;Torque [oz-in];Power");
    PickItem(f.TorqueUnitCB, "ft-lb");
    EXPECT_EQ(f.NoteLbl->Font().Color, clWindowText);
    f.OkBB->Click();
  });
  EXPECT_EQ(refused.rfind("Cannot use the file with these choices: oz.csv, line 1: the torque unit \"oz-in\"", 0), 0u)
      << refused;
  // Exactly one message, and it opens with the same refusal text as the note.
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind("Cannot use the file with these choices: oz.csv", 0), 0u) << Messages[0];
  // Three data rows; the 200 in the file is taken as ft-lb without conversion.
  ASSERT_EQ(m->C1engRawDataPtsN, 3);
  EXPECT_NEAR(m->C1engRawTorqueValues[2], 200, 0.005);
}

TEST_F(Import, CancelKeepsTheEngineChosenBeforeAndSavesNothing) {
  // kB10 gives 13 points, so any change to the engine would show up in the count.
  PickEngine(m->C1RefEngCB, kB10);
  const std::vector<std::string> before = EngineFiles(DynoFolder());
  const std::string ini = Ini();
  Folder.Write("bench.txt", BenchRuns());
  // Cancel is tried once with the button and once with Escape (key 27), each after changing the
  // run.
  for (const bool escape : {false, true}) {
    Open(1, Folder.File("bench.txt"), [escape](TImportForm& f) {
      PickItem(f.RunCB, "Run 2");
      if (escape) f.KeyPress(27);
      else f.CancelBB->Click();
    });
    ASSERT_TRUE(ImportShown());
    EXPECT_EQ(ImportForm->ModalResult(), mrCancel);
    // Cancel leaves the points, the chosen item, the engine folder's files, the settings text and
    // the messages exactly as they were.
    EXPECT_EQ(m->C1engRawDataPtsN, 13);
    EXPECT_EQ(m->C1RefEngCB->Items()[size_t(m->C1RefEngCB->ItemIndex())], kB10);
    EXPECT_EQ(EngineFiles(DynoFolder()), before);
    EXPECT_EQ(Ini(), ini);
    EXPECT_TRUE(Messages.empty());
  }
}

// The program started with a file reads it as the link does: where the reader chose, the window
// shows its choices, OK takes them and Cancel keeps the engine.
TEST_F(Import, AFileTheProgramStartsWithOpensTheWindowWhereTheReaderChose) {
  // The hook is replaced here, not through Open, so ModalShown is cleared for each pass; forms
  // other than the import window are cancelled.
  PickEngine(m->C1RefEngCB, kB10);
  Folder.Write("bench.txt", BenchRuns());
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ModalShown.clear();
    Dialogs->Modal = [this, ok](TForm& f) {
      ModalShown.push_back(&f);
      if (&f != ImportForm) return int(mrCancel);
      PickItem(ImportForm->RunCB, "Run 2");
      (ok ? ImportForm->OkBB : ImportForm->CancelBB)->Click();
      return f.ModalResult();
    };
    // A start argument loads into configuration 1 along the same path the link takes.
    m->OpenEngineArgument(Folder.File("bench.txt"));
    ASSERT_TRUE(ImportShown());
    EXPECT_EQ(IniValue(Ini(), "c1engine"), ok ? ImportForm->SavedPath : kB10);
    // OK gives the run's 11 points and the saved path in the settings; Cancel keeps kB10's 13.
    EXPECT_EQ(m->C1engRawDataPtsN, ok ? 11 : 13);
  }
  // Torque makes a round trip through the file's one-decimal N·m column, which is why this
  // tolerance is wider than the others.
  EXPECT_NEAR(m->C1engRawTorqueValues[1], ModelTorque(1000) * 1.1, 0.05) << "run 2 was taken";
}

// A file the reader reads without a choice, and files no choice can mend, open as they always
// have: the engine or a message, no window.
TEST_F(Import, OnlyAChoiceOpensTheWindow) {
  // The length 15 is passed so the embedded NUL and the three bytes after it are kept: 11
  // characters of header plus 4.
  Folder.Write("binary.csv", std::string("RPM,Torque\n\0\x01\x02\x03", 15));
  Folder.Write("empty.csv", "");
  Folder.Write("words.csv", "no columns here\njust words\n");
  std::string huge = "RPM,Torque (Nm)\n";
  while (huge.size() <= kMaxEngineFileBytes) huge += "1000,100\n";
  Folder.Write("huge.csv", huge);
  // Each of these files gives no window and exactly one message that names the file.
  for (const char* name : {"binary.csv", "empty.csv", "words.csv", "huge.csv"}) {
    SCOPED_TRACE(name);
    Messages.clear();
    Open(1, Folder.File(name));
    EXPECT_FALSE(ImportShown());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(name), std::string::npos) << Messages[0];
  }
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
  Messages.clear();
  // The example file reads without any choice, so it loads its 15 points directly.
  Open(1, kExample);
  EXPECT_FALSE(ImportShown());
  EXPECT_EQ(m->C1engRawDataPtsN, 15);
}

TEST_F(Import, ALinkToAnExportOpensAsItsTargetNamedAfterTheLink) {
  fs::create_directories(Folder.File("runs"));
  Folder.Write("runs/bench.txt", BenchRuns());
  // The symlink's name, not its target's, decides the saved file's name.
  fs::create_symlink(Folder.File("runs/bench.txt"), Folder.File("my engine.txt"));
  Open(1, Folder.File("my engine.txt"), [](TImportForm& f) {
    EXPECT_EQ(f.RunCB->Items().size(), 2u);
    f.OkBB->Click();
  });
  ASSERT_TRUE(ImportShown());
  EXPECT_EQ(ImportForm->SavedPath, DynoFolder() + "my engine.dynodata");
  EXPECT_EQ(m->C1engRawDataPtsN, 11);
}

// A library engine's file of the same name in the engine folder is never overwritten.
TEST_F(Import, AnEngineFileOfTheSameNameIsKept) {
  const std::string library = "M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb";
  // The existing file has to stay byte for byte; the import takes the name with " (2)" appended.
  Folder.Write(library + ".dynodata", "* the library's\r\n1000 50 262.6\r\n");
  Folder.Write(library + ".txt", BenchRuns());
  Open(1, Folder.File(library + ".txt"), [](TImportForm& f) { f.OkBB->Click(); });
  EXPECT_EQ(Folder.Read(library + ".dynodata"), "* the library's\r\n1000 50 262.6\r\n");
  EXPECT_EQ(ImportForm->SavedPath, DynoFolder() + library + " (2).dynodata");
  EXPECT_EQ(m->C1engRawDataPtsN, 11);
}

TEST_F(Import, AReadOnlyEngineFolderIsRefusedWithAMessageAndTheEngineKept) {
  PickEngine(m->C1RefEngCB, kB10);
  Folder.Write("bench.txt", BenchRuns());
  // The engine folder is created under the test folder so that its permissions can be taken away.
  const std::string dyno = Folder.File("data/korvalt/dyno");
  fs::create_directories(dyno);
  std::string result;
  Open(1, Folder.File("bench.txt"), [&](TImportForm& f) {
    // The lambda ends by throwing in both cases: "closed" if OK closed the window, otherwise the
    // message that OK produced; result is expected to hold that message.
    result = AsUser(Folder.Path, [&] {
      fs::permissions(Folder.Path, fs::perms(0555));  // the engine folder is then the user's own
      fs::permissions(dyno, fs::perms(0555));
      Messages.clear();
      f.OkBB->Click();
      if (f.ModalResult() != mrNone) throw std::runtime_error("closed");
      throw std::runtime_error(Messages.empty() ? "no message" : Messages.front());
    });
  });
  // Gives the test folder back the write permission the lambda took away.
  fs::permissions(Folder.Path, fs::perms(0755));
  EXPECT_EQ(result, "The engine was not saved, the one chosen before stays: Unable to write to " + dyno +
                        "/bench.dynodata: the folder is not writable");
  // After the refused save, the engine, the list's choice and the empty engine folder are all
  // unchanged.
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
  EXPECT_EQ(m->C1RefEngCB->Items()[size_t(m->C1RefEngCB->ItemIndex())], kB10);
  EXPECT_TRUE(EngineFiles(dyno).empty());
}

// The import chooses the engine as the engine lists do, so one undo takes it back.
TEST_F(Import, UndoTakesAnImportBackToTheEngineChosenBefore) {
  PickEngine(m->C1RefEngCB, kB10);
  TApplication::ProcessMessages();  // the step of the pick ends when the loop has handled it
  Folder.Write("bench.txt", BenchRuns());
  Open(1, Folder.File("bench.txt"), [](TImportForm& f) { f.OkBB->Click(); });
  // Lets the loop finish the import's step too, so the undo takes back the whole import.
  TApplication::ProcessMessages();
  ASSERT_EQ(m->C1engRawDataPtsN, 11);
  EXPECT_EQ(IniValue(Ini(), "c1engine"), DynoFolder() + "bench.dynodata");
  // A single undo restores kB10's 13 points and its settings entry.
  m->Undo1Click();
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
  EXPECT_EQ(IniValue(Ini(), "c1engine"), kB10);
}
