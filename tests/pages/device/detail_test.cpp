// The detail page: the battery panel, the refresh counts and chart, the facts table, and the previews
// with the face each one shows.
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QPieSeries>
#include <QToolButton>

#include "accessibility_check.h"
#include "device_battery_panel.h"
#include "device_fixture.h"
#include "device_info_page.h"
#include "device_previews.h"
#include "device_statistics.h"
#include "device_widgets.h"
#include "widgets/battery_widget.h"

namespace {

constexpr qint64 kHour = 3600 * 1000;

// The value of the first block bound to `key`.
QString valueOf(const Template& t, const QString& key) {
  for (const KeyValueForm& f : t.keyValueFormList())
    if (f.key->value() == key) return f.value->value();
  return QStringLiteral("<none>");
}

class DetailTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    card = bind(device("RA_074_A1", 0xA4C138F01101, 64, QStringLiteral("主席台")));
    label = bind(device("RE_040_C1", 0xA4C138F03301, 30));
  }
  void TearDown() override {
    page.reset();
    Registry::instance().remove<DeviceInfoLogic>();
    DeviceFixture::TearDown();
  }
  DeviceInfoPage* open(const BleDevicePtr& d) {
    auto logic = std::make_shared<DeviceInfoLogic>();
    logic->bleDevice = d;
    Registry::instance().put(logic);
    page = std::make_unique<DeviceInfoPage>();
    return showWidget(page.get(), {1080, 720});
  }
  // A template of the card's size whose reserved blocks show the device's values.
  std::shared_ptr<Template> cardTemplate(int i = 0) { return templates->getDeviceDefaultTemplate(DeviceType::RA_074).at(i); }

  BleDevicePtr card, label;
  std::unique_ptr<DeviceInfoPage> page;
};

TEST_F(DetailTest, BatteryBarsFillUpwardInTheLevelsColour) {
  struct Case {
    double level;
    std::array<double, 5> bars;
    QRgb colour;
  };
  for (const Case& c : {Case{0, {0, 0, 0, 0, 0}, 0xFFF1385A}, Case{20, {1, 0, 0, 0, 0}, 0xFFF1385A},
                        Case{30, {1, 0.5, 0, 0, 0}, 0xFFFBB32C}, Case{40, {1, 1, 0, 0, 0}, 0xFFFBB32C},
                        Case{50, {1, 1, 0.5, 0, 0}, 0xFF4CD964}, Case{100, {1, 1, 1, 1, 1}, 0xFF4CD964}}) {
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(BatteryLevels::barFraction(c.level, i), c.bars[i]) << c.level << " bar " << i;
    EXPECT_EQ(BatteryWidget::fillColor(c.level), c.colour) << c.level;
  }
  // The terminal is the upper half of its disc.
  const QRectF half = halfCirclePath(25).boundingRect();
  EXPECT_NEAR(half.top(), 0, 0.05);
  EXPECT_NEAR(half.bottom(), 12.5, 0.05);
}

TEST_F(DetailTest, BatteryPanelFollowsTheDeviceAndItsRefresh) {
  open(card);
  DeviceBatteryPanel* panel = page->statistics()->battery();
  panel->finishAnimation();
  EXPECT_DOUBLE_EQ(panel->body()->level(), 64);
  EXPECT_TRUE(panel->percent()->text().contains(">64<"));
  EXPECT_TRUE(panel->syncButton()->isEnabled());
  EXPECT_FALSE(panel->body()->showsSpinner());
  EXPECT_TRUE(panel->updateTime()->text().startsWith("更新时间："));
  // The sync button refreshes this device: the spinner shows and the button holds.
  panel->syncButton()->click();
  runUntil([&] { return card->value().isBatteryUpdating; }, 100);
  EXPECT_TRUE(panel->body()->showsSpinner());
  EXPECT_FALSE(panel->syncButton()->isEnabled());
  // A new level moves the bars to it.
  card->update([](BleDevice& d) {
    d.advertisement.manufacturerSpecificData = {ManufacturerData{quint16(15 << 8 | 3), {}}};
    d.isBatteryUpdating = false;
  });
  panel->finishAnimation();
  EXPECT_DOUBLE_EQ(panel->body()->level(), 15);
  EXPECT_FALSE(panel->body()->showsSpinner());
}

