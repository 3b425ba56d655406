#pragma once

// The filter tool: the picture as the main editor shows it, a strip of the 43 presets with a
// thumbnail each, and the strength slider of the chosen preset. Done closes the page with the whole
// list of colour matrices (ColorFilters); back closes it without a result.

#include <QList>
#include <QToolButton>

#include "pictavo/tools/filter/filter_editor_model.h"
#include "pictavo/tools/filter/picture_tool_page.h"

class QScrollArea;

namespace pictavo {

class FilterThumbnails;

// One preset of the strip: its thumbnail over its name; keyed "Filter-<name>-<index>".
class FilterButton : public QToolButton {
 public:
  FilterButton(const FilterModel& preset, int index, FilterThumbnails* thumbnails, std::function<bool()> selected,
               const FilterEditorTheme& theme, QWidget* parent);
  const FilterModel& preset() const { return preset_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const FilterModel& preset_;
  FilterThumbnails* thumbnails_;
  std::function<bool()> selected_;
  FilterEditorTheme theme_;
};

class FilterEditor : public PictureToolPage<FilterEditorInitConfigs> {
 public:
  FilterEditor(EditorImage image, FilterEditorInitConfigs init, QWidget* parent = nullptr);
  ~FilterEditor() override;

  const FilterEditorModel& model() const { return model_; }
  // Chooses a preset (the strip's tap).
  void onSelectFilter(const FilterModel& preset);
  // The slider's value, 0 to 1.
  void setFilterOpacity(double opacity);
  // Closes the page with the active filters.
  void done();

  const QList<FilterButton*>& buttons() const { return buttons_; }
  QScrollArea* strip() const { return strip_; }
  FilterThumbnails* thumbnails() const { return thumbnails_; }
  const QImage& picture() const { return picture_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // A signal of the page's stream: the picture and the slider redraw.
  void signal();
  QImage process(const QImage& plain, double pixelsPerUnit);

  QImage picture_;
  FilterEditorModel model_;
  FilterPreviewCache cache_;
  qint64 cachedFor_ = 0;
  QWidget* sliderRow_;
  QScrollArea* strip_;
  QList<FilterButton*> buttons_;
  FilterThumbnails* thumbnails_;
};

// The factory the main editor calls (also the `PictavoTools::filter` entry).
SubEditorPage* makeFilterEditor(EditorImage image, FilterEditorInitConfigs init, QWidget* parent);

}  // namespace pictavo
