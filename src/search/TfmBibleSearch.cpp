// The pane's construction, settings, input, Bibles and range choices and history. The
// run, the results tree and the hit actions are in TfmBibleSearchRun.cpp.
#include "ISearchVerseTips.h"
#include "TCountSpinBox.h"
#include "TLangManager.h"
#include "TfmBibleSearch.h"
#include "TfmBibleSearchPaint.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include "DockCaptionBar.h"
#include "RvReader.h"
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include "TDraggedVerses.h"
#include "TfrmDefineRanges.h"
#include "TfrmSelectBibles.h"
#include "TVolumeManager.h"
#include "TSearchResultsModel.h"
#include "TSearchVerseTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvPcre.h"
#include "zvSearchScope.h"
#include "zvSettings.h"
#include "zvThemeIcons.h"

using namespace SearchScope;

namespace {

// The range labels as one comma text, the caption of the hidden label RangeItems, so the
// language file translates them with the form; items that hold blanks are quoted.
const char* const RangeItemsText =
    "\"Entire Bible\",\"Old Testament\",\"  Pentateuch (OT)\",\"  Historical (OT)\",\"  Wisdom (OT)\","
    "\"  Major Prophets (OT)\",\"  Minor Prophets (OT)\",\"New Testament\",\"  Gospels & Acts (NT)\","
    "\"  Paul's Epistles (NT)\",\"  General Epistles & Revelation (NT)\",\"  Synoptic Gospels (NT)\","
    "\"  Johannine Writings (NT)\",\"  Luke's Writings: Gospel & Acts (NT)\",\"Just current book\"";

// Declared ahead of its definition because RadioPair already calls it. The default caption stands
// here and may not be repeated below.
template <class T>
T* Named(QWidget* parent, const char* name, const QString& caption = {});

// Two radio buttons of one group.
void RadioPair(QWidget* page, QRadioButton*& a, const char* nameA, const char* captionA, QRadioButton*& b,
               const char* nameB, const char* captionB)
{
    // Radio buttons with the same parent exclude one another by default. Without a group for each
    // pair, choosing "Regular expression" would also clear the default operator on the same page.
    auto* group = new QButtonGroup(page);
    a = Named<QRadioButton>(page, nameA, captionA);
    b = Named<QRadioButton>(page, nameB, captionB);
    group->addButton(a);
    group->addButton(b);
}

template <class T>
T* Named(QWidget* parent, const char* name, const QString& caption)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    // Decided at compile time, so the same helper also builds widgets without setText, such as a
    // combo box or a progress bar. An empty caption leaves the text as the widget made it.
    if constexpr (requires { w->setText(caption); })
        if (!caption.isEmpty())
            w->setText(caption);
    return w;
}

}  // namespace

