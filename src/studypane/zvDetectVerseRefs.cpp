#include "zvDetectVerseRefs.h"
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextTable>
#include "RvEditor.h"
#include "RvQtFormats.h"
#include "TURLData.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRefParser.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace VerseRefs {

bool SkipExistingLinks = false;
bool LockRedrawPerReference = true;

namespace {

// The reference pattern in its four forms, compiled once: the pattern is matched for
// every number of a whole-text pass.
const QRegularExpression& RefExpression(bool withContextBook, bool greek)
{
    auto make = [](int book, bool g) {
        QRegularExpression re(BuildVerseRefPattern(book, g), QRegularExpression::UseUnicodePropertiesOption);
        re.optimize();
        return re;
    };
    static const QRegularExpression forms[2][2] = {{make(0, false), make(0, true)}, {make(1, false), make(1, true)}};
    return forms[withContextBook ? 1 : 0][greek ? 1 : 0];
}

// A run of digits and reference punctuation not followed by a letter: where a reference
// may end. The dashes of code page 1252 (U+0096, U+0097) are kept for text converted
// from it byte for byte.
const QRegularExpression& NumberRunExpression()
{
    static const QRegularExpression re = [] {
        QRegularExpression r(QStringLiteral(
            "(\\d{1}[\\pZ\\d\\ \\,\\-\\;\\:\\.\\/\\x{96}\\x{97}\\x{2013}\\x{2014}\\x{ff1a}abcf]*)(?=\\PL|$)"));
        r.optimize();
        return r;
    }();
    return re;
}

// Characters that end a line run in the editor's text: paragraph and line breaks, any
// object (pictures, notes, breaks) and the table frame marks.
bool EndsRun(QChar c)
{
    switch (c.unicode()) {
    case 0x2028:
    case 0x2029:
    case 0xFFFC:
    case 0xFDD0:
    case 0xFDD1:
    case u'\n':
        return true;
    default:
        return false;
    }
}

// The format of the character at a document position.
QTextCharFormat FormatAt(QTextDocument* doc, int pos)
{
    QTextCursor c(doc);
    c.setPosition(pos + 1);
    return c.charFormat();
}

bool IsObject(const QTextCharFormat& f)
{
    return f.objectType() != QTextFormat::NoObject;
}

int StyleOf(const QTextCharFormat& f)
{
    const QVariant no = f.property(RvProp::StyleNo);
    return no.isValid() ? no.toInt() : -1;
}

bool IsLinkStyle(const RvStyleSheet& sheet, int style)
{
    return style >= 0 && style < sheet.TextStyleCount() && sheet.Text(style).jump;
}

// True when the tag is a valid link into a module (such links are never re-linked).
bool IsModuleLinkTag(const QByteArray& tag)
{
    try {
        // A link to a module that is not installed is still the user's module link.
        const IURLDataPtr url = ParseURL(tag, nullptr, {}, true);
        return url && url->IsValid() && url->IsModuleLink();
    } catch (...) {
        return false;
    }
}

// Keeps the editor from painting while references are tagged.
class TRedrawLock {
public:
    TRedrawLock(RvEditor& editor, bool on) : m_view(on ? editor.viewport() : nullptr)
    {
        if (m_view) {
            m_was = m_view->updatesEnabled();
            m_view->setUpdatesEnabled(false);
        }
    }
    ~TRedrawLock()
    {
        if (m_view && m_was)
            m_view->setUpdatesEnabled(true);
    }

private:
    QWidget* m_view;
    bool m_was = false;
};

// What one detection needs besides the caret.
struct TDetectContext {
    RvStyleSheet* sheet = nullptr;
    TDetectedLinkLook look;
    int book = 0;
    int chapter = 0;
    bool alt = false;
    // The editor's whole text aligned with document positions (a whole-text pass builds it
    // once), else null: the caret's block is read.
    const QString* text = nullptr;
};

// The text of the document, character i at document position i; block ends are U+2029.
QString DocumentText(QTextDocument* doc)
{
    QString all(doc->characterCount(), QChar(0x2029));
    QChar* out = all.data();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        const int at = b.position();
        if (at + t.size() <= all.size())
            std::copy(t.begin(), t.end(), out + at);
    }
    return all;
}

// The last position from which the reference may be matched: for a long text, 50
// characters before its last letter, so that the match stays short.
int MatchWindowStart(const QString& text)
{
    if (text.size() <= 100)
        return 0;
    for (int i = text.size() - 1; i >= 0; --i)
        if (text[i].isLetter() || text[i].isMark())
            return std::max(0, i - 50);
    return 0;
}

