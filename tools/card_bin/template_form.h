#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "enums/device_type.h"

// card_bin's template form: a template (its JSON map form, or a built-in by id) rendered into its
// layers, then encoded as the application does it.
struct TemplateJob {
  DeviceType type = DeviceType::RA_074;
  QString templateFile;  // JSON map form; reals written with a decimal point
  QString builtinId;     // or the id of a built-in template
  QString bin;
  QString preview;    // optional: the dithered preview PNG
  QString layersDir;  // optional: layer_00.png (background), layer_01.png ...
  std::optional<QString> deviceId;  // fills "system_mac"
  std::optional<int> companyId;     // fills "system_version" (low byte) and "system_batteryLevel" (high byte)
};

// 0 on success, 1 on a failure (reported on stderr).
int runTemplateJob(const TemplateJob& job);

// Writes the whole file or reports why not on stderr.
bool writeFile(const QString& path, const QByteArray& bytes);
