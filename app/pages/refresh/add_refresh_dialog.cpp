/*
 * Builds a new refresh task in three steps held in a stack: name and type, template, devices. The
 * wizard works on one task object from the start: the fields, pickers and table handlers write to
 * it, and showStep, showTemplate and showDevices redraw the widgets from it and from the chosen
 * template. Going forward checks the step being left and drops choices that no longer fit the
 * device type. The pickers and the save are coroutines, so the code after each wait first makes
 * sure the wizard still exists before touching it. The dialog at the end only frames the wizard
 * and closes once the task is stored.
 */
#include "add_refresh_dialog.h"

#include <QDateTime>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app_pages.h"
#include "device_format.h"
#include "device_type_choice.h"
#include "refresh_rules.h"
#include "refresh_widgets.h"
#include "shell_setup.h"
#include "template_picker.h"
#include "time/scheduler.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/paginated_table.h"
#include "widgets/style.h"
#include "widgets/template_preview.h"

namespace {

const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kText(0x1d, 0x1b, 0x20);

// The default width of 100 lets the fields beside these labels start at the same x; a width of 0
// or less leaves the label at its natural size.
QLabel* boldLabel(const QString& text, int width = 100) {
  auto* l = new QLabel(text);
  QFont f = l->font();
  f.setBold(true);
  f.setPixelSize(15);
  l->setFont(f);
  if (width > 0) l->setFixedWidth(width);
  return l;
}

}  // namespace

// ---------------------------------------------------------------------------------- reselection

TemplatePreviewReselection::TemplatePreviewReselection(std::function<void()> reselect, QWidget* parent) : QWidget(parent) {
  // The name and size labels, the veil and the button are placed by hand in place(), not by a
  // layout, because the veil and the button lie over the rest.
  setObjectName("templatePreviewReselection");
  setMouseTracking(true);
  name_ = new QLabel(this);
  name_->setObjectName("templateName");
  name_->setAlignment(Qt::AlignCenter);
  size_ = new QLabel(this);
  size_->setObjectName("templateSize");
  size_->setAlignment(Qt::AlignCenter);
  size_->setStyleSheet("color: #9e9e9e; font-size: 12px;");
  // Grey over the chosen template while it is hovered or its button has the focus.
  veil_ = new refresh_widgets::Veil([this] { return veiled(); }, QColor(0x80, 0x80, 0x80, 64), this);
  button_ = style::dialogButton(QStringLiteral("重新选择"), true);
  button_->setParent(this);
  button_->setObjectName("reselectButton");
  button_->setFocusPolicy(Qt::StrongFocus);
  // The filter lets this widget swallow the button's paint events and hear of its focus changes
  // without a button subclass.
  button_->installEventFilter(this);
  connect(button_, &QPushButton::clicked, this, [reselect = std::move(reselect)] {
    if (reselect) reselect();
  });
  // Must come last: place() uses the labels, the veil and the button without null checks; only the
  // preview may still be missing.
  place();
}

// Compares pointers, so passing the same template object again does nothing, even if its contents
// have changed since. With null the labels keep their last text; the wizard shows the add button
// instead of this widget then.
void TemplatePreviewReselection::setTemplate(const TemplatePtr& t) {
  if (template_ == t) return;
  template_ = t;
  preview_ = refresh_widgets::replacePreview(preview_, t, this);
  if (t) {
    name_->setText(t->name());
    size_->setText(QStringLiteral("%1x%2").arg(t->width).arg(t->height));
  }
  // A new preview has no geometry yet and could lie above the veil, so the parts are placed and
  // stacked again.
  place();
}

// The one condition for both the veil and the button, so the two appear and vanish together.
// Whoever changes hover or focus must call update() on both.
bool TemplatePreviewReselection::veiled() const { return hovered_ || button_->hasFocus(); }

