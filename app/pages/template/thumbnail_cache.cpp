/*
 * Draws templates into pixmaps and keeps them by template address, beside a list of the same
 * addresses in order of use. get() answers from there or draws, stores and evicts. Single entries
 * leave through invalidate(), which keeps hash, list and byte count in step.
 */
#include "thumbnail_cache.h"

#include <QPainter>

#include "utils/log.h"
#include "widgets/template_painter.h"

QSize ThumbnailCache::fitted(int w, int h, QSize box) {
  if (w <= 0 || h <= 0 || box.isEmpty()) return {};
  // 800 x 480 in a 200 x 200 box gives 200 x 120.
  return QSize(w, h).scaled(box, Qt::KeepAspectRatio);
}

QPixmap ThumbnailCache::draw(const Template& t, QSize size, qreal dpr) {
  if (size.isEmpty() || t.width <= 0 || t.height <= 0) return {};
  QImage img(size * dpr, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(dpr);
  img.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is moved out.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(double(size.width()) / t.width, double(size.height()) / t.height);
    // A failed drawing is returned as far as it got, and get() caches it like any other.
    try {
      TemplatePainter::paintTemplate(p, t, {});
    } catch (const std::exception& e) {
      log::error(QStringLiteral("template thumbnail error: ") + QString::fromUtf8(e.what()));
    }
  }
  return QPixmap::fromImage(std::move(img));
}

QPixmap ThumbnailCache::get(const TemplatePtr& t, QSize box, qreal dpr) {
  const QSize size = fitted(t->width, t->height, box);
  auto it = entries_.find(t.get());
  if (it != entries_.end()) {
    // The same address may be a new template once the old one is gone.
    if (it->templ.lock().get() == t.get() && it->size == size && it->dpr == dpr) {
      // splice moves the node without invalidating the stored iterator.
      lru_.splice(lru_.begin(), lru_, it->lru);
      return it->pixmap;
    }
    invalidate(t.get());
  }
  Entry e;
  e.templ = t;
  e.size = size;
  e.dpr = dpr;
  e.pixmap = draw(*t, size, dpr);
  ++draws_;
  // Device pixels at four bytes each: 400 x 240 costs 384,000.
  e.cost = qint64(e.pixmap.width()) * e.pixmap.height() * 4;
  lru_.push_front(t.get());
  e.lru = lru_.begin();
  bytes_ += e.cost;
  QPixmap out = e.pixmap;
  entries_.insert(t.get(), std::move(e));
  evict();
  return out;
}

void ThumbnailCache::invalidate(const Template* t) {
  auto it = entries_.find(t);
  if (it == entries_.end()) return;
  bytes_ -= it->cost;
  // Goes before the hash entry, which holds this iterator.
  lru_.erase(it->lru);
  entries_.erase(it);
}

void ThumbnailCache::clear() {
  entries_.clear();
  lru_.clear();
  bytes_ = 0;
}

void ThumbnailCache::evict() {
  // The newest entry always stays, however large.
  while (bytes_ > budget_ && lru_.size() > 1) invalidate(lru_.back());
}
