#pragma once
// The page fixture with the task tab's stack (the real "/refresh/info" route), bound devices and user
// templates made to measure, and helpers to answer the pickers the flows open.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include "app_pages.h"
#include "device_page.h"
#include "device_picker_dialog.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "page_fixture.h"
#include "refresh_info_page.h"
#include "refresh_routes.h"
#include "scan_device_page.h"
#include "tab_navigator.h"
#include "template_picker.h"
#include "widgets/paginated_table.h"

class TaskFixture : public PageFixture {
 protected:
  static constexpr int kTaskTab = 4;

  void SetUp() override {
    PageFixture::SetUp();
    AppPages& pages = AppPages::to();
    registerRefreshPages(pages);
    navigator = std::make_unique<TabNavigator>(kTaskTab);
    navigator->push(RouteSpec{QStringLiteral("/refresh"), [] { return new QWidget; }, {}});
    navigator->resize(1080, 720);
    pages.setNavigator(kTaskTab, navigator.get());
    pages.currentIndex.set(kTaskTab);
  }
  void TearDown() override {
    closeDialogs();
    AppPages::to().setNavigator(kTaskTab, nullptr);
    navigator.reset();
    PageFixture::TearDown();
  }

  // A device as advertised: name, address, battery (none: no manufacturer data).
  static BleDevice device(const QString& advertised, quint64 address, std::optional<int> battery = 80,
                          const QString& myName = {}) {
    BleAdvertisement ad;
    ad.name = advertised;
    if (battery) ad.manufacturerSpecificData << ManufacturerData{quint16(*battery << 8 | 2), {}};
    return BleDevice(ad, 1000, myName, BlePeripheral::fromAddress(address), -50, 1000);
  }
  // A bound device, stored and listed.
  BleDevicePtr bind(BleDevice d) {
    BleDevicePtr p = makeObservable(std::move(d));
    runVoid(p->value().save());
    bound->bleDevices.append(p);
    return p;
  }
  // A stored, listed user template of the size given, with text blocks of those keys.
  TemplatePtr addTemplate(const QString& name, int w, int h, const QStringList& textKeys = {}) {
    const int n = ++made_;
    auto t = std::make_shared<Template>(QStringLiteral("tpl-%1").arg(n), w, h, 1000 + n);
    t->name.set(name);
    double y = 20;
    for (const QString& key : textKeys) {
      auto b = std::make_shared<TextBlock>(KeyValueForm(key, BlockType::text, QStringLiteral("?")), QSizeF(200, 40));
      b->y.set(y);
      y += 50;
      t->blocks.append(b);
    }
    BoxStore::templateBox().put(t->id, t->toJson());
    templates->templates.append(t);
    return t;
  }
  RefreshPtr task(DeviceType type, const QList<BleDevicePtr>& devices, const TemplatePtr& templ = nullptr) {
    QList<RefreshContentPtr> contents;
    for (const BleDevicePtr& d : devices) contents << std::make_shared<RefreshContent>(d, templ ? templ->copy() : nullptr);
    auto t = std::make_shared<Refresh>(QStringLiteral("task-%1").arg(++made_), QStringLiteral("会场"), 5000, type, contents);
    BoxStore::refreshBox().put(t->id, Value(t->toJson()));
    return t;
  }

  // Opens the task through the route, as "编辑" does; the page is the stack's top.
  RefreshInfoPage* open(const RefreshPtr& t) {
    AppPages::to().push(QStringLiteral("/refresh/info"), t);
    navigator->show();
    settle();
    return dynamic_cast<RefreshInfoPage*>(navigator->top());
  }

  // Lets queued events, deletions and the next virtual turn run.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      advance(0);
    }
  }
  template <typename D = QDialog>
  D* dialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<D*>(w); d && d->isVisible()) return d;
    return nullptr;
  }
  void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    settle();
  }
  // Ticks `t` in the open template picker and presses "确定".
  void pickTemplate(const TemplatePtr& t) {
    auto* d = dialog<TemplatePickerDialog>();
    ASSERT_NE(d, nullptr) << "no template picker open";
    t->checked.set(true);
    d->confirm();
    settle();
  }
  // Ticks devices in the open device picker (by id) and presses "确定".
  void pickDevices(const QStringList& ids) {
    auto* d = dialog<DevicePicker::Dialog>();
    ASSERT_NE(d, nullptr) << "no device picker open";
    PaginatedTable* table = nullptr;
    if (auto* p = dynamic_cast<DevicePage*>(d->page())) table = p->table();
    if (auto* p = dynamic_cast<ScanDevicePage*>(d->page())) table = p->table();
    ASSERT_NE(table, nullptr);
    TableRowsModel* rows = table->model();
    for (int r = 0; r < rows->rowCount(); ++r)
      if (ids.contains(rows->index(r, 1).data().toString())) rows->setRowSelected(r, true);
    d->confirm();
    settle();
  }

  QList<RecordingLoading::Call> callsOf(RecordingLoading::Op op) const {
    QList<RecordingLoading::Call> out;
    for (const auto& c : loading->calls())
      if (c.op == op) out << c;
    return out;
  }

  std::unique_ptr<TabNavigator> navigator;

 private:
  int made_ = 0;
};

// Three simulated cards' addresses, and the task detail page opened through its route.
constexpr quint64 kA = 0xA4C138F01101ULL, kB = 0xA4C138F01102ULL, kC = 0xA4C138F01103ULL;

class DetailPageFixture : public TaskFixture {
 protected:
  RefreshInfoPage* page = nullptr;

  RefreshInfoPage* show(const RefreshPtr& t) {
    page = open(t);
    EXPECT_NE(page, nullptr);
    return page;
  }
};
