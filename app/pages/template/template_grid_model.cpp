/*
 * Turns an observable list of templates, narrowed by a TemplateFilter, into the rows of a flat Qt
 * model. sync() keeps one Watch with its listeners for each source template, and refilter()
 * rebuilds the rows when the filtered result differs; a change of the source runs both. Two tick
 * counts are kept up to date along the way: one over the whole source, one over the listed rows.
 */
#include "template_grid_model.h"

#include <QSet>

// The listeners on one template, and the tick it had when last heard.
struct TemplateGridModel::Watch {
  // Weak, so watching a template does not keep it alive.
  std::weak_ptr<Template> templ;
  bool checked = false;
  std::vector<Subscription> subs;
};

TemplateGridModel::TemplateGridModel(ObservableList<TemplatePtr>& source, QObject* parent)
    : QAbstractListModel(parent), source_(source) {
  sourceSub_ = source_.listen([this] {
    sync();
    refilter();
    itemsChanged.fire();
  });
  sync();
  refilter();
}

TemplateGridModel::~TemplateGridModel() = default;

void TemplateGridModel::sync() {
  QSet<const Template*> present;
  present.reserve(source_.size());
  // Identity is the object, not the id: a copy put in place of a template loses the old watch and
  // gets a new one.
  for (const TemplatePtr& t : source_) present.insert(t.get());
  for (auto it = watches_.begin(); it != watches_.end();) {
    if (!present.contains(it.key())) {
      // Subtracts the tick last counted and never touches the key, whose template may already be
      // gone.
      if (it.value()->checked) --tickedAll_;
      it = watches_.erase(it);
    } else {
      ++it;
    }
  }
  for (const TemplatePtr& t : source_) {
    // Keeps existing listeners across calls, and a template listed twice is watched and counted
    // once.
    if (watches_.contains(t.get())) continue;
    auto w = std::make_shared<Watch>();
    w->templ = t;
    w->checked = t->checked();
    if (w->checked) ++tickedAll_;
    Watch* raw = w.get();
    const Template* key = t.get();
    // A listed template that stays listed still redraws (its star, its name).
    auto redrawRow = [this, key] {
      // Looked up when the change arrives, after any refilter, since rows shift; negative means
      // the filter hides it.
      const int row = rowOf(key);
      if (row >= 0) emit dataChanged(index(row), index(row));
    };
    // Star and folder changes also fire itemsChanged; name and categories only refilter and
    // redraw.
    auto countedInput = [this, redrawRow] {
      refilter();
      redrawRow();
      itemsChanged.fire();
    };
    auto filterInput = [this, redrawRow] {
      refilter();
      redrawRow();
    };
    // The filter does not read these fields, so the rows stay as they are.
    auto drawing = [this, key] { drawingChanged.fire(key); };
    w->subs.push_back(t->isFavorite.listen(countedInput));
    w->subs.push_back(t->folderId.listen(countedInput));
    w->subs.push_back(t->name.listen(filterInput));
    w->subs.push_back(t->categories.listen(filterInput));
    w->subs.push_back(t->checked.listen([this, raw] { onTick(*raw); }));
    w->subs.push_back(t->backgroundColor.listen(drawing));
    w->subs.push_back(t->backgroundImage.listen(drawing));
    w->subs.push_back(t->blocks.listen(drawing));
    watches_.insert(key, std::move(w));
  }
}

void TemplateGridModel::onTick(Watch& w) {
  TemplatePtr t = w.templ.lock();
  // Compared with the last heard tick, so a repeated notice does not count twice.
  if (!t || t->checked() == w.checked) return;
  w.checked = t->checked();
  const int delta = w.checked ? 1 : -1;
  tickedAll_ += delta;
  const int row = rowOf(t.get());
  // Ticking a template the filter hides changes only the count over all.
  if (row >= 0) {
    tickedListed_ += delta;
    emit dataChanged(index(row), index(row));
  }
  ticksChanged.fire();
}

void TemplateGridModel::setFilter(const TemplateFilter& filter) {
  if (filter == filter_) return;
  filter_ = filter;
  refilter();
}

void TemplateGridModel::refilter() {
  QList<TemplatePtr> next = filter_.apply(source_.items());
  const int ticksBefore = tickedListed_;
  // Same templates in the same order: skipping the reset spares attached views the loss of their
  // current index and selection.
  if (next == listed_) return;
  beginResetModel();
  listed_ = std::move(next);
  rowOf_.clear();
  rowOf_.reserve(listed_.size());
  tickedListed_ = 0;
  for (int i = 0; i < listed_.size(); ++i) {
    rowOf_.insert(listed_[i].get(), i);
    if (listed_[i]->checked()) ++tickedListed_;
  }
  endResetModel();
  // Fired after the reset has ended, so listeners read finished rows.
  if (tickedListed_ != ticksBefore) ticksChanged.fire();
}

// In row order; ticked templates hidden by the filter are left out.
QList<TemplatePtr> TemplateGridModel::tickedOfListed() const {
  QList<TemplatePtr> out;
  for (const TemplatePtr& t : listed_)
    if (t->checked()) out << t;
  return out;
}

int TemplateGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(listed_.size()); }

QVariant TemplateGridModel::data(const QModelIndex& index, int role) const {
  const TemplatePtr t = at(index.row());
  if (!t) return {};
  switch (role) {
    case Qt::DisplayRole:
      return t->name();
    case Qt::AccessibleTextRole: {
      // Reads like "A，800x480，已收藏，已选中" for a starred and ticked template.
      QString s = t->name() + QStringLiteral("，%1x%2").arg(t->width).arg(t->height);
      if (t->isFavorite()) s += QStringLiteral("，已收藏");
      if (t->checked()) s += QStringLiteral("，已选中");
      return s;
    }
    case TemplateRole:
      // A bare address that owns nothing, good for telling templates apart only while they live.
      return QVariant::fromValue(static_cast<const void*>(t.get()));
    default:
      return {};
  }
}
