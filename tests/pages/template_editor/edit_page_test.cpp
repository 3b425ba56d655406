// The editor page in its two forms: validation, "保存" and "另存为" with the opener's store, and the
// pops that close it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QUuid>

#include "accessibility_check.h"
#include "editor_fixture.h"
#include "editor_header.h"
#include "home_page.h"
#include "tab_navigator.h"
#include "template_edit_arguments.h"
#include "template_edit_page.h"
#include "template_routes.h"

namespace {

using Op = RecordingLoading::Op;
using Call = RecordingLoading::Call;

// What the template list hands the editor: store a copy of what it gets, list it only once stored.
struct Opener {
  // These are static because the opener functions are plain static functions with no object to
  // keep state in. They outlive a test, so reset() must run around each one.
  static inline QList<TemplatePtr> received;
  static inline QList<TemplatePtr> listed;
  static inline std::function<void()> onCall;

  // The hook runs before anything is stored, so a test can look at the state at the moment of the
  // handover. received keeps the very object passed in; listed gets a separate copy, and only
  // after save() has succeeded. A failed save becomes false, not an exception.
  static QCoro::Task<bool> storeAndList(TemplatePtr t) {
    received << t;
    if (onCall) onCall();
    TemplatePtr copy = t->copy();
    try {
      co_await copy->save();
    } catch (const std::exception&) {
      co_return false;
    }
    listed << copy;
    co_return true;
  }
  // Stays pending for the delay, which gives a test time to press again while a save is under way.
  static QCoro::Task<bool> slowly(TemplatePtr t) {
    received << t;
    co_await Scheduler::instance().delay(1000);
    co_return true;
  }
  static QCoro::Task<bool> throws(TemplatePtr t) {
    received << t;
    throw std::runtime_error("opener broke");
    // Never reached, but a co_return makes this function a coroutine. The exception is therefore
    // kept in the task and raised where it is awaited, not at the call.
    co_return true;
  }
  static void reset() {
    received.clear();
    listed.clear();
    onCall = nullptr;
  }
};

class EditPage : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Opener::reset();
  }
  void TearDown() override {
    dialogPage = nullptr;
    // The window and its pages go before the base fixture is torn down, so they do not outlive
    // what it set up.
    home.reset();
    Opener::reset();
    EditorFixture::TearDown();
  }

  static TemplatePtr named(const QString& name) {
    TemplatePtr t = blank();
    t->name.set(name);
    t->blocks.append(text(10, 10, 100, 40));
    return t;
  }

  // The program's route table and tabs, with the editor pushed on the template tab.
  TemplateEditPage* openRoute(TemplatePtr t, TemplateSaveCallback onSave = Opener::storeAndList) {
    AppPages& pages = AppPages::to();
    registerTemplatePages(pages);
    home = std::make_unique<HomePage>();
    home->resize(1080, 720);
    home->show();
    // The push lands on the current tab, so the template tab must be chosen first.
    pages.currentIndex.set(2);
    pages.push("/template/edit", TemplateEditArguments{std::move(t), std::move(onSave)});
    QApplication::processEvents();
    // Null when the top page is something else, such as the 404 page, so callers check it before
    // use.
    return dynamic_cast<TemplateEditPage*>(pages.navigator(2)->top());
  }
  TabNavigator* templateTab() const { return AppPages::to().navigator(2); }

  // The openers here complete at once, so a press has done its work when it returns.
  void press(QAbstractButton* b) {
    b->click();
    QApplication::processEvents();
  }
  bool busyShowing() const { return loading->current() && loading->current()->op == Op::show; }

  std::unique_ptr<HomePage> home;
  QPointer<TemplateEditPage> dialogPage;
};

TEST_F(EditPage, TheRouteTakesItsTemplateAndCallbackAndRefusesAnythingElse) {
  TemplatePtr t = named("会议");
  TemplateEditPage* page = openRoute(t);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(templateTab()->routeNames(), QStringList({"/template", "/template/edit"}));
  EXPECT_TRUE(page->isRouteForm());
  EXPECT_EQ(page->templ(), t);
  ASSERT_NE(page->header()->saveAsButton(), nullptr);
  EXPECT_EQ(page->header()->saveAsButton()->text(), "另存为");
  EXPECT_EQ(page->header()->saveButton()->text(), "保存");

  // A push without a template, or with an argument of another type, shows the 404 page.
  AppPages::to().push("/template/edit", TemplateEditArguments{nullptr, Opener::storeAndList});
  // A refused push still adds a page; it is recognised by the label's object name.
  EXPECT_NE(templateTab()->top()->findChild<QLabel*>("notFound"), nullptr);
  AppPages::to().push("/template/edit", QString("a template"));
  EXPECT_NE(templateTab()->top()->findChild<QLabel*>("notFound"), nullptr);
}

