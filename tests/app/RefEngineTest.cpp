/*
 * Checks the library engine lists of the main form in wheel-torque mode. It covers the items both
 * lists hold at start, what choosing an item reads into its configuration, the peaks and range
 * captions beside the list, how items are drawn, the two curves painted and the rows a
 * dropped-down list shows. IndexOf finds an item by its text, so the tests pick engines by file
 * name, not by position.
 */
#include "Fixture.h"
#include "support/RecordingCanvas.h"

using namespace vcl;

namespace {

const char* kN46 = "N46B20 - BMW 320i euro 1995cc 148hp 148ftlb.dynodata";

class RefEngine : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    m->WheelTorquegivenBasisEngineinGears1Click();
  }
  int IndexOf(TComboBox* xxCB, const std::string& xxName) {
    // When the name is absent, the result is the item count.
    auto items = xxCB->Items();
    return int(std::find(items.begin(), items.end(), xxName) - items.begin());
  }
};

}  // namespace

TEST_F(RefEngine, BothListsHoldTheLibraryWithoutASelection) {
  auto items = m->C1RefEngCB->Items();
  // Both lists hold the same 76 library items, and nothing is selected or read until a choice is
  // made.
  ASSERT_EQ(items.size(), 76u);
  EXPECT_EQ(items.front(), "5.7L Hemi - Chrysler 2005 300C auto 340hp 390ftlb 5654cc.dynodata");
  EXPECT_EQ(items.back(), "VQ35DE - Nissan 2006 350Z 3498cc 296hp 268ftlb.dynodata");
  EXPECT_EQ(m->C2RefEngCB->Items(), items);
  EXPECT_EQ(m->C1RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C2RefEngCB->ItemIndex(), -1);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
}

TEST_F(RefEngine, ChoosingB10AlpinaReadsItsThirteenPoints) {
  m->Show();
  int before = m->graphPB->Invalidations();
  m->C1RefEngCB->Pick(IndexOf(m->C1RefEngCB, kB10));
  ASSERT_EQ(m->C1engRawDataPtsN, 13);
  // Values are 1-based: [1] is the file's first point at 1514 rpm, and [13] its last at 6110 rpm.
  EXPECT_EQ(m->C1engRawRPMvalues[1], 1514);
  EXPECT_DOUBLE_EQ(m->C1EngRawHPvalues[1], 67.4);
  EXPECT_DOUBLE_EQ(m->C1engRawTorqueValues[1], 233.7);
  EXPECT_EQ(m->C1engRawRPMvalues[13], 6110);
  EXPECT_DOUBLE_EQ(m->C1EngRawHPvalues[13], 291.5);
  EXPECT_DOUBLE_EQ(m->C1engRawTorqueValues[13], 250.6);
  EXPECT_EQ(m->C1datarangeLbl->Caption(), "Data range: 1514 - 6110rpm");
  EXPECT_EQ(m->C1datarangeLbl->Left() + m->C1datarangeLbl->Width(), 346 + 340) << "right edge on the list's";
  EXPECT_EQ(m->C1datarangeLbl->Height(), 11) << "room for the descenders of g and p";
  EXPECT_EQ(m->graphPB->Invalidations(), before + 1);
  EXPECT_FALSE(m->maxRPMud->Focused()) << "the focus stays where the user put it";
  EXPECT_EQ(m->C2engRawDataPtsN, 0) << "configuration 2 is left alone";
  EXPECT_EQ(m->C2datarangeLbl->Caption(), "");
}

TEST_F(RefEngine, ThePeaksStandBesideTheRangeInTheUnitsShown) {
  m->Show();
  m->C1RefEngCB->Pick(IndexOf(m->C1RefEngCB, kB10));
  // 304.1 ft-lb at 4498 rpm and 297.9 hp at 5704 rpm are the file's highest.
  EXPECT_EQ(m->C1peaksLbl->Caption(), "304 ft-lb at 4,498 \xC2\xB7 298 hp at 5,704 rpm");
  EXPECT_TRUE(m->C1peaksLbl->Visible());
  EXPECT_EQ(m->C1peaksLbl->Left(), m->C1RefEngCB->Left());
  EXPECT_EQ(m->C1peaksLbl->Top(), m->C1datarangeLbl->Top());
  EXPECT_LT(m->C1peaksLbl->Left() + m->C1peaksLbl->Width(), m->C1datarangeLbl->Left()) << "no overlap";
  m->ChooseUnits(TUnits::Metric);
  // Metric converts the same peaks: 304.1 ft-lb × 1.3558 ≈ 412 N·m and 297.9 hp × 0.7457 ≈ 222 kW.
  // The rpm stay as they are.
  EXPECT_EQ(m->C1peaksLbl->Caption(), "412 N\xC2\xB7m at 4,498 \xC2\xB7 222 kW at 5,704 rpm");
  EXPECT_EQ(m->C2peaksLbl->Caption(), "") << "no engine, no peaks";
  m->SpeedasFunctionofRPMandGearing1Click();
  EXPECT_FALSE(m->C1peaksLbl->Visible()) << "shown with the lists only";
}

