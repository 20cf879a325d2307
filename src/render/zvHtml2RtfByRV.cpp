/*
 * Converts HTML to RTF by way of a document model: the HTML is imported into m_view, addresses in
 * its plain text become link items, and the result is written out as RTF. The linking step walks
 * the items of a part, descends into table cells and replaces a text item by several pieces where
 * an address is found. Link styles are added to the document's own style sheet, so items and sheet
 * must belong to the same document.
 */
#include "zvHtml2RtfByRV.h"
#include <QRegularExpression>
#include "RvHtmlImport.h"
#include "RvRtfWriter.h"

namespace {
// The importer's defaults for HTML that sets no font of its own.
const char kDefaultFont[] = "MS Sans Serif";
constexpr int kDefaultSizePt = 10;

// Makes sure that text style 0 exists before it is marked as Unicode.
std::shared_ptr<RvStyleSheet> MakeSheet()
{
    auto sheet = std::make_shared<RvStyleSheet>();
    if (sheet->TextStyles.empty())
        sheet->TextStyles.emplace_back();
    sheet->TextStyles[0].unicode = true;
    return sheet;
}

const QRegularExpression& UrlPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?:\b(?:https?|ftp)://|\bmailto:|\bwww\.)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Closing punctuation after an address belongs to the sentence.
int TrimmedLength(const QString& url)
{
    // Works from the end, so a run such as a closing bracket followed by a full stop is dropped
    // completely, while the same characters inside the address stay.
    int n = int(url.size());
    while (n > 0 && QStringLiteral(".,;:!?)]}'").contains(url.at(n - 1)))
        --n;
    return n;
}

QByteArray TargetOf(const QString& url)
{
    if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return "http://" + url.toUtf8();
    return url.toUtf8();
}

int LinkStyleOf(RvStyleSheet& sheet, int styleNo)
{
    // Starts from the style of the surrounding text, so the link keeps its font and size;
    // FindOrAddTextStyle lets links from equal styles share one entry.
    RvTextStyle link = sheet.Text(styleNo);
    link.jump = true;
    link.underline = RvUnderline::Single;
    link.color = RvRgb(0, 0, 255);
    return sheet.FindOrAddTextStyle(link);
}

// The pieces of one text item: plain text and addresses, in order.
std::vector<RvItem> SplitAtUrls(RvStyleSheet& sheet, const RvItem& it)
{
    // Stays empty when no address is found, which tells LinkPart to leave the item alone. A match
    // of 10 characters at position 4 that ends in a comma gives the pieces 0 to 4, 4 to 13 and 13
    // to the end, so the comma returns to plain text.
    std::vector<RvItem> out;
    int done = 0;
    auto piece = [&](int from, int to, bool link, const QString& text) {
        RvItem p;
        p.styleNo = link ? LinkStyleOf(sheet, it.styleNo) : it.styleNo;
        p.paraNo = it.paraNo;
        p.text = it.text.mid(from, to - from);
        p.tag = link ? TargetOf(text) : it.tag;
        // Only the first piece inherits the paragraph start, line start and checkpoint; repeating
        // them would break the text at each address.
        p.startsPara = out.empty() && it.startsPara;
        p.startsLine = out.empty() && it.startsLine;
        if (out.empty())
            p.checkpoint = it.checkpoint;
        out.push_back(std::move(p));
    };
    auto matches = UrlPattern().globalMatch(it.text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        const int start = int(m.capturedStart());
        const int len = TrimmedLength(m.captured());
        const QString url = m.captured().left(len);
        if (url.endsWith(QLatin1Char(':')) || url.compare(QLatin1String("www."), Qt::CaseInsensitive) == 0 ||
            url.endsWith(QLatin1String("//")))
            continue;
        if (start > done)
            piece(done, start, false, QString());
        piece(start, start + len, true, url);
        done = start + len;
    }
    if (out.empty())
        return out;
    if (done < it.text.size())
        piece(done, int(it.text.size()), false, QString());
    return out;
}

void LinkPart(RvStyleSheet& sheet, RvPart& part)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.table) {
            for (int r = 0; r < it.table->RowCount(); ++r)
                for (int c = 0; c < it.table->ColCount(); ++c)
                    if (RvCell* cell = it.table->Cell(r, c))
                        LinkPart(sheet, cell->Part);
            continue;
        }
        // Items that are links already keep their own target.
        if (!it.IsText() || sheet.Text(it.styleNo).jump)
            continue;
        std::vector<RvItem> pieces = SplitAtUrls(sheet, it);
        if (pieces.empty())
            continue;
        const int count = int(pieces.size());
        // From here on the reference to the old item must not be used, since erasing and inserting
        // shifts the list under it.
        part.Items.erase(part.Items.begin() + i);
        part.Items.insert(part.Items.begin() + i, std::make_move_iterator(pieces.begin()),
                          std::make_move_iterator(pieces.end()));
        // Steps over the new pieces: an item at 2 split into three sets i to 4, and the loop goes
        // on at 5.
        i += count - 1;
    }
}
}

void MakeAutoHyperlinks(RvDocument& doc)
{
    LinkPart(doc.Style(), doc.Main());
    doc.Main().AdoptTables();
}

THtml2RtfConverter::THtml2RtfConverter() : m_view(MakeSheet())
{
}

QByteArray THtml2RtfConverter::Convert(const QByteArray& html)
{
    m_view.Clear();
    RvHtmlOptions options;
    options.defaultFont = QString::fromLatin1(kDefaultFont);
    options.defaultSizePt = kDefaultSizePt;
    RvHtmlImport::Append(html, m_view, nullptr, options);
    // Linking has to come before the writing, or the addresses would reach the RTF as plain text.
    MakeAutoHyperlinks(m_view);
    m_stream = RvRtfWriter::Write(m_view);
    return m_stream;
}
