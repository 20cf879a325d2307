#pragma once
// A picture file read for the editors' "Insert a picture from a file". The file's size and
// the picture's size in pixels (from its header) are checked before any of it is decoded,
// so a huge or hostile file is refused without ever being loaded whole. PNG and JPEG keep
// their own bytes, as pasted pictures do; other formats Qt reads are stored as PNG.
#include <memory>
#include <QSize>
#include <QString>
#include "RvDocument.h"

namespace RvPictureFile {

struct TLimits {
    qint64 MaxBytes = 20 * 1024 * 1024;
    int MaxSide = 10000;  // pixels, either side
};

enum class TError { None, Unreadable, NotAPicture, TooManyBytes, TooManyPixels };

struct TResult {
    std::shared_ptr<const RvPicture> Picture;  // null unless Error is None
    TError Error = TError::None;
    QSize Size;          // pixels, when the header gave them
    qint64 Bytes = 0;    // the file's size
};

TResult Load(const QString& path, const TLimits& limits = {});

// The file chooser's filter for the formats this Qt reads, as a description and pattern
// pair: "Pictures (*.png *.jpg ...)|*.png;*.jpg;...".
QString FilterPairs(const QString& caption);

} // namespace RvPictureFile
