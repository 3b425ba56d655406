// Changing records: the star, the single and batch deletions, the batch favourites and the move,
// each with a box write that fails on demand; the side editor's copy; the add dialog; folder deletion.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "add_info_dialog.h"
#include "avatar_widget.h"
#include "end_drawer.h"
#include "global_back.h"
#include "info_actions.h"
#include "info_fixture.h"
#include "widgets/move_folder_dialog.h"
#include "utils/image_util.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/folder_column.h"

namespace {

using info_pages::InfoCard;

class InfoEditingTest : public InfoFixture {
 protected:
  void putThree() {
    storeFolder("A", "甲组", 1000);
    storeFolder("B", "乙组", 2000);
    storeFolder("C", "丙组", 3000);
    store(record("1", "甲", 3000, "A", false, {TypeKeyValue("姓名", BlockType::text, "张三")}));
    store(record("2", "乙", 2000, "B"));
    store(record("3", "丙", 1000, {}, true));
  }
  // The record as the box holds it now.
  InfoPtr stored(const QString& id) {
    const Value* v = BoxStore::infoBox().find(id);
    return v ? Info::fromJson(v->toMap()) : nullptr;
  }
  void tickAll() {
    for (const InfoPtr& i : state().shown()) state().setTicked(i, true);
  }
  void confirm(QDialog* d) {
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton*>("confirmButton")->click();
    runUntil([] { return false; }, 100);
  }
};

TEST_F(InfoEditingTest, BatchActionsChangeMemoryOnlyAfterTheirWritesSucceed) {
  putThree();
  open();
  tickAll();
  const QList<InfoPtr> ticked = state().tickedShown();
  BatchBar* bar = page->batchBar();

  struct Step {
    const char* button;
    const char* failure;
    const char* success;
    Op successOp;
  };
  const Step steps[] = {{"batchFavorite", "收藏失败", "收藏成功", Op::toast},
                        {"batchUnfavorite", "取消收藏失败", "取消收藏成功", Op::toast}};
  for (const Step& s : steps) {
    const bool favorite = QString::fromUtf8(s.button) == "batchFavorite";
    io->failFromNow();
    bar->button(s.button)->click();
    EXPECT_TRUE(hasCall(Op::error, s.failure)) << s.button;
    EXPECT_FALSE(hasCall(s.successOp, s.success)) << s.button;
    // Nothing changed, in memory or in the box.
    EXPECT_EQ(ticked[0]->isFavorite(), !favorite) << s.button;
    EXPECT_EQ(stored("1")->isFavorite(), !favorite) << s.button;
    io->heal();
    bar->button(s.button)->click();
    EXPECT_TRUE(hasCall(s.successOp, s.success)) << s.button;
    for (const InfoPtr& i : ticked) {
      EXPECT_EQ(i->isFavorite(), favorite) << s.button;
      EXPECT_EQ(stored(i->id)->isFavorite(), favorite) << s.button;
    }
    EXPECT_EQ(page->folderColumn()->subtitle("2"), favorite ? QStringLiteral("3个信息") : QStringLiteral("0个信息"));
  }

  // Move: a failed write moves nothing and says "移动失败".
  bar->button("batchMove")->click();
  auto* move = dialog<MoveFolderDialog>("moveFolderDialog");
  ASSERT_NE(move, nullptr);
  move->clickRow(0);  // 丙组, the newest
  io->failFromNow();
  EXPECT_TRUE(runVoid(move->confirm()));
  EXPECT_TRUE(hasCall(Op::error, "移动失败"));
  EXPECT_EQ(ticked[0]->folderId(), std::optional<QString>("A"));
  EXPECT_EQ(stored("2")->folderId(), std::optional<QString>("B"));
  // The error stays for its display time: the end of the flow closed only the busy ring.
  ASSERT_TRUE(loading->current().has_value());
  EXPECT_EQ(loading->current()->text, QStringLiteral("移动失败"));
  io->heal();

  // Delete: the same, then all three go at once.
  bar->button("batchDelete")->click();
  io->failFromNow();
  confirm(dialog("batchDeleteDialog"));
  EXPECT_TRUE(hasCall(Op::error, "删除失败"));
  EXPECT_EQ(state().infos.size(), 3);
  EXPECT_EQ(BoxStore::infoBox().length(), 3);
  io->heal();
  bar->button("batchDelete")->click();
  confirm(dialog("batchDeleteDialog"));
  EXPECT_TRUE(hasCall(Op::success, "删除成功"));
  EXPECT_EQ(state().infos.size(), 0);
  EXPECT_EQ(BoxStore::infoBox().length(), 0);
}

TEST_F(InfoEditingTest, MoveDialogFilesTheRecordsOrTakesThemOut) {
  putThree();
  open();
  // A record in the third folder opens the dialog on it.
  InfoPtr first = state().shown()[0];
  page->cardFor(0)->menu()->actions()[1]->trigger();
  auto* move = dialog<MoveFolderDialog>("moveFolderDialog");
  ASSERT_NE(move, nullptr);
  ASSERT_EQ(move->folders().size(), 3);
  EXPECT_EQ(move->chosen(), 2);
  EXPECT_EQ(move->folders()[2].id, QStringLiteral("A"));
  move->clickRow(1);
  EXPECT_TRUE(runVoid(move->confirm()));
  EXPECT_EQ(first->folderId(), std::optional<QString>("B"));
  EXPECT_EQ(stored("1")->folderId(), std::optional<QString>("B"));
  EXPECT_TRUE(hasCall(Op::show, "移动中..."));
  EXPECT_TRUE(hasCall(Op::success, "移动成功"));
  // Under "乙组" the moved record shows, and the counts follow.
  page->folderColumn()->select("B");
  EXPECT_EQ(shownTitles(), (QStringList{"甲", "乙"}));
  EXPECT_EQ(page->folderColumn()->subtitle("A"), QStringLiteral("0个信息"));
  // A cleared choice takes the record out of every folder.
  page->openMoveDialog({first});
  move = dialog<MoveFolderDialog>("moveFolderDialog");
  EXPECT_EQ(move->chosen(), 1);
  move->clickRadio(1);
  EXPECT_TRUE(runVoid(move->confirm()));
  EXPECT_EQ(first->folderId(), std::nullopt);
  EXPECT_EQ(stored("1")->folderId(), std::nullopt);
  EXPECT_EQ(shownTitles(), (QStringList{"乙"}));
  // Without information folders "确定" only closes; template folders are never offered.
  for (const char* id : {"A", "B", "C"}) BoxStore::folderBox().remove(QString::fromLatin1(id));
  storeFolder("T", "模板夹", 9000, FolderType::template_);
  page->openMoveDialog({first});
  move = dialog<MoveFolderDialog>("moveFolderDialog");
  EXPECT_TRUE(move->folders().isEmpty());
  loading->clear();
  EXPECT_TRUE(runVoid(move->confirm()));
  EXPECT_TRUE(loading->calls().isEmpty());
  runUntil([] { return false; }, 50);
  EXPECT_EQ(dialog("moveFolderDialog"), nullptr);
}

TEST_F(InfoEditingTest, StarAndSingleDeleteReportFailuresAndKeepTheRecord) {
  putThree();
  open();
  InfoPtr first = state().shown()[0];
  io->failFromNow();
  page->cardFor(0)->star()->click();
  EXPECT_FALSE(first->isFavorite());  // put back
  EXPECT_TRUE(hasCall(Op::error, "收藏失败"));
  EXPECT_EQ(page->folderColumn()->subtitle("2"), QStringLiteral("1个信息"));
  io->heal();
  page->cardFor(0)->star()->click();
  EXPECT_TRUE(first->isFavorite());
  EXPECT_TRUE(hasCall(Op::toast, "已收藏"));
  EXPECT_TRUE(stored("1")->isFavorite());
  EXPECT_EQ(page->folderColumn()->subtitle("2"), QStringLiteral("2个信息"));

  page->cardFor(0)->menu()->actions()[3]->trigger();
  io->failFromNow();
  confirm(dialog("deleteInfoDialog"));
  EXPECT_TRUE(hasCall(Op::error, "删除失败"));
  EXPECT_EQ(shownTitles(), (QStringList{"甲", "乙", "丙"}));
  EXPECT_EQ(dialog("deleteInfoDialog"), nullptr);  // closed all the same

  // A folder whose deletion fails says so and stays.
  QDialog* d = page->folderColumn()->openDeleteDialog(Folder{"A", "甲组", FolderType::info, 1000});
  d->findChild<QPushButton*>("confirmButton")->click();
  runUntil([] { return false; }, 50);
  EXPECT_TRUE(loading->calls().count(RecordingLoading::Call{Op::error, "删除失败"}) == 2);
  EXPECT_TRUE(BoxStore::folderBox().contains("A"));
  EXPECT_EQ(page->folderColumn()->rows().size(), 5);
}

TEST_F(InfoEditingTest, TheSideEditorEditsACopyUntilItIsSaved) {
  putThree();
  open();
  InfoPtr listed = state().shown()[0];
  page->cardFor(0)->menu()->actions()[0]->trigger();
  info_pages::EndDrawer* drawer = page->drawer();
  ASSERT_TRUE(page->isDrawerOpen());
  ASSERT_NE(drawer->edited(), listed);
  EXPECT_EQ(drawer->titleField()->text(), QStringLiteral("甲"));
  // New field objects: typing changes the copy only.
  drawer->titleField()->setText("甲改");
  drawer->fieldTable()->findChild<QLineEdit*>("fieldValue")->setText("李四");
  EXPECT_EQ(listed->title(), QStringLiteral("甲"));
  EXPECT_EQ(listed->typeKeyValues[0].value->value(), QStringLiteral("张三"));
  EXPECT_NE(drawer->edited()->typeKeyValues[0].value, listed->typeKeyValues[0].value);
  // Closing without saving (here by Escape from the field, past the shell's global back) changes
  // nothing, and the next opening starts from the record.
  GlobalBack back(nullptr);
  qApp->installEventFilter(&back);
  QTest::keyClick(drawer->fieldTable()->findChild<QLineEdit*>("fieldValue"), Qt::Key_Escape);
  EXPECT_FALSE(page->isDrawerOpen());
  page->openDrawer(listed);
  EXPECT_EQ(drawer->titleField()->text(), QStringLiteral("甲"));

  // A failed save keeps the drawer open and the record as it was.
  drawer->titleField()->setText("甲改");
  io->failFromNow();
  EXPECT_EQ(finish(drawer->save()), false);
  EXPECT_TRUE(hasCall(Op::error, "保存失败"));
  EXPECT_TRUE(page->isDrawerOpen());
  EXPECT_EQ(listed->title(), QStringLiteral("甲"));
  io->heal();
  EXPECT_EQ(finish(drawer->save()), true);
  EXPECT_FALSE(page->isDrawerOpen());
  EXPECT_EQ(listed->title(), QStringLiteral("甲改"));
  EXPECT_EQ(stored("1")->title(), QStringLiteral("甲改"));
  EXPECT_EQ(stored("1")->createTime, 3000);  // an existing record keeps its time and place
  EXPECT_EQ(shownTitles(), (QStringList{"甲改", "乙", "丙"}));
  page->searchField()->setText("改");  // the search sees the stored title
  EXPECT_EQ(shownTitles(), (QStringList{"甲改"}));
  page->searchField()->clear();

  // Empty title and description are refused with their messages.
  page->openDrawer(listed);
  drawer->titleField()->clear();
  drawer->descriptionField()->clear();
  EXPECT_EQ(finish(drawer->save()), false);
  EXPECT_EQ(drawer->titleError()->text(), QStringLiteral("请输入标题"));
  EXPECT_EQ(drawer->descriptionError()->text(), QStringLiteral("请输入描述"));
}

TEST_F(InfoEditingTest, FieldKindsInTheSideEditor) {
  putThree();
  open();
  page->openDrawer(state().shown()[0]);
  info_pages::EndDrawer* drawer = page->drawer();
  // "添加" appends an empty text field; it may be saved as it is.
  drawer->addButton()->click();
  runUntil([] { return false; }, 10);
  ASSERT_EQ(drawer->edited()->typeKeyValues.size(), 2);
  // Text to avatar: the value is emptied and "选择图片 " offered.
  QComboBox* kind = drawer->fieldTable()->findChildren<QComboBox*>("fieldKind").first();
  EXPECT_EQ(kind->count(), 3);
  // A wheel turned over it to scroll the drawer changes nothing.
  QWheelEvent wheel(QPointF(5, 5), kind->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(kind, &wheel);
  EXPECT_EQ(drawer->edited()->typeKeyValues[0].type->value(), BlockType::text);
  EXPECT_EQ(drawer->edited()->typeKeyValues[0].value->value(), QStringLiteral("张三"));
  kind->setCurrentIndex(2);
  emit kind->activated(2);
  runUntil([] { return false; }, 10);
  const TypeKeyValue& field = drawer->edited()->typeKeyValues[0];
  EXPECT_EQ(field.type->value(), BlockType::avatar);
  EXPECT_EQ(field.value->value(), QString());
  auto pick = [&]() { return drawer->fieldTable()->findChild<QPushButton*>("choosePicture"); };
  ASSERT_NE(pick(), nullptr);
  EXPECT_EQ(pick()->text(), QStringLiteral("选择图片 "));
  // A chosen picture is copied into the image folder and shown; "删除" brings the button back.
  const QString picture = dir.filePath("face.png");
  QImage(8, 8, QImage::Format_RGB32).save(picture);
  ImageUtil::hooks().imageFolder = [this] { return std::optional<QString>(dir.filePath("images")); };
  ImageUtil::hooks().pickImageFile = [picture] { return std::optional<QString>(picture); };
  pick()->click();
  runUntil([] { return false; }, 10);
  EXPECT_TRUE(field.value->value().startsWith(dir.filePath("images")));
  auto* avatar = static_cast<info_pages::AvatarWidget*>(drawer->fieldTable()->findChild<QWidget*>("avatarWidget"));
  ASSERT_NE(avatar, nullptr);
  EXPECT_TRUE(avatar->hasPicture());
  // Its compact buttons stay compact when the theme colour changes and restyles them.
  const int previewWidth = avatar->previewButton()->sizeHint().width();
  ConfigStore::to().switchThemeColor(ColorSeed::pink);
  EXPECT_EQ(avatar->previewButton()->sizeHint().width(), previewWidth);
  avatar->deleteButton()->click();
  runUntil([] { return false; }, 10);
  EXPECT_EQ(field.value->value(), QString());
  EXPECT_NE(pick(), nullptr);
  ImageUtil::hooks() = {};

  EXPECT_EQ(finish(drawer->save()), true);
  const InfoPtr saved = stored("1");
  ASSERT_EQ(saved->typeKeyValues.size(), 2);
  EXPECT_EQ(saved->typeKeyValues[0].type->value(), BlockType::avatar);
  EXPECT_EQ(saved->typeKeyValues[1].key->value(), QString());
}

TEST_F(InfoEditingTest, AddDialogPreparesTheRecordForTheChosenFolder) {
  putThree();
  open();
  const auto presets = info_pages::AddInfoDialog::makePresets();
  ASSERT_EQ(presets.size(), 2);
  EXPECT_EQ(presets[0].name, QStringLiteral("详细信息版"));
  EXPECT_EQ(presets[0].record->typeKeyValues.size(), 11);
  EXPECT_EQ(presets[0].record->typeKeyValues[1].type->value(), BlockType::qrCode);
  EXPECT_EQ(presets[0].record->typeKeyValues[2].value->value(), QString());
  EXPECT_EQ(presets[1].record->typeKeyValues.size(), 4);

  struct Case {
    QString row;
    std::optional<QString> folder;
    bool favorite;
    bool byEnter;  // Enter in the description field confirms like "确定"
  };
  const Case cases[] = {
      {"1", std::nullopt, false, false}, {"2", std::nullopt, true, true}, {"B", QString("B"), false, false}};
  int n = 0;
  for (const Case& k : cases) {
    page->folderColumn()->select(k.row);
    auto* add = static_cast<info_pages::AddInfoDialog*>(page->openAddDialog());
    // An empty title keeps the dialog open with its message.
    const int height = add->height();
    EXPECT_FALSE(add->confirm());
    EXPECT_EQ(add->titleError()->text(), QStringLiteral("请输入标题"));
    QApplication::processEvents();
    EXPECT_GT(add->height(), height);
    add->choosePreset(1);
    add->titleField()->setText(QStringLiteral("新%1").arg(n));
    add->descriptionField()->setText("说明");
    QApplication::processEvents();
    // The messages gone, the dialog takes its first height again instead of stretching its cards.
    EXPECT_EQ(add->height(), height);
    const InfoPtr prepared = add->presets()[1].record;
    if (k.byEnter)
      QTest::keyClick(add->descriptionField(), Qt::Key_Return);
    else
      EXPECT_TRUE(add->confirm());
    // Nothing is stored before the side editor saves; it edits a copy of the prepared record.
    EXPECT_EQ(state().endDrawerInfo(), prepared);
    EXPECT_FALSE(BoxStore::infoBox().contains(prepared->id));
    ASSERT_TRUE(page->isDrawerOpen());
    EXPECT_EQ(page->drawer()->edited()->id, prepared->id);
    vs->advance(1000);
    EXPECT_EQ(finish(page->drawer()->save()), true);
    const InfoPtr saved = stored(prepared->id);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->folderId(), k.folder) << k.row.toStdString();
    EXPECT_EQ(saved->isFavorite(), k.favorite) << k.row.toStdString();
    EXPECT_EQ(saved->typeKeyValues.size(), 4);
    // Created now: the same time as listed, and first in the list.
    EXPECT_EQ(saved->createTime, vs->clock().nowMs());
    EXPECT_EQ(state().infos[0]->id, prepared->id);
    EXPECT_EQ(state().infos[0]->createTime, saved->createTime);
    ++n;
  }
}

}  // namespace
