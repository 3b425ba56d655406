/*
 * Builds the dialog for importing a workbook and runs the choosing and reading behind its button.
 * A click goes through chooseFile to the static coroutine chooseInto, which awaits the pick and
 * the read. If rows come back, they go with the shared page state to a new BatchImportDialog,
 * which opens as this dialog closes; otherwise this one stays open for another try. The dialog can
 * go away during the wait, so the coroutine holds it by QPointer and tests it afterwards.
 */
#include "import_excel_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch_import_dialog.h"
#include "import_flows.h"
#include "info_page_state.h"
#include "lottie_view.h"

namespace info_pages {

namespace {

// The choosing area: a dashed frame in the primary colour around the animation and the button.
class DashedArea : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(primary(), 1.5);
    // Dash lengths count in pen widths; dividing by 1.5 gives dashes of 4 pixels and gaps of 3.
    pen.setDashPattern({4.0 / 1.5, 3.0 / 1.5});
    p.setPen(pen);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
  }
};

// Drops the path that downloadTemplate returns, as the click handler has no use for it.
QCoro::Task<> download(QPointer<QWidget> parent) { co_await downloadTemplate(parent); }

}  // namespace

ImportExcelDialog::ImportExcelDialog(std::shared_ptr<InfoPageState> state, QWidget* parent)
    : InfoDialog("importExcelDialog", QStringLiteral("导入Excel"), parent), state_(std::move(state)) {
  body()->addWidget(new QLabel(QStringLiteral("请将点击下方区域选择Excel文件上传")));
  body()->addSpacing(4);

  auto* area = new DashedArea;
  area->setObjectName(QStringLiteral("chooseArea"));
  // Evaluated left to right in integers: 4800 / 9 = 533. Grouping 16 / 9 first would give 1 and a
  // square.
  area->setFixedSize(300 * 16 / 9, 300);
  auto* al = new QVBoxLayout(area);
  al->setContentsMargins(10, 10, 10, 20);
  al->setSpacing(20);
  auto* animation = new LottieView;
  animation->setObjectName(QStringLiteral("importAnimation"));
  animation->load(loadAnimationAsset(QStringLiteral("assets/lottie/excel_import.lottie")), QStringLiteral("excel_import"));
  al->addWidget(animation, 1);
  choose_ = button(QStringLiteral("选择文件"), "chooseFile", ButtonKind::filled, icons::upload);
  al->addWidget(choose_, 0, Qt::AlignHCenter);
  body()->addWidget(area, 0, Qt::AlignHCenter);
  connect(choose_, &QPushButton::clicked, this, [this] { chooseFile(); });

  body()->addSpacing(4);
  auto* row = new QHBoxLayout;
  auto* hint = new QLabel(QStringLiteral(
      "请使用以下模板进行导入，否则程序无法识别正确的excel格式（只支持文本文字导入，不支持头像等导入）："));
  hint->setObjectName(QStringLiteral("templateHint"));
  hint->setWordWrap(true);
  auto* templ = button(QStringLiteral("下载模板"), "downloadTemplate", ButtonKind::text, icons::download);
  connect(templ, &QPushButton::clicked, this, [this] { download(QPointer<QWidget>(this)); });
  row->addWidget(hint, 1);
  row->addWidget(templ);
  body()->addLayout(row);

  auto* close = button(QStringLiteral("关闭"), "closeButton", ButtonKind::text);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons()->addWidget(close);
  setFixedWidth(area->width() + 48 + 40);
}

// Static, with its arguments by value, so that nothing after the wait depends on `this`. The
// dialog must exist on entry, since it is used before the first test.
QCoro::Task<bool> ImportExcelDialog::chooseInto(QPointer<ImportExcelDialog> dialog, std::shared_ptr<InfoPageState> state) {
  // One read at a time: the button waits for the one under way.
  dialog->choose_->setEnabled(false);
  std::shared_ptr<ImportTable> rows = co_await pickAndReadExcelFile(dialog);
  if (!dialog) co_return false;
  // Reached after a cancelled or failed read too, so the user can choose again.
  dialog->choose_->setEnabled(true);
  if (!rows) co_return false;
  auto* grid = new BatchImportDialog(rows, state);
  // From here on only the coroutine's own variables are used, so it does not matter what closing
  // does to the dialog.
  dialog->accept();
  openDialog(grid);
  co_return true;
}

QCoro::Task<bool> ImportExcelDialog::chooseFile() {
  return chooseInto(QPointer<ImportExcelDialog>(this), state_);
}

}  // namespace info_pages
