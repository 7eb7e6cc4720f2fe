// The report: File → Export Report… and Print… in the window, and korvalt-render --report. The
// PDF is read back with poppler's pdfinfo and pdftotext, never compared byte for byte.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AsUser.h"
#include "FinderFixture.h"
#include "graphs/GraphTestHelpers.h"
#include "model/Numbers.h"
#include "model/Report.h"

using namespace vcl;

namespace {

// Pages drawn on recording canvases: each area keeps its own calls.
class TRecordingPages : public TPageSurface {
 public:
  struct TArea {
    int Page;
    TRect Rect;
    std::unique_ptr<TRecordingCanvas> Canvas;
  };
  std::vector<TArea> Areas;
  int Pages = 1;
  TPageSize Size() const override { return PageSizeOf(TPaper::A4); }
  using TPageSurface::Area;
  // Each call appends a new recording canvas of the drawing size, tagged with the current page.
  // The returned reference stays valid after later calls, because the vector holds unique_ptrs and
  // a reallocation moves the pointers, not the canvases.
  TCanvas& Area(const TRect& xxArea, int xxWidth, int xxHeight) override {
    Areas.push_back({Pages, xxArea, std::make_unique<TRecordingCanvas>(xxWidth, xxHeight)});
    return *Areas.back().Canvas;
  }
  // Pages starts at 1 and goes up once per NewPage, so after a run it holds the number of pages
  // used.
  void NewPage() override { ++Pages; }
  // Gathers every area's texts in the order the areas were asked for, so two runs of the same
  // report compare as equal lists.
  std::vector<std::string> Texts() const {
    std::vector<std::string> wrk;
    for (const TArea& a : Areas)
      for (const std::string& t : a.Canvas->Texts()) wrk.push_back(t);
    return wrk;
  }
};

// Reads the command's whole stdout in 4096-byte chunks until fread returns 0. A failed popen gives
// an empty string, and the exit status is not looked at.
std::string Shell(const std::string& xxCommand) {
  std::string wrk;
  if (FILE* p = popen(xxCommand.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) wrk.append(buf, n);
    pclose(p);
  }
  return wrk;
}

// Pages stays 0 and the strings stay empty unless pdfinfo's output supplies them.
struct TPdf {
  int Pages = 0;
  std::string PageSize, Text;
};

// What poppler reads in a PDF; no pages when it cannot read one.
TPdf ReadPdf(const std::string& xxPath) {
  TPdf wrk;
  const std::string info = Shell("pdfinfo '" + xxPath + "' 2>/dev/null");
  // Without "Pages:", find returns npos, the min clamps it to the string's end, sscanf matches
  // nothing, and Pages keeps 0.
  std::sscanf(info.c_str() + std::min(info.size(), info.find("Pages:")), "Pages: %d", &wrk.Pages);
  const size_t size = info.find("Page size:");
  // 10 is the length of "Page size:". The value keeps pdfinfo's leading spaces, which is why
  // callers test it with Contains.
  if (size != std::string::npos) wrk.PageSize = info.substr(size + 10, info.find('\n', size) - size - 10);
  // One line per text line, the layout kept, so a table's row reads as its row; the "fi"
  // ligature as the letters a reader's search finds it by.
  wrk.Text = Shell("pdftotext -layout '" + xxPath + "' - 2>/dev/null");
  // Replaces one occurrence per pass and searches again until none is left.
  for (size_t at; (at = wrk.Text.find("\xEF\xAC\x81")) != std::string::npos;) wrk.Text.replace(at, 3, "fi");
  return wrk;
}

bool Contains(const std::string& xxText, const std::string& xxPart) { return xxText.find(xxPart) != std::string::npos; }

class ReportWindow : public FinderWindow {
 protected:
  // Both configurations use the kZ3 engine and the second is switched on, so the report has two
  // configurations to lay out.
  void TwoCars() {
    PickEngine(m->C1RefEngCB, kZ3);
    m->C2ActiveCB->SetChecked(true);
    PickEngine(m->C2RefEngCB, kZ3);
  }
  // Exports through the dialog to xxPath.
  void Export(const std::string& xxPath) {
    // The file is queued before the menu item is chosen, so the export's file dialog answers with
    // xxPath. A failed ASSERT here returns only from this helper, not from the test.
    Dialogs->ChooseFile(xxPath);
    ASSERT_TRUE(m->MainMenu1.Choose("ExportReport1"));
  }
};

}  // namespace