TEST_F(EditPage, ValidationFailsWithTheNoticeBarAndLeavesTheFailingBlockSelected) {
  struct Case {
    const char* what;
    QString name;
    QList<QString> keys;  // text blocks, in list order
    int selected;         // index of the block left selected, or -1
    QString message;
  };
  // A name or key of blanks counts as empty. When two keys are equal the first of the pair is
  // selected: for x, a, a that is index 1, not 2.
  const Case cases[] = {
      {"empty name", "  ", {"a"}, -1, "请输入模板名称"},
      {"empty key", "会议", {"a", ""}, 1, "请输入名称"},
      {"blank key", "会议", {"   ", "a"}, 0, "请输入名称"},
      {"duplicate key", "会议", {"x", "a", "a"}, 1, "名称重复,请重新输入"},
  };
  for (const Case& c : cases) {
    notices->clear();
    loading->clear();
    Opener::reset();
    TemplatePtr t = blank();
    t->name.set(c.name);
    for (const QString& key : c.keys) t->blocks.append(text(10, 10, 100, 40, key));
    for (int i = 0; i < c.keys.size(); ++i) t->blocks[i]->keyValueForm.key->set(c.keys[i]);
    // The last block starts out selected, so the cases also show that a failed validation clears
    // an earlier selection, even when the name is at fault and no block is to blame.
    t->blocks.items().last()->selected.set(true);
    TemplateEditPage page(t, Opener::storeAndList);
    press(page.header()->saveButton());

    // One notice only, as validation stops at the first failure.
    ASSERT_EQ(notices->notices().size(), 1) << c.what;
    const Notice& n = notices->notices().first();
    EXPECT_EQ(n.title, "校验失败") << c.what;
    EXPECT_EQ(n.message, c.message) << c.what;
    EXPECT_EQ(n.maxWidth, 400);
    ASSERT_TRUE(n.background);
    // 204 is 80 percent of 255.
    EXPECT_EQ(qAlpha(*n.background), 204);
    for (int i = 0; i < t->blocks.size(); ++i) EXPECT_EQ(t->blocks[i]->selected(), i == c.selected) << c.what << " " << i;
    // Validation comes before everything else in a save: on failure the opener is not called and
    // the busy ring does not appear.
    EXPECT_TRUE(Opener::received.isEmpty()) << c.what;
    EXPECT_TRUE(loading->calls().isEmpty()) << c.what;
    EXPECT_FALSE(BoxStore::templateBox().contains("t"));
  }
}

// "保存成功" only once the opener has stored; the busy ring goes, the result stays its full time.
TEST_F(EditPage, SaveSaysSavedOnlyWhenTheOpenerStored) {
  for (bool boxFails : {false, true}) {
    SCOPED_TRACE(boxFails ? "box write fails" : "box write succeeds");
    loading->clear();
    logText.clear();
    Opener::reset();
    TemplatePtr t = named("会议");
    TemplateEditPage* page = openRoute(t);
    ASSERT_NE(page, nullptr);
    // Writes begin to fail only after the page is open, so the failure falls on the save alone.
    if (boxFails) io->failFromNow();
    QList<Call> seenByOpener;
    bool loggedBeforeStore = false;
    // Takes a snapshot from inside the opener. It refers to locals of this pass, so the hook must
    // be dropped by Opener::reset() before it could be called again.
    Opener::onCall = [&] {
      seenByOpener = loading->calls();
      loggedBeforeStore = logText.contains("保存模板");
    };
    press(page->header()->saveButton());

    ASSERT_EQ(Opener::received.size(), 1);
    EXPECT_EQ(Opener::received.first(), t) << "the editor hands over its own object";
    // At the handover only the busy ring has been shown; a result this early would claim a save
    // that has not happened.
    EXPECT_EQ(seenByOpener, QList<Call>({{Op::show, "保存中..."}}));
    EXPECT_TRUE(loggedBeforeStore);
    const QString result = boxFails ? "保存失败" : "保存成功";
    // The result appears before the busy ring is dismissed, so dismissBusy must leave the result
    // alone.
    EXPECT_EQ(loading->calls(),
              QList<Call>({{Op::show, "保存中..."}, {boxFails ? Op::error : Op::success, result}, {Op::dismissBusy, {}}}));
    // The result is still there after 1900 and gone after 2100, which brackets its time on screen
    // without depending on the exact moment.
    advance(1900);
    ASSERT_TRUE(loading->current());
    EXPECT_EQ(loading->current()->text, result);
    advance(200);
    EXPECT_FALSE(loading->current());
    EXPECT_EQ(Opener::listed.size(), boxFails ? 0 : 1);
    // The opener stored a copy, but under the same id and with equal content, so an ordinary save
    // replaces the entry instead of adding one.
    if (!boxFails) EXPECT_EQ(BoxStore::templateBox().get(t->id), t->toJson());
    EXPECT_EQ(templateTab()->top(), page) << "the page stays";
    // The next pass builds a new window on the same shared AppPages, so the old one is destroyed
    // first.
    home.reset();
  }
}

