// Pictures of the shown topic fitted to the reader: the whole view, its width or its
// height, as "Auto-resize images" says. Pictures standing alone on a line are fitted
// whenever the topic is shown and whenever the reader changes size; switching the option
// off shows the topic again at the pictures' own sizes.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include "RvBibleUtilView.h"
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvMessages.h"

namespace {

// The sizes the pictures of the main part are shown at, in order.
std::vector<std::pair<int, int>> PictureSizes(RvPart& part)
{
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < part.ItemCount(); ++i)
        if (const RvItem& item = part.Item(i); item.IsPicture())
            sizes.emplace_back(item.imageWidth, item.imageHeight);
    return sizes;
}

} // namespace

void TfmBookView::UpdateAutoResizeCommand()
{
    bool offer = false;
    if (Module && !Module->IsUserModule()) {
        const bool allowed = Module->AllowImagesAutoresize();
        RvPart& main = reader->Document().Main();
        for (int i = 0; i < main.ItemCount() && !offer; ++i)
            offer = main.Item(i).IsPicture() && (allowed || RvBibleUtil::PictureAutosizeMode(main, i) == 0);
    }
    cmdAutoResizeImagesAction->setVisible(offer);
}

void TfmBookView::AutoSizeImagesNow(bool postReformat)
{
    if (Formatting || !Module || Module->IsUserModule())
        return;
    if (!cmdAutoResizeImagesAction->isVisible() || !cmdAutoResizeImagesAction->isChecked())
        return;
    const int mode = cmdAutoResizeWidth->isChecked() ? 2 : cmdAutoResizeHeight->isChecked() ? 3 : 1;
    RvPart& main = reader->Document().Main();
    const auto before = PictureSizes(main);
    Formatting = true;
    TRvViewOf<RvReader> view(*reader);
    RvBibleUtil::AutoSizeImages(view, Module.get(), mode);
    Formatting = false;
    // Only a real change is laid out again: a reformat that changed nothing would come
    // back here through the resize it may cause.
    if (!postReformat || PictureSizes(main) == before)
        return;
    // Laid out once more after the events already queued (the resize that brought us
    // here among them).
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_REFORMAT_READER));
}

void TfmBookView::cmdAutoResizeClick()
{
    if (!Module)
        return;
    if (!cmdAutoResizeImagesAction->isChecked() && TopicId != 0) {
        // Back to the pictures' own sizes: the topic is shown again as it is stored.
        const int scroll = reader->verticalScrollBar()->value();
        ShowTopic(TopicId, Module, {.Force = true, .NoHistory = true, .KeepEdits = true});
        reader->verticalScrollBar()->setValue(scroll);
    }
    AutoSizeImagesNow(true);
}
