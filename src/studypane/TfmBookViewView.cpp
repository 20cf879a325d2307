// The reader's look and the pane's plain commands: zoom (the reader's pixels per inch),
// the wheel step, entering the reader, previous and next topic, the topics panel.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QToolBar>
#include <QScrollBar>
#include <QWheelEvent>
#include "DockPanel.h"
#include "RvEditor.h"
#include "TBookViewGuards.h"
#include "TTopicSelectEdit.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "WindowPositions.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvMessages.h"
#include "zvSettings.h"

namespace {
// Pixels per inch, as are the two limits: one step in from 96 gives 100.
constexpr int ZoomStep = 4;
constexpr int ZoomMin = 10;
constexpr int ZoomMax = 1000;
} // namespace

int TfmBookView::ZoomLevel() const
{
    // A reader reporting 0 counts as 96, so zooming in from there gives 100 and not 4 clamped up
    // to 10.
    const int ppi = reader->PixelsPerInch();
    return ppi == 0 ? 96 : ppi;
}

void TfmBookView::SetZoom(int pixelsPerInch)
{
    // Clamped: stepping down from 96 by 4 would otherwise end below the smallest level.
    const int level = std::clamp(pixelsPerInch, ZoomMin, ZoomMax);
    // Compared after clamping, so a request beyond a limit already reached costs no redraw.
    if (level == ZoomLevel())
        return;
    // Redrawing is released by the destructor, on every way out and only after UpdateWheelStep has
    // run.
    Utils::LockRedraw(reader, true);
    struct TUnlock {
        RvReader* r;
        ~TUnlock() { Utils::LockRedraw(r, false); }
    } unlock{reader};
    reader->SetPixelsPerInch(level);
    UpdateWheelStep();
}

void TfmBookView::ZoomIn()
{
    if (ZoomLevel() < ZoomMax)
        SetZoom(ZoomLevel() + ZoomStep);
}

void TfmBookView::ZoomOut()
{
    // From 12 a step gives 8, which SetZoom raises to 10. Stepping up again then goes 14, 18 and
    // so on to 94 and 98, so 96 is passed over.
    if (ZoomLevel() > ZoomMin)
        SetZoom(ZoomLevel() - ZoomStep);
}

void TfmBookView::ReaderWheel(int notches)
{
    // Only the sign counts: three notches at once are still one step.
    if (notches > 0)
        ZoomIn();
    else if (notches < 0)
        ZoomOut();
}

// Has to run again after each zoom change, since the step follows the zoomed text height. At 96
// the measured size is 10 / 3, rounded to 3; at 10 it would round to 0 and is raised to 1. A
// height of 5 pixels then gives a step of 8.
void TfmBookView::UpdateWheelStep()
{
    // A font size of 0 would measure nothing and leave the wheel without a step.
    const int size = std::max(1, int(std::lround(ZoomLevel() * 10.0 / 96.0 / 3.0)));
    const QString font = ReadConfigString(QStringLiteral("font.study.name"), QStringLiteral("general"), QStringLiteral("Tahoma"));
    const int height = GlobalUtils::GetControlTextHeight(reader, font, size, QStringLiteral("W"));
    m_wheelStep = std::max(1, int(std::lround(1.5 * height)));
    reader->verticalScrollBar()->setSingleStep(m_wheelStep);
}

void TfmBookView::readerEnter()
{
    UpdateWantTabs();
    RvPart& main = reader->Document().Main();
    // The prompt page is recognised by its content: a single text item equal to the translated
    // prompt.
    if (main.ItemCount() == 1 && main.Item(0).IsText() &&
        main.Item(0).text == Translate("rc_bookview_entercomments")) {
        // Typing starts on an empty topic.
        reader->Clear();
        reader->Format();
        // Removing the prompt is no edit of the user's, so the document must not count as
        // modified.
        reader->document()->setModified(false);
        return;
    }
    // Posted, not called: event() tells the listener once the focus change has been dealt with.
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_TEXT_STYLE_CHANGED));
}

