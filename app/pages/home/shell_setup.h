#pragma once

#include <QSize>
#include <qcoro/qcorotask.h>

class MainWindow;
class QDialog;

// The start-up steps of the shell, called by the start-up sequence in its order.
struct AppLocale;

namespace Shell {

// Step 3: the tray icon and its menu ("显示主界面", "隐藏", "退出"); a click shows the window.
QCoro::Task<> initSystemTray();
// Step 4: the frameless main window with the loading overlay and the notice bar, the answer to a
// second start, the global back keys; the window shows 1080 x 720, centred, once it is ready.
// Throws when the window cannot be created.
QCoro::Task<> windowsConfig();
// Step 10: the home shell as the root page, in the configured theme. After its first frame, a
// 6-second timer starts the silent update check (step 11).
void runApp();
// The configured theme on the running program: palette, font, and every widget redrawn in it.
void applyTheme();
// The toolkit's own texts (file dialogs, standard buttons, edit menus) in the UI locale; false when
// the toolkit has no translation for it, which leaves them in English.
bool installToolkitTranslations(const AppLocale& locale);

MainWindow* mainWindow();
// The main window's size; its starting size before it exists.
QSize windowSize();
// Opens a dialog on the root navigator: modal over the main window (dimmed beneath it), above every
// tab; returns at once. The global back closes the topmost one.
void openOnRoot(QDialog* dialog);

inline constexpr int kWindowWidth = 1080;
inline constexpr int kWindowHeight = 720;
inline constexpr int kUpdateDelayMs = 6000;

}  // namespace Shell
