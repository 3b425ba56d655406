// The refresh-entry editor: a deep copy of the entry, the canvas and fields that follow each other,
// the template choice and the template editor, and "保存" / "关闭".
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "accessibility_check.h"
#include "avatar_widget.h"
#include "edit_refresh_content.h"
#include "editor_header.h"
#include "entry_card.h"
#include "template_canvas.h"
#include "template_item.h"
#include "template_edit_page.h"
#include "utils/image_util.h"
#include "store/box_loader.h"
#include "task_fixture.h"

namespace {

// The tests act as the user would: mixedTemplate supplies the blocks, edit opens the dialog
// through the entry's card, and valueFields and typeInto fill in the rows. The image hooks are
// shared by the whole process, so they are saved before each test and put back after it.
class EntryEditorTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    savedHooks = ImageUtil::hooks();
  }
  void TearDown() override {
    // A test may install lambdas that capture its local variables by reference. Those variables
    // are gone once the test body ends, so the hooks must not stay in place for the next test.
    ImageUtil::hooks() = savedHooks;
    TaskFixture::TearDown();
  }
  ImageUtil::Hooks savedHooks;
  // A template with a text, a picture, a QR code and an avatar block, in that order.
  TemplatePtr mixedTemplate() {
    // addTemplate supplies the text block at index 0, and the appended picture, QR code and avatar
    // take 1, 2 and 3. The tests address blocks by these numbers, so a new block belongs at the
    // end.
    const TemplatePtr t = addTemplate("Hall", 800, 480, {"姓名"});
    t->blocks.append(std::make_shared<ImageBlock>(QStringLiteral("assets/images/error_image.png"), QSizeF(50, 50)));
    t->blocks.append(std::make_shared<QrCodeBlock>(KeyValueForm("编号", BlockType::qrCode, "NO-1"), QSizeF(120, 120)));
    t->blocks.append(std::make_shared<AvatarBlock>(KeyValueForm("照片", BlockType::avatar, ""), QSizeF(80, 80)));
    return t;
  }
  // Opens the editor from the entry's card.
  EditRefreshContent* edit(RefreshInfoPage* page, int row) {
    page->cardFor(row)->editButton()->click();
    // The dialog is looked up only after the click has been worked through.
    settle();
    return dialog<EditRefreshContent>();
  }
  QList<QLineEdit*> valueFields(EditRefreshContent* e) {
    // Without a field table the result is an empty list. For the mixed template it holds two
    // fields, text and QR code, since the avatar row has no line edit of this name.
    return e->fieldTable() ? e->fieldTable()->findChildren<QLineEdit*>("fieldValue") : QList<QLineEdit*>();
  }
  static void typeInto(QLineEdit* field, const QString& text) {
    // Selecting everything first makes insert replace the old value instead of adding to it.
    field->selectAll();
    field->insert(text);
    emit field->textEdited(field->text());
  }
};

}  // namespace

