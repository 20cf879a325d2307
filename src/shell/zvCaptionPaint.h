#pragma once
// Painting of dockable panel captions: the five caption colour schemes over the
// style's face, the colour arithmetic they use, the cache of scheme-1 bitmaps, and the
// caption button images per title colour.
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <functional>
#include "zvColor.h"

class QPainter;
class QRect;

// Colour families of caption buttons, in this order.
enum TTitleColor : uint8_t { tcNone, tcBlue, tcOrange, tcGreen, tcPurple, tcYellow };

namespace CaptionPaint {

// Adds d to each of red, green and blue, clamped to 0..255.
TColor Lighten(TColor c, int d);
// (w x a + (255 - w) x b) / 256 per channel.
TColor Blend(TColor a, TColor b, int w);

// The colours of the face a scheme paints over: the caption's own face (body) and the
// title bar face (title).
struct TCaptionFace {
    TColor body = clBtnFace;
    TColor title = clBtnFace;
};

// What a caption is painted with.
struct TCaptionLook {
    int scheme = 1;
    bool active = false;
    TColor derived = clBlack;
    TCaptionFace face;
};

// Scheme-1 bitmaps of one panel, keyed by size and colours. At most 16: with more than
// 15 held, the sixteenth (position 15) goes before a new one is added at the end, so
// the oldest sizes stay.
class TCaptionBitmapCache {
public:
    const QPixmap* Find(const QString& key) const;
    void Add(const QString& key, const QPixmap& bitmap);
    QStringList Keys() const;
    int Count() const { return int(m_items.size()); }

private:
    QList<QPair<QString, QPixmap>> m_items;
};

// The scheme-1 bitmap: the face with every second row (counted from the caption's
// top) overdrawn by a gradient from b to the face colour.
QString SchemeOneKey(int width, int height, TColor face, TColor b);
QPixmap SchemeOneBitmap(int width, int height, TColor face, TColor b);

// Paints the caption background of the rectangle (the face first where the scheme
// keeps it; faceDrawing paints the style's face).
void PaintCaption(QPainter& painter, const QRect& rect, const TCaptionLook& look,
                  TCaptionBitmapCache& cache, const std::function<void(QPainter&, const QRect&)>& faceDrawing);

// Caption button images: for each title colour from blue to purple twelve images
// (options, close, maximise, restore; each hot, normal, pushed), then yellow's six
// (options and close only): 54 images of 14 x 14 pixels.
enum TCaptionButtonKind { cbOptions = 0, cbClose = 1, cbMaximize = 2, cbRestore = 3 };
enum TCaptionButtonState { csHot = 0, csNormal = 1, csPushed = 2 };
constexpr int BorderIconCount = 54;
constexpr int BorderIconSize = 14;
// The image's index, or -1 when the title colour has no such image.
int BorderIconIndex(TTitleColor color, TCaptionButtonKind kind, TCaptionButtonState state);
QPixmap BorderIcon(int index);

}
