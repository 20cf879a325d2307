#pragma once
// Inserting, editing and removing a hyperlink in a study editor through the hyperlink
// dialog. With the caret on a link, the link is edited: its text stays, its target and
// colours may change, and an empty target removes it. Otherwise a new link is made over
// the selection, or from the typed text at the caret. Each change is one undo step.
#include <cstdint>
#include <QByteArray>
#include <QString>
#include "RvColor.h"
#include "TModule.h"

class QWidget;
class RvEditor;

// The colours of links the dialog makes, kept between uses (the command's own colours).
struct TLinkColors {
    RvColor Text = RvRgb(0, 0, 255);
    RvColor TextBack = RvColorNone;
    RvColor Hover = RvRgb(255, 0, 0);
    RvColor HoverBack = RvColorNone;
    bool Underline = true;
};
TLinkColors& HyperlinkColors();

// The link the caret stands on: the run of text around it that carries one link tag.
struct TLinkAtCaret {
    bool Found = false;
    int From = 0, To = 0;  // QTextDocument positions
    QByteArray Target;
    QString Text;
    int StyleNo = -1;
};
TLinkAtCaret FindLinkAtCaret(RvEditor& editor);

// Runs the dialog for the editor (module and topic of its study pane; none and 0
// elsewhere) and applies the result. True when the document changed.
bool EditHyperlink(RvEditor& editor, const TModulePtr& module, int32_t topicId, QWidget* parent);
