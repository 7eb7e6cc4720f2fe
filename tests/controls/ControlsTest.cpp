#include "controls/Controls.h"
#include "canvas/QtCanvas.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <thread>
#include <optional>
#include <stdexcept>
#include "support/RecordingCanvas.h"
#include "support/ScriptedDialogs.h"

#include "EnvScope.h"

using namespace vcl;

namespace {

struct Proposal {
  int value;
  TUpDownDirection direction;
};

class UpDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ud = form.Add<TUpDown>();
    ud->Min = 50;
    ud->Max = 500;
    ud->Increment = 1;
    ud->SetDesignPosition(500);
    ud->OnChangingEx = [this](bool& allow, short v, TUpDownDirection d) {
      proposals.push_back({v, d});
      allow = allowChange;
      if (throwIt) throw std::runtime_error("handler failed");
    };
  }
  TScriptedDialogs dialogs{messages};
  TForm form;
  TUpDown* ud = nullptr;
  std::vector<Proposal> proposals;
  std::vector<std::string> messages;
  bool allowChange = true;
  bool throwIt = false;
};

}  // namespace

// A click past an end would show a value the next click leaves by two steps.
TEST_F(UpDownTest, AClickProposesOneStepAndNothingAtAnEndOfTheRange) {
  ud->Step(TUpDownDirection::updUp);
  EXPECT_TRUE(proposals.empty());
  EXPECT_EQ(ud->Position(), 500);
  ud->Step(TUpDownDirection::updDown);
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].value, 499);
  EXPECT_EQ(proposals[0].direction, TUpDownDirection::updDown);
  EXPECT_EQ(ud->Position(), 499);
  ud->SetPosition(50);
  ud->Step(TUpDownDirection::updDown);
  EXPECT_EQ(proposals.size(), 2u) << "nothing below the bottom either";
  ud->Increment = 100;
  ud->SetPosition(450);
  ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(ud->Position(), 450) << "a step that would pass the end is not taken";
}

// A value set from code beyond the range: with RangeFollows the range takes it in and the next
// clicks step from it; without, the position shows the end of the range.
TEST_F(UpDownTest, ARangeThatFollowsTakesInAValueSetFromCode) {
  ud->RangeFollows = true;
  ud->SetPosition(660);
  EXPECT_EQ(ud->Position(), 660);
  EXPECT_EQ(ud->Max, 660);
  ud->Step(TUpDownDirection::updDown);
  EXPECT_EQ(proposals.back().value, 659);
  ud->Step(TUpDownDirection::updUp);
  ud->Step(TUpDownDirection::updUp);
  EXPECT_EQ(ud->Position(), 660) << "the widened range still ends";
  ud->ShowPosition(20);
  EXPECT_EQ(ud->Position(), 20);
  EXPECT_EQ(ud->Min, 20);
  EXPECT_EQ(proposals.back().value, 660) << "a position shown raises no change";
  allowChange = false;
  ud->SetPosition(900);
  EXPECT_EQ(ud->Max, 660) << "a refused value widens nothing";
  ud->RangeFollows = false;
  ud->ShowPosition(1000);
  EXPECT_EQ(ud->Position(), 660);
}

TEST_F(UpDownTest, CodeProposesOnlyAChangedPosition) {
  ud->SetPosition(500);
  EXPECT_TRUE(proposals.empty());
  ud->SetPosition(423);
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].value, 423);
  EXPECT_EQ(proposals[0].direction, TUpDownDirection::updNone);
  EXPECT_EQ(ud->Position(), 423);
  ud->SetPosition(4230);  // beyond the range: proposed, shown at the end
  EXPECT_EQ(proposals.back().value, 4230);
  EXPECT_EQ(ud->Position(), 500);
  EXPECT_THROW(ud->SetPosition(70000), std::range_error);
}

TEST_F(UpDownTest, ARefusalKeepsThePosition) {
  allowChange = false;
  ud->Step(TUpDownDirection::updDown);
  ud->SetPosition(100);
  EXPECT_EQ(proposals.size(), 2u);
  EXPECT_EQ(ud->Position(), 500);
}

