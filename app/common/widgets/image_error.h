#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

// The placeholder where a picture fails to load: the error picture, scaled to cover, cropped.
class ImageError : public QWidget {
 public:
  explicit ImageError(std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt,
                      QWidget* parent = nullptr);

  static constexpr const char* kAsset = "assets/images/error_image.png";

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
};
