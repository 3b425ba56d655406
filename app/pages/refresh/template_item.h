#pragma once

#include <QWidget>

#include "entities/refresh.h"
#include "reactive/signal.h"

class QToolButton;
class TemplatePreview;

// The picture area of an entry's card: the entry's template with the device's own facts filled in,
// scaled to fit and centred, and on hover (or keyboard focus) a light veil with an eye button that
// opens the preview dialog. The reserved fields are filled whenever the device changes and when the
// page says the entry's template or device was replaced, never while painting.
class TemplateItem : public QWidget {
 public:
  // The entry must have a template.
  explicit TemplateItem(RefreshContentPtr content, QWidget* parent = nullptr);
  ~TemplateItem() override;

  const RefreshContentPtr& content() const { return content_; }
  // The entry's template or device object was replaced: fill again and draw the new one.
  void contentChanged();
  // The pointer is over the tile.
  bool hovered() const { return hovered_; }
  // The veil and its eye button show.
  bool veiled() const;
  QToolButton* previewButton() const { return eye_; }

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void synchronizationBleDevice();
  void layoutChildren();
  void openPreview();

  RefreshContentPtr content_;
  TemplatePreview* preview_ = nullptr;
  QWidget* veil_ = nullptr;
  QToolButton* eye_ = nullptr;
  bool hovered_ = false;
  Subscription deviceSub_;
};
