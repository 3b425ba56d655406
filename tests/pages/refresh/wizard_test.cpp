// The creation wizard: the default name, the rules of "下一步", the template and device steps, and
// "完成创建" storing the task and opening its detail page.
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "accessibility_check.h"
#include "add_refresh_dialog.h"
#include "device_type_choice.h"
#include "refresh_rules.h"
#include "task_fixture.h"
#include "widgets/paginated_table.h"

namespace {

// Drives the creation wizard through its own widgets: a test pins the clock, opens the dialog,
// presses the step buttons and then reads the task being built from newTask(). Templates and
// devices have to be stored by addTemplate() and bind() before a picker is opened, as the pickers
// list what is stored and bound. Messages, storage failures and the page stack are observed
// through the base fixtures.
class WizardTest : public TaskFixture {
 protected:
  // The wizard opened at `day` noon, local time.
  StepperDemo* openWizard(QDate day = QDate(2025, 3, 5)) {
    // The shift is a difference, target minus present, so a second call would still land on noon
    // of its day. It has to come before the dialog opens, because the default name is taken from
    // the clock.
    vs->shiftWallClock(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch() - vs->nowMs());
    dialog_ = AddRefreshDialog::openOverWindow();
    settle();
    return dialog_->wizard();
  }
  // Chooses `t` through the template step's button.
  void choose(StepperDemo* w, const TemplatePtr& t) {
    // The first choice goes through chooseButton(), later ones through the reselect button that
    // replaces it. Call this only on the template step: elsewhere isVisible() is false even with
    // nothing chosen, and the reselect branch would be taken.
    w->chooseButton()->isVisible() ? w->chooseButton()->click() : w->reselection()->reselectButton()->click();
    settle();
    // An ASSERT inside pickTemplate() ends only that helper, so callers still check
    // chosenTemplate() themselves.
    pickTemplate(t);
  }
  // Reads the ids from the table's model in displayed order, so a comparison checks the sorting as
  // well as the content.
  QStringList tableIds(StepperDemo* w) {
    QStringList ids;
    TableRowsModel* m = w->deviceTable()->model();
    for (int r = 0; r < m->rowCount(); ++r) ids << m->index(r, StepperDemo::mac).data().toString();
    return ids;
  }

  // Becomes null when the dialog is deleted, which lets the finish test tell a destroyed wizard
  // from a hidden one.
  QPointer<AddRefreshDialog> dialog_;
};

}  // namespace

TEST_F(WizardTest, TheDefaultNameComesFromTheClockWithoutLeadingZerosAndHasTheFocus) {
  struct Case {
    QDate day;
    const char* name;
  };
  // Covers a one-digit month and day, two digits in both, and a mix: 10 January must give 1-10,
  // keeping the zero that is not a leading one.
  for (const Case& c : {Case{{2025, 3, 5}, "我的任务-3-5"}, Case{{2024, 12, 25}, "我的任务-12-25"}, Case{{2026, 1, 10}, "我的任务-1-10"}})
    EXPECT_EQ(RefreshRules::defaultTaskName(c.day), QString::fromUtf8(c.name));

  StepperDemo* w = openWizard(QDate(2025, 3, 5));
  EXPECT_EQ(w->nameField()->text(), QStringLiteral("我的任务-3-5"));
  EXPECT_EQ(w->newTask()->name, QStringLiteral("我的任务-3-5"));
  // focusWidget() of the dialog names its focus child even when the window system has not
  // activated the window.
  EXPECT_EQ(dialog_->focusWidget(), w->nameField());
  EXPECT_EQ(w->newTask()->deviceType, DeviceType::RA_074);
  EXPECT_TRUE(w->typeChoice()->tile(DeviceType::RA_074)->isChecked());
  EXPECT_TRUE(w->typeChoice()->tile(DeviceType::RA_074)->hovered());
  EXPECT_EQ(w->stepTitles()[0]->palette().color(QPalette::WindowText), QColor(0x21, 0x96, 0xF3));
  EXPECT_FALSE(w->backButton()->isVisible());
  EXPECT_EQ(a11y::report(dialog_), "");
}

TEST_F(WizardTest, NextHoldsEachStepToItsRules) {
  // Only the 800 x 480 template is chosen here, and the type change further down relies on that
  // size not fitting RD_026.
  const TemplatePtr card = addTemplate("桌牌", 800, 480);
  addTemplate("标签", 296, 152);
  const BleDevicePtr low = bind(device("RA_074_A", 0xA4C138F01101ULL, 30));
  const BleDevicePtr high = bind(device("RA_074_B", 0xA4C138F01102ULL, 80));
  StepperDemo* w = openWizard();

  // Step 1: a name is needed.
  w->nameField()->clear();
  // A refused press leaves the step index alone and shows the error beside the field, unlike the
  // template step, which reports through the loading message.
  w->nextButton()->click();
  EXPECT_EQ(w->currentStep(), 0);
  EXPECT_TRUE(w->nameError()->isVisible());
  EXPECT_EQ(w->nameError()->text(), QStringLiteral("请输入名称"));
  w->nameField()->insert(QStringLiteral("A厅"));
  EXPECT_EQ(w->newTask()->name, QStringLiteral("A厅"));
  w->nextButton()->click();
  ASSERT_EQ(w->currentStep(), 1);

  // Step 2: a template is needed.
  w->nextButton()->click();
  EXPECT_EQ(w->currentStep(), 1);
  EXPECT_EQ(loading->current()->op, RecordingLoading::Op::error);
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择模板"));
  // The refused press is logged too, with null in place of the template's name.
  EXPECT_TRUE(logText.contains("template: null")) << logText.toStdString();
  choose(w, card);
  ASSERT_NE(w->chosenTemplate(), nullptr);
  // Compares pointers: equal ones would let edits in the wizard reach the stored template.
  EXPECT_NE(w->chosenTemplate(), card) << "the wizard keeps a copy of its own";
  EXPECT_EQ(w->chosenTemplate()->name(), QStringLiteral("桌牌"));
  EXPECT_TRUE(w->reselection()->isVisible());
  EXPECT_EQ(a11y::report(dialog_), "");
  w->nextButton()->click();
  ASSERT_EQ(w->currentStep(), 2);
  EXPECT_TRUE(logText.contains("template: 桌牌"));

  // Step 3: devices sorted by battery, highest first until "电量" asks otherwise.
  w->appendDevices({low, high});
  EXPECT_EQ(tableIds(w), QStringList({"A4C138F01102", "A4C138F01101"}));
  EXPECT_EQ(w->countLabel()->text(), QStringLiteral("已选择：2个设备"));
  // The table starts descending on this column, so one click flips it to ascending.
  w->deviceTable()->clickHeader(StepperDemo::battery);
  EXPECT_TRUE(w->batteryAscending());
  EXPECT_EQ(tableIds(w), QStringList({"A4C138F01101", "A4C138F01102"}));
  EXPECT_TRUE(w->finishButton()->isEnabled());
  EXPECT_EQ(a11y::report(dialog_), "");

  // Back on step 1, the same type keeps the template and the devices.
  w->backButton()->click();
  // Two presses go from step 2 to step 0, and the next press runs the step 1 entry again with an
  // unchanged type.
  w->backButton()->click();
  w->nextButton()->click();
  EXPECT_NE(w->chosenTemplate(), nullptr);
  EXPECT_EQ(w->newTask()->contents.size(), 2);
  // Another type drops the 800 x 480 template and the table cards.
  w->backButton()->click();
  w->typeChoice()->tile(DeviceType::RD_026)->click();
  EXPECT_EQ(w->newTask()->deviceType, DeviceType::RD_026);
  // Template and entries are checked after this press, so the test does not fix whether the tile
  // or the button clears them.
  w->nextButton()->click();
  EXPECT_EQ(w->currentStep(), 1);
  EXPECT_EQ(w->chosenTemplate(), nullptr);
  EXPECT_TRUE(w->newTask()->contents.isEmpty());
  w->nextButton()->click();
  EXPECT_EQ(w->currentStep(), 1);
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择模板"));
}

TEST_F(WizardTest, DevicesComeOnceEachWithTheirOwnTemplateAndThePickerListsOnlyNewDevicesOfTheType) {
  // The one text block gives the entries a value to edit, which shows below whether their
  // templates are separate.
  const TemplatePtr card = addTemplate("桌牌", 800, 480, {"姓名"});
  const BleDevicePtr a = bind(device("RA_074_A", 0xA4C138F01101ULL, 50));
  const BleDevicePtr b = bind(device("RA_074_B", 0xA4C138F01102ULL, 60));
  bind(device("RD_026_C", 0xA4C138F01103ULL, 70));
  StepperDemo* w = openWizard();
  w->nextButton()->click();
  choose(w, card);
  w->nextButton()->click();
  w->appendDevices({a});

  // The click must return while the picker is still open, otherwise the lines below could not
  // inspect it.
  w->boundButton()->click();
  settle();
  auto* picker = dialog<DevicePicker::Dialog>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择设备"));
  auto* page = dynamic_cast<DevicePage*>(picker->page());
  ASSERT_NE(page, nullptr);
  QStringList listed;
  for (const BleDevicePtr& d : page->rows().rows()) listed << d->value().deviceId();
  EXPECT_EQ(listed, QStringList({"A4C138F01102"})) << "not the task's device, not another type";
  EXPECT_EQ(a11y::report(picker), "");
  picker->confirm();  // nothing ticked
  EXPECT_EQ(loading->current()->text, QStringLiteral("请选择设备"));
  EXPECT_TRUE(picker->isVisible());
  pickDevices({"A4C138F01102"});
  EXPECT_EQ(dialog<DevicePicker::Dialog>(), nullptr);
  // The flag sits on the shared device object and not in the dialog, so it would outlive the
  // picker if left set.
  EXPECT_FALSE(b->value().isSelected) << "the flags are cleared after the dialog";

  // Both devices are entries by now, a through appendDevices() and b through the picker, so the
  // three items passed add nothing.
  w->appendDevices({a, b, b});
  ASSERT_EQ(w->newTask()->contents.size(), 2);
  const auto& entries = w->newTask()->contents;
  EXPECT_NE(entries[0]->template_, entries[1]->template_);
  EXPECT_NE(entries[0]->template_, w->chosenTemplate());
  // Writes into the first entry's block; the second must still read the question mark given by
  // addTemplate().
  entries[0]->template_->blocks.at(0)->keyValueForm.value->set("张三");
  EXPECT_EQ(entries[1]->template_->blocks.at(0)->keyValueForm.value->value(), QStringLiteral("?"));

  // The delete button of a row takes the entry out.
  w->deviceTable()->onAction(0, StepperDemo::action);
  EXPECT_EQ(w->newTask()->contents.size(), 1);
  EXPECT_EQ(w->countLabel()->text(), QStringLiteral("已选择：1个设备"));
}

TEST_F(WizardTest, FinishStoresTheTaskClosesAndOpensItOrSaysItFailedAndStays) {
  const TemplatePtr card = addTemplate("桌牌", 800, 480);
  const BleDevicePtr a = bind(device("RA_074_A", 0xA4C138F01101ULL, 50));
  StepperDemo* w = openWizard();
  w->nextButton()->click();
  choose(w, card);
  w->nextButton()->click();
  EXPECT_FALSE(w->finishButton()->isEnabled()) << "no device yet";
  w->appendDevices({a});
  ASSERT_TRUE(w->finishButton()->isEnabled());

  // Placed after bind() and addTemplate(), whose own writes have to succeed.
  io->failFromNow();
  // Drops earlier messages so that calls().first() is the one finish() shows.
  loading->clear();
  EXPECT_EQ(run(w->finish()), std::optional<bool>(false));
  EXPECT_EQ(loading->calls().first(), (RecordingLoading::Call{RecordingLoading::Op::show, "创建中..."}));
  EXPECT_EQ(loading->current()->text, QStringLiteral("创建失败")) << "the busy ring goes, the message stays";
  EXPECT_TRUE(dialog_ && dialog_->isVisible());
  // Depth 1 is the root route pushed in SetUp(), so no detail page was opened.
  EXPECT_EQ(navigator->depth(), 1);

  io->heal();
  // Taken before finish() succeeds, because w dies with the dialog and must not be used after
  // settle().
  const RefreshPtr task = w->newTask();
  EXPECT_EQ(run(w->finish()), std::optional<bool>(true));
  // Delivers the deferred deletion, without which dialog_ would still be set below.
  settle();
  EXPECT_TRUE(BoxStore::refreshBox().contains(task->id));
  EXPECT_FALSE(dialog_) << "the wizard is gone";
  EXPECT_EQ(navigator->routeNames(), QStringList({"/refresh", "/refresh/info"}));
  auto* page = dynamic_cast<RefreshInfoPage*>(navigator->top());
  ASSERT_NE(page, nullptr);
  // The page works on the very object the wizard built, not on a copy read back from storage.
  EXPECT_EQ(page->task(), task);
  EXPECT_EQ(loading->calls().last().op, RecordingLoading::Op::dismissBusy);
}
