#include "widgets/accessible.h"

#include <QWidget>

void Accessible::nameByToolTip(QWidget* w, const QString& tip) {
  w->setToolTip(tip);
  w->setAccessibleName(tip);
}
