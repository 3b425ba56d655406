// The flows of the task detail page: adding devices, choosing a template, filling entries from
// records, deleting entries; the keyboard's way through the cards; failures that never escape.
#include <QApplication>
#include <QTextDocument>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "accessibility_check.h"
#include "card_grid_view.h"
#include "entry_card.h"
#include "info_page.h"
#include "refresh_device_dialog.h"
#include "store/box_loader.h"
#include "task_fixture.h"
#include "template_grid_model.h"
#include "template_page.h"
#include "widgets/batch_bar.h"
#include "widgets/confirm_dialog.h"
#include "widgets/select_all_header.h"

namespace {

class RefreshFlowsTest : public DetailPageFixture {
 protected:
  // Reads the box and builds a fresh object from its JSON, so checks on the result show what was
  // written rather than what the task holds in memory. Its entries are new objects too: compare
  // their values, not their pointers.
  RefreshPtr stored(const RefreshPtr& t) const { return Refresh::fromJson(textKeyedMap(BoxStore::refreshBox().get(t->id))); }
  // The id serves as the title as well. The time matters to callers: the picker lists newer
  // records first, and that order decides which entry a record fills.
  InfoPtr record(const QString& id, qint64 time, QList<TypeKeyValue> fields) {
    Info::Fields f;
    f.id = id;
    f.title = id;
    f.createTime = time;
    f.typeKeyValues = std::move(fields);
    auto r = std::make_shared<Info>(std::move(f));
    runVoid(r->save());
    return r;
  }
  // Ticks the records (by id) in the open record picker and presses "确定" (or closes it).
  void pickRecords(const QStringList& ids, bool confirm = true) {
    // A closed dialog may still be among the top-level widgets, so only a visible one counts.
    QDialog* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("infoPickerDialog") && w->isVisible()) d = static_cast<QDialog*>(w);
    // A failed ASSERT returns from this helper alone; the calling test goes on with whatever state
    // it has.
    ASSERT_NE(d, nullptr) << "no record picker open";
    info_pages::InfoPage* infoPage = nullptr;  // no meta-object of its own: findChild cannot tell it
    for (QWidget* w : d->findChildren<QWidget*>())
      if (auto* p = dynamic_cast<info_pages::InfoPage*>(w)) infoPage = p;
    ASSERT_NE(infoPage, nullptr);
    // The rows are copied before any tick is set, so the loop does not depend on what ticking does
    // to the state's own list. An id that is not shown is passed over without a failure.
    const QList<InfoPtr> shown = infoPage->state()->shown();
    for (const QString& id : ids)
      for (const InfoPtr& r : shown)
        if (r->id == id) infoPage->state()->setTicked(r, true);
    // Copied before the click, because the dialog and its label may be gone once settle() returns.
    counterText = d->findChild<QLabel*>("infoCounter")->text();
    d->findChild<QPushButton*>(confirm ? "confirmButton" : "closeButton")->click();
    settle();
  }
  // Gives the value of the first block whose key matches, or a null string when no block has that
  // key. The entry must have a template, since it is dereferenced unchecked.
  QString valueOf(const RefreshContentPtr& e, const QString& key) const {
    for (const BlockPtr& b : e->template_->blocks)
      if (b->keyValueForm.key->value() == key) return b->keyValueForm.value->value();
    return {};
  }
  // The QPointer turns null when the dialog is destroyed, which is what the wait looks for; a raw
  // pointer could not tell. The cast is unchecked, so d must be an existing ConfirmDialog.
  void confirm(QDialog* d) {
    QPointer<QDialog> alive(d);
    static_cast<ConfirmDialog*>(d)->confirmButton()->click();
    runUntil([&] { return !alive; }, 1000);
    settle();
  }

  // The counter's raw text from the last pickRecords() call. It may hold markup, so the reader
  // parses it as HTML before comparing.
  QString counterText;
};

}  // namespace

TEST_F(RefreshFlowsTest, DevicesAreAddedFromBothPickersOnceWithoutTemplateAndStored) {
  const BleDevicePtr a = bind(device("RA_074_A", kA, 50));
  const BleDevicePtr b = bind(device("RA_074_B", kB, 60));
  // Bound, but of another type than the task, so the picker must leave it out. With A already an
  // entry, B is the one device left to offer.
  bind(device("RD_026_L", kC, 70));
  const RefreshPtr t = task(DeviceType::RA_074, {a});
  show(t);

  page->addBoundButton()->click();
  settle();
  auto* picker = dialog<DevicePicker::Dialog>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->windowTitle(), QStringLiteral("添加我的设备"));
  QStringList listed;
  for (const BleDevicePtr& d : static_cast<DevicePage*>(picker->page())->rows().rows()) listed << d->value().deviceId();
  EXPECT_EQ(listed, QStringList({"A4C138F01102"}));
  // Confirming with nothing ticked shows a message and adds nothing; the choice is then made
  // without pressing the add button again.
  picker->confirm();
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择设备"));
  pickDevices({"A4C138F01102"});
  ASSERT_EQ(t->contents.size(), 2);
  // The entry shares the bound device object itself, so this compares pointers. That is also why
  // the picker's tick has to be cleared afterwards: it sits on the shared device.
  EXPECT_EQ(t->contents[1]->bleDevice, b);
  EXPECT_EQ(t->contents[1]->template_, nullptr);
  EXPECT_EQ(stored(t)->contents.size(), 2);
  EXPECT_FALSE(b->value().isSelected);
  EXPECT_EQ(page->cardFor(1)->chooseTemplateButton()->isVisibleTo(page), true);

  // A scan: the list starts empty, and what comes is kept as the task's own device object.
  ble->devices.append(std::make_shared<BleDevice>(device("RA_074_old", 0xB00000000001ULL)));
  page->addScanButton()->click();
  settle();
  ASSERT_NE(dialog<DevicePicker::Dialog>(), nullptr);
  // The device put in before the click is gone, so results of an earlier scan are not offered. The
  // next one is appended while the picker is open and must show up in it.
  EXPECT_TRUE(ble->devices.isEmpty());
  auto scanned = std::make_shared<BleDevice>(device("RA_074_S", 0xB00000000002ULL, 33));
  ble->devices.append(scanned);
  settle();
  pickDevices({"B00000000002"});
  ASSERT_EQ(t->contents.size(), 3);
  EXPECT_EQ(t->contents[2]->bleDevice->value().deviceId(), QStringLiteral("B00000000002"));
  EXPECT_EQ(stored(t)->contents[2]->bleDevice->value().advertisement.name, QStringLiteral("RA_074_S"));
}

TEST_F(RefreshFlowsTest, ATemplateGoesToEntriesOfOneTypeEachAsItsOwnCopy) {
  const TemplatePtr card = addTemplate("Hall", 800, 480, {"姓名"});
  addTemplate("Label", 296, 152);
  // Entries 0 and 1 share a type, entry 2 has another and entry 3 has a name that fits no known
  // type. The calls below pick from these by index.
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA)), bind(device("RA_074_B", kB)),
                                                 makeObservable(device("RD_026_C", kC)), makeObservable(device("XX_9", 0xB1ULL))});
  show(t);
  runVoid(page->selectTemplate({t->contents[0], t->contents[2]}));
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择相同类型设备，不支持多种设备同时选择一种模板"));
  runVoid(page->selectTemplate({}));
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择设备"));
  // Both refusals come before a picker is opened: mixed types and an empty selection end the flow
  // with a message.
  EXPECT_EQ(dialog<TemplatePickerDialog>(), nullptr);

  // Started without runVoid(), unlike the refused calls: this flow goes on only after a choice in
  // the picker, so the test must get control back while it is still open.
  page->selectTemplate({t->contents[0], t->contents[1]});
  settle();
  auto* picker = dialog<TemplatePickerDialog>();
  ASSERT_NE(picker, nullptr);
  picker->confirm();
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择模板"));
  pickTemplate(card);
  ASSERT_NE(t->contents[0]->template_, nullptr);
  // Each entry needs a copy of its own, and neither may be the template from the list. With a
  // shared one, the text written to entry 0 below would also appear in entry 1, which must keep
  // its "?".
  EXPECT_NE(t->contents[0]->template_, t->contents[1]->template_);
  EXPECT_NE(t->contents[0]->template_, card);
  EXPECT_FALSE(card->checked.value()) << "ticks cleared after the dialog";
  t->contents[0]->template_->blocks.at(0)->keyValueForm.value->set("张三");
  EXPECT_EQ(t->contents[1]->template_->blocks.at(0)->keyValueForm.value->value(), QStringLiteral("?"));
  EXPECT_NE(stored(t)->contents[1]->template_, nullptr);
  EXPECT_NE(page->cardFor(0)->templateItem(), nullptr);

  // An entry whose device names no known type: the picker offers the task's type.
  page->selectTemplate({t->contents[3]});
  settle();
  picker = dialog<TemplatePickerDialog>();
  ASSERT_NE(picker, nullptr);
  for (const TemplatePtr& listed : picker->page()->model()->listed()) EXPECT_EQ(listed->width, 800);
  // The loop above passes on an empty list as well, so this shows that templates were in fact
  // offered. The 296 wide label must not be among them.
  EXPECT_FALSE(picker->page()->model()->listed().isEmpty());
  pickTemplate(card);
  EXPECT_NE(t->contents[3]->template_, nullptr);
}

