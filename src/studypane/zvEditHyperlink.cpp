/*
 * Finds the link at the caret, shows it in the dialog and writes the accepted values back as a tag
 * plus a style on the document's text. A link is recognised by two things together, a non-empty
 * tag and a style with the jump flag, so changes go through TagSelection, which is given both the
 * tag and a function from old style to new. A link style keeps the number of its plain style in
 * nextStyleNo, and removal follows that number back. The colours last accepted are shared by later
 * calls through HyperlinkColors.
 */
#include "zvEditHyperlink.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include "RvEditor.h"
#include "RvQtFormats.h"
#include "TfrmHyperlink.h"
#include "zvBookmarks.h"
#include "zvColorButton.h"
#include "zvEncoding.h"

namespace {

struct TRun {
    int Pos = 0, Len = 0;
    QByteArray Tag;
    int StyleNo = -1;
    bool Link = false;
};

void SelectRange(RvEditor& editor, int from, int to)
{
    QTextCursor c(editor.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
}

// The link style a text of style `old` takes: the old look with the link's colours,
// going back to the plain style (its next style) when the link is removed.
int LinkStyleFor(RvStyleSheet& sheet, int old, const TLinkColors& colors)
{
    RvTextStyle s = sheet.Text(old);
    // Editing an existing link must not make the link style its own way back. If plain style 3
    // became link style 9, recolouring 9 yields a style that again names 3, so removal still ends
    // at 3.
    const int plain = s.jump && s.nextStyleNo >= 0 ? s.nextStyleNo : old;
    s.jump = true;
    s.standard = false;
    s.color = colors.Text;
    s.backColor = colors.TextBack;
    s.hoverColor = colors.Hover;
    s.hoverBackColor = colors.HoverBack;
    s.underline = colors.Underline ? RvUnderline::Single : RvUnderline::None;
    s.nextStyleNo = plain;
    return sheet.FindOrAddTextStyle(s);
}

int PlainStyleFor(RvStyleSheet& sheet, int old)
{
    const RvTextStyle& s = sheet.Text(old);
    if (!s.jump)
        return old;
    if (s.nextStyleNo >= 0 && s.nextStyleNo < sheet.TextStyleCount())
        return s.nextStyleNo;
    // With no usable next style, the link's own look is kept and only the jump is dropped.
    RvTextStyle plain = s;
    plain.jump = false;
    plain.nextStyleNo = -1;
    return sheet.FindOrAddTextStyle(plain);
}

} // namespace

TLinkColors& HyperlinkColors()
{
    static TLinkColors colors;
    return colors;
}

// Only the caret's paragraph is searched, so a link never extends past its block here.
TLinkAtCaret FindLinkAtCaret(RvEditor& editor)
{
    TLinkAtCaret out;
    RvStyleSheet& sheet = editor.Style();
    const int pos = editor.textCursor().position();
    const QTextBlock block = editor.document()->findBlock(pos);
    std::vector<TRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid())
            continue;
        const QTextCharFormat fmt = f.charFormat();
        TRun r{f.position(), f.length(), fmt.property(RvProp::Tag).toByteArray(), fmt.intProperty(RvProp::StyleNo)};
        // The range check comes before sheet.Text, because a fragment without the style property
        // reads as 0 and a stored number may lie outside the sheet.
        r.Link = !r.Tag.isEmpty() && r.StyleNo >= 0 && r.StyleNo < sheet.TextStyleCount() && sheet.Text(r.StyleNo).jump;
        runs.push_back(r);
    }
    // The text after the caret first; at a link's end, the text before it.
    int at = -1;
    for (size_t i = 0; i < runs.size() && at < 0; ++i)
        if (runs[i].Link && runs[i].Pos <= pos && pos < runs[i].Pos + runs[i].Len)
            at = int(i);
    // Reached only when no link covers the position after the caret. With links at 5 to 8 and 8 to
    // 12, a caret at 8 takes the second in the loop above, while a caret at 12 takes it here.
    for (size_t i = 0; i < runs.size() && at < 0; ++i)
        if (runs[i].Link && runs[i].Pos < pos && pos <= runs[i].Pos + runs[i].Len)
            at = int(i);
    if (at < 0)
        return out;
    // One link can be split into several fragments by differing styles, such as a bold word inside
    // it. Neighbours with the same tag are joined, and an untagged fragment between them ends the
    // link.
    int first = at, last = at;
    while (first > 0 && runs[size_t(first - 1)].Link && runs[size_t(first - 1)].Tag == runs[size_t(at)].Tag)
        --first;
    while (last + 1 < int(runs.size()) && runs[size_t(last + 1)].Link && runs[size_t(last + 1)].Tag == runs[size_t(at)].Tag)
        ++last;
    out.Found = true;
    out.From = runs[size_t(first)].Pos;
    out.To = runs[size_t(last)].Pos + runs[size_t(last)].Len;
    out.Target = runs[size_t(at)].Tag;
    out.StyleNo = runs[size_t(at)].StyleNo;
    QTextCursor c(editor.document());
    c.setPosition(out.From);
    c.setPosition(out.To, QTextCursor::KeepAnchor);
    out.Text = c.selectedText();
    return out;
}

