/*
 * Serves the state's shown records to the grid as rows, reading each one straight from the state's
 * list and storing nothing of its own but a row count.
 */
#include "info_list_model.h"

#include "info_page_state.h"

namespace info_pages {

InfoListModel::InfoListModel(std::shared_ptr<InfoPageState> state, QObject* parent)
    : QAbstractListModel(parent), state_(std::move(state)), rows_(int(state_->shown().size())) {
  // The state has already swapped its list when this fires, so the separate count keeps the old
  // size until beginResetModel() has been announced.
  state_->shownChanged.connect(this, [this] {
    beginResetModel();
    rows_ = int(state_->shown().size());
    endResetModel();
  });
  auto allChanged = [this] {
    // An empty model has no last row: rows_ - 1 would be -1, an invalid index.
    if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
  };
  state_->ticksChanged.connect(this, allChanged);
}

int InfoListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

InfoPtr InfoListModel::infoAt(int row) const {
  const auto& shown = state_->shown();
  return row >= 0 && row < shown.size() ? shown[row] : nullptr;
}

QVariant InfoListModel::data(const QModelIndex& index, int role) const {
  const InfoPtr info = infoAt(index.row());
  if (!info) return {};
  switch (role) {
    case Qt::DisplayRole:
      return info->title();
    case Qt::ToolTipRole:
      return info->description();
    case createTimeRole:
      return info->createTime;
    case favoriteRole:
      return info->isFavorite();
    case selectedRole:
      return info->selected();
    default:
      return {};
  }
}

}  // namespace info_pages
