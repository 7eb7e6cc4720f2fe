#include "ControlsInternal.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>

namespace vcl {

// ---- TMainMenu ----

namespace {

// Each item's action, as the menu shows it.
void ShowItem(QAction* xxA, const TPopupMenu::TMenuItem& xxItem) {
  if (xxItem.Caption == "-") return;
  xxA->setText(QString::fromStdString(xxItem.Caption));
  xxA->setCheckable(xxItem.Checkable);
  xxA->setChecked(xxItem.Checked);
  xxA->setEnabled(xxItem.Enabled);
}

TPopupMenu::TMenuItem* Find(std::vector<TPopupMenu::TMenuItem>& xxItems, const std::string& xxName) {
  for (TPopupMenu::TMenuItem& i : xxItems) {
    if (i.Name == xxName) return &i;
    if (TPopupMenu::TMenuItem* sub = Find(i.Items, xxName)) return sub;
  }
  return nullptr;
}

// A submenu's items change in number: the menu is made again each time it opens.
void FillSubmenu(QMenu* xxMenu, const std::vector<TPopupMenu::TMenuItem>& xxItems) {
  xxMenu->clear();
  for (const TPopupMenu::TMenuItem& item : xxItems) {
    if (item.Caption == "-") {
      xxMenu->addSeparator();
      continue;
    }
    QAction* a = xxMenu->addAction(QString());
    ShowItem(a, item);
    QObject::connect(a, &QAction::triggered, xxMenu, [h = item.OnClick] {
      if (h) Guard(h);
    });
  }
}

}  // namespace

TPopupMenu::TMenuItem* TMainMenu::Item(const std::string& xxName) {
  for (TMenu& m : Menus)
    if (TPopupMenu::TMenuItem* i = Find(m.Items, xxName)) return i;
  return nullptr;
}

bool TMainMenu::Choose(const std::string& xxName) {
  for (TMenu& m : Menus) {
    // A submenu's items are there once its menu's OnPopup has made them.
    const bool made = std::any_of(m.Items.begin(), m.Items.end(), [](const TPopupMenu::TMenuItem& i) { return i.Submenu; });
    if (!made && !Find(m.Items, xxName)) continue;
    if (m.OnPopup) Guard(m.OnPopup);
    const TPopupMenu::TMenuItem* i = Find(m.Items, xxName);
    if (!i) continue;
    if (!i->Enabled) return false;
    if (i->OnClick) Guard(i->OnClick);
    return true;
  }
  return false;
}

bool TMainMenu::Press(const std::string& xxShortCut) {
  auto* bar = static_cast<QMenuBar*>(bar_);
  if (!bar) return false;
  const QKeySequence key = QKeySequence::fromString(QString::fromStdString(xxShortCut));
  for (QAction* menu : bar->actions())
    for (QAction* a : menu->menu()->actions())
      if (a->shortcuts().contains(key)) {
        a->trigger();
        return true;
      }
  return false;
}

void TMainMenu::Refresh() {
  auto* bar = static_cast<QMenuBar*>(bar_);
  for (size_t k = 0; k < Menus.size(); ++k) {
    if (Menus[k].OnPopup) Guard(Menus[k].OnPopup);
    if (!bar) continue;
    const QList<QAction*> actions = bar->actions()[qsizetype(k)]->menu()->actions();
    for (size_t i = 0; i < Menus[k].Items.size(); ++i) {
      QAction* a = actions[qsizetype(i)];
      ShowItem(a, Menus[k].Items[i]);
      if (Menus[k].Items[i].Submenu) FillSubmenu(a->menu(), Menus[k].Items[i].Items);
    }
  }
}

// The bar takes the top of the window; the controls already there move down by its height, so
// that their client positions stay.
void TForm::SetMenu(TMainMenu& xxMenu) {
  auto* bar = new QMenuBar(widget_);
  xxMenu.bar_ = bar;
  // The button that shows the menus a narrow window has no room for.
  for (QToolButton* more : bar->findChildren<QToolButton*>()) more->setAccessibleName("More menus");
  for (size_t k = 0; k < xxMenu.Menus.size(); ++k) {
    TMainMenu::TMenu& m = xxMenu.Menus[k];
    QMenu* menu = bar->addMenu(QString::fromStdString(m.Caption));
    for (size_t i = 0; i < m.Items.size(); ++i) {
      const TPopupMenu::TMenuItem& item = m.Items[i];
      if (item.Submenu) {
        QMenu* sub = menu->addMenu(QString());
        ShowItem(sub->menuAction(), item);
        QObject::connect(sub, &QMenu::aboutToShow, bar, [&xxMenu, k, i, sub] { FillSubmenu(sub, xxMenu.Menus[k].Items[i].Items); });
        continue;
      }
      QAction* a = item.Caption == "-" ? menu->addSeparator() : menu->addAction(QString());
      if (item.Caption == "-") continue;
      ShowItem(a, item);
      if (!item.ShortCut.empty()) {
        a->setShortcuts(QKeySequence::listFromString(QString::fromStdString(item.ShortCut)));
        a->setShortcutContext(Qt::WindowShortcut);
      }
      // Enabled or not, a shortcut reaches the handler: the menu shows the state of its last opening.
      QObject::connect(a, &QAction::triggered, bar, [&xxMenu, k, i] {
        const TNotifyEvent h = xxMenu.Menus[k].Items[i].OnClick;
        if (h) Guard(h);
      });
    }
    QObject::connect(menu, &QMenu::aboutToShow, bar, [&xxMenu, k, menu] {
      TMainMenu::TMenu& shown = xxMenu.Menus[k];
      if (shown.OnPopup) Guard(shown.OnPopup);
      const QList<QAction*> actions = menu->actions();
      for (size_t j = 0; j < shown.Items.size(); ++j) ShowItem(actions[qsizetype(j)], shown.Items[j]);
    });
    // A disabled action ignores its shortcut: the actions stay enabled until a menu opens.
    QObject::connect(menu, &QMenu::aboutToHide, bar, [menu] {
      for (QAction* a : menu->actions()) a->setEnabled(true);
    });
  }
  for (QAction* a : bar->findChildren<QAction*>()) a->setEnabled(true);
  const int h = bar->sizeHint().height();
  for (QObject* o : widget_->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != bar && !w->isWindow()) w->move(w->x(), w->y() + h);
  const QSize least = widget_->minimumSize();
  menuHeight_ = h;
  widget_->setMinimumSize(least.width(), least.height() + h);
  widget_->resize(widget_->width(), widget_->height() + h);
  bar->setGeometry(0, 0, widget_->width(), h);
  bar->show();
}

}  // namespace vcl
