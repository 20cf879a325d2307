// The pane's construction: the tab bar, the navigation toolbar, the reader with the
// pane's own copy of the Bible style sheet, and the column header over it.
#include "TfmBibleView.h"
#include "TfrmSelectBibles.h"
#include "TLangManager.h"
#include "TVolumeTabBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "RvBibleUtilView.h"
#include "RvReader.h"
#include "TTntMemIniFile.h"
#include "RvReaderColumns.h"
#include "TBibleHistory.h"
#include "TBibleViewPainter.h"
#include "TFlashHeader.h"
#include "TParsingHelper.h"
#include "TUserDataManager.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TdataMod.h"
#include "TdataModViews.h"
#include "Ttips2.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvWindowPos.h"
#include "zvThemeIcons.h"

TfmBibleView::TfmBibleView(QWidget* owner)
    : QWidget(owner), m_history(std::make_unique<TBibleHistoryList>()), m_ph(std::make_unique<TParsingHelper>())
{
    setObjectName(QStringLiteral("TfmBibleView"));
    m_vsRef = VerseIndexToVsRefArray(1);
    m_barLuma = ReadConfigInteger("dbv.tlb.backcolor.luma", "general", 210);
    ReadingPlanSession = EmptyReadingPlanSession;
    if (UserDataManager())
        m_ph->Options.Highlights = UserDataManager()->GetHighlights(0);

    CreateToolbars();
    CreateReader();
    CreateViewOptions();
    CreateSyncMenu();
    // Mouse on the reader, the hand tool and the Bible picker.
    SetupMouse();
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(tlbxBibles);
    auto* body = new QHBoxLayout;
    m_body = body;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(tlbxBible);
    // Shown from the start (the settings may hide it), so that a pane saved before it was
    // ever on screen keeps its toolbar.
    tlbxBible->setVisible(true);
    // The column header stands in its own row above the reader, so that it never hides
    // the top of the text (the chapter links) while it names the columns.
    auto* textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    m_flashHeader = new TFlashHeader(this, reader);
    m_flashHeader->hide();
    textColumn->addWidget(m_flashHeader);
    textColumn->addWidget(reader, 1);
    body->addLayout(textColumn, 1);
    rows->addLayout(body, 1);
    // The field starts true so that the change takes effect: the bar loses its border.
    m_active = true;
    SetActive(false);
    QFont barFont = tlbxBibles->font();
    barFont.setPointSize(GlobalUtils::ScaleByDpi(8) * 96 / std::max(1, GlobalUtils::ScreenPixelsPerInch()));
    tlbxBibles->setFont(barFont);
    UpdateNavigationActions();
    UpdateHistoryButtons();
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

TfmBibleView::~TfmBibleView()
{
    // The verse list calls back into the pane; it goes while the pane is still whole.
    delete m_verseList;
    m_verseList = nullptr;
    // The select-Bibles popup is a window of its own; it goes with the pane.
    if (m_selectBibles)
        m_selectBibles->removeEventFilter(this);
    delete m_selectBibles;
    m_selectBibles = nullptr;
    // The shared tips window may hold our reader as its asking control.
    if (Ttips2* tips = Ttips2::Instance())
        tips->ForgetControl(reader);
    // The reader outlives this part of the pane: it goes with the pane's children, and
    // while its document and scroll bars are torn down it still signals. None of that
    // may reach a pane that is already half gone.
    reader->verticalScrollBar()->disconnect(this);
    reader->disconnect(this);
    reader->removeEventFilter(this);
    reader->viewport()->removeEventFilter(this);
    reader->OnJump = nullptr;
    reader->OnHoverItem = nullptr;
    for (QAction* a : m_tabGroup->actions())
        delete TabData(a);
}

QAction* TfmBibleView::AddNavAction(const QString& text, const char* name, void (TfmBibleView::*slot)())
{
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
}

void TfmBibleView::CreateToolbars()
{
    tlbxBibles = new QToolBar(this);
    tlbxBibles->setObjectName(QStringLiteral("tlbxBibles"));
    tlbxBibles->setMovable(false);
    tlbxBibles->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* context = new QToolButton(tlbxBibles);
    context->setObjectName(QStringLiteral("tbitemTabContext"));
    context->setPopupMode(QToolButton::InstantPopup);
    context->setArrowType(Qt::DownArrow);
    tlbxBibles->addWidget(context);
    // The drop-down offers the checked tab's menu.
    auto* contextMenu = new QMenu(context);
    context->setMenu(contextMenu);
    connect(contextMenu, &QMenu::aboutToShow, this, [this, contextMenu] {
        contextMenu->clear();
        SetActive(true);
        if (QMenu* built = BuildTabMenu(CheckedTab()))
            contextMenu->addActions(built->actions());
    });
    edtVol = new TVerseSelectEdit(tlbxBibles);
    edtVol->setObjectName(QStringLiteral("edtVol"));
    edtVol->setToolTip(QStringLiteral("Search for a Bible module (SHIFT+F3)"));
    edtVol->setMaximumWidth(160);
    tlbxBibles->addWidget(edtVol);
    tabsVolumes = new TVolumeTabBar(tlbxBibles);
    tabsVolumes->Priority = [this](const QAction* tab) { return TabPriority(tab); };
    tlbxBibles->addWidget(tabsVolumes);
    connect(edtVol, &QLineEdit::returnPressed, this, [this] { GoToTypedReference(); });
    edtVol->OnVerseClick = [this](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        const int vi = GlobalUtils::EncodeVerseIndex(b, c, std::max<int>(v, 1));
        if (vi > 0)
            GoToVerse(vi);
    };
    m_tabGroup = new QActionGroup(this);
    m_tabGroup->setExclusive(true);
    connect(m_tabGroup, &QActionGroup::triggered, this, [this](QAction* a) { TabTriggered(a); });

    tlbxBible = new QToolBar(this);
    tlbxBible->setObjectName(QStringLiteral("tlbxBible"));
    tlbxBible->setWindowTitle(QStringLiteral("Bible view"));
    tlbxBible->setOrientation(Qt::Vertical);
    tlbxBible->setMovable(false);
    tlbxBible->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A secondary click on the bar offers to hide it (Ctrl+T brings it back).
    tlbxBible->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlbxBible, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupToolbarMenu(at); });

    actBibleHistoryBack = AddNavAction(QStringLiteral("\u2190"), "actBibleHistoryBack", &TfmBibleView::HistoryBack);
    actBibleHistoryNext = AddNavAction(QStringLiteral("\u2192"), "actBibleHistoryNext", &TfmBibleView::HistoryNext);
    auto historyButton = [this](QAction* action, bool back) {
        auto* b = new QToolButton(tlbxBible);
        b->setObjectName(back ? QStringLiteral("cmdBibleHistoryBack") : QStringLiteral("cmdBibleHistoryNext"));
        b->setDefaultAction(action);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        auto* menu = new QMenu(b);
        connect(menu, &QMenu::aboutToShow, this, [this, menu, back] { FillHistoryMenu(menu, back); });
        b->setMenu(menu);
        tlbxBible->addWidget(b);
        return b;
    };
    m_backButton = historyButton(actBibleHistoryBack, true);
    m_nextButton = historyButton(actBibleHistoryNext, false);
    tlbxBible->addSeparator();
    actBiblePrevBook = AddNavAction(QStringLiteral("\u21de"), "actBiblePrevBook", &TfmBibleView::actBiblePrevBookExecute);
    actBibleNextBook = AddNavAction(QStringLiteral("\u21df"), "actBibleNextBook", &TfmBibleView::actBibleNextBookExecute);
    actBiblePrevChapter =
        AddNavAction(QStringLiteral("\u25b2"), "actBiblePrevChapter", &TfmBibleView::actBiblePrevChapterExecute);
    actBibleNextChapter =
        AddNavAction(QStringLiteral("\u25bc"), "actBibleNextChapter", &TfmBibleView::actBibleNextChapterExecute);
    actBiblePrevVerse = AddNavAction(QStringLiteral("\u25b4"), "actBiblePrevVerse", &TfmBibleView::actBiblePrevVerseExecute);
    actBibleNextVerse = AddNavAction(QStringLiteral("\u25be"), "actBibleNextVerse", &TfmBibleView::actBibleNextVerseExecute);
    for (QAction* a : {actBiblePrevBook, actBibleNextBook, actBiblePrevChapter, actBiblePrevVerse, actBibleNextVerse,
                       actBibleNextChapter})
        tlbxBible->addAction(a);
    // The book buttons drop down the books before and after the shown one.
    auto bookMenu = [this](QAction* action, bool previous, const char* name) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        connect(menu, &QMenu::aboutToShow, this, [this, menu, previous] { FillBookMenu(menu, previous); });
        if (auto* button = qobject_cast<QToolButton*>(tlbxBible->widgetForAction(action))) {
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        return menu;
    };
    mnuPrevBooks = bookMenu(actBiblePrevBook, true, "cmdBiblePrevBook");
    mnuNextBooks = bookMenu(actBibleNextBook, false, "cmdBibleNextBook");
    tlbxBible->addSeparator();
    actZoomIn = AddNavAction(QStringLiteral("+"), "cmdZoomIn", &TfmBibleView::ZoomIn);
    actZoomOut = AddNavAction(QStringLiteral("\u2212"), "cmdZoomOut", &TfmBibleView::ZoomOut);
    tlbxBible->addAction(actZoomIn);
    tlbxBible->addAction(actZoomOut);
    // A secondary click on a zoom button goes back to 100 %.
    for (QAction* a : {actZoomIn, actZoomOut})
        if (QWidget* button = tlbxBible->widgetForAction(a))
            button->installEventFilter(this);
    tlbxBible->addSeparator();
    // Toolbar buttons show a glyph; the tip says in words what the button does
    // (ApplyToolTips).
    auto glyph = [](QAction* a, const QString& text) { a->setIconText(text); };
    actVerseTarget = new QAction(QStringLiteral("Make this view a target for displaying verse links"), this);
    actVerseTarget->setObjectName(QStringLiteral("actVerseTarget"));
    actVerseTarget->setCheckable(true);
    tlbxBible->addAction(actVerseTarget);
    tlbxBible->addSeparator();
    actParHorizontal = new QAction(QStringLiteral("Arrange modules side by side"), this);
    actParHorizontal->setObjectName(QStringLiteral("actParHorizontal"));
    actParVertical = new QAction(QStringLiteral("Arrange modules one below the other"), this);
    actParVertical->setObjectName(QStringLiteral("actParVertical"));
    auto* arrangement = new QActionGroup(this);
    for (QAction* a : {actParHorizontal, actParVertical}) {
        a->setCheckable(true);
        arrangement->addAction(a);
        tlbxBible->addAction(a);
        connect(a, &QAction::triggered, this, [this] {
            // The arrangement has its own choice of Bibles.
            if (VolumeManager() && !ArrangementSet().isEmpty())
                VolumeManager()->ParseVolumeList(ArrangementSet(), u',', nullptr, m_parallelVolumes);
            if (GetConfig() && !m_iniSection.isEmpty())
                GetConfig()->WriteBool(QString::fromLatin1(m_iniSection), QStringLiteral("dbv.par.vertical"),
                                       actParVertical->isChecked());
            if (m_viewType == vtParallel) {
                ShowParallel(m_vsRef, m_parallelVolumes, {}, false);
            } else if (QAction* compare = FindTabByKind(vtParallel)) {
                // An arrangement is chosen to be seen.
                TabTriggeredWithModifiers(compare, {});
            }
            if (m_viewType == vtParallel)
                ScrollToCurrentVerse();
        });
    }
    actParHorizontal->setChecked(true);
    actParallelSelect = new QAction(QStringLiteral("Select Bible texts..."), this);
    actParallelSelect->setObjectName(QStringLiteral("cmdParallelSelect"));
    tlbxBible->addAction(actParallelSelect);
    connect(actParallelSelect, &QAction::triggered, this, &TfmBibleView::actParallelSelectExecute);
    tlbxBible->addSeparator();
    actGrabMode = new QAction(QStringLiteral("Hand tool"), this);
    actGrabMode->setObjectName(QStringLiteral("actGrabMode"));
    actGrabMode->setCheckable(true);
    actSync = new QAction(QStringLiteral("Synchronize with"), this);
    actSync->setObjectName(QStringLiteral("actSync"));
    actSync->setCheckable(true);
    tlbxBible->addAction(actGrabMode);
    tlbxBible->addAction(actSync);
    glyph(actVerseTarget, QStringLiteral("\u25ce"));
    glyph(actParHorizontal, QStringLiteral("\u2016"));
    glyph(actParVertical, QStringLiteral("\u2550"));
    glyph(actParallelSelect, QStringLiteral("\u2630"));
    glyph(actGrabMode, QStringLiteral("\u270b"));
    glyph(actSync, QStringLiteral("\u21c4"));
    ThemeIcons::Apply(tlbxBible);
    ApplyToolTips();
}