// Lays out from the bottom up. With a height of 240 the size line starts at 240 - 10 - 20 = 210,
// the name at 190, and the preview gets 190 - 20 = 170 pixels from y = 10, which leaves a gap of
// 10 above the name. The lower limit of 1 keeps the preview's height positive while the widget is
// still tiny.
void TemplatePreviewReselection::place() {
  constexpr int kMargin = 10;
  const int textHeight = 20;
  size_->setGeometry(kMargin, height() - kMargin - textHeight, width() - 2 * kMargin, textHeight);
  name_->setGeometry(kMargin, size_->y() - textHeight, width() - 2 * kMargin, textHeight);
  if (preview_)
    refresh_widgets::fitPreview(preview_, QRect(kMargin, kMargin, width() - 2 * kMargin, std::max(1, name_->y() - 2 * kMargin)));
  veil_->setGeometry(rect());
  // Order matters: the veil is raised over the preview and labels, then the button over the veil,
  // or the grey would cover the button.
  veil_->raise();
  button_->adjustSize();
  button_->move(width() / 2 - button_->width() / 2, height() / 2 - button_->height() / 2);
  button_->raise();
  veil_->update();
  button_->update();
}

void TemplatePreviewReselection::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0xE0, 0xE0, 0xE0));
  p.setBrush(Qt::white);
  // The inset of half a pixel puts the one-pixel outline on pixel centres, so it is neither
  // blurred nor cut off at the widget's edge.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void TemplatePreviewReselection::resizeEvent(QResizeEvent*) { place(); }

void TemplatePreviewReselection::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  hovered_ = true;
  veil_->update();
  button_->update();
}

void TemplatePreviewReselection::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  hovered_ = false;
  veil_->update();
  button_->update();
}

