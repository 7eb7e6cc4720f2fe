// The finder window opened from the main window's configuration rows, for the suites that
// drive it.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "Fixture.h"

class FinderWindow : public ProgramFixture {
 protected:
  TMainForm* m = nullptr;
  TFinderForm* f = nullptr;
  void SetUp() override {
    ProgramFixture::SetUp();
    m = Start();
    f = FinderForm;
  }
  void TearDown() override {
    if (f) f->CloseBBClick();
    ProgramFixture::TearDown();
  }
  // Opens configuration xxN's window from its link and waits for its sweep.
  void Open(int xxN) {
    (xxN == 1 ? m->C1FinderLbl : m->C2FinderLbl)->Click();
    f->WaitForSweep();
  }
  // The table row of a gearing, which may go under another name too.
  int RowOf(const std::string& xxSet, const TGearSetItem& xxG) const {
    for (size_t k = 0; k < f->Ranked().size(); ++k) {
      const TCandidate& c = f->Candidates()[f->Ranked()[k].Index];
      const bool named = c.Set == xxSet || std::find(c.Also.begin(), c.Also.end(), xxSet) != c.Also.end();
      if (named && c.Gears.nGears == xxG.nGears && c.Gears.FinalRatio == xxG.FinalRatio) return int(k);
    }
    return -1;
  }
  std::vector<size_t> Order() const {
    std::vector<size_t> wrk;
    for (const TRankRow& r : f->Ranked()) wrk.push_back(r.Index);
    return wrk;
  }
};
