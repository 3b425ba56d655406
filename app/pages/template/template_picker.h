#pragma once
// The template picker the task pages open: "选择模板" over the window, holding the template list in
// picker mode for one device type.
//
//   TemplatePtr t = co_await TemplatePicker::choose(DeviceType::RA_074);
//   if (t) ...  // a copy of the ticked template, shared with nothing; null when closed without one
//
// Every tick is cleared before the dialog opens and again after it closed. "确定" with nothing
// ticked shows the toast "请选择模板" and keeps the dialog open.

#include <QDialog>
#include <qcoro/qcorotask.h>

#include "entities/template.h"
#include "enums/device_type.h"

class TemplatePage;

class TemplatePickerDialog : public QDialog {
 public:
  explicit TemplatePickerDialog(DeviceType type, QWidget* parent = nullptr);

  TemplatePage* page() const { return page_; }
  // A copy of the template chosen with "确定"; null before, or when closed without one.
  const TemplatePtr& chosen() const { return chosen_; }
  // What "确定" does.
  void confirm();

 private:
  TemplatePage* page_;
  TemplatePtr chosen_;
};

namespace TemplatePicker {

QCoro::Task<TemplatePtr> choose(DeviceType type);

}  // namespace TemplatePicker