TEST_F(EditPage, TheSaveLogLineHoldsTheTemplateAsJson) {
  // The quotes in the name must be escaped in the log, or the line would not parse as JSON.
  TemplatePtr t = named("会议\"一\"");
  TemplateEditPage page(t, Opener::storeAndList);
  press(page.header()->saveButton());
  const int at = logText.indexOf("保存模板");
  ASSERT_GE(at, 0);
  // The framed entry: the title line, then the JSON on a line of its own.
  const QString rest = logText.mid(at);
  const qsizetype open = rest.indexOf('{');
  // Cuts from the first brace to the end of that line, so the parse succeeds only if the whole
  // JSON stands on one line.
  const QString json = rest.mid(open, rest.indexOf('\n', open) - open).trimmed();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
  EXPECT_EQ(doc.object().value("name").toString(), "会议\"一\"");
  EXPECT_EQ(doc.object().value("blocks").toArray().size(), 1);
}

TEST_F(EditPage, SavingTwiceHandsOverTheSameObjectAndAPressWhileSavingIsIgnored) {
  TemplatePtr t = named("会议");
  TemplateEditPage page(t, Opener::slowly);
  page.header()->saveButton()->click();
  // The slow opener still holds the first save here, so this click must be dropped. Of the three
  // clicks in this test only the first and the third reach the opener.
  page.header()->saveButton()->click();
  EXPECT_TRUE(page.isSaving());
  runUntil([&] { return !page.isSaving(); });
  page.header()->saveButton()->click();
  runUntil([&] { return !page.isSaving(); });
  ASSERT_EQ(Opener::received.size(), 2);
  EXPECT_EQ(Opener::received[0], t);
  EXPECT_EQ(Opener::received[1], t);
}

TEST_F(EditPage, AnOpenerThatThrowsOrIsMissingNeverGetsSaved) {
  // A throwing opener and an empty callback must both end like a store that failed: error shown,
  // busy ring dismissed, and no exception out of the click.
  for (TemplateSaveCallback onSave : {TemplateSaveCallback(Opener::throws), TemplateSaveCallback()}) {
    loading->clear();
    TemplateEditPage page(named("会议"), onSave);
    press(page.header()->saveButton());
    EXPECT_EQ(loading->calls(), QList<Call>({{Op::show, "保存中..."}, {Op::error, "保存失败"}, {Op::dismissBusy, {}}}));
  }
}

TEST_F(EditPage, SaveAsHandsOverACopyAndClosesThePageInTheTabThatHoldsIt) {
  TemplatePtr t = named("我的模板");
  const Value before = t->toJson();
  TemplateEditPage* page = openRoute(t);
  ASSERT_NE(page, nullptr);
  // A QPointer turns null when the page is destroyed; the plain pointer must not be used after
  // that.
  QPointer<TemplateEditPage> alive = page;
  // With another tab in front, a pop aimed at the current tab would hit the wrong one. The route
  // names checked below show that only the template tab lost a page.
  AppPages::to().currentIndex.set(0);  // the operator looks at another tab meanwhile
  const qint64 now = vs->nowMs();
  press(page->header()->saveAsButton());
  runUntil([&] { return !alive; }, 100);

  ASSERT_EQ(Opener::received.size(), 1);
  const TemplatePtr copy = Opener::received.first();
  EXPECT_NE(copy, t);
  EXPECT_EQ(copy->name(), "我的模板_副本");
  EXPECT_NE(copy->id, t->id);
  EXPECT_EQ(QUuid::fromString(copy->id).version(), QUuid::Random);
  EXPECT_EQ(copy->createTime, now);
  EXPECT_EQ(copy->blocks.size(), 1);
  // The suffix, the new id and the new creation time belong to the copy alone; the snapshot taken
  // before the save shows that the original kept its own.
  EXPECT_EQ(t->toJson(), before) << "the working copy is left as it was";
  EXPECT_EQ(BoxStore::templateBox().get(copy->id).toMap().value("name").toText(), "我的模板_副本");
  EXPECT_FALSE(BoxStore::templateBox().contains(t->id));
  EXPECT_EQ(loading->calls(), QList<Call>({{Op::show, "保存中..."}, {Op::success, "保存成功"}, {Op::dismissBusy, {}}}));
  EXPECT_FALSE(alive);
  EXPECT_EQ(templateTab()->routeNames(), QStringList{"/template"});
  EXPECT_EQ(AppPages::to().navigator(0)->routeNames(), QStringList{"/main"});

  // A copy of the copy carries the suffix twice.
  EXPECT_EQ(TemplateEditSave::saveAsCopy(*copy, 5)->name(), "我的模板_副本_副本");
}

