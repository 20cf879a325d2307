/*
 * Has Qt parse the HTML into a scratch text document, then has RvLayout::ReadDocument turn that
 * into items of the target part, with the options' font, size and colour as the base style.
 */
#include "RvHtmlImport.h"
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include "RvLayout.h"

namespace {
// Qt's HTML reader would load pictures by file name; only inline data is allowed.
class SafeHtmlDocument : public QTextDocument {
protected:
    // An invalid variant refuses the resource, so style sheets and pictures named by file or web
    // address never reach Qt's own loader.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String("data"))
            return QVariant();
        const QByteArray url = name.toEncoded();
        const qsizetype comma = url.indexOf(',');
        if (comma < 0)
            return QVariant();
        // Skips the five characters of "data:". In "data:image/png;base64,AAAA" the comma is at
        // 21, so meta is the 16 characters "image/png;base64".
        const QByteArray meta = url.mid(5, comma - 5);
        QByteArray data = QByteArray::fromPercentEncoding(url.mid(comma + 1));
        if (meta.endsWith(";base64"))
            data = QByteArray::fromBase64(data);
        QImage img;
        if (!img.loadFromData(data))
            return QVariant();
        return img;
    }
};
}

void RvHtmlImport::Append(const QByteArray& html, RvDocument& doc, RvPart* target, const RvHtmlOptions& options)
{
    SafeHtmlDocument scratch;
    QFont font(options.defaultFont);
    font.setPointSize(std::max(1, options.defaultSizePt));
    scratch.setDefaultFont(font);
    scratch.setHtml(QString::fromUtf8(html));
    // A copy of style 0, so whatever is not reset below still comes from that style.
    RvTextStyle base = doc.Style().Text(0);
    base.fontName = options.defaultFont;
    base.sizeHalfPt = std::max(1, options.defaultSizePt) * 2;
    base.color = options.defaultColor;
    base.bold = base.italic = base.strike = base.jump = false;
    base.underline = RvUnderline::None;
    base.backColor = RvColorNone;
    // Sizes come through as points; lengths are read at 96 dots per inch.
    RvLayout::ReadDocument(scratch, 96, doc, target ? *target : doc.Main(), &base, options.onReadHyperlink);
}
