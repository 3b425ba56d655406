#pragma once
// Small pieces the task pages' cards and dialogs share.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

#include "entities/template.h"

class QPushButton;
class QRect;
class TemplatePreview;

namespace refresh_widgets {

// A flat, rounded text button in the primary colour with a glyph before its text ("选择模板").
QPushButton* textButton(const QString& text, char16_t glyph, const char* objectName);

// A preview of `t` in `parent` that lets the pointer through, in place of `current` (kept when it shows
// `t` already, deleted otherwise); none without a template.
TemplatePreview* replacePreview(TemplatePreview* current, const TemplateConstPtr& t, QWidget* parent);
// `preview` in its template's proportions, as large as `box` allows and centred in it.
void fitPreview(TemplatePreview* preview, const QRect& box);

// A rounded film of `colour` over a tile while `shown` says so (hover or keyboard focus); the pointer
// passes through it to the tile.
class Veil : public QWidget {
 public:
  Veil(std::function<bool()> shown, QColor colour, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::function<bool()> shown_;
  QColor colour_;
};

}  // namespace refresh_widgets
