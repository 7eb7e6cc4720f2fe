#include "ControlsInternal.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QProxyStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "canvas/QtCanvas.h"

namespace vcl {

// ---- TComboBox ----

class KComboDelegate : public QStyledItemDelegate {
 public:
  KComboDelegate(TComboBox* xxOwner, QObject* xxParent) : QStyledItemDelegate(xxParent), owner_(xxOwner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QStyledItemDelegate::paint(p, o, i);
    QRect r = o.rect;
    TQtCanvas c(p, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    owner_->OnDrawItem(c, i.row(), c.ClipRect(), (o.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    return owner_->ownerDraw_ ? QSize(s.width(), owner_->itemHeight_) : s;
  }
 private:
  TComboBox* owner_;
};

// A drop-down list drops below its box and shows DropDownCount rows, as on Windows; the style's
// menu-like popup would show every item, up to the height of the screen.
class KComboStyle : public QProxyStyle {
 public:
  KComboStyle() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
    return h == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(h, o, w, r);
  }
};

class KComboBox : public QComboBox {
 public:
  explicit KComboBox(TComboBox* xxOwner) : owner_(xxOwner) {}
 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QComboBox::paintEvent(e);
    QStylePainter sp(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    sp.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TQtCanvas c(&sp, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    owner_->OnDrawItem(c, currentIndex(), c.ClipRect(), hasFocus());
  }
 private:
  TComboBox* owner_;
};

TComboBox::TComboBox(TForm* xxOwner) : TControl(new KComboBox(this)) {
  widget_->setParent(xxOwner->Handle());
  color_ = clWindow;
  auto* k = static_cast<KComboBox*>(widget_);
  auto* style = new KComboStyle;
  style->setParent(k);
  k->setStyle(style);
  k->setMaxVisibleItems(8);
  k->setItemDelegate(new KComboDelegate(this, k));
  // The list was made for the style's menu, which scrolls without a bar.
  k->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QObject::connect(k, &QComboBox::activated, k, [this] {
    if (OnSelect) Guard(OnSelect);
  });
}

void TComboBox::SetStyle(TComboBoxStyle xxS) { ownerDraw_ = xxS == TComboBoxStyle::csOwnerDrawFixed; }
void TComboBox::SetItemHeight(int xxH) { itemHeight_ = xxH; }
void TComboBox::SetDropDownCount(int xxN) { static_cast<QComboBox*>(widget_)->setMaxVisibleItems(xxN); }

void TComboBox::ClearItems() {
  items_.clear();
  static_cast<QComboBox*>(widget_)->clear();
}

// An item added keeps the choice shown; Qt would choose the first item added to an empty list.
void TComboBox::AddItem(const std::string& s) {
  items_.push_back(s);
  auto* k = static_cast<QComboBox*>(widget_);
  const int shown = k->currentIndex();
  k->addItem(QString::fromStdString(s));
  k->setCurrentIndex(shown);
}

void TComboBox::AddStrings(const std::vector<std::string>& xxItems) {
  for (const std::string& s : xxItems) AddItem(s);
}

int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(widget_)->currentIndex(); }

void TComboBox::SetItemIndex(int i) { static_cast<QComboBox*>(widget_)->setCurrentIndex(i); }

void TComboBox::DropDown() { static_cast<QComboBox*>(widget_)->showPopup(); }

int TComboBox::DroppedRows() const {
  const QAbstractItemView* v = static_cast<QComboBox*>(widget_)->view();
  if (!v->isVisible()) return 0;
  const QRect area = v->viewport()->rect();
  int n = 0;
  for (int i = 0; i < v->model()->rowCount(); ++i) {
    const QRect r = v->visualRect(v->model()->index(i, 0));  // as wide as its text, maybe wider
    n += r.top() >= area.top() && r.bottom() <= area.bottom();
  }
  return n;
}

void TComboBox::Pick(int i) {
  SetItemIndex(i);
  if (OnSelect) Guard(OnSelect);
}

// ---- TListBox ----

class KListDelegate : public QStyledItemDelegate {
 public:
  KListDelegate(TListBox* xxOwner, QObject* xxParent) : QStyledItemDelegate(xxParent), owner_(xxOwner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (!owner_->ownerDraw_ || !owner_->OnDrawItem) return QStyledItemDelegate::paint(p, o, i);
    QRect r = o.rect;
    p->save();
    p->setClipRect(r);  // a long text stays in its own cell
    TQtCanvas c(p, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    c.Font = owner_->Font();
    c.Brush.Color = owner_->Color();
    Guard([&] { owner_->OnDrawItem(c, i.row(), c.ClipRect(), (o.state & QStyle::State_Selected) != 0); });
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(owner_->cellWidth_, owner_->itemHeight_);
  }

 private:
  TListBox* owner_;
};

class KListBox : public QListWidget {
 public:
  explicit KListBox(TListBox* xxOwner) : owner_(xxOwner) {}
  // Lays out the items now rather than at the next paint.
  void Settle() { executeDelayedItemsLayout(); }
  // The keys that move the selection; in one column Left and Right go up and down.
  std::optional<CursorAction> Move(int xxKey) const {
    const bool oneColumn = owner_->Columns() == 0;
    switch (xxKey) {
      case Qt::Key_Up: return MoveUp;
      case Qt::Key_Down: return MoveDown;
      case Qt::Key_Left: return oneColumn ? MoveUp : MoveLeft;
      case Qt::Key_Right: return oneColumn ? MoveDown : MoveRight;
      case Qt::Key_Home: return MoveHome;
      case Qt::Key_End: return MoveEnd;
      case Qt::Key_PageUp: return MovePageUp;
      case Qt::Key_PageDown: return MovePageDown;
      default: return std::nullopt;
    }
  }

 protected:
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::Resize) owner_->LayOut();
    return QListWidget::viewportEvent(e);
  }
  // As on Windows, a key moves the selection from the item shown as current (the first one
  // when none is selected) and every such move is a click, also onto that same item; Qt would
  // leave a first Home or Up on a fresh list unheard.
  void keyPressEvent(QKeyEvent* e) override {
    const std::optional<CursorAction> move = Move(e->key());
    if (!move || count() == 0) {
      int before = currentRow();
      QListWidget::keyPressEvent(e);
      if (currentRow() != before) owner_->Click();
      return;
    }
    const QModelIndex to = moveCursor(*move, e->modifiers());
    setCurrentIndex(to.isValid() ? to : currentIndex());
    owner_->Click();
  }

 private:
  TListBox* owner_;
};

TListBox::TListBox(TForm* xxOwner) : TControl(new KListBox(this)) {
  widget_->setParent(xxOwner->Handle());
  auto* k = static_cast<KListBox*>(widget_);
  k->setItemDelegate(new KListDelegate(this, k));
  k->setSelectionMode(QAbstractItemView::SingleSelection);
  k->setFlow(QListView::TopToBottom);
  k->setMovement(QListView::Static);
  k->setSpacing(0);
  QObject::connect(k, &QListWidget::clicked, k, [this] { Click(); });
  SetColor(clWindow);
  LayOut();
}

void TListBox::SetStyle(TListBoxStyle xxS) {
  ownerDraw_ = xxS == TListBoxStyle::lbOwnerDrawFixed;
  widget_->update();
}

void TListBox::SetItemHeight(int xxH) {
  itemHeight_ = std::max(1, xxH);
  LayOut();
}

void TListBox::SetColumns(int xxN) {
  columns_ = std::max(0, xxN);
  auto* k = static_cast<KListBox*>(widget_);
  k->setWrapping(columns_ > 0);
  k->setVerticalScrollBarPolicy(columns_ > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  LayOut();
}

void TListBox::LayOut() {
  auto* k = static_cast<KListBox*>(widget_);
  int width = k->viewport()->width();
  cellWidth_ = std::max(1, columns_ > 0 ? width / columns_ : width);
  k->setGridSize(QSize(cellWidth_, itemHeight_));
  if (columns_ == 0) return;
  // Qt keeps room for a scroll bar that may be needed; give it only when the columns overflow.
  int rows = std::max(1, k->maximumViewportSize().height() / itemHeight_);
  bool overflow = (Count() + rows - 1) / rows > columns_;
  k->setHorizontalScrollBarPolicy(overflow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TListBox::ColorChanged() {
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Base, ToQColor(color_));
  widget_->setPalette(pal);
}

void TListBox::ClearItems() {
  items_.clear();
  static_cast<QListWidget*>(widget_)->clear();
  LayOut();
}

void TListBox::AddItem(const std::string& s) {
  items_.push_back(s);
  static_cast<QListWidget*>(widget_)->addItem(QString::fromStdString(s));
  LayOut();
}

void TListBox::AddStrings(const std::vector<std::string>& xxItems) {
  for (const std::string& s : xxItems) AddItem(s);
}

// The selected item: a fresh list shows its first item as current without selecting it.
int TListBox::ItemIndex() const {
  const QModelIndexList s = static_cast<QListWidget*>(widget_)->selectionModel()->selectedIndexes();
  return s.isEmpty() ? -1 : s.first().row();
}

void TListBox::SetItemIndex(int i) { static_cast<QListWidget*>(widget_)->setCurrentRow(i < Count() ? i : -1); }

int TListBox::ClientWidth() const {
  static_cast<KListBox*>(widget_)->Settle();
  return static_cast<KListBox*>(widget_)->viewport()->width();
}

int TListBox::ClientHeight() const {
  static_cast<KListBox*>(widget_)->Settle();
  return static_cast<KListBox*>(widget_)->viewport()->height();
}

TRect TListBox::ItemRect(int i) const {
  auto* k = static_cast<KListBox*>(widget_);
  k->Settle();
  QRect r = k->visualRect(k->model()->index(i, 0));
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TListBox::Pick(int i) {
  if (i < 0 || i >= Count()) return;
  SetItemIndex(i);
  Click();
}

}  // namespace vcl
