// The operator's day from end to end, on the real pages offscreen against simulated table cards in
// virtual time: a task made with the wizard from a scan, filled from three records, pushed to both
// faces, and every card's panel checked against the encoder's picture for its record.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>

#include "add_refresh_dialog.h"
#include "entry_card.h"
#include "info_page.h"
#include "refresh_device_dialog.h"
#include "scan_device_page.h"
#include "task_fixture.h"
#include "utils/bitmap_encoder.h"
#include "utils/panel_picture.h"
#include "widgets/batch_bar.h"
#include "widgets/select_all_header.h"

namespace {

const QList<quint64> kCards = {0xA4C138F0E101ULL, 0xA4C138F0E102ULL, 0xA4C138F0E103ULL};

class RefreshFlowE2E : public TaskFixture {
 protected:
  void SetUp() override {
    for (int i = 0; i < kCards.size(); ++i) {
      SimDeviceSpec s;
      s.name = QStringLiteral("RA_074_E%1").arg(i + 1);
      s.address = kCards[i];
      s.battery = 90 - i * 20;  // the wizard lists them by battery, highest first
      s.replyDelayMs = 5;
      simulatedDevices << s;
    }
    TaskFixture::SetUp();
  }

  // The picture a card must show: the template filled with the record's values by hand, encoded and
  // dithered as the panel does, turned back to the design.
  static QImage expectedPanel(const Template& design, const Info& record, DeviceType type) {
    const TemplatePtr t = design.copy();
    for (const TypeKeyValue& f : record.typeKeyValues)
      for (const BlockPtr& b : t->blocks)
        if (b->type() == f.type->value() && b->keyValueForm.key->value() == f.key->value()) b->keyValueForm.value->set(f.value->value());
    const QImage turned = rotateClockwise(flattenLayers(t->convertToImageList()), type.rotation());
    const QByteArray png = imgImagesDithererToUint8List(BitmapMessage{{turned}, type.colorValues(), 0});
    return rotateClockwise(QImage::fromData(png, "PNG"), (360 - type.rotation()) % 360).convertToFormat(QImage::Format_ARGB32);
  }
};

}  // namespace