TEST_F(ReportWindow, EveryGraphIsTheScreensPainterCallsInItsBox) {
  TwoCars();
  TRecordingPages pages;
  m->ReportPages()(pages);
  const char* items[] = {"GraphSpeed1", "GraphTorque1", "GraphWheel1", "GraphAccel1", "GraphGap1"};
  int graphs = 0;
  for (const TRecordingPages::TArea& a : pages.Areas) {
    // Areas at the page origin are whole pages of text. Every other area is taken as a graph, in
    // the menu's order.
    if (a.Rect.Left == 0 && a.Rect.Top == 0) continue;  // a whole page: texts
    // Checked before items is indexed, so a sixth graph box fails here instead of reading past the
    // array.
    ASSERT_LT(graphs, 5);
    SCOPED_TRACE(items[graphs]);
    ASSERT_TRUE(m->MainMenu1.Choose(items[graphs++]));
    // Drawn as the window draws it at its width, scaled into the box.
    const TRect drawn = a.Canvas->ClipRect();
    EXPECT_EQ(drawn.Width(), 976);
    EXPECT_NEAR(double(drawn.Height()) / drawn.Width(), double(a.Rect.Height()) / a.Rect.Width(), 0.002);
    // Painting at the size the report drew makes every coordinate comparable one to one.
    const TRecordingCanvas screen = PaintGraph(m, drawn.Width(), drawn.Height());
    ASSERT_EQ(a.Canvas->Calls.size(), screen.Calls.size());
    ASSERT_GT(screen.Calls.size(), 20u) << "a graph, not a note";
    for (size_t i = 0; i < screen.Calls.size(); ++i) {
      const Call &r = a.Canvas->Calls[i], &s = screen.Calls[i];
      // Stops at the first differing call and shows its index with both texts.
      ASSERT_TRUE(r.Kind == s.Kind && r.X1 == s.X1 && r.Y1 == s.Y1 && r.X2 == s.X2 && r.Y2 == s.Y2 &&
                  r.Text == s.Text && r.Color == s.Color && r.Font == s.Font)
          << "call " << i << ": " << r.Text << " / " << s.Text;
    }
  }
  EXPECT_EQ(graphs, 5);
  EXPECT_LE(pages.Pages, kMaxReportPages);
}

TEST_F(ReportWindow, ExportWritesThePdfWithTheTablesAndTheFindersTopTen) {
  TwoCars();
  Open(1);
  // Ten ranked rows are needed for the exported top-ten table to be full.
  ASSERT_GE(f->Ranked().size(), 10u);
  Export(Folder.File("trial.pdf"));
  // gtest builds the streamed message only when the expectation fails, so front() is read only
  // when Messages has an entry.
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  const TPdf pdf = ReadPdf(Folder.File("trial.pdf"));
  EXPECT_GE(pdf.Pages, 2);
  EXPECT_LE(pdf.Pages, kMaxReportPages);
  for (const char* text : {"Korvalt", "Gearing, vehicle and engine", "Configuration 1", "Configuration 2", "Time slip",
                           "1/4 mile", "Conditions", "M52B28 - BMW Z3 1998", "Speeds at 5000 RPM",
                           "Gearing finder: the best 10 for configuration 1"})
    EXPECT_TRUE(Contains(pdf.Text, text)) << text;
  // The finder's first row as its window ranks it, with its gears and final drive.
  const TCandidate& best = f->Candidates()[f->Ranked()[0].Index];
  EXPECT_TRUE(Contains(pdf.Text, FloatToStrF(best.Gears.FinalRatio, 2)));
}

TEST_F(ReportWindow, PrintOffersTheSamePagesFromCtrlPAndCancelPrintsNothing) {
  TwoCars();
  int offered = 0;
  TRecordingPages printed;
  Dialogs->Printer = [&](TPrintDialog& d, const TPagesProc& xxPaint) {
    ++offered;
    EXPECT_EQ(d.Title, "Korvalt");
    // The first offer, from Ctrl+P, answers as Cancel without calling xxPaint, so printed stays
    // empty.
    if (offered == 1) return false;  // Cancel
    xxPaint(printed);
    return true;
  };
  ASSERT_TRUE(m->MainMenu1.Press("Ctrl+P"));
  EXPECT_EQ(offered, 1);
  EXPECT_TRUE(printed.Areas.empty());
  ASSERT_TRUE(m->MainMenu1.Choose("Print1"));
  EXPECT_EQ(offered, 2);
  TRecordingPages shown;
  m->ReportPages()(shown);
  // The printed pages and the pages built directly from ReportPages must carry the same texts in
  // the same order.
  EXPECT_EQ(printed.Texts(), shown.Texts());
  EXPECT_GT(printed.Texts().size(), 50u);
}

