/*
 * Turns a path into a stored picture or an error, and builds the file chooser's filter from Qt's
 * format list. Load checks the cheap facts before the costly ones, and a failure returns at once
 * with the Size and Bytes gathered so far. One open QFile serves both the image reader and the
 * later copy of the raw bytes.
 */
#include "RvPictureFile.h"
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace RvPictureFile {

namespace {

QStringList Patterns()
{
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix).toLower();
    patterns.removeDuplicates();
    return patterns;
}

} // namespace

TResult Load(const QString& path, const TLimits& limits)
{
    TResult r;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        r.Error = TError::Unreadable;
        return r;
    }
    r.Bytes = info.size();
    if (r.Bytes > limits.MaxBytes) {
        r.Error = TError::TooManyBytes;
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.Error = TError::Unreadable;
        return r;
    }
    // The header first: its size decides whether the picture is decoded at all.
    QImageReader reader(&file);
    // The suffix plays no part here: a PNG named .jpg is reported, and later stored, as png.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    r.Size = reader.size();
    if (format.isEmpty() || !r.Size.isValid() || r.Size.isEmpty()) {
        r.Error = TError::NotAPicture;
        return r;
    }
    // A side equal to the limit passes. At the default 10000, four bytes a pixel come to 381 MiB,
    // so the allocation limit below becomes 382.
    if (r.Size.width() > limits.MaxSide || r.Size.height() > limits.MaxSide) {
        r.Error = TError::TooManyPixels;
        return r;
    }
    // Within the side limit a picture may need more than Qt's default allowance.
    reader.setAllocationLimit(int(qint64(limits.MaxSide) * limits.MaxSide * 4 / (1024 * 1024)) + 1);
    const QImage image = reader.read();
    if (image.isNull()) {
        r.Error = TError::NotAPicture;
        return r;
    }
    // For these formats the decode only proves the data readable. The reader has moved the file
    // position, so readAll needs the seek to get the bytes from the start.
    if (format == "png" || format == "jpeg" || format == "jpg") {
        file.seek(0);
        r.Picture = std::make_shared<RvPicture>(file.readAll(), format == "png" ? QByteArray("png") : QByteArray("jpeg"));
    } else {
        r.Picture = RvPicture::FromImage(image);
    }
    return r;
}

QString FilterPairs(const QString& caption)
{
    const QStringList patterns = Patterns();
    return caption + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")|") + patterns.join(u';');
}

} // namespace RvPictureFile
