#pragma once
// The template editor: the header over a row of the left column, the canvas and the right column,
// all three on the one template, which the page edits in place and never stores itself. Two forms:
// the route "/template/edit" (pushed with TemplateEditArguments) and the whole content of a
// full-screen dialog (the refresh-entry editor), which offers no "另存为".

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "entities/template.h"
#include "template_edit_save.h"

class AppPages;
class EditorHeader;
class RightPanel;
class TemplateCanvas;

// The route's logic: what the page edits and whom it hands the template to.
class TemplateEditLogic {
 public:
  TemplatePtr templ;
  TemplateSaveCallback onSave;

  // Reads the route's TemplateEditArguments; a missing or wrong argument throws.
  void onInit();
};

class TemplateEditPage : public QWidget {
 public:
  // The route form: the template and callback of the registered TemplateEditLogic.
  explicit TemplateEditPage(QWidget* parent = nullptr);
  // The dialog form.
  TemplateEditPage(TemplatePtr t, TemplateSaveCallback onSave, QWidget* parent = nullptr);

  // Opens the dialog form over the window, as large as the window, and returns the dialog (it
  // deletes itself when closed). The editor changes `t` in place; `onSave` gets `t` itself.
  static QDialog* openDialog(TemplatePtr t, TemplateSaveCallback onSave);

  bool isRouteForm() const { return routeForm_; }
  const TemplatePtr& templ() const { return template_; }
  EditorHeader* header() const { return header_; }
  TemplateCanvas* canvas() const { return canvas_; }
  RightPanel* right() const { return right_; }
  QWidget* left() const { return left_; }
  // True while a save or save-as is under way (presses are ignored then).
  bool isSaving() const { return saving_; }

  // What "保存" and "另存为" do; also the keyboard's way.
  void save();
  void saveAs();
  // The back control: leaves the route, or closes the dialog, after the current handler.
  void leave();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TemplateEditPage(TemplatePtr t, TemplateSaveCallback onSave, bool routeForm, QWidget* parent);
  static QCoro::Task<> runSave(QPointer<TemplateEditPage> page, TemplatePtr t, TemplateSaveCallback onSave, bool asCopy);
  void build();

  TemplatePtr template_;
  TemplateSaveCallback onSave_;
  bool routeForm_;
  bool saving_ = false;
  EditorHeader* header_ = nullptr;
  QWidget* left_ = nullptr;
  TemplateCanvas* canvas_ = nullptr;
  RightPanel* right_ = nullptr;
};

// "/template/edit" in the route table.
void registerTemplateEditRoute(AppPages& pages);
