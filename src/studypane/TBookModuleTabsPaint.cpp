// How the module tabs look: caption colours by module kind for light and dark skins, and
// the marks of modules that hold something for the followed word or verse (a soft glow
// behind the caption, a dot in the corner, a line along the bottom).
#include <algorithm>
#include <QAction>
#include <QPainter>
#include <QToolButton>
#include "TBookModuleTabs.h"
#include "TVolumeTabBar.h"
#include "zvRtfColor.h"
#include "zvSettings.h"

namespace {

// Settings keep colours as signed ARGB numbers (-256 is opaque yellow).
QColor ArgbSetting(const char* key, qint64 def)
{
    const qint64 v = ReadConfigInteger(key, "general", int(def));
    return QColor::fromRgb(QRgb(uint32_t(v)));
}

int AlphaSetting(const char* key, int def)
{
    return std::clamp(ReadConfigInteger(key, "general", def), 0, 255);
}

// The glow covers the tab but the separator and one pixel of room.
QRect GlowRect(const QToolButton& b)
{
    return b.rect().adjusted(1, 1, -2, -1);
}

constexpr int DotSize = 6;

} // namespace

TTabGlowSettings TTabGlowSettings::Read()
{
    TTabGlowSettings s;
    const int normal = AlphaSetting("bkv.highlight.alpha.normal", 140);
    const int fuzzy = AlphaSetting("bkv.highlight.alpha.fuzzy", 60);
    s.LightNormal = {ArgbSetting("bkv.highlight.color.light.normal", -256), normal};
    s.LightFuzzy = {ArgbSetting("bkv.highlight.color.light.fuzzy", -256), fuzzy};
    s.DarkNormal = {ArgbSetting("bkv.highlight.color.dark.normal", qint64(int32_t(0xFF000000u))), normal};
    s.DarkFuzzy = {ArgbSetting("bkv.highlight.color.dark.fuzzy", 1849088), fuzzy};
    return s;
}

const TTabGlowSettings& TTabGlowSettings::Get()
{
    static const TTabGlowSettings settings = Read();
    return settings;
}

const TTabGlow& TTabGlowSettings::For(bool darkSkin, bool fuzzy) const
{
    if (darkSkin)
        return fuzzy ? DarkFuzzy : DarkNormal;
    return fuzzy ? LightFuzzy : LightNormal;
}

namespace BookTabsPaint {

void BoxBlur32(QImage& image, int radius, int passes)
{
    if (image.isNull() || radius <= 0 || passes <= 0)
        return;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int span = 2 * radius + 1;
    // One line of pixels, read with a step so rows and columns share the code.
    auto blurLine = [&](QRgb* first, int count, int step) {
        std::vector<QRgb> src(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            src[size_t(i)] = first[i * step];
        auto at = [&](int i) { return src[size_t(std::clamp(i, 0, count - 1))]; };
        int sum[4] = {0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
            const QRgb c = at(k);
            sum[0] += qAlpha(c), sum[1] += qRed(c), sum[2] += qGreen(c), sum[3] += qBlue(c);
        }
        for (int i = 0; i < count; ++i) {
            first[i * step] = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            const QRgb out = at(i - radius), in = at(i + radius + 1);
            sum[0] += qAlpha(in) - qAlpha(out);
            sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out);
            sum[3] += qBlue(in) - qBlue(out);
        }
    };
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const int stride = image.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y)
        for (int n = 0; n < passes; ++n)
            blurLine(bits + y * stride, w, 1);
    for (int x = 0; x < w; ++x)
        for (int n = 0; n < passes; ++n)
            blurLine(bits + x, h, stride);
}

QImage GlowImage(const QSize& size, const TTabGlow& glow)
{
    if (size.isEmpty())
        return {};
    // The mask: a rectangle one pixel inside the edge, blurred, so the glow fades out.
    QImage mask(size, QImage::Format_ARGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.fillRect(QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1), Qt::white);
    }
    BoxBlur32(mask, 2, 2);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const int r = glow.Color.red(), g = glow.Color.green(), b = glow.Color.blue();
    for (int y = 0; y < size.height(); ++y) {
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int a = qRed(m[x]) * glow.Alpha / 255;
            o[x] = qPremultiply(qRgba(r, g, b, a));
        }
    }
    return out;
}

QColor CaptionColor(TModuleKind kind, bool darkSkin)
{
    if (!darkSkin)
        return kind == mkVirtualBook ? QColor() : ToQColor(TModule::GetKindColor(kind));
    switch (kind) {
    case mkBook: return QColor(53, 230, 68);
    case mkDictionary: return QColor(247, 170, 170);
    case mkCommentary: return QColor(98, 204, 255);
    case mkMedia:
    case mkReadingPlan: return QColor(255, 198, 255);
    default: return {};
    }
}

} // namespace BookTabsPaint

bool TBookModuleTabs::DarkSkin() const
{
    // A light item text means a dark skin.
    return !GlobalUtils::IsDarkColor(FromQColor(m_bar->palette().color(QPalette::ButtonText)));
}

void TBookModuleTabs::PaintTab(QPainter& p, const QToolButton& button, QAction* tab, TTabPaintStage stage) const
{
    const TModulePtr module = TabModule(tab);
    if (!module)
        return;
    const TMarkedStyle mark = Mark(module.get());
    if (mark == TMarkedStyle::msNone)
        return;
    const bool fuzzy = mark == TMarkedStyle::msFuzzy;
    const bool dark = DarkSkin();
    if (stage == TTabPaintStage::Background) {
        // The glow marks the other tabs; the shown module's tab keeps its own look, so
        // it stays the one that stands out among marked tabs.
        if (m_highlight && !button.isChecked()) {
            const QRect r = GlowRect(button);
            p.drawImage(r.topLeft(), BookTabsPaint::GlowImage(r.size(), TTabGlowSettings::Get().For(dark, fuzzy)));
        }
        return;
    }
    // The dot: filled for an exact entry, a ring for a fuzzy or wider one.
    QColor kindColor = BookTabsPaint::CaptionColor(module->GetKind(), dark);
    if (!kindColor.isValid())
        kindColor = button.palette().color(QPalette::ButtonText);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(button.width() - DotSize - 3 + 0.5, 1.5, DotSize - 1, DotSize - 1);
    p.setPen(QPen(kindColor, 1));
    p.setBrush(fuzzy ? QBrush(Qt::NoBrush) : QBrush(kindColor));
    p.drawEllipse(dot);
    p.restore();
    // Two lines along the bottom: the skin's colour for the state, then the kind colour.
    const int bottom = button.height() - 1;
    const bool active = button.isDown() || button.isChecked() || button.underMouse();
    p.setPen(button.palette().color(active ? QPalette::Highlight : QPalette::Mid));
    p.drawLine(2, bottom - 1, button.width() - 4, bottom - 1);
    p.setPen(kindColor);
    p.drawLine(2, bottom, button.width() - 4, bottom);
}
