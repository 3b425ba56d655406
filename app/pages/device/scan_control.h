#pragma once
// The scan button of the search page and of the scanned-device picker: what it shows for the adapter
// and the scanning flag, and what pressing it does while others hold the shared scan.

#include <QString>
#include <qcoro/qcorotask.h>

namespace ScanControl {

enum class Button { unsupported, off, scanning, idle };

// From the Bluetooth service's adapter state and scanning flag.
Button button();

// What the button shows now; each page has its own glyph and texts for idle and scanning.
struct Face {
  char16_t glyph;
  QString text;
  bool enabled;
};
Face face(char16_t idleGlyph, const QString& idleText, const QString& scanningText);

// "蓝牙正在执行刷新设备..." / "蓝牙正在更新电量..." while a refresh or a battery refresh holds the scan.
inline const QString kRefreshHolds = QStringLiteral("蓝牙正在执行刷新设备，扫描任务中，不能停止，请稍后再试");
inline const QString kBatteryHolds = QStringLiteral("蓝牙正在更新电量，扫描任务中，不能停止，请稍后再试");

// Not scanning: starts the scan. Scanning: refuses with a dialog while a targeted scan waits or a
// battery refresh runs, otherwise clears the hold flag and stops. Errors are logged, never thrown.
QCoro::Task<> toggle();

// A page that held the scan lets it go: clears the hold flag and asks the service to stop, which
// it does only when nobody else needs the scan.
void release();

}  // namespace ScanControl
