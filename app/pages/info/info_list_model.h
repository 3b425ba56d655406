#pragma once

#include <QAbstractListModel>
#include <memory>

#include "entities/info.h"

namespace info_pages {

class InfoPageState;

// The shown records of a page as a list model: reset when the shown list is rebuilt, every row
// changed when a tick or a record changes.
class InfoListModel : public QAbstractListModel {
 public:
  enum Role { createTimeRole = Qt::UserRole + 1, favoriteRole, selectedRole };

  explicit InfoListModel(std::shared_ptr<InfoPageState> state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  InfoPtr infoAt(int row) const;

 private:
  std::shared_ptr<InfoPageState> state_;
  int rows_ = 0;
};

}  // namespace info_pages
