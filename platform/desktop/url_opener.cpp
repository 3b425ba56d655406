#include "desktop/url_opener.h"

#include <QDesktopServices>

bool QtUrlOpener::canOpen(const QUrl& url) const { return url.isValid() && !url.scheme().isEmpty(); }
bool QtUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }
