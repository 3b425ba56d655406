#pragma once

#include <QByteArray>
#include <optional>

// The animation of a zipped ".lottie" file: the first entry whose name starts with "animations/"
// and ends with ".json". Nothing when there is none or the bytes are no ZIP file.
std::optional<QByteArray> customDecoder(const QByteArray& bytes);
