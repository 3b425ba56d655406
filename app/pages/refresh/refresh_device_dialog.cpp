/*
 * Lets the user look over the chosen entries, pick a side and start the refresh. The constructor
 * works out the sides on offer, fills a grid of tiles through an EntryListModel and adds a radio
 * button per side. The grid reuses tiles, so a tile takes its whole content from bind and fits its
 * preview again whenever its size changes. execute checks the side and the Bluetooth state, hands
 * the entries to the refresh engine as one batch, saves the task and closes the dialog.
 */
#include "refresh_device_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "card_grid_view.h"
#include "entities/ble_device.h"
#include "entities/template.h"
#include "entry_list_model.h"
#include "refresh_icons.h"
#include "refresh_info_page.h"
#include "refresh_rules.h"
#include "refresh_widgets.h"
#include "services/ble_plus_service.h"
#include "services/refresh_logs.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "widgets/accessible.h"
#include "widgets/style.h"
#include "widgets/template_preview.h"

namespace {

// One selected entry: its template as drawn, the device's name and id.
class RefreshTile : public QWidget {
 public:
  explicit RefreshTile(QWidget* parent) : QWidget(parent) {
    // A plain QWidget paints a style sheet's background only with this attribute; without it the
    // tile would have no coloured, rounded ground.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("refreshTile");
    style::followTheme(this, [this] {
      setStyleSheet(QStringLiteral("#refreshTile { background: %1; border-radius: 10px; }")
                        .arg(style::withOpacity(style::theme().colorScheme.primaryContainer, 0.5).name(QColor::HexArgb)));
    });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 8);
    l->setSpacing(2);
    frame_ = new QWidget;
    frame_->setObjectName("previewFrame");
    frame_->setAttribute(Qt::WA_StyledBackground);
    frame_->setStyleSheet("#previewFrame { background: white; border: 1px solid #bdbdbd; }");
    l->addWidget(frame_, 1);
    name_ = new QLabel;
    name_->setObjectName("tileName");
    name_->setStyleSheet("font-size: 14px; color: #1d1b20;");
    id_ = new QLabel;
    id_->setObjectName("tileId");
    id_->setStyleSheet("font-size: 12px; color: #757575;");
    l->addWidget(name_);
    l->addWidget(id_);
  }

  // May be called many times on one tile. The preview pointer is replaced by whatever
  // replacePreview returns, and an entry without a template passes null on.
  void bind(const RefreshContentPtr& entry) {
    preview_ = refresh_widgets::replacePreview(preview_, entry ? entry->template_ : nullptr, frame_);
    if (entry) {
      const BleDevice& d = entry->bleDevice->value();
      // The 20 pixels are the tile's left and right margins, so a tile 180 wide leaves 160 for the
      // name. A tile not yet laid out still gets 40.
      name_->setText(QFontMetrics(name_->font()).elidedText(d.myName(), Qt::ElideRight, std::max(40, width() - 20)));
      id_->setText(d.deviceId());
    }
    place();
  }

 protected:
  void resizeEvent(QResizeEvent*) override { place(); }

 private:
  // Runs after a bind and after a resize, as either a new preview or a new frame size makes the
  // old fit wrong. The rectangle starts at the origin because the preview is placed in the frame's
  // own coordinates.
  void place() {
    if (!preview_) return;
    refresh_widgets::fitPreview(preview_, QRect(QPoint(), frame_->size()));
    frame_->update();
  }

  QWidget* frame_;
  TemplatePreview* preview_ = nullptr;
  QLabel* name_;
  QLabel* id_;
};

}  // namespace

