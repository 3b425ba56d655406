#pragma once
// The creation wizard "创建刷新任务": three steps building a new task — name and device type, the
// template (a copy of the chosen one), the devices (bound or freshly scanned, each with its own copy
// of the template) — and "完成创建", which stores the task and opens its detail page.

#include <QList>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

#include "device_picker_dialog.h"
#include "dialog_frame.h"
#include "entities/refresh.h"
#include "entities/template.h"
#include "widgets/table_rows_model.h"

class DeviceTypeChoice;
class PaginatedTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TemplatePreview;
class TemplatePreviewReselection;

class StepperDemo : public QWidget {
 public:
  enum DeviceColumn { name, mac, battery, type, action };

  // The task starts with a new id, the default name of the program's clock and RA_074.
  explicit StepperDemo(QWidget* parent = nullptr);
  ~StepperDemo() override;

  int currentStep() const { return currentStep_; }
  const RefreshPtr& newTask() const { return newTask_; }
  const TemplatePtr& chosenTemplate() const { return chosenTemplate_; }
  bool batteryAscending() const { return batteryAscending_; }

  // What the buttons do.
  void next();
  void back();
  QCoro::Task<> chooseTemplate();
  QCoro::Task<> addDevices(DevicePicker::Source source);
  // Stores the task; on success closes the wizard (onCreated) and opens the detail page.
  QCoro::Task<bool> finish();
  // The entries sorted by battery, as the "电量" header asks.
  void sortByBattery(bool ascending);
  // Appends an entry per device not yet in the task, each with its own template copy, then sorts.
  void appendDevices(const QList<BleDevicePtr>& devices);

  // Closes the dialog holding the wizard.
  std::function<void()> onCreated;

  // Parts, for the dialog and tests.
  QLineEdit* nameField() const { return nameField_; }
  QLabel* nameError() const { return nameError_; }
  DeviceTypeChoice* typeChoice() const { return typeChoice_; }
  QPushButton* chooseButton() const { return choose_; }
  TemplatePreviewReselection* reselection() const { return reselection_; }
  QPushButton* boundButton() const { return bound_; }
  QPushButton* scanButton() const { return scan_; }
  QLabel* countLabel() const { return count_; }
  PaginatedTable* deviceTable() const { return table_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* finishButton() const { return finish_; }
  QList<QLabel*> stepTitles() const { return stepTitles_; }

 private:
  QWidget* buildStepper();
  QWidget* buildInfoStep();
  QWidget* buildTemplateStep();
  QWidget* buildDeviceStep();
  void showStep();
  void showTemplate();
  void showDevices();

  int currentStep_ = 0;
  RefreshPtr newTask_;
  TemplatePtr chosenTemplate_;
  bool batteryAscending_ = false;
  bool busy_ = false;

  std::unique_ptr<ListTableModel<RefreshContentPtr>> rows_;
  QList<QLabel*> stepTitles_;
  QList<QLabel*> stepMarks_;
  QStackedWidget* steps_ = nullptr;
  QLineEdit* nameField_ = nullptr;
  QLabel* nameError_ = nullptr;
  DeviceTypeChoice* typeChoice_ = nullptr;
  QPushButton* choose_ = nullptr;
  TemplatePreviewReselection* reselection_ = nullptr;
  QPushButton* bound_ = nullptr;
  QPushButton* scan_ = nullptr;
  QLabel* count_ = nullptr;
  PaginatedTable* table_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* finish_ = nullptr;
};

// The chosen template of step 2: drawn as a preview with its name and size; under the pointer (or
// while its button has the keyboard focus) a grey veil with "重新选择".
class TemplatePreviewReselection : public QWidget {
 public:
  TemplatePreviewReselection(std::function<void()> reselect, QWidget* parent = nullptr);

  void setTemplate(const TemplatePtr& t);
  QPushButton* reselectButton() const { return button_; }
  bool veiled() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  TemplatePtr template_;
  TemplatePreview* preview_ = nullptr;
  QWidget* veil_ = nullptr;
  QLabel* name_;
  QLabel* size_;
  QPushButton* button_;
  bool hovered_ = false;
};

// The dialog "创建刷新任务" around the wizard, as large as the window.
class AddRefreshDialog : public DialogFrame {
 public:
  explicit AddRefreshDialog(QWidget* parent = nullptr);
  StepperDemo* wizard() const { return wizard_; }

  // Opens a new wizard over the window (what "创建任务" does).
  static AddRefreshDialog* openOverWindow();

 private:
  StepperDemo* wizard_;
};
