// Figures for the paints, the settings file, the engine library and start-up, offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/KorvaltMain.h"
#include "model/Acceleration.h"
#include "model/DynoLine.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltRawData.h"
#include "vcl/Pictures.h"
#include "support/TempFolder.h"
#include "vcl/SysUtils.h"

namespace {

// Removed at exit, after the window that writes into it.
TempFolder gFolder;
std::unique_ptr<TMainForm> gForm;

// The main window as a user leaves it: both configurations active, an engine each.
TMainForm& Form() {
  if (!gForm) gForm = [] {
    auto f = std::make_unique<TMainForm>();
    MainForm = f.get();
    f->FormCreate();
    f->C2ActiveCB->SetChecked(true);
    f->SetFinalRatio(2, 3.64L);
    auto items = f->C1RefEngCB->Items();
    f->C1RefEngCB->Pick(1);
    f->C2RefEngCB->Pick(int(items.size()) - 8);
    return f;
  }();
  return *gForm;
}

void PaintMode(benchmark::State& state, int xxMode) {
  TMainForm& m = Form();
  m.GraphMode = xxMode;
  vcl::TBitmap bmp(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) m.graphPB->PaintTo(bmp.Canvas());
}

void BM_PaintSpeedGraph(benchmark::State& state) { PaintMode(state, GraphModeSpeedRPMgears); }
void BM_PaintTorqueMultGraph(benchmark::State& state) { PaintMode(state, GraphModeTorqueMult); }
void BM_PaintWheelTorqueGraph(benchmark::State& state) { PaintMode(state, GraphModeWheelTorqueEngine); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({976, 624})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PaintSpeedGraph)->Apply(Sizes);
BENCHMARK(BM_PaintTorqueMultGraph)->Apply(Sizes);
BENCHMARK(BM_PaintWheelTorqueGraph)->Apply(Sizes);

// Graph 4 as the window paints it: each paint simulates both configurations (the B10 Alpina's
// and the library's eighth-last engine, default vehicles) and draws the traces and the results.
void BM_PaintAccelerationGraph(benchmark::State& state) { PaintMode(state, GraphModeAcceleration); }
BENCHMARK(BM_PaintAccelerationGraph)->Args({976, 624})->Unit(benchmark::kMillisecond);

// The two runs alone, without the painting.
void BM_SimulateBothConfigurations(benchmark::State& state) {
  TMainForm& m = Form();
  for (auto _ : state) {
    benchmark::DoNotOptimize(SimulateAcceleration(m.C1, m.Vehicle1, m.Engine1, m.Rollout));
    benchmark::DoNotOptimize(SimulateAcceleration(m.C2, m.Vehicle2, m.Engine2, m.Rollout));
  }
}
BENCHMARK(BM_SimulateBothConfigurations)->Unit(benchmark::kMillisecond);

// The dyno data graph of the engine with the most points.
void BM_PaintDynoDataGraph(benchmark::State& state) {
  Form();
  TDataGraphForm g;
  g.FormCreate();
  vcl::TStringList lines;
  LoadTSLfromRawData(lines, "LS7 - 2006 13psi boost 811hp 824ftlb.dynodata");
  for (const std::string& s : lines.Strings) {
    TDynoLine p = ReadDynoLine(s, TDynoReader::drEditorGraph);
    if (!p.Point()) continue;
    ++g.nDataPts;
    g.RPMdatapts[g.nDataPts] = p.RPM;
    g.HPdatapts[g.nDataPts] = p.HP;
    g.TorqueDataPts[g.nDataPts] = p.Torque;
  }
  g.GraphTitleText = "LS7 - 2006 13psi boost 811hp 824ftlb";
  vcl::TBitmap bmp(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) g.GraphPB->PaintTo(bmp.Canvas());
  state.SetLabel(std::to_string(g.nDataPts) + " points");
}
BENCHMARK(BM_PaintDynoDataGraph)->Apply(Sizes);

void BM_SettingsWrite(benchmark::State& state) {
  TMainForm& m = Form();
  for (auto _ : state) m.SaveIniFloat("c1gear1", 4.23L);
  state.SetLabel("one key");
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

void BM_StartUpRead(benchmark::State& state) {
  TMainForm& m = Form();
  for (auto _ : state) m.ReadIniFile();
}
BENCHMARK(BM_StartUpRead)->Unit(benchmark::kMicrosecond);

void BM_LibraryListing(benchmark::State& state) {
  TMainForm& m = Form();
  for (auto _ : state) LoadCBwithFNsFromRawData(*m.C1RefEngCB);
}
BENCHMARK(BM_LibraryListing)->Unit(benchmark::kMicrosecond);

void BM_LibraryExtraction(benchmark::State& state) {
  vcl::TStringList l;
  for (auto _ : state) LoadTSLfromRawData(l, "VQ35DE - Nissan 2006 350Z 3498cc 296hp 268ftlb.dynodata");
  state.SetLabel("last engine");
}
BENCHMARK(BM_LibraryExtraction)->Unit(benchmark::kMicrosecond);

// From nothing to the main window's first painted frame: create, start up, show, paint.
void BM_StartToFirstFrame(benchmark::State& state) {
  Form();
  for (auto _ : state) {
    TMainForm f;
    f.FormCreate();
    f.Show();
    f.graphPB->Update();
    benchmark::DoNotOptimize(f.graphPB->Invalidations());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::TApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gForm.reset();  // before the application goes
  return 0;
}
