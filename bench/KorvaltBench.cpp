// Figures for the paints, resizes, held arrows, the settings file, the dyno editor's memo, the
// engine library and start-up, offscreen. The launch of the real program is in LaunchBench.cpp.
#include <benchmark/benchmark.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <libdeflate.h>
#include <zlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/KorvaltMain.h"
#include "model/Acceleration.h"
#include "model/DynoLine.h"
#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/EngineComboBox.h"
#include "engines/KorvaltRawData.h"
#include "canvas/Deflate.h"
#include "canvas/Pictures.h"
#include "support/TempFolder.h"
#include "files/SysUtils.h"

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

// From a small window to a 4K screen; 976 x 624 is the graph korvalt-render draws by default.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({976, 624})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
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

// The speed graph saved as a PNG in /dev/shm, as korvalt-render saves it: paint, packing, write.
void BM_SavePng(benchmark::State& state) {
  TMainForm& m = Form();
  m.GraphMode = GraphModeSpeedRPMgears;
  const std::string path = "/dev/shm/korvalt-bench-" + std::to_string(getpid()) + ".png";
  for (auto _ : state)
    vcl::SavePicture(path, int(state.range(0)), int(state.range(1)), [&](vcl::TCanvas& c) { m.graphPB->PaintTo(c); });
  std::filesystem::remove(path);
}
BENCHMARK(BM_SavePng)->Apply(Sizes);

// The PNG rows (filter byte, then RGB) of a graph at 1080p, as the PNG writer packs them.
std::vector<uint8_t> GraphRows(int xxMode) {
  TMainForm& m = Form();
  m.GraphMode = xxMode;
  const int w = 1920, h = 1080;
  const std::string path = gFolder.File("rows.png");
  vcl::SavePicture(path, w, h, [&](vcl::TCanvas& c) { m.graphPB->PaintTo(c); });
  const QImage img = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
  std::vector<uint8_t> rows;
  for (int y = 0; y < h; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), img.constScanLine(y), img.constScanLine(y) + 3 * w);
  }
  return rows;
}

enum TPacker { pkOwn, pkLibdeflate1, pkLibdeflate6, pkZlib1 };

size_t Pack(TPacker xxPacker, const std::vector<uint8_t>& xxRows, std::vector<uint8_t>& xxOut) {
  switch (xxPacker) {
    case pkOwn:
      return vcl::DeflatePictureRows(xxRows.data(), xxRows.size(), 1 + 3 * 1920, 3).size();
    case pkLibdeflate1:
    case pkLibdeflate6: {
      // A compressor is made per picture, as a writer would make it.
      libdeflate_compressor* c = libdeflate_alloc_compressor(xxPacker == pkLibdeflate1 ? 1 : 6);
      xxOut.resize(libdeflate_zlib_compress_bound(c, xxRows.size()));
      const size_t n = libdeflate_zlib_compress(c, xxRows.data(), xxRows.size(), xxOut.data(), xxOut.size());
      libdeflate_free_compressor(c);
      return n;
    }
    case pkZlib1: {
      xxOut.resize(compressBound(uLong(xxRows.size())));
      uLongf size = uLongf(xxOut.size());
      compress2(xxOut.data(), &size, xxRows.data(), uLong(xxRows.size()), 1);
      return size;
    }
  }
  return 0;
}

