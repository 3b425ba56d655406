#pragma once
// "设备刷新预览": the ticked entries' templates as they will be sent, the battery warning, the faces
// the selection shares (in the order A, B, AB) and "执行任务 ", which starts the refresh batch.

#include <QList>
#include <optional>

#include "dialog_frame.h"
#include "entities/refresh.h"
#include "enums/side.h"

class EntryListModel;
class QPushButton;
class QRadioButton;
namespace info_pages {
class CardGridView;
}

class RefreshDeviceDialog : public DialogFrame {
 public:
  RefreshDeviceDialog(RefreshPtr task, QList<RefreshContentPtr> entries, QWidget* parent = nullptr);
  ~RefreshDeviceDialog() override;

  const QList<Side>& faces() const { return faces_; }
  std::optional<Side> chosenFace() const { return face_; }
  QList<QRadioButton*> faceButtons() const { return faceButtons_; }
  QPushButton* executeButton() const { return execute_; }
  info_pages::CardGridView* grid() const { return grid_; }

  // "执行任务 ": refuses without a face or with Bluetooth off; otherwise starts the batch, stores the
  // task with its new log ids and closes.
  void execute();

 private:
  RefreshPtr task_;
  QList<RefreshContentPtr> entries_;
  QList<Side> faces_;
  std::optional<Side> face_;
  std::unique_ptr<EntryListModel> model_;
  info_pages::CardGridView* grid_ = nullptr;
  QList<QRadioButton*> faceButtons_;
  QPushButton* execute_ = nullptr;
};
