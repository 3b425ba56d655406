/*
 * Shows the bound devices as a searchable, sortable table and, outside picker mode, lets the user
 * delete the ticked ones or refresh their batteries. Rows flow from the BleDeviceService list
 * through getList, which applies keyword, exclusions and type, into the table model. A change of
 * that list re-lists the rows and renews the per-device subscriptions. Ticks live in the device
 * objects' isSelected and not in the page. rowsAreRegistry_, set by getList, decides whether a
 * sort reorders the shared list or just the rows on show.
 */
#include "device_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "app_pages.h"
#include "device_filter.h"
#include "device_format.h"
#include "device_widgets.h"
#include "services/ble_device_service.h"
#include "services/ble_tasks.h"
#include "shell_setup.h"
#include "shell_style.h"
#include "store/box_store.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/confirm_dialog.h"
#include "widgets/search_field.h"
#include "widgets/paginated_table.h"

namespace {

const BleDevice& deviceOf(const BleDevicePtr& p) { return p->value(); }

QString nameKey(const BleDevice& d) { return d.myName(); }
QString macKey(const BleDevice& d) { return d.deviceId(); }
// A device without a reading gets -1, so an ascending sort puts it before a device at 0 %.
int batteryKey(const BleDevice& d) { return d.battery().value_or(-1); }
QString typeKey(const BleDevice& d) { return DeviceFormat::typeName(d); }
qint64 createTimeKey(const BleDevice& d) { return d.createTime; }

// Calls `f` with the sort key of `column`; false for a column that does not sort.
template <typename F>
bool withSortKey(int column, F&& f) {
  // The keys differ in return type (QString, int, qint64), so the function pointer is handed to a
  // generic callable, which is instantiated for each type, instead of being returned.
  switch (column) {
    case DevicePage::name:
      f(&nameKey);
      return true;
    case DevicePage::mac:
      f(&macKey);
      return true;
    case DevicePage::battery:
      f(&batteryKey);
      return true;
    case DevicePage::type:
      f(&typeKey);
      return true;
    case DevicePage::createTime:
      f(&createTimeKey);
      return true;
    default:
      return false;
  }
}

using Less = std::function<bool(const BleDevicePtr&, const BleDevicePtr&)>;

// For a column without a key the result stays an empty std::function, so test it before calling
// it.
Less lessFor(int column) {
  Less less;
  withSortKey(column, [&](auto key) {
    // The key is a plain function pointer captured by value, so the comparator stays valid after
    // withSortKey has returned.
    less = [key](const BleDevicePtr& a, const BleDevicePtr& b) { return key(a->value()) < key(b->value()); };
  });
  return less;
}

// Sorts by a key read once per device (the type's name costs a prefix search): stable, a descending
// sort swaps the operands so equal keys keep their order.
template <typename Key>
void sortByKey(QList<BleDevicePtr>& list, Key (*key)(const BleDevice&), bool ascending) {
  // With keys A = 50, B = 80, C = 50 a descending sort gives B, A, C; reversing an ascending
  // result would give B, C, A.
  std::vector<std::pair<Key, BleDevicePtr>> keyed;
  keyed.reserve(list.size());
  for (const BleDevicePtr& d : list) keyed.emplace_back(key(d->value()), d);
  if (ascending)
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  else
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
  // Writing through the non-const index detaches an implicitly shared QList, so another holder of
  // the same data keeps its old order.
  for (qsizetype i = 0; i < list.size(); ++i) list[i] = std::move(keyed[size_t(i)].second);
}

// False for a column that does not sort.
bool sortDevices(QList<BleDevicePtr>& list, int column, bool ascending) {
  return withSortKey(column, [&](auto key) { sortByKey(list, key, ascending); });
}

// The order here must match the DevicePage::Column enum, whose values serve as column indexes for
// widths, delegate and sorting. The action column comes last, so leaving it out for a picker
// shifts no other column. A cell function returns an invalid QVariant for a role it does not
// serve.
QList<TableColumn<BleDevicePtr>> columns(bool picker) {
  QList<TableColumn<BleDevicePtr>> c = {
      {QStringLiteral("名称"),
       [](const BleDevicePtr& d, int role) { return role == Qt::DisplayRole ? QVariant(d->value().myName()) : QVariant(); },
       lessFor(DevicePage::name)},
      {QStringLiteral("MAC"),
       [](const BleDevicePtr& d, int role) { return role == Qt::DisplayRole ? QVariant(d->value().deviceId()) : QVariant(); },
       lessFor(DevicePage::mac)},
      {QStringLiteral("电量"),
       [](const BleDevicePtr& p, int role) -> QVariant {
         const BleDevice& d = p->value();
         switch (role) {
           // The two roles that need the age of the reading are answered here; the rest go to
           // batteryCell.
           case TableRole::subtitle:
             return DeviceFormat::timeAgo(d.updateTime);
           case Qt::AccessibleTextRole:
             return DeviceFormat::batteryPercent(d) + u' ' + DeviceFormat::timeAgo(d.updateTime);
           default:
             return DeviceFormat::batteryCell(d, role);
         }
       },
       lessFor(DevicePage::battery)},
      {QStringLiteral("类型"),
       [](const BleDevicePtr& d, int role) {
         return role == Qt::DisplayRole ? QVariant(DeviceFormat::typeText(d->value())) : QVariant();
       },
       lessFor(DevicePage::type)},
      {QStringLiteral("创建时间"),
       [](const BleDevicePtr& d, int role) {
         return role == Qt::DisplayRole ? QVariant(DeviceFormat::dateTime(d->value().createTime)) : QVariant();
       },
       lessFor(DevicePage::createTime)},
  };
  if (!picker)
    c.append({QStringLiteral("操作"), [](const BleDevicePtr&, int role) {
                return role == TableRole::action ? QVariant(QStringLiteral("详情")) : QVariant();
              }});
  return c;
}

// Reads, writes and watches the tick on the shared device object. Since the tick belongs to the
// device and not to a row, replacing the rows during a search does not lose it.
TableRowAccess<BleDevicePtr> rowAccess() {
  return {[](const BleDevicePtr& d) { return d->value().isSelected; },
          [](const BleDevicePtr& d, bool v) { d->update([v](BleDevice& b) { b.isSelected = v; }); },
          [](const BleDevicePtr& d, std::function<void()> fn) { return d->listen(std::move(fn)); }};
}

// An invalid `colour` stands for the theme's primary, which it follows.
QPushButton* textButton(const QString& text, char16_t glyph, QColor colour, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFocusPolicy(Qt::StrongFocus);
  style::followTheme(b, [b, glyph, colour] {
    // The colour is worked out inside the callback, so a button without a colour of its own takes
    // the primary colour that is current at that call.
    const QColor c = colour.isValid() ? colour : QColor::fromRgba(shell::theme().colorScheme.primary);
    b->setIcon(shell::icon(glyph, 18, c));
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 6px 12px; border: none; border-radius: 18px; }"
                                    "QPushButton:hover { background: rgba(0,0,0,0.05); }"
                                    "QPushButton:disabled { color: #9e9e9e; }")
                         .arg(c.name()));
  });
  return b;
}

