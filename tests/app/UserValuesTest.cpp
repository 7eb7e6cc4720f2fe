// What the user entered stays as entered: whatever the locale, a byte order mark, a start-up, a
// pick with three decimals, and a settings file that cannot be written.
#include <locale.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>


#include "Fixture.h"
#include "support/MessageLoop.h"

namespace {

// A run in another locale's decimal separator, put back afterwards.
struct SeparatorScope {
  explicit SeparatorScope(char c) : old(vcl::DecimalSeparator()) { vcl::SetDecimalSeparator(c); }
  ~SeparatorScope() { vcl::SetDecimalSeparator(old); }
  char old;
};

const char* kOwnSetup = "[config]\r\nc1gear1=3.5\r\nc1gear2=2.1\r\nc1gear3=1.45\r\nc1gear4=1.12\r\nc1final=3.91\r\n";

}  // namespace

// A file written with points, one written by a comma locale, and one that starts with a byte
// order mark all read the same in both locales; start-up writes none of them, and a change is
// written with a point while the labels keep the locale's separator.
TEST_F(ProgramFixture, TheSettingsFileKeepsItsValuesInEveryLocale) {
  const std::string comma = "[config]\r\nc1gear1=3,5\r\nc1gear2=2,1\r\nc1gear3=1,45\r\nc1gear4=1,12\r\nc1final=3,91\r\n";
  const struct {
    const char* name;
    std::string text;
  } files[] = {{"points", kOwnSetup}, {"commas", comma}, {"a byte order mark", "\xEF\xBB\xBF" + std::string(kOwnSetup)}};
  for (char sep : {'.', ','})
    for (const auto& f : files) {
      SCOPED_TRACE(std::string(f.name) + " read with " + sep);
      TearDown();
      SetUp();
      SeparatorScope scope(sep);
      Folder.Write("Korvalt.ini", f.text);
      TMainForm* m = Start();
      EXPECT_EQ(m->C1gear1Ratio, 3.5L);
      EXPECT_EQ(m->C1gear4Ratio, 1.12L);
      EXPECT_EQ(m->C1finalRatio, 3.91L);
      EXPECT_EQ(m->C1FinalGearValLbl->Caption(), std::string("3") + sep + "91");
      EXPECT_EQ(Ini(), f.text) << "start-up writes nothing";
      EXPECT_FALSE(m->TypedValueMsgLbl->Visible()) << "nothing was replaced";
      m->C1FinalGearUD->Step(TUpDownDirection::updUp);
      EXPECT_EQ(IniValue(Ini(), "c1final"), "3.92");
      EXPECT_EQ(m->C1FinalGearValLbl->Caption(), std::string("3") + sep + "92");
      EXPECT_TRUE(Messages.empty());
    }
}

// The program in a real German locale and in C, each in a process of its own started with that
// locale, as a user starts it: a click writes the file with a point, and the label shows the
// locale's separator. Started without KORVALT_LOCALE_RUN, this test starts the two processes;
// in them, KORVALT_LOCALE_RUN is the separator to expect.
TEST_F(ProgramFixture, TheProgramInAGermanAndThePlainLocale) {
  if (const char* sep = std::getenv("KORVALT_LOCALE_RUN")) {
    ASSERT_EQ(vcl::DecimalSeparator(), sep[0]) << "the locale's separator, from the system";
    TMainForm* m = Start();
    m->C1FinalGearUD->Step(TUpDownDirection::updUp);
    EXPECT_EQ(IniValue(Ini(), "c1final"), "3.16");
    EXPECT_EQ(m->C1FinalGearValLbl->Caption(), std::string("3") + sep[0] + "16");
    EXPECT_TRUE(Messages.empty());
    return;
  }
  const char* german = "de_DE.UTF-8";
  locale_t l = newlocale(LC_ALL_MASK, german, locale_t(0));
  if (!l) GTEST_SKIP() << "the " << german << " locale is not on this machine: scripts/install-deps makes it";
  freelocale(l);
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + std::string(".") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (const auto& [locale, sep] : {std::pair<const char*, const char*>{german, ","}, {"C", "."}}) {
    SCOPED_TRACE(locale);
    const std::string out = Folder.File(std::string("run-") + sep + ".txt");
    const std::string cmd = std::string("LANG=") + locale + " LC_ALL=" + locale + " KORVALT_LOCALE_RUN='" + sep +
                            "' /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + test + " > '" + out +
                            "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string text = Folder.Read(std::string("run-") + sep + ".txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
  }
}