// The button is never hidden, only left unpainted, because a hidden widget could not take the
// keyboard focus that is meant to reveal it. It therefore stays in the tab order.
bool TemplatePreviewReselection::eventFilter(QObject* watched, QEvent* event) {
  // The veil and its button show on hover or keyboard focus; otherwise the button is drawn as nothing.
  if (watched == button_) {
    // update() only schedules a repaint, so veiled() is asked again once the focus has moved. The
    // event itself still goes on to the button.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      veil_->update();
      button_->update();
    }
    // Returning true ends the paint event here, so the button draws nothing.
    if (event->type() == QEvent::Paint && !veiled()) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------- wizard

namespace {

// The columns must stay in the order of StepperDemo::DeviceColumn, since the table's widths,
// sorting and actions are addressed by those numbers. Each cell function answers a single role and
// returns an empty QVariant for the others. An entry must have a device, as the accessor
// dereferences it unchecked.
std::unique_ptr<ListTableModel<RefreshContentPtr>> makeRows() {
  using R = const RefreshContentPtr&;
  // The written return type matters: without it the lambda would return a copy of the device for
  // each cell.
  auto device = [](R r) -> const BleDevice& { return r->bleDevice->value(); };
  QList<TableColumn<RefreshContentPtr>> columns = {
      {QStringLiteral("名称"),
       [device](R r, int role) { return role == Qt::DisplayRole ? QVariant(DeviceFormat::advertisedName(device(r))) : QVariant(); }},
      {QStringLiteral("MAC"),
       [device](R r, int role) { return role == Qt::DisplayRole ? QVariant(device(r).deviceId()) : QVariant(); }},
      {QStringLiteral("电量"),
       [device](R r, int role) { return role == Qt::DisplayRole ? QVariant(DeviceFormat::batteryPercent(device(r))) : QVariant(); },
       [device](R a, R b) { return device(a).battery().value_or(-1) < device(b).battery().value_or(-1); }},
      {QStringLiteral("类型"),
       [device](R r, int role) { return role == Qt::DisplayRole ? QVariant(DeviceFormat::typeText(device(r))) : QVariant(); }},
      {QStringLiteral("操作"),
       [](R, int role) { return role == TableRole::action ? QVariant(QStringLiteral("删除")) : QVariant(); }},
  };
  // The table has no tick column: the flag is the entry's own and means nothing here.
  TableRowAccess<RefreshContentPtr> access{[](R r) { return r->checked.value(); }, [](R r, bool v) { r->checked.set(v); }};
  // Handed out as a unique_ptr: the wizard owns the model, the table only points to it.
  return std::make_unique<ListTableModel<RefreshContentPtr>>(std::move(columns), std::move(access));
}

}  // namespace

// The order is fixed: the model and the task must exist before the pages are built, because
// buildInfoStep reads the name and type and buildDeviceStep attaches the model. showStep comes
// last, as it needs the pages, the marks and the three buttons.
StepperDemo::StepperDemo(QWidget* parent) : QWidget(parent), rows_(makeRows()) {
  setObjectName("stepperDemo");
  // The clock is read once, so the date in the default name and the task's time agree even around
  // midnight.
  const qint64 now = Scheduler::instance().nowMs();
  newTask_ = std::make_shared<Refresh>(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                       RefreshRules::defaultTaskName(QDateTime::fromMSecsSinceEpoch(now).date()), now,
                                       DeviceType::RA_074);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(10, 0, 10, 0);
  l->setSpacing(16);
  l->addWidget(buildStepper());
  steps_ = new QStackedWidget;
  // The pages are added in step order, because currentStep_ is used directly as the stack's index.
  steps_->addWidget(buildInfoStep());
  steps_->addWidget(buildTemplateStep());
  steps_->addWidget(buildDeviceStep());
  l->addWidget(steps_, 1);

  auto* controls = new QHBoxLayout;
  controls->addStretch(1);
  back_ = style::dialogButton(QStringLiteral("上一步"), false);
  back_->setObjectName("backButton");
  next_ = style::dialogButton(QStringLiteral("下一步"), true);
  next_->setObjectName("nextButton");
  finish_ = style::dialogButton(QStringLiteral("完成创建"), true);
  finish_->setObjectName("finishButton");
  finish_->setIcon(style::icon(icons::checkCircle, 18, Qt::white));
  for (QPushButton* b : {back_, next_, finish_}) {
    b->setFocusPolicy(Qt::StrongFocus);
    controls->addWidget(b);
  }
  l->addLayout(controls);
  connect(back_, &QPushButton::clicked, this, [this] { back(); });
  connect(next_, &QPushButton::clicked, this, [this] { next(); });
  // The returned coroutine task is dropped on purpose: a QCoro task starts at once and runs on
  // without its handle.
  connect(finish_, &QPushButton::clicked, this, [this] { finish(); });
  showStep();
}

// Members are destroyed before the QWidget base deletes the child widgets, so rows_ goes before
// the table. Detaching the model here keeps the table from holding a dead pointer in between.
StepperDemo::~StepperDemo() { table_->setModel(nullptr); }

// Creates the marks empty; showStep paints them. Both label lists are filled in step order and
// indexed by step number there.
QWidget* StepperDemo::buildStepper() {
  auto* bar = new QWidget;
  bar->setObjectName("stepper");
  auto* l = new QHBoxLayout(bar);
  l->setContentsMargins(0, 6, 0, 6);
  l->setSpacing(8);
  const QStringList titles = {QStringLiteral("填写信息"), QStringLiteral("模板选择"), QStringLiteral("设备选择")};
  for (int i = 0; i < titles.size(); ++i) {
    // Lines go only between steps: three titles give two lines.
    if (i > 0) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setStyleSheet("color: #d0d0d0;");
      l->addWidget(line, 1);
    }
    auto* mark = new QLabel;
    mark->setFixedSize(26, 26);
    mark->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(titles[i]);
    title->setObjectName(QStringLiteral("stepTitle%1").arg(i + 1));
    QFont f = title->font();
    f.setPixelSize(15);
    title->setFont(f);
    l->addWidget(mark);
    l->addWidget(title);
    stepMarks_ << mark;
    stepTitles_ << title;
  }
  return bar;
}

