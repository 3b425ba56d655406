#pragma once

#include <QRgb>
#include <QString>
#include <optional>

// One point of a statistics chart: a category (status label or day "MM-dd") and its count or share.
struct ChartData {
  QString x;
  double y = 0;
  std::optional<QRgb> color;  // left unset by the status-share charts

  QString debugString() const {
    const QString c = color ? QStringLiteral("0x%1").arg(*color, 8, 16, QLatin1Char('0')) : QStringLiteral("null");
    return QStringLiteral("ChartData{x: ") + x + QStringLiteral(", y: ") + QString::number(y) +
           QStringLiteral(", color: ") + c + QStringLiteral("}");
  }
};
