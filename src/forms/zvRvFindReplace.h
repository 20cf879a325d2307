#pragma once
// Finding and replacing text in a rich-text editor, and the one find and one replace
// dialog of the process that drive it. Matches inside protected text are found but never
// replaced; Replace All is one undo step. Replacement text takes the look (and link) of
// the text it replaces.
#include <QPointer>
#include <QString>
#include "RvEditor.h"

class QWidget;
class TFindDialogEx;
class TReplaceDialogEx;

namespace RvFind {
// Selects the next match after the selection (down) or the previous one before it (up,
// without the Down option); false when there is none (the selection stays).
bool FindNext(RvEditor& editor, const QString& text, unsigned options);
// When the selection is a match that may change, it is replaced; then the next match is
// selected. True when something was replaced.
bool ReplaceSelection(RvEditor& editor, const QString& text, const QString& replacement, unsigned options);
// Every match of the document that may change is replaced, as one undo step; the number
// replaced.
int ReplaceAll(RvEditor& editor, const QString& text, const QString& replacement, unsigned options);
}

// The find and replace dialogs of the editors: made on first use, kept for the process,
// each acting on the editor it was last opened for.
class TRvFindReplace {
public:
    static TFindDialogEx* ShowFind(RvEditor* editor);
    static TReplaceDialogEx* ShowReplace(RvEditor* editor);
    // The dialogs as they are (null before their first use).
    static TFindDialogEx* FindDialog();
    static TReplaceDialogEx* ReplaceDialog();
    static RvEditor* Target();
};