void TfmBibleView::ApplyToolTips()
{
    const std::pair<QAction*, const char*> tips[] = {
        {actBibleHistoryBack, "rc_bibleview_hint_back"},
        {actBibleHistoryNext, "rc_bibleview_hint_next"},
        {actBiblePrevBook, "rc_bibleview_hint_prev_book"},
        {actBibleNextBook, "rc_bibleview_hint_next_book"},
        {actBiblePrevChapter, "rc_bibleview_hint_prev_chapter"},
        {actBibleNextChapter, "rc_bibleview_hint_next_chapter"},
        {actBiblePrevVerse, "rc_bibleview_hint_prev_verse"},
        {actBibleNextVerse, "rc_bibleview_hint_next_verse"},
        {actZoomIn, "rc_bibleview_hint_zoom_in"},
        {actZoomOut, "rc_bibleview_hint_zoom_out"},
        {actVerseTarget, "rc_bibleview_hint_verse_target"},
        {actParHorizontal, "rc_bibleview_hint_par_horizontal"},
        {actParVertical, "rc_bibleview_hint_par_vertical"},
        {actParallelSelect, "rc_bibleview_hint_par_select"},
        {actGrabMode, "rc_bibleview_hint_grab_mode"},
        {actSync, "rc_bibleview_hint_sync"},
    };
    for (const auto& [action, key] : tips)
        action->setToolTip(Translate(key));
    if (auto* context = tlbxBibles->findChild<QToolButton*>(QStringLiteral("tbitemTabContext")))
        context->setToolTip(Translate("rc_bibleview_hint_tab_menu"));
}

