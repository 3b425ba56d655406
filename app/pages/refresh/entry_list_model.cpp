/*
 * Gives the card grid one row per entry: a list equal to the present one only announces changed
 * data, any other resets the model, and a row's text is its device's name.
 */
#include "entry_list_model.h"

#include "entities/ble_device.h"

void EntryListModel::setEntries(QList<RefreshContentPtr> entries) {
  if (entries == entries_) {
    if (!entries_.isEmpty()) emit dataChanged(index(0), index(int(entries_.size()) - 1));
    return;
  }
  beginResetModel();
  entries_ = std::move(entries);
  endResetModel();
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  const RefreshContentPtr e = at(index.row());
  if (!e || !index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return e->bleDevice->value().myName();
  return {};
}
