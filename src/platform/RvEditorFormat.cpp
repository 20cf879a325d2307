// Character and paragraph formatting of the editor's selection. Runs carry a style of the
// sheet, so a changed run takes a style made from its own with the one property changed
// (reused when the sheet has it already); paragraphs likewise take a changed copy of their
// paragraph style. Each command is one named undo step.
#include <QRegularExpression>
#include <QTextBlock>
#include "RvEditor.h"
#include "RvQtFormats.h"

namespace {

// The marker is ordinary text at the paragraph's start, so whether a paragraph is in a list is
// read back from its text alone. The bullet and its tab are two characters, added and removed
// together.
const QString BulletMarker = QStringLiteral("\u2022\t");
// Hanging indent of list paragraphs (pixels at 96 dpi): the marker stands in the margin.
constexpr int ListIndent = 24;

// One to four digits, a dot and a tab: "12." with a tab matches, "12345." or a dot followed by a
// space does not. SetParagraphList stops its numbers at 9999, so the markers it writes are
// recognised here again.
const QRegularExpression& NumberMarker()
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,4}\\.\\t"));
    return re;
}

// The length of the kind's marker at the paragraph's start, 0 without one.
int MarkerLength(const QString& text, bool numbered)
{
    // Only the kind asked for is looked at: a numbered paragraph gives 0 for bullets. A caller
    // that accepts either kind has to ask twice.
    if (!numbered)
        return text.startsWith(BulletMarker) ? int(BulletMarker.size()) : 0;
    const QRegularExpressionMatch m = NumberMarker().match(text);
    return m.hasMatch() ? int(m.capturedLength()) : 0;
}

} // namespace

// Passes the selection's style numbers through fn. It works on a copy of the style, so text
// outside the selection that shares the style keeps its look. Without a selection it acts only on
// an empty editor and otherwise returns false.
bool RvEditor::EditTextStyles(const std::function<void(RvTextStyle&)>& fn, const QString& undoName)
{
    RvStyleSheet& sheet = m_doc->Style();
    if (!textCursor().hasSelection()) {
        // An empty editor has no run to change: its first style is what typing takes.
        if (document()->characterCount() > 1 || sheet.TextStyleCount() == 0)
            return false;
        RvTextStyle& first = sheet.TextStyles[0];
        const RvTextStyle before = first;
        fn(first);
        if (first.SameAs(before))
            return false;
        // An empty document still counts one character, its closing paragraph mark, hence the test
        // against 1 above. Both the block's format and the current one are set again, because
        // formats made from style 0 before the change still hold its old look.
        QTextCursor c(document());
        c.select(QTextCursor::Document);
        c.setBlockCharFormat(StyleFormat(0));
        setCurrentCharFormat(StyleFormat(0));
        return true;
    }
    return ConvertSelectionStyles(
        [&](int old) {
            if (old < 0 || old >= sheet.TextStyleCount())
                return -1;
            RvTextStyle made = sheet.TextStyles[size_t(old)];
            const RvTextStyle before = made;
            fn(made);
            // Compared before the standard mark is cleared, so clearing it cannot count as a
            // change by itself. A run that already has the wanted look keeps its style number.
            if (made.SameAs(before))
                return old;
            made.standard = false;
            return sheet.FindOrAddTextStyle(made);
        },
        undoName);
}

// A blank name is refused. A negative charset means the run's own charset stays. There is no test
// for a selection here, so the font can also be set in an empty editor.
bool RvEditor::SetSelectionFontName(const QString& name, int charset)
{
    if (name.trimmed().isEmpty())
        return false;
    return EditTextStyles(
        [&](RvTextStyle& s) {
            s.fontName = name;
            if (charset >= 0)
                s.charset = charset;
        },
        QStringLiteral("Font"));
}

// Sizes are in half points: 24 is 12 pt, and the least accepted, 2, is 1 pt.
bool RvEditor::SetSelectionFontSize(int halfPoints)
{
    if (halfPoints < 2)
        return false;
    return EditTextStyles([&](RvTextStyle& s) { s.sizeHalfPt = halfPoints; }, QStringLiteral("Font size"));
}

bool RvEditor::GrowSelectionFont(int points)
{
    if (!textCursor().hasSelection())
        return false;
    // Worked out from the run's own size, so a selection of mixed sizes keeps its differences:
    // with points = 2, runs of 20 and 24 half points become 24 and 28. Shrinking stops at 2, so 3
    // with points = -1 gives 2, not 1.
    return EditTextStyles([&](RvTextStyle& s) { s.sizeHalfPt = std::max(2, s.sizeHalfPt + 2 * points); },
                          points > 0 ? QStringLiteral("Grow font") : QStringLiteral("Shrink font"));
}

bool RvEditor::SetSelectionColor(RvColor color)
{
    if (!textCursor().hasSelection())
        return false;
    // RvColorNone is turned into the window text colour here, while SetSelectionBackColor passes
    // it on as it is.
    return EditTextStyles([&](RvTextStyle& s) { s.color = color == RvColorNone ? RvSysWindowText : color; },
                          QStringLiteral("Text color"));
}