TEST_F(EntryEditorTest, EditsGoToTheCopyTheCanvasFollowsAndCloseLeavesTheEntryAsItWas) {
  const TemplatePtr t = mixedTemplate();
  const RefreshPtr task = this->task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 64, QStringLiteral("主席台")))}, t);
  RefreshInfoPage* page = open(task);
  // A JSON snapshot is needed because the entry is a shared object: comparing pointers would not
  // reveal a change made inside it.
  const Value before = task->contents[0]->toJson();
  EditRefreshContent* e = edit(page, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->windowTitle(), QStringLiteral("编辑"));
  EXPECT_NE(e->refreshContent(), task->contents[0]);
  // The entry holds its template by pointer, so copying the entry alone would leave both on one
  // template, and typing in the editor would change the task at once.
  EXPECT_NE(e->refreshContent()->template_, task->contents[0]->template_);
  EXPECT_EQ(e->canvas()->templ(), e->refreshContent()->template_) << "the editable canvas, on the copy";
  EXPECT_EQ(e->factValue("我的名称")->text(), QStringLiteral("主席台"));
  EXPECT_EQ(e->factValue("蓝牙名称")->text(), QStringLiteral("RA_074_A"));
  EXPECT_EQ(e->factValue("设备类型")->text(), QStringLiteral("会议桌牌(7.4寸)"));
  EXPECT_TRUE(e->factValue("电量/版本")->text().startsWith(QStringLiteral("64% ")));
  EXPECT_TRUE(e->factValue("电量/版本")->text().endsWith(QStringLiteral(" v2")));
  QTextDocument hint;
  // The label holds HTML, so it is turned into plain text before its wording is compared.
  hint.setHtml(e->findChild<QLabel*>("editHint")->text());
  EXPECT_TRUE(hint.toPlainText().startsWith(QStringLiteral("提示：\u2003点击左侧模板元素"))) << "the em space is kept";

  // Rows for the text, QR and avatar blocks, in block order; no picture.
  QStringList kinds;
  // The table has other labels too, so only the four kind names are kept. "图片" is among them so
  // that a row for the picture would show up and fail the comparison.
  for (QLabel* l : e->fieldTable()->findChildren<QLabel*>())
    if (QStringList({"文本", "二维码", "头像", "图片"}).contains(l->text())) kinds << l->text();
  EXPECT_EQ(kinds, QStringList({"文本", "二维码", "头像"}));
  QList<QLineEdit*> fields = valueFields(e);
  ASSERT_EQ(fields.size(), 2);
  EXPECT_EQ(fields[1]->text(), QStringLiteral("NO-1"));
  typeInto(fields[0], QStringLiteral("张三"));
  const BlockPtr copyText = e->refreshContent()->template_->blocks.at(0);
  EXPECT_EQ(copyText->keyValueForm.value->value(), QStringLiteral("张三")) << "written as typed";
  // Checked while the editor is still open, so the task's value was never touched, rather than
  // changed and then restored by closing.
  EXPECT_EQ(task->contents[0]->template_->blocks.at(0)->keyValueForm.value->value(), QStringLiteral("?"));
  EXPECT_EQ(a11y::report(e), "");

  e->closeButton()->click();
  settle();
  EXPECT_EQ(task->contents[0]->toJson(), before);
  EXPECT_EQ(t->blocks.at(0)->keyValueForm.value->value(), QStringLiteral("?")) << "the user template never changes";
}

TEST_F(EntryEditorTest, SaveAdoptsTheCopysTemplateWithNoBlockSelectedAndStoresTheTask) {
  const RefreshPtr task = this->task(DeviceType::RA_074, {bind(device("RA_074_A", kA))}, mixedTemplate());
  RefreshInfoPage* page = open(task);
  EditRefreshContent* e = edit(page, 0);
  typeInto(valueFields(e)[0], QStringLiteral("王五"));
  // Held before saving because the entry must take over this very object, not another copy of it.
  const TemplatePtr edited = e->refreshContent()->template_;
  // Selection is a state of the editing canvas. The QR block is selected here so that the loop
  // below proves saving clears it.
  edited->blocks.at(2)->selected.set(true);
  e->saveButton()->click();
  settle();
  EXPECT_EQ(task->contents[0]->template_, edited);
  for (const BlockPtr& b : edited->blocks) EXPECT_FALSE(b->selected.value());
  // Reading the task back from the store shows that the edit was written there and not just kept
  // in memory.
  const RefreshPtr stored = Refresh::fromJson(textKeyedMap(BoxStore::refreshBox().get(task->id)));
  EXPECT_EQ(stored->contents[0]->template_->blocks.at(0)->keyValueForm.value->value(), QStringLiteral("王五"));
  EXPECT_EQ(page->cardFor(0)->templateItem()->content()->template_, edited);
}

TEST_F(EntryEditorTest, WithoutATemplateTheEditorOffersOneAndEachChangeIsAFreshCopy) {
  const TemplatePtr t = mixedTemplate();
  // The device names no known type: the picker offers the templates of the task's type.
  const RefreshPtr task = this->task(DeviceType::RA_074, {makeObservable(device("XX_1", kA))});
  RefreshInfoPage* page = open(task);
  EditRefreshContent* e = edit(page, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->chooseButton()->isVisibleTo(e));
  EXPECT_FALSE(e->changeButton()->isVisibleTo(e));
  EXPECT_TRUE(e->noFields()->isVisibleTo(e));
  EXPECT_EQ(e->noFields()->text(), QStringLiteral("暂无信息"));

  e->chooseButton()->click();
  settle();
  pickTemplate(t);
  const TemplatePtr first = e->refreshContent()->template_;
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, t);
  EXPECT_TRUE(e->changeButton()->isVisibleTo(e));
  EXPECT_EQ(valueFields(e).size(), 2);
  e->changeButton()->click();
  settle();
  pickTemplate(t);
  // Picking the same template twice must give two objects, so the second choice does not hand back
  // the first copy with whatever was done to it.
  EXPECT_NE(e->refreshContent()->template_, first);
  // The canvas has to move to the new copy as well, or it would go on showing a template the entry
  // no longer uses.
  EXPECT_EQ(e->canvas()->templ(), e->refreshContent()->template_);
  EXPECT_EQ(task->contents[0]->template_, nullptr) << "nothing reaches the entry before 保存";
}

