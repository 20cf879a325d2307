/*
 * Draws pictures at a requested size and remembers the resampled pixels. Both DrawScaled overloads
 * reduce their input to a QImage, a blend flag and an identity and hand them to Draw, which looks
 * for an entry in one process-wide list, resamples on a miss and paints the entry. Each draw trims
 * the list before searching it, and the list order decides which entries go first.
 * InstallAsPictureDrawer hooks the RvPicture overload into the layout.
 */
#include "zvGR32.h"
#include <list>
#include <QLoggingCategory>
#include <QPainter>
#include <zlib.h>
#include "RvDocument.h"
#include "RvLayout.h"

Q_LOGGING_CATEGORY(lcScale, "zv.gr32", QtWarningMsg)

namespace {
struct CacheRec {
    QString key;
    QImage scaled;  // premultiplied 32-bit pixels of the target size
    bool blend = false;
    // Widened to 64 bits before multiplying, so large sizes do not overflow; 1000 x 500 pixels
    // count as 2,000,000 bytes.
    qint64 Bytes() const { return qint64(scaled.width()) * scaled.height() * 4; }
};

// Entries in use order, oldest first.
std::list<CacheRec>& Cache()
{
    static std::list<CacheRec> cache;
    return cache;
}

long long g_scalings = 0;
long long g_traceNo = 0;

// Premultiplied before resampling, so that averaging along an edge does not mix in the colour of
// fully transparent pixels.
QImage Source32(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QImage* Draw(QPainter& canvas, const QRect& target, const QImage& picture, const void* identity, bool blend)
{
    if (target.width() <= 0 || target.height() <= 0)
        return nullptr;
    // The checksum covers the pixels as they are now, so a picture changed in place under the same
    // identity gets a new key and is resampled.
    const uint32_t checksum = zvGR32::PixelChecksum(picture);
    // Trimming comes before the lookup, so the entry found or added below survives this call and
    // the returned pointer stays valid until a later trim or clear removes that entry.
    zvGR32::TrimScaleCache();
    const QString key = QStringLiteral("%1.%2.%3.%4.%5.%6")
                            .arg(checksum)
                            .arg(quintptr(identity))
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(target.width())
                            .arg(target.height());
    qCDebug(lcScale) << ++g_traceNo << key;
    auto& cache = Cache();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const CacheRec& r) { return r.key == key; });
    if (it != cache.end()) {
        // A hit moves towards the end, so that recently used entries stay longest.
        if (std::next(it) != cache.end())
            std::iter_swap(it, std::prev(cache.end()));
        it = std::prev(cache.end());
    } else {
        CacheRec rec;
        rec.key = key;
        rec.blend = blend;
        rec.scaled = Source32(picture).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ++g_scalings;
        cache.push_back(std::move(rec));
        it = std::prev(cache.end());
    }
    canvas.save();
    // Source replaces what lies below, SourceOver mixes by alpha; save and restore keep the mode
    // from leaking into later drawing.
    canvas.setCompositionMode(it->blend ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    canvas.drawImage(target.topLeft(), it->scaled);
    canvas.restore();
    return &it->scaled;
}
}

void zvGR32::DrawScaled(QPainter& canvas, const QRect& target, const RvPicture& picture)
{
    QImage source;
    bool blend = false;
    const QByteArray fmt = picture.Format();
    if (picture.IsMetafile() || picture.Image().isNull())
        return;  // the views draw a placeholder for what no bitmap can show
    if (fmt == "png")
        blend = PngToBitmap32(source, picture.Image());
    else if (fmt == "gif")
        blend = GifToBitmap32(source, picture.Image());
    else if (fmt == "ico") {
        source = picture.Image().convertToFormat(QImage::Format_ARGB32);
        blend = true;
    } else {
        source = picture.Image();
    }
    // A conversion that yields nothing falls back to the picture as it was loaded.
    if (source.isNull())
        source = picture.Image();
    Draw(canvas, target, source, &picture, blend);
}

void zvGR32::DrawScaled(QPainter& canvas, const QRect& target, const QImage& picture, bool blend)
{
    if (picture.isNull())
        return;
    // QImage gives altered contents a new cacheKey, so the key can serve as identity where there
    // is no RvPicture address.
    Draw(canvas, target, picture, reinterpret_cast<const void*>(quintptr(picture.cacheKey())), blend);
}

bool zvGR32::PngToBitmap32(QImage& target, const QImage& png)
{
    if (png.isNull())
        return false;
    // The PNG reader already turns a transparent colour and grey or colour alpha into
    // the alpha byte of each pixel; other PNGs come out fully opaque.
    target = png.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool zvGR32::GifToBitmap32(QImage& target, const QImage& gif)
{
    if (gif.isNull())
        return false;
    // Pixels of the GIF's transparent colour come out with alpha 0, painted ones opaque.
    target = gif.convertToFormat(QImage::Format_ARGB32);
    return true;
}

void zvGR32::TrimScaleCache()
{
    auto& cache = Cache();
    qint64 sum = 0;
    // Walks from the newest entry back. With entries of 8 MiB each the sum runs 8, 16, 24: the
    // third passes 20 MiB and stays, the fourth and older ones are erased.
    for (auto it = cache.end(); it != cache.begin();) {
        --it;
        sum += it->Bytes();
        if (sum > kScaleCacheLimit) {
            // This entry takes the sum over the limit: every older one goes.
            cache.erase(cache.begin(), it);
            return;
        }
    }
}

uint32_t zvGR32::PixelChecksum(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    // One common format makes the sum independent of how the pixels were stored, and 32-bit rows
    // have no padding, so width times 4 covers a row exactly.
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    const int rowBytes = img.width() * 4;
    for (int y = 0; y < img.height(); ++y)
        crc = crc32(crc, img.constScanLine(y), uInt(rowBytes));
    return uint32_t(crc);
}

int zvGR32::ScaleCacheCount()
{
    return int(Cache().size());
}

qint64 zvGR32::ScaleCacheBytes()
{
    qint64 sum = 0;
    for (const CacheRec& r : Cache())
        sum += r.Bytes();
    return sum;
}

long long zvGR32::ScaleCount()
{
    return g_scalings;
}

void zvGR32::ClearScaleCache()
{
    Cache().clear();
}

void zvGR32::InstallAsPictureDrawer()
{
    // toAlignedRect rounds outwards: a rectangle from 0.5 to 10.2 becomes 0 to 11, so no part of
    // the layout's rectangle stays uncovered.
    RvLayout::PictureDrawer() = [](QPainter& p, const QRectF& r, const RvPicture& pic) {
        DrawScaled(p, r.toAlignedRect(), pic);
    };
}