void TfmBibleView::ColumnsDragged(RvPart& part, int item)
{
    // Only the verse table's widths are the pane's; they hold for the view they were
    // dragged in and are kept at once, for the next rendering and the next run.
    if (&part != &reader->Document().Main() || item != m_ph->VerseTableItemNo
        || (m_viewType != vtSingle && m_viewType != vtParallel))
        return;
    QString widths;
    RvBibleUtil::GetTableColumnWidths(reader->Document(), item, widths);
    if (widths.isEmpty())
        return;
    QString& kept = m_viewType == vtSingle ? m_widthsSingle : ArrangementWidths();
    kept = widths;
    if (TTntMemIniFile* ini = Ini(); ini && !m_iniSection.isEmpty()) {
        const char* key = m_viewType == vtSingle ? "dbv.col.widths"
                          : ParVertical()        ? "dbv.col.widths.parallel.ver"
                                                 : "dbv.col.widths.parallel.hor";
        ini->WriteString(QString::fromLatin1(m_iniSection), QString::fromLatin1(key), widths);
    }
}

void TfmBibleView::CreateReader()
{
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    auto sheet = dataMod().CopyBibleStyle();
    TBibleViewPainter::Install(*this, *sheet);
    reader->Document().SetStyleSheet(sheet);
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    reader->OnJump = [this](RvPart& part, int itemNo, const QByteArray& tag) {
        readerJump(tag, part.Items[size_t(itemNo)].IsText() ? part.Items[size_t(itemNo)].text : QString(), reader);
    };
    // The menu key opens the pane's menu at the caret; a mouse press opened it already.
    reader->OnContextMenu = [this](const QPoint& client, bool byKeyboard) {
        if (byKeyboard)
            PopupReaderMenu(client);
    };
    reader->OnHoverItem = [this](RvPart* part, int itemNo) { ReaderHover(part, itemNo); };
    reader->OnZoomWheel = [this](int notches) { ZoomBy(notches); };
    reader->installEventFilter(this);
    reader->viewport()->installEventFilter(this);
    reader->viewport()->setAcceptDrops(true);
    // Made after the filters above, so that a press on a column border is a drag of the
    // border, not a click on a verse or the start of a selection.
    auto* columns = new RvReaderColumns(*reader);
    columns->OnColumnsResized = [this](RvPart& part, int item) { ColumnsDragged(part, item); };
    connect(reader->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_flashHeader->isVisible())
            m_flashHeader->update();
    });
    connect(reader, &QTextEdit::selectionChanged, this, [this] {
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    });
}

