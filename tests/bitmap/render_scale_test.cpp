// Runs with the screen scaled 150 %: captures must still have exactly the requested pixels.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QVBoxLayout>

#include "qt_app.h"
#include "utils/image_util.h"

namespace {

class Frame : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(width() - 1, 0, 1, height()), Qt::red);  // the last pixel column
  }
};

}  // namespace

TEST(WidgetCapture, ExactSizeAtPixelRatioOneOnAScaledScreen) {
  qputenv("QT_SCALE_FACTOR", "1.5");  // before the application object exists
  testApp();
  ASSERT_GT(qApp->devicePixelRatio(), 1.0);
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Frame);
  const QImage img = ImageUtil::widgetToImgImage(&host, QSize(800, 480));
  EXPECT_EQ(img.size(), QSize(800, 480));
  EXPECT_EQ(img.pixelColor(799, 240), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(798, 240), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(0, 479), QColor(Qt::white));
  EXPECT_EQ(host.layoutDirection(), Qt::LeftToRight);
}
