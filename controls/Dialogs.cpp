#include "ControlsInternal.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>

#include <cctype>

#include "canvas/QtCanvas.h"
#include "files/SysUtils.h"

namespace vcl {

void TPopupMenu::Popup(int xxScreenX, int xxScreenY) {
  QMenu menu;
  for (TMenuItem& item : Items) {
    if (item.Caption == "-") {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(item.Caption));
    a->setCheckable(item.Checkable);
    a->setChecked(item.Checked);
    TNotifyEvent h = item.OnClick;
    QObject::connect(a, &QAction::triggered, &menu, [h] {
      if (h) Guard(h);
    });
  }
  menu.exec(QPoint(xxScreenX, xxScreenY));
}

bool TColorDialog::Execute() {
  if (gDialogProvider) return gDialogProvider->ChooseColor(Color);
  QColor c = QColorDialog::getColor(ToQColor(Color));
  if (!c.isValid()) return false;
  Color = TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
  return true;
}

namespace {

// "Dyno Data (*.dynodata)|*.dynodata" as Qt writes it: "Dyno Data (*.dynodata)".
QString QtFilter(const std::string& xxFilter) {
  QStringList parts = QString::fromStdString(xxFilter).split('|');
  QStringList wrk;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    wrk.append(parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
  return wrk.join(";;");
}

}  // namespace

bool TOpenDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, false) : Run(false);
  if (ok) AddDefaultExt();
  return ok;
}

bool TSaveDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, true) : Run(true);
  if (ok) AddDefaultExt();
  return ok;
}

bool TOpenDialog::Run(bool xxSave) {
  QFileDialog d(nullptr, QString(), QString::fromStdString(InitialDir), QtFilter(Filter));
  d.setAcceptMode(xxSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(xxSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontConfirmOverwrite);
  // The last file chosen brings the dialog back to its folder.
  if (!FileName.empty()) d.selectFile(QString::fromStdString(FileName));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  FileName = d.selectedFiles().first().toStdString();
  return true;
}

// An extension follows the last dot, starts with a letter and holds no space, so that names
// such as "Peugeot 407 3.0 2004" or "Tuned 3.0" still get one.
void TOpenDialog::AddDefaultExt() {
  std::string name = ExtractFileName(FileName);
  size_t dot = name.rfind('.');
  bool hasExt = dot != std::string::npos && dot + 1 < name.size() && std::isalpha((unsigned char)name[dot + 1]) &&
                name.find(' ', dot) == std::string::npos;
  if (!hasExt && !DefaultExt.empty() && !name.empty()) FileName += "." + DefaultExt;
}

}  // namespace vcl
