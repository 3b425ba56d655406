// The template tile of a task entry and its preview dialog.
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTest>
#include <QLabel>
#include <QToolButton>
#include <set>

#include "accessibility_check.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "page_fixture.h"
#include "preview_template.h"
#include "services/worker_pool.h"
#include "template_item.h"
#include "widgets/template_preview.h"

namespace {

BleDevicePtr deviceWith(std::optional<int> battery, std::optional<int> version, quint64 address = 0xA4C138F01101ULL) {
  BleAdvertisement ad;
  ad.name = QStringLiteral("RE_040_01");
  if (battery) ad.manufacturerSpecificData << ManufacturerData{quint16(*battery << 8 | version.value_or(0)), {}};
  return makeObservable(BleDevice(ad, 0, QString(), BlePeripheral::fromAddress(address), -60, 0));
}

// A seven-colour-sized template with the three reserved fields and a green bar.
TemplatePtr reservedTemplate(int width = 640, int height = 400) {
  auto t = std::make_shared<Template>(QStringLiteral("t-1"), width, height, 1);
  t->name.set(QStringLiteral("座签"));
  for (const char* key : {"system_version", "system_mac", "system_batteryLevel"})
    t->blocks.append(std::make_shared<TextBlock>(KeyValueForm(key, BlockType::text, "?"), QSizeF(200, 40)));
  auto bar = std::make_shared<TextBlock>(KeyValueForm("bar", BlockType::text, "██████"), QSizeF(300, 80));
  bar->color.set(0xFF00FF00);
  bar->fontSize.set(60);
  bar->y.set(250);
  t->blocks.append(bar);
  return t;
}

QString valueOf(const Template& t, const char* key) {
  for (const BlockPtr& b : t.blocks)
    if (b->keyValueForm.key->value() == QLatin1String(key)) return b->keyValueForm.value->value();
  return {};
}

std::set<QRgb> coloursOf(const QImage& picture) {
  std::set<QRgb> out;
  const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) out.insert(rgb.pixel(x, y));
  return out;
}

class TemplateItemTest : public PageFixture {
 protected:
  // Real workers: wait in real time for the pool and the result's way back.
  bool waitForPool(const std::function<bool()>& done = [] { return false; }) {
    return QTest::qWaitFor([&] { return done() || engine->workerPool->idle(); }, 20000) &&
           (QTest::qWait(20), true);
  }
};

}  // namespace

TEST_F(TemplateItemTest, FillsTheDeviceFactsWhenShownAndWhenTheDeviceOrTemplateChanges) {
  auto content = std::make_shared<RefreshContent>(deviceWith(90, 3), reservedTemplate());
  TemplateItem item(content);
  EXPECT_EQ(valueOf(*content->template_, "system_version"), "3");
  EXPECT_EQ(valueOf(*content->template_, "system_mac"), "A4C138F01101");
  EXPECT_EQ(valueOf(*content->template_, "system_batteryLevel"), "90");

  // The battery refresh updates the bound device: the tile follows without a repaint being asked for.
  content->bleDevice->update([](BleDevice& d) { d.advertisement.manufacturerSpecificData[0].id = quint16(40 << 8 | 3); });
  EXPECT_EQ(valueOf(*content->template_, "system_batteryLevel"), "40");

  // The page swaps in the live twin of the device and a new template copy.
  content->bleDevice = deviceWith(std::nullopt, std::nullopt, 0xA4C138F01102ULL);
  content->template_ = reservedTemplate();
  item.contentChanged();
  EXPECT_EQ(valueOf(*content->template_, "system_mac"), "A4C138F01102");
  // A device without manufacturer data reads "--", and nothing throws.
  EXPECT_EQ(valueOf(*content->template_, "system_version"), "--");
  EXPECT_EQ(valueOf(*content->template_, "system_batteryLevel"), "--");
  item.resize(300, 200);
  item.grab();  // paints without a throw reaching the event loop
}

TEST_F(TemplateItemTest, HoverOrFocusShowsTheEyeWhichOpensThePreview) {
  auto content = std::make_shared<RefreshContent>(deviceWith(90, 3), reservedTemplate(800, 480));
  QWidget host;
  auto* item = new TemplateItem(content, &host);
  item->setGeometry(0, 0, 300, 200);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(a11y::report(&host), "");
  item->previewButton()->clearFocus();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(item, &leave);
  EXPECT_FALSE(item->veiled());
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
  QApplication::sendEvent(item, &enter);
  EXPECT_TRUE(item->veiled());
  QApplication::sendEvent(item, &leave);
  EXPECT_FALSE(item->veiled());
  item->previewButton()->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(item->veiled());

  QTest::keyClick(item->previewButton(), Qt::Key_Space);
  QApplication::processEvents();
  PreviewTemplate* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<PreviewTemplate*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("previewSize")->text(), "800x480");
  EXPECT_EQ(a11y::report(dialog), "");
  // The whole drawing fits in the dialog, also on a screen too small for the dialog's own wish.
  QWidget* drawing = nullptr;
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (dynamic_cast<TemplatePreview*>(w)) drawing = w;
  ASSERT_NE(drawing, nullptr);
  const QRect shown(drawing->mapTo(dialog, QPoint(0, 0)), drawing->size());
  EXPECT_EQ(shown.size(), QSize(800, 480));
  EXPECT_TRUE(dialog->rect().contains(shown)) << dialog->width() << "x" << dialog->height();
  dialog->close();
}

