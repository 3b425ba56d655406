#pragma once

#include <QUrl>

// Hands a link to the system (the browser downloads what it points to).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Whether the system could take the link at all.
  virtual bool canOpen(const QUrl& url) const = 0;
  virtual bool open(const QUrl& url) = 0;
};

class QtUrlOpener : public UrlOpener {
 public:
  bool canOpen(const QUrl& url) const override;
  bool open(const QUrl& url) override;
};
