// A theme-colour switch redraws the pages already built, in place: no control keeps the old colour
// in its style sheet or its icon.
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include "home_page.h"
#include "page_fixture.h"
#include "register_pages.h"
#include "shell_setup.h"
#include "entities/blocks.h"
#include "tab_navigator.h"
#include "template/template_edit_arguments.h"
#include "widgets/confirm_dialog.h"
#include "widgets/style.h"

namespace {

class ThemeSwitch : public PageFixture {};

// Both ways a style sheet here spells a colour: its name and rgba(r,g,b,a).
bool mentions(const QString& sheet, const QColor& c) {
  return sheet.contains(c.name(), Qt::CaseInsensitive) ||
         sheet.contains(QStringLiteral("rgba(%1,%2,%3,").arg(c.red()).arg(c.green()).arg(c.blue()));
}

bool iconHas(const QAbstractButton* b, const QColor& c) {
  const QImage img = b->icon().pixmap(QSize(18, 18), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      if (qAlpha(p) == 255 && (p & 0xFFFFFF) == (c.rgb() & 0xFFFFFF)) return true;
    }
  return false;
}

TEST_F(ThemeSwitch, OpenPagesAndDialogsTakeTheNewPrimaryColour) {
  // As the running program does: the shell's palette first, then the pages.
  Subscription shell = ConfigStore::to().themeData.listen([] { Shell::applyTheme(); });
  Shell::applyTheme();
  AppPages& pages = AppPages::to();
  registerPages(pages);
  HomePage home;
  home.resize(1280, 800);
  home.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
  for (int i = 0; i < pages.menuList.size(); ++i) {
    pages.currentIndex.set(i);
    QApplication::processEvents();
  }
  // The editor with a text block chosen, so that its style panel is built too.
  pages.currentIndex.set(2);
  QApplication::processEvents();
  QWidget* templates = pages.navigator(2)->top();
  auto edited = std::make_shared<Template>("t", 800, 480, 1);
  auto block = std::make_shared<TextBlock>(KeyValueForm("k", BlockType::text, "文本"), QSizeF(100, 40));
  edited->blocks.append(block);
  block->selected.set(true);
  pages.push("/template/edit", TemplateEditArguments{edited, nullptr});
  QApplication::processEvents();
  QWidget* editor = pages.navigator(2)->top();
  ASSERT_NE(editor, templates);
  pages.currentIndex.set(1);
  QApplication::processEvents();
  QWidget* list = pages.navigator(1)->top();
  pages.push("/device/search");
  QApplication::processEvents();
  auto* dialog = new ConfirmDialog(QStringLiteral("删除"), QStringLiteral("确定删除吗？"), [] {
    return []() -> QCoro::Task<bool> { co_return true; }();
  });
  dialog->show();
  QApplication::processEvents();

  ConfigStore& config = ConfigStore::to();
  const QColor before = style::rgb(style::theme().colorScheme.primary);
  config.switchThemeColor(ColorSeed::pink);
  QApplication::processEvents();
  const QColor after = style::rgb(style::theme().colorScheme.primary);
  ASSERT_NE(before.name(), after.name());

  QStringList stale;
  for (QWidget* w : QApplication::allWidgets()) {
    const QString id = QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName();
    if (mentions(w->styleSheet(), before)) stale << id + QStringLiteral(" (style)");
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull() && iconHas(b, before))
      stale << id + QStringLiteral(" (icon)");
  }
  EXPECT_EQ(stale.join(u' ').toStdString(), "");

  // Primary controls on each page now carry the new colour.
  const auto sheetOf = [](QWidget* page, const char* key) {
    auto* w = page->findChild<QWidget*>(key);
    return w ? w->styleSheet() : QString();
  };
  QWidget* search = pages.navigator(1)->top();
  EXPECT_TRUE(mentions(sheetOf(list, "addButton"), after));
  EXPECT_TRUE(mentions(sheetOf(list, "batteryButton"), after));
  EXPECT_TRUE(mentions(sheetOf(search, "scanButton"), after));
  EXPECT_TRUE(mentions(sheetOf(templates, "categoryChip"), after));
  EXPECT_TRUE(mentions(sheetOf(pages.navigator(4)->top(), "createButton"), after));
  EXPECT_TRUE(mentions(sheetOf(editor, "editorRightTabs"), after));
  EXPECT_TRUE(mentions(dialog->confirmButton()->styleSheet(), after));
  // Controls drawn from the palette under a style sheet take the new one too.
  auto* perPage = list->findChild<QWidget*>("rowsPerPage");
  ASSERT_NE(perPage, nullptr);
  EXPECT_EQ(perPage->palette().color(QPalette::ButtonText).name().toStdString(), after.name().toStdString());
  auto* battery = list->findChild<QAbstractButton*>("batteryButton");
  ASSERT_NE(battery, nullptr);
  EXPECT_TRUE(iconHas(battery, after));
  dialog->close();
}

TEST_F(ThemeSwitch, AFollowerRunsNowOnEachChangeAndNotAfterItsOwnerIsGone) {
  int runs = 0;
  auto* owner = new QWidget;
  style::followTheme(owner, [&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  ConfigStore::to().switchThemeColor(ColorSeed::teal);
  EXPECT_EQ(runs, 2);
  delete owner;
  ConfigStore::to().switchThemeColor(ColorSeed::orange);
  EXPECT_EQ(runs, 2);
}

}  // namespace
