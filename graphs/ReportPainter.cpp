/*
 * Lays out a report by measuring its texts in the report fonts on the page surface's own canvas,
 * then paints each laid-out page: texts, grey rules, and the graphs through PaintGraph with the
 * same data and style as the window.
 */
#include "graphs/ReportPainter.h"

using namespace vcl;

TFont ReportFont(TReportFont xxFont) {
  // Small text is grey and every other font is black. Title, Heading and Bold are bold.
  TFont f = Tahoma(-ReportFontHeight(xxFont), xxFont == TReportFont::Small ? clGray : clBlack);
  f.Bold = xxFont == TReportFont::Title || xxFont == TReportFont::Heading || xxFont == TReportFont::Bold;
  return f;
}

void PaintReport(TPageSurface& xxPages, const TReportInput& xxIn, const Comparison& xxData, const GraphStyle& xxStyle) {
  const TPageSize size = xxPages.Size();
  // Measuring on the canvas used for painting keeps the laid-out widths equal to the drawn ones.
  TCanvas& measure = xxPages.Area({0, 0, size.Width, size.Height});
  const TReport report = LayOutReport(xxIn, size, [&measure](TReportFont xxFont, const std::string& xxText) {
    measure.Font = ReportFont(xxFont);
    return measure.TextWidth(xxText);
  });
  PaintReportPages(xxPages, report, xxData, xxStyle);
}

void PaintReportPages(TPageSurface& xxPages, const TReport& xxReport, const Comparison& xxData,
                      const GraphStyle& xxStyle) {
  for (size_t p = 0; p < xxReport.Pages.size(); ++p) {
    // A new page is started before every page but the first, which is drawn on the surface as
    // handed in.
    if (p > 0) xxPages.NewPage();
    const TReportPage& page = xxReport.Pages[p];
    TCanvas& c = xxPages.Area({0, 0, xxReport.Size.Width, xxReport.Size.Height});
    c.Brush.Color = clWhite;
    for (const TReportText& t : page.Texts) {
      c.Font = ReportFont(t.Font);
      c.TextOut(t.X, t.Y, t.Text);
    }
    c.Pen.Color = clGray;
    for (const TReportRule& r : page.Rules) {
      c.MoveTo(r.X1, r.Y);
      c.LineTo(r.X2, r.Y);
    }
    for (const TReportGraph& g : page.Graphs) {
      std::vector<TRect> readoutCells;
      // Each graph gets its rectangle along with the size it is drawn at. The read-out cells and
      // the returned frame go unused here.
      PaintGraph(xxPages.Area({g.X, g.Y, g.X + g.Width, g.Y + g.Height}, g.DrawnWidth, g.DrawnHeight), g.Mode, xxData,
                 xxStyle, readoutCells);
    }
  }
}