// Detection at a caret position: the editor's caret (at < 0), or a place a whole-text pass
// names without moving the editor's caret there (which would lay the text out up to it).
TBCVRs DetectAt(RvEditor& editor, const TDetectContext& ctx, int at = -1)
{
    QTextDocument* doc = editor.document();
    const QTextCursor caret = editor.textCursor();
    if (at < 0 && caret.hasSelection())
        return {};
    const int p = at < 0 ? caret.position() : at;
    // The text of the caret's line run up to the caret.
    QString source;
    int sourceAt = 0;
    if (ctx.text) {
        source = *ctx.text;  // shared, not copied
    } else {
        const QTextBlock b = doc->findBlock(p);
        if (!b.isValid())
            return {};
        source = b.text();
        sourceAt = b.position();
    }
    const int end = p - sourceAt;
    if (end <= 0 || end > source.size() || EndsRun(source[end - 1]))
        return {};  // nothing before the caret, or the caret item is no text
    const QTextCharFormat caretFormat = FormatAt(doc, p - 1);
    if (IsObject(caretFormat))
        return {};
    if (IsLinkStyle(*ctx.sheet, StyleOf(caretFormat))) {
        if (SkipExistingLinks)
            return {};
        const QByteArray tag = caretFormat.property(RvProp::Tag).toByteArray();
        try {
            const IURLDataPtr url = ParseURL(tag, nullptr, {}, true);
            if (url && url->IsValid()
                && (url->IsModuleLink() || (!ctx.alt && !tag.contains(AutoDetectMark))))
                return {};
        } catch (...) {
        }
    }
    int start = end;
    while (start > 0 && !EndsRun(source[start - 1]))
        --start;
    // Only the tail can hold the match: normalise from one character before the window,
    // which the pattern's look-behind reads.
    const QString line = QStringView(source).mid(start, end - start).toString();
    const int window = MatchWindowStart(line);
    const int from = std::max(0, window - 1);
    const QString text = NormalizeRefText(line.mid(from));
    const QRegularExpression& re = RefExpression(ctx.book > 0, Utils::HasGreekLetters(text));
    const QRegularExpressionMatch m = re.match(text, window - from);
    if (!m.hasMatch())
        return {};
    QString vref = m.captured(QStringLiteral("vref"));
    // Separators of every kind become blanks, so the positions stay those of the text.
    for (QChar& c : vref)
        if (c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = u' ';
    TBCVRs ranges;
    std::vector<int> starts, ends;
    Utils::FindReferences(vref, ranges, starts, ends, ctx.book, ctx.chapter);
    if (ranges.empty())
        return ranges;
    // The reference ends at the caret.
    const int vrefAt = p - int(vref.size());
    TRedrawLock lock(editor, LockRedrawPerReference);
    RvStyleSheet& sheet = *ctx.sheet;
    const TDetectedLinkLook look = ctx.look;
    const auto convert = [&sheet, look](int old) { return DetectedLinkStyle(sheet, old, look); };
    for (size_t i = 0; i < ranges.size() && i < starts.size() && i < ends.size(); ++i) {
        if (!IsValidBcvr(ranges[i]))
            continue;
        const int a = vrefAt + starts[i] - 1;
        const int z = vrefAt + ends[i];
        if (a < 0 || z <= a || z > p)
            continue;
        const QTextCharFormat first = FormatAt(doc, a);
        if (IsObject(first))
            continue;
        if (IsLinkStyle(sheet, StyleOf(first)) && IsModuleLinkTag(first.property(RvProp::Tag).toByteArray()))
            continue;
        QTextCursor sel(doc);
        sel.setPosition(a);
        sel.setPosition(z, QTextCursor::KeepAnchor);
        editor.setTextCursor(sel);
        editor.TagSelection(DetectedRefTag(ranges[i]), convert, QString::fromLatin1(UndoNameDetectAtCaret));
    }
    QTextCursor back(doc);
    back.setPosition(p);
    editor.setTextCursor(back);
    return ranges;
}

// Turns the detected link text of [from, to) back into its former style; false when it is
// no detected link.
bool UndoDetectedRun(RvEditor& editor, int from, int to, const QTextCharFormat& f)
{
    const RvStyleSheet& sheet = editor.StyleSheet();
    const int style = StyleOf(f);
    if (style < 0 || style >= sheet.TextStyleCount() || !f.property(RvProp::Tag).toByteArray().contains(AutoDetectMark))
        return false;
    const int next = sheet.Text(style).nextStyleNo;
    if (next < 0 || next >= sheet.TextStyleCount())
        return false;
    const QTextCursor keep = editor.textCursor();
    QTextCursor sel(editor.document());
    sel.setPosition(from);
    sel.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(sel);
    // The tag goes with the link: the text is plain again, as it was before detection.
    const bool done = editor.TagSelection({}, [next](int) { return next; }, QString::fromLatin1(UndoNameUndoDetected));
    editor.setTextCursor(keep);
    return done;
}

} // namespace