TEST_F(RefreshFlowsTest, RecordIFillsEntryIAndOnlyAFilledEntryIsSaidToBeSynchronised) {
  const TemplatePtr card = addTemplate("Hall", 800, 480, {"姓名"});
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA)), bind(device("RA_074_B", kB)),
                                                 bind(device("RA_074_C", kC))},
                            card);
  // Shown newest first, the records stand as r-none, r-new, r-old. The test ticks r-old before
  // r-new, yet entry 0 must get 张三 from r-new: the order shown decides, not the order of ticking.
  record("r-old", 1000, {TypeKeyValue("姓名", BlockType::text, "李四")});
  record("r-new", 2000, {TypeKeyValue("姓名", BlockType::text, "张三")});
  // Its key 部门 matches no block of the template, which has only 姓名, so this record can be chosen
  // but fills nothing.
  record("r-none", 3000, {TypeKeyValue("部门", BlockType::text, "研发")});
  show(t);

  // Three entries, two records (shown newest first): entries 1 and 2 filled, entry 3 unchanged.
  page->selectInfo(t->contents);
  settle();
  pickRecords({"r-old", "r-new"});
  // What the counter shows, its leading em space included.
  QTextDocument shownCounter;
  shownCounter.setHtml(counterText);
  EXPECT_EQ(shownCounter.toPlainText(), QStringLiteral("\u2003当前选中设备 3 个，选中信息 2 个"));
  EXPECT_EQ(valueOf(t->contents[0], "姓名"), QStringLiteral("张三"));
  EXPECT_EQ(valueOf(t->contents[1], "姓名"), QStringLiteral("李四"));
  EXPECT_EQ(valueOf(t->contents[2], "姓名"), QStringLiteral("?"));
  // Two entries were filled and two toasts are expected; the third entry, left without a record,
  // must not add one.
  EXPECT_EQ(callsOf(RecordingLoading::Op::toast).size(), 2);
  EXPECT_EQ(callsOf(RecordingLoading::Op::toast).last().text, QStringLiteral("信息同步成功"));
  EXPECT_EQ(valueOf(stored(t)->contents[1], "姓名"), QStringLiteral("李四"));

  // A record whose fields match no block: nothing was synchronised, and the toast says so.
  loading->clear();
  page->selectInfo({t->contents[2]});
  settle();
  pickRecords({"r-none"});
  // Compares the whole list of toasts, so an additional success message would fail too. This
  // relies on the clear() above, which drops the two toasts of the first round.
  EXPECT_EQ(callsOf(RecordingLoading::Op::toast), (QList<RecordingLoading::Call>{{RecordingLoading::Op::toast, "没有与模板匹配的信息"}}));
  EXPECT_EQ(valueOf(t->contents[2], "姓名"), QStringLiteral("?"));

  // No record ticked: nothing is filled, and the dialog still closes.
  loading->clear();
  page->selectInfo({t->contents[2]});
  settle();
  // The empty list ticks nothing, but "确定" is still pressed, so this takes the confirm path and
  // not the close button.
  pickRecords({});
  EXPECT_TRUE(callsOf(RecordingLoading::Op::toast).isEmpty());
  EXPECT_EQ(valueOf(t->contents[2], "姓名"), QStringLiteral("?"));
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "infoPickerDialog" && w->isVisible());

  runVoid(page->selectInfo({}));
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择设备"));
}

TEST_F(RefreshFlowsTest, DeletingWaitsForTheStoreAndPutsEverythingBackWhenItFails) {
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA, 50, QStringLiteral("甲"))),
                                                 bind(device("RA_074_B", kB, 50, QStringLiteral("乙"))),
                                                 bind(device("RA_074_C", kC, 50, QStringLiteral("丙")))});
  RefreshLog l;
  l.id = "log-a";
  // The log is tied to entry 甲 by id alone. Deleting that entry later must leave the log in the
  // engine's list.
  engine->refreshLogs.append(makeObservable(std::move(l)));
  t->contents[0]->refreshLogId = "log-a";
  show(t);
  t->contents[0]->checked.set(true);
  t->contents[2]->checked.set(true);
  page->setKeyword("甲");  // 丙 hidden, still ticked

  // Switched on after the page has opened, so the writes made during the set-up still succeed and
  // the deletion is what meets the failure.
  io->failFromNow();
  page->bar()->button("deleteAction")->click();
  settle();
  auto* d = dialog<ConfirmDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("删除设备"));
  confirm(d);
  EXPECT_EQ(t->contents.size(), 3) << "the entries come back";
  // The search survives the failed deletion: three entries are back, but 甲 is still the one that
  // matches.
  EXPECT_EQ(page->visibleContents().size(), 1);
  EXPECT_EQ(loading->calls().first(), (RecordingLoading::Call{RecordingLoading::Op::show, "删除中..."}));
  ASSERT_TRUE(loading->current());
  EXPECT_EQ(loading->current()->text, QStringLiteral("删除失败"));
  // The failure message replaces the progress message. Whatever closes the progress message must
  // not take the failure message with it, so it is looked at again after a wait.
  advance(1900);
  ASSERT_TRUE(loading->current()) << "shown for its whole time";
  EXPECT_EQ(loading->current()->text, QStringLiteral("删除失败"));

  io->heal();
  // Nothing is ticked again here. The failed attempt must have kept the ticks on 甲 and 丙, or this
  // second one would not leave 乙 alone.
  page->openDeleteDialog();
  settle();
  confirm(dialog<ConfirmDialog>());
  ASSERT_EQ(t->contents.size(), 1);
  EXPECT_EQ(t->contents[0]->bleDevice->value().myName(), QStringLiteral("乙")) << "hidden ticked entries go too";
  EXPECT_EQ(stored(t)->contents.size(), 1);
  EXPECT_EQ(engine->refreshLogs.size(), 1) << "their logs stay";
  EXPECT_EQ(page->body()->currentIndex(), 0) << "nothing left matches 甲";
}

