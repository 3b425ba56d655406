#pragma once

#include <QAbstractListModel>
#include <QList>

#include "entities/refresh.h"

// The entries a card grid shows, one row each. Setting the same entries again only repaints, so the
// grid keeps its scroll position and its cards.
class EntryListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void setEntries(QList<RefreshContentPtr> entries);
  const QList<RefreshContentPtr>& entries() const { return entries_; }
  RefreshContentPtr at(int row) const { return row >= 0 && row < entries_.size() ? entries_[row] : nullptr; }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<RefreshContentPtr> entries_;
};
