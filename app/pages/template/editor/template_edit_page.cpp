/*
 * Assembles the template editor from header, left panel, canvas and right panel, which share one
 * template, and runs its saves. It works in two forms: as a route, taking template and callback
 * from a registered logic object, or embedded in a dialog with both passed in. The form decides
 * whether "save as" is allowed and how leaving works. Saves run as a coroutine that may outlive
 * the page.
 */
#include "template_edit_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "app_pages.h"
#include "editor_header.h"
#include "editor_panels.h"
#include "right_panel.h"
#include "shell_setup.h"
#include "tab_navigator.h"
#include "template_canvas.h"
#include "template_edit_arguments.h"
#include "utils/log.h"

// Throws before any field is set when the route arguments carry no template, so the page never
// starts from a half-filled logic.
void TemplateEditLogic::onInit() {
  const auto& args = AppPages::to().argumentAs<TemplateEditArguments>();
  if (!args.templ) throw std::invalid_argument("the template editor needs a template");
  templ = args.templ;
  onSave = args.onSave;
}

namespace {
const TemplateEditLogic& routeLogic() { return Registry::instance().find<TemplateEditLogic>(); }
}  // namespace

// The logic must already be registered when this runs, since both values are looked up in the
// registry.
TemplateEditPage::TemplateEditPage(QWidget* parent)
    : TemplateEditPage(routeLogic().templ, routeLogic().onSave, true, parent) {}

TemplateEditPage::TemplateEditPage(TemplatePtr t, TemplateSaveCallback onSave, QWidget* parent)
    : TemplateEditPage(std::move(t), std::move(onSave), false, parent) {}

TemplateEditPage::TemplateEditPage(TemplatePtr t, TemplateSaveCallback onSave, bool routeForm, QWidget* parent)
    : QWidget(parent), template_(std::move(t)), onSave_(std::move(onSave)), routeForm_(routeForm) {
  if (!template_) throw std::invalid_argument("the template editor needs a template");
  build();
}

void TemplateEditPage::build() {
  setObjectName("templateEditPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 20);
  column->setSpacing(20);
  header_ = new EditorHeader(routeForm_, this);
  column->addWidget(header_);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(20, 0, 20, 0);
  row->setSpacing(20);
  left_ = EditorPanels::buildLeft(template_);
  left_->setParent(this);
  // Keeps a name the left panel brought along and supplies a default only when it has none.
  left_->setObjectName(left_->objectName().isEmpty() ? QStringLiteral("editorLeft") : left_->objectName());
  canvas_ = new TemplateCanvas(template_, false, this);
  canvas_->setObjectName("editorCanvas");
  canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  right_ = new RightPanel(template_, this);
  row->addWidget(left_);
  row->addWidget(canvas_, 1);
  row->addWidget(right_);
  column->addLayout(row, 1);

  QObject::connect(header_->backButton(), &QToolButton::clicked, this, [this] { leave(); });
  QObject::connect(header_->saveButton(), &QPushButton::clicked, this, [this] { save(); });
  // The header may come without this button, hence the null check before connecting.
  if (header_->saveAsButton()) QObject::connect(header_->saveAsButton(), &QPushButton::clicked, this, [this] { saveAs(); });
}

void TemplateEditPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x9E, 0x9E, 0x9E, 77));  // grey at 30 %
}

// saving_ is shared with saveAs(), so neither kind of save can start while the other is running.
void TemplateEditPage::save() {
  if (saving_) return;
  runSave(this, template_, onSave_, false);
}

void TemplateEditPage::saveAs() {
  if (saving_ || !routeForm_) return;
  runSave(this, template_, onSave_, true);
}

// Arguments by value: the page may be gone when the opener's store completes.
QCoro::Task<> TemplateEditPage::runSave(QPointer<TemplateEditPage> page, TemplatePtr t, TemplateSaveCallback onSave,
                                        bool asCopy) {
  // QCoro tasks start eagerly, so this flag is set before save() or saveAs() returns, and a quick
  // second click is ignored.
  page->saving_ = true;
  bool stored = false;
  try {
    if (asCopy) stored = co_await TemplateEditSave::saveAs(t, onSave);
    else stored = co_await TemplateEditSave::save(t, onSave);
  } catch (const std::exception& e) {
    // A failure is logged and `stored` stays false, so the page remains open and can save again
    // once the flag is cleared.
    log::error("template save failed: ", e);
  }
  // The QPointer turns null if the page was destroyed during the wait; its members must not be
  // touched after that.
  if (!page) co_return;
  page->saving_ = false;
  // The working copy goes with the page once its copy was stored.
  if (asCopy && stored) TabNavigator::popLater(page);
}

// The route form pops its tab entry. Otherwise the nearest enclosing dialog is rejected, and with
// no dialog among the ancestors nothing happens.
void TemplateEditPage::leave() {
  if (routeForm_) {
    TabNavigator::popLater(this);
    return;
  }
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
      // Deferred until the click handler has returned, because rejecting the dialog can lead to
      // the deletion of the page and the button that is still delivering the click.
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
      return;
    }
}

// The dialog deletes itself on close and takes the page with it, so callers should not keep the
// returned pointer beyond that.
QDialog* TemplateEditPage::openDialog(TemplatePtr t, TemplateSaveCallback onSave) {
  auto* dialog = new QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setObjectName("templateEditDialog");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(dialog);
  l->setContentsMargins(0, 0, 0, 0);
  auto* page = new TemplateEditPage(std::move(t), std::move(onSave), dialog);
  l->addWidget(page);
  dialog->setStyleSheet(QStringLiteral("#templateEditDialog { background: palette(window); }"));
  dialog->resize(Shell::windowSize());
  Shell::openOnRoot(dialog);
  return dialog;
}

void registerTemplateEditRoute(AppPages& pages) {
  pages.setChild(
      QStringLiteral("/template/edit"), [] { return static_cast<QWidget*>(new TemplateEditPage); },
      [](BindingScope& scope) {
        // A new logic each time the route is entered, reading that push's arguments.
        auto logic = std::make_shared<TemplateEditLogic>();
        // Runs before put(), so if it throws, no logic without a template gets registered.
        logic->onInit();
        scope.put(logic);
      });
}
