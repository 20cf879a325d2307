/*
 * Flattens rich text into plain text, from RTF bytes or from a part already in memory. Both byte
 * entry points end in Load, which parses into a temporary document and passes it on to Writer.
 * Writer walks the items in order and recurses through table cells, appending to one string.
 */
#include "RvPlainText.h"
#include "RvRtfReader.h"

namespace {
class Writer {
public:
    QString out;

    void Part(const RvPart& part)
    {
        bool lineOpen = false;
        for (const RvItem& it : part.Items) {
            if (it.StartsNewLine() || it.styleNo == RvItemTable) {
                lineOpen = false;
            }
            if (it.styleNo == RvItemTable) {
                if (it.table)
                    Table(*it.table);
                continue;
            }
            if (!it.IsText() && it.styleNo != RvItemTab)
                continue;
            // The line is opened only once text or a tab arrives, so a paragraph holding just a
            // picture adds no empty line.
            if (!lineOpen) {
                NewLine();
                lineOpen = true;
            }
            if (it.styleNo == RvItemTab)
                out += QLatin1Char('\t');
            else
                out += it.text;
        }
    }

private:
    bool m_first = true;

    void NewLine()
    {
        if (!m_first)
            out += QLatin1String("\r\n");
        m_first = false;
    }

    void Table(const RvTable& t)
    {
        // Each Part call has its own lineOpen, so a cell with text begins a fresh line, while
        // m_first is shared across the whole walk.
        for (int r = 0; r < t.RowCount(); ++r)
            for (int c = 0; c < t.ColCount(); ++c)
                if (const RvCell* cell = t.Cell(r, c))
                    Part(cell->Part);
    }
};

bool Load(const QByteArray& rtf, QString& text)
{
    text.clear();
    RvDocument doc;
    RvRtfReadOptions opt;
    opt.unicodeOnly = true;
    opt.nativeStyles = RvNativeStyles::Ignore;
    try {
        if (!RvRtfReader::Read(rtf, doc, nullptr, opt).ok || doc.IsEmpty())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    text = RvPlainText::FromDocument(doc);
    return true;
}
}

QString RvPlainText::FromPart(const RvPart& part)
{
    Writer w;
    w.Part(part);
    return w.out;
}

QString RvPlainText::ForClipboard(QString text)
{
#ifndef Q_OS_WIN
    // CR LF must go first; otherwise its CR would become a second LF and "a\r\nb" would gain an
    // empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
#endif
    return text;
}

QByteArray RvPlainText::BareRtfHeader()
{
    return QByteArrayLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
        "{\\f1\\fnil\\fprq2\\fcharset161 Tahoma;}{\\f2\\fnil\\fprq2\\fcharset177 Tahoma;}"
        "{\\f3\\fnil\\fprq2\\fcharset0 Tahoma;}}{\\colortbl ;}");
}

bool RvPlainText::FromRtfContent(const QByteArray& content, QString& text)
{
    text.clear();
    if (content.isEmpty())
        return false;
    // The whole marker must lie within the 50 bytes, so it starts at offset 45 at the latest;
    // bytes before it are dropped.
    const qsizetype at = content.left(50).indexOf("{\\rtf");
    if (at >= 0)
        return Load(at == 0 ? content : content.mid(at), text);
    // The header leaves its outer group open, and the added brace closes it.
    return Load(BareRtfHeader() + content + '}', text);
}

bool RvPlainText::FromNativeContent(const QByteArray& content, QString& text)
{
    text.clear();
    if (!RvRtfReader::LooksLikeRtf(content))
        return false;
    return Load(content, text);
}