void TfmBibleView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_flashHeader->isVisible())
        m_flashHeader->Reposition();
}

bool TfmBibleView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_selectBibles && e->type() == QEvent::Hide) {
        SelectBiblesClosed();
        return false;
    }
    // The toolbar's buttons are watched from before the reader is made.
    if (!reader)
        return QWidget::eventFilter(watched, e);
    // The Bible picker widens while it has the focus (and must keep it: no activation here).
    if (watched == edtVol)
        return PickerFocusEvent(e) || QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::MouseButtonRelease && watched->parent() == tabsVolumes)
        m_tabClickModifiers = static_cast<QMouseEvent*>(e)->modifiers();
    // A right click on a tab opens the tab's menu (the chevron and other items have none).
    if (e->type() == QEvent::MouseButtonPress && watched->parent() == tabsVolumes &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button && TabData(button->defaultAction())) {
            ShowTabMenu(button->defaultAction(), static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn)
        SetActive(true);
    if (e->type() == QEvent::Resize && watched == reader && m_flashHeader->isVisible())
        m_flashHeader->Reposition();
    if ((watched == reader || watched == reader->viewport()) && ReaderListEvent(e))
        return true;
    if (ReaderInputEvent(watched, e))
        return true;
    // Lookups, link tips, word clicks and the context menu.
    if (watched == reader->viewport() && ReaderPointerEvent(e))
        return true;
    return QWidget::eventFilter(watched, e);
}

