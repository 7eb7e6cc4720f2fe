// The report's pages drawn through a page surface: its texts and rules, and each graph by the
// same painter call the main window makes, on a canvas over the graph's box.
#pragma once

#include "canvas/Pages.h"
#include "graphs/Graphs.h"
#include "model/Report.h"

// The face of each of the report's fonts.
vcl::TFont ReportFont(TReportFont xxFont);

// Lays the report out for the surface's pages and draws it.
void PaintReport(vcl::TPageSurface& xxPages, const TReportInput& xxIn, const Comparison& xxData,
                 const GraphStyle& xxStyle);
// Draws a report that is laid out.
void PaintReportPages(vcl::TPageSurface& xxPages, const TReport& xxReport, const Comparison& xxData,
                      const GraphStyle& xxStyle);