// The dialog closes after the deletion, done or failed.
QCoro::Task<bool> deleteFrom(QPointer<DevicePage> page) {
  // The QPointer becomes null when the page is destroyed while the dialog is open; nothing is
  // deleted then, and the dialog still gets its true.
  if (page) page->deleteSelected();
  co_return true;
}

// The list is taken by value because the coroutine can go on after its caller has returned.
// Exceptions are handled here because refreshBattery drops the task without awaiting it, so no
// caller would see them.
QCoro::Task<> runBatteryRefresh(QList<BleDevicePtr> devices) {
  try {
    co_await BleDeviceService::to().updateBattery(std::move(devices));
  } catch (const std::exception& e) {
    log::error("电量更新", e);
  }
}

// A drop-down drawn flat (text and an arrow) inside an OutlinedField.
class FlatComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    // The right inset of 28 keeps long text clear of the arrow, which starts 26 pixels from the
    // right edge.
    p.drawText(rect().adjusted(6, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    p.drawPixmap(width() - 26, (height() - 24) / 2, shell::iconPixmap(0xe5c5, 24, QColor(0x44, 0x47, 0x4e)));
  }
};

// An outline with its label on the top edge around a frameless control (the type drop-down).
class OutlinedField : public QWidget {
 public:
  explicit OutlinedField(QString label) : label_(std::move(label)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // focusWidget() can name a child that had the focus earlier and has since lost it, hence the
    // extra hasFocus() test.
    const bool focused = focusWidget() && focusWidget()->hasFocus() && isAncestorOf(focusWidget());
    const QColor outline = focused ? palette().color(QPalette::Highlight) : QColor(0x79, 0x74, 0x7e);
    QFont f = font();
    f.setPixelSize(11);
    const QFontMetrics fm(f);
    // The half-pixel insets put a one-pixel line on pixel centres. The top edge at 6.5 runs
    // through the middle of the label strip, which is 13 high.
    const QRectF box = QRectF(rect()).adjusted(0.5, 6.5, -0.5, -0.5);
    p.fillRect(box, Qt::white);
    p.setPen(QPen(outline, focused ? 2 : 1));
    p.drawRoundedRect(box, 4, 4);
    const QRectF text(10, 0, fm.horizontalAdvance(label_) + 8, 13);
    // Wipes the stretch of outline behind the label, so it has to come after the rounded rectangle
    // and before the text.
    p.fillRect(text, Qt::white);
    p.setFont(f);
    p.setPen(focused ? outline : QColor(0x61, 0x61, 0x61));
    p.drawText(text, Qt::AlignCenter, label_);
  }