QWidget* StepperDemo::buildInfoStep() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 20, 10, 10);
  l->setSpacing(24);
  auto* nameRow = new QHBoxLayout;
  auto* nameLabel = boldLabel(QStringLiteral("任务名称："));
  nameLabel->setFixedHeight(40);  // level with the field
  nameRow->addWidget(nameLabel, 0, Qt::AlignTop);
  auto* field = new QVBoxLayout;
  field->setSpacing(4);
  nameField_ = new QLineEdit(newTask_->name);
  nameField_->setObjectName("nameField");
  nameField_->setAccessibleName(QStringLiteral("任务名称"));
  nameField_->setAlignment(Qt::AlignCenter);
  nameField_->setFixedHeight(40);
  nameField_->setStyleSheet("QLineEdit { border: 1px solid #79747e; border-radius: 4px; padding: 0 8px; }"
                            "QLineEdit:focus { border: 2px solid #2196f3; }");
  // The name goes into the task with each change, so next() checks the task and not the field. The
  // error hides as soon as there is text, but appears only when next() finds the name empty.
  connect(nameField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    newTask_->name = text;
    if (!text.isEmpty()) nameError_->hide();
  });
  nameError_ = new QLabel(QStringLiteral("请输入名称"));
  nameError_->setObjectName("nameError");
  nameError_->setStyleSheet("color: #b3261e; font-size: 12px;");
  nameError_->hide();
  field->addWidget(nameField_);
  field->addWidget(nameError_);
  // The stretches 40 and 60 give the field 40 % of the width left beside the label.
  nameRow->addLayout(field, 40);
  nameRow->addStretch(60);
  l->addLayout(nameRow);

  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(boldLabel(QStringLiteral("设备类型：")), 0, Qt::AlignTop);
  // Only records the type. A template or devices that no longer match it stay until next() leaves
  // this step, so switching the type back and forth loses nothing.
  typeChoice_ = new DeviceTypeChoice(newTask_->deviceType, [this](DeviceType t) { newTask_->deviceType = t; });
  typeRow->addWidget(typeChoice_, 70);
  typeRow->addStretch(30);
  l->addLayout(typeRow);
  l->addStretch(1);
  return w;
}

QWidget* StepperDemo::buildTemplateStep() {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(10, 20, 10, 10);
  l->addWidget(boldLabel(QStringLiteral("模板选择：")), 0, Qt::AlignTop);
  // A square area, 30 % of the row: the add button, or the chosen template.
  auto* area = new QStackedWidget;
  area->setObjectName("templateArea");
  choose_ = new QPushButton(QStringLiteral("选择模板"));
  style::followTheme(choose_, [b = choose_] {
    b->setIcon(style::icon(icons::add, 30, style::rgb(style::theme().colorScheme.primary)));
  });
  choose_->setObjectName("chooseTemplateButton");
  choose_->setIconSize(QSize(30, 30));
  choose_->setCursor(Qt::PointingHandCursor);
  choose_->setFocusPolicy(Qt::StrongFocus);
  // Keeps the button from becoming a QDialog's default button, which Enter in another field would
  // press.
  choose_->setAutoDefault(false);
  choose_->setStyleSheet("QPushButton { border: 1px dashed #9e9e9e; border-radius: 10px; background: #fafafa; font-size: 15px; }"
                         "QPushButton:hover, QPushButton:focus { background: #f0f0f4; border-color: #2196f3; }");
  connect(choose_, &QPushButton::clicked, this, [this] { chooseTemplate(); });
  reselection_ = new TemplatePreviewReselection([this] { chooseTemplate(); });
  // Both become direct children of the stack here; showTemplate finds the stack through the parent
  // of choose_, so do not wrap the button in another widget.
  area->addWidget(choose_);
  area->addWidget(reselection_);
  auto* square = new QWidget;
  auto* sl = new QVBoxLayout(square);
  sl->setContentsMargins(0, 0, 0, 0);
  sl->addWidget(area);
  area->setMinimumSize(240, 240);
  l->addWidget(square, 30, Qt::AlignTop);
  l->addStretch(70);
  return w;
}

