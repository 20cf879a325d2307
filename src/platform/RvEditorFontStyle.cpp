// Bold, italic and underline of the selection. The editor's text runs carry a style of the
// sheet rather than free formatting, so a toggled run takes a style made from its own with
// the one property changed (reused when the sheet already has it): the run keeps its font,
// colours, link and tag.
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
        return false;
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