 private:
  QString label_;
};

}  // namespace

// Full-width parentheses here, unlike the ASCII ones of DeviceFormat::typeText.
QString typeChoiceLabel(DeviceType t) { return t.name() + QStringLiteral("（") + t.size() + QStringLiteral("）"); }

DevicePage::DevicePage(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName(isPicker() ? "devicePicker" : "devicePage");
  // Starts from the fixed type, if there is one. The drop-down that can change the filter is
  // created below just for the case without a fixed type.
  typeFilter_ = options_.deviceType;

  model_ = std::make_unique<ListTableModel<BleDevicePtr>>(columns(isPicker()), rowAccess());
  batteryDelegate_ = std::make_unique<BatteryCellDelegate>();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("deviceScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  auto* body = new QWidget;
  body->setObjectName("deviceBody");
  auto* bl = new QVBoxLayout(body);
  bl->setContentsMargins(16, 16, 16, 16);
  scroll->setWidget(body);

  table_ = new PaginatedTable;
  table_->setTitle(QStringLiteral("设备列表"));
  table_->setColumnSpacing(30);

  if (!isPicker()) {
    battery_ = textButton(QStringLiteral("电量更新"), DeviceIcons::batteryCharging, QColor(), "batteryButton");
    connect(battery_, &QPushButton::clicked, this, [this] { refreshBattery(); });
    table_->addHeaderAction(battery_);
    delete_ = textButton(QStringLiteral("删除"), DeviceIcons::remove, QColor(Qt::red), "deleteButton");
    connect(delete_, &QPushButton::clicked, this, [this] { confirmDelete(); });
    table_->addHeaderAction(delete_);
  }
  if (!options_.deviceType) {
    // The label sits on the box's outline, as an outlined field's label does.
    auto* field = new OutlinedField(QStringLiteral("类型"));
    field->setFixedSize(200, 44);
    typeBox_ = new FlatComboBox(field);
    typeBox_->setGeometry(6, 9, 188, 32);
    // The outline's colour depends on the child's focus, and a focus change of the child does not
    // by itself repaint this parent. With the field as context object the connection ends when the
    // field is destroyed.
    connect(qApp, &QApplication::focusChanged, field, [field] { field->update(); });
    typeBox_->setObjectName("typeBox");
    typeBox_->setAccessibleName(QStringLiteral("类型"));
    typeBox_->setFocusPolicy(Qt::StrongFocus);
    typeBox_->setMaxVisibleItems(6);  // the menu stays under 240 high
    // This entry carries no item data; the handler below reads the resulting invalid QVariant as
    // "no type filter".
    typeBox_->addItem(QStringLiteral("全部"));
    for (DeviceType t : DeviceType::values()) typeBox_->addItem(typeChoiceLabel(t), int(DeviceType::Value(t)));
    // activated is emitted for a choice by the user and not when code sets the current index.
    connect(typeBox_, &QComboBox::activated, this, [this](int i) {
      const QVariant v = typeBox_->itemData(i);
      typeFilter_ = v.isValid() ? std::optional<DeviceType>(DeviceType(DeviceType::Value(v.toInt()))) : std::nullopt;
      model_->setRows(getList(0));
    });
    table_->addHeaderAction(field);
  }
  search_ = new SearchField(QStringLiteral("搜索设备名称或MAC"));
  search_->setObjectName("searchField");
  search_->setFixedSize(260, 40);
  // textChanged also fires when code sets the text, so filling the field from outside filters the
  // table as typing does.
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    keyword_ = text;
    model_->setRows(getList(0));
  });
  table_->addHeaderAction(search_);
  if (!isPicker()) {
    add_ = new QPushButton(QStringLiteral("添加设备"));
    add_->setObjectName("addButton");
    add_->setIcon(shell::icon(DeviceIcons::add, 20, Qt::white));
    add_->setCursor(Qt::PointingHandCursor);
    add_->setFocusPolicy(Qt::StrongFocus);
    style::followTheme(add_, [b = add_] {
      const QColor primary = QColor::fromRgba(shell::theme().colorScheme.primary);
      b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; padding: 8px 18px; border: none;"
                                      " border-radius: 14px; font-weight: 500; }"
                                      "QPushButton:hover { background: %2; }")
                           .arg(primary.name(), primary.darker(115).name()));
    });
    connect(add_, &QPushButton::clicked, this, [] { AppPages::to().push(QStringLiteral("/device/search")); });
    table_->addHeaderAction(add_);
  }

  table_->setModel(model_.get());
  table_->setColumnDelegate(Column::battery, batteryDelegate_.get());
  table_->setColumnWidth(Column::mac, 140);
  table_->setColumnWidth(Column::battery, 110);
  table_->setColumnWidth(Column::type, 140);
  table_->setColumnWidth(Column::createTime, 180);
  if (!isPicker()) table_->setColumnWidth(Column::action, 80);
  table_->setRowsPerPage(rowsPerPage_);
  // onSort is not assigned yet, so showing the initial arrow cannot lead into sort().
  table_->setSortIndicator(sortColumnIndex_, sortAscending_);
  // The table owns the paging; these callbacks mirror its state into the members that the
  // accessors return.
  table_->onRowsPerPageChanged = [this](int n) { rowsPerPage_ = n; };
  table_->onPageChanged = [this](int first) { firstRowIndex_ = first; };
  table_->onSort = [this](int column, bool ascending) { sort(column, ascending); };
  table_->onAction = [this](int row, int) { openDetail(row); };
  bl->addWidget(table_);
  bl->addStretch(1);

  // The rows keep the registry's order (newest first) until a header is clicked.
  model_->setRows(getList());
  // Subscribed after the first setRows, so filling the table at construction does not call the
  // picker's host.
  selectionSub_ = model_->selectionChanged.subscribe([this] { selectionChanged(); });
  BleDeviceService& bound = BleDeviceService::to();
  registrySub_ = bound.bleDevices.listen([this] {
    // No jump to the first page here, so a change of the registry by itself does not move the
    // user. The flag subscriptions are renewed as well, because the set of devices may be a
    // different one.
    relist(false);
    watchBatteryFlags();
  });
  watchBatteryFlags();
  updateHeader();
}