// The header buttons, the table and the sort handler work on the task's entries; the model rows_
// is just a copy of that list, renewed by showDevices.
QWidget* StepperDemo::buildDeviceStep() {
  auto* w = new QWidget;
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(10, 10, 10, 0);
  l->setSpacing(10);
  // The label, the two ways to add devices and the count head the table itself.
  bound_ = style::outlinedButton(QStringLiteral("从我的设备选择"), icons::devices, "fromBoundButton");
  scan_ = style::outlinedButton(QStringLiteral("扫描设备选择"), icons::bluetooth, "fromScanButton");
  connect(bound_, &QPushButton::clicked, this, [this] { addDevices(DevicePicker::Source::bound); });
  connect(scan_, &QPushButton::clicked, this, [this] { addDevices(DevicePicker::Source::scanned); });
  count_ = new QLabel;
  count_->setObjectName("selectedCount");
  table_ = new PaginatedTable;
  table_->setTitle(QStringLiteral("设备选择："));
  table_->addHeaderAction(count_);
  table_->addHeaderAction(bound_);
  table_->addHeaderAction(scan_);
  table_->setShowCheckboxColumn(false);
  table_->setModel(rows_.get());
  table_->setColumnWidth(DeviceColumn::mac, 160);
  table_->setColumnWidth(DeviceColumn::battery, 110);
  table_->setColumnWidth(DeviceColumn::action, 110);
  // Shows the starting order, highest battery first, before anything has been sorted.
  table_->setSortIndicator(DeviceColumn::battery, batteryAscending_);
  // Clicks on other headers are ignored, so the entries keep their battery order.
  table_->onSort = [this](int column, bool ascending) {
    if (column == DeviceColumn::battery) sortByBattery(ascending);
  };
  table_->onAction = [this](int row, int column) {
    if (column != DeviceColumn::action) return;
    if (const RefreshContentPtr* e = rows_->rowAt(row)) {
      // Holds its own reference, because the pointer from rowAt leads into the model's list, which
      // showDevices replaces. Entries are matched by identity, so exactly this one is removed.
      const RefreshContentPtr gone = *e;
      newTask_->contents.removeIf([&](const RefreshContentPtr& c) { return c == gone; });
      showDevices();
    }
  };
  l->addWidget(table_, 0, Qt::AlignTop);
  l->addStretch(1);
  return w;
}

// Brings the whole wizard in line with currentStep_; call it after each change of the step. At
// step 1, for instance, the first mark is a blue tick, the second a blue pen and the third a grey
// 3.
void StepperDemo::showStep() {
  steps_->setCurrentIndex(currentStep_);
  for (int i = 0; i < stepTitles_.size(); ++i) {
    const bool current = i == currentStep_, done = i < currentStep_;
    QPalette pal = stepTitles_[i]->palette();
    pal.setColor(QPalette::WindowText, current ? kBlue : kText);
    stepTitles_[i]->setPalette(pal);
    // Complete: a tick; being edited: a pen; still to come: its number.
    const QColor fill = current || done ? kBlue : kGrey;
    // 52 device pixels at ratio 2 give a mark of 26 by 26 logical pixels that stays sharp on dense
    // screens. The painting below uses logical units, so the 16-pixel icon is centred at (26 - 16)
    // / 2 = 5.
    QPixmap mark(52, 52);
    mark.setDevicePixelRatio(2);
    mark.fill(Qt::transparent);
    {
      // The painter lives in its own block so that it has finished before the pixmap is handed to
      // the label.
      QPainter p(&mark);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(fill);
      p.drawEllipse(QRectF(0, 0, 26, 26));
      if (done || current) {
        p.drawPixmap(QRectF(5, 5, 16, 16), style::iconPixmap(done ? icons::checkBox : icons::edit, 16, Qt::white),
                     QRectF());
      } else {
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 26, 26), Qt::AlignCenter, QString::number(i + 1));
      }
    }
    stepMarks_[i]->setPixmap(mark);
    // Gives screen readers the state that sighted users take from the colour and icon.
    stepMarks_[i]->setAccessibleName(stepTitles_[i]->text() + (done ? QStringLiteral("，已完成") : current ? QStringLiteral("，进行中") : QString()));
  }
  back_->setVisible(currentStep_ > 0);
  next_->setVisible(currentStep_ != 2);
  finish_->setVisible(currentStep_ == 2);
  // Redrawn on entry because next() may have dropped the template or the devices while those pages
  // were out of sight.
  if (currentStep_ == 1) showTemplate();
  if (currentStep_ == 2) showDevices();
}

