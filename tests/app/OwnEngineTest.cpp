#include "Fixture.h"

using namespace vcl;

namespace {

class OwnEngine : public StartedProgram {
 protected:
  std::vector<std::string> filters;
  void SetUp() override {
    StartedProgram::SetUp();
    m->WheelTorquegivenBasisEngineinGears1Click();
  }
  // Clicks configuration xxN's link and chooses xxPath in the dialog ("" cancels it).
  void Open(int xxN, const std::string& xxPath) {
    Dialogs->File = [this, xxPath](TOpenDialog& d) {
      filters.push_back(d.Filter);
      d.FileName = xxPath;
      return !xxPath.empty();
    };
    (xxN == 1 ? m->C1OpenEngineLbl : m->C2OpenEngineLbl)->Click();
  }
};

}  // namespace

TEST_F(OwnEngine, TheExampleFileBecomesTheEngineOfItsConfigurationOnly) {
  m->Show();
  const int before = m->graphPB->Invalidations();
  Open(2, kExample);
  ASSERT_EQ(filters, std::vector<std::string>{"Dyno files (*.dynodata *.csv *.txt)|*.dynodata;*.csv;*.txt|All files (*)|*"});
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  ASSERT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2engRawRPMvalues[1], 1000);
  EXPECT_EQ(m->C2engRawRPMvalues[15], 8000);
  EXPECT_NEAR(m->C2engRawTorqueValues[1], 142 * 0.737562149, 0.01) << "N·m read as ft-lb";
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  EXPECT_EQ(m->C2datarangeLbl->Left() + m->C2datarangeLbl->Width(), 346 + 340);
  EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
  for (TComboBox* cb : {m->C1RefEngCB, m->C2RefEngCB}) {
    ASSERT_EQ(cb->Items().size(), kLibraryItems + 1) << "added at the end of both lists";
    EXPECT_EQ(cb->Items().back(), "engine-example");
  }
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(OwnEngine, TheOtherConfigurationChoosesTheFileFromItsListAndOpeningAgainAddsNoItem) {
  Open(1, kExample);
  m->C2RefEngCB->Pick(int(kLibraryItems));
  ASSERT_EQ(m->C2engRawDataPtsN, 15);
  EXPECT_EQ(m->C2engRawRPMvalues[15], 8000);
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "Data range: 1000 - 8000rpm");
  PickEngine(m->C1RefEngCB, kB10);
  Open(1, kExample);
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems + 1);
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), int(kLibraryItems));
  EXPECT_EQ(m->C1engRawRPMvalues[1], 1000);
}

TEST_F(OwnEngine, AFileThatCannotBeUsedIsReportedAndThePreviousChoiceStays) {
  struct Case {
    std::string name, bytes, inMessage;
  };
  const std::vector<Case> cases = {
      {"binary.csv", std::string("RPM,Torque\n\0\x01\x02\x03\x04\x05", 18), "binary.csv"},
      {"noRpm.csv", "Speed,Torque (Nm)\n1000,100\n2000,120\n", "noRpm.csv"},
      {"badValue.csv", "RPM,Torque (Nm)\n1000,100\n2000,lots\n", "line 3"},
      {"onePoint.txt", "RPM,Torque (Nm)\n1000,100\n", "onePoint.txt"},
      {"empty.csv", "", "empty.csv"},
      {"gone.csv", "", "gone.csv"},
  };
  PickEngine(m->C1RefEngCB, kB10);
  const int chosen = m->C1RefEngCB->ItemIndex();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != "gone.csv") Folder.Write(c.name, c.bytes);
    Messages.clear();
    Open(1, Folder.File(c.name));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(c.inMessage), std::string::npos) << Messages[0];
    EXPECT_EQ(m->C1RefEngCB->ItemIndex(), chosen);
    EXPECT_EQ(m->C1engRawDataPtsN, 13);
    EXPECT_EQ(m->C1datarangeLbl->Caption(), "Data range: 1514 - 6110rpm");
    EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
  }
  Messages.clear();
  Open(1, Folder.Path);
  EXPECT_EQ(Messages.size(), 1u) << "a folder";
  EXPECT_EQ(m->C1engRawDataPtsN, 13);
}

TEST_F(OwnEngine, ANoteOfTheReaderIsShownAndTheEngineUsed) {
  Folder.Write("My Civic.csv", "RPM,Torque (Nm),Power (kW)\n1000,100,10.5\n2000,120,25.1\n2000,120,25.1\n3000,130,40.8\n");
  Open(1, Folder.File("My Civic.csv"));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].rfind("My Civic.csv: ", 0), 0u) << Messages[0];
  EXPECT_NE(Messages[0].find("rise"), std::string::npos) << Messages[0];
  EXPECT_EQ(m->C1engRawDataPtsN, 3);
  EXPECT_EQ(m->C1RefEngCB->Items().back(), "My Civic");
}

TEST_F(OwnEngine, CancellingChangesNothing) {
  Open(1, "");
  EXPECT_EQ(filters.size(), 1u);
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(m->C1RefEngCB->Items().size(), kLibraryItems);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(OwnEngine, TheLinksShowWithTheListsAndOverlapNothing) {
  struct Case {
    std::function<void()> mode;
    bool shown;
  };
  const std::vector<Case> cases = {{[&] { m->SpeedasFunctionofRPMandGearing1Click(); }, false},
                                   {[&] { m->orqueMultiplicationatSpeedinGears1Click(); }, false},
                                   {[&] { m->WheelTorquegivenBasisEngineinGears1Click(); }, true},
                                   {[&] { m->Acceleration1Click(); }, true}};
  for (const Case& c : cases) {
    c.mode();
    for (TLabel* link : {m->C1OpenEngineLbl, m->C2OpenEngineLbl}) {
      EXPECT_EQ(link->Visible(), c.shown);
      EXPECT_EQ(link->Visible(), m->C1RefEngCB->Visible());
    }
  }
  m->C16spBB->Click();
  m->C26spBB->Click();
  m->C1datarangeLbl->SetCaption("Data range: 1000 - 6500rpm");
  m->C2datarangeLbl->SetCaption("Data range: 1000 - 6500rpm");
  m->FormResize();
  const std::vector<TControl*> others = {
      m->C1Gear6ValLbl, m->C1Gear6UD, m->FinalGearLbl, m->C1FinalGearValLbl, m->C1FinalGearUD, m->TireDiamLbl,
      m->C1TireDiamValLbl, m->C1TireDiamUD, m->ShiftRPMlbl, m->C1ShiftPointUD, m->C1RefEngCB, m->C1datarangeLbl,
      m->C1VehicleLbl, m->C2Gear6ValLbl, m->C2Gear6UD, m->Label10, m->C2FinalGearValLbl, m->C2FinalGearUD,
      m->Label12, m->C2TireDiamValLbl, m->C2TireDiamUD, m->Label3, m->C2shiftPointUD, m->C2RefEngCB,
      m->C2datarangeLbl, m->C2VehicleLbl, m->PerformanceToolLbl, m->GraphModeLbl, m->graphPB};
  for (TLabel* link : {m->C1OpenEngineLbl, m->C2OpenEngineLbl}) {
    EXPECT_EQ(link->Caption(), "Open engine file\u2026");
    EXPECT_EQ(link->Font().Color, clGreen);
    EXPECT_GT(link->Width(), 0);
    for (TControl* c : others) EXPECT_FALSE(Overlap(Bounds(link), Bounds(c))) << link->Top() << " " << c->Left();
  }
}
