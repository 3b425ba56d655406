#pragma once
// The typography controls of a text block's "字体设置：" group; the colour drop-down also serves the
// QR-code panel. Each writes into the block's observables at once and follows them.

#include <QComboBox>
#include <QList>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <memory>

#include "entities/blocks.h"
#include "entities/font_family.h"
#include "reactive/observable.h"

class QLineEdit;
class QToolButton;
class Template;
class KeyValueTextField;

// The offered families, each entry drawn in its own face.
class FontFamilyDropDownButton : public QComboBox {
 public:
  FontFamilyDropDownButton(Observable<FontFamily>& fontFamily, ObservableList<FontFamily>& families,
                           QWidget* parent = nullptr);

 private:
  void fill();
  void showChosen();
  Observable<FontFamily>& fontFamily_;
  ObservableList<FontFamily>& families_;
};

// The named colours of the editor's colour table, each with a round swatch.
class FontColorDropDownButton : public QComboBox {
 public:
  explicit FontColorDropDownButton(Observable<QRgb>& color, QWidget* parent = nullptr);

 private:
  void showChosen();
  Observable<QRgb>& color_;
};

// The font size: digits only, shown truncated toward zero; an empty field is size 0.
class FontSizeTextField : public QWidget {
 public:
  explicit FontSizeTextField(Observable<double>& fontSize, QWidget* parent = nullptr);
  QLineEdit* edit() const { return edit_; }

 private:
  void write();
  Observable<double>& fontSize_;
  QLineEdit* edit_;
};

// A row of joined icon segments named by their tooltips; selected segments show no check mark.
class SegmentRow : public QWidget {
 public:
  struct Segment {
    char16_t glyph;
    QString tooltip;
  };
  SegmentRow(const QList<Segment>& segments, QWidget* parent = nullptr);
  // The segment clicked, by its index.
  std::function<void(int)> onClicked;
  void setSelected(const QList<bool>& on);
  QToolButton* segment(int i) const { return buttons_.at(i); }
  int count() const { return int(buttons_.size()); }

 private:
  QList<QToolButton*> buttons_;
};

// Bold ("加粗") and italic ("斜体"): any change writes both the weight (w700 or w400) and the style.
class FontWeightAndStyleSegmentedButton : public SegmentRow {
 public:
  explicit FontWeightAndStyleSegmentedButton(std::shared_ptr<TextBlock> block, QWidget* parent = nullptr);

 private:
  void showSelection();
  std::shared_ptr<TextBlock> block_;
};

// "下划线", "上划线", "删除线": at most one; clicking the one that is on removes every decoration.
class FontTextDecorationWeight : public SegmentRow {
 public:
  explicit FontTextDecorationWeight(Observable<TextDecoration>& decoration, QWidget* parent = nullptr);

 private:
  void showSelection();
  Observable<TextDecoration>& decoration_;
};

// "左对齐", "居中", "右对齐", "两端对齐": at most one; clicking the one that is on leaves left.
class TextAlignWeight : public SegmentRow {
 public:
  explicit TextAlignWeight(Observable<TextAlign>& align, QWidget* parent = nullptr);

 private:
  void showSelection();
  Observable<TextAlign>& align_;
};

// The text block's name and content fields and its six typography controls.
class TextFont : public QWidget {
 public:
  TextFont(std::shared_ptr<TextBlock> block, std::shared_ptr<Template> templ, QWidget* parent = nullptr);
  KeyValueTextField* keyValue() const { return keyValue_; }

 private:
  std::shared_ptr<TextBlock> block_;
  std::shared_ptr<Template> template_;
  KeyValueTextField* keyValue_;
};

// The font list the configuration offers; an empty list before the configuration is up.
ObservableList<FontFamily>& offeredFonts();
