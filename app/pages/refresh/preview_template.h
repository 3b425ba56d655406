#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRgb>

#include "entities/template.h"

class QAbstractButton;
class QStackedLayout;
class QVBoxLayout;

// The preview dialog of a template: as drawn, or as a three- or seven-colour panel shows it after
// dithering, and "下载原图" to save the drawing as a PNG. The dithering runs in the refresh engine's
// worker pool, started when its mode is entered; a result that arrives after a newer one was asked
// for, or after the dialog closed, is dropped.
class PreviewTemplate : public QDialog {
 public:
  enum Mode { drawn = 0, threeColours = 1, sevenColours = 2 };

  explicit PreviewTemplate(TemplateConstPtr templ, QWidget* parent = nullptr);

  int mode() const { return mode_; }
  // As choosing the mode's chip: a different mode switches and starts its rendering.
  void setMode(int mode);
  // The palette handed to the dithering of a mode (1 or 2).
  static const QList<QRgb>& palette(int mode);

  // The dithered picture now shown (null while the spinner turns, and in mode 0).
  const QImage& ditheredPicture() const { return dithered_; }
  // Where "下载原图" asks for a folder; the platform's folder dialog unless set (tests).
  void setFolderChooser(Template::FolderChooser chooser) { chooser_ = std::move(chooser); }
  // Saves the plain drawing, whatever mode shows; the flow behind "下载原图".
  void download();

  // Called back by the dithering job of generation `generation`.
  void ditheringDone(quint64 generation, const QImage& picture, bool failed);

 private:
  void showMode();

  TemplateConstPtr template_;
  int mode_ = drawn;
  quint64 generation_ = 0;
  QImage dithered_;
  Template::FolderChooser chooser_;
  QVBoxLayout* content_ = nullptr;
  QWidget* body_ = nullptr;
  QList<QAbstractButton*> chips_;
};