// Switches between the add button and the preview depending on whether a template is chosen.
void StepperDemo::showTemplate() {
  auto* area = static_cast<QStackedWidget*>(choose_->parentWidget());
  reselection_->setTemplate(chosenTemplate_);
  area->setCurrentWidget(chosenTemplate_ ? static_cast<QWidget*>(reselection_) : choose_);
}

// Call this after changing the entries while the device page is shown: it keeps the count, the
// rows and the finish button in step with the task. With no entries the task cannot be finished.
void StepperDemo::showDevices() {
  count_->setText(QStringLiteral("已选择：%1个设备").arg(newTask_->contents.size()));
  rows_->setRows(newTask_->contents);
  finish_->setEnabled(!newTask_->contents.isEmpty());
}

// Moves on only if the current step is valid; each early return leaves the step as it is. An
// exception is logged and likewise leaves the user on a valid step number.
void StepperDemo::next() {
  try {
    if (currentStep_ == 0) {
      if (newTask_->name.isEmpty()) {
        nameError_->show();
        return;
      }
      const DeviceType type = newTask_->deviceType;
      // The template is judged by size, the devices by type. Changing to a type with the same
      // width and height therefore keeps the template but still drops the devices.
      if (chosenTemplate_ && (chosenTemplate_->width != type.width() || chosenTemplate_->height != type.height()))
        chosenTemplate_.reset();
      const bool otherType = std::any_of(newTask_->contents.begin(), newTask_->contents.end(),
                                         [&](const RefreshContentPtr& e) { return RefreshRules::typeOf(*e) != type; });
      // One entry of another type is enough to clear the whole list, so a task never goes on with
      // mixed types.
      if (otherType) newTask_->contents.clear();
    } else if (currentStep_ == 1) {
      log::smInfo(QStringLiteral("template: ") + (chosenTemplate_ ? chosenTemplate_->name() : QStringLiteral("null")));
      if (!chosenTemplate_) {
        Loading::showError(QStringLiteral("请选择模板"));
        return;
      }
    } else {
      // There is no step after the devices; this keeps currentStep_ between 0 and 2.
      return;
    }
    ++currentStep_;
    showStep();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("wizard next error: "), e);
  }
}

// Nothing entered is discarded on the way back; the checks run again when going forward.
void StepperDemo::back() {
  if (currentStep_ == 0) return;
  --currentStep_;
  showStep();
}

QCoro::Task<> StepperDemo::chooseTemplate() {
  // The wizard can be closed while the picker is open. The QPointer turns null then, and it must
  // be tested after the wait before any member is touched.
  QPointer<StepperDemo> self(this);
  try {
    TemplatePtr chosen = co_await TemplatePicker::choose(newTask_->deviceType);
    // Null means nothing was chosen, and the earlier template stays.
    if (!self || !chosen) co_return;
    chosenTemplate_ = chosen;
    showTemplate();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("choose template error: "), e);
  }
}

QCoro::Task<> StepperDemo::addDevices(DevicePicker::Source source) {
  QPointer<StepperDemo> self(this);
  try {
    DevicePicker::Options o;
    o.source = source;
    o.title = QStringLiteral("选择设备");
    o.deviceType = newTask_->deviceType;
    // Devices already in the task are named to the picker; appendDevices still checks for them
    // itself.
    o.excludeDevices = DevicePicker::idsOf(newTask_->contents);
    std::optional<QList<BleDevicePtr>> chosen = co_await DevicePicker::choose(o);
    // No value ends here without a change. An empty list is let through and merely sorts and
    // redraws the present entries.
    if (!self || !chosen) co_return;
    appendDevices(*chosen);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("add devices error: "), e);
  }
}