TEST_F(UpDownTest, AHandlerErrorIsReportedAndThePositionKept) {
  throwIt = true;
  ud->Step(TUpDownDirection::updDown);
  EXPECT_EQ(messages, std::vector<std::string>{"handler failed"});
  EXPECT_EQ(ud->Position(), 500);
}

namespace {

// Runs the message loop for a while, as it runs while the user holds a button.
void Spin(int xxMilliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(xxMilliseconds);
  while (std::chrono::steady_clock::now() < end) {
    TApplication::ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SendKey(TUpDown* xxUD, bool xxAutoRepeat) {
  QKeyEvent e(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), xxAutoRepeat);
  QApplication::sendEvent(xxUD->Handle(), &e);
}

}  // namespace

TEST_F(UpDownTest, AHeldArrowRepeatsUntilAStepFailsAndStopsBeforeTheReport) {
  ud->SetDesignPosition(100);
  ud->Hold(TUpDownDirection::updUp);
  Spin(800);
  ud->Release();
  ASSERT_GE(proposals.size(), 4u) << "a held arrow repeats";
  EXPECT_EQ(proposals.back().value, ud->Position());

  // Every step fails. The report runs the message loop as a modal box does; no step may run
  // under it, and none after it while the arrow is still held.
  throwIt = true;
  int depth = 0;
  size_t underTheReport = 0;
  dialogs.WhileShown = [&] {
    if (depth++ == 0) {
      const size_t before = proposals.size();
      Spin(400);
      underTheReport += proposals.size() - before;
    }
    --depth;
  };
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    proposals.clear();
    messages.clear();
    ud->Hold(TUpDownDirection::updUp);
    Spin(900);
    ud->Release();
    EXPECT_EQ(proposals.size(), 1u);
    EXPECT_EQ(messages, std::vector<std::string>{"handler failed"}) << "a new press is a new try";
    EXPECT_EQ(underTheReport, 0u);
  }
}

TEST_F(UpDownTest, AHeldKeyStopsAtAFailedStepUntilPressedAnew) {
  ud->SetDesignPosition(100);  // below the top, where an arrow still steps
  struct Case {
    const char* name;
    std::function<void()> fail;
    size_t messages;
  } cases[] = {
      {"reported", [] { throw std::runtime_error("handler failed"); }, 1},
      {"told before", [] { throw EAbort(); }, 0},
  };
  ud->SetDesignPosition(100);  // an arrow at the end of the range proposes nothing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proposals.clear();
    messages.clear();
    ud->OnChangingEx = [&](bool&, short v, TUpDownDirection d) {
      proposals.push_back({v, d});
      c.fail();
    };
    SendKey(ud, false);
    for (int i = 0; i < 5; ++i) SendKey(ud, true);
    EXPECT_EQ(proposals.size(), 1u) << "the key's repeats step no more";
    EXPECT_EQ(messages.size(), c.messages);
    SendKey(ud, false);
    EXPECT_EQ(proposals.size(), 2u) << "a new press steps again";
  }
}

TEST(ErrorReport, NoSecondReportWhileOneIsOpen) {
  std::vector<std::string> messages;
  TScriptedDialogs dialogs(messages);
  dialogs.WhileShown = [] { ShowError("under the first"); };
  ShowError("first");
  dialogs.WhileShown = nullptr;
  Guard([] { throw std::runtime_error("after it closed"); });
  Guard([] { throw EAbort(); });
  EXPECT_EQ(messages, (std::vector<std::string>{"first", "after it closed"}));
}

// A disabled control ignores a click as it ignores the mouse, and takes it again once enabled.
TEST(TControl, ADisabledControlTakesNoClick) {
  TForm form;
  TBitBtn* b = form.Add<TBitBtn>();
  TLabel* l = form.Add<TLabel>();
  int clicks = 0;
  b->OnClick = l->OnClick = [&] { ++clicks; };
  for (TControl* c : std::initializer_list<TControl*>{b, l}) {
    const int before = clicks;
    EXPECT_TRUE(c->Enabled());
    c->SetEnabled(false);
    EXPECT_FALSE(c->Enabled());
    c->Click();
    c->DblClick();
    EXPECT_EQ(clicks, before);
    c->SetEnabled(true);
    c->Click();
    EXPECT_EQ(clicks, before + 1);
  }
}