QByteArray DetectedRefTag(const TBCVR& range)
{
    return QByteArrayLiteral("zv://bible.*?id=") + BcvrToStr(range) + QByteArrayLiteral("|_AUTODETECT_|");
}

TDetectedLinkLook TDetectedLinkLook::FromSettings()
{
    TDetectedLinkLook look;
    look.Color = uint32_t(ReadConfigInteger("bookview.link.color", "general", int(look.Color)));
    look.BackColor = uint32_t(ReadConfigInteger("bookview.link.backcolor", "general", int(look.BackColor)));
    look.HoverColor = uint32_t(ReadConfigInteger("bookview.link.hovercolor", "general", int(look.HoverColor)));
    look.HoverBackColor = uint32_t(ReadConfigInteger("bookview.link.hoverbackcolor", "general", int(look.HoverBackColor)));
    look.Underline = ReadConfigBool("bookview.link.underline", "general", look.Underline);
    return look;
}

int DetectedLinkStyle(RvStyleSheet& sheet, int oldStyle, const TDetectedLinkLook& look)
{
    if (oldStyle < 0 || oldStyle >= sheet.TextStyleCount())
        return oldStyle;
    RvTextStyle s = sheet.Text(oldStyle);
    s.jump = true;
    s.color = look.Color;
    s.backColor = look.BackColor;
    s.hoverColor = look.HoverColor;
    s.hoverBackColor = look.HoverBackColor;
    s.underline = look.Underline ? RvUnderline::Single : RvUnderline::None;
    if (s.nextStyleNo < 0)
        s.nextStyleNo = oldStyle;  // what Backspace and the undo command go back to
    s.standard = false;
    return sheet.FindOrAddTextStyle(s);
}

