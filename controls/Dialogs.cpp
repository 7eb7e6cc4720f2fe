/*
 * Runs the popup menu and the colour, open, save and print dialogs. Each Execute hands the work to
 * gDialogProvider when a test has set one, and otherwise opens the Qt dialog. The file dialogs
 * turn the pipe-separated Filter into Qt's form, reopen at the last file and the chosen filter,
 * and on success append an extension taken from that filter or from DefaultExt.
 */
#include "ControlsInternal.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cctype>

#include "canvas/QtCanvas.h"
#include "canvas/QtPages.h"
#include "files/SysUtils.h"

namespace vcl {

void TPopupMenu::Popup(int xxScreenX, int xxScreenY) {
  QMenu menu;
  for (TMenuItem& item : Items) {
    // A caption of "-" gives a separator and no action.
    if (item.Caption == "-") {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(item.Caption));
    a->setCheckable(item.Checkable);
    a->setChecked(item.Checked);
    // Captured by value, so the lambda holds its own copy of the handler rather than a reference
    // to the item.
    TNotifyEvent h = item.OnClick;
    QObject::connect(a, &QAction::triggered, &menu, [h] {
      if (h) Guard(h);
    });
  }
  // Blocks until an action is chosen or the menu is dismissed.
  menu.exec(QPoint(xxScreenX, xxScreenY));
}

bool TColorDialog::Execute() {
  if (gDialogProvider) return gDialogProvider->ChooseColor(Color);
  QColor c = QColorDialog::getColor(ToQColor(Color));
  if (!c.isValid()) return false;
  // Red goes in the low byte, then green, then blue: (255, 128, 0) gives 0x0080FF.
  Color = TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
  return true;
}

namespace {

// "Dyno Data (*.dynodata)|*.dynodata" as Qt writes it: "Dyno Data (*.dynodata)".
QString QtFilter(const std::string& xxFilter) {
  // Parts pair up as description and pattern, and an unpaired last part is dropped: "Dyno
  // Data|*.dynodata" gives "Dyno Data (*.dynodata)".
  QStringList parts = QString::fromStdString(xxFilter).split('|');
  QStringList wrk;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    wrk.append(parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
  return wrk.join(";;");
}

}  // namespace

bool TOpenDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, false) : Run(false);
  // The extension is added after either path succeeds.
  if (ok) AddDefaultExt();
  return ok;
}

bool TSaveDialog::Execute() {
  bool ok = gDialogProvider ? gDialogProvider->ChooseFile(*this, true) : Run(true);
  if (ok) AddDefaultExt();
  return ok;
}

bool TPrintDialog::Execute(const TPagesProc& xxPaint) {
  return gDialogProvider ? gDialogProvider->Print(*this, xxPaint) : Run(xxPaint);
}

bool TPrintDialog::Run(const TPagesProc& xxPaint) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(Title));
  // Zero margins, so the pages are drawn from the paper's edge.
  printer.setPageLayout(QPageLayout(QPageSize(Paper == TPaper::A4 ? QPageSize::A4 : QPageSize::Letter),
                                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPrintDialog d(&printer, QApplication::activeWindow());
  d.setWindowTitle("Print");
  // A cancelled dialog paints nothing.
  if (d.exec() != QDialog::Accepted) return false;
  DrawPages(printer, xxPaint);
  return true;
}

bool TOpenDialog::Run(bool xxSave) {
  QFileDialog d(nullptr, QString(), QString::fromStdString(InitialDir), QtFilter(Filter));
  d.setAcceptMode(xxSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(xxSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontConfirmOverwrite);
  // The last file chosen brings the dialog back to its folder.
  if (!FileName.empty()) d.selectFile(QString::fromStdString(FileName));
  const QStringList filters = QtFilter(Filter).split(";;");
  // FilterIndex counts from 1; an index out of range leaves the dialog's own choice.
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) d.selectNameFilter(filters[FilterIndex - 1]);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  FileName = d.selectedFiles().first().toStdString();
  // A filter not found gives -1, so FilterIndex becomes 0.
  FilterIndex = int(filters.indexOf(d.selectedNameFilter())) + 1;
  return true;
}

// "svg" for a chosen filter of "*.svg"; "" when the filter is of several patterns or none.
std::string TOpenDialog::FilterExt() const {
  const QStringList parts = QString::fromStdString(Filter).split('|');
  // FilterIndex 2 of "A|*.a|B|*.b" gives at = 3, the pattern "*.b", hence "b".
  const qsizetype at = 2 * qsizetype(FilterIndex) - 1;
  if (FilterIndex < 1 || at >= parts.size()) return "";
  const QString pattern = parts[at].trimmed();
  if (!pattern.startsWith("*.")) return "";
  const QString ext = pattern.mid(2);
  // Patterns such as "*.*" or "*.svg;*.png" fail here.
  const bool plain = !ext.isEmpty() && std::all_of(ext.begin(), ext.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return plain ? ext.toStdString() : "";
}

// An extension follows the last dot, starts with a letter and holds no space, so that names
// such as "Peugeot 407 3.0 2004" or "Tuned 3.0" still get one.
void TOpenDialog::AddDefaultExt() {
  std::string name = ExtractFileName(FileName);
  size_t dot = name.rfind('.');
  // "Tuned 3.0" has a digit after its last dot, so it has no extension and gets one; "a.txt" keeps
  // its own.
  bool hasExt = dot != std::string::npos && dot + 1 < name.size() && std::isalpha((unsigned char)name[dot + 1]) &&
                name.find(' ', dot) == std::string::npos;
  // The chosen filter's extension wins over DefaultExt.
  const std::string ext = FilterExt().empty() ? DefaultExt : FilterExt();
  if (!hasExt && !ext.empty() && !name.empty()) FileName += "." + ext;
}

}  // namespace vcl
