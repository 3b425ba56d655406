#pragma once
// "/template": the user's templates as a grid of cards beside the folder column, with the search,
// "创建模板", the size tabs, the category chips, the select-all line and the batch bar. Given a
// device type it is the template picker: that type's tab only, one tick at most, no star, no
// batch bar and no "创建模板".

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "entities/template.h"
#include "enums/device_type.h"
#include "reactive/observable.h"

class BatchBar;
class FolderColumn;
class QAbstractButton;
class QDialog;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class SelectAllHeader;
class SizeTabs;
class TemplateGridModel;
class TemplateGridView;
class ThumbnailCache;

// The route's page controller; the page keeps its own state.
class TemplateLogic {};

class TemplatePage : public QWidget {
 public:
  explicit TemplatePage(std::optional<DeviceType> deviceType = std::nullopt, QWidget* parent = nullptr);
  ~TemplatePage() override;

  bool isPicker() const { return deviceType_.has_value(); }

  // The page's state, as long as the page lives.
  Observable<QString> searchText;
  Observable<std::optional<QString>> folderId;
  Observable<bool> favoritesOnly{false};
  Observable<QString> category;

  QLineEdit* searchField() const { return search_; }
  QPushButton* createButton() const { return create_; }
  FolderColumn* folderColumn() const { return column_; }
  SizeTabs* sizeTabs() const { return tabs_; }
  QAbstractButton* chip(const QString& category) const;
  SelectAllHeader* header() const { return header_; }
  TemplateGridView* grid() const { return grid_; }
  TemplateGridModel* model() const { return model_; }
  ThumbnailCache* thumbnails() const { return cache_.get(); }
  BatchBar* batchBar() const { return bar_; }
  // The grid or the empty tile ("暂无模板"), whichever shows.
  bool showsEmptyTile() const;

  // The dialogs the page opens (over the window), returned for whoever drives them.
  QDialog* openAddDialog();
  QDialog* openDeleteDialog(const TemplatePtr& t);
  QDialog* openBatchDeleteDialog();
  QDialog* openMoveDialog(const QList<TemplatePtr>& ts);

 private:
  void buildTop(class QVBoxLayout* l);
  QWidget* buildGridArea();
  void applyFilter();
  void syncSelection();

  std::optional<DeviceType> deviceType_;
  std::unique_ptr<ThumbnailCache> cache_;
  TemplateGridModel* model_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* create_ = nullptr;
  FolderColumn* column_ = nullptr;
  SizeTabs* tabs_ = nullptr;
  QList<QAbstractButton*> chips_;
  SelectAllHeader* header_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  TemplateGridView* grid_ = nullptr;
  BatchBar* bar_ = nullptr;
  std::vector<Subscription> subs_;
};
