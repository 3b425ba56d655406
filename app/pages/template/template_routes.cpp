/*
 * Puts the template list with its TemplateLogic under "/template", then has the editor add its own
 * route and panels.
 */
#include "template_routes.h"

#include "app_pages.h"
#include "panel_builders.h"
#include "template_edit_page.h"
#include "template_page.h"

void registerTemplatePages(AppPages& pages) {
  pages.setPage(
      QStringLiteral("/template"), [] { return static_cast<QWidget*>(new TemplatePage); },
      [](BindingScope& scope) { scope.lazyPut<TemplateLogic>([] { return std::make_shared<TemplateLogic>(); }); });
  registerTemplateEditRoute(pages);
  installTemplateEditorPanels();
}
