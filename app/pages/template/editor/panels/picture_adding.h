#pragma once
// What the choosers and the image editor's completion do to the template: new picture and avatar
// blocks, the background picture, and an edited picture taking the place of the old one.

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

#include "entities/template.h"

namespace PictureAdding {

// A new image block at (0, 0) for the asset picture, or, without one, for a picture the user uploads
// into the image folder; sized by the new-picture rule, selected alone and put on top. False (and
// nothing added) when the picture cannot be had: an asset that does not decode, a cancelled or failed
// upload, a picture without pixels.
bool addImageBlock(Template& t, const std::optional<QString>& assetPath);
// The same as an avatar block at its default place (100, 100), the picture's path as its value.
bool addAvatarBlock(Template& t, const std::optional<QString>& assetPath);
// The background picture: the asset path, or an upload's path. False when the upload gave nothing.
bool setBackgroundImage(Template& t, const std::optional<QString>& assetPath);

// The image editor's completions: the edited picture saved into the dated image folder under
// "正在保存图片" becomes the template's background picture / the block's picture (the block resized
// by the edited-picture rule). On any failure the template stays as it was.
QCoro::Task<> completeBackgroundEdit(TemplatePtr t, QByteArray png);
QCoro::Task<> completeBlockEdit(BlockPtr block, TemplatePtr t, QByteArray png);

// The picture path a block shows: an image block's source, an avatar's value.
QString picturePath(const AbstractBlock& block);

}  // namespace PictureAdding
