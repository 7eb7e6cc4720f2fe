// The report of what the window shows: a PDF from File → Export Report…, or the same pages on
// paper from File → Print….
#include <ctime>

#include "KorvaltMain.h"
#include "app/KorvaltFinder.h"
#include "graphs/ReportPainter.h"
#include "model/Quote.h"
#include "model/Setup.h"
#include "files/SysUtils.h"

using namespace vcl;

// The open setup's file name, or "Korvalt" when no setup is open; it names the PDF, the PDF's
// title and the print dialog.
std::string TMainForm::ReportName() const { return setupPath_.empty() ? std::string("Korvalt") : SetupName(setupPath_); }

TPagesProc TMainForm::ReportPages() const {
  // The pages are painted only when SavePdf or the print dialog calls this procedure, so the
  // settings, the finder's ranking and the date are read at that moment; it captures this, so it
  // must not outlive the window.
  return [this](TPageSurface& xxPages) {
    const Settings s = CurrentSettings();
    // The finder's ranking, once a sweep of this session has one.
    const bool ranked = FinderForm && FinderForm->Sweeps() > 0 && !FinderForm->Ranked().empty();
    // The optional stays alive for the whole call, so the pointer put into the report input is
    // valid while PaintReport runs; with no ranking, the report gets a null pointer.
    const std::optional<TReportFinder> finder =
        ranked ? std::optional<TReportFinder>(TReportFinder{FinderForm->ConfigN, FinderForm->Target(),
                                                            FinderForm->Candidates(), FinderForm->Results(),
                                                            FinderForm->Ranked()})
               : std::nullopt;
    const TReportInput in{ReportName(), DateText(std::time(nullptr)), s, Engine1, Engine2, finder ? &*finder : nullptr};
    PaintReport(xxPages, in, GraphData(), Style());
  };
}

void TMainForm::ExportReport1Click() {
  TSaveDialog lclDialog;
  lclDialog.DefaultExt = "pdf";
  lclDialog.Filter = "PDF document (*.pdf)|*.pdf";
  lclDialog.FileName = ReportName() + ".pdf";
  // A cancelled dialog writes nothing.
  if (!lclDialog.Execute()) return;
  try {
    SavePdf(lclDialog.FileName, LocalePaper(), ReportName(), ReportPages());
  } catch (const EWriteError& e) {
    ShowMessage("Unable to export the report to " + Quote(lclDialog.FileName) + ": " + e.Reason + ". Nothing was written.");
  }
}

void TMainForm::Print1Click() {
  TPrintDialog lclDialog;
  lclDialog.Title = ReportName();
  lclDialog.Paper = LocalePaper();
  lclDialog.Execute(ReportPages());
}
