#pragma once

#include <QString>

class QWidget;

// Names for controls that show no text of their own, so a screen reader can say what they do.
namespace Accessible {

// An icon-only control: its tooltip, which is also its accessible name.
void nameByToolTip(QWidget* w, const QString& tip);

}  // namespace Accessible
