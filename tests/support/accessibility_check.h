#pragma once
// Walks a widget tree the way a screen reader does, through QAccessible, and names every control an
// operator can use that has no accessible name or cannot take the keyboard focus.

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QTest>
#include <QWidget>
#include <string>

namespace a11y {

inline bool isInteractive(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w);
}

// A line per visible, enabled control without a name or out of the keyboard's reach; empty when all
// are fine. Line edits inside a spin box or combo box belong to their owner and are skipped.
inline QStringList namelessControls(QWidget* root) {
  QStringList out;
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    if (!isInteractive(w) || !w->isVisibleTo(root) || !w->isEnabled()) continue;
    if (qobject_cast<QLineEdit*>(w) &&
        (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
      continue;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
    const QString what = QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
    if (name.isEmpty()) out << what + QStringLiteral(": no accessible name");
    if (!(w->focusPolicy() & Qt::TabFocus)) out << what + QStringLiteral(": not reachable by Tab");
  }
  return out;
}

// Where Tab stops inside `root`, starting from `first`, for one round (at most `limit` stops): the
// class of each stop that is no control an operator can use (a bare scroll area or page, which draws
// no focus). Empty when every stop is a control. Needs `root`'s window active.
inline QStringList tabStopsThatAreNoControl(QWidget* root, QWidget* first, int limit = 60) {
  QStringList out;
  first->setFocus(Qt::TabFocusReason);
  if (QApplication::focusWidget() != first) return {QStringLiteral("(the first stop took no focus)")};
  int stops = 0;
  for (int i = 0; i < limit; ++i, ++stops) {
    QWidget* f = QApplication::focusWidget();
    if (!f || (f != root && !root->isAncestorOf(f)) || (i > 0 && f == first)) break;
    if (!isInteractive(f)) out << QString::fromLatin1(f->metaObject()->className());
    QTest::keyClick(f, Qt::Key_Tab);
  }
  if (stops < 2) out << QStringLiteral("(Tab left at once)");
  return out;
}

// The same as one printable text, for a test's failure message.
inline std::string report(QWidget* root) { return namelessControls(root).join(QLatin1Char('\n')).toStdString(); }

}  // namespace a11y