TEST_F(RefreshFlowE2E, ATaskFromTheWizardFilledFromRecordsReachesEveryPanelOnBothFaces) {
  // A table-card template whose QR code carries the attendee's number.
  const TemplatePtr design = addTemplate("座签", 800, 480, {"姓名"});
  design->blocks.at(0)->size.set(QSizeF(400, 80));
  static_cast<TextBlock&>(*design->blocks.at(0)).fontSize.set(48);
  auto qr = std::make_shared<QrCodeBlock>(KeyValueForm("编号", BlockType::qrCode, "-"), QSizeF(220, 220));
  qr->x.set(520);
  qr->y.set(180);
  design->blocks.append(qr);
  runVoid(design->save());
  QList<InfoPtr> records;
  for (int i = 0; i < 3; ++i) {
    Info::Fields f;
    f.id = QStringLiteral("rec-%1").arg(i);
    f.title = QStringLiteral("来宾%1").arg(i);
    f.createTime = 1000 + i;
    f.typeKeyValues = {TypeKeyValue("姓名", BlockType::text, QStringLiteral("来宾%1").arg(i)),
                       TypeKeyValue("编号", BlockType::qrCode, QStringLiteral("https://example.org/seat/%1").arg(i))};
    records << std::make_shared<Info>(std::move(f));
    runVoid(records.last()->save());
  }

  // The wizard: name, type, template, then the devices of a fresh scan.
  StepperDemo* w = AddRefreshDialog::openOverWindow()->wizard();
  settle();
  w->nameField()->setText(QStringLiteral("一号会议室"));
  w->nextButton()->click();
  w->chooseButton()->click();
  settle();
  pickTemplate(design);
  w->nextButton()->click();
  w->scanButton()->click();
  settle();
  auto* picker = dialog<DevicePicker::Dialog>();
  ASSERT_NE(picker, nullptr);
  auto* scan = dynamic_cast<ScanDevicePage*>(picker->page());
  ASSERT_NE(scan, nullptr);
  scan->scanButton()->click();
  ASSERT_TRUE(runUntil([&] { return scan->rows().rowCount() == 3; }, 30000));
  pickDevices({"A4C138F0E101", "A4C138F0E102", "A4C138F0E103"});
  ASSERT_EQ(w->newTask()->contents.size(), 3);
  ASSERT_EQ(run(w->finish()), std::optional<bool>(true));
  settle();
  auto* page = dynamic_cast<RefreshInfoPage*>(navigator->top());
  ASSERT_NE(page, nullptr);
  const RefreshPtr task = page->task();
  EXPECT_EQ(task->name, QStringLiteral("一号会议室"));

  // All three cards, one record each: the picker shows them newest first.
  page->header()->box()->click();
  page->bar()->button("selectInfoAction")->click();
  settle();
  QDialog* infos = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("infoPickerDialog") && top->isVisible()) infos = static_cast<QDialog*>(top);
  ASSERT_NE(infos, nullptr);
  info_pages::InfoPage* infoPage = nullptr;
  for (QWidget* c : infos->findChildren<QWidget*>())
    if (auto* p = dynamic_cast<info_pages::InfoPage*>(c)) infoPage = p;
  ASSERT_NE(infoPage, nullptr);
  const QList<InfoPtr> shown = infoPage->state()->shown();
  ASSERT_EQ(shown.size(), 3);
  for (const InfoPtr& r : shown) infoPage->state()->setTicked(r, true);
  infos->findChild<QPushButton*>("confirmButton")->click();
  settle();
  EXPECT_EQ(callsOf(RecordingLoading::Op::toast).size(), 3);

  // Both faces, Bluetooth on.
  page->bar()->button("refreshAction")->click();
  settle();
  auto* refresh = dialog<RefreshDeviceDialog>();
  ASSERT_NE(refresh, nullptr);
  ASSERT_EQ(refresh->faceButtons().size(), 3);
  refresh->faceButtons()[2]->click();
  refresh->executeButton()->click();
  settle();
  ASSERT_EQ(dialog<RefreshDeviceDialog>(), nullptr);
  auto allEnded = [&] {
    for (const RefreshContentPtr& e : task->contents) {
      const RefreshLogPtr l = e->refreshLog();
      if (!l || l->value().status != RefreshStatus::transferSuccess) return false;
    }
    return true;
  };
  ASSERT_TRUE(runUntil(allEnded, 10 * 60 * 1000));
  settle();

  for (int i = 0; i < 3; ++i) {
    const RefreshContentPtr& e = task->contents[i];
    const BleDevice& d = e->bleDevice->value();
    SCOPED_TRACE(d.deviceId().toStdString());
    const SimulatedDevice* sim = central->device(d.peripheral.address());
    ASSERT_NE(sim, nullptr);
    ASSERT_TRUE(sim->rebuilt().has_value());
    EXPECT_EQ(sim->rebuilt()->sideCode, Side(Side::ab).code());
    const QImage shownPanel = panelPicture(sim->rebuilt()->bitmap, DeviceType::RA_074).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(shownPanel == expectedPanel(*design, *shown[i], DeviceType::RA_074)) << "record " << i;
    EntryCard* card = page->cardFor(i);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->strip()->face(), ProgressStrip::Face::progress);
    EXPECT_EQ(card->strip()->statusLabel()->text(), QStringLiteral("刷新成功"));
    EXPECT_EQ(card->strip()->percentLabel()->text(), QStringLiteral("100%"));
  }
  // Three records, three different pictures.
  const QByteArray first = central->device(kCards[0])->rebuilt()->bitmap;
  EXPECT_NE(first, central->device(kCards[1])->rebuilt()->bitmap);
  EXPECT_NE(first, central->device(kCards[2])->rebuilt()->bitmap);
}