DevicePage::~DevicePage() {
  // The subscriptions go first, so that no callback reaches a page being torn down. The members
  // model_ and batteryDelegate_ are destroyed before the QWidget base deletes its children, which
  // is why the table is deleted by hand; this also takes it out of its parent, so it is not
  // deleted twice.
  registrySub_.reset();
  selectionSub_.reset();
  batteryFlagSubs_.clear();
  // The table's view goes before the model and delegate it shows.
  delete table_;
  table_ = nullptr;
}

// Besides returning the rows this records whether the filter left the list untouched, which sort()
// relies on, so a call whose result is thrown away still changes the page. The argument counts by
// its presence alone: getList(0) and getList(5) both go to the first page.
QList<BleDevicePtr> DevicePage::getList(std::optional<int> initialFirstRowIndex) {
  DeviceFilter filter{keyword_, options_.excludeDevices, typeFilter_};
  bool untouched = true;
  QList<BleDevicePtr> rows = filter.apply(BleDeviceService::to().bleDevices.items(), deviceOf, &untouched);
  rowsAreRegistry_ = untouched;
  if (initialFirstRowIndex && table_) table_->goToFirstPage();
  return rows;
}

void DevicePage::relist(bool jumpToFirstPage) {
  model_->setRows(jumpToFirstPage ? getList(0) : getList());
  // The new rows can hold a different number of ticked devices, on which the buttons depend.
  updateHeader();
}

void DevicePage::selectionChanged() {
  updateHeader();
  if (!isPicker()) return;
  // The callback belongs to the host; an exception from it is logged here instead of travelling up
  // through the signal that reported the tick.
  try {
    options_.onRefreshSelected(model_->selectedRows());
  } catch (const std::exception& e) {
    log::error("device picker", e);
  }
}

