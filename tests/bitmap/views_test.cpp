/*
 * Renders small widgets into images and probes single pixels, while the preview overlay is checked
 * through its live widget tree. testApp() has to run before the first widget is built, because Qt
 * widgets need an application object; the colour threshold test calls a static function and does
 * without it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "qt_app.h"
#include "utils/image_util.h"
#include "widgets/battery_widget.h"
#include "widgets/image_error.h"
#include "widgets/image_preview.h"
#include "widgets/section.h"

// The pairs 41/40 and 21/20 sit on either side of the two limits: 40 and 20 themselves already
// take the lower band's colour.
TEST(BatteryWidget, FillColourThresholds) {
  struct Case {
    int level;
    QRgb colour;
  } cases[] = {{100, 0xFF4CD964}, {41, 0xFF4CD964}, {40, 0xFFFBB32C}, {21, 0xFFFBB32C},
               {20, 0xFFF1385A},  {0, 0xFFF1385A}};
  for (const Case& c : cases) EXPECT_EQ(BatteryWidget::fillColor(c.level), c.colour) << c.level;
}

TEST(BatteryWidget, FillsFromTheBottom) {
  testApp();
  BatteryWidget battery(30);
  const QImage img = ImageUtil::widgetToImgImage(&battery, QSize(20, 50));
  const int x = 10;
  EXPECT_EQ(img.pixelColor(x, 46).rgba(), 0xFFFBB32C);  // low inside the body: filled
  EXPECT_EQ(img.pixelColor(x, 15).alpha(), 0);          // high inside the body: empty
}

TEST(ImagePreview, OneOverlayAtATimeAndFailureText) {
  testApp();
  QWidget window;
  window.resize(400, 300);
  window.show();
  showImagePreview(&window, "/nonexistent/picture.png");
  QWidget* first = currentImagePreview();
  ASSERT_NE(first, nullptr);
  showImagePreview(&window, QString::fromLatin1(ImageError::kAsset));
  // The second request leaves the open overlay in place, so the failure text found below still
  // belongs to the path that does not exist.
  EXPECT_EQ(currentImagePreview(), first);
  EXPECT_EQ(first->geometry(), window.rect());
  QStringList texts;
  for (QLabel* l : first->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("加载失败")));
  hideImagePreview();
  EXPECT_EQ(currentImagePreview(), nullptr);
  hideImagePreview();  // nothing shown: nothing to do

  showImagePreview(&window, QString::fromLatin1(ImageError::kAsset));  // a built-in picture
  ASSERT_NE(currentImagePreview(), nullptr);
  // The failure text is shown in a QLabel, so having none at all is how a loaded picture is told
  // apart.
  EXPECT_TRUE(currentImagePreview()->findChildren<QLabel*>().isEmpty());
  hideImagePreview();
}

TEST(SmallViews, ErrorPlaceholderCoversAndSectionBar) {
  testApp();
  ImageError error(120, 40);
  EXPECT_EQ(error.width(), 120);
  const QImage img = ImageUtil::widgetToImgImage(&error, QSize(120, 40));
  for (QPoint p : {QPoint(0, 0), QPoint(119, 39), QPoint(60, 20)}) EXPECT_EQ(img.pixelColor(p).alpha(), 255);

  Section section(5, QMargins(0, 2, 8, 2), QColor(0x7D, 0x52, 0x60));
  // The margins count towards the width: 0 left + 5 bar + 8 right = 13. In the 13 x 20 capture the
  // bar therefore covers x 0 to 4 and y 2 to 17.
  EXPECT_EQ(section.width(), 13);
  const QImage bar = ImageUtil::widgetToImgImage(&section, QSize(13, 20));
  EXPECT_EQ(bar.pixelColor(2, 10), QColor(0x7D, 0x52, 0x60));
  EXPECT_EQ(bar.pixelColor(10, 10).alpha(), 0);  // the margin
  EXPECT_EQ(bar.pixelColor(2, 0).alpha(), 0);
}
