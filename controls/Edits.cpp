#include "ControlsInternal.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "canvas/QtCanvas.h"

namespace vcl {

// ---- TEdit ----

class KEdit : public QLineEdit {
 public:
  KEdit(TEdit* xxOwner, QWidget* xxParent) : QLineEdit(xxParent), owner_(xxOwner) {}
 protected:
  // After the platform's own handling, which places the cursor where a mouse click went.
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (!Detached(this) && owner_->SelectOnEntry) selectAll();
  }
  void mousePressEvent(QMouseEvent* e) override {
    const bool entering = !hasFocus();
    QLineEdit::mousePressEvent(e);
    if (entering && owner_->SelectOnEntry) selectAll();
  }
  // Its editing-finished signal included. The field's own context menu does not leave it.
  void focusOutEvent(QFocusEvent* e) override {
    if (Detached(this)) return;
    QLineEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && owner_->OnLeave) Guard(owner_->OnLeave);
  }
 private:
  TEdit* owner_;
};

TEdit::TEdit(TForm* xxOwner) : TControl(new KEdit(this, xxOwner->Handle())) {
  color_ = clWindow;
  auto* e = static_cast<QLineEdit*>(widget_);
  QObject::connect(e, &QLineEdit::editingFinished, e, [this] { Finished(); });
}

void TEdit::Finished() {
  if (OnExit) Guard(OnExit);
  if (SelectOnEntry) SelectAll();
}

std::string TEdit::SelectedText() const { return static_cast<QLineEdit*>(widget_)->selectedText().toStdString(); }

void TEdit::SelectAll() { static_cast<QLineEdit*>(widget_)->selectAll(); }

std::string TEdit::Text() const { return static_cast<QLineEdit*>(widget_)->text().toStdString(); }

void TEdit::SetText(const std::string& s) { static_cast<QLineEdit*>(widget_)->setText(QString::fromStdString(s)); }

void TEdit::Submit(const std::string& s) {
  SetText(s);
  Finished();
}

// A memo that takes no tabs: Tab moves the focus on, as in the platform's standard memo.
TMemo::TMemo(TForm* xxOwner) : TControl(new QPlainTextEdit(xxOwner->Handle())) {
  color_ = clWindow;
  static_cast<QPlainTextEdit*>(widget_)->setTabChangesFocus(true);
}

// Lines are bytes in the platform's 8-bit code page, Latin-1 here, so every byte of a file comes
// back as it was. A line break at the end of the text ends the last line; it does not start an
// empty one.
std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> wrk;
  const QTextDocument* d = static_cast<QPlainTextEdit*>(widget_)->document();
  if (d->isEmpty()) return wrk;
  // Block by block: the document's plain text would turn no-break spaces into spaces.
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) wrk.push_back(b.text().toLatin1().toStdString());
  if (wrk.size() > 1 && wrk.back().empty()) wrk.pop_back();
  return wrk;
}

// Every line followed by a line break, as the lines' text is.
void TMemo::SetLines(const std::vector<std::string>& xxLines) {
  QString wrk;
  for (const std::string& s : xxLines) wrk += QString::fromLatin1(s.data(), qsizetype(s.size())) + '\n';
  static_cast<QPlainTextEdit*>(widget_)->setPlainText(wrk);
}

void TMemo::Clear() { static_cast<QPlainTextEdit*>(widget_)->clear(); }

}  // namespace vcl