// A button with a caption colour of its own still looks disabled: no dark caption pixels.
TEST(TBitBtn, ADisabledButtonIsGreyedWhateverItsCaptionsColour) {
  TForm form;
  TBitBtn* b = form.Add<TBitBtn>();
  b->SetFont(Tahoma(-11, clBlack));
  b->SetCaption("Use for this configuration");
  b->SetBounds(0, 0, 180, 28);
  form.SetClientSize(200, 40);
  form.Show();
  auto dark = [b] {
    const QImage img = b->Handle()->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 64;
    return n;
  };
  EXPECT_GT(dark(), 20);
  b->SetEnabled(false);
  EXPECT_EQ(dark(), 0);
  form.Close();
}

TEST(TCheckBox, AChangeFromCodeRunsTheClickHandlerOnlyWhenTheStateChanges) {
  TForm form;
  TCheckBox* cb = form.Add<TCheckBox>();
  int clicks = 0;
  cb->OnClick = [&] { ++clicks; };
  cb->SetChecked(false);
  EXPECT_EQ(clicks, 0);
  cb->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(cb->Checked());
}

TEST(TPaintBox, PaintsIntoItsImageOnlyWhenInvalidated) {
  TForm form;
  TPaintBox* pb = form.Add<TPaintBox>();
  pb->SetBounds(0, 0, 40, 30);
  int paints = 0;
  TFont seen;
  TColor brush = 0;
  pb->OnPaint = [&] {
    ++paints;
    seen = pb->Canvas().Font;
    brush = pb->Canvas().Brush.Color;
  };
  pb->Update();
  EXPECT_EQ(paints, 1);
  pb->Update();
  EXPECT_EQ(paints, 1);
  pb->Invalidate();
  EXPECT_EQ(pb->Invalidations(), 1);
  pb->Update();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(seen, pb->Font());
  EXPECT_EQ(brush, clWhite);
}

TEST(TPaintBox, PaintToHandsTheGivenCanvasToOnPaint) {
  TForm form;
  TPaintBox* pb = form.Add<TPaintBox>();
  pb->SetBounds(0, 0, 40, 30);
  pb->OnPaint = [&] {
    EXPECT_TRUE(pb->Painting());
    pb->Canvas().FillRect(pb->Canvas().ClipRect());
  };
  TRecordingCanvas rec(40, 30);
  pb->PaintTo(rec);
  ASSERT_EQ(rec.Calls.size(), 1u);
  EXPECT_EQ(rec.Calls[0].Kind, TRecordingCanvas::Op::Fill);
  EXPECT_EQ(rec.Calls[0].X2, 40);
  EXPECT_FALSE(pb->Painting());
}

TEST(TForm, KeyPreviewSeesTheKeyAndAnErrorInAHandlerIsReported) {
  std::vector<std::string> messages;
  TScriptedDialogs dialogs(messages);
  TForm form;
  std::string keys;
  form.OnKeyPress = [&](char& k) {
    keys += k;
    if (k == 'x') throw std::runtime_error("bad key");
  };
  form.KeyPress('a');
  form.KeyPress('x');
  EXPECT_EQ(keys, "ax");
  EXPECT_EQ(messages, std::vector<std::string>{"bad key"});
}

// The boxes on the screen, with no sink in their place: a handler's error is reported with the
// error icon, a message keeps the information icon.
TEST(MessageBoxes, AnErrorIsReportedWithTheErrorIconAndAMessageWithTheInformationIcon) {
  struct Case {
    const char* Name;
    std::function<void()> Show;
    QMessageBox::Icon Icon;
    std::string Text;
  };
  const Case cases[] = {
      {"error", [] { Guard([] { throw std::runtime_error("Unable to write to /x/Korvalt.ini"); }); },
       QMessageBox::Critical, "Unable to write to /x/Korvalt.ini"},
      {"message", [] { ShowMessage("Unit written"); }, QMessageBox::Information, "Unit written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::optional<QMessageBox::Icon> icon;
    std::string text;
    // The box answers itself once it is up, whatever it shows.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          icon = box->icon();
          text = box->text().toStdString();
          box->accept();
        }
    });
    c.Show();
    ASSERT_TRUE(icon.has_value()) << "a box was shown";
    EXPECT_EQ(*icon, c.Icon);
    EXPECT_EQ(text, c.Text);
  }
}