// The order of the build calls matters. BuildFastPage comes first because its header makes
// cmdSearchWhat, which BuildBiblesMenu needs, and because it makes the tree and the model that
// handlers on the other pages use. The tab signal is connected after the pages exist: adding the
// first tab already makes it current and emits currentChanged.
TfmBibleSearch::TfmBibleSearch(TVolumeManager& volumes, QWidget* parent) : QWidget(parent), m_volumes(volumes)
{
    setObjectName("fmBibleSearch");
    // The history is shared by all search panes, so it is read from the settings only while it is
    // still empty. A later pane finds it filled and keeps what was added meanwhile.
    if (SearchHistory::GlobalHistory().empty() && GetConfig())
        SearchHistory::LoadSearchHistory(*GetConfig(), "Global.Search.History", m_volumes,
                                         SearchHistory::GlobalHistory());
    HintText = Translate("rc_search_quick");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs = new QTabBar(this);
    tabs->setObjectName("tabs");
    tabs->addTab("Fast");
    tabs->addTab("Detailed");
    tabs->addTab("Options");
    pages = new QStackedWidget(this);
    layout->addWidget(tabs);
    layout->addWidget(pages);
    BuildFastPage();
    BuildDetailedPage();
    BuildOptionsPage();
    BuildBiblesMenu();
    connect(tabs, &QTabBar::currentChanged, this, &TfmBibleSearch::tabsActiveTabChange);
    InitInlineText();
    InitVirtualKeyboard();
    // Checking a button from code does not emit clicked, so the handler is run once by hand for
    // the defaults that BuildDetailedPage has set.
    optBooleanClick();
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

TfmBibleSearch::~TfmBibleSearch()
{
    m_preparations.clear();  // their threads stop now
    // The child widgets outlive this body, and some of them signal while they are torn
    // down (a header resizing its sections, a combo box losing its items). Their handlers
    // use members that are freed before the children: cut those calls first, and take
    // the tree down while what its painting and handlers read still exists.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // Deleting the tree also deletes the model, which is its child. Both pointers are cleared so
    // that nothing later in the teardown uses them.
    delete vt;
    vt = nullptr;
    ResultsModel = nullptr;  // went with the tree
    // The Bibles popup is a window of its own that reports to this pane when it hides.
    if (m_selectBibles) {
        m_selectBibles->removeEventFilter(this);
        QObject::disconnect(m_selectBibles.get(), nullptr, this, nullptr);
        m_selectBibles.reset();
    }
}

// Adds the header to the layout of host, so host must have its layout before this is called. The
// Bibles button gets its menu later, in BuildBiblesMenu.
void TfmBibleSearch::BuildHeader(QWidget* host)
{
    auto* header = new QWidget(host);
    header->setObjectName("pnlHeader");
    pnlHeader = header;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(2, 2, 2, 2);
    rvInput = Named<QLineEdit>(header, "rvInput");
    rvInput->setPlaceholderText(HintText);
    // eventFilter watches the focus of the input to remember the selection it had when it was
    // left.
    rvInput->installEventFilter(this);
    cmdSearchWhat = Named<QToolButton>(header, "cmdSearchWhat", "Bibles");
    cmdSearchWhat->setPopupMode(QToolButton::InstantPopup);
    cmdDetailedSearch = Named<QPushButton>(header, "cmdDetailedSearch", "Search");
    lblResults = Named<QLabel>(header, "lblResults");
    lblResults->setTextFormat(Qt::PlainText);  // names the Bible: never markup
    prg = Named<QProgressBar>(header, "prg");
    prg->setRange(1, 100);
    // Shown only while a run works, and never holding the pane wide: the label is as
    // wide as its text while there is room (it may shrink to nothing), the bar takes the
    // rest.
    lblResults->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lblResults->setMinimumWidth(1);
    prg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblResults->hide();
    prg->hide();
    row->addWidget(rvInput, 1);
    row->addWidget(lblResults);
    row->addWidget(prg, 1);
    row->addWidget(cmdSearchWhat);
    row->addWidget(cmdDetailedSearch);
    host->layout()->addWidget(header);
    connect(rvInput, &QLineEdit::textChanged, this, &TfmBibleSearch::rvInputChange);
    connect(rvInput, &QLineEdit::returnPressed, this, [this] { cmdDetailedSearchClick(true); });
    connect(cmdDetailedSearch, &QPushButton::clicked, this, [this] { cmdDetailedSearchClick(true); });
}

void TfmBibleSearch::BuildFastPage()
{
    auto* page = new QWidget(pages);
    page->setObjectName("pnlFast");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildHeader(page);
    // A tool bar: when the pane is narrow, the buttons that do not fit move into its
    // overflow menu instead of holding the pane wide.
    auto* bar = new QWidget(page);
    bar->setObjectName("pnlSearchBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 2, 0);
    auto* tools = new QToolBar(bar);
    tools->setObjectName("tlbxSearch");
    tools->setIconSize(QSize(16, 16));
    // Commands, not widgets: the tool bar moves the commands that do not fit into the
    // menu of its overflow button, where widgets it was handed cannot go.
    const auto command = [tools](const char* name, const QString& caption) {
        auto* action = new QAction(caption, tools);
        action->setObjectName(name);
        return action;
    };
    cmdHistory = command("cmdHistory", "History");
    mnuHistory = new QMenu(tools);
    cmdHistory->setMenu(mnuHistory);
    connect(mnuHistory, &QMenu::aboutToShow, this, &TfmBibleSearch::cmdHistoryPopup);
    cmdExpandAll = command("cmdExpandAll", "Expand all");
    cmdExpandAll->setCheckable(true);
    // The tree is made further down in this method. The handler reads vt only when the action is
    // toggled, so it has to stay a member access and must not copy the pointer now.
    connect(cmdExpandAll, &QAction::toggled, this, [this](bool on) { on ? vt->expandAll() : vt->collapseAll(); });
    cmdShowText = command("cmdShowText", "Show text");
    cmdShowText->setCheckable(true);
    cmdOptions = command("cmdOptions", "Options");
    auto* options = new QMenu(tools);
    // Opening another window is left to the owner of the pane; without an OnNewWindow handler the
    // command does nothing.
    options->addAction("New search window", this, [this] {
        if (OnNewWindow)
            OnNewWindow(this);
    })->setObjectName("cmdNewWindow");
    // Passes no button, whereas the operator buttons of the Detailed page pass themselves to the
    // same handler.
    options->addAction("Clear", this, [this] { cmdOpClick(nullptr); })->setObjectName("cmdClear");
    cmdOptions->setMenu(options);
    // The actions have to be in the tool bar before the loop below, since widgetForAction finds a
    // button only for an action that was added.
    tools->addActions({cmdHistory, cmdExpandAll, cmdShowText, cmdOptions});
    // A click on History or Options opens its menu at once.
    for (QAction* a : {cmdHistory, cmdOptions})
        if (auto* button = qobject_cast<QToolButton*>(tools->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
    ThemeIcons::Apply(tools);
    lblESC = Named<QLabel>(bar, "lblESC", "Press ESC to cancel");
    lblESC->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblESC->hide();
    // The count gives way first when the pane narrows, cut with an ellipsis: a right-aligned
    // label would show only the end of its words ("atch").
    lblMatchCount = Named<TElidedLabel>(bar, "lblMatchCount");
    lblMatchCount->setTextFormat(Qt::PlainText);
    lblMatchCount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblMatchCount->setMinimumWidth(0);
    lblMatchCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(tools, 0);
    row->addWidget(lblESC);
    row->addWidget(lblMatchCount, 1);
    layout->addWidget(bar);
    lblQueryError = Named<QLabel>(page, "lblQueryError");
    lblQueryError->setWordWrap(true);
    lblQueryError->setTextFormat(Qt::PlainText);
    lblQueryError->setStyleSheet(QStringLiteral("color: #b00000; padding: 2px 4px;"));
    lblQueryError->hide();
    layout->addWidget(lblQueryError);
    vt = new TSearchResultsView(page);
    vt->setObjectName("vt");
    // The model is a child of the tree and lives exactly as long. The destructor relies on this
    // and deletes only the tree.
    ResultsModel = new TSearchResultsModel(Results, vt);
    ResultsModel->MakeDragData = [this]() -> QMimeData* { return MakeDraggedVerses(); };
    // The header is replaced before anything is connected to it: a connection made to the tree's
    // first header would be lost with that header.
    vt->setHeader(new TSearchResultsHeader(vt));
    vt->setModel(ResultsModel);
    vt->setDragEnabled(true);
    vt->setDragDropMode(QAbstractItemView::DragOnly);
    // Lets the view measure one row and use that height for all, which keeps long result lists
    // quick. It holds only while every row has the same height.
    vt->setUniformRowHeights(true);
    // A header view created by hand ignores clicks until this is set, and vtHeaderClick would then
    // not be called.
    vt->header()->setSectionsClickable(true);
    connect(vt->header(), &QHeaderView::sectionClicked, this, &TfmBibleSearch::vtHeaderClick);
    vt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vt->setFocusPolicy(Qt::ClickFocus);
    // Must follow setModel, which gives the view a new selection model. The model learns the
    // focused row first, before vtCurrentItemChanged acts on the change.
    connect(vt->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                ResultsModel->SetFocusedRow(current);
                vtCurrentItemChanged(current);
            });
    vt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vt, &QTreeView::customContextMenuRequested, this, [this](const QPoint& p) {
        // The position arrives in viewport coordinates, which indexAt expects too. Over empty
        // space the index is invalid, and PopupContextMenu is still called with it.
        PopupContextMenu(vt->indexAt(p), vt->viewport()->mapToGlobal(p + QPoint(3, 3)));
    });
    vt->installEventFilter(this);
    layout->addWidget(vt, 1);
    pnlFooter = new QWidget(page);
    pnlFooter->setObjectName("pnlFooter");
    auto* footer = new QVBoxLayout(pnlFooter);
    lblParsed = Named<QLabel>(pnlFooter, "lblParsed", "Is this what you are looking for?");
    lblParsed->setWordWrap(true);  // a narrow pane wraps the caption instead of staying wide
    rvParsed = Named<RvReader>(pnlFooter, "rvParsed");
    rvParsed->setMaximumHeight(90);
    rvParsed->setMinimumHeight(24);  // in a low pane the box scrolls rather than holding it tall
    footer->addWidget(lblParsed);
    footer->addWidget(rvParsed);
    layout->addWidget(pnlFooter);
    m_fastLayout = layout;
    pages->addWidget(page);
}

void TfmBibleSearch::BuildDetailedPage()
{
    // The page holds the input and the parsed box while it is shown (see
    // tabsActiveTabChange); the options scroll between them when the pane is small.
    auto* host = new QWidget(pages);
    host->setObjectName("tbScrDetailed");
    m_detailedLayout = new QVBoxLayout(host);
    m_detailedLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(host);
    scroll->setObjectName("scrDetailed");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName("pnlDetailed");
    auto* layout = new QVBoxLayout(page);
    RadioPair(page, optBoolean, "optBoolean", "Boolean search", optRegEx, "optRegEx", "Regular expression");
    RadioPair(page, optDefAND, "optDefAND", "Default operator AND", optDefOR, "optDefOR", "Default operator OR");
    chkIgnoreCase = Named<QCheckBox>(page, "chkIgnoreCase", "Ignore case and diacritics");
    chkWholeWord = Named<QCheckBox>(page, "chkWholeWord", "Whole words only");
    chkBreakNEAR = Named<QCheckBox>(page, "chkBreakNEAR", "NEAR does not cross");
    RadioPair(page, optBreakBKs, "optBreakBKs", "books", optBreakCHs, "optBreakCHs", "chapters");
    cmbRange = Named<QComboBox>(page, "cmbRange");
    RangeItems = Named<QLabel>(page, "RangeItems", RangeItemsText);
    RangeItems->hide();
    // The built-in ranges take the entries 0 to CurrentBookItem, and CurrentRanges passes the
    // entry's number on as the choice, so their order in the label text must not change. Saved and
    // custom ranges come behind them, added by cmbRangeDropDown.
    cmbRange->addItems(SplitCommaText(RangeItems->text()).mid(0, CurrentBookItem + 1));
    lnkRange = Named<QPushButton>(page, "lnkRange", "Define custom range...");
    lblSelectBibles = Named<QPushButton>(page, "lblSelectBibles", "Select Bibles to search");
    for (QWidget* w : std::initializer_list<QWidget*>{optBoolean, optRegEx, optDefAND, optDefOR, chkIgnoreCase,
                                                      chkWholeWord, chkBreakNEAR, optBreakBKs, optBreakCHs, cmbRange,
                                                      lnkRange, lblSelectBibles})
        layout->addWidget(w);
    auto* ops = new QWidget(page);
    ops->setObjectName("tbxOps");
    auto* opsRow = new QHBoxLayout(ops);
    const std::pair<const char*, const char*> opButtons[] = {
        {"cmdOpAND", "AND"}, {"cmdOpOR", "OR"},       {"cmdOpNear", "NEARv"}, {"cmdOpNearW", "NEARw"},
        {"cmdOpNOT", "NOT"}, {"cmdOpXOR", "XOR"},     {"cmdOpTR", "TR"},      {"cmdOpMorph", "m/"},
        {"cmdOpPar", "( )"}, {"cmdOpPhrase", "\" \""}, {"cmdOpCLEAR", "Clear"},
    };
    for (const auto& [name, caption] : opButtons) {
        auto* b = Named<QToolButton>(ops, name, caption);
        tbxOps.push_back(b);
        opsRow->addWidget(b);
        // The handler receives the button that was clicked, so one method serves the whole row.
        // The button is captured by value because the loop variable is gone by the time of a
        // click.
        connect(b, &QToolButton::clicked, this, [this, b] { cmdOpClick(b); });
    }
    layout->addWidget(ops);
    layout->addStretch();
    // These defaults are set before the connections below are made, so building the page starts no
    // search update.
    optBoolean->setChecked(true);
    optDefAND->setChecked(true);
    chkIgnoreCase->setChecked(true);
    chkBreakNEAR->setChecked(true);
    optBreakBKs->setChecked(true);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{optBoolean, optRegEx, chkBreakNEAR})
        connect(b, &QAbstractButton::clicked, this, &TfmBibleSearch::optBooleanClick);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{optDefAND, optDefOR, chkIgnoreCase, chkWholeWord})
        connect(b, &QAbstractButton::clicked, this, &TfmBibleSearch::rvInputChange);
    // Unlike clicked, this signal also fires when code changes the entry, as cmbRangeDropDown and
    // lnkRangeClick do. It is connected after addItems, which has already made entry 0 current, so
    // that filling the list does not call rvInputChange on a pane still being built.
    connect(cmbRange, &QComboBox::currentIndexChanged, this, [this] { rvInputChange(); });
    connect(lnkRange, &QPushButton::clicked, this, &TfmBibleSearch::lnkRangeClick);
    // Opens the same menu as the Bibles button in the header, and below that button rather than
    // this one. The menu does not exist yet when this is connected; BuildBiblesMenu makes it
    // before the user can click.
    connect(lblSelectBibles, &QPushButton::clicked, this,
            [this] { popupSearchWhat->popup(cmdSearchWhat->mapToGlobal(QPoint(0, cmdSearchWhat->height() + 1))); });
    scroll->setWidget(page);
    m_detailedLayout->addWidget(scroll);
    pages->addWidget(host);
}