bool RvEditor::SetSelectionBackColor(RvColor color)
{
    if (!textCursor().hasSelection())
        return false;
    return EditTextStyles([&](RvTextStyle& s) { s.backColor = color; }, QStringLiteral("Text background color"));
}

bool RvEditor::ToggleSelectionVAlign(RvVAlign align)
{
    QTextCursor probe = textCursor();
    if (!probe.hasSelection())
        return false;
    probe.setPosition(probe.selectionStart());
    // charFormat() describes the character before the cursor, so the probe steps over the first
    // selected character to read that one and not the text in front of the selection.
    probe.movePosition(QTextCursor::NextCharacter);
    const RvStyleSheet& sheet = m_doc->Style();
    const int first = probe.charFormat().intProperty(RvProp::StyleNo);
    const bool already = first >= 0 && first < sheet.TextStyleCount() && sheet.Text(first).vAlign == align;
    // Decided once from the first character and not run by run, so a mixed selection ends up
    // uniform: if it starts with superscript and Super is asked for, the whole selection goes to
    // Normal.
    const RvVAlign now = already ? RvVAlign::Normal : align;
    return EditTextStyles([&](RvTextStyle& s) { s.vAlign = now; },
                          align == RvVAlign::Super ? QStringLiteral("Superscript") : QStringLiteral("Subscript"));
}

int RvEditor::CurrentTextStyle() const
{
    // A missing or out-of-range number becomes 0. That is also the answer when the sheet has no
    // text styles, so the result alone does not prove that such a style exists.
    const QVariant no = currentCharFormat().property(RvProp::StyleNo);
    const int n = no.isValid() ? no.toInt() : 0;
    return n >= 0 && n < m_doc->Style().TextStyleCount() ? n : 0;
}

RvAlign RvEditor::CurrentAlignment()
{
    const int no = textCursor().blockFormat().intProperty(RvProp::ParaNo);
    return m_doc->Style().Para(no).alignment;
}

// Runs fn on a copy of the style of each paragraph the selection touches, or of the caret's
// paragraph without one. fn must return true only when it changed the copy. Returns false, with no
// undo step, when no paragraph changed.
bool RvEditor::EditParagraphs(const std::function<bool(RvParaStyle&)>& fn, const QString& undoName)
{
    const QTextCursor sel = textCursor();
    const QTextBlock first = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    RvStyleSheet& sheet = m_doc->Style();
    // Changes are gathered first and applied afterwards, so that an undo group is opened only when
    // there is something to put in it.
    std::vector<std::pair<QTextBlock, int>> changes;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // A read-only paragraph may change its look; its copy stays read-only.
        const int old = b.blockFormat().intProperty(RvProp::ParaNo);
        RvParaStyle made = sheet.Para(old);
        if (fn(made)) {
            made.standard = false;
            changes.emplace_back(b, sheet.FindOrAddParaStyle(made));
        }
        if (b == last)
            break;
    }
    if (changes.empty())
        return false;
    BeginUndoGroup(undoName);
    for (const auto& [block, no] : changes) {
        QTextBlockFormat f = RvQtFormats::BlockFormat(sheet.Para(no), m_layout.Ppi());
        // setBlockFormat replaces the whole block format, so the style number has to be in the new
        // one: CurrentAlignment, CurrentParaStyle and the next EditParagraphs read it back from
        // there.
        f.setProperty(RvProp::ParaNo, no);
        QTextCursor c(block);
        c.setBlockFormat(f);
    }
    EndUndoGroup();
    return true;
}

bool RvEditor::SetParagraphAlignment(RvAlign align)
{
    // Indexed by the value of RvAlign, so the names must stay in that order: left, right, center,
    // justify.
    static const char* const names[] = {"Align left", "Align right", "Align center", "Justify"};
    return EditParagraphs(
        [&](RvParaStyle& p) {
            if (p.alignment == align)
                return false;
            p.alignment = align;
            return true;
        },
        QString::fromLatin1(names[int(align)]));
}

bool RvEditor::ChangeParagraphIndent(int step, int maxIndent)
{
    return EditParagraphs(
        [&](RvParaStyle& p) {
            // The inner max keeps the upper bound from falling below 0, which std::clamp does not
            // allow. With a left indent of 30, a step of -48 gives 0; a second such step changes
            // nothing and makes no undo step.
            const int now = std::clamp(p.leftIndent + step, 0, std::max(0, maxIndent));
            if (now == p.leftIndent)
                return false;
            p.leftIndent = now;
            return true;
        },
        step > 0 ? QStringLiteral("Increase indent") : QStringLiteral("Decrease indent"));
}

RvParaStyle RvEditor::CurrentParaStyle()
{
    const QTextBlock b = document()->findBlock(textCursor().selectionStart());
    return m_doc->Style().Para(b.blockFormat().intProperty(RvProp::ParaNo));
}

