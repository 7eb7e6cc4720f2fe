// The program's windows with a stand-in user for the modal pick lists.
#pragma once
#include <functional>
#include <iomanip>
#include <sstream>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "Fixture.h"

class PickListFixture : public ProgramFixture {
 protected:
  // While a list is shown modally, xxAct does what the user does; ShownResult keeps the result.
  void WhenShown(std::function<void(vcl::TForm&)> xxAct) {
    Dialogs->Modal = [this, xxAct](vcl::TForm& f) {
      ModalShown.push_back(&f);
      xxAct(f);
      ShownResult = f.ModalResult();
      return ShownResult;
    };
  }
  // Every value of both configurations, as held, shown and saved.
  std::string Snapshot() const {
    TMainForm* m = MainForm;
    std::ostringstream s;
    s << std::setprecision(21);
    for (long double v : {m->C1gear1Ratio, m->C1gear2Ratio, m->C1gear3Ratio, m->C1gear4Ratio, m->C1gear5Ratio,
                          m->C1gear6Ratio, m->C1finalRatio, m->C1tireDiam, m->C2gear1Ratio, m->C2gear2Ratio,
                          m->C2gear3Ratio, m->C2gear4Ratio, m->C2gear5Ratio, m->C2gear6Ratio, m->C2finalRatio,
                          m->C2tireDiam})
      s << v << ' ';
    s << m->C1nGears << ' ' << m->C2nGears << '\n';
    for (vcl::TLabel* l : {m->C1Gear1valLbl, m->C1Gear2valLbl, m->C1Gear3valLbl, m->C1Gear4valLbl, m->C1Gear5ValLbl,
                           m->C1Gear6ValLbl, m->C1FinalGearValLbl, m->C1TireDiamValLbl, m->C2gear1ValLbl,
                           m->C2Gear2valLbl, m->C2Gear3valLbl, m->C2Gear4valLbl, m->C2Gear5ValLbl, m->C2Gear6ValLbl,
                           m->C2FinalGearValLbl, m->C2TireDiamValLbl})
      s << l->Caption() << ' ';
    s << '\n' << Ini();
    return s.str();
  }
  // What a user does in a list just opened: the list has the focus, then xxKey.
  static void PressKeyIn(vcl::TForm& xxForm, vcl::TListBox* xxList, Qt::Key xxKey) {
    if (!xxForm.Visible()) {
      xxForm.Show();
      xxList->SetFocus();
      vcl::TApplication::ProcessMessages();
    }
    QKeyEvent press(QEvent::KeyPress, xxKey, Qt::NoModifier);
    QApplication::sendEvent(xxList->Handle(), &press);
  }
  int ShownResult = -1;
};
