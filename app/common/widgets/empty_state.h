#pragma once
// What a list shows when nothing is left to show: a picture, a bold line and a grey hint, centred.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// An SVG of the application's assets ("assets/svg/...") drawn `height` high, aspect kept.
QPixmap svgPixmap(const QString& assetPath, int height, qreal dpr = 2.0);

class EmptyState : public QWidget {
 public:
  // `hint` may hold several widgets' worth of text; pass `hintRow` to compose it (icons between texts).
  EmptyState(const QString& svgAsset, int pictureHeight, const QString& title, QWidget* hintRow,
             QWidget* parent = nullptr);
  EmptyState(const QString& svgAsset, int pictureHeight, const QString& title, const QString& hint,
             QWidget* parent = nullptr);
};
