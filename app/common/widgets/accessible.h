#pragma once

#include <QString>

class QAbstractScrollArea;
class QWidget;

// Names for controls that show no text of their own, so a screen reader can say what they do.
namespace Accessible {

// An icon-only control: its tooltip, which is also its accessible name.
void nameByToolTip(QWidget* w, const QString& tip);

// The scroll bars of `area`, named after what they scroll ("<what>滚动条") and reachable by Tab,
// where their arrow keys scroll.
void nameScrollBars(QAbstractScrollArea* area, const QString& what);

}  // namespace Accessible