void TfmBibleSearch::BuildOptionsPage()
{
    auto* scroll = new QScrollArea(pages);
    scroll->setObjectName("tbScrOptions");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName("scrollBox");
    auto* layout = new QVBoxLayout(page);
    chkShowParsedBox = Named<QCheckBox>(page, "chkShowParsedBox", "Show the parsed expression");
    chkShowParsedBoxAlways = Named<QCheckBox>(page, "chkShowParsedBoxAlways", "Always show the parsed expression");
    cmdSearchHistorySeparate = Named<QCheckBox>(page, "cmdSearchHistorySeparate", "Separate history for this window");
    cmdDeleteSearchHistoryOnExit = Named<QCheckBox>(page, "cmdDeleteSearchHistoryOnExit", "Delete history on exit");
    txtSearchHistoryItems = new TCountSpinBox(3, 99, 10, page);
    txtSearchHistoryItems->setObjectName("txtSearchHistoryItems");
    // The defaults "3" and "30" are repeated in the editingFinished handler below, which puts them
    // back after invalid input; change them in both places.
    txtNearRange = Named<QLineEdit>(page, "txtNearRange", "3");
    txtNearWRange = Named<QLineEdit>(page, "txtNearWRange", "30");
    RadioPair(page, optNearDefVerses, "optNearDefVerses", "NEAR means verses", optNearDefWords, "optNearDefWords",
              "NEAR means words");
    optNearDefVerses->setChecked(true);
    chkJumpToOrig = Named<QCheckBox>(page, "chkJumpToOrig", "Jump to searched Bible when clicking on a verse");
    chkShortBookNames = Named<QCheckBox>(page, "chkShortBookNames", "Short book names");
    chkAutoExpand = Named<QCheckBox>(page, "chkAutoExpand", "Expand the focused row");
    chkSyncVerseText = Named<QCheckBox>(page, "chkSyncVerseText", "Show verses in the active Bible");
    chkTooltips = Named<QCheckBox>(page, "chkTooltips", "Show verse tips");
    chkAutoSizeFont = Named<QCheckBox>(page, "chkAutoSizeFont", "Fit the font size of the input to its text");
    // Posted instead of called, so the font is fitted after the click has been fully handled. Qt
    // takes ownership of a posted event and deletes it.
    connect(chkAutoSizeFont, &QCheckBox::clicked, this, [this] {
        QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_AUTOSIZE_SEARCH_INPUT));
    });
    chkCopyAllVersesFromRanges = Named<QCheckBox>(page, "chkCopyAllVersesFromRanges", "Copy all verses of a range");
    auto* form = new QFormLayout;
    form->addRow("Maximum history items", txtSearchHistoryItems);
    form->addRow("Default NEARv distance", txtNearRange);
    form->addRow("Default NEARw distance", txtNearWRange);
    for (QWidget* w : std::initializer_list<QWidget*>{chkShowParsedBox, chkShowParsedBoxAlways, cmdSearchHistorySeparate,
                                                      cmdDeleteSearchHistoryOnExit, optNearDefVerses, optNearDefWords,
                                                      chkJumpToOrig, chkShortBookNames, chkAutoExpand, chkSyncVerseText,
                                                      chkTooltips, chkCopyAllVersesFromRanges, chkAutoSizeFont})
        layout->addWidget(w);
    layout->addLayout(form);
    layout->addStretch();
    chkShowParsedBox->setChecked(true);
    chkShortBookNames->setChecked(true);
    chkTooltips->setChecked(true);
    // Connected to toggled, so a change made by code reaches the model as well as a click does.
    // The default tick above was set before this connection and therefore does not run the
    // handler.
    connect(chkShortBookNames, &QCheckBox::toggled, this, [this](bool on) {
        BookNameStyle = on ? 3 : 1;
        ResultsModel->SetBookNameStyle(BookNameStyle);
    });
    for (QCheckBox* b : {chkShowParsedBox, chkShowParsedBoxAlways})
        connect(b, &QCheckBox::clicked, this, [this] {
            // The second box has a meaning only while the first is ticked. It is disabled, not
            // cleared, so its own setting comes back when the first box is ticked again.
            chkShowParsedBoxAlways->setEnabled(chkShowParsedBox->isChecked());
            rvInputChange();
        });
    for (QRadioButton* b : {optNearDefVerses, optNearDefWords})
        connect(b, &QRadioButton::clicked, this, &TfmBibleSearch::rvInputChange);
    for (QLineEdit* e : {txtNearRange, txtNearWRange})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            bool ok = false;
            e->text().toInt(&ok);
            // Anything that is not a whole number, an empty field included, goes back to the
            // default of that field: "abc" becomes 3 for verses and 30 for words. Setting the text
            // from code does not emit editingFinished, so the handler does not call itself.
            if (!ok)
                e->setText(e == txtNearRange ? "3" : "30");
            rvInputChange();
        });
    scroll->setWidget(page);
    pages->addWidget(scroll);
}

