#pragma once
// The templates one grid shows: the user's templates through the page's filter, in list order. It
// follows the list and every template's favourite mark, folder, name, categories and tick, and keeps
// the tick counts the header, the batch bar and the cards need.

#include <QAbstractListModel>
#include <QHash>
#include <memory>
#include <vector>

#include "entities/template.h"
#include "reactive/observable.h"
#include "template_filter.h"

class TemplateGridModel : public QAbstractListModel {
 public:
  enum Role { TemplateRole = Qt::UserRole + 1 };

  explicit TemplateGridModel(ObservableList<TemplatePtr>& source, QObject* parent = nullptr);
  ~TemplateGridModel() override;

  void setFilter(const TemplateFilter& filter);
  const TemplateFilter& filter() const { return filter_; }

  const QList<TemplatePtr>& listed() const { return listed_; }
  TemplatePtr at(int row) const { return row >= 0 && row < listed_.size() ? listed_[row] : nullptr; }
  int rowOf(const Template* t) const { return rowOf_.value(t, -1); }
  // Ticked templates among the listed ones, and among all.
  int tickedListed() const { return tickedListed_; }
  int tickedAll() const { return tickedAll_; }
  QList<TemplatePtr> tickedOfListed() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // A tick changed somewhere (listed or not).
  Signal<> ticksChanged;
  // The list, or a favourite mark or folder, changed: the folder counts follow.
  Signal<> itemsChanged;
  // What a template draws changed: its thumbnail is stale.
  Signal<const Template*> drawingChanged;

 private:
  struct Watch;
  void sync();
  void refilter();
  void onTick(Watch& w);

  ObservableList<TemplatePtr>& source_;
  Subscription sourceSub_;
  TemplateFilter filter_;
  QList<TemplatePtr> listed_;
  QHash<const Template*, int> rowOf_;
  QHash<const Template*, std::shared_ptr<Watch>> watches_;
  int tickedListed_ = 0;
  int tickedAll_ = 0;
};
