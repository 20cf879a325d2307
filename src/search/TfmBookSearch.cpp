// The pane's construction and layout, the tree's commands (expand, clear, context menu)
// and what the main window calls. Settings, input, scope, run and previews have files of
// their own.
#include "TfmBookSearch.h"
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include "ITipsWindow.h"
#include "TBookSearchLook.h"
#include "TBookSearchResultsModel.h"
#include "TPopupForm.h"
#include "TfmBookSearchOptions.h"
#include "TfrmLibrary.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

// A command of the tool bar. Commands, not widgets: the tool bar moves the commands that
// do not fit into the menu of its overflow button, where widgets it was handed cannot go.
QAction* ToolCommand(QToolBar* bar, const char* name, const QString& caption, bool checkable = false)
{
    // The bar is the parent and so owns the command; the order of the calls is the order on the
    // bar.
    auto* a = new QAction(caption, bar);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(caption);
    a->setCheckable(checkable);
    bar->addAction(a);
    return a;
}

} // namespace

TfmBookSearch::TfmBookSearch(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TfmBookSearch"));
    HintText = Translate("rc_booksearch_quick");
    // BuildLayout has to come first: BuildTree adds the tree to the layout made there.
    BuildLayout();
    BuildTree();
    // An empty name leaves the default font. Otherwise only the family is replaced and the size
    // stays.
    const QString fontName = ReadConfigString("font.name", "general", QString());
    if (!fontName.isEmpty()) {
        QFont font = rvInput->font();
        font.setFamily(fontName);
        rvInput->setFont(font);
    }
    rvInput->setPlaceholderText(HintText);
}

// The popups are destroyed after this body, when the pane is already going. Their callbacks reach
// back into it, so they are cut first. Both popups are made on demand and may be null.
TfmBookSearch::~TfmBookSearch()
{
    if (fpSearchOptions)
        fpSearchOptions->OnClosed = nullptr;
    if (fpLibrary)
        fpLibrary->OnClose = nullptr;
}

void TfmBookSearch::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(2, 2, 2, 2);
    rvInput = new QLineEdit(pnlTop);
    rvInput->setObjectName(QStringLiteral("rvInput"));
    // eventFilter tells its objects apart by comparing with rvInput first and then with the tree's
    // viewport. Until BuildTree has run there is no tree, so only the input may be watched here.
    rvInput->installEventFilter(this);
    cmdSearchWhat = new QToolButton(pnlTop);
    cmdSearchWhat->setObjectName(QStringLiteral("cmdSearchWhat"));
    cmdSearchWhat->setArrowType(Qt::DownArrow);
    cmdSearchWhat->setPopupMode(QToolButton::InstantPopup);
    popupSearchWhat = new TTextColorMenu(cmdSearchWhat);
    popupSearchWhat->setObjectName(QStringLiteral("popupSearchWhat"));
    cmdSearchWhat->setMenu(popupSearchWhat);
    // The menu is filled anew at each opening, so it shows the scopes that exist at that moment.
    connect(popupSearchWhat, &QMenu::aboutToShow, this, &TfmBookSearch::BuildScopeMenu);
    cmdSearch = new QPushButton(QStringLiteral("Search"), pnlTop);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(cmdSearch, &QPushButton::clicked, this, &TfmBookSearch::cmdSearchClick);
    // The stretch of 1 gives the input the width that the two buttons leave over.
    top->addWidget(rvInput, 1);
    top->addWidget(cmdSearchWhat);
    top->addWidget(cmdSearch);
    layout->addWidget(pnlTop);

    tlbxSearch = new QToolBar(this);
    tlbxSearch->setObjectName(QStringLiteral("tlbxSearch"));
    tlbxSearch->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdOptions = ToolCommand(tlbxSearch, "cmdOptions", QStringLiteral("Options"));
    cmdExpandAll = ToolCommand(tlbxSearch, "cmdExpandAll", QStringLiteral("Expand/Collapse tree"), true);
    cmdClear = ToolCommand(tlbxSearch, "cmdClear", QStringLiteral("Clear"));
    cmdNewWindow = ToolCommand(tlbxSearch, "cmdNewWindow", QStringLiteral("New window"));
    lblInfo = new QLabel(QStringLiteral("0 matches "), tlbxSearch);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);  // statuses name modules: never markup
    tlbxSearch->addWidget(lblInfo);
    connect(cmdOptions, &QAction::triggered, this, &TfmBookSearch::ShowOptions);
    // Connected to toggled, not triggered, so a check mark set by code also expands or collapses
    // the tree.
    connect(cmdExpandAll, &QAction::toggled, this, &TfmBookSearch::ExpandCollapse);
    connect(cmdClear, &QAction::triggered, this, [this] { Clear(true); });
    connect(cmdNewWindow, &QAction::triggered, this, [this] {
        if (OnNewWindow)
            OnNewWindow(this);
    });
    layout->addWidget(tlbxSearch);

    pnlESC = new QLabel(QStringLiteral("Press ESC to cancel searching"), this);
    pnlESC->setObjectName(QStringLiteral("pnlESC"));
    pnlESC->setAlignment(Qt::AlignCenter);
    pnlESC->hide();
    layout->addWidget(pnlESC);
}

