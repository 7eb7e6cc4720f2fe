// Shared test scaffolding: a temporary working folder that also holds the "executable", the
// program's windows created as at start-up, and collected messages instead of message boxes.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/KorvaltFinder.h"
#include "app/KorvaltMain.h"
#include "dyno/KorvaltDynoData.h"
#include "dyno/KorvaltDynoGrf.h"
#include "dyno/KorvaltImport.h"
#include "dyno/KorvaltInterp.h"
#include "dyno/KorvaltPerf.h"
#include "dyno/KorvaltPerfConfig.h"
#include "picklists/KorvaltRatios.h"
#include "picklists/KorvaltTires.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "files/SysUtils.h"

namespace fs = std::filesystem;

// Library engines and the example dyno export that several suites choose.
inline constexpr const char* kB10 = "B10 Alpina 1997 auto 4222cc 335hp 347ftlb.dynodata";
inline constexpr const char* kZ3 = "M52B28 - BMW Z3 1998 2793cc 190hp 207ftlb.dynodata";
inline const std::string kExample = std::string(KORVALT_SOURCE_DIR) + "/docs/engine-example.csv";
inline constexpr size_t kLibraryItems = 76;

// The value of a key in the settings file's text, or "<absent>".
inline std::string IniValue(const std::string& xxText, const std::string& xxKey) {
  std::istringstream in(xxText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(xxKey + "=", 0) == 0) return line.substr(xxKey.size() + 1);
  }
  return "<absent>";
}

// Picks the item called xxName, as a user does.
inline void PickEngine(vcl::TComboBox* xxCB, const std::string& xxName) {
  const auto items = xxCB->Items();
  xxCB->Pick(int(std::find(items.begin(), items.end(), xxName) - items.begin()));
}

