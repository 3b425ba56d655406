#include "desktop/title_bar_theme.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "win/win_layer.h"

bool TitleBarThemeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef Q_OS_WIN
  if (eventType == "windows_generic_MSG") {
    const MSG* msg = static_cast<const MSG*>(message);
    if (nvwin::isThemeChangeMessage(msg->message, msg->wParam, msg->lParam)) nvwin::applyTitleBarTheme(msg->hwnd);
  }
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  return false;  // others see the message too
}

void TitleBarThemeFilter::apply(QWidget* window) {
#ifdef Q_OS_WIN
  if (window) nvwin::applyTitleBarTheme(reinterpret_cast<void*>(window->winId()));
#else
  Q_UNUSED(window);  // the window manager draws the frame
#endif
}
