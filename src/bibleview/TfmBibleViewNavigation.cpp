// The Bible pane's book drop-down lists, its navigation toolbar's visibility and the
// routing of the reader's keys, wheel and mouse buttons.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QToolBar>
#include "TfmBibleView.h"
#include "RvReader.h"
#include "TfmVerseList.h"
#include "zvThemeIcons.h"

void TfmBibleView::FillBookMenu(QMenu* menu, bool previous)
{
    menu->clear();
    // Before any chapter is shown there is nothing before it.
    if (previous && m_chapterIndex < 1)
        return;
    auto add = [this, menu](int book) {
        QAction* a = menu->addAction(BookInfos[size_t(book)].Name);
        a->setData(book);
        a->setIcon(ThemeIcons::TestamentIcon(book));
        connect(a, &QAction::triggered, this, [this, book] { SetBook(book); });
    };
    if (previous) {
        for (int book = m_book - 1; book >= 1; --book)
            add(book);
    } else {
        for (int book = std::max(m_book, 0) + 1; book <= MaxBook; ++book)
            add(book);
    }
}

void TfmBibleView::SetToolbarShown(bool shown)
{
    m_toolbarShown = shown;
    ApplyToolbarVisibility();
}

void TfmBibleView::ApplyToolbarVisibility()
{
    // The verse list hides the toolbar for its time; the user's choice stays as it was.
    const bool listShown = m_verseList && !m_verseList->isHidden();
    tlbxBible->setVisible(m_toolbarShown && !listShown);
    actShowHideViewerIcons->setChecked(m_toolbarShown);
}

bool TfmBibleView::ReaderInputEvent(QObject* watched, QEvent* e)
{
    const bool onReader = watched == reader || watched == reader->viewport();
    // Verse clicks, the hand tool, wheel-click panning and resizes.
    if (ReaderMouseEvent(watched, e))
        return true;
    switch (e->type()) {
    case QEvent::KeyPress:
        return watched == reader && ReaderKeyPress(static_cast<QKeyEvent*>(e));
    case QEvent::Wheel:
        return watched == reader->viewport() && ReaderWheel(static_cast<QWheelEvent*>(e));
    case QEvent::MouseButtonRelease:
        return onReader && ReaderMouseButton(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::RightButton || onReader)
            return false;
        for (QAction* a : {actZoomIn, actZoomOut})
            if (watched == tlbxBible->widgetForAction(a)) {
                ResetZoom();
                return true;
            }
        return false;
    }
    case QEvent::ContextMenu:
        // The zoom buttons' secondary click resets the zoom: no toolbar menu comes with it.
        for (QAction* a : {actZoomIn, actZoomOut})
            if (watched == tlbxBible->widgetForAction(a))
                return true;
        return false;
    default:
        return false;
    }
}
