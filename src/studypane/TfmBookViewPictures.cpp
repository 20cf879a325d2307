// The pictures of the study pane's reader: the button that floats over the picture under
// the pointer, the picture submenu of the context menu (viewing, original size, fit to
// page, whether automatic fitting may resize this picture) and opening a picture in the
// program's picture window.
#include <cmath>
#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include "RvBookUtil.h"
#include "RvEditor.h"
#include "TfmBookView.h"
#include "TfmMapView.h"
#include "TfrmMapView.h"
#include "zvLanguage.h"

namespace {

// The tag lines of a picture without its "autosize" line.
QList<QByteArray> TagLinesWithoutAutosize(const QByteArray& tag)
{
    QList<QByteArray> lines;
    for (QByteArray line : tag.split('\n')) {
        // Tags may come with CRLF line ends; splitting at the line feed leaves the carriage return
        // behind. So "a=1\r\nautosize=0\r\n" yields the single line "a=1", as the empty rest is
        // dropped too.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && !line.startsWith("autosize="))
            lines.push_back(line);
    }
    return lines;
}

// Asks the style for the width a scroll bar would take, whether or not one is showing, so the fit
// calculations can keep room for it.
int ScrollBarWidth(const QWidget* w)
{
    return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
}

} // namespace

// Builds the picture submenu and the floating button. popupReader, actJumpToVerse and the reader
// must exist already: they serve as parents and as the place of insertion.
void TfmBookView::CreatePictureCommands()
{
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    cmdImage = new QMenu(popupReader);
    cmdImage->setObjectName(QStringLiteral("cmdImage"));
    cmdImage->menuAction()->setObjectName(QStringLiteral("cmdImageAction"));
    cmdImage->setTitle(QStringLiteral("Image"));
    cmdImageView = action("cmdImageView", QStringLiteral("View in graphics viewer"));
    cmdImageOriginalSize = action("cmdImageOriginalSize", QStringLiteral("Original size"));
    cmdImageFitToPage = action("cmdImageFitToPage", QStringLiteral("Fit to page"));
    cmdAutosizeImage = new QMenu(cmdImage);
    cmdAutosizeImage->setObjectName(QStringLiteral("cmdAutosizeImage"));
    cmdAutosizeImage->menuAction()->setObjectName(QStringLiteral("cmdAutosizeImageAction"));
    cmdAutosizeImage->setTitle(QStringLiteral("Auto resizing allowance"));
    cmdAutosizeByModule =
        action("cmdAutosizeByModule", QStringLiteral("Allow auto-resizing according to module level property"));
    cmdAutosizeAlways = action("cmdAutosizeAlways", QStringLiteral("Always allow auto-resizing this image"));
    cmdAutosizeNever = action("cmdAutosizeNever", QStringLiteral("Never allow auto-resizing this image"));
    auto* group = new QActionGroup(this);
    // Counts along with the list below, so the order of the actions is their meaning: 0 by module,
    // 1 always, 2 never. cmdAutosizeImageClick depends on these numbers, so reordering the list
    // would swap the commands.
    int allowance = 0;
    for (QAction* a : {cmdAutosizeByModule, cmdAutosizeAlways, cmdAutosizeNever}) {
        a->setCheckable(true);
        group->addAction(a);
        cmdAutosizeImage->addAction(a);
        connect(a, &QAction::triggered, this, [this, allowance] { cmdAutosizeImageClick(allowance); });
        ++allowance;
    }
    cmdImage->addActions({cmdImageView, cmdImageOriginalSize, cmdImageFitToPage, cmdAutosizeImage->menuAction()});
    popupReader->insertMenu(actJumpToVerse, cmdImage);
    connect(cmdImage, &QMenu::aboutToShow, this, [this] { cmdImagePopup(); });
    connect(cmdAutosizeImage, &QMenu::aboutToShow, this, [this] { cmdAutosizeImagePopup(); });
    connect(cmdImageView, &QAction::triggered, this, [this] { cmdImageViewClick(); });
    connect(cmdImageOriginalSize, &QAction::triggered, this, [this] { cmdZoom(false); });
    connect(cmdImageFitToPage, &QAction::triggered, this, [this] { cmdZoom(true); });

    // A child of the viewport, not of the pane, so that it can be placed in the reader's client
    // coordinates and is clipped with the text.
    cmdImgView = new QToolButton(reader->viewport());
    cmdImgView->setObjectName(QStringLiteral("cmdImgView"));
    cmdImgView->setText(QStringLiteral("View image"));
    cmdImgView->setToolTip(QStringLiteral("View in graphics viewer"));
    cmdImgView->setAutoRaise(true);
    // Without a cursor of its own the button would take over the one the viewport shows at the
    // moment.
    cmdImgView->setCursor(Qt::ArrowCursor);
    cmdImgView->hide();
    connect(cmdImgView, &QToolButton::clicked, this, [this] { cmdImageViewClick(); });
    // Repeats while the button is shown; SetPictureButton starts it and its own handler stops it.
    tmrImageButton = new QTimer(this);
    tmrImageButton->setObjectName(QStringLiteral("tmrImageButton"));
    tmrImageButton->setInterval(300);
    connect(tmrImageButton, &QTimer::timeout, this, [this] { tmrImageButtonTimer(); });
}

