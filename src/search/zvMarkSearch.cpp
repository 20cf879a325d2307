// Search-hit marking: finding the last occurrence in an item, splitting the item around
// it and tagging the piece, item by item from the end so that indexes ahead stay valid.
#include "zvMarkSearch.h"
#include <vector>
#include "RvCodePage.h"
#include "RvDocument.h"
#include "RvReader.h"
#include "SearchWordMatch.h"
#include "zvFoldings.h"

const QString MarkSearch::WordDelimiters =
    QStringLiteral(" \t.;,:(){}\"/\\<>!?[]-+*=\u00A0\u2018\u2019\u201A\u201C\u201D\u201E\u2013\u2014\u2026");

namespace {

// The text in a code page, with the character each byte came from (and one entry past
// the end), so byte positions can be taken back to the item's characters. A character
// without a form in the code page stands as "?".
struct TAnsiForm {
    QByteArray bytes;
    std::vector<int> charOf;
};

TAnsiForm ToAnsi(const QString& text, int codePage)
{
    TAnsiForm form;
    for (int i = 0; i < text.size(); ++i) {
        const qsizetype before = form.bytes.size();
        if (!RvCodePage::EncodeChar(text[i], codePage, form.bytes))
            form.bytes.append('?');
        form.charOf.insert(form.charOf.end(), size_t(form.bytes.size() - before), i);
    }
    form.charOf.push_back(int(text.size()));
    return form;
}

RvItem Piece(const RvItem& item, const QString& text, const QByteArray& tag)
{
    RvItem piece;
    piece.styleNo = item.styleNo;
    piece.paraNo = item.paraNo;
    piece.text = text;
    piece.tag = tag;
    piece.startsPara = false;  // continues the item's paragraph and line
    piece.startsLine = false;
    return piece;
}

// 0-based start and length, in the item's own characters, of the last occurrence; false
// when there is none.
bool LastOccurrence(const QString& text, bool unicode, const TMarkSearchContext& ctx, int& start, int& length)
{
    if (unicode) {
        const int p = FindWordInWideText(ctx.Word, text, ctx.Fold, ctx.WholeWords);
        if (p == 0)
            return false;
        int first = p, end = p + int(ctx.Word.size());
        if (ctx.Fold) {
            // Positions in the folded text: back to the item's characters, so that the
            // piece covers an accented letter and its combining marks entirely.
            first = Foldings::FoldedToOriginalPos(first, text);
            end = Foldings::FoldedToOriginalPos(end, text);
        }
        start = first - 1;
        length = end - first;
    } else {
        const TAnsiForm form = ToAnsi(text, ctx.CodePage);
        const int p = FindWordInAnsiText(ctx.AnsiWord, form.bytes, ctx.Fold, ctx.AnsiDelimiters, ctx.CodePage);
        if (p == 0)
            return false;
        start = form.charOf[size_t(p - 1)];
        length = form.charOf[size_t(p - 1 + ctx.AnsiWord.size())] - start;
    }
    return length > 0 && start >= 0 && start + length <= text.size();
}

} // namespace

QByteArray MakeSearchMarkTag(const QByteArray& tag, bool tagsAreTexts)
{
    if (!tagsAreTexts)
        return tag;
    return tag.isEmpty() ? QByteArray(MarkSearch::Mark) : tag + '|' + MarkSearch::Mark;
}

int FindWordInAnsiText(const QByteArray& word, const QByteArray& text, bool foldText, const QByteArray& delimiters,
                       int codePage)
{
    if (word.isEmpty() || word.size() > text.size())
        return 0;
    QByteArray t = text;
    if (foldText) {
        const TAnsiFoldTable& table = Foldings::GetAnsiFoldTable(uint16_t(codePage));
        // A multi-byte code page cannot fold byte by byte; its ASCII letters still do.
        if (table.MultiByte)
            t = t.toLower();
        else
            Foldings::FoldAnsiByTable(t, table);
    }
    const auto bounded = [&](qsizetype at) {
        if (delimiters.isEmpty())
            return true;
        const qsizetype end = at + word.size();
        return (at == 0 || delimiters.contains(t[at - 1])) && (end == t.size() || delimiters.contains(t[end]));
    };
    for (qsizetype from = t.size() - word.size(); from >= 0;) {
        const qsizetype at = t.lastIndexOf(word, from);
        if (at < 0)
            break;
        if (bounded(at))
            return int(at) + 1;
        from = at - 1;
    }
    return 0;
}

int FindWordInWideText(const QString& word, const QString& text, bool fold, bool wholeWord)
{
    std::vector<int> positions;
    if (!FindSearchWord(word, text, fold, nullptr, QString(), true, positions, wholeWord) || positions.empty())
        return 0;
    return positions.back();
}

int MarkWordInData(RvPart& part, const TMarkSearchContext& ctx, const RvStyleSheet& style)
{
    int count = 0;
    for (int i = part.ItemCount() - 1; i >= 0; --i) {
        if (const RvTable* table = part.Items[size_t(i)].table.get()) {
            for (int r = 0; r < table->RowCount(); ++r)
                for (int c = 0; c < table->ColCount(); ++c)
                    if (RvCell* cell = table->Cell(r, c))
                        count += MarkWordInData(cell->Part, ctx, style);
            continue;
        }
        if (!part.Items[size_t(i)].IsText())
            continue;
        const bool unicode = style.Text(part.Items[size_t(i)].styleNo).unicode;
        for (;;) {
            RvItem& item = part.Items[size_t(i)];
            int start = 0, length = 0;
            if (!LastOccurrence(item.text, unicode, ctx, start, length))
                break;
            const QString before = item.text.left(start);
            const QString match = item.text.mid(start, length);
            const QString after = item.text.mid(start + length);
            const QByteArray marked = MakeSearchMarkTag(item.tag, ctx.TagsAreTexts);
            std::vector<RvItem> pieces;
            if (before.isEmpty()) {
                if (!after.isEmpty())
                    pieces.push_back(Piece(item, after, item.tag));
                item.text = match;
                item.tag = marked;
            } else {
                pieces.push_back(Piece(item, match, marked));
                if (!after.isEmpty())
                    pieces.push_back(Piece(item, after, item.tag));
                item.text = before;
            }
            ++count;
            part.InsertItems(i + 1, std::move(pieces));
            // The item now ends before this occurrence; earlier ones in it come next.
            if (before.isEmpty())
                break;
        }
    }
    return count;
}

int MarkSearchMatches(const QString& word, bool fold, bool wholeWords, RvDocument& document, RvPart* part)
{
    TMarkSearchContext ctx;
    ctx.Word = fold ? Foldings::Fold(word) : word;
    if (ctx.Word.isEmpty())
        return 0;
    ctx.Fold = fold;
    ctx.WholeWords = wholeWords;
    ctx.CodePage = document.Style().DefCodePage;
    ctx.AnsiWord = ToAnsi(ctx.Word, ctx.CodePage).bytes;
    if (wholeWords)
        for (const QChar c : MarkSearch::WordDelimiters)
            RvCodePage::EncodeChar(c, ctx.CodePage, ctx.AnsiDelimiters);
    return MarkWordInData(part ? *part : document.Main(), ctx, document.Style());
}

int MarkSearchMatches(const QString& word, bool fold, bool wholeWords, RvReader& editor, RvPart* part)
{
    return MarkSearchMatches(word, fold, wholeWords, editor.Document(), part);
}