TEST(TextMetrics, TheWindowsCellHeight) {
  // Tahoma's win ascent 2049 and win descent 423 on 2048 units.
  EXPECT_EQ(CellHeight(11, 2049, 423, 2048), 13);
  EXPECT_EQ(CellHeight(13, 2049, 423, 2048), 16);
  EXPECT_EQ(CellHeight(15, 2049, 423, 2048), 18);
  TFont tahoma;
  EXPECT_EQ(MeasureTextHeight(tahoma), 13) << "needs Debian's fonts-wine";
  TRecordingCanvas rec(10, 10);
  EXPECT_EQ(rec.TextHeight("TLY"), 13);
  rec.Font.Height = -15;
  EXPECT_EQ(rec.TextHeight("TLY"), 18);
  EXPECT_EQ(rec.TextWidth("abc"), 24);
}

TEST(TMemo, LinesComeBackAsSetAndAnEmptyMemoHasNone) {
  TForm form;
  TMemo* memo = form.Add<TMemo>();
  EXPECT_TRUE(memo->Lines().empty());
  const std::vector<std::vector<std::string>> zzCases = {
      {"* comment", "2496 123.1 259.0", "", "  3004\t158.1 276.4 "},
      {"one"},
      {"last line empty", ""},
      {"no\xC2\xA0" "break space"},
      {"* caf\xE9 \xB0 \xFF", "\x80\x9F"},  // bytes that are no UTF-8
      {""},
      {"", ""},
  };
  for (const auto& lines : zzCases) {
    memo->SetLines(lines);
    EXPECT_EQ(memo->Lines(), lines);
  }
  memo->Clear();
  EXPECT_TRUE(memo->Lines().empty());
}

// Typed text: Enter ends a line without starting an empty one in the lines, and Tab moves the
// focus on instead of typing a tab.
TEST(TMemo, TypedLineBreaksEndLinesAndTabMovesTheFocus) {
  TForm form;
  TMemo* memo = form.Add<TMemo>();
  TMemo* next = form.Add<TMemo>();
  form.Show();
  memo->SetFocus();
  for (char c : std::string("1000 50\r2000 60\r")) form.TypeKey(c);
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"1000 50", "2000 60"}));
  form.TypeKey('\t');
  form.TypeKey('x');
  EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"1000 50", "2000 60"})) << "no tab typed";
  EXPECT_EQ(next->Lines(), std::vector<std::string>{"x"}) << "the focus moved on";
}

TEST(TSaveDialog, AChosenNameWithoutExtensionGetsTheDefaultOne) {
  struct TNameCase {
    const char* Answer;
    const char* FileName;
  };
  const TNameCase zzCases[] = {
      {"/data/Engine", "/data/Engine.dynodata"},
      {"/data/Engine.dynodata", "/data/Engine.dynodata"},
      {"/data/Engine.txt", "/data/Engine.txt"},
      {"/data/Peugeot 407 St 3.0 2004", "/data/Peugeot 407 St 3.0 2004.dynodata"},
      {"/data/Tuned 3.0", "/data/Tuned 3.0.dynodata"},
      {"/my.folder/Engine", "/my.folder/Engine.dynodata"},
  };
  std::vector<std::string> messages;
  TScriptedDialogs dialogs(messages);
  TSaveDialog d;
  d.DefaultExt = "dynodata";
  for (const TNameCase& c : zzCases) {
    dialogs.File = [&](TOpenDialog& xxDialog) {
      xxDialog.FileName = c.Answer;
      return true;
    };
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, c.FileName);
  }
  dialogs.File = [](TOpenDialog&) { return false; };
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.FileName, "/my.folder/Engine.dynodata") << "a cancel keeps the last name";
}