void TfmBibleView::PopupToolbarMenu(const QPoint& at)
{
    SetActive(true);
    delete m_toolbarMenu;
    m_toolbarMenu = new QMenu(this);
    m_toolbarMenu->setObjectName(QStringLiteral("mnuToolbar"));
    actShowHideViewerIcons->setText(Translate("rc_bibleview_show_toolbar"));
    m_toolbarMenu->addAction(actShowHideViewerIcons);
    m_toolbarMenu->popup(tlbxBible->mapToGlobal(at) + QPoint(0, 5));
}

void TfmBibleView::RaiseActivatedViewChanged()
{
    if (m_viewType != vtList) {
        RaiseViewChanged();
        return;
    }
    // The list's current entry is where the user is, not the passage behind the list; a
    // list with no entry reports nothing.
    if (!OnViewChanged || !m_verseList)
        return;
    const TVLRecs& entries = m_verseList->Entries();
    const int at = m_verseList->CurrentEntry();
    if (at < 0 || at >= int(entries.size()))
        return;
    TVsRef ref;
    ref.VerseIndex = int16_t(std::max(1, BcvToVerseIndex(TBCV(entries[size_t(at)].Fvi))));
    OnViewChanged(this, ref, m_currentVolume, vtList);
}

void TfmBibleView::SetActive(bool value)
{
    if (value == m_active)
        return;
    if (value) {
        reader->setFocus();
        m_active = true;
        ApplyBarColor();
        if (OnActivate)
            OnActivate(this);
        RaiseActivatedViewChanged();
    } else {
        m_active = false;
        ApplyBarColor();
    }
}