TEST_F(RefreshFlowsTest, TheKeyboardWalksTheCardsInReadingOrderBringingEachIntoView) {
  QList<BleDevicePtr> devices;
  // The number is padded to two digits, giving RA_074_00 to RA_074_13, and the addresses count up
  // from kA, so each entry is a distinct device.
  for (int i = 0; i < 14; ++i) devices << bind(device(QStringLiteral("RA_074_%1").arg(i, 2, 10, QLatin1Char('0')), kA + i));
  const RefreshPtr t = task(DeviceType::RA_074, devices, addTemplate("Hall", 800, 480));
  // One card without a template, so the walk also crosses a card whose content differs from its
  // neighbours'.
  t->contents[1]->template_.reset();
  show(t);
  navigator->activateWindow();
  // Keyboard focus needs an active window. Without it QApplication::focusWidget() may be null, and
  // the key clicks below would have no target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
  EXPECT_EQ(a11y::report(page), "");
  page->header()->box()->setFocus();
  QList<int> rows;
  // The limit of 86 Tab presses makes a focus order that never reaches the last card end in a
  // failed comparison instead of an endless loop.
  for (int i = 0; i < 14 * 6 + 2; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const int row = page->grid()->rowOf(QApplication::focusWidget());
    // Several stops in one card count once, and a negative row means focus is outside the grid.
    // Coming back to an earlier card is recorded again: 0, 1, 0 would not equal the expected list.
    if (row >= 0 && (rows.isEmpty() || rows.last() != row)) rows << row;
    if (row == 13) break;
  }
  QList<int> expected;
  for (int i = 0; i < 14; ++i) expected << i;
  EXPECT_EQ(rows, expected);
  EXPECT_GT(page->grid()->verticalScrollBar()->value(), 0) << "the last cards were scrolled into view";
  // Space ticks the card's box like a click.
  QWidget* tick = page->cardFor(13)->tick();
  tick->setFocus();
  QTest::keyClick(tick, Qt::Key_Space);
  EXPECT_TRUE(t->contents[13]->checked.value());
  // Back again with Shift+Tab crosses into the card before.
  page->cardFor(13)->focusOrder().first()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(page->grid()->rowOf(QApplication::focusWidget()), 12);
}

TEST_F(RefreshFlowsTest, AFlowThatFailsIsLoggedAndNeverReachesTheEventLoop) {
  const RefreshPtr t = task(DeviceType::RA_074, {bind(device("RA_074_A", kA))}, addTemplate("Hall", 800, 480));
  show(t);
  page->selectAllVisible(true);
  page->refreshDevice();
  settle();
  auto* d = dialog<RefreshDeviceDialog>();
  ASSERT_NE(d, nullptr);
  // A face is chosen first, because without one the button would stop at its "请选择刷新面" message and
  // the missing service would not be reached.
  d->faceButtons()[0]->click();
  // The engine is gone (as after a failed start-up): the flow reports it and the dialog stays.
  Registry::instance().remove<RefreshLogsService>();
  EXPECT_NO_THROW(d->executeButton()->click());
  EXPECT_TRUE(logText.contains("refresh batch error")) << logText.toStdString();
  EXPECT_TRUE(d->isVisible());
  // A template picker without the template service: logged, nothing shown, nothing thrown.
  Registry::instance().remove<TemplateService>();
  // Here runVoid() can be used with valid entries: no picker opens, so the flow ends by itself.
  EXPECT_NO_THROW(runVoid(page->selectTemplate(t->contents)));
  EXPECT_TRUE(logText.contains("select template error")) << logText.toStdString();
}
