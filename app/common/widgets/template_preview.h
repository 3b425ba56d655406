#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "entities/template.h"
#include "reactive/signal.h"

// A template drawn at its own size in preview mode: no checkerboard, hidden blocks left out.
// Redraws when the template or one of its blocks changes. Callers scale it to fit.
class TemplatePreview : public QWidget {
 public:
  explicit TemplatePreview(TemplateConstPtr t, QWidget* parent = nullptr);

  const TemplateConstPtr& templ() const { return template_; }
  QSize sizeHint() const override;

  // The platform's folder dialog; nothing when cancelled.
  static std::optional<QString> chooseFolder();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void listenToBlocks();

  TemplateConstPtr template_;
  std::vector<Subscription> blockSubscriptions_;
};
