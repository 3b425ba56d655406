#pragma once

// How the main editor handles its layers: moving one with snapping to the centre lines, scaling and
// turning it with two pointers or its rotate-and-scale handle with snapping to multiples of 45°, the
// keys and the mouse wheel on the held layer, and the layout sizes with the re-mapping of every
// step's layers when the window changes size. Offsets are from the centre of the editor body.

#include <QKeyEvent>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <vector>

#include "pictavo/model/configs.h"
#include "pictavo/model/history.h"
#include "pictavo/model/layer.h"
#include "pictavo/model/unique_id.h"

namespace pictavo {

enum class LayerLastPosition { left, right, top, bottom, center };

// One update of the body's scale gesture.
struct ScaleUpdateDetails {
  QPointF focalPoint;       // the pointer (or the pointers' centre), in the coordinates of the remove area
  QPointF focalPointDelta;  // its movement since the last update
  double scale = 1;         // relative to the gesture's start
  double rotation = 0;      // radians, relative to the gesture's start
  int pointerCount = 1;
};

class LayerInteractionManager {
 public:
  static constexpr double kSnapBand = 10;          // units the pointer may move while a centre snap holds
  static constexpr double kFrameMargin = 12.4;     // the selection frame's margin around a layer
  static constexpr qint64 kScaleDebounceMs = 100;

  std::optional<Debounce> scaleDebounce;  // set at start-up
  QString selectedLayerId;
  bool showHelperLines = false;
  bool showVerticalHelperLine = false;
  bool showHorizontalHelperLine = false;
  bool showRotationHelperLine = false;
  bool hoverRemoveArea = false;
  bool rotationSnapArmed = false;
  bool scaleRotateRunning = false;
  bool hitDetectionEnabled = true;
  bool canVibrate = false;
  bool canVibrateCustom = false;
  double baseScale = 1;
  double baseRotation = 0;
  double snapStartRotation = 0;  // degrees
  double snapLastRotation = 0;   // degrees
  double snapPointerX = 0;
  double snapPointerY = 0;
  double rotationLineX = 0;
  double rotationLineY = 0;
  double rotationLineAngle = 0;  // radians
  LayerLastPosition lastPositionX = LayerLastPosition::center;
  LayerLastPosition lastPositionY = LayerLastPosition::center;
  std::optional<QSizeF> handleLayerSize;
  std::optional<double> handleLayerScale;
  // The device's vibration (none on desktop systems).
  std::function<void()> vibrate;

  // Layers are always selectable on the desktop.
  static bool layersAreSelectable(const PictavoConfigs&) { return true; }

  // A gesture starts on the held layer at `startPoint`.
  void startGesture(const Layer& layer, QPointF startPoint);
  // One pointer: moves the layer, snapping it to the centre lines. `removeArea` is the remove area's
  // rectangle in the coordinates of the focal point; a change of the hover over it is reported.
  void calculateMovement(Layer& layer, const ScaleUpdateDetails& details, const std::optional<QRectF>& removeArea,
                         const std::function<void(bool)>& onRemoveHover, double zoom);
  // Two pointers: scales and turns the layer from its values at the gesture's start.
  void calculateScaleRotate(Layer& layer, const PictavoConfigs& configs, const ScaleUpdateDetails& details,
                            QPointF editorCentre, double zoom);
  // The rotate-and-scale handle held at `pointer`: the layer's scale and angle follow the pointer's
  // distance and direction from the layer's centre (`editorCentre` + offset).
  void calculateInteractiveButtonScaleRotate(Layer& layer, const PictavoConfigs& configs, QPointF pointer,
                                             QPointF viewerOffset, QPointF editorCentre, double zoom);
  // The 45° snap of the layer's angle; the helper line is centred on the layer.
  void checkRotationLine(Layer& layer, QPointF editorCentre);
  void onScaleEnd();

 private:
  static void setMinMaxScaleFactor(const PictavoConfigs& configs, Layer& layer);
  void lineHitVibrate();
};

// The keys and the mouse wheel on the layer under the pressed pointer. Ctrl and Shift are read from
// each event, so a key-up the editor never saw cannot leave them pressed.
class DesktopInteractionManager {
 public:
  enum class KeyAction { none, escape, zoomOut, zoomIn, rotateLeft, rotateRight, undo, redo };
  static constexpr double kTurnStep = 0.087266;  // 5°, radians

  // What a key press (or its shortcut override) asks for; key-ups and repeats ask for nothing.
  static KeyAction keyAction(const QKeyEvent& event);
  // Acts on a key press: Escape and the undo keys go to their handlers; the zoom and turn keys change
  // `activeLayer` in place (nothing without one). Returns the action taken (none when nothing acted).
  KeyAction onKey(const QKeyEvent& event, Layer* activeLayer, const std::function<void()>& onEscape,
                  const std::function<void(bool redo)>& onUndoRedo);
  // A wheel step on the held layer: with Shift it turns (down −5°, up +5°), else it zooms (down out,
  // up in); one step per notch. Returns whether the layer changed.
  bool mouseScroll(const QWheelEvent& event, Layer* activeLayer);

  static void keyboardZoom(Layer& layer, bool zoomOut);
  static void keyboardRotate(Layer& layer, bool left);
  // The zoom step of a layer's kind: 0.1 painting, 0.15 text, 0.48 the others.
  static double zoomStep(const Layer& layer);

  std::function<void()> rebuild;

 private:
  int wheelRemainder_ = 0;  // eighths of a degree short of a whole notch
};

// The layout sizes of the main editor (editor units).
struct SizesManager {
  double appBarHeight = 0;
  double bottomBarHeight = 0;
  QSizeF decodedImageSize{0, 0};      // the picture fitted into the body, at the last measurement
  std::optional<QSizeF> rawImageSize;  // the picture's pixel size, set once
  QSizeF lastScreenSize{0, 0};        // the last size the resize detector reported
  QSizeF bodySize{0, 0};
  QSizeF editorSize{0, 0};

  double editorCenterY() const { return (editorSize.height() - appBarHeight - bottomBarHeight) / 2; }

  // Every step's layers re-mapped from an area of `oldSize` to one of `newSize` (the space between
  // the bars), so they keep their size and place on the picture. An empty area on either side
  // leaves them unchanged.
  void recalculateLayerPosition(std::vector<EditorStateHistory>& history, QSizeF oldSize, QSizeF newSize) const;
};

}  // namespace pictavo