TEST_F(ReportWindow, AReadOnlyFolderOrAFolderAsTheFileIsToldAndTheOldFileStays) {
  Folder.Write("old.pdf", "the report of last week");
  const std::string result = korvalt_test::AsUser(Folder.Path, [&] {
    // Set inside the block, so the read-only mode holds for the ordinary user that AsUser runs as.
    std::filesystem::permissions(Folder.Path, std::filesystem::perms(0555));
    Messages.clear();
    Export(Folder.File("old.pdf"));
    // The block always throws, so result is the first message the window gave, or "no message".
    throw std::runtime_error(Messages.empty() ? "no message" : Messages.front());
  });
  // Restored outside the block so the directory below can be created in the folder.
  std::filesystem::permissions(Folder.Path, std::filesystem::perms(0755));
  EXPECT_EQ(result, "Unable to export the report to \"" + Folder.File("old.pdf") +
                        "\": the folder is not writable. Nothing was written.");
  EXPECT_EQ(Folder.Read("old.pdf"), "the report of last week");
  std::filesystem::create_directory(Folder.File("folder.pdf"));
  Messages.clear();
  Export(Folder.File("folder.pdf"));
  // Exactly one message: the directory case is told once.
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], "Unable to export the report to \"" + Folder.File("folder.pdf") +
                             "\": it is a directory. Nothing was written.");
}

namespace {

class RenderReport : public ::testing::Test {
 protected:
  // korvalt-render's exit code, with what it wrote on stderr.
  int Run(const std::string& xxArgs, std::string& xxErr) {
    // The binary's path is quoted. xxArgs goes in as it is, so callers quote their own paths. Only
    // stderr is captured, into err.txt.
    const std::string cmd = std::string("'") + KORVALT_RENDER + "' " + xxArgs + " 2> '" + Folder.File("err.txt") + "'";
    const int status = std::system(cmd.c_str());
    xxErr = Folder.Read("err.txt");
    // WEXITSTATUS takes the exit code out of system's wait status.
    return WEXITSTATUS(status);
  }
  TempFolder Folder;
};

}  // namespace

TEST_F(RenderReport, WritesTheSamePdfOnEitherPaperWithNoWindow) {
  Folder.Write("Trip to the coast.korvalt",
               "[config]\nc2active=1\nc1engine=M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb\n"
               "c2engine=M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb\nc2final=3.64\naltitude=1500\nunits=metric\n");
  const struct {
    const char* Paper;
    const char* Size;
  } cases[] = {{"a4", "595 x 842 pts (A4)"}, {"letter", "612 x 792 pts (letter)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Paper);
    std::string err;
    const std::string out = Folder.File(std::string(c.Paper) + ".pdf");
    ASSERT_EQ(Run("--report '" + out + "' --paper " + c.Paper + " --ini '" + Folder.File("Trip to the coast.korvalt") + "'", err), 0)
        << err;
    EXPECT_EQ(err, "");
    const TPdf pdf = ReadPdf(out);
    EXPECT_GE(pdf.Pages, 2);
    EXPECT_LE(pdf.Pages, kMaxReportPages);
    EXPECT_TRUE(Contains(pdf.PageSize, c.Size)) << pdf.PageSize;
    for (const char* text : {"Trip to the coast", "Time slip", "3.640", "km/h", "density altitude", "Top speed",
                             "page 1 of"})
      EXPECT_TRUE(Contains(pdf.Text, text)) << text;
    // The file only sets configurations, so the finder's table must be absent.
    EXPECT_FALSE(Contains(pdf.Text, "Gearing finder")) << "the finder was not run";
  }
}

TEST_F(RenderReport, AnUnwritableTargetIsToldWithExitTwo) {
  std::string err;
  // /dev/full is refused as not a regular file, with exit code 2.
  EXPECT_EQ(Run("--report /dev/full", err), 2);
  EXPECT_TRUE(Contains(err, "/dev/full")) << err;
  EXPECT_TRUE(Contains(err, "not a regular file")) << err;
  EXPECT_EQ(Run("--report out.pdf --paper a5", err), 2);
  EXPECT_TRUE(Contains(err, "--paper wants a4 or letter, not \"a5\"")) << err;
  // A report and an image output together are refused, and so is --paper without --report.
  EXPECT_EQ(Run("--report out.pdf --out x.png", err), 2);
  EXPECT_EQ(Run("--paper a4 --out x.png", err), 2);
  EXPECT_TRUE(Contains(err, "--paper goes with --report FILE")) << err;

  const std::string folder = Folder.File("shared");
  std::filesystem::create_directory(folder);
  const std::string result = korvalt_test::AsUser(Folder.Path, [&] {
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    std::string e;
    const int code = Run("--report '" + folder + "/r.pdf'", e);
    // The child reports the exit code and stderr as one string through the thrown message.
    throw std::runtime_error(std::to_string(code) + " " + e);
  });
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  EXPECT_TRUE(result.starts_with("2 korvalt-render: ")) << result;
  EXPECT_TRUE(Contains(result, "the folder is not writable")) << result;
  // The refused target leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(folder + "/r.pdf"));
}