TEST_F(DetailTest, CountsUseRollingWindowsAndTheDeviceIdOnly) {
  const qint64 now = Scheduler::instance().nowMs();
  const QString id = card->value().deviceId();
  const auto at = [&](qint64 agoMs) { return now - agoMs; };
  addLog(id, RefreshStatus::transferSuccess, Side::a, at(kHour));
  addLog(id, RefreshStatus::transferSuccess, Side::a, at(24 * kHour));       // exactly a day: out of "今日"
  addLog(id, RefreshStatus::connectFailed, Side::a, at(24 * kHour - 1));     // just inside
  addLog(id, RefreshStatus::notFound, Side::a, at(25 * kHour));
  addLog(id, RefreshStatus::notFound, Side::a, at(7 * 24 * kHour));          // exactly a week
  addLog(id, RefreshStatus::notFound, Side::a, at(31 * 24 * kHour));         // only in the total
  addLog("A4C138F09999", RefreshStatus::transferSuccess, Side::a, at(kHour), nullptr, card->value().myName());
  const RefreshCounts counts = countRefreshes(engine->refreshLogs.items(), id, [&] { return now; });
  EXPECT_EQ(counts, (RefreshCounts{6, 2, 4, 5}));
  open(card);
  EXPECT_EQ(page->statistics()->count()->counts(), counts);
  EXPECT_EQ(page->findChild<QLabel*>("dayCount")->text(), "今日：2次");
}