inline vcl::TRect Bounds(const vcl::TControl* c) {
  return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

inline bool Overlap(const vcl::TRect& a, const vcl::TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The green links of the configuration rows, once the reference engine lists show: each visible,
// green, with its caption, and clear of every other control of the rows, with a long data range.
inline void ExpectRowLinksClear(TMainForm* xxM, std::initializer_list<vcl::TLabel*> xxLinks,
                                const std::string& xxCaption) {
  const std::vector<vcl::TControl*> controls = {
      xxM->Label21,        xxM->C1ActiveCB,      xxM->C14spBB,         xxM->C15spBB,
      xxM->C16spBB,        xxM->Label5,          xxM->C1color1PB,      xxM->C1color2PB,
      xxM->FirstGearLbl,   xxM->C1Gear1valLbl,   xxM->C1Gear1ud,       xxM->SecondGearLbl,
      xxM->ThirdGearLbl,   xxM->C1Gear4ud,       xxM->C1ForthGearLbl,  xxM->C1FifthGearLbl,
      xxM->C1Gear5UD,      xxM->C1SixthGearLbl,  xxM->C1Gear6ValLbl,   xxM->C1Gear6UD,
      xxM->FinalGearLbl,   xxM->C1FinalGearUD,   xxM->TireDiamLbl,     xxM->C1TireDiamUD,
      xxM->ShiftRPMlbl,    xxM->C1ShiftPointUD,  xxM->Z3C1RatiosLbl,   xxM->C1TireDiamsLbl,
      xxM->C1RefEngineLbl, xxM->C1RefEngCB,      xxM->C1datarangeLbl,  xxM->C1VehicleLbl,
      xxM->C1FinderLbl,    xxM->C1OpenEngineLbl, xxM->Label22,         xxM->C2ActiveCB,
      xxM->C24spBB,        xxM->C25spBB,         xxM->C26spBB,         xxM->Label7,
      xxM->C2color1PB,     xxM->C2color2PB,      xxM->Label2,          xxM->Label4,
      xxM->Label6,         xxM->C2gear1UD,       xxM->C2Gear4ud,       xxM->C2ForthGearLbl,
      xxM->C2FifthGearLbl, xxM->C2Gear5UD,       xxM->C2SixthGearLbl,  xxM->C2Gear6ValLbl,
      xxM->C2Gear6UD,      xxM->Label10,         xxM->C2FinalGearUD,   xxM->Label12,
      xxM->C2TireDiamUD,   xxM->Label3,          xxM->C2shiftPointUD,  xxM->Z3C2RatiosLbl,
      xxM->C2TireDiamsLbl, xxM->C2RefEngineLbl,  xxM->C2RefEngCB,      xxM->C2datarangeLbl,
      xxM->C2VehicleLbl,   xxM->C2FinderLbl,     xxM->C2OpenEngineLbl, xxM->PerformanceToolLbl,
      xxM->GraphModeLbl,   xxM->graphPB};
  xxM->C1datarangeLbl->SetCaption("Data range: 1000 - 6500rpm");
  for (vcl::TLabel* link : xxLinks) {
    EXPECT_TRUE(link->Visible());
    EXPECT_EQ(link->Caption(), xxCaption);
    EXPECT_EQ(link->Font().Color, vcl::clGreen);
    for (vcl::TControl* c : controls) {
      if (c == link) continue;
      EXPECT_FALSE(Overlap(Bounds(link), Bounds(c))) << link->Top() << ": " << c->Left() << "," << c->Top();
    }
  }
}

// The windows of the program, created as the program entry creates them.
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Messages.clear();
    Dialogs = std::make_unique<TScriptedDialogs>(Messages);
    Dialogs->Modal = [this](vcl::TForm& f) {
      ModalShown.push_back(&f);
      return int(vcl::mrCancel);
    };
  }
  // Every global that Create set is reset, so no test reaches a window of the one before.
  void TearDown() override {
    // The windows a test's clicks made belong to the application.
    ForEachOtherWindow([](auto*& xxGlobal) {
      if (xxGlobal && vcl::Application->DestroyForm(xxGlobal)) xxGlobal = nullptr;
    });
    forms_.clear();
    for (const std::function<void()>& reset : resets_) reset();
    resets_.clear();
    Dialogs.reset();
  }
  template <class T>
  T* Create(T*& xxGlobal) {
    T* f = new T();
    xxGlobal = f;
    resets_.emplace_back([&xxGlobal] { xxGlobal = nullptr; });
    forms_.emplace_back(f);
    vcl::Guard([f] { f->FormCreate(); });
    return f;
  }
  // The main window alone, as the program starts: the others are made when first opened.
  TMainForm* StartMainOnly() {
    ForEachOtherWindow([](auto* xxGlobal) { EXPECT_EQ(xxGlobal, nullptr) << "a window left over"; });
    return Create(MainForm);
  }
  // Every window up front, in the program's order, so that a test can reach any of them directly.
  TMainForm* Start() {
    Create(MainForm);
    Create(KorvaltTiresForm);
    Create(KorvaltRatiosForm);
    Create(PerfForm);
    Create(DynoInterpForm);
    Create(DynoDataForm);
    Create(DataGraphForm);
    Create(PerfConfigForm);
    Create(VehicleForm);
    Create(FinderForm);
    Create(ImportForm);
    return MainForm;
  }
  std::string Ini() const { return Folder.Read("Korvalt.ini"); }
  // Calls xxDo with the global of each window other than the main one.
  template <class F>
  static void ForEachOtherWindow(F&& xxDo) {
    xxDo(KorvaltTiresForm), xxDo(KorvaltRatiosForm), xxDo(PerfForm), xxDo(DynoInterpForm), xxDo(DynoDataForm);
    xxDo(DataGraphForm), xxDo(PerfConfigForm), xxDo(VehicleForm), xxDo(FinderForm), xxDo(ImportForm);
  }

  TempFolder Folder;
  std::vector<std::string> Messages;  // what the program showed
  std::unique_ptr<TScriptedDialogs> Dialogs;
  std::vector<vcl::TForm*> ModalShown;

 private:
  std::vector<std::unique_ptr<vcl::TForm>> forms_;
  std::vector<std::function<void()>> resets_;
};

// The program started, its main window in m.
class StartedProgram : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
  }
  TMainForm* m = nullptr;
};
