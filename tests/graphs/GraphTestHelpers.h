// Reading a painted graph back from the recording canvas.
#pragma once
#include <algorithm>
#include <utility>

#include "Fixture.h"
#include "graphs/Graphs.h"
#include "model/Settings.h"
#include "support/RecordingCanvas.h"

using Op = vcl::TRecordingCanvas::Op;
using Call = vcl::TRecordingCanvas::Call;

// Paints the main window's graph on a recording canvas of the default size.
inline vcl::TRecordingCanvas PaintGraph(TMainForm* m, int w = 976, int h = 624) {
  vcl::TRecordingCanvas rec(w, h);
  m->graphPB->PaintTo(rec);
  return rec;
}

// The graphs' data as the program holds it after a start without a settings file: a test changes
// what it needs and paints, with no window. The window paints the same calls from the same data.
struct GraphScene {
  Settings S = ReadSettings([](const std::string&) { return std::string(); });
  EngineCurve Engine1, Engine2;
  TFrameEdges Frame{};  // as the last paint that framed itself left it

  GraphScene() = default;
  explicit GraphScene(int xxMode) { S.GraphMode = xxMode; }
  Comparison Data() const {
    return {S.C1,     S.C2,       ShownMaxGraphRPM(S.MaxGraphRPM), S.SpeedRPM, Engine1, Engine2, S.Vehicle1,
            S.Vehicle2, S.Rollout, S.Conditions};
  }
  GraphStyle Style() const {
    GraphStyle wrk = DefaultGraphStyle();
    wrk.Units = S.Units;
    return wrk;
  }
  // Paints the graph of S.GraphMode on any canvas.
  void PaintOn(vcl::TCanvas& xxCanvas) {
    std::vector<vcl::TRect> cells;
    if (const auto e = ::PaintGraph(xxCanvas, S.GraphMode, Data(), Style(), cells)) Frame = *e;
  }
  vcl::TRecordingCanvas Paint(int w = 976, int h = 624) {
    vcl::TRecordingCanvas rec(w, h);
    PaintOn(rec);
    return rec;
  }
};

inline std::vector<Call> LinesIn(const vcl::TRecordingCanvas& rec, vcl::TColor c) {
  std::vector<Call> wrk;
  for (const Call& l : rec.Of(Op::Line))
    if (l.Color == c) wrk.push_back(l);
  return wrk;
}

inline std::vector<Call> TextsIn(const vcl::TRecordingCanvas& rec, vcl::TColor c) {
  std::vector<Call> wrk;
  for (const Call& t : rec.Of(Op::Text))
    if (t.Color == c) wrk.push_back(t);
  return wrk;
}

// The plot area's right and bottom edges: the frame's fifth navy line runs along the X axis.
inline std::pair<int, int> PlotEdges(const vcl::TRecordingCanvas& rec) {
  const std::vector<Call> navy = LinesIn(rec, vcl::clNavy);
  return {navy.at(4).X2, navy.at(4).Y2};
}

inline bool HasTextContaining(const vcl::TRecordingCanvas& rec, const std::string& s) {
  for (const std::string& t : rec.Texts())
    if (t.find(s) != std::string::npos) return true;
  return false;
}