bool EditHyperlink(RvEditor& editor, const TModulePtr& module, int32_t topicId, QWidget* parent)
{
    (void)parent;  // the dialog is the program's one instance, owned by no window
    TfrmHyperlink* dialog = TfrmHyperlink::EnsureCreated();
    const TLinkAtCaret link = FindLinkAtCaret(editor);
    TLinkColors& colors = HyperlinkColors();
    // A copy, so that showing an existing link's colours leaves the remembered ones alone if the
    // dialog is cancelled.
    TLinkColors shown = colors;
    if (link.Found) {
        const RvTextStyle& s = editor.Style().Text(link.StyleNo);
        shown = {s.color, s.backColor, s.hoverColor, s.hoverBackColor, s.underline != RvUnderline::None};
    }
    dialog->clrText->SetColor(shown.Text);
    dialog->clrTextBack->SetColor(shown.TextBack);
    dialog->clrHover->SetColor(shown.Hover);
    dialog->clrHoverBack->SetColor(shown.HoverBack);
    dialog->chkUnderline->setChecked(shown.Underline);
    const QString selected = editor.textCursor().selectedText();
    dialog->txtText->setText(link.Found ? link.Text : selected);
    const QString target = GlobalUtils::LooksLikeUtf8(link.Target) ? QString::fromUtf8(link.Target)
                                                                   : QString::fromLatin1(link.Target);
    dialog->txtTarget->setText(target);
    dialog->SetTextReadOnly(link.Found);
    dialog->Prepare(target, module, topicId);
    if (dialog->ShowModal() != QDialog::Accepted)
        return false;

    const QString text = dialog->txtText->text();
    const QByteArray newTarget = dialog->txtTarget->text().toUtf8();
    // Stored on every accepted dialog, even if nothing is then inserted; the style functions below
    // read them by reference.
    colors = {dialog->clrText->Color(), dialog->clrTextBack->Color(), dialog->clrHover->Color(),
              dialog->clrHoverBack->Color(), dialog->chkUnderline->isChecked()};
    RvStyleSheet& sheet = editor.Style();

    if (link.Found) {
        SelectRange(editor, link.From, link.To);
        if (newTarget.isEmpty())
            return editor.TagSelection({}, [&](int old) { return PlainStyleFor(sheet, old); },
                                       QStringLiteral("Remove hyperlink"));
        return editor.TagSelection(newTarget, [&](int old) { return LinkStyleFor(sheet, old, colors); },
                                   QStringLiteral("Modify hyperlink"));
    }
    if (newTarget.isEmpty() || text.isEmpty())
        return false;

    // A new link: over the selection as it stands, or over the text typed in the dialog.
    editor.BeginUndoGroup(QStringLiteral("Insert hyperlink"));
    QTextCursor c = editor.textCursor();
    int from = c.selectionStart();
    int to = c.selectionEnd();
    bool ok = true;
    if (selected.isEmpty() || text != selected) {
        ok = editor.InsertText(text);
        // The end moves with the new text: replacing 10 to 13 by seven characters gives 10 to 17.
        to = from + int(text.size());
    }
    if (ok) {
        SelectRange(editor, from, to);
        ok = editor.TagSelection(newTarget, [&](int old) { return LinkStyleFor(sheet, old, colors); });
        // Collapses the selection, leaving the caret at the link's end.
        QTextCursor end(editor.document());
        end.setPosition(to);
        editor.setTextCursor(end);
    }
    editor.EndUndoGroup();
    return ok;
}