// The rows of each graph (first argument: speed, torque, wheel, acceleration) packed by the
// program's deflater (/0), libdeflate's levels 1 (/1) and 6 (/2) and zlib's fastest level (/3);
// the counter is the packed size.
void BM_PackRows(benchmark::State& state) {
  static const int modes[] = {GraphModeSpeedRPMgears, GraphModeTorqueMult, GraphModeWheelTorqueEngine,
                              GraphModeAcceleration};
  const std::vector<uint8_t> rows = GraphRows(modes[state.range(0)]);
  std::vector<uint8_t> out;
  size_t packed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(packed = Pack(TPacker(state.range(1)), rows, out));
  state.counters["bytes"] = double(packed);
}
BENCHMARK(BM_PackRows)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The checksums of a PNG file over the 1080p speed graph's rows: zlib's CRC-32 (/0) and
// Adler-32 (/1), libdeflate's Adler-32 (/2).
void BM_Checksum(benchmark::State& state) {
  const std::vector<uint8_t> rows = GraphRows(GraphModeSpeedRPMgears);
  for (auto _ : state) {
    if (state.range(0) == 0) benchmark::DoNotOptimize(crc32_z(0, rows.data(), rows.size()));
    else if (state.range(0) == 1) benchmark::DoNotOptimize(adler32_z(1, rows.data(), rows.size()));
    else benchmark::DoNotOptimize(libdeflate_adler32(1, rows.data(), rows.size()));
  }
}
BENCHMARK(BM_Checksum)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The graph box shown, as it is while a user drags a window edge.
TMainForm& ShownForm() {
  TMainForm& m = Form();
  m.GraphMode = GraphModeSpeedRPMgears;
  if (!m.Handle()->isVisible()) {
    m.Show();
    // The window is drawn once it is exposed, which the event loop reports.
    for (int i = 0; i < 10; ++i) vcl::TApplication::ProcessMessages();
  }
  return m;
}

// The first paint at a new size, as the window shows it: the box resized, then the widget
// repainted now (the graph drawn into the box's picture, that picture onto the window's).
// Two sizes 16 pixels apart in turn, so every paint is the first at its size.
void BM_FirstPaintAfterResize(benchmark::State& state) {
  TMainForm& m = ShownForm();
  const int w = int(state.range(0)), h = int(state.range(1));
  QWidget* box = m.graphPB->Handle();
  int i = 0;
  for (auto _ : state) {
    const int d = (i++ & 1) * 16;
    box->resize(w - d, h - d);
    box->repaint();
  }
  box->resize(976, 365);
}
BENCHMARK(BM_FirstPaintAfterResize)->Apply(Sizes);

// An edge dragged outward: 100 resizes, each 4 x 2 pixels larger than the one before and each
// followed by its first paint, ending at the size given. Every size is new, so a box that made a
// new picture at each size paints into fresh memory every time.
void BM_FirstPaintWhileGrowing(benchmark::State& state) {
  TMainForm& m = ShownForm();
  const int w = int(state.range(0)), h = int(state.range(1));
  QWidget* box = m.graphPB->Handle();
  box->resize(w - 400, h - 200);
  box->repaint();
  int i = 0;
  for (auto _ : state) {
    ++i;
    box->resize(w - 400 + 4 * i, h - 200 + 2 * i);
    box->repaint();
  }
  box->resize(976, 365);
}
BENCHMARK(BM_FirstPaintWhileGrowing)->Args({1920, 1080})->Iterations(100)->Unit(benchmark::kMillisecond);

// The same for the whole window: its client area resized so that the graph gets about the
// size given, then everything in it repainted. Includes the window's own backing store, which
// Qt makes anew at each size.
void BM_WindowResizeAndRepaint(benchmark::State& state) {
  TMainForm& m = ShownForm();
  const int w = int(state.range(0)), h = int(state.range(1));
  const int extraW = m.ClientWidth() - m.graphPB->Width(), extraH = m.ClientHeight() - m.graphPB->Height();
  int i = 0;
  for (auto _ : state) {
    const int d = (i++ & 1) * 16;
    m.SetClientSize(w + extraW - d, h + extraH - d);
    m.Handle()->repaint();
  }
  state.SetLabel("graph " + std::to_string(m.graphPB->Width()) + "x" + std::to_string(m.graphPB->Height()));
  m.SetClientSize(976 + extraW, 365 + extraH);
}
BENCHMARK(BM_WindowResizeAndRepaint)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One step of a held arrow on the final drive: the settings write (flushed) and the paint of the
// graph into its box at the box's size. Up and down in turn, so the value stays in range. The
// worst step of each run is a counter.
void BM_HeldArrowStep(benchmark::State& state) {
  TMainForm& m = ShownForm();
  m.graphPB->Handle()->resize(int(state.range(0)), int(state.range(1)));
  m.graphPB->Update();
  double worst = 0;
  int i = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    m.C1FinalGearUD->Step(i++ & 1 ? vcl::TUpDownDirection::updDown : vcl::TUpDownDirection::updUp);
    m.graphPB->Update();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["worst_ms"] = worst;
  m.graphPB->Handle()->resize(976, 365);
}
BENCHMARK(BM_HeldArrowStep)->Args({976, 365})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

