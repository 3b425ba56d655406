/*
 * Keeps one set of panel builders for the whole program and runs them on demand, so that a missing
 * or failing builder costs an empty column and not the editor.
 */
#include "editor_panels.h"

#include "utils/log.h"

namespace EditorPanels {

namespace {
Builders& current() {
  static Builders b;
  return b;
}

template <typename F, typename... Args>
QWidget* build(const F& builder, const char* what, const Args&... args) {
  QWidget* w = nullptr;
  try {
    if (builder) w = builder(args...);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("editor panel failed: ") + QString::fromUtf8(what), e);
  }
  // Reached with no builder, a builder that returned null or one that threw, so callers can mount
  // the result without a test.
  if (!w) w = new QWidget;
  return w;
}
}  // namespace

void install(Builders builders) { current() = std::move(builders); }
const Builders& builders() { return current(); }

QWidget* buildLeft(const TemplatePtr& t) { return build(current().left, "left", t); }
QWidget* buildTemplateStyle(const TemplatePtr& t) { return build(current().templateStyle, "template", t); }
QWidget* buildBlockStyle(const BlockPtr& b, const TemplatePtr& t) { return build(current().blockStyle, "block", b, t); }

}  // namespace EditorPanels