TEST_F(EntryEditorTest, AnAvatarIsChosenIntoTheImageFolderAndDeletingItOffersTheChoiceAgain) {
  QTemporaryDir pictures;
  QImage png(8, 8, QImage::Format_ARGB32);
  png.fill(Qt::red);
  const QString source = pictures.filePath("face.png");
  // The source picture lies beside the "Image" folder, not in it, so the path check further down
  // tells a file placed in the folder from the original.
  ASSERT_TRUE(QDir(pictures.path()).mkpath("Image"));
  ASSERT_TRUE(png.save(source));
  ImageUtil::hooks().imageFolder = [&] { return std::optional<QString>(pictures.filePath("Image")); };
  std::optional<QString> answer;
  // The lambda reads answer at the time of the call. Empty stands for a cancelled choice, and
  // setting it later changes the next pick without installing the hook again.
  ImageUtil::hooks().pickImageFile = [&] { return answer; };

  const RefreshPtr task = this->task(DeviceType::RA_074, {bind(device("RA_074_A", kA))}, mixedTemplate());
  EditRefreshContent* e = edit(open(task), 0);
  // This is the observable and not its text, so each later check sees the current value.
  const ObservablePtr<QString> avatar = e->refreshContent()->template_->blocks.at(3)->keyValueForm.value;
  // Looked up on each call, because the button has to be found again after the avatar is deleted.
  auto chooser = [&] { return e->fieldTable()->findChild<QPushButton*>("chooseImageButton"); };
  ASSERT_NE(chooser(), nullptr);
  EXPECT_EQ(chooser()->text(), QStringLiteral("选择图片 "));
  chooser()->click();  // cancelled
  // Qt treats a null and an empty string as equal, so either one passes as "no picture".
  EXPECT_EQ(avatar->value(), QString());
  answer = source;
  chooser()->click();
  settle();
  EXPECT_TRUE(avatar->value().startsWith(pictures.filePath("Image"))) << avatar->value().toStdString();
  EXPECT_TRUE(QFileInfo::exists(avatar->value()));
  info_pages::AvatarWidget* shown = nullptr;
  for (QWidget* w : e->fieldTable()->findChildren<QWidget*>())
    if (auto* a = dynamic_cast<info_pages::AvatarWidget*>(w)) shown = a;
  ASSERT_NE(shown, nullptr);
  shown->deleteButton()->click();
  settle();
  EXPECT_EQ(avatar->value(), QString());
  ASSERT_NE(chooser(), nullptr);
}

TEST_F(EntryEditorTest, TheTemplateEditorsSaveBecomesTheCopysTemplateAndItsRows) {
  const RefreshPtr task = this->task(DeviceType::RA_074, {bind(device("RA_074_A", kA))}, mixedTemplate());
  EditRefreshContent* e = edit(open(task), 0);
  e->editButton()->click();
  settle();
  TemplateEditPage* editor = nullptr;
  // The template editor sits inside some window, so the children of each top-level widget are
  // searched by type. Hidden windows are passed over.
  for (QWidget* w : QApplication::topLevelWidgets())
    for (QWidget* c : w->findChildren<QWidget*>())
      if (auto* p = dynamic_cast<TemplateEditPage*>(c); p && w->isVisible()) editor = p;
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->isRouteForm());
  EXPECT_EQ(editor->templ(), e->refreshContent()->template_) << "the editor works on the copy's template";
  editor->templ()->blocks.append(
      std::make_shared<TextBlock>(KeyValueForm("职务", BlockType::text, "经理"), QSizeF(100, 40)));
  editor->header()->saveButton()->click();
  // The message appears some time after the click, and current() can be null until then, so it is
  // tested before its text is read.
  runUntil([&] { return loading->current() && loading->current()->text == QStringLiteral("保存成功"); }, 5000);
  EXPECT_EQ(loading->current()->text, QStringLiteral("保存成功"));
  settle();
  EXPECT_EQ(valueFields(e).size(), 3) << "the new block has its row";
  // The editor's copy now has five blocks and the task's template still four: saving in the
  // template editor reaches the entry editor, whose own save is a separate step.
  EXPECT_EQ(task->contents[0]->template_->blocks.size(), 4) << "still only the copy";
}
