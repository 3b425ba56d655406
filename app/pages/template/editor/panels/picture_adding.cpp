/*
 * Turns a chosen, uploaded or edited picture into changes of the template. New blocks go through
 * source() for a path and pixel size, then a FieldRules size, and last putOnTop, so the template
 * is touched only once everything before has succeeded. The edit completions save the PNG first
 * and then set the properties, whose change signals the picture tiles listen to.
 */
#include "picture_adding.h"

#include <exception>

#include "field_rules.h"
#include "image_editor_launch.h"
#include "utils/image_util.h"
#include "utils/loading.h"
#include "utils/log.h"
#include "values/asset_files.h"

namespace PictureAdding {

namespace {

struct Picture {
  QString path;
  QSize size;
};

// The asset decoded, or an upload copied into the image folder and decoded.
std::optional<Picture> source(const std::optional<QString>& assetPath) {
  // An asset keeps its own path and is decoded only for its size; an upload takes the path of its
  // saved copy.
  if (assetPath) {
    const QImage image = AssetFiles::load(*assetPath);
    if (image.isNull()) return std::nullopt;
    return Picture{*assetPath, image.size()};
  }
  try {
    auto chosen = ImageUtil::chooseImageToSaveLocal();
    // A cancelled choice ends quietly; only an exception is logged and shown to the user.
    if (!chosen) return std::nullopt;
    return Picture{chosen->path, chosen->image.size()};
  } catch (const std::exception& e) {
    log::error("upload picture failed: ", e);
    Loading::showError(QStringLiteral("保存失败"));
    return std::nullopt;
  }
}

void putOnTop(Template& t, BlockPtr block) {
  // Clearing every other selection first leaves the new block as the only selected one. Appending
  // puts it last in the list, which is the top.
  for (const BlockPtr& b : t.blocks) b->selected.set(false);
  block->selected.set(true);
  t.blocks.append(std::move(block));
}

}  // namespace

bool addImageBlock(Template& t, const std::optional<QString>& assetPath) {
  const auto picture = source(assetPath);
  if (!picture) return false;
  const auto size = FieldRules::newPictureSize(picture->size, QSize(t.width, t.height));
  if (!size) return false;
  auto block = std::make_shared<ImageBlock>(picture->path, *size);
  block->x.set(0);
  block->y.set(0);
  putOnTop(t, block);
  return true;
}

bool addAvatarBlock(Template& t, const std::optional<QString>& assetPath) {
  const auto picture = source(assetPath);
  if (!picture) return false;
  const auto size = FieldRules::newPictureSize(picture->size, QSize(t.width, t.height));
  if (!size) return false;
  putOnTop(t, std::make_shared<AvatarBlock>(KeyValueForm(QString(), BlockType::avatar, picture->path), *size));
  return true;
}

bool setBackgroundImage(Template& t, const std::optional<QString>& assetPath) {
  // The asset path is set without decoding it here, so an unreadable asset still returns true.
  if (assetPath) {
    t.backgroundImage.set(*assetPath);
    return true;
  }
  try {
    auto chosen = ImageUtil::chooseImageToSaveLocal();
    if (!chosen) return false;
    t.backgroundImage.set(chosen->path);
    return true;
  } catch (const std::exception& e) {
    log::error("upload background failed: ", e);
    Loading::showError(QStringLiteral("保存失败"));
    return false;
  }
}

QString picturePath(const AbstractBlock& block) {
  // Any block that is not an ImageBlock is read through its key-value form. completeBlockEdit
  // writes by the same split, and the two must stay in step.
  if (auto* image = dynamic_cast<const ImageBlock*>(&block)) return image->src();
  return block.keyValueForm.value->value();
}

namespace {
const QString kSaving = QStringLiteral("正在保存图片");
}

QCoro::Task<> completeBackgroundEdit(TemplatePtr t, QByteArray png) {
  Loading::show(kSaving);
  if (auto saved = ImageEditing::saveEditedPicture(png)) t->backgroundImage.set(saved->path);
  // Only the ring goes: a failure message stays for its whole time.
  Loading::dismissBusy();
  // Nothing is awaited above; co_return is what makes this function a coroutine.
  co_return;
}

QCoro::Task<> completeBlockEdit(BlockPtr block, TemplatePtr t, QByteArray png) {
  Loading::show(kSaving);
  if (auto saved = ImageEditing::saveEditedPicture(png)) {
    // Without a computed size the block keeps its old one, but still gets the new picture.
    if (auto size = FieldRules::editedPictureSize(block->size(), saved->size, QSize(t->width, t->height)))
      block->size.set(*size);
    if (auto* image = dynamic_cast<ImageBlock*>(block.get()))
      image->src.set(saved->path);
    else
      block->keyValueForm.value->set(saved->path);
  }
  Loading::dismissBusy();
  co_return;
}

}  // namespace PictureAdding
