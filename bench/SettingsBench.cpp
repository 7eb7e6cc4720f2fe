// Figures for writing the settings file: one key, and the fourteen keys a start-up writes, each
// in its own write or all in one. Every write flushes the file and its folder, so the folder is
// on the disk (the working folder), not in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/Settings.h"
#include "files/IniFiles.h"
#include "files/SysUtils.h"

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
    auto write = [&ini](TSettingKey xxKey, int xxN, const auto& xxValue) {
      ini.WriteString(kSettingsSection, SettingName(xxKey, xxN), SettingText(xxKey, xxValue));
    };
    for (int c = 1; c <= 2; ++c) {
      for (int g = 1; g <= 6; ++g) write(GearSetting(g), c, 4.23L - 0.5L * g);
      write(TSettingKey::Final, c, 3.15L);
      write(TSettingKey::TireDiam, c, 25.3L);
      write(TSettingKey::ShiftPoint, c, 6500);
      write(TSettingKey::NGears, c, 5);
      write(TSettingKey::Active, c, c == 1);
      write(TSettingKey::Color1, c, 255);
      write(TSettingKey::Color2, c, 8421504);
      write(TSettingKey::Engine, c, std::string("B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata"));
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
  using enum TSettingKey;
  for (int c = 1; c <= 2; ++c)
    for (TSettingKey k : {Gear1, Gear2, Final, TireDiam, ShiftPoint, NGears, Active}) xxWrite(SettingName(k, c));
}

void BM_SettingsWriteOneKey(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) vcl::TIniFile(f.path).WriteString(kSettingsSection, SettingName(TSettingKey::Gear1), "4.23");
}
BENCHMARK(BM_SettingsWriteOneKey)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite14Separately(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) StartUpKeys([&](const std::string& k) { vcl::TIniFile(f.path).WriteString(kSettingsSection, k, "1"); });
}
BENCHMARK(BM_SettingsWrite14Separately)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite14InOne(benchmark::State& state) {
  SettingsFile f;
  for (auto _ : state) {
    vcl::TMemIniFile ini(f.path);
    StartUpKeys([&](const std::string& k) { ini.WriteString(kSettingsSection, k, "1"); });
    ini.UpdateFile();
  }
}
BENCHMARK(BM_SettingsWrite14InOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
