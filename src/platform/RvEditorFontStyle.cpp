// Bold, italic and underline of the selection. The editor's text runs carry a style of the
// sheet rather than free formatting, so a toggled run takes a style made from its own with
// the one property changed (reused when the sheet already has it): the run keeps its font,
// colours, link and tag. Without a selection the toggle is for the text typed next at the
// caret, as in any word processor.
#include "RvEditor.h"
#include "RvQtFormats.h"

namespace {

bool HasFlag(const RvTextStyle& s, RvEditor::FontFlag flag)
{
    switch (flag) {
    case RvEditor::FontFlag::Bold:
        return s.bold;
    case RvEditor::FontFlag::Italic:
        return s.italic;
    case RvEditor::FontFlag::Underline:
        return s.underline != RvUnderline::None;
    }
    return false;
}

void SetFlag(RvTextStyle& s, RvEditor::FontFlag flag, bool on)
{
    switch (flag) {
    case RvEditor::FontFlag::Bold:
        s.bold = on;
        break;
    case RvEditor::FontFlag::Italic:
        s.italic = on;
        break;
    case RvEditor::FontFlag::Underline:
        s.underline = on ? RvUnderline::Single : RvUnderline::None;
        break;
    }
}

QString FlagUndoName(RvEditor::FontFlag flag)
{
    switch (flag) {
    case RvEditor::FontFlag::Bold:
        return QStringLiteral("Bold");
    case RvEditor::FontFlag::Italic:
        return QStringLiteral("Italic");
    case RvEditor::FontFlag::Underline:
        return QStringLiteral("Underline");
    }
    return {};
}

} // namespace

bool RvEditor::ToggleFontFlag(FontFlag flag)
{
    QTextCursor probe = textCursor();
    if (!probe.hasSelection())
        return ToggleTypingFlag(flag);
    // The text right after the selection's start decides: all on, or all off.
    probe.setPosition(probe.selectionStart());
    probe.movePosition(QTextCursor::NextCharacter);
    RvStyleSheet& sheet = m_doc->Style();
    const int first = probe.charFormat().intProperty(RvProp::StyleNo);
    const bool on = !(first >= 0 && first < sheet.TextStyleCount() && HasFlag(sheet.TextStyles[size_t(first)], flag));
    return ConvertSelectionStyles(
        [&](int old) {
            if (old < 0 || old >= sheet.TextStyleCount())
                return -1;
            RvTextStyle made = sheet.TextStyles[size_t(old)];
            if (HasFlag(made, flag) == on)
                return old;
            SetFlag(made, flag, on);
            made.standard = false;
            return sheet.FindOrAddTextStyle(made);
        },
        FlagUndoName(flag));
}

bool RvEditor::ToggleTypingFlag(FontFlag flag)
{
    // The format typing would take here (a flag chosen before included), with the flag
    // turned over: a new run of its own, keeping the tag of a run it goes on inside.
    QTextCursor c = textCursor();
    if (!PrepareInsert(c))
        return false;
    const QTextCharFormat base = c.charFormat();
    RvStyleSheet& sheet = m_doc->Style();
    const QVariant no = base.property(RvProp::StyleNo);
    const int old = no.isValid() && no.toInt() >= 0 && no.toInt() < sheet.TextStyleCount() ? no.toInt() : 0;
    if (sheet.TextStyleCount() == 0)
        return false;
    RvTextStyle made = sheet.TextStyles[size_t(old)];
    SetFlag(made, flag, !HasFlag(made, flag));
    made.standard = false;
    QTextCharFormat format = StyleFormat(sheet.FindOrAddTextStyle(made));
    if (base.hasProperty(RvProp::Tag))
        format.setProperty(RvProp::Tag, base.property(RvProp::Tag));
    format.setProperty(RvProp::ItemKey, NewItemKey());
    SetTypingFormat(format);
    return true;
}