// The chosen filter's extension, when it is one plain "*.ext"; otherwise the default one.
TEST(TSaveDialog, ANameWithoutExtensionGetsTheChosenFiltersExtension) {
  struct TFilterCase {
    int FilterIndex;
    const char* FileName;
  };
  const TFilterCase zzCases[] = {
      {1, "/data/graph.png"}, {2, "/data/graph.svg"}, {3, "/data/graph.png"},  // several patterns
      {4, "/data/graph.png"}, {0, "/data/graph.png"}, {9, "/data/graph.png"},  // any file; no such filter
  };
  std::vector<std::string> messages;
  TScriptedDialogs dialogs(messages);
  TSaveDialog d;
  d.DefaultExt = "png";
  d.Filter = "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|Pictures|*.png;*.svg|All files|*";
  for (const TFilterCase& c : zzCases) {
    SCOPED_TRACE(c.FilterIndex);
    dialogs.File = [&](TOpenDialog& xxDialog) {
      xxDialog.FilterIndex = c.FilterIndex;
      xxDialog.FileName = "/data/graph";
      return true;
    };
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, c.FileName);
  }
}

namespace {

// A listening Unix socket, as a Wayland compositor has; or, closed unlistened, the stale socket
// file one leaves behind.
struct UnixSocket {
  UnixSocket(const std::string& xxPath, bool xxListen) {
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    xxPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    bound = bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && (!xxListen || listen(fd, 1) == 0);
    if (!xxListen) close(fd), fd = -1;
  }
  ~UnixSocket() {
    if (fd >= 0) close(fd);
  }
  int fd;
  bool bound;
};

}  // namespace