RefreshDeviceDialog::RefreshDeviceDialog(RefreshPtr task, QList<RefreshContentPtr> entries, QWidget* parent)
    : DialogFrame(QStringLiteral("refreshDeviceDialog"), QStringLiteral("设备刷新预览"), parent),
      task_(std::move(task)),
      entries_(std::move(entries)),
      faces_(RefreshRules::offeredFaces(entries_)),
      model_(std::make_unique<EntryListModel>()) {
  fitToWindow();
  setCentreText(QStringLiteral("共 %1 个设备").arg(entries_.size()));

  auto* warning = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(style::iconPixmap(refresh_icons::batteryAlert, 22, QColor(0xF4, 0x43, 0x36)));
  warning->addWidget(icon);
  auto* text = new QLabel(QStringLiteral("温馨提示：电量过<b style=\"color:black; font-size:16px\">低</b>"
                                         "（小于15%），设备会刷新失败，执行任务前 ，请检查设备电量是否正常！"));
  text->setObjectName("batteryWarning");
  text->setTextFormat(Qt::RichText);
  warning->addWidget(text, 1);
  body()->addLayout(warning);

  // The grid calls the first function to make a tile and the second to fill it for a row. The cast
  // holds because the first makes nothing but RefreshTile, and a row out of range binds null.
  grid_ = new info_pages::CardGridView([](QWidget* parent) { return static_cast<QWidget*>(new RefreshTile(parent)); },
                                       [this](QWidget* tile, int row) { static_cast<RefreshTile*>(tile)->bind(model_->at(row)); });
  grid_->setObjectName("refreshTiles");
  // The tiles hold nothing to operate, so the grid is left out of the tab order.
  grid_->setFocusPolicy(Qt::NoFocus);
  Accessible::nameScrollBars(grid_, QStringLiteral("刷新预览"));
  grid_->setGeometryRule(RefreshInfoPage::kMaxTile, 20, 1.25);
  grid_->setModel(model_.get());
  model_->setEntries(entries_);
  body()->addWidget(grid_, 1);

  auto* faceLabel = new QLabel(QStringLiteral("刷新面："));
  QFont f = faceLabel->font();
  f.setBold(true);
  f.setPixelSize(20);
  faceLabel->setFont(f);
  buttons()->addWidget(faceLabel);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  // No side is checked here, so face_ stays unset until the user picks one, and execute relies on
  // that to ask for a choice.
  for (Side face : faces_) {
    auto* radio = new QRadioButton(face.name().toUpper());
    radio->setObjectName(QStringLiteral("face_") + face.name());
    radio->setAccessibleName(QStringLiteral("刷新面 ") + face.name().toUpper());
    radio->setMinimumSize(60, 60);
    radio->setCursor(Qt::PointingHandCursor);
    radio->setFocusPolicy(Qt::StrongFocus);
    QFont rf = radio->font();
    rf.setPixelSize(18);
    radio->setFont(rf);
    group->addButton(radio);
    connect(radio, &QRadioButton::toggled, this, [this, face](bool on) {
      // Choosing another side also sends toggled(false) for the old button. Acting on `on` alone
      // makes the order of the two signals irrelevant.
      if (on) face_ = face;
    });
    buttons()->addWidget(radio);
    faceButtons_ << radio;
  }
  buttons()->addStretch(1);
  execute_ = style::dialogButton(QStringLiteral("执行任务 "), true);
  execute_->setObjectName("executeButton");
  execute_->setIcon(style::icon(refresh_icons::play, 20, Qt::white));
  execute_->setFocusPolicy(Qt::StrongFocus);
  connect(execute_, &QPushButton::clicked, this, [this] { execute(); });
  buttons()->addWidget(execute_);
}

// The model is a member and is destroyed before QWidget deletes the child grid, so the grid must
// let go of it first.
RefreshDeviceDialog::~RefreshDeviceDialog() { grid_->setModel(nullptr); }

// Starts the batch for the chosen side. A missing side or Bluetooth that is not on shows a message
// and leaves the dialog open, so the user can put it right and press again.
void RefreshDeviceDialog::execute() {
  try {
    if (!face_) {
      Loading::showError(QStringLiteral("请选择刷新面"));
      return;
    }
    if (BlePlusService::to().state.value() != BleAdapterState::poweredOn) {
      Loading::showError(QStringLiteral("蓝牙未打开"));
      return;
    }
    QList<RefreshContentPtr> ready;
    for (const RefreshContentPtr& e : entries_)
      if (e->template_) ready << e;  // the page lets no entry without a template get here
    // The batch is created before the task is saved, and accept comes last: if either step throws,
    // the error is logged and the dialog stays open.
    RefreshLogsService::to().createRefreshBatch(ready, *face_);
    saveInBackground(task_);
    accept();
  } catch (const std::exception& e) {
    log::error(QStringLiteral("refresh batch error: "), e);
  }
}