void TfmBookSearch::BuildTree()
{
    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setHeaderHidden(true);
    // All rows share one height, which lets the tree measure a single row even with very many
    // hits.
    vt->setUniformRowHeights(true);
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vt->setMouseTracking(true);
    vt->viewport()->installEventFilter(this);
    vt->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model is built on the Results vector. After the vector changes, Rebuild has to be
    // called, as Clear does, or the tree would show rows that no longer match it.
    ResultsModel = new TBookSearchResultsModel(Results, this);
    vt->setModel(ResultsModel);
    vt->setItemDelegate(new TSelectedRowDelegate(vt));
    // Must follow setModel, which gives the tree a new selection model; a connection made earlier
    // would be to the old one.
    connect(vt->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { vtCurrentChanged(index); });
    layout()->addWidget(vt);

    popupTree = new QMenu(this);
    QAction* close = popupTree->addAction(Translate("rc_main_mnu_closeview"));
    close->setObjectName(QStringLiteral("cmdCloseView"));
    connect(close, &QAction::triggered, this, [this] {
        if (OnCloseView)
            OnCloseView(this);
    });
    connect(vt, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The position arrives in viewport coordinates, so it is the viewport that maps it to the
        // screen.
        popupTree->popup(vt->viewport()->mapToGlobal(pos) + QPoint(3, 3));
    });

    // The overlay is a child of the tree and belongs to no layout, so its geometry has to be set
    // by hand.
    lblOverlay = new QLabel(vt);
    lblOverlay->setObjectName(QStringLiteral("lblOverlay"));
    lblOverlay->setTextFormat(Qt::PlainText);
    lblOverlay->setAlignment(Qt::AlignCenter);
    lblOverlay->setWordWrap(true);
    lblOverlay->setAutoFillBackground(true);
    QPalette p = lblOverlay->palette();
    QColor back = p.color(QPalette::Window);
    // 220 of 255 leaves the tree faintly visible, at about 14 percent.
    back.setAlpha(220);
    p.setColor(QPalette::Window, back);
    lblOverlay->setPalette(p);
    lblOverlay->hide();
}

void TfmBookSearch::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // No layout moves the overlay, so it follows the tree here. Its parent is the tree, so the
    // tree's own rect is already in the right coordinates.
    if (lblOverlay->isVisible())
        lblOverlay->setGeometry(vt->rect());
}

QString TfmBookSearch::GetInputText() const
{
    return rvInput->text();
}

void TfmBookSearch::ActivateInput()
{
    // The text is selected even while the box is hidden; focus is asked for only when it is
    // visible.
    rvInput->selectAll();
    if (rvInput->isVisible())
        rvInput->setFocus(Qt::OtherFocusReason);
}

void TfmBookSearch::SearchFor(const QString& text)
{
    rvInput->setText(text);
    cmdSearchClick();
}

// Modules are compared by address. One match clears the results of all modules and the input too,
// not just the hits of this one.
void TfmBookSearch::ClearResultsOfModule(const TModule* module)
{
    for (const TBookSearchHits& hits : Results)
        if (hits.Params.Module.get() == module) {
            Clear(true);
            // Clear has just emptied the vector this loop runs over, so going on would use an
            // invalid iterator.
            return;
        }
}

