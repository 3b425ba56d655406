// The shared dialog buttons answer the keyboard: Enter on the button the operator tabbed to presses
// it, as Space does.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "widgets/confirm_dialog.h"

namespace {

QCoro::Task<bool> counted(int* runs) {
  ++*runs;
  co_return true;
}

TEST(DialogKeys, EnterPressesTheFocusedButton) {
  struct Case {
    const char* focused;
    Qt::Key key;
    int runs;  // times "确定" ran its action
  } cases[] = {
      {"确定", Qt::Key_Return, 1}, {"确定", Qt::Key_Enter, 1}, {"确定", Qt::Key_Space, 1},
      {"关闭", Qt::Key_Return, 0}, {"关闭", Qt::Key_Enter, 0},
  };
  for (const Case& c : cases) {
    int runs = 0;
    QPointer<ConfirmDialog> d = new ConfirmDialog(QStringLiteral("删除设备"), QStringLiteral("确定删除选中设备吗？"),
                                                  [&runs] { return counted(&runs); });
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QPushButton* target = QString::fromUtf8(c.focused) == "确定" ? d->confirmButton() : d->closeButton();
    ASSERT_NE(target, nullptr) << c.focused;
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, c.key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d; }, 2000)) << c.focused << " key " << c.key << ": the dialog stays";
    EXPECT_EQ(runs, c.runs) << c.focused << " key " << c.key;
    delete d;
  }
}

}  // namespace