TEST_F(EditPage, SaveAsThatIsNotStoredKeepsThePageOpen) {
  TemplateEditPage* page = openRoute(named("我的模板"));
  ASSERT_NE(page, nullptr);
  io->failFromNow();
  press(page->header()->saveAsButton());
  // Closing happens after the handler has returned, so time is run on first; a pop that was merely
  // postponed would then show.
  advance(100);
  EXPECT_EQ(templateTab()->top(), page);
  EXPECT_EQ(loading->calls(), QList<Call>({{Op::show, "保存中..."}, {Op::error, "保存失败"}, {Op::dismissBusy, {}}}));
  EXPECT_TRUE(Opener::listed.isEmpty());
}

TEST_F(EditPage, TheBackControlLeavesAfterItsHandlerReturned) {
  TemplateEditPage* page = openRoute(named("会议"));
  ASSERT_NE(page, nullptr);
  QPointer<TemplateEditPage> alive = page;
  // Clicked directly rather than through press(), which would process events and could already
  // remove the page.
  page->header()->backButton()->click();
  EXPECT_TRUE(alive) << "removed under its own handler";
  runUntil([&] { return !alive; }, 100);
  EXPECT_FALSE(alive);
  EXPECT_EQ(templateTab()->routeNames(), QStringList{"/template"});
  EXPECT_FALSE(BoxStore::templateBox().contains("t")) << "nothing is stored on leaving";
}

TEST_F(EditPage, TheDialogFormEditsTheEntryTemplateInPlaceAndOffersOnlySave) {
  TemplatePtr entry = named("条目");
  // The dialog is watched through a QPointer because closing it also destroys it, as the end of
  // this test checks.
  QPointer<QDialog> dialog = TemplateEditPage::openDialog(entry, Opener::storeAndList);
  ASSERT_TRUE(dialog);
  auto* page = dialog->findChild<TemplateEditPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isRouteForm());
  EXPECT_EQ(page->header()->saveAsButton(), nullptr);
  EXPECT_EQ(dialog->size(), QSize(1080, 720));

  // The change is made on the caller's own object after the dialog opened. It reaches the opener
  // only because the page edits that object and not a copy.
  entry->blocks[0]->x.set(42);  // what a gesture would do
  press(page->header()->saveButton());
  ASSERT_EQ(Opener::received.size(), 1);
  EXPECT_EQ(Opener::received.first(), entry);
  EXPECT_EQ(Opener::received.first()->blocks[0]->x(), 42);

  page->header()->backButton()->click();
  EXPECT_TRUE(dialog);
  // As with the route form, the dialog outlives the click handler and goes a little later.
  runUntil([&] { return !dialog; }, 100);
  EXPECT_FALSE(dialog);
}

TEST_F(EditPage, EveryControlIsNamedAndReachable) {
  TemplatePtr t = named("会议");
  t->blocks.append(qr(200, 200, 100, 100));
  t->blocks.append(image(300, 50, 80, 80));
  TemplateEditPage* page = openRoute(t);
  ASSERT_NE(page, nullptr);
  // The report is text, and an empty one means no finding.
  EXPECT_EQ(a11y::report(page), "");
  // Every Tab stop of the page is a control that shows its focus, never a bare scrolling column.
  page->window()->activateWindow();
  // Activation is asynchronous and Tab focus needs an active window, so the walk over the Tab
  // stops has to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  EXPECT_EQ(a11y::tabStopsThatAreNoControl(page, page->header()->backButton()), QStringList{});
}

}  // namespace
