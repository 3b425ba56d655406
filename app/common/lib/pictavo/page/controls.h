#pragma once

// Small controls the editors share: the vertical colour bar of the paint and text tools, the
// icon-over-label button of the bottom bars, the app bars' icon buttons, the progress ring, the
// dialog of the close warning, the header row of the bottom sheets and the "more" menu button.

#include <QDialog>
#include <QList>
#include <QRgb>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "pictavo/model/configs.h"
#include "pictavo/model/editor_image.h"
#include "pictavo/page/tween.h"

class QLabel;
class QTimer;

namespace pictavo {

// ---- colour bar -----------------------------------------------------------------------------------

enum class PickMode { color, greyscale };

// The bar's colour stops from top to bottom, evenly spaced.
QList<QRgb> colorBarStops(PickMode mode);
// Each 8-bit channel a + (b − a) × t, truncated toward zero and clamped to 0..255.
QRgb lerpColor(QRgb a, QRgb b, double t);
// The colour at position x (0 top, 1 bottom; clamped).
QRgb colorAtPosition(const QList<QRgb>& stops, double x);
// The position whose colour is nearest `colour` (red, green and blue; alpha ignored), sampled in
// steps of 0.01 per segment; ties keep the earliest segment and the smallest step.
double estimateColorPosition(const QList<QRgb>& stops, QRgb colour);
// What a touch at `position` picks: a colour of the bar, or in greyscale the grey 255 × position.
QRgb pickedColor(PickMode mode, double position);

// A vertical bar 8 wide with a white thumb. Reachable by Tab; the arrow keys move the thumb by 1/64,
// Page Up and Page Down by one colour segment.
class BarColorPicker : public QWidget {
 public:
  BarColorPicker(PickMode mode, double length, QRgb initialColor, std::optional<double> initialPosition,
                 std::function<void(QRgb)> onColor, std::function<void(double)> onPosition = {},
                 QWidget* parent = nullptr);

  double position() const { return position_; }
  double length() const { return length_; }
  void setLength(double length);
  // The bar's top in the picker's own coordinates (positions are measured from here).
  static constexpr double kBarTop = 6;
  static constexpr double kLeftPadding = 10;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void pickAt(double localY);
  void pick(double position);

  PickMode mode_;
  QList<QRgb> stops_;
  double length_;
  double position_ = 0;
  std::function<void(QRgb)> onColor_;
  std::function<void(double)> onPosition_;
  Tween grow_;
  double growScale_ = 0;
  bool grown_ = false;
};

// ---- buttons and small pieces ---------------------------------------------------------------------

// An icon over its label (bottom bars of the editors). `key` becomes the object name.
class FlatIconTextButton : public QToolButton {
 public:
  FlatIconTextButton(const QString& iconName, const QString& label, std::function<void()> onPressed,
                     const QString& key = {}, QWidget* parent = nullptr);
};

// An icon-only button of an app bar: its tooltip is also its accessible name.
class AppBarIconButton : public QToolButton {
 public:
  AppBarIconButton(const QString& iconName, int iconSize, const QString& tooltip, std::function<void()> onPressed,
                   const QString& key = {}, QWidget* parent = nullptr);
  // Redraws the glyph in another colour (the undo and redo icons dim when there is nothing to do).
  void setIconColor(const QColor& colour);

 private:
  QString iconName_;
  int iconSize_;
};

// An indeterminate ring with a stroke of 4.
class PlatformCircularProgressIndicator : public QWidget {
 public:
  explicit PlatformCircularProgressIndicator(QWidget* parent = nullptr, QColor colour = Qt::white);
  // Draws the ring into `rect` at the current angle (the loading dialog draws one itself).
  static void paintRing(QPainter& painter, const QRectF& rect, const QColor& colour, int angle16);
  int angle16() const { return angle16_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  QTimer* spin_;
  QColor colour_;
  int angle16_ = 0;
};

class AdaptiveDialog;

struct AdaptiveDialogAction {
  QString label;
  std::function<void(AdaptiveDialog& dialog)> onPressed;
};

// The editor's alert dialog: title, text and text buttons, in the dialog colours of the editor's
// theme. Each action decides itself whether to close the dialog (`closeWith`).
class AdaptiveDialog : public QDialog {
 public:
  AdaptiveDialog(QWidget* parent, const QString& title, const QString& content, QList<AdaptiveDialogAction> actions,
                 const AdaptiveDialogTheme& theme);
  // Closes the dialog with `value` as its result text ("OK", "Cancel").
  void closeWith(const QString& value);
  const QString& value() const { return value_; }
  QList<QAbstractButton*> actionButtons() const { return buttons_; }

 private:
  QString value_;
  QList<QAbstractButton*> buttons_;
};

// The header row of a bottom sheet: its title and a round close button.
class BottomSheetHeaderRow : public QWidget {
 public:
  BottomSheetHeaderRow(const QString& title, bool darkTheme, std::function<void()> closeSheet,
                       QWidget* parent = nullptr);
  QAbstractButton* closeButton() const { return close_; }
  QString title() const;
  // A sheet whose title shows a value (the text tool's font scale) sets it anew.
  void setTitle(const QString& title);
  // 0xFF424242 on a dark theme, 0xFFEEEEEE on a light one.
  static QRgb closeButtonColor(bool darkTheme) { return darkTheme ? 0xFF424242 : 0xFFEEEEEE; }

 private:
  QAbstractButton* close_;
  QLabel* title_;
};

struct PopupMenuOption {
  QString label;
  QString iconName;
  std::function<void()> onTap;
};

// The "更多" button of the tools' app bars: three vertical dots opening a menu of the options.
class PlatformPopupBtn : public QToolButton {
 public:
  PlatformPopupBtn(QList<PopupMenuOption> options, const QString& title, QWidget* parent = nullptr);
};

}  // namespace pictavo