TEST_F(ProgramFixture, AFirstStartWritesNothingAndTheDefaultsKeepTheirDigits) {
  TMainForm* m = Start();
  EXPECT_FALSE(fs::exists(Folder.File("Korvalt.ini")));
  EXPECT_EQ(m->C1gear6Ratio, 0.848L);
  EXPECT_EQ(m->C1Gear6ValLbl->Caption(), "0.85");
  EXPECT_EQ(m->C1Gear6ValLbl->Hint(), "0.848") << "the label's hint tells the exact value";
  EXPECT_EQ(m->C1Gear1valLbl->Hint(), "") << "a label that shows all of it needs no hint";
  m->C16spBB->Click();
  EXPECT_EQ(IniValue(Ini(), "c1ngears"), "6");
  EXPECT_EQ(IniValue(Ini(), "c1gear6"), "<absent>") << "only what the user changed";
}

TEST_F(ProgramFixture, APickedSetKeepsItsThreeDecimalsInTheFieldsTheFileAndTheHints) {
  TMainForm* m = Start();
  m->SetGearRatios(1, 4.323L, 2.456L, 1.659L, 1.23L, 1.0L, 0.848L);
  m->SetFinalRatio(1, 3.727L);
  m->SetTireDiam(1, 24.93L);
  const struct {
    long double field;
    TLabel* label;
    const char* key;
    const char* shown;
    const char* exact;
  } cases[] = {
      {m->C1gear1Ratio, m->C1Gear1valLbl, "c1gear1", "4.32", "4.323"},
      {m->C1gear3Ratio, m->C1Gear3valLbl, "c1gear3", "1.66", "1.659"},
      {m->C1gear4Ratio, m->C1Gear4valLbl, "c1gear4", "1.23", "1.23"},
      {m->C1finalRatio, m->C1FinalGearValLbl, "c1final", "3.73", "3.727"},
      {m->C1tireDiam, m->C1TireDiamValLbl, "c1tirediam", "24.9", "24.93"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FloatToStr(double(c.field)), c.exact);
    EXPECT_EQ(c.label->Caption(), c.shown);
    EXPECT_EQ(IniValue(Ini(), c.key), c.exact);
  }
  EXPECT_EQ(IniValue(Ini(), "c1gear5"), "<absent>") << "a value equal to the one held is not written";
  // A restart shows the same set.
  TearDown();
  SetUp();
  m = Start();
  EXPECT_EQ(m->C1gear1Ratio, 4.323L);
  EXPECT_EQ(m->C1tireDiam, 24.93L);
  EXPECT_EQ(m->C1Gear3valLbl->Hint(), "1.659");
}

