#pragma once

#include <QWidget>

#include "reactive/observable.h"

class QPushButton;

namespace info_pages {

// An avatar picture over an observable path (an asset path "assets..." or a file): the picture
// 80 x 80 in a circle, "预览" (the full-window preview) and "删除" (empties the path). It keeps no
// state of its own and follows the path as it changes.
class AvatarWidget : public QWidget {
 public:
  explicit AvatarWidget(ObservablePtr<QString> path, QWidget* parent = nullptr);

  QPushButton* previewButton() const { return preview_; }
  QPushButton* deleteButton() const { return delete_; }
  // Whether the picture could be drawn (else the error placeholder shows).
  bool hasPicture() const;

 private:
  ObservablePtr<QString> path_;
  QWidget* picture_;
  QPushButton* preview_;
  QPushButton* delete_;
};

}  // namespace info_pages
