// The study pane's bookmark command: the bookmarks dialog for the reader, which inserts a
// bookmark at the caret or edits the one the caret stands on.
#include "TfmBookView.h"
#include <QAction>
#include "RvEditor.h"
#include "TfrmBookmarks.h"
#include "zvLanguage.h"

void TfmBookView::CreateBookmarksAction()
{
    cmdBookmark = AddAction("cmdBookmark", Translate("rc_bookview_bookmarks"), &TfmBookView::cmdBookmarkClick);
    addAction(cmdBookmark);
}

void TfmBookView::UpdateBookmarkCaption()
{
    QByteArray key = "rc_bookview_insertbkm";
    const RvHit caret = reader->Caret();
    if (caret.Valid() && caret.part->ValidIndex(caret.item) && caret.part->Item(caret.item).checkpoint)
        key = "rc_bookview_editbkm";
    // Where bookmarks may only be gone to, the command says so.
    if (!Module || !Module->IsUserModule() || reader->isReadOnly())
        key = "rc_bookview_bookmarks";
    cmdBookmark->setText(Translate(key));
}

void TfmBookView::cmdBookmarkClick()
{
    if (!reader || !Module || TopicId == 0)
        return;
    EditBookmarks(*reader, reader->isReadOnly() || !Module->IsUserModule(), this);
}