TEST(TApplication, DisplayProblemNamesWhatIsMissingOrUnreachable) {
  struct RuntimeDir {
    std::string path = [] {
      char tmpl[] = "/tmp/korvalt-display-XXXXXX";
      return std::string(mkdtemp(tmpl));
    }();
    ~RuntimeDir() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } dir;
  const std::string& runtime = dir.path;
  UnixSocket compositor(runtime + "/wayland-up", true), stale(runtime + "/wayland-stale", false);
  ASSERT_TRUE(compositor.bound && stale.bound);
  using V = std::optional<std::string>;
  const V none = std::nullopt;
  // :4711 is a display number nothing here serves.
  struct Case {
    V qpa, display, wayland;
    std::string problem;
  } cases[] = {
      {"offscreen", ":4711", none, ""},  // a chosen platform is taken as it is
      {none, none, none, "no display to open the window on (set DISPLAY, or run it under xvfb-run)"},
      {"", "", "", "no display to open the window on (set DISPLAY, or run it under xvfb-run)"},
      {none, ":4711", none, "cannot reach the display DISPLAY=:4711 (is its X server running? or run it under xvfb-run)"},
      {none, none, "wayland-up", ""},
      {none, none, runtime + "/wayland-up", ""},  // an absolute socket path
      {none, ":4711", "wayland-up", ""},
      {none, none, "wayland-stale", "cannot reach the Wayland display WAYLAND_DISPLAY=wayland-stale"},
      {none, none, "wayland-missing", "cannot reach the Wayland display WAYLAND_DISPLAY=wayland-missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display.value_or("-") + " " + c.wayland.value_or("-"));
    EnvScope env;
    env.Set("QT_QPA_PLATFORM", c.qpa);
    env.Set("DISPLAY", c.display);
    env.Set("WAYLAND_DISPLAY", c.wayland);
    env.Set("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(TApplication::DisplayProblem(), c.problem);
    EXPECT_EQ(TApplication::CanShowWindows(), c.problem.empty());
  }
}

TEST(TEdit, TextFromCodeRunsNothingAndAnEntryRunsOnExitOnceWithItsText) {
  std::vector<std::string> messages;
  TScriptedDialogs dialogs(messages);
  TForm form;
  TEdit* e = form.Add<TEdit>();
  std::vector<std::string> seen;
  e->OnExit = [&] {
    seen.push_back(e->Text());
    if (e->Text() == "bad") throw std::runtime_error("refused");
  };
  EXPECT_EQ(e->Text(), "");
  e->SetText("3100");
  EXPECT_EQ(e->Text(), "3100");
  EXPECT_TRUE(seen.empty());
  for (const char* s : {"2850.5", "", "0,3", "\xC2\xB2 x"}) e->Submit(s);
  EXPECT_EQ(seen, (std::vector<std::string>{"2850.5", "", "0,3", "\xC2\xB2 x"}));
  e->Submit("bad");
  EXPECT_EQ(messages, std::vector<std::string>{"refused"}) << "a handler's error is reported";
}

TEST(TEdit, TypingThenEnterRunsOnExit) {
  TForm form;
  TEdit* e = form.Add<TEdit>();
  std::vector<std::string> seen;
  e->OnExit = [&] { seen.push_back(e->Text()); };
  e->SetText("3100");
  for (const char* s : {"\b", "\b", "\b", "\b", "2", "9"}) {
    QKeyEvent key(QEvent::KeyPress, s[0] == '\b' ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier, s);
    QApplication::sendEvent(e->Handle(), &key);
  }
  EXPECT_EQ(e->Text(), "29");
  EXPECT_TRUE(seen.empty()) << "typing alone runs nothing";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(e->Handle(), &enter);
  EXPECT_EQ(seen, std::vector<std::string>{"29"});
}

namespace {

// Rows of a picture that hold ink, as [first, last]: a pixel at least half-way from the
// background to the text (the faint edge of a round letter's overshoot is not ink).
std::pair<int, int> InkRows(const QImage& xxImage, QRgb xxBackground) {
  int first = -1, last = -1;
  for (int y = 0; y < xxImage.height(); ++y)
    for (int x = 0; x < xxImage.width(); ++x)
      if (std::abs(qGray(xxImage.pixel(x, y)) - qGray(xxBackground)) > 96) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

QImage Grab(TControl* xxControl) { return xxControl->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The text of a canvas in the same font, as the graphs write it: its cell's top at 0.
QImage CanvasText(const TFont& xxFont, const std::string& s) {
  QImage wrk(200, 30, QImage::Format_RGB32);
  TQtCanvas c(static_cast<QPaintDevice*>(&wrk), TRect{0, 0, 200, 30});
  c.Brush.Color = clWhite;
  c.FillRect(TRect{0, 0, 200, 30});
  c.Font = xxFont;
  c.TextOut(0, 0, s);
  c.End();
  return wrk;
}

}  // namespace

// A caption's baseline is the Windows ascent below the label's top, where the graphs put theirs:
// "1st Gear Ratio" at top 34 stands on row 45 (its letters end on row 44).
TEST(TLabel, TextStandsOnTheWindowsBaselineAsInTheGraphs) {
  TForm form;
  form.SetColor(clWhite);
  form.SetClientSize(300, 100);
  const struct {
    TFont Font;
    const char* Text;
    int Top, LastInkRow;
  } zzCases[] = {
      {Tahoma(-11), "1st Gear Ratio", 34, 44},
      {Tahoma(-11, clNavy), "Shift Point RPM", 32, 42},
      {Tahoma(-13, clGreen), "Vehicle", 207, 219},
      {Tahoma(-15, clMaroon), "Colors 1", 12, 26},
  };
  for (const auto& c : zzCases) {
    TLabel* l = form.AddLabel(8, c.Top, c.Text, c.Font);
    const auto [first, last] = InkRows(Grab(l), qRgb(255, 255, 255));
    EXPECT_EQ(c.Top + last, c.LastInkRow) << c.Text;
    EXPECT_EQ(std::make_pair(first, last), InkRows(CanvasText(c.Font, c.Text), qRgb(255, 255, 255)))
        << c.Text << ": the graph's text spans other rows";
  }
}

// Small Fonts -9 is Windows' raster face with a cell of 11: "g" and "p" reach below the baseline
// and stay inside the label.
TEST(TLabel, SmallFontsLabelsHoldTheirDescenders) {
  TForm form;
  form.SetColor(clWhite);
  TLabel* l = form.AddLabel(0, 0, "Data range: 1514 - 6110rpm", SmallFonts(clNavy));
  EXPECT_EQ(l->Height(), 11);
  const QImage wrk = Grab(l);
  EXPECT_EQ(InkRows(wrk, qRgb(255, 255, 255)).second, 10) << "descenders two rows below the baseline at row 9";
  const QImage noDescenders = Grab(form.AddLabel(0, 20, "Data 1514 - 6110", SmallFonts(clNavy)));
  EXPECT_EQ(InkRows(noDescenders, qRgb(255, 255, 255)).second, 8) << "the rest stands on the baseline";
}

// A check box centres its caption's Windows cell: " Active" in Tahoma -12 (cell 14, ascent 12)
// in a box 17 high has its cell top at 1 and stands on row 13.
TEST(TCheckBox, CaptionStandsOnTheWindowsBaseline) {
  TForm form;
  form.SetColor(clWhite);
  TCheckBox* cb = form.Add<TCheckBox>();
  cb->SetBounds(131, 12, 61, 17);
  cb->SetFont(Tahoma(-12, clGreen));
  cb->SetCaption(" Active");
  const QImage caption = Grab(cb).copy(20, 0, 41, 17);  // right of the box
  EXPECT_EQ(InkRows(caption, caption.pixel(40, 0)).second, 12);
}

TEST(TForm, CentredAsWindowsCentresIt) {
  const struct {
    TRect Area;
    int W, H;
    TPoint At;
  } zzCases[] = {
      {{0, 0, 1280, 1024}, 992, 873, {144, 75}},
      {{0, 0, 1280, 984}, 992, 873, {144, 55}},
      {{1280, 0, 2560, 1024}, 992, 873, {1424, 75}},
      {{0, 0, 800, 600}, 992, 873, {-96, -136}},
      {{0, 0, 1281, 1025}, 992, 873, {144, 76}},
  };
  for (const auto& c : zzCases) {
    const TPoint at = CentredIn(c.Area, c.W, c.H);
    EXPECT_EQ(at.X, c.At.X) << c.Area.Right << "x" << c.Area.Bottom;
    EXPECT_EQ(at.Y, c.At.Y) << c.Area.Right << "x" << c.Area.Bottom;
  }
  // And where Show puts it on this screen: whole on it, when it is too small, frame and all.
  TForm form;
  form.SetClientSize(992, 873);
  form.Show();
  const QRect g = QGuiApplication::primaryScreen()->availableGeometry();
  const TWindowPlace p = PlaceWindow({g.left(), g.top(), g.right() + 1, g.bottom() + 1}, 992, 873, 16, 39);
  EXPECT_EQ(form.Handle()->pos(), QPoint(p.Left, p.Top));
  EXPECT_EQ(form.ClientWidth(), p.ClientWidth);
  EXPECT_EQ(form.ClientHeight(), p.ClientHeight);
  EXPECT_GE(p.Top, g.top());
  form.Close();
}

namespace {

// A window whose close query says no stays open; yes, or none, lets it close.
TEST(FormCloseQuery, AnswersWhetherTheWindowCloses) {
  for (const bool answer : {false, true}) {
    vcl::TForm f;
    int asked = 0;
    f.OnCloseQuery = [&] { return ++asked, answer; };
    f.Show();
    f.Close();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.Visible(), !answer);
  }
}

}  // namespace

// The fit counts the frame each kind of window has: 8 pixels a side for a main window, 3 for a
// fixed tool window, 8 for a sizeable one, and a 23-pixel caption. Too large for the area, the
// window fills it exactly, frame and all; a window of the cascade opens further down.
TEST(TForm, ShownInASmallAreaTheFrameFillsItExactly) {
  const struct {
    const char* Kind;
    int Tool;  // 0: a main window, 1: a fixed tool window, 2: a sizeable one
    int Frame;
  } zzCases[] = {{"main window", 0, 8}, {"fixed tool window", 1, 3}, {"sizeable tool window", 2, 8}};
  const TRect area{40, 30, 440, 330};
  for (const auto& c : zzCases) {
    TForm form;
    form.SetClientSize(600, 500);
    if (c.Tool) form.SetToolWindow(c.Tool == 2);
    form.ShowIn(area);
    EXPECT_EQ(form.Handle()->pos(), QPoint(area.Left, area.Top)) << c.Kind;
    EXPECT_EQ(form.ClientWidth() + 2 * c.Frame, area.Width()) << c.Kind;
    EXPECT_EQ(form.ClientHeight() + 2 * c.Frame + 23, area.Height()) << c.Kind;
    form.Close();
  }
  TForm second;
  second.SetClientSize(100, 100);
  second.CascadeSteps = 1;
  second.ShowIn(area);
  EXPECT_EQ(second.Handle()->pos(), QPoint(40 + 150 + 30, 30 + 100 + 30)) << "centred as Windows does, then a step down";
  second.Close();
}