// Notes which picture the commands act on. The part is not owned and may vanish when the document
// changes, so readers of these fields go through PicturePart.
void TfmBookView::RememberPicture(RvPart* part, int itemNo)
{
    m_picPart = part;
    m_picItem = itemNo;
}

// Gives the remembered part if it still holds a picture at the remembered index, otherwise null.
// The order of the tests matters: m_picPart may point to a part that is gone, so IsPartOf looks
// for it in the current document before it is dereferenced.
RvPart* TfmBookView::PicturePart() const
{
    if (!IsPartOf(reader->Document(), m_picPart) || !m_picPart->ValidIndex(m_picItem))
        return nullptr;
    const RvItem& item = m_picPart->Item(m_picItem);
    return item.IsPicture() && item.picture ? m_picPart : nullptr;
}

void TfmBookView::SetPictureButton(RvPart* part, int itemNo)
{
    const QRect rect = reader->ItemRect(part, itemNo);
    // An item without a place on screen gets no button, and the picture remembered before stays as
    // it is.
    if (rect.isNull()) {
        cmdImgView->hide();
        return;
    }
    RememberPicture(part, itemNo);
    // The size is settled before the button is moved to five pixels inside the picture's top left
    // corner.
    cmdImgView->adjustSize();
    cmdImgView->move(reader->DocToClient(rect.topLeft()) + QPoint(5, 5));
    cmdImgView->show();
    cmdImgView->raise();
    tmrImageButton->start();
}

// Polls the pointer, because leaving the reader quickly need not produce a mouse move there, and
// the button would stay behind.
void TfmBookView::tmrImageButtonTimer()
{
    const QPoint at = reader->viewport()->mapFromGlobal(QCursor::pos());
    if (at.x() < 0 || at.y() < 0 || at.x() > width() || at.y() > height()) {
        tmrImageButton->stop();
        cmdImgView->hide();
    }
}

// Commands that change the document appear only for the user's own modules; viewing remains for
// all. With no picture at hand both size commands are greyed.
void TfmBookView::cmdImagePopup()
{
    const bool user = Module && Module->IsUserModule();
    for (QAction* a : {cmdImageOriginalSize, cmdImageFitToPage, cmdAutosizeImage->menuAction()})
        a->setVisible(user);
    RvPart* part = PicturePart();
    if (!part) {
        cmdImageOriginalSize->setEnabled(false);
        cmdImageFitToPage->setEnabled(false);
        return;
    }
    const RvItem& item = part->Item(m_picItem);
    const QSize natural = item.picture->NaturalSize();
    // A stored size of 0 stands for the picture's natural size, so each dimension falls back on
    // its own.
    const int width = item.imageWidth > 0 ? item.imageWidth : natural.width();
    const int height = item.imageHeight > 0 ? item.imageHeight : natural.height();
    const int bar = ScrollBarWidth(reader);
    cmdImageOriginalSize->setEnabled(item.imageWidth > 0 || item.imageHeight > 0);
    // Five pixels and a scroll bar are kept free. In a viewport 600 wide with a bar of 17, fitting
    // is offered for pictures wider than 578.
    cmdImageFitToPage->setEnabled(width > reader->viewport()->width() - bar - 5 ||
                                  height > reader->viewport()->height() - bar - 5);
}

