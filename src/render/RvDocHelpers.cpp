#include "RvDocHelpers.h"
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include "zvErrors.h"
#include "zvFoldings.h"
#include "zvGR32.h"
#include "zvLinks.h"

bool ForEachItem(RvPart& part, bool allItems, const RvItemVisitor& fn, int last, int first)
{
    return RvForEachItem(part, allItems, fn, first, last);
}

// ---------------------------------------------------------------- words

bool IsWordSeparator(const QString& text, int index)
{
    const QChar ch = text.at(index);
    char32_t code = ch.unicode();
    // A supplementary character is judged by its code point, from either half.
    if (ch.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(ch, text.at(index + 1));
    else if (ch.isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate())
        code = QChar::surrogateToUcs4(text.at(index - 1), ch);
    if (code == u'-' || QChar::isLetter(code) || QChar::isNumber(code))
        return false;
    if (code > 0xFFFF)
        return true;
    return !Foldings::Fold(QString(ch)).isEmpty();
}

namespace {
RvVAlign ScriptKind(const RvStyleSheet& sheet, const RvItem& it)
{
    return sheet.Text(it.styleNo).vAlign;
}

// A neighbour that may continue the word: a text item of the same script kind.
bool Joins(const RvStyleSheet& sheet, const RvItem& it, RvVAlign kind)
{
    return it.IsText() && ScriptKind(sheet, it) == kind;
}
}

QString WordAtItem(const RvStyleSheet& sheet, RvPart& part, int item, int charIndex)
{
    if (!part.ValidIndex(item) || !part.Item(item).IsText())
        return QString();
    const RvVAlign kind = ScriptKind(sheet, part.Item(item));
    QString text = part.Item(item).text;
    const int at = std::clamp(charIndex, 0, std::max(0, int(text.size()) - 1));
    // Forward to the first separator, taking in the following items of the line.
    int end = at;
    for (int next = item + 1;;) {
        while (end < text.size() && !IsWordSeparator(text, end))
            ++end;
        if (end < text.size() || !part.ValidIndex(next))
            break;
        const RvItem& n = part.Item(next);
        if (n.StartsNewLine() || !Joins(sheet, n, kind))
            break;
        text += n.text;
        ++next;
    }
    // Backward to the separator before the word, taking in the preceding items.
    int start = at - 1;
    for (int cur = item;;) {
        while (start >= 0 && !IsWordSeparator(text, start))
            --start;
        if (start >= 0 || part.Item(cur).StartsNewLine() || !part.ValidIndex(cur - 1) ||
            !Joins(sheet, part.Item(cur - 1), kind))
            break;
        const QString& prev = part.Item(cur - 1).text;
        text.prepend(prev);
        start = int(prev.size()) - 1;
        end += int(prev.size());
        --cur;
    }
    ++start;
    return text.mid(start, std::max(0, end - start));
}

QString WordAtPoint(RvViewAccess& view, const QPoint& docPoint)
{
    try {
        const RvItemPos hit = view.ItemAtDocPoint(docPoint);
        if (!hit.Valid())
            return QString();
        return WordAtItem(view.Document().Style(), *hit.part, hit.item, hit.offset);
    } catch (const std::exception&) {
        return QString();
    }
}

QString GetWordOrSelectionAt(RvViewAccess& view, int x, int y)
{
    if (view.HasSelection())
        return view.SelectedText();
    return WordAtPoint(view, view.ClientToDoc(QPoint(x, y)));
}

// ---------------------------------------------------------------- anchors

namespace {
// The "subject" line of a checkpoint tag made of name=value lines.
QString SubjectLine(const QByteArray& tag)
{
    const QString text = QString::fromUtf8(tag);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) {
            QString value = line.mid(eq + 1);
            if (value.endsWith(QLatin1Char('\r')))
                value.chop(1);
            return value;
        }
    }
    return QString();
}

// Visits every checkpoint in document order, descending into table cells; a part's
// closing checkpoint comes as item ItemCount(). Stops when fn answers false.
using CheckpointVisitor = std::function<bool(RvPart& part, int item, const RvCheckpoint& cp)>;

bool ForEachCheckpoint(RvPart& part, const CheckpointVisitor& fn)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.checkpoint && !fn(part, i, *it.checkpoint))
            return false;
        if (it.styleNo != RvItemTable || !it.table)
            continue;
        for (int r = 0; r < it.table->RowCount(); ++r)
            for (int c = 0; c < it.table->ColCount(); ++c)
                if (RvCell* cell = it.table->Cell(r, c))
                    if (!ForEachCheckpoint(cell->Part, fn))
                        return false;
    }
    if (part.EndCheckpoint && !fn(part, part.ItemCount(), *part.EndCheckpoint))
        return false;
    return true;
}

struct CheckpointAt {
    RvPart* part = nullptr;
    int item = -1;
};

bool Matches(const RvCheckpoint& cp, const QString& anchor, bool bySubject)
{
    return cp.name == anchor || (bySubject && GetAnchorSubject(cp.tag) == anchor);
}

