// Figures for writing the settings file: one key, and the fourteen keys a start-up writes, each
// in its own write or all in one. Every write flushes the file and its folder, so the folder is
// on the disk (the working folder), not in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// A settings file as a user has it: the 28 keys of both configurations.
class SettingsFile {
 public:
  SettingsFile() {
    char tmpl[] = "korvalt-bench-XXXXXX";
    folder_ = fs::absolute(mkdtemp(tmpl)).string();
    path = folder_ + "/Korvalt.ini";
    vcl::TMemIniFile ini(path);
    for (int c = 1; c <= 2; ++c) {
      const std::string p = "c" + std::to_string(c);
      for (int g = 1; g <= 6; ++g) ini.WriteFloat("config", p + "gear" + std::to_string(g), 4.23 - 0.5 * g);
      ini.WriteFloat("config", p + "final", 3.15);
      ini.WriteFloat("config", p + "tirediam", 25.3);
      ini.WriteInteger("config", p + "shiftpt", 6500);
      ini.WriteInteger("config", p + "ngears", 5);
      ini.WriteBool("config", p + "active", c == 1);
      ini.WriteInteger("config", p + "color1", 255);
      ini.WriteInteger("config", p + "color2", 8421504);
      ini.WriteString("config", p + "engine", "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata");
    }
    ini.UpdateFile();
  }
  ~SettingsFile() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  std::string path;

 private:
  std::string folder_;
};

// The keys a start-up writes back: seven of each configuration.
template <class F>
void StartUpKeys(F&& xxWrite) {
  for (const char* c : {"c1", "c2"})
    for (const char* k : {"gear1", "gear2", "final", "tirediam", "shiftpt", "ngears", "active"})
      xxWrite(std::string(c) + k);
}

void BM_SettingsWriteOneKey(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) vcl::TIniFile(f.path).WriteFloat("config", "c1gear1", 4.23);
}
BENCHMARK(BM_SettingsWriteOneKey)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite14Separately(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) StartUpKeys([&](const std::string& k) { vcl::TIniFile(f.path).WriteString("config", k, "1"); });
}
BENCHMARK(BM_SettingsWrite14Separately)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite14InOne(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) {
    vcl::TMemIniFile ini(f.path);
    StartUpKeys([&](const std::string& k) { ini.WriteString("config", k, "1"); });
    ini.UpdateFile();
  }
}
BENCHMARK(BM_SettingsWrite14InOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