// Judged by the text of the first selected paragraph, not by its indents, so a number, dot and tab
// typed by hand count as numbering too.
RvEditor::ListKind RvEditor::CurrentListKind()
{
    const QString text = document()->findBlock(textCursor().selectionStart()).text();
    if (MarkerLength(text, false))
        return ListKind::Bullets;
    return MarkerLength(text, true) ? ListKind::Numbers : ListKind::None;
}

int RvEditor::CurrentListStart()
{
    const QString text = document()->findBlock(textCursor().selectionStart()).text();
    const int len = MarkerLength(text, true);
    // Drops the dot and the tab: "12." with its tab is 4 long, the left 2 characters give 12. A
    // paragraph without a number answers 1, where a new list would begin.
    return len ? text.left(len - 2).toInt() : 1;
}

bool RvEditor::ToggleParagraphList(bool numbered)
{
    const QTextCursor sel = textCursor();
    const QTextBlock first = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    // The list is taken off only when all selected paragraphs have this kind of marker. If one
    // lacks it, the kind is given to all, numbered from 1.
    bool all = true;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        all = all && MarkerLength(b.text(), numbered) > 0;
        if (b == last)
            break;
    }
    const ListKind kind = all ? ListKind::None : numbered ? ListKind::Numbers : ListKind::Bullets;
    return SetParagraphList(kind, 1, numbered ? QStringLiteral("Numbering") : QStringLiteral("Bullets"));
}

// Rewrites the markers of the selected paragraphs and then their indents, as one undo step.
// Returns false before touching the text if any of it is protected or the markers are already as
// wanted.
bool RvEditor::SetParagraphList(ListKind kind, int startFrom, const QString& undoName)
{
    const QTextCursor sel = textCursor();
    const QTextBlock first = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    std::vector<QTextBlock> blocks;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        blocks.push_back(b);
        if (b == last)
            break;
    }
    if (blocks.empty() || IsProtected(first.position(), last.position() + std::max(0, last.length() - 1)))
        return false;
    // The markers may not be typed into a paragraph that refuses insertions either.
    for (const QTextBlock& b : blocks)
        if (IsProtected(b.position(), b.position()))
            return false;
    // Any marker of either kind goes first; the new one takes its place.
    auto markerLength = [](const QString& text) {
        const int len = MarkerLength(text, false);
        return len ? len : MarkerLength(text, true);
    };
    std::vector<QString> markers;
    // From 9998 the paragraphs get 9998, 9999, 9999 and so on, which keeps the markers within the
    // four digits NumberMarker recognises.
    int number = std::clamp(startFrom, 0, 9999);
    bool same = true;
    for (const QTextBlock& b : blocks) {
        QString marker;
        if (kind == ListKind::Bullets)
            marker = BulletMarker;
        else if (kind == ListKind::Numbers)
            marker = QString::number(std::min(number++, 9999)) + QStringLiteral(".\t");
        // For ListKind::None the wanted marker is empty, so paragraphs without a marker already
        // match.
        same = same && b.text().left(markerLength(b.text())) == marker;
        markers.push_back(marker);
    }
    if (same)
        return false;
    const bool adding = kind != ListKind::None;
    BeginUndoGroup(undoName);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QTextBlock& b = blocks[i];
        QTextCursor c(b);
        // Positions and lengths are read from the block at this point because the edits to earlier
        // paragraphs have shifted the later ones.
        const int len = markerLength(b.text());
        QTextCharFormat format = StyleFormat(0);
        if (len) {
            c.setPosition(b.position() + len, QTextCursor::KeepAnchor);
            // The cursor stands just after the old marker, so this is the marker's own style; it
            // must be read before the text is removed. Without a marker the first character's
            // style is used, and in an empty paragraph style 0.
            format = StyleFormat(c.charFormat().intProperty(RvProp::StyleNo));
            c.removeSelectedText();
        } else if (b.length() > 1) {
            QTextCursor probe(b);
            probe.movePosition(QTextCursor::NextCharacter);
            format = StyleFormat(probe.charFormat().intProperty(RvProp::StyleNo));
        }
        if (adding) {
            // A key of its own keeps the marker an item apart from the text it stands before.
            format.setProperty(RvProp::ItemKey, NewItemKey());
            c.insertText(markers[i], format);
        }
    }
    // The hanging indent follows the markers, in the same undo step (groups nest).
    EditParagraphs(
        [&](RvParaStyle& p) {
            const bool listed = p.firstIndent == -ListIndent && p.leftIndent >= ListIndent;
            int left = p.leftIndent;
            if (adding && !listed)
                left = p.leftIndent + ListIndent;
            else if (!adding && listed)
                left = std::max(0, p.leftIndent - ListIndent);
            const int firstIndent = adding ? -ListIndent : (listed ? 0 : p.firstIndent);
            if (left == p.leftIndent && firstIndent == p.firstIndent)
                return false;
            p.leftIndent = left;
            p.firstIndent = firstIndent;
            return true;
        },
        QString());
    EndUndoGroup();
    return true;
}