QStringList TfmBibleSearch::SplitCommaText(const QString& text)
{
    // Items are separated by commas or blanks; a quoted item keeps its blanks and writes
    // a quote as two.
    QStringList items;
    // Runs of commas and blanks count as one separator, so only a quoted "" yields an empty item.
    // The text "a ""b""",c d gives three items: a "b", then c, then d. Blanks inside the quotes
    // are kept, and they indent the sub-ranges in the range list.
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && (text[i] == u',' || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == u'"') {
            for (++i; i < n; ++i) {
                if (text[i] == u'"') {
                    // Two quotes in a row stand for one quote in the item; a single one closes it.
                    // An item whose closing quote is absent runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            while (i < n && text[i] != u',' && !text[i].isSpace())
                item += text[i++];
        }
        items.append(item);
    }
    return items;
}

void TfmBibleSearch::polTrAfterTranslate()
{
    HintText = Translate("rc_search_quick");
    rvInput->setPlaceholderText(HintText);
    cmdVirtualKeyboard2->setText(cmdVirtualKeyboard->text());
    cmdVirtualKeyboard2->setToolTip(cmdVirtualKeyboard->toolTip());
    const int keep = cmbRange->currentIndex();
    const QStringList labels = SplitCommaText(RangeItems->text());
    // Only the built-in entries are renamed; saved ranges and the custom range behind them keep
    // the names the user gave or the text made for them. If the translation holds fewer labels,
    // the remaining entries keep their old text.
    for (int i = 0; i <= CurrentBookItem && i < labels.size(); ++i)
        cmbRange->setItemText(i, labels[i]);
    // An index of -1 means that no entry was selected, and entry 0 is chosen then.
    cmbRange->setCurrentIndex(keep >= 0 && keep < cmbRange->count() ? keep : 0);
    // The first translation runs from the constructor, when the owner has not set the callback
    // yet. The query is worked out again only once the pane can ask for the active Bible.
    if (OnGetSearchVolume)
        rvInputChange();
}

// ---- Bibles ----

void TfmBibleSearch::BuildBiblesMenu()
{
    popupSearchWhat = new QMenu(cmdSearchWhat);
    popupSearchWhat->setObjectName("popupSearchWhat");
    cmdSearchWhat->setMenu(popupSearchWhat);
    // The menu stays empty until it opens and is refilled each time, so Bibles and saved sets
    // added meanwhile show up without any notification.
    connect(popupSearchWhat, &QMenu::aboutToShow, this, &TfmBibleSearch::popupSearchWhatPopup);
}

void TfmBibleSearch::popupSearchWhatPopup()
{
    popupSearchWhat->clear();
    // The menu handlers run after this method has returned, so they hold copies of choose, which
    // itself captures nothing but the pane. Capturing it by reference would leave them with a dead
    // local.
    auto choose = [this](uint8_t which) {
        WhichBibles = which;
        rvInputChange();
    };
    const QString setName = GetConfig()->ReadString(PaneSection, "dsv.search.bibles.user.set.name", QString());
    const QString single = GetConfig()->ReadString(PaneSection, "dsv.search.bibles.single", QString());
    auto add = [&](QMenu* menu, const QString& text, bool checked, auto handler) {
        QAction* a = menu->addAction(text, this, handler);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    add(popupSearchWhat, "Current Bible", WhichBibles == wbCurrent, [=] { choose(wbCurrent); })
        ->setObjectName("cmdSearchCurrent");
    add(popupSearchWhat, "Default Bible", WhichBibles == wbDefault, [=] { choose(wbDefault); })
        ->setObjectName("cmdSearchDefault");
    QMenu* singleMenu = popupSearchWhat->addMenu("This Bible");
    singleMenu->setObjectName("cmdSearchSingle");
    for (TVolume* v : m_volumes.VisibleVolumes) {
        // The stored name is resolved to a volume and compared as a pointer, so a name that finds
        // no volume leaves all entries unticked.
        QAction* a = add(singleMenu, v->ShortTitle, WhichBibles == wbSingle && v == m_volumes.FindByFileName(single),
                         [this, v, choose] {
                             // Written before choose is called: GetSearchVolumes reads the Bible's
                             // name back from the settings, and the update that choose starts
                             // would otherwise find the previous one. The saved sets below follow
                             // the same order.
                             GetConfig()->WriteString(PaneSection, "dsv.search.bibles.single", v->Name);
                             choose(wbSingle);
                         });
        a->setToolTip(v->Description);
    }
    add(popupSearchWhat, "All Bibles", WhichBibles == wbAll, [=] { choose(wbAll); })->setObjectName("cmdSearchAll");
    QMenu* sets = popupSearchWhat->addMenu("Previously saved set");
    sets->setObjectName("cmdSearchSavedSet");
    for (const QString& key : GetConfig()->ReadSection("Bibles.Sets")) {
        if (!TfrmSelectBibles::IsSetName(key))
            continue;
        add(sets, key, WhichBibles == wbSavedSet && key == setName, [this, key, choose] {
            GetConfig()->WriteString(PaneSection, "dsv.search.bibles.user.set.name", key);
            choose(wbSavedSet);
        });
    }
    // An empty submenu stays visible but can't be opened.
    sets->setEnabled(!sets->isEmpty());
    // This entry does not go through choose. The mode is set in cmdSearchSelectClick, and the
    // update follows when the popup closes.
    add(popupSearchWhat, "Select the Bibles to search...", WhichBibles == wbSelection,
        [this] { cmdSearchSelectClick(); })
        ->setObjectName("cmdSearchSelect");
}

void TfmBibleSearch::cmdSearchSelectClick()
{
    // Made on first use and then kept for the life of the pane. It has no parent, so the
    // unique_ptr is its only owner. As a popup it closes on a click outside, and eventFilter takes
    // any hiding as the end of the selection; there is no separate confirmation.
    if (!m_selectBibles) {
        m_selectBibles = std::make_unique<TfrmSelectBibles>(m_volumes, nullptr);
        m_selectBibles->setWindowFlags(Qt::Popup);
        connect(m_selectBibles->cmdClose, &QToolButton::clicked, m_selectBibles.get(), &QWidget::close);
        m_selectBibles->installEventFilter(this);
    }
    // The ticks are loaded from the settings at each opening, so they show the last stored
    // selection and not what the window happened to hold.
    TVolumes checked;
    m_volumes.ParseVolumeList(GetConfig()->ReadString(PaneSection, "dsv.search.bibles.set", QString()), u',',
                              nullptr, checked);
    m_selectBibles->SetCheckedVolumes(checked);
    // The mode changes as soon as the window opens, even if no tick is changed afterwards. The
    // query itself is updated only in eventFilter, once the window hides.
    WhichBibles = wbSelection;
    const int w = GetConfig()->ReadInteger("general", "search.bibles.popup.width", m_selectBibles->width());
    const int h = GetConfig()->ReadInteger("general", "search.bibles.popup.height", m_selectBibles->height());
    m_selectBibles->resize(w, h);
    m_selectBibles->move(cmdSearchWhat->mapToGlobal(QPoint(0, cmdSearchWhat->height())));
    m_selectBibles->show();
}

// Serves the Bibles popup, the context menu, the input and the results tree. Apart from keys that
// vtKeyDown has handled, each event is passed on, so the widgets still react to it themselves.
bool TfmBibleSearch::eventFilter(QObject* watched, QEvent* e)
{
    if (m_selectBibles && watched == m_selectBibles.get() && e->type() == QEvent::Hide) {
        GetConfig()->WriteInteger("general", "search.bibles.popup.width", m_selectBibles->width());
        GetConfig()->WriteInteger("general", "search.bibles.popup.height", m_selectBibles->height());
        // An exception must not travel out through Qt's event handling. If the text can't be built
        // or stored, the earlier selection stays in the settings, and the update below works with
        // that.
        try {
            GetConfig()->WriteString(PaneSection, "dsv.search.bibles.set", m_selectBibles->GetCheckedText());
        } catch (const std::exception&) {
        }
        rvInputChange();
    }
    if (watched == ContextMenu && e->type() == QEvent::MouseButtonRelease) {
        // The tips window stays up while the right button is held (the press that opened
        // this menu): now it is up, the verse tip goes.
        if (ISearchVerseTips* tips = FindService<ISearchVerseTips>())
            tips->HideTip();
    }
    if (watched == rvInput && (e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn)) {
        // Seen before the input handles the event, so the selection is still there.
        m_leftSelection = {};
        // Start, length and the full text are stored together, so the selection can be matched to
        // the text it was made in. Getting the focus back, or leaving without a selection, clears
        // the record.
        if (e->type() == QEvent::FocusOut && rvInput->hasSelectedText())
            m_leftSelection = {rvInput->selectionStart(), int(rvInput->selectedText().size()), rvInput->text()};
    }
    // Returning true keeps a handled key from the tree, which would otherwise also apply its own
    // meaning to it. The cast is valid because the event type is tested first.
    if (watched == vt && e->type() == QEvent::KeyPress && vtKeyDown(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

TfmBibleSearch::TActiveView TfmBibleSearch::AskActiveView() const
{
    // Starts from the values stored last, with no volume. Without a callback the result is
    // therefore a null volume together with the known book, section and helper. Nothing is stored
    // in the pane here; ResolveCurrent does that.
    TActiveView view{nullptr, CurrentBook, ViewSection, ParsingHelper};
    if (OnGetSearchVolume)
        OnGetSearchVolume(view.Volume, view.Book, view.Section, view.Helper);
    return view;
}

// Asks for the active view and keeps its book, section and helper in the pane. CurrentRanges reads
// CurrentBook from there, so a call to this decides which book "Just current book" refers to.
TVolume* TfmBibleSearch::ResolveCurrent()
{
    const TActiveView view = AskActiveView();
    CurrentBook = view.Book;
    ViewSection = view.Section;
    ParsingHelper = view.Helper;
    return view.Volume;
}

TVolumes TfmBibleSearch::GetSearchVolumes()
{
    TVolumes out;
    auto parsed = [this](const QString& text) {
        TVolumes list;
        m_volumes.ParseVolumeList(text, u',', nullptr, list);
        return list;
    };
    // The current Bible has no case of its own: the list stays empty and the fallback below fills
    // it. Names are read from the settings on each call, so a choice made in the menu or the popup
    // takes effect without being copied into the pane.
    switch (WhichBibles) {
    case wbDefault: out = {m_volumes.DefaultVolume}; break;
    case wbSingle:
        out = {m_volumes.FindByFileName(GetConfig()->ReadString(PaneSection, "dsv.search.bibles.single", QString()))};
        break;
    case wbAll: out = m_volumes.VisibleVolumes; break;
    case wbSavedSet: {
        const QString name = GetConfig()->ReadString(PaneSection, "dsv.search.bibles.user.set.name", QString());
        out = name.isEmpty() ? TVolumes() : parsed(GetConfig()->ReadString("Bibles.Sets", name, QString()));
        break;
    }
    case wbSelection: out = parsed(GetConfig()->ReadString(PaneSection, "dsv.search.bibles.set", QString())); break;
    default: break;
    }
    // Also reached when the default Bible is unset, a stored name finds no volume or a set is
    // empty. The choice then changes for good to the current Bible, so calling this method can
    // alter WhichBibles.
    if (out.empty() || !out.front()) {
        WhichBibles = wbCurrent;
        out = {ResolveCurrent()};
    }
    // The current view may have no volume either. Its null is dropped here, so callers must expect
    // an empty list but need not test the entries.
    std::erase(out, nullptr);
    return out;
}

TVolume* TfmBibleSearch::GetSearchVolume(bool nilForCurrent)
{
    // With the flag set, null stands for "whatever Bible is current". Without it, null means that
    // there is no Bible to search at all.
    if (nilForCurrent && WhichBibles == wbCurrent)
        return nullptr;
    const TVolumes list = GetSearchVolumes();
    return list.empty() ? nullptr : list.front();
}

QString TfmBibleSearch::GetSearchVolumesDescription()
{
    // Answered without building the list, which would otherwise produce a text with the title of
    // each visible Bible.
    if (WhichBibles == wbAll)
        return "All Bibles";
    return SearchHistory::JoinShortTitles(GetSearchVolumes());
}

// ---- ranges ----

QString TfmBibleSearch::RangeItemLabel(int item) const
{
    // Gives a null string for an index outside the list, including the -1 of a combo box without a
    // selection.
    return item >= 0 && item < cmbRange->count() ? cmbRange->itemText(item) : QString();
}

void TfmBibleSearch::cmbRangeDropDown()
{
    // Read before entries are removed, since removing the selected one makes the combo box move to
    // another.
    const int keep = cmbRange->currentIndex();
    // Removes everything behind the built-in entries, from the end, so that the indices of the
    // rest stay valid. The list is then rebuilt in a fixed order: saved ranges first, the custom
    // one last. If CurrentBookItem is 14 and two ranges are saved, these take 15 and 16 and the
    // custom range 17.
    while (cmbRange->count() > CurrentBookItem + 1)
        cmbRange->removeItem(cmbRange->count() - 1);
    if (GetConfig())
        for (const QString& name : GetConfig()->ReadSection(SavedRangesSection))
            cmbRange->addItem(name);
    if (!CustomRange.empty())
        cmbRange->addItem(RangesToShortText(CustomRange, 50));
    // The selection is kept by position. It falls back to entry 0 when the list has become shorter
    // than that position, or when nothing was selected.
    cmbRange->setCurrentIndex(keep < cmbRange->count() ? std::max(keep, 0) : 0);
}

TBCVRs TfmBibleSearch::CurrentRanges()
{
    // No selection counts as entry 0. Both the number and the label are passed on, because a saved
    // range is known by its name, not by its place in the list.
    const int item = std::max(cmbRange->currentIndex(), 0);
    return RangesForItem(item, RangeItemLabel(item), CurrentBook, CustomRange, GetConfig());
}

void TfmBibleSearch::lnkRangeClick()
{
    static TfrmDefineRanges* dialog = nullptr;  // one for the application, like its other small dialogs
    if (!dialog)
        dialog = new TfrmDefineRanges(nullptr);
    const int item = cmbRange->currentIndex();
    if (item >= CurrentBookItem) {
        // cmbRangeDropDown puts the custom range last, but only when there is one. Without the
        // second test the last saved range would be taken for it and lose its name in the dialog.
        const bool last = item == cmbRange->count() - 1 && !CustomRange.empty();
        dialog->SetupRange(last ? QString() : RangeItemLabel(item), CustomRange);
    }
    dialog->FillDeleteMenu();
    if (dialog->exec() == QDialog::Accepted) {
        // A range without a name lives only in this pane, as CustomRange. A named one is looked up
        // among the saved ranges instead, and CustomRange stays as it was.
        const QString name = dialog->GetSaveName();
        if (name.isEmpty())
            CustomRange = dialog->Ranges;
        // The list must be rebuilt before the search for the new entry, which is not in it until
        // then. An unnamed range is found as the last entry, a named one by its text; a name that
        // is not found gives -1, which becomes entry 0.
        cmbRangeDropDown();
        const int found = name.isEmpty() ? cmbRange->count() - 1 : cmbRange->findText(name);
        cmbRange->setCurrentIndex(std::max(found, 0));
    }
    rvInputChange();
}