// The first checkpoint named `anchor` anywhere in the document; else the first whose
// name or subject is `anchor`.
CheckpointAt FindAnchor(RvPart& root, const QString& anchor)
{
    CheckpointAt found;
    for (const bool bySubject : {false, true}) {
        ForEachCheckpoint(root, [&](RvPart& part, int item, const RvCheckpoint& cp) {
            if (Matches(cp, anchor, bySubject))
                found = {&part, item};
            return !found.part;
        });
        if (found.part)
            break;
    }
    return found;
}

// The end of a range: the first matching checkpoint among the items of the start's
// own part after the start item ("_NEXT_" matches any); a part's closing checkpoint
// counts as item ItemCount(). Anchors inside tables of the range stay in the range.
int FindEndAnchor(RvPart& part, int startItem, const QString& anchor)
{
    const bool next = anchor == QLatin1String(AnchorNext);
    for (const bool bySubject : {false, true}) {
        for (int i = startItem + 1; i <= part.ItemCount(); ++i) {
            const std::optional<RvCheckpoint>& cp = i < part.ItemCount() ? part.Items[size_t(i)].checkpoint
                                                                          : part.EndCheckpoint;
            if (cp && (next || Matches(*cp, anchor, bySubject)))
                return i;
        }
    }
    return -1;
}
}

void CollectAnchors(RvPart& part, std::vector<std::pair<QString, int>>& names,
                    std::vector<std::pair<QString, RvPart*>>& subjects)
{
    ForEachCheckpoint(part, [&](RvPart& p, int item, const RvCheckpoint& cp) {
        names.emplace_back(cp.name, item);
        subjects.emplace_back(SubjectLine(cp.tag), &p);
        return true;
    });
}

QString GetAnchorSubject(const QByteArray& checkpointTag)
{
    static const QByteArray key = QByteArrayLiteral("subject=");
    const qsizetype at = checkpointTag.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype from = at + key.size();
    qsizetype to = checkpointTag.indexOf(',', from);
    if (to < 0)
        to = checkpointTag.size();
    return QString::fromUtf8(checkpointTag.mid(from, to - from));
}

bool JumpToAnchor(RvViewAccess& view, const QString& anchor, bool centre)
{
    try {
        RvPart& main = view.Document().Main();
        const CheckpointAt at = FindAnchor(main, anchor);
        if (!at.part)
            return false;
        // The view's y already holds the place of a table cell in the document.
        int y = view.ItemTop(at.part, at.item);
        if (y < 0)
            return false;
        if (centre)
            y -= view.ClientHeight() / 2;
        view.ScrollTo(y);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TrimToAnchorRange(RvViewAccess& view, const QString& startAnchor, const QString& endAnchor)
{
    RvDocument& doc = view.Document();
    const CheckpointAt start = FindAnchor(doc.Main(), startAnchor);
    if (!start.part)
        return false;
    RvPart& part = *start.part;
    int end = FindEndAnchor(part, start.item, endAnchor);
    if (end < 0 && endAnchor == QLatin1String(AnchorNext))
        end = part.ItemCount();
    // A named end outside the start's part, or nothing to keep.
    if (end <= start.item)
        return false;
    std::vector<RvItem> kept(part.Items.begin() + start.item, part.Items.begin() + end);
    const RvBiDi direction = doc.Style().Para(kept.front().paraNo).bidi;
    kept.front().startsPara = true;
    kept.front().startsLine = false;
    doc.Main().Clear();
    doc.Main().Items = std::move(kept);
    doc.Main().AdoptTables();
    const int para = doc.Main().Items.front().paraNo;
    if (para >= 0 && para < doc.Style().ParaStyleCount())
        doc.Style().ParaStyles[size_t(para)].bidi = direction;
    view.Format();
    return true;
}

// ---------------------------------------------------------------- links

void UnlinkNoLinkItems(RvDocument& doc)
{
    RvStyleSheet& sheet = doc.Style();
    std::vector<std::pair<int, int>> copies;  // link style -> its copy without the link
    auto copyOf = [&](int styleNo) {
        for (const auto& [from, to] : copies)
            if (from == styleNo)
                return to;
        RvTextStyle plain = sheet.Text(styleNo);
        plain.jump = false;
        const int to = sheet.AddTextStyle(plain);
        copies.emplace_back(styleNo, to);
        return to;
    };
    // Only the tagged items move: real links that share the style stay links.
    ForEachItem(doc.Main(), true, [&](RvPart& part, int i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.IsText() && it.styleNo < sheet.TextStyleCount() && sheet.Text(it.styleNo).jump &&
            it.tag.contains(ZvLinks::MarkNoLink))
            it.styleNo = copyOf(it.styleNo);
        return true;
    });
}

// ---------------------------------------------------------------- background

void SetBackgroundPicture(RvViewAccess& view, const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return;
    const QFileInfo info(name);
    if (!info.exists() || !info.isFile())
        return;
    QImageReader reader(name);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw EZvError(QStringLiteral("Cannot load the picture %1: %2").arg(name, reader.errorString()));
    QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
    const RvColor colour = view.Color() == RvColorNone ? RvSysWindow : view.Color();
    canvas.fill(RvToQColor(colour));
    {
        QPainter p(&canvas);
        zvGR32::DrawScaled(p, canvas.rect(), picture, picture.hasAlphaChannel());
    }
    view.SetBackground(canvas, !view.HasBackgroundStyle());
}