std::string FileSystemOf(const std::string& xxPath) {
  struct statfs fs {};
  if (statfs(xxPath.c_str(), &fs) != 0) return "?";
  if (fs.f_type == 0xEF53) return "ext4";
  if (fs.f_type == 0x01021994) return "tmpfs";
  return "fs 0x" + [&] {
    char b[32];
    std::snprintf(b, sizeof b, "%lx", long(fs.f_type));
    return std::string(b);
  }();
}

// One settings write: a temporary file, flushed, renamed over the old one. Arg 0: the test
// folder under /tmp (a disk here); arg 1: /dev/shm (memory), to show what the flush costs.
void BM_SettingsWrite(benchmark::State& state) {
  TMainForm& m = Form();
  const std::string keep = m.IniFN;
  std::string shm;
  if (state.range(0) == 1) {
    char tmpl[] = "/dev/shm/korvalt-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return state.SkipWithError("no folder in /dev/shm");
    shm = tmpl;
    m.IniFN = shm + "/Korvalt.ini";
  }
  for (auto _ : state) m.SaveSetting(TSettingKey::Gear1, 1, 4.23L);
  state.SetLabel("one key, " + FileSystemOf(vcl::ExtractFilePath(m.IniFN)));
  m.IniFN = keep;
  if (!shm.empty()) std::filesystem::remove_all(shm);
}
BENCHMARK(BM_SettingsWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The dyno data editor's memo with xxLines lines: data lines cycled from an engine file.
std::vector<std::string> MemoLines(int xxLines) {
  vcl::TStringList l;
  LoadTSLfromRawData(l, "LS7 - 2006 13psi boost 811hp 824ftlb.dynodata");
  std::vector<std::string> wrk;
  wrk.reserve(size_t(xxLines));
  for (int i = 0; i < xxLines; ++i) wrk.push_back(l.Strings[size_t(i) % l.Strings.size()]);
  return wrk;
}

TDynoDataForm& DynoEditor() {
  static std::unique_ptr<TDynoDataForm> f;
  static std::unique_ptr<TDataGraphForm> g;
  if (!f) {
    Form();
    f = std::make_unique<TDynoDataForm>();
    g = std::make_unique<TDataGraphForm>();
    g->FormCreate();
    DataGraphForm = g.get();
  }
  return *f;
}

void MemoCounts(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// Putting a file's lines into the memo.
void BM_MemoLoad(benchmark::State& state) {
  TDynoDataForm& d = DynoEditor();
  const auto lines = MemoLines(int(state.range(0)));
  for (auto _ : state) d.DataMemo->SetLines(lines);
}
BENCHMARK(BM_MemoLoad)->Apply(MemoCounts);

// "Graph Data": the memo's lines read back and parsed (the graph takes the first 100 points),
// then the data graph painted at 976 x 624.
void BM_MemoGraph(benchmark::State& state) {
  TDynoDataForm& d = DynoEditor();
  d.DataMemo->SetLines(MemoLines(int(state.range(0))));
  TDataGraphForm& g = *DataGraphForm;
  vcl::TBitmap bmp(976, 624);
  for (auto _ : state) {
    d.GraphMemoPoints();
    g.GraphPB->PaintTo(bmp.Canvas());
  }
}
BENCHMARK(BM_MemoGraph)->Apply(MemoCounts);

// "Save Data": the memo's lines written to a file, flushed, under /tmp.
void BM_MemoSave(benchmark::State& state) {
  TDynoDataForm& d = DynoEditor();
  d.DataMemo->SetLines(MemoLines(int(state.range(0))));
  const std::string path = gFolder.File("bench.dynodata");
  for (auto _ : state) {
    vcl::TStringList l;
    l.Strings = d.DataMemo->Lines();
    vcl::WriteFileSafely(path, l.Text());
  }
}
BENCHMARK(BM_MemoSave)->Apply(MemoCounts);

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