void DevicePage::updateHeader() {
  // A picker has neither button, so the pointers used below are null there.
  if (isPicker()) return;
  const bool any = model_->selectedRowCount() > 0;
  bool updating = false;
  // The scan covers the whole registry and not just the rows on show: one device being updated
  // disables the refresh button even if a filter hides it.
  for (const BleDevicePtr& d : BleDeviceService::to().bleDevices)
    if (d->value().isBatteryUpdating) {
      updating = true;
      break;
    }
  battery_->setVisible(any);
  battery_->setEnabled(!updating);
  battery_->setText(updating ? QStringLiteral("更新中...") : QStringLiteral("电量更新"));
  delete_->setVisible(any);
  delete_->setEnabled(any);
}

void DevicePage::watchBatteryFlags() {
  if (isPicker()) return;
  // Clearing first drops the subscriptions to devices that have left the list and keeps the
  // remaining ones from being subscribed twice.
  batteryFlagSubs_.clear();
  const auto& devices = BleDeviceService::to().bleDevices;
  batteryFlagSubs_.reserve(devices.size());
  for (const BleDevicePtr& d : devices) batteryFlagSubs_.push_back(d->listen([this] { updateHeader(); }));
}

void DevicePage::sort(int column, bool ascending) {
  if (rowsAreRegistry_) {
    // The rows are the registry's own list: it is reordered in memory (stored records stay), and the
    // page re-lists from it.
    QList<BleDevicePtr> list = BleDeviceService::to().bleDevices.items();
    // The action column has no key: nothing moves, and the sort state and the arrow stay as they
    // were.
    if (!sortDevices(list, column, ascending)) return;
    BleDeviceService::to().bleDevices.assign(std::move(list));
  } else {
    // Filtered rows are sorted in a copy, which leaves the registry's order alone.
    QList<BleDevicePtr> rows = model_->rows();
    if (!sortDevices(rows, column, ascending)) return;
    model_->setRows(std::move(rows));
  }
  sortColumnIndex_ = column;
  sortAscending_ = ascending;
  table_->setSortIndicator(column, ascending);
}

void DevicePage::refreshBattery() {
  // The selection is read at the moment of the click; ticks changed during the refresh do not
  // alter the list being refreshed.
  QList<BleDevicePtr> selected = model_->selectedRows();
  if (selected.isEmpty()) return;
  runBatteryRefresh(std::move(selected));
}

void DevicePage::confirmDelete() {
  // The dialog is opened on the root and not inside this page, so it holds a guarded pointer,
  // which becomes null if the page goes first.
  auto* dialog = new ConfirmDialog(QStringLiteral("删除设备"), QStringLiteral("确定删除选中设备吗？"),
                                   [page = QPointer<DevicePage>(this)] { return deleteFrom(page); });
  Shell::openOnRoot(dialog);
}

void DevicePage::deleteSelected() {
  Loading::show(QStringLiteral("删除中..."));
  try {
    // The ids are collected before anything is removed, and the box and the list are then both
    // cleared by these same ids. Nothing below has to ask for the selection again after the list
    // has changed.
    QStringList ids;
    for (const BleDevicePtr& d : model_->selectedRows()) ids << d->value().deviceId();
    QList<zelt::BoxKey> keys;
    for (const QString& id : ids) keys << zelt::BoxKey(id);
    // The box first: a failed deletion leaves the list as it was.
    BoxStore::deviceBox().removeAll(keys);
    BleDeviceService::to().bleDevices.removeIf([&](const BleDevicePtr& d) { return ids.contains(d->value().deviceId()); });
    Loading::showSuccess(QStringLiteral("删除成功"));
  } catch (const std::exception& e) {
    log::error("删除设备失败", e);
    Loading::showError(QStringLiteral("删除失败"));
  }
  // Reached after success and after a logged failure alike, since the catch block does not
  // rethrow.
  Loading::dismissBusy();
}

void DevicePage::openDetail(int row) {
  const BleDevicePtr* d = model_->rowAt(row);
  if (!d) return;
  // The std::any holds a BleDevicePtr, the very type DeviceInfoLogic::onInit asks for; a std::any
  // is matched by its exact type, so change both together.
  AppPages::to().push(QStringLiteral("/device/info"), std::any(*d));
}