void TfmBookSearch::Clear(bool fromButton)
{
    if (FindService<ITipsWindow>())
        FindService<ITipsWindow>()->HideTip();
    // The vector is emptied before the rebuild, so the model finds no results and drops its rows.
    Results.clear();
    ResultsModel->Rebuild();
    Words.clear();
    lblInfo->setText(QStringLiteral("0 matches "));
    if (OnTopicSelect)
        OnTopicSelect(this, nullptr, nullptr, QString(), 0);
    if (fromButton) {
        rvInput->clear();
        if (rvInput->isVisible())
            rvInput->setFocus(Qt::OtherFocusReason);
    }
}

void TfmBookSearch::ExpandCollapse()
{
    // toggled is emitted after the change, so this reads the new state.
    if (cmdExpandAll->isChecked())
        vt->expandAll();
    else
        vt->collapseAll();
}

void TfmBookSearch::RefreshTexts()
{
    HintText = Translate("rc_booksearch_quick");
    rvInput->setPlaceholderText(HintText);
    // Relies on the close command being the first entry of the tree's menu, as BuildTree adds it.
    // An entry put before it would get this text instead.
    popupTree->actions().front()->setText(Translate("rc_main_mnu_closeview"));
    vt->viewport()->update();
}

void TfmBookSearch::vtCurrentChanged(const QModelIndex& index)
{
    // Nothing is opened while a search is running, for a module row, or without a handler.
    if (m_running || !ResultsModel->IsHit(index) || !OnTopicSelect)
        return;
    if (FindService<ITipsWindow>() && FindService<ITipsWindow>()->IsVisible())
        FindService<ITipsWindow>()->HideTip();
    const TBookSearchHits& hits = Results[size_t(ResultsModel->ResultsIndexOf(index))];
    // A copy: the handler may clear the results while it works.
    const TSearchParams params = hits.Params;
    // The module is passed from the copy too, so it stays alive through the call, and the topic id
    // is read from the model before the handler starts.
    OnTopicSelect(this, params.Module, &params, QString(), ResultsModel->TopicIdOf(index));
}

void TfmBookSearch::ShowOptions()
{
    // The popup is made once and kept. The pane's fields are the real state, so they are copied
    // into the controls at each opening and read back by OptionsClosed.
    if (!fpSearchOptions) {
        fpSearchOptions = std::make_unique<TfmBookSearchOptions>(this);
        fpSearchOptions->OnClosed = [this] { OptionsClosed(); };
    }
    TfmBookSearchOptions& o = *fpSearchOptions;
    o.SetSearchType(SearchType);
    o.chkIgnoreCase->setChecked(IgnoreCase);
    o.chkWholeWords->setChecked(WholeWords);
    o.chkSearchSubjects->setChecked(SearchSubjects);
    o.chkSearchContent->setChecked(SearchContent);
    o.PopupAt(tlbxSearch->mapToGlobal(QPoint(0, tlbxSearch->height() - 4)));
}

void TfmBookSearch::OptionsClosed()
{
    // Runs only through the popup's OnClosed, so the popup exists here.
    const TfmBookSearchOptions& o = *fpSearchOptions;
    SearchType = o.GetSearchType();
    IgnoreCase = o.chkIgnoreCase->isChecked();
    WholeWords = o.chkWholeWords->isChecked();
    SearchSubjects = o.chkSearchSubjects->isChecked();
    SearchContent = o.chkSearchContent->isChecked();
    // A search needs subjects or contents to look in. With both off the user is warned and the
    // popup opens again, still showing both unchecked, until one is chosen.
    if (SearchSubjects || SearchContent)
        return;
    AppMessageBox(Translate("rc_booksearch_what"), MB_OK | MB_ICONWARNING, this);
    if (rvInput->isVisible())
        rvInput->setFocus(Qt::OtherFocusReason);
    // Once the popup has finished closing.
    QTimer::singleShot(0, this, &TfmBookSearch::ShowOptions);
}
