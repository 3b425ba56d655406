#pragma once
// "编辑": what one device of a task will show, prepared on a deep copy of its entry. At the left the
// copy's template on the editable canvas, "更换模板" and "编辑模板" (the template editor in its
// full-screen dialog form) and the device's facts; at the right a row per text, QR-code and avatar
// block with its value, written as typed. Nothing reaches the task until "保存" hands the copy back.

#include <QList>
#include <functional>
#include <qcoro/qcorotask.h>

#include "dialog_frame.h"
#include "entities/refresh.h"
#include "entities/template.h"
#include "enums/device_type.h"
#include "reactive/signal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TemplateCanvas;

class EditRefreshContent : public DialogFrame {
 public:
  using OnSave = std::function<void(const RefreshContentPtr&)>;

  // `fallbackType`: the template picker's type when the device names none (the task's type).
  EditRefreshContent(RefreshContentPtr refreshContent, OnSave onSave, DeviceType fallbackType, QWidget* parent = nullptr);
  ~EditRefreshContent() override;

  const RefreshContentPtr& refreshContent() const { return content_; }

  // "选择模板" / "更换模板": the copy gets a deep copy of the chosen template.
  QCoro::Task<> selectTemplate();
  // "编辑模板": the template editor's dialog form on the copy's template.
  void openTemplateEditor();
  // The template editor's save: the saved template becomes the copy's.
  void adoptTemplate(const TemplatePtr& saved);
  // "保存": hands the copy to the page, then closes.
  void save();

  // Parts, for tests.
  TemplateCanvas* canvas() const { return canvas_; }
  QPushButton* chooseButton() const { return choose_; }
  QPushButton* changeButton() const { return change_; }
  QPushButton* editButton() const { return edit_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* closeButton() const { return closeButton_; }
  QWidget* fieldTable() const { return fields_; }
  QLabel* noFields() const { return noFields_; }
  QLabel* factValue(const QString& label) const;

 private:
  void showTemplate();
  void buildFields();

  RefreshContentPtr content_;
  OnSave onSave_;
  DeviceType fallbackType_;
  QStackedWidget* left_ = nullptr;
  QWidget* emptyLeft_ = nullptr;
  TemplateCanvas* canvas_ = nullptr;
  QWidget* canvasFrame_ = nullptr;
  QWidget* templateButtons_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QStackedWidget* right_ = nullptr;
  QLabel* noFields_ = nullptr;
  QWidget* fields_ = nullptr;
  QVBoxLayout* fieldsHost_ = nullptr;
  QList<std::pair<QString, QLabel*>> facts_;
  Subscription blocksSub_;
};