// Sets the picture to its original size or shrinks it to the page, as one undo step.
void TfmBookView::cmdZoom(bool fitToPage)
{
    RvPart* part = PicturePart();
    if (!part)
        return;
    const RvItem& item = part->Item(m_picItem);
    const QSize natural = item.picture->NaturalSize();
    // An empty natural size would be divided by below.
    if (natural.isEmpty())
        return;
    // For the original size the factor stays 0, so 0 by 0 is written, which the rest of the code
    // takes as "no size of its own".
    double factor = 0;
    if (fitToPage) {
        const int bar = ScrollBarWidth(reader);
        const int roomW = reader->viewport()->width() - bar - 5;
        const int roomH = reader->viewport()->height() - bar - 5;
        // Width first, then height if the result is still too tall. A picture of 1200 by 900 in a
        // viewport of 622 by 400 with a bar of 17 has room for 600 by 378: the factor 0.5 gives a
        // height of 450, so it drops to 378 / 900 = 0.42 and the size becomes 504 by 378. Smaller
        // pictures keep 1.0 and are not enlarged.
        factor = natural.width() > reader->viewport()->width() ? double(roomW) / natural.width() : 1.0;
        if (natural.height() * factor > roomH)
            factor = double(roomH) / natural.height();
        // In a tiny viewport the room can come out negative, and so would the size.
        factor = std::max(factor, 0.0);
    }
    const int width = int(std::lround(factor * natural.width()));
    const int height = int(std::lround(factor * natural.height()));
    const QString name = fitToPage ? cmdImageFitToPage->text() : cmdImageOriginalSize->text();
    reader->BeginUndoGroup(name);
    const bool changed = reader->SetPictureSize(part, m_picItem, width, height, name);
    reader->EndUndoGroup();
    // The editor lays the changed picture out itself; a Format here would rebuild the
    // view from the stored document and drop the change with its undo step.
    if (changed)
        reader->SetModified(true);
}

void TfmBookView::cmdAutosizeImagePopup()
{
    // Ticked before anything else, so a tag without an autosize line, or a missing picture, does
    // not show the choice of the picture before.
    cmdAutosizeByModule->setChecked(true);
    RvPart* part = PicturePart();
    if (!part)
        return;
    const QByteArray tag = part->Item(m_picItem).tag;
    for (QByteArray line : tag.split('\n')) {
        line = line.trimmed();
        if (line == "autosize=1")
            cmdAutosizeAlways->setChecked(true);
        else if (line == "autosize=0")
            cmdAutosizeNever->setChecked(true);
    }
}

// Replaces the autosize line of the picture's tag and leaves the other lines in place.
// "a=1\nautosize=0" with allowance 1 becomes "a=1\nautosize=1"; with allowance 0 only "a=1"
// remains, and the module's property decides.
void TfmBookView::cmdAutosizeImageClick(int allowance)
{
    RvPart* part = PicturePart();
    if (!part)
        return;
    QList<QByteArray> lines = TagLinesWithoutAutosize(part->Item(m_picItem).tag);
    if (allowance == 1)
        lines.push_back("autosize=1");
    else if (allowance == 2)
        lines.push_back("autosize=0");
    if (reader->SetItemTag(part, m_picItem, lines.join('\n'), Translate("rc_bookview_autosizeimage")))
        reader->SetModified(true);
}

// Serves both the floating button and the menu command. Either may be used after the document has
// changed, hence the lookup through PicturePart.
void TfmBookView::cmdImageViewClick()
{
    if (RvPart* part = PicturePart())
        OpenImageInViewer(*part, m_picItem);
}

// Shows a picture in the map window. It checks the item itself, as the part and index are given by
// the caller and need not be the remembered ones.
void TfmBookView::OpenImageInViewer(RvPart& part, int itemNo)
{
    if (!Module || !part.ValidIndex(itemNo))
        return;
    const RvItem& item = part.Item(itemNo);
    if (!item.IsPicture() || !item.picture)
        return;
    const QImage image = item.picture->Image();
    const int number = RvBookUtil::ImageIndexOf(reader->Document(), part, itemNo);
    // The topic actually drawn comes first, since it is the one the picture stands in; the pane's
    // own pages set it to 0, and TopicId fills in then.
    const int32_t topicId = RenderedTopicId != 0 ? RenderedTopicId : TopicId;
    TfrmMapView& window = MapViewWindow();
    window.fmMapView->LoadGraphic(image);
    window.ShowModuleImage(Module, topicId, number);
    window.Present();
}