void TfmBookView::tlbxMainResize()
{
    // Adds up the visible widgets beside the topic box. With a toolbar of 400 and others of 280,
    // the text gets 400 - 280 - 8 = 112 pixels; with a toolbar of 300 it would get 12 and is held
    // at 80.
    int others = 0;
    for (QAction* a : tlbxMain->actions()) {
        QWidget* w = tlbxMain->widgetForAction(a);
        if (w && w != edtTopics && a->isVisible())
            others += w->sizeHint().width();
    }
    // The text keeps 80 to 150 pixels; the buttons inside the box come on top of that.
    const int buttons = TopicSelector()->ButtonsWidth();
    edtTopics->setFixedWidth(std::clamp(tlbxMain->width() - others - 8, 80, 150) + buttons);
}

void TfmBookView::PrevEntry()
{
    if (!Module || TopicId == 0)
        return;
    // In a commentary a group topic is a stop like the rest; elsewhere the loop steps over groups
    // until it finds a topic or the id becomes 0.
    const bool skipGroups = Module->GetKind() != mkCommentary;
    int32_t id = TopicId;
    for (;;) {
        id = Module->GetPreviousTopicId(id, true);
        if (id == 0 || !skipGroups || !Module->IsGroupTopic(id))
            break;
    }
    // 0 means there is nothing further that way, and the present topic stays.
    if (id != 0)
        ShowTopic(id);
}

void TfmBookView::NextEntry()
{
    if (!Module || TopicId == 0)
        return;
    const bool skipGroups = Module->GetKind() != mkCommentary;
    int32_t id = TopicId;
    // The same walk as in PrevEntry, forwards.
    for (;;) {
        id = Module->GetNextTopicId(id, true);
        if (id == 0 || !skipGroups || !Module->IsGroupTopic(id))
            break;
    }
    if (id != 0)
        ShowTopic(id);
}

void TfmBookView::ToggleEntries()
{
    // The action's checked state is read here, not flipped, so it must be set before the call.
    const bool show = cmdToggleEntries->isChecked();
    dckPnlBookContents->setVisible(show);
    if (show && Module) {
        // SelectTreeNode leaves the tree alone while the panel is switched off, so opening it has
        // to bring rows and selection up to date.
        RebuildTopicsTree(Module->TreeMode, false);
        fmTopics->SelectTopic(TopicId);
    }
}

// Watches without consuming: events go on to the base class, except a right-button release on a
// zoom button.
bool TfmBookView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == reader && e->type() == QEvent::FocusIn)
        readerEnter();
    else if (watched == reader && e->type() == QEvent::Show && m_deferredLayout) {
        // After the reader's own first show, which pulls the view to the caret: the saved
        // place is taken after it.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the timer fires later, when the reader may be hidden or the
            // deferred topic already laid out.
            if (m_deferredLayout && reader->isVisible())
                LayOutDeferredTopic();
        });
    } else if (watched == reader && e->type() == QEvent::Resize && !m_deferredLayout)
        AutoSizeImagesNow(true);
    else if (watched == tlbxMain && e->type() == QEvent::Resize)
        tlbxMainResize();
    else if (e->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) {
        const auto button = static_cast<QMouseEvent*>(e)->button();
        // The toolbar's widgets for the two actions are looked up on each release, so the
        // comparison holds even if the toolbar has made new ones.
        for (QAction* a : {cmdZoomIn, cmdZoomOut})
            if (watched == tlbxMain->widgetForAction(a) && button == Qt::RightButton) {
                tlbxMainMouseUp(a, button);
                return true;
            }
    }
    return QWidget::eventFilter(watched, e);
}

bool TfmBookView::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_TEXT_STYLE_CHANGED) {
        // The event readerEnter posts arrives here. It counts as handled even when nobody listens.
        if (OnCurTextStyleChanged)
            OnCurTextStyleChanged(this);
        return true;
    }
    return QWidget::event(e);
}
