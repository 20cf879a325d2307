// The study pane's bookmarks command.
#include "TfmBookView.h"
#include <QAction>
#include "RvEditor.h"
#include "TfrmBookmarks.h"

void TfmBookView::CreateBookmarksAction()
{
    actBookmarks = AddAction("actBookmarks", QStringLiteral("Bookmarks..."), &TfmBookView::actBookmarksExecute);
    addAction(actBookmarks);
}

void TfmBookView::actBookmarksExecute()
{
    if (reader)
        EditBookmarks(*reader, reader->isReadOnly(), this);
}