// A read-only file: every change still reaches the field, the label, the read-out and the graph,
// a held arrow keeps stepping, and the failure is told once in the window's line, never in a box.
TEST_F(ProgramFixture, AReadOnlyFileChangesNothingButTheSaving) {
  Folder.Write("Korvalt.ini", kOwnSetup);
  const std::string saved = Ini();
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0444));
  TMainForm* m = Start();
  int steps = 0;
  auto handler = m->C1Gear1ud->OnChangingEx;
  m->C1Gear1ud->OnChangingEx = [&](bool& allow, short v, TUpDownDirection d) {
    ++steps;
    handler(allow, v, d);
  };
  const int paints = m->graphPB->Invalidations();
  m->C1Gear1ud->Hold(TUpDownDirection::updUp);
  Spin(1500);
  m->C1Gear1ud->Release();
  EXPECT_GT(steps, 5) << "the hold kept stepping";
  EXPECT_EQ(m->C1gear1Ratio, 3.5L + steps / 100.0L);
  EXPECT_EQ(m->C1Gear1valLbl->Caption(), FloatToStrF(m->C1gear1Ratio, 2));
  EXPECT_GE(m->graphPB->Invalidations(), paints + steps) << "the graph follows every step";

  for (int i = 0; i < 10; ++i) m->C1FinalGearUD->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->C1finalRatio, 4.01L);
  m->SpeedRPMud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(m->SpeedRPM, 5100) << "the read-out follows";

  EXPECT_TRUE(Messages.empty()) << "no box";
  EXPECT_TRUE(m->TypedValueMsgLbl->Visible());
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(), "Unable to save Korvalt.ini: the file is read-only (" + Folder.Path +
                                                "). Your changes are shown but not saved.");
  EXPECT_EQ(Ini(), saved);

  // Writable again, the next change saves and the line goes.
  fs::permissions(Folder.File("Korvalt.ini"), fs::perms(0644));
  m->C1Gear2ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(IniValue(Ini(), "c1gear2"), "2.11");
  EXPECT_FALSE(m->TypedValueMsgLbl->Visible());
}

TEST_F(ProgramFixture, TheWindowNamesTheValuesItReplaced) {
  Folder.Write("Korvalt.ini", "[config]\r\nc1gear1=0.005\r\nc1tirediam=3276.7\r\nc2final=--5\r\nc1shiftpt=0\r\n");
  TMainForm* m = Start();
  EXPECT_EQ(m->C1gear1Ratio, 4.23L);
  EXPECT_EQ(m->C1tireDiam, 24.9L);
  EXPECT_EQ(m->C1shiftPoint, 6500);
  EXPECT_TRUE(m->TypedValueMsgLbl->Visible());
  EXPECT_EQ(m->TypedValueMsgLbl->Caption(),
            "Korvalt.ini: c1shiftpt=0 is not usable (a whole number of rpm from 1000 to 32767); using 6500 "
            "(and 3 more: see the hint)");
  const std::string all = m->TypedValueMsgLbl->Hint();
  for (const char* named : {"c1gear1=0.005 is not usable (a ratio from 0.01 to 327.67); using 4.23",
                            "c1tirediam=3276.7 is not usable (a diameter in inches from 0.1 to 1000); using 24.9",
                            "c2final=--5 is not usable (a ratio from 0.01 to 327.67); using 3.15"})
    EXPECT_NE(all.find(named), std::string::npos) << named << "\n" << all;
  EXPECT_TRUE(Messages.empty());
}

// Neither a library item written without its extension nor a FIFO, a device or a folder is "file
// not found"; none of them hangs the start.
TEST_F(ProgramFixture, ARememberedEngineIsNamedForWhatItIs) {
  const std::string z3 = std::string(kZ3).substr(0, std::string(kZ3).size() - std::string(".dynodata").size());
  const struct {
    std::string path;
    const char* what;
  } cases[] = {{"engine.fifo", "it is a FIFO, not a file"}, {"/dev/zero", "it is a device, not a file"},
               {"engines", "it is a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TearDown();
    SetUp();
    if (!fs::exists(Folder.File("engine.fifo"))) {
      ASSERT_EQ(::mkfifo(Folder.File("engine.fifo").c_str(), 0644), 0);
    }
    fs::create_directory(Folder.File("engines"));
    const std::string path = c.path[0] == '/' ? c.path : Folder.File(c.path);
    Folder.Write("Korvalt.ini", "[config]\r\nc1engine=" + z3 + "\r\nc2engine=" + path + "\r\n");
    TMainForm* m = Start();
    ASSERT_GE(m->C1RefEngCB->ItemIndex(), 0) << "the library item, named without its extension";
    EXPECT_EQ(m->C1RefEngCB->Items()[size_t(m->C1RefEngCB->ItemIndex())], kZ3);
    EXPECT_EQ(m->C2datarangeLbl->Caption(), "Cannot open file \"" + path + "\": " + c.what);
    EXPECT_EQ(m->C2RefEngCB->ItemIndex(), -1);
  }
}