TBCVRs DetectVerseRefsAtCaret(RvEditor& editor, int contextBook, int contextChapter)
{
    return DetectVerseRefsAtCaret(editor, contextBook, contextChapter,
                                  QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
}

TBCVRs DetectVerseRefsAtCaret(RvEditor& editor, int contextBook, int contextChapter, bool altHeld)
{
    TDetectContext ctx;
    ctx.sheet = &editor.StyleSheet();
    ctx.look = TDetectedLinkLook::FromSettings();
    ctx.book = contextBook;
    ctx.chapter = contextChapter;
    ctx.alt = altHeld;
    return DetectAt(editor, ctx);
}

bool EndsTypedReference(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    return text.size() == 1 && (text[0] == u' ' || text[0] == u')' || text[0] == u']' || text[0] == u'}');
}

void DetectVerseRefBeforeTyped(RvEditor& editor, int contextBook, int contextChapter, bool altHeld)
{
    const int at = editor.textCursor().selectionStart();
    editor.BeginUndoGroup(QString::fromLatin1(UndoNameDetectAtCaret));
    try {
        // Step back over the typed character (in text order, whatever the direction).
        QTextCursor c(editor.document());
        c.setPosition(at);
        c.movePosition(QTextCursor::PreviousCharacter);
        editor.setTextCursor(c);
        DetectVerseRefsAtCaret(editor, contextBook, contextChapter, altHeld);
    } catch (...) {
    }
    QTextCursor back(editor.document());
    back.setPosition(at);
    editor.setTextCursor(back);
    editor.EndUndoGroup();
}

void DetectVerseRefsInText(RvEditor& editor, bool silent, int contextBook, int contextChapter)
{
    QTextDocument* doc = editor.document();
    const QTextCursor kept = editor.textCursor();
    const QString all = DocumentText(doc);
    int start = 0;
    int length = std::max(0, int(all.size()) - 1);  // the document's final separator is no text
    if (kept.hasSelection()) {
        start = kept.selectionStart();
        length = kept.selectionEnd() - start;
    }
    const QString text = all.mid(start, length);

    const int scroll = editor.verticalScrollBar()->value();
    LockRedrawPerReference = false;
    TRedrawLock lock(editor, true);
    if (!silent)
        Utils::ShowStatus(Translate("rc_mp_detectvrefs_start"));
    editor.BeginUndoGroup(QString::fromLatin1(UndoNameDetectAll));
    try {
        TDetectContext ctx;
        ctx.sheet = &editor.StyleSheet();
        ctx.look = TDetectedLinkLook::FromSettings();
        ctx.book = contextBook;
        ctx.chapter = contextChapter;
        ctx.alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
        ctx.text = &all;
        // Tagging changes formats only, so the runs found first keep their places.
        std::vector<int> runEnds;
        for (auto it = NumberRunExpression().globalMatch(text); it.hasNext();)
            runEnds.push_back(it.next().capturedEnd(1));
        const QString progress = silent ? QString() : Translate("rc_mp_detectvrefs_perc");
        int shown = -1;
        const int n = int(runEnds.size());
        for (int k = 0; k < n; ++k) {
            const int percent = int(int64_t(k) * 100 / n);
            if (!silent && percent != shown) {
                shown = percent;
                Utils::ShowStatus(FormatText(progress, {percent}));
            }
            DetectAt(editor, ctx, start + runEnds[size_t(k)]);
        }
    } catch (...) {
        // Whatever failed, the editor is left as the user had it apart from the links made.
    }
    if (!silent)
        Utils::ClearStatus();
    editor.EndUndoGroup();
    LockRedrawPerReference = true;
    editor.setTextCursor(kept);
    editor.verticalScrollBar()->setValue(scroll);
}

void DetectVerseRefs(RvEditor& editor, bool silent, int contextBook, int contextChapter)
{
    const QTextCursor kept = editor.textCursor();
    QTextTable* table = kept.currentTable();
    if (!kept.hasComplexSelection() || !table) {
        DetectVerseRefsInText(editor, silent, contextBook, contextChapter);
        return;
    }
    int firstRow = 0, rows = 0, firstCol = 0, cols = 0;
    kept.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
    editor.BeginUndoGroup(QString::fromLatin1(UndoNameDetectAll));
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int c = firstCol; c < firstCol + cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A merged cell is visited once, from its own first row and column.
            if (!cell.isValid() || cell.row() != r || cell.column() != c)
                continue;
            QTextCursor content = cell.firstCursorPosition();
            content.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            if (!content.hasSelection())
                continue;
            editor.setTextCursor(content);
            DetectVerseRefsInText(editor, silent, contextBook, contextChapter);
        }
    editor.EndUndoGroup();
    editor.setTextCursor(kept);
}

bool UndoDetectedRef(RvEditor& editor, const RvPart* part, int item)
{
    if (!part || !part->ValidIndex(item) || !part->Items[size_t(item)].IsText())
        return false;
    const int from = editor.PositionOf({const_cast<RvPart*>(part), item, 0});
    const int to = editor.PositionOf({const_cast<RvPart*>(part), item, int(part->Items[size_t(item)].text.size())});
    if (from < 0 || to <= from)
        return false;
    const bool done = UndoDetectedRun(editor, from, to, FormatAt(editor.document(), from));
    if (done)
        editor.viewport()->update();
    return done;
}

void HandleDetectedRefBackspace(RvEditor& editor, int& key)
{
    if (key != Qt::Key_Backspace)
        return;
    const QTextCursor caret = editor.textCursor();
    if (caret.hasSelection())
        return;
    const int p = caret.position();
    const QTextBlock block = caret.block();
    // The text fragments of the caret's block that end at or before the caret, taken down
    // before anything changes (fragments merge as their formats change).
    struct TRun {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<TRun> before;
    bool atItemEnd = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() >= p)
            break;
        before.push_back({f.position(), f.position() + f.length(), f.charFormat()});
        atItemEnd = f.position() + f.length() == p;
    }
    if (before.empty() || !atItemEnd || !IsLinkStyle(editor.StyleSheet(), StyleOf(before.back().format)))
        return;
    TRedrawLock lock(editor, true);
    editor.BeginUndoGroup(QString::fromLatin1(UndoNameUndoDetected));
    for (auto r = before.rbegin(); r != before.rend(); ++r) {
        if (!UndoDetectedRun(editor, r->from, r->to, r->format))
            break;
        key = 0;
    }
    editor.EndUndoGroup();
}

} // namespace VerseRefs

void DetectAllVerseRefs(RvEditor& editor, int contextBook, int contextChapter)
{
    VerseRefs::DetectVerseRefs(editor, true, contextBook, contextChapter);
}