TEST_F(RefEngine, ABrokenLineIsSkippedAndTheOrderKept) {
  m->C2RefEngCB->Pick(IndexOf(m->C2RefEngCB, kN46));
  TStringList lines;
  lines.LoadFromFile(std::string(KORVALT_SOURCE_DIR) + "/dyno/data/" + kN46);
  std::vector<int> rpms;
  // A line counts as data if it is not empty, does not start with '*' and has at least two spaces,
  // that is three fields; stoi takes its leading rpm.
  for (const std::string& l : lines.Strings)
    if (!l.empty() && l[0] != '*' && std::count(l.begin(), l.end(), ' ') >= 2) rpms.push_back(std::stoi(l));
  ASSERT_EQ(m->C2engRawDataPtsN, 14) << "15 data lines, one with two fields";
  ASSERT_EQ(rpms.size(), 14u);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(m->C2engRawRPMvalues[i + 1], rpms[i]);
  EXPECT_EQ(m->C1engRawDataPtsN, 0);
  // Choosing again in configuration 1 replaces nothing of configuration 2.
  m->C1RefEngCB->Pick(IndexOf(m->C1RefEngCB, kB10));
  EXPECT_EQ(m->C2engRawDataPtsN, 14);
  EXPECT_EQ(m->C2engRawRPMvalues[1], rpms[0]);
}

TEST_F(RefEngine, ItemsAreDrawnWithoutTheExtensionAndTheSelectedOneInRed) {
  TRecordingCanvas rec(340, 14);
  // A selected item records a fill in the box's colour, then its text without .dynodata in red, 1
  // pixel in from the rect's top-left.
  m->C1RefEngCBDrawItem(rec, IndexOf(m->C1RefEngCB, kB10), {0, 0, 340, 14}, true);
  ASSERT_EQ(rec.Calls.size(), 2u);
  EXPECT_EQ(rec.Calls[0].Kind, TRecordingCanvas::Op::Fill);
  EXPECT_EQ(rec.Calls[0].Color, m->C1RefEngCB->Color());
  EXPECT_EQ(rec.Calls[1].Text, "B10 Alpina 1997 auto 4222cc 335hp 347ftlb");
  EXPECT_EQ(rec.Calls[1].Color, clRed);
  EXPECT_EQ(rec.Calls[1].X1, 1);
  EXPECT_EQ(rec.Calls[1].Y1, 1);
  TRecordingCanvas other(340, 14);
  m->C2RefEngCBDrawItem(other, 0, {0, 28, 340, 42}, false);
  EXPECT_EQ(other.Calls[1].Color, clBlack);
  // The offset is taken from the rect: a row at top 28 draws its text at 29.
  EXPECT_EQ(other.Calls[1].Y1, 29);
  TRecordingCanvas face(340, 14);
  m->C1RefEngCBDrawItem(face, -1, {0, 0, 340, 14}, false);
  // Index -1 draws the fill only.
  EXPECT_EQ(face.Calls.size(), 1u) << "an empty face stays blank";
}

TEST_F(RefEngine, ExtensionCutAtTheFirstDynoInAnyCase) {
  m->C1RefEngCB->ClearItems();
  m->C1RefEngCB->AddItem("Test.DYNOmite engine.dynodata");
  TRecordingCanvas rec(340, 14);
  m->C1RefEngCBDrawItem(rec, 0, {0, 0, 340, 14}, false);
  // The cut starts at the first dyno in any letter case, so .DYNOmite leaves only Test.
  EXPECT_EQ(rec.Calls[1].Text, "Test");
}

TEST_F(RefEngine, TwoEnginesDrawTwoCurves) {
  m->C2ActiveCB->SetChecked(true);
  // With configuration 2 active and an engine in each, both red and maroon need more than 20 line
  // segments.
  m->C1RefEngCB->Pick(IndexOf(m->C1RefEngCB, kB10));
  m->C2RefEngCB->Pick(IndexOf(m->C2RefEngCB, kN46));
  TRecordingCanvas rec(976, 624);
  m->graphPB->PaintTo(rec);
  int red = 0, maroon = 0;
  for (const auto& c : rec.Of(TRecordingCanvas::Op::Line)) red += c.Color == clRed, maroon += c.Color == clMaroon;
  EXPECT_GT(red, 20);
  EXPECT_GT(maroon, 20);
}

// Dropped down, a list shows its set number of rows below the box, however many items it holds
// and whatever its item height; a shorter list shows all its items.
TEST_F(RefEngine, DroppedDownListsShowTheirNumberOfRows) {
  // 30 extra items exceed the 20 rows, so the cap shows for DynoDataCB; DriveCB, with 3 items,
  // shows all 3.
  for (int i = 0; i < 30; ++i) PerfForm->DynoDataCB->AddItem("Engine " + std::to_string(i) + ".dynodata");
  struct Case {
    const char* Name;
    TForm* Window;
    TComboBox* CB;
    int Rows;
  } cases[] = {
      {"C1RefEngCB, 14-pixel rows", m, m->C1RefEngCB, 20},
      {"C2RefEngCB, default rows", m, m->C2RefEngCB, 20},
      {"DynoDataCB", PerfForm, PerfForm->DynoDataCB, 20},
      {"DriveCB, three items", VehicleForm, VehicleForm->DriveCB, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Window->Show();
    TApplication::ProcessMessages();
    // Messages are processed after showing and after dropping down, before rows are counted.
    EXPECT_EQ(c.CB->DroppedRows(), 0) << "not yet dropped down";
    c.CB->DropDown();
    TApplication::ProcessMessages();
    EXPECT_EQ(c.CB->DroppedRows(), c.Rows);
    c.Window->Close();
    TApplication::ProcessMessages();
  }
}
