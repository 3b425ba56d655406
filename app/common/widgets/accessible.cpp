#include "widgets/accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

void Accessible::nameByToolTip(QWidget* w, const QString& tip) {
  w->setToolTip(tip);
  w->setAccessibleName(tip);
}

void Accessible::nameScrollBars(QAbstractScrollArea* area, const QString& what) {
  for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
    bar->setAccessibleName(what + QStringLiteral("滚动条"));
    bar->setFocusPolicy(Qt::TabFocus);
  }
}
