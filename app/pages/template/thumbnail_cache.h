#pragma once
// Thumbnails of templates drawn once per change of the template (and per size), not on every
// repaint. The least recently used go first once the cache holds more than its budget.

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <list>
#include <memory>

#include "entities/template.h"

class ThumbnailCache {
 public:
  explicit ThumbnailCache(qint64 budgetBytes = 64LL * 1024 * 1024) : budget_(budgetBytes) {}

  // The template drawn to fit `box` (logical pixels) at `dpr`, aspect kept.
  QPixmap get(const TemplatePtr& t, QSize box, qreal dpr);
  // The template's drawing changed (or it left the list): draw it again next time.
  void invalidate(const Template* t);
  void clear();

  // How many drawings were made so far (tests and benchmarks look at it).
  qint64 draws() const { return draws_; }
  qint64 bytes() const { return bytes_; }

  // The size a template of `w` x `h` takes inside `box`, aspect kept.
  static QSize fitted(int w, int h, QSize box);
  static QPixmap draw(const Template& t, QSize size, qreal dpr);

 private:
  struct Entry {
    std::weak_ptr<const Template> templ;
    QSize size;
    qreal dpr = 1;
    QPixmap pixmap;
    qint64 cost = 0;
    std::list<const Template*>::iterator lru;
  };
  void evict();

  qint64 budget_;
  qint64 bytes_ = 0;
  qint64 draws_ = 0;
  QHash<const Template*, Entry> entries_;
  std::list<const Template*> lru_;  // most recent first
};