TEST_F(DetailTest, ChartSharesFollowTheStatusOrderOrSayThereIsNoData) {
  const QString id = card->value().deviceId();
  const QList<ChartData> none = refreshChartData(engine->refreshLogs.items(), id);
  ASSERT_EQ(none.size(), 1);
  EXPECT_EQ(none[0].x, "暂无数据");
  EXPECT_EQ(none[0].y, 100);
  addLog(id, RefreshStatus::transferSuccess, Side::a, 1);
  addLog(id, RefreshStatus::connectFailed, Side::a, 2);
  addLog(id, RefreshStatus::transferSuccess, Side::a, 3);
  const QList<ChartData> points = refreshChartData(engine->refreshLogs.items(), id);
  ASSERT_EQ(points.size(), 2);
  EXPECT_EQ(points[0].x, RefreshStatus(RefreshStatus::connectFailed).label());
  EXPECT_NEAR(points[0].y, 100.0 / 3, 1e-9);
  EXPECT_EQ(points[1].x, RefreshStatus(RefreshStatus::transferSuccess).label());
  EXPECT_NEAR(points[1].y, 200.0 / 3, 1e-9);
  open(card);
  PieDataLabels* chart = page->statistics()->chart();
  EXPECT_EQ(chart->series()->count(), 2);
  EXPECT_EQ(chart->series()->holeSize(), 0.5);
  ASSERT_EQ(chart->legend()->count(), 2);
  EXPECT_EQ(chart->legend()->item(0)->text(), points[0].x);
  EXPECT_EQ(chart->legend()->item(0)->toolTip(), points[0].x + " : 33.33%");
  page.reset();

  // Every status reached: each keeps its readable entry, and the legend scrolls to them.
  qint64 t = 10;
  for (RefreshStatus s : RefreshStatus::values()) addLog(id, s, Side::a, ++t);
  open(card);
  QListWidget* legend = page->statistics()->chart()->legend();
  ASSERT_EQ(legend->count(), RefreshStatus::count);
  for (int i = 0; i < legend->count(); ++i)
    EXPECT_EQ(legend->item(i)->text(), RefreshStatus::values()[i].label()) << i;
  EXPECT_GT(legend->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(a11y::report(page.get()), "");
}

TEST_F(DetailTest, FactsTableShowsTheDeviceAsItWasWhenThePageOpened) {
  open(label);
  FactsTable* facts = page->table()->facts();
  EXPECT_EQ(facts->valueText("我的名称"), "RE_040_C1");  // no user name: the advertised one
  EXPECT_EQ(facts->valueText("设备类型"), "七彩标签(4.0寸)");
  EXPECT_EQ(facts->valueText("宽x高"), "640x400");
  EXPECT_EQ(facts->valueText("版本"), "v3");
  auto* swatches = dynamic_cast<ColorSwatches*>(page->findChild<QWidget*>("colorSwatches"));
  ASSERT_NE(swatches, nullptr);
  EXPECT_EQ(swatches->colors().size(), 7);
  label->update([](BleDevice& d) { d._myName = QStringLiteral("改名"); });
  EXPECT_EQ(facts->valueText("我的名称"), "RE_040_C1");
  EXPECT_EQ(a11y::report(page.get()), "");
}

TEST_F(DetailTest, ADeviceWithoutTypeOrValuesOpensWithDashes) {
  BleDevicePtr bare = bind(device(std::nullopt, 0xA4C138F04404, std::nullopt));
  open(bare);
  FactsTable* facts = page->table()->facts();
  for (const char* row : {"我的名称", "蓝牙名称", "设备类型", "宽x高", "版本"}) EXPECT_EQ(facts->valueText(row), "--") << row;
  EXPECT_EQ(page->preview()->metaObject()->className(), QString("QWidget"));  // no preview of an unknown type
  page->statistics()->battery()->finishAnimation();
  EXPECT_DOUBLE_EQ(page->statistics()->battery()->body()->level(), 0);
}

TEST_F(DetailTest, FacesPickTheNewestSuccessOfTheirSides) {
  const QString id = card->value().deviceId();
  const RefreshLogPtr a1 = addLog(id, RefreshStatus::transferSuccess, Side::a, 100);
  const RefreshLogPtr ab = addLog(id, RefreshStatus::transferSuccess, Side::ab, 200);
  const RefreshLogPtr b1 = addLog(id, RefreshStatus::transferSuccess, Side::b, 150);
  addLog(id, RefreshStatus::transferFailed, Side::a, 300);               // failed: never shown
  addLog("A4C138F09999", RefreshStatus::transferSuccess, Side::a, 400);  // another device
  const RefreshLogPtr a2 = addLog(id, RefreshStatus::transferSuccess, Side::a, 180);
  const auto& logs = engine->refreshLogs.items();
  EXPECT_EQ(newestFaceLog(logs, id, PreviewFace::front), ab);
  EXPECT_EQ(newestFaceLog(logs, id, PreviewFace::rear), ab);
  EXPECT_EQ(newestFaceLog(logs, id, PreviewFace::label), a2);  // a label looks at side a only
  EXPECT_EQ(newestFaceLog(logs, "A4C138F0FFFF", PreviewFace::front), nullptr);
  // Without ab the faces part ways.
  engine->refreshLogs.removeIf([&](const RefreshLogPtr& l) { return l == ab; });
  EXPECT_EQ(newestFaceLog(logs, id, PreviewFace::front), a2);
  EXPECT_EQ(newestFaceLog(logs, id, PreviewFace::rear), b1);
  (void)a1;
}

TEST_F(DetailTest, TrapezoidClipRunsThroughItsSixPoints) {
  const QPolygonF clip = TrapezoidClipper::getClip(QSizeF(325, 95)).toFillPolygon();
  const QPolygonF expected{QPointF(325, 95), QPointF(325, 55), QPointF(177.5, 0), QPointF(147.5, 0),
                           QPointF(0, 55),   QPointF(0, 95),   QPointF(325, 95)};
  EXPECT_EQ(clip, expected);
  // 55 and 95 stay absolute on a taller box.
  const QPolygonF tall = TrapezoidClipper::getClip(QSizeF(100, 200)).toFillPolygon();
  EXPECT_EQ(tall[1], QPointF(100, 55));
  EXPECT_EQ(tall[5], QPointF(0, 95));
  EXPECT_FALSE(TrapezoidClipper::shouldReclip());
}

TEST_F(DetailTest, ANewFaceBSuccessRedrawsOnlyTheRearFace) {
  open(card);
  auto* model = dynamic_cast<Table3DModel*>(page->preview());
  ASSERT_NE(model, nullptr);
  PreviewFaces& faces = model->faces();
  // No refresh yet: the first built-in of the card's size, filled with this device's values.
  const TemplatePtr front = faces.faceTemplate(PreviewFace::front);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->width, 800);
  EXPECT_EQ(valueOf(*front, "system_mac"), "A4C138F01101");
  EXPECT_FALSE(faces.faceLogId(PreviewFace::front).has_value());
  const QImage frontPicture = model->faceImage(PreviewFace::front);

  const RefreshLogPtr log = addLog(card->value().deviceId(), RefreshStatus::transferSuccess, Side::b, 500, cardTemplate(1));
  EXPECT_EQ(faces.faceTemplate(PreviewFace::front), front);
  EXPECT_EQ(model->faceImage(PreviewFace::front), frontPicture);
  EXPECT_EQ(faces.faceLogId(PreviewFace::rear), log->value().id);
  EXPECT_NE(faces.faceTemplate(PreviewFace::rear), nullptr);
  EXPECT_NE(model->faceImage(PreviewFace::rear), frontPicture);
  EXPECT_EQ(a11y::report(page.get()), "");
  // Front or rear on, at any tilt, the card on its stand stays whole inside the preview.
  for (QSize size : {QSize(450, 260), QSize(300, 420)}) {
    model->resize(size);
    for (double pitch : {0.0, 0.2, 0.6})
      for (double yaw : {-M_PI, 0.0, M_PI}) {
        model->setAngles(yaw, pitch);
        const QRectF scene = model->sceneRect();
        EXPECT_TRUE(QRectF(model->rect()).contains(scene)) << size.width() << "x" << size.height() << " yaw " << yaw
                                                            << " pitch " << pitch;
        EXPECT_GT(std::max(scene.width() / size.width(), scene.height() / size.height()), 0.4);  // and fills it
      }
  }
  // The keyboard turns the card as dragging does.
  model->setAngles(0, 0.2);
  QTest::keyClick(model, Qt::Key_Right);
  EXPECT_NEAR(model->yaw(), M_PI / 12, 1e-9);
  QTest::keyClick(model, Qt::Key_Up);
  EXPECT_NEAR(model->pitch(), 0.1, 1e-9);
}