TEST_F(TemplateItemTest, ChipsDitherWithTheirOwnPaletteWhateverTheDeviceAndOnlyTheLatestCounts) {
  auto templ = reservedTemplate();  // the seven-colour label's size
  PreviewTemplate dialog(templ);
  EXPECT_TRUE(dialog.ditheredPicture().isNull());

  dialog.setMode(PreviewTemplate::threeColours);
  ASSERT_TRUE(waitForPool([&] { return !dialog.ditheredPicture().isNull(); }));
  ASSERT_FALSE(dialog.ditheredPicture().isNull());
  EXPECT_EQ(dialog.ditheredPicture().size(), QSize(640, 400));
  const auto three = PreviewTemplate::palette(PreviewTemplate::threeColours);
  for (QRgb c : coloursOf(dialog.ditheredPicture())) EXPECT_TRUE(three.contains(c)) << std::hex << c;

  // Three colours asked for and at once seven: whichever comes back first, seven colours show.
  dialog.setMode(PreviewTemplate::drawn);
  dialog.setMode(PreviewTemplate::threeColours);
  dialog.setMode(PreviewTemplate::sevenColours);
  ASSERT_TRUE(waitForPool([&] { return !dialog.ditheredPicture().isNull(); }));
  EXPECT_TRUE(coloursOf(dialog.ditheredPicture()).count(0xFF00FF00)) << "the green bar stays green";

  // Left before its rendering came back: the late result changes nothing.
  dialog.setMode(PreviewTemplate::threeColours);
  dialog.setMode(PreviewTemplate::drawn);
  ASSERT_TRUE(waitForPool());
  EXPECT_TRUE(dialog.ditheredPicture().isNull());
  EXPECT_EQ(dialog.findChild<QWidget*>("ditheredPicture"), nullptr);
}

TEST_F(TemplateItemTest, AResultAfterTheDialogClosedTouchesNothing) {
  auto templ = reservedTemplate();
  {
    auto* dialog = new PreviewTemplate(templ);
    dialog->setMode(PreviewTemplate::sevenColours);
    delete dialog;
  }
  ASSERT_TRUE(waitForPool());
  SUCCEED();  // under the sanitizers a touch of the dead dialog fails here
}

TEST_F(TemplateItemTest, DownloadSavesThePlainDrawingAndItsMessageOutlivesTheBusyRing) {
  using Op = RecordingLoading::Op;
  auto templ = reservedTemplate();
  PreviewTemplate dialog(templ);
  dialog.setMode(PreviewTemplate::sevenColours);
  const QString folder = dir.filePath("out");
  ASSERT_TRUE(QDir().mkpath(folder));

  struct Case {
    const char* name;
    std::optional<QString> chosen;
    QList<RecordingLoading::Call> calls;
    bool file;
  };
  const QList<Case> cases = {
      {"saved", folder, {{Op::show, "正在下载"}, {Op::success, "下载成功"}, {Op::dismissBusy, ""}}, true},
      {"cancelled", std::nullopt, {{Op::show, "正在下载"}, {Op::dismissBusy, ""}}, false},
      {"unwritable", dir.filePath("missing/folder"), {{Op::show, "正在下载"}, {Op::dismissBusy, ""}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    loading->clear();
    dialog.setFolderChooser([c] { return c.chosen; });
    dialog.download();
    QApplication::processEvents();
    EXPECT_EQ(loading->calls(), c.calls);
    const QStringList files = QDir(folder).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(files.size(), c.file ? 1 : 0);
    if (c.file) {
      EXPECT_TRUE(QImage(QDir(folder).filePath(files[0])).convertToFormat(QImage::Format_ARGB32) ==
                  templ->toImage().convertToFormat(QImage::Format_ARGB32));
      // The success message is still up after the ring went, and goes after its display time.
      ASSERT_TRUE(loading->current().has_value());
      EXPECT_EQ(loading->current()->text, "下载成功");
      advance(Loading::style().displayTimeMs + 1);
      EXPECT_FALSE(loading->current().has_value());
    }
  }
}