// Skips devices by id, both those already in the task and repeats within the list. With A in the
// task and A, B, B given, only one B is added.
void StepperDemo::appendDevices(const QList<BleDevicePtr>& devices) {
  const QStringList have = DevicePicker::idsOf(newTask_->contents);
  QStringList added;
  for (const BleDevicePtr& d : devices) {
    const QString id = d->value().deviceId();
    if (have.contains(id) || added.contains(id)) continue;
    added << id;
    // Copying gives each entry a template of its own, so editing one does not alter the others.
    // The null case covers direct calls, as next() opens the device step only with a template.
    newTask_->contents << std::make_shared<RefreshContent>(d, chosenTemplate_ ? chosenTemplate_->copy() : nullptr);
  }
  // Sorting puts the new entries in their places and also redraws the table through showDevices.
  sortByBattery(batteryAscending_);
}

// Sorts the task's own list, not just the view, so the task that is saved carries this order. A
// device without a battery value counts as -1: levels 80, unknown, 30 become 80, 30, unknown when
// descending and unknown, 30, 80 when ascending.
void StepperDemo::sortByBattery(bool ascending) {
  batteryAscending_ = ascending;
  auto level = [](const RefreshContentPtr& e) { return e->bleDevice->value().battery().value_or(-1); };
  std::stable_sort(newTask_->contents.begin(), newTask_->contents.end(), [&](const auto& a, const auto& b) {
    // Descending swaps the operands instead of negating the result, since "not less" would hold
    // for equal levels and break the strict ordering the sort requires. Equal levels keep their
    // former order both ways.
    return ascending ? level(a) < level(b) : level(b) < level(a);
  });
  table_->setSortIndicator(DeviceColumn::battery, ascending);
  showDevices();
}

QCoro::Task<bool> StepperDemo::finish() {
  // busy_ stops a second press during the save from storing the task twice. The check for entries
  // also covers calls that do not come from the button.
  if (busy_ || newTask_->contents.isEmpty()) co_return false;
  busy_ = true;
  QPointer<StepperDemo> self(this);
  // An own reference keeps the task alive if the wizard is destroyed during the save; the code
  // after the wait uses this one.
  const RefreshPtr task = newTask_;
  bool stored = false;
  Loading::show(QStringLiteral("创建中..."));
  try {
    co_await task->save();
    stored = true;
  } catch (const std::exception& e) {
    log::error(QStringLiteral("create refresh error: "), e);
    Loading::showError(QStringLiteral("创建失败"));
  }
  Loading::dismissBusy();
  // Released after success and failure alike, so a failed save can be tried again.
  if (self) busy_ = false;
  if (!stored) co_return false;
  try {
    // onCreated closes the dialog, so nothing after it may use the wizard's members. If the wizard
    // is already gone, the detail page of the stored task is opened all the same.
    if (self && onCreated) onCreated();
    AppPages::to().push(QStringLiteral("/refresh/info"), task);
  } catch (const std::exception& e) {
    log::error(QStringLiteral("open refresh task error: "), e);
  }
  // The result tells whether the task was stored; an error while opening the detail page does not
  // change it.
  co_return true;
}

// ---------------------------------------------------------------------------------------- dialog

AddRefreshDialog::AddRefreshDialog(QWidget* parent)
    : DialogFrame(QStringLiteral("addRefreshDialog"), QStringLiteral("创建刷新任务"), parent) {
  fitToWindow();
  wizard_ = new StepperDemo;
  body()->addWidget(wizard_, 1);
  // Set before the dialog is in use, because finish() closes nothing when this callback is empty.
  wizard_->onCreated = [this] { close(); };
  wizard_->nameField()->setFocus();
}

// Creates the dialog without a parent and leaves placing it over the window to Shell.
AddRefreshDialog* AddRefreshDialog::openOverWindow() {
  auto* dialog = new AddRefreshDialog;
  Shell::openOnRoot(dialog);
  // Asks for the focus again once the dialog has been opened, so that typing goes straight into
  // the name.
  dialog->wizard()->nameField()->setFocus();
  return dialog;
}