TEST_F(DetailTest, PreviewsFillACopyNeverTheLogsOrTheBuiltInTemplate) {
  const std::shared_ptr<Template> entryTemplate = cardTemplate();
  const QString before = valueOf(*entryTemplate, "system_mac");
  addLog(card->value().deviceId(), RefreshStatus::transferSuccess, Side::ab, 500, entryTemplate);
  PreviewFaces faces(card, {PreviewFace::front});
  const TemplatePtr shown = faces.faceTemplate(PreviewFace::front);
  EXPECT_NE(shown, entryTemplate);
  EXPECT_EQ(valueOf(*shown, "system_mac"), "A4C138F01101");
  EXPECT_EQ(valueOf(*shown, "system_batteryLevel"), "64");
  EXPECT_EQ(valueOf(*entryTemplate, "system_mac"), before);  // the task entry's own template is untouched
  // The copy draws what the filled template draws.
  const std::shared_ptr<Template> filled = entryTemplate->filledFor(card->value());
  EXPECT_EQ(shown->toImage(), filled->toImage());
  for (const TemplateConstPtr& t : templates->systemTemplates) EXPECT_NE(valueOf(*t, "system_mac"), "A4C138F01101");
}

TEST_F(DetailTest, LabelsShowTheirFaceOverTheBlankPicture) {
  open(label);
  auto* preview = dynamic_cast<LabelPreview*>(page->preview());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->faces().faceTemplate(PreviewFace::label)->width, 640);
  // A side-b log never reaches a label; side a does.
  addLog(label->value().deviceId(), RefreshStatus::transferSuccess, Side::ab, 10);
  EXPECT_FALSE(preview->faces().faceLogId(PreviewFace::label).has_value());
  const RefreshLogPtr a = addLog(label->value().deviceId(), RefreshStatus::transferSuccess, Side::a, 20,
                                 templates->getDeviceDefaultTemplate(DeviceType::RE_040).last());
  EXPECT_EQ(preview->faces().faceLogId(PreviewFace::label), a->value().id);
  // The face covers 2/3 of the height, centred on the blank picture.
  const QRectF face = preview->faceRect(), picture = preview->pictureRect();
  EXPECT_NEAR(face.height(), preview->height() * 2.0 / 3.0, 1);
  EXPECT_NEAR(face.center().x(), picture.center().x(), 1);
  EXPECT_NEAR(picture.height(), preview->height(), 1);
}

TEST_F(DetailTest, AFaceThatCannotBeDrawnLeavesTheBlankAndThePageOpens) {
  // Stored logs whose templates have no drawable size (0 x 0, wider than any panel).
  const auto empty = std::make_shared<Template>("empty", 0, 0, 1);
  const auto huge = std::make_shared<Template>("huge", 9000, 10, 1);
  for (const BleDevicePtr& d : {label, card}) {
    addLog(d->value().deviceId(), RefreshStatus::transferSuccess, Side::a, 10, empty);
    ASSERT_NO_THROW(open(d)) << d->value().deviceId().toStdString();
    // A new one while the page is open is drawn just as safely.
    EXPECT_NO_THROW(addLog(d->value().deviceId(), RefreshStatus::transferSuccess, Side::a, 20, huge));
    page.reset();
  }
  EXPECT_TRUE(logText.contains("template size out of range"));
  open(label);
  auto* preview = dynamic_cast<LabelPreview*>(page->preview());
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->faceRect().isEmpty());
  EXPECT_FALSE(preview->pictureRect().isEmpty());
  // A good refresh draws its face again.
  addLog(label->value().deviceId(), RefreshStatus::transferSuccess, Side::a, 30,
         templates->getDeviceDefaultTemplate(DeviceType::RE_040).first());
  EXPECT_FALSE(preview->faceRect().isEmpty());
}

}  // namespace
