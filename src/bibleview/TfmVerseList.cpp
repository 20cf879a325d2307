// The verse-list view: its toolbar and reader, the options of the hosting pane's section,
// rendering, adding entries (and the limit on them), selecting an entry, and copying.
#include "IBiblePrintPreview.h"
#include "ISystemInput.h"
#include "IVerseListStore.h"
#include "zvAppContext.h"
#include "zvBibleViewKeys.h"
#include "TfmVerseList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "RvPlainText.h"
#include "RvReader.h"
#include "RvReaderColumns.h"
#include "RvRtfWriter.h"
#include "RvVerseListUtil.h"
#include "TDraggedVerses.h"
#include "TLangManager.h"
#include "TUserDataManager.h"
#include "TfrmAddVerse.h"
#include "TTntMemIniFile.h"
#include "TdataMod.h"
#include "WindowUtils.h"
#include "zvErrors.h"
#include "RvHtmlExport.h"
#include "zvHtmlClipboard.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvStudyTools.h"
#include "zvThemeIcons.h"

namespace {

// Shows the wait cursor for the life of the object. Qt stacks override cursors, so nested uses
// pair up, and the destructor restores the cursor when an exception leaves the scope too.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The owner becomes the action's QObject parent and deletes it. The name is converted during the
// call, so a temporary buffer is enough for it.
QAction* MakeAction(QObject* owner, const char* name, const QString& text)
{
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TfmVerseList::TfmVerseList(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TfmVerseList"));
    // The toolbar, the chooser and the reader must exist before the layouts below place them.
    CreateToolbar();
    CreateReader();
    auto* rows = new QHBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The toolbar stands at the left as narrow as its buttons; the list chooser heads the
    // text, as wide as the text less a small margin.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(tlbxVsList, 1);
    auto* leftDock = new QWidget(this);
    leftDock->setObjectName(QStringLiteral("tbxdcLeft"));
    leftDock->setLayout(left);
    leftDock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    auto* chooserRow = new QHBoxLayout;
    chooserRow->setContentsMargins(2, 2, 25, 0);
    chooserRow->addWidget(cmbVL, 1);
    text->addLayout(chooserRow);
    text->addWidget(reader, 1);
    rows->addWidget(leftDock);
    rows->addLayout(text, 1);
    m_entryMenu = new QMenu(this);
    m_entryMenu->setObjectName(QStringLiteral("mnuEntry"));
    // Nothing is there to save yet; the methods that change the list enable this action.
    cmdVLSave->setEnabled(false);
    if (LangManager())
        LangManager()->AddForm(this);
    // Called directly as well, so that the columns label gets its text even without a language
    // manager.
    polTrAfterTranslate();
}

// The reader is a child widget and outlives this body, being deleted by the base class. Taking the
// filters and the jump handler off first keeps its last events from reaching an object already
// half destroyed.
TfmVerseList::~TfmVerseList()
{
    reader->removeEventFilter(this);
    reader->viewport()->removeEventFilter(this);
    reader->OnJump = nullptr;
}

void TfmVerseList::CreateToolbar()
{
    tlbxVsList = new QToolBar(this);
    tlbxVsList->setObjectName(QStringLiteral("tlbxVsList"));
    tlbxVsList->setWindowTitle(QStringLiteral("Verse list"));
    tlbxVsList->setOrientation(Qt::Vertical);
    tlbxVsList->setMovable(false);
    tlbxVsList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmbVL = new QComboBox(this);
    cmbVL->setObjectName(QStringLiteral("cmbVL"));
    cmbVL->setEditable(false);
    cmbVL->setMinimumContentsLength(12);
    // The activated signal comes from a user's choice only, so filling the chooser or setting its
    // index in code does not open a list.
    connect(cmbVL, &QComboBox::activated, this, [this](int index) { ChooseList(index); });
    // The saved titles are read when the chooser is first opened or entered.
    cmbVL->installEventFilter(this);

    cmdVLContents = MakeAction(this, "cmdVLContents", QStringLiteral("Contents"));
    cmdVLAdd = MakeAction(this, "cmdVLAdd", QStringLiteral("Add verse(s) to list"));
    cmdVLNew = MakeAction(this, "cmdVLNew", QStringLiteral("New verse list"));
    cmdVLSave = MakeAction(this, "cmdVLSave", QStringLiteral("Save current verse list "));
    cmdVLRename = MakeAction(this, "cmdVLRename", QStringLiteral("Rename current verse list"));
    cmdCopy = MakeAction(this, "cmdCopy", QStringLiteral("Copy"));
    cmdCopySelection = MakeAction(this, "cmdCopySelection", QStringLiteral("Copy Selection"));
    cmdCopyContent = MakeAction(this, "cmdCopyContent", QStringLiteral("Copy content as is"));
    cmdCopyRefs = MakeAction(this, "cmdCopyRefs", QStringLiteral("Copy only verse references"));
    cmdCopyDialog = MakeAction(this, "cmdCopyDialog", QStringLiteral("Copy all (hold CTRL for 'Copy Verses' dialog)"));
    cmdDuplicateList = MakeAction(this, "cmdDuplicateList", QStringLiteral("Create a copy of this list"));
    cmdVLClear = MakeAction(this, "cmdVLClear", QStringLiteral("Erase current list"));
    cmdVLColumns = MakeAction(this, "cmdVLColumns", QStringLiteral("Select columns"));
    cmdVLZoomIn = MakeAction(this, "cmdVLZoomIn", QStringLiteral("Increase font size"));
    cmdVLZoomOut = MakeAction(this, "cmdVLZoomOut", QStringLiteral("Decrease font size"));
    cmdPrint = MakeAction(this, "cmdPrint", QStringLiteral("Print"));
    cmdGrabMode = MakeAction(this, "cmdGrabMode", QStringLiteral("Grab and Drag mode"));
    cmdGrabMode->setCheckable(true);
    // Print shows when the program has its print preview.
    cmdPrint->setVisible(FindService<IBiblePrintPreview>() != nullptr);
    connect(cmdPrint, &QAction::triggered, this, [this] {
        // The service is looked up again at the click, since the visibility above was settled
        // once, when the toolbar was made.
        if (IBiblePrintPreview* preview = FindService<IBiblePrintPreview>())
            preview->PrintVerseList(this);
    });

    auto* copyMenu = new QMenu(this);
    copyMenu->setObjectName(QStringLiteral("mnuCopy"));
    copyMenu->addAction(cmdCopySelection);
    copyMenu->addAction(cmdCopyContent);
    copyMenu->addAction(cmdCopyRefs);
    copyMenu->addAction(cmdCopyDialog);
    copyMenu->addSeparator();
    copyMenu->addAction(cmdDuplicateList);
    cmdCopy->setMenu(copyMenu);
    // The selection can change at any time, so its copy command is enabled or disabled each time
    // the menu opens.
    connect(copyMenu, &QMenu::aboutToShow, this, [this] { cmdCopySelection->setEnabled(reader->HasSelection()); });

    auto* columnsMenu = new QMenu(this);
    columnsMenu->setObjectName(QStringLiteral("mnuColumns"));
    lblVLColumns = new QLabel(this);
    lblVLColumns->setObjectName(QStringLiteral("lblVLColumns"));
    // Each action carries its column count as its text, which the handler reads back, and sits at
    // index count - 1 in cmdVLCol. SetColumns relies on that offset when it moves the check mark.
    for (int n = 1; n <= 10; ++n) {
        QAction* a = MakeAction(this, QByteArray("cmdVLCol" + QByteArray::number(n)).constData(), QString::number(n));
        a->setCheckable(true);
        // Connected to triggered and not to toggled: SetColumns calls setChecked on these actions,
        // which emits toggled and would call it again.
        connect(a, &QAction::triggered, this, [this, a] { SetColumns(a->text().toInt()); });
        columnsMenu->addAction(a);
        cmdVLCol[n - 1] = a;
    }
    cmdVLCol[0]->setChecked(true);
    cmdVLColumns->setMenu(columnsMenu);

    tlbxVsList->addAction(cmdVLContents);
    tlbxVsList->addAction(cmdVLAdd);
    tlbxVsList->addSeparator();
    tlbxVsList->addAction(cmdVLNew);
    tlbxVsList->addAction(cmdVLSave);
    tlbxVsList->addAction(cmdVLRename);
    tlbxVsList->addAction(cmdCopy);
    tlbxVsList->addAction(cmdVLClear);
    tlbxVsList->addSeparator();
    tlbxVsList->addWidget(lblVLColumns);
    tlbxVsList->addAction(cmdVLColumns);
    tlbxVsList->addSeparator();
    tlbxVsList->addAction(cmdVLZoomIn);
    tlbxVsList->addAction(cmdVLZoomOut);
    tlbxVsList->addSeparator();
    tlbxVsList->addAction(cmdPrint);
    tlbxVsList->addAction(cmdGrabMode);
    // A toolbar makes the button for an action when the action is added, so this must follow the
    // addAction calls. InstantPopup opens the menu on a plain click.
    for (QAction* a : {cmdCopy, cmdVLColumns})
        if (auto* b = qobject_cast<QToolButton*>(tlbxVsList->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    ThemeIcons::Apply(tlbxVsList);
    // A right click on either zoom button brings the text back to its normal size.
    for (QAction* a : {cmdVLZoomIn, cmdVLZoomOut})
        if (QWidget* b = tlbxVsList->widgetForAction(a))
            b->installEventFilter(this);

    connect(cmdVLContents, &QAction::triggered, this, [this] { cmdVLContentsClick(); });
    connect(cmdVLAdd, &QAction::triggered, this, [this] { cmdVLAddClick(); });
    connect(cmdVLNew, &QAction::triggered, this, [this] { cmdVLNewClick(); });
    connect(cmdVLSave, &QAction::triggered, this, [this] { cmdVLSaveClick(); });
    connect(cmdVLRename, &QAction::triggered, this, [this] { cmdVLRenameClick(); });
    connect(cmdVLClear, &QAction::triggered, this, [this] { cmdVLClearClick(); });
    connect(cmdDuplicateList, &QAction::triggered, this, [this] { cmdDuplicateListClick(); });
    connect(cmdCopySelection, &QAction::triggered, this, [this] { cmdCopySelectionClick(); });
    connect(cmdCopyContent, &QAction::triggered, this, [this] { cmdCopyContentClick(); });
    connect(cmdCopyRefs, &QAction::triggered, this, [this] { cmdCopyRefsClick(); });
    connect(cmdCopyDialog, &QAction::triggered, this, [this] { cmdCopyDialogClick(); });
    connect(cmdVLZoomIn, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(cmdVLZoomOut, &QAction::triggered, this, [this] { ZoomOut(); });
    // Uses toggled, so that ApplyOptions reaches SetGrabMode as well when it sets the check mark
    // from the settings.
    connect(cmdGrabMode, &QAction::toggled, this, [this](bool on) { SetGrabMode(on); });
}

// Builds the reader and ties its callbacks to this view: jumps go out through OnJump, hovering
// moves the hovered entry, and a dragged column border changes the saved widths.
void TfmVerseList::CreateReader()
{
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setAcceptDrops(true);
    reader->viewport()->setAcceptDrops(true);
    reader->Document().SetStyleSheet(dataMod().CopyVerseListStyle());
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    reader->OnJump = [this](RvPart&, int, const QByteArray& tag) {
        // The titles of the contents index open their list on the press already.
        if (!tag.startsWith("vl:") && OnJump)
            OnJump(tag);
    };
    reader->OnHoverItem = [this](RvPart* part, int itemNo) {
        if (!part || !part->ValidIndex(itemNo))
            return;
        static const QRegularExpression index(QStringLiteral("VLIDX:(\\d+)"));
        const auto m = index.match(QString::fromLatin1(part->Items[size_t(itemNo)].tag));
        // An item without an entry number gives -1, which is no valid entry, so the last hovered
        // entry stays marked until another one is reached. Repainting only on a change spares work
        // while the mouse moves within one entry.
        const int n = m.hasMatch() ? m.captured(1).toInt() : -1;
        if (ValidEntry(n) && n != m_hovered) {
            m_hovered = n;
            reader->viewport()->update();
        }
    };
    InstallPainter();
    // Both objects are filtered because in a Qt scroll area mouse events arrive at the viewport,
    // while key events go to the widget that has the focus.
    reader->installEventFilter(this);
    reader->viewport()->installEventFilter(this);
    // Made after the filters above, so that it sees a press on a column border first.
    auto* columns = new RvReaderColumns(*reader);
    columns->OnColumnsResized = [this](RvPart& part, int item) {
        // From now on the list shows (and renders again with) the dragged widths; every row
        // is a table of its own, so the other rows take the dragged row's widths.
        QString widths;
        RvBibleUtil::GetTableColumnWidths(reader->Document(), item, widths);
        // A drag inside a nested table, or one that yields no widths, leaves the list's own widths
        // alone.
        if (&part != &reader->Document().Main() || widths.isEmpty())
            return;
        // Only widths that really differ count as a change to be saved.
        if (widths != m_savedWidths) {
            m_savedWidths = widths;
            cmdVLSave->setEnabled(true);
        }
        ApplyColumnWidths(0, reader->Document().Main().ItemCount() - 1);
        // ApplyColumnWidths alters the document only; this lays it out with the new widths.
        reader->Format();
    };
}

// The label borrows the action's text, so it has to be copied again after each translation.
void TfmVerseList::polTrAfterTranslate()
{
    lblVLColumns->setText(cmdVLColumns->text());
}

void TfmVerseList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    UpdateWheelStep();
}

// Finds the saved lists on first use and keeps the pointer. The store service comes first; without
// it the first file of the user data is taken, or a new one created if there is none. A null
// result is not remembered as final: the next call searches again.
TVerseLists* TfmVerseList::Lists()
{
    if (m_lists)
        return m_lists;
    if (IVerseListStore* store = FindService<IVerseListStore>())
        m_lists = store->VerseLists();
    else if (TUserDataManager* data = UserDataManager())
        m_lists = data->VerseListsCount() > 0 ? data->GetVerseLists(0) : data->CreateVerseListsFile();
    return m_lists;
}

// Modifiers recorded for the event being handled take precedence over the live keyboard state,
// which may have changed since that event was sent.
Qt::KeyboardModifiers TfmVerseList::HeldModifiers() const
{
    return m_eventModifiers ? *m_eventModifiers : SystemInput().KeyboardModifiers();
}

// Sets the event's modifiers for one scope. The earlier value is saved before it is overwritten,
// so scopes can nest and the destructor puts the outer one back.
TfmVerseList::TEventModifiers::TEventModifiers(TfmVerseList& list, Qt::KeyboardModifiers modifiers)
    : m_list(list), m_saved(list.m_eventModifiers)
{
    list.m_eventModifiers = modifiers;
}

TfmVerseList::TEventModifiers::~TEventModifiers()
{
    m_list.m_eventModifiers = m_saved;
}

// ---- options and Bibles ----

void TfmVerseList::SetVolumes(const TVolumes& offered, TVolume* defaultVolume)
{
    m_offered = offered;
    // The pane's default applies first and is replaced only if the remembered name is found among
    // the offered Bibles. That name is read from the section ApplyOptions stores, so without a
    // section the default stands.
    m_newEntryVolume = defaultVolume;
    if (m_section.isEmpty())
        return;
    const TTntMemIniFile* ini = GetConfig();
    const QString name = ini ? ini->ReadString(QString::fromLatin1(m_section), QStringLiteral("dbv.vl.last.vol"),
                                               defaultVolume ? defaultVolume->Name : QString())
                             : QString();
    for (TVolume* v : offered)
        if (v && v->Name.compare(name, Qt::CaseInsensitive) == 0)
            m_newEntryVolume = v;
    // A remembered Bible that is not installed leaves the pane's default in its place.
}

void TfmVerseList::ApplyOptions(const QByteArray& section)
{
    // Stored before the configuration is checked, because rendering and the other option lookups
    // use the section name later.
    m_section = section;
    const TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const QString s = QString::fromLatin1(section);
    auto color = [&](const char* key) { return BibleViewKeys::ReadColor(*ini, s, key); };
    m_backColor = color("dbv.def.back.color");
    m_penColor = color("dbv.def.font.color");
    m_activeColor = color("dbv.active.verse.color");
    reader->SetColor(RvColor(m_backColor));
    RvStyleSheet& sheet = reader->Style();
    // Pairs a text style number with its colour. Numbers the style sheet does not have are skipped
    // below, so a shorter sheet is no error.
    const std::pair<int, TColor> colours[] = {
        {0, color("dbv.def.link.color")},
        {1, color("dbv.def.header.color")},
        {2, color("dbv.chapter.headings.color")},
        {3, m_penColor},
    };
    for (const auto& [n, c] : colours)
        if (n < sheet.TextStyleCount())
            sheet.TextStyles[size_t(n)].color = RvColor(c);
    if (sheet.TextStyleCount() > 0)
        sheet.TextStyles[0].hoverColor = RvColor(color("dbv.def.hover.color"));
    const bool grab = ini->ReadBool(s, QStringLiteral("dbv.vl.grab.mode"), false);
    if (grab != cmdGrabMode->isChecked())
        cmdGrabMode->setChecked(grab);
}

// An entry holds an index into m_listVolumes. An index out of range falls back to the first Bible:
// with two Bibles, index 5 gives the first. The result can be null, when the list has no Bibles or
// the slot itself is null.
TVolume* TfmVerseList::EntryVolume(const TVLRec& e) const
{
    if (m_listVolumes.empty())
        return nullptr;
    return e.Vol >= 0 && size_t(e.Vol) < m_listVolumes.size() ? m_listVolumes[size_t(e.Vol)] : m_listVolumes.front();
}

// Returns the volume's slot, adding one at the end if needed; a null volume gets a slot with an
// empty name. Entries store these indexes, so slots must not be removed or reordered, and the
// names must grow in step with the volumes.
int TfmVerseList::VolumeIndex(TVolume* volume)
{
    const auto it = std::find(m_listVolumes.begin(), m_listVolumes.end(), volume);
    if (it != m_listVolumes.end())
        return int(it - m_listVolumes.begin());
    m_listVolumes.push_back(volume);
    m_listVolumeNames << (volume ? volume->Name : QString());
    return int(m_listVolumes.size()) - 1;
}

// Swaps a Bible wherever this view holds it; a null now means that it is gone. A null old, or the
// same volume twice, changes nothing.
void TfmVerseList::ReplaceVolume(TVolume* old, TVolume* now)
{
    if (!old || old == now)
        return;
    for (TVolume*& v : m_offered)
        if (v == old)
            v = now;
    std::erase(m_offered, nullptr);
    // The order matters: the substitute is picked from the offered Bibles, so the old one must be
    // out of them by now, and the loop below in turn uses the substitute.
    if (m_newEntryVolume == old)
        m_newEntryVolume = now ? now : (m_offered.empty() ? nullptr : m_offered.front());
    // Slots are overwritten in place, so the indexes in the entries stay right.
    for (size_t i = 0; i < m_listVolumes.size(); ++i)
        if (m_listVolumes[i] == old) {
            // A Bible that is gone is shown in the Bible for new entries, under its own name.
            m_listVolumes[i] = now ? now : m_newEntryVolume;
        }
    if (!m_entries.empty())
        Refresh();
}

// ---- rendering ----

void TfmVerseList::Render()
{
    TWaitCursor wait;
    reader->Clear();
    // The entries' Bibles: a list whose every Bible is gone shows as empty rather than fail.
    TVolumes volumes;
    for (TVolume* v : m_listVolumes)
        if (v)
            volumes.push_back(v);
    // A single null slot makes the set incomplete, and then no volumes at all are passed on.
    // Passing only the remaining ones would shift the slots and show entries in the wrong Bible.
    const bool complete = volumes.size() == m_listVolumes.size();
    try {
        TRvViewOf<RvReader> view(*reader);
        RvBibleUtil::RenderVerseList(view, m_entries, m_userFormatting, m_columns, m_section,
                                     complete ? m_listVolumes : TVolumes{});
        // Only a list in several columns takes the saved widths, and they must be set before the
        // layout below.
        if (m_columns > 1 && !m_entries.empty() && complete)
            ApplyColumnWidths(0, reader->Document().Main().ItemCount() - 1);
    } catch (const std::exception& e) {
        AppMessageBox(QStringLiteral("Failed to display verse list: ") + QString::fromUtf8(e.what()),
                      MB_OK | MB_ICONERROR, this);
    }
    // Runs after a failure too, so the reader lays out whatever did get rendered.
    reader->Format();
    UpdateWheelStep();
    if (m_entries.empty())
        m_shownItem = -1;
}

// Gives the saved widths to the rows in the range, limited to the rows that exist; items that are
// not tables are passed over. It does no layout, so the caller has to format afterwards.
void TfmVerseList::ApplyColumnWidths(int firstRow, int lastRow)
{
    if (m_savedWidths.isEmpty())
        return;
    const RvPart& main = reader->Document().Main();
    for (int i = std::max(0, firstRow); i <= lastRow && i < main.ItemCount(); ++i)
        if (main.Item(i).table)
            RvBibleUtil::SetTableColumnWidths(reader->Document(), i, m_savedWidths);
}

void TfmVerseList::RefreshEntries(int first, int last)
{
    // Only the rows of a list in columns holding the changed entries are rendered and laid
    // out again; a list in one column, or a change the rows cannot take, renders it all.
    bool complete = !m_listVolumes.empty();
    for (TVolume* v : m_listVolumes)
        complete = complete && v;
    // Each row is one item of the main part. If the number of rows needed differs from the number
    // present, row numbers no longer match the document and everything must be rendered.
    const int rowsBefore = reader->Document().Main().ItemCount();
    const int rows = RvBibleUtil::ListRows(m_entries, m_columns);
    // Keeps both ends within the list and in order; an empty list gives 0 for both.
    first = std::clamp(first, 0, std::max(0, int(m_entries.size()) - 1));
    last = std::clamp(last, first, std::max(0, int(m_entries.size()) - 1));
    // Whole rows are redone: with 3 columns, entries 4 to 7 give rows 4 / 3 = 1 to 7 / 3 = 2.
    const int firstRow = m_columns > 1 ? first / m_columns : 0;
    const int lastRow = m_columns > 1 ? last / m_columns : 0;
    bool done = false;
    if (complete && m_columns > 1 && rows == rowsBefore) {
        try {
            TRvViewOf<RvReader> view(*reader);
            done = RvBibleUtil::RenderVerseListRows(view, m_entries, m_userFormatting, m_columns, m_section,
                                                    m_listVolumes, firstRow, lastRow);
        } catch (const std::exception&) {
            // An exception here is not shown to the user, since the full rendering below does the
            // work instead and reports its own errors.
            done = false;
        }
    }
    if (!done) {
        Refresh();
        return;
    }
    ApplyColumnWidths(firstRow, lastRow);
    // Lays out only the rewritten rows: for rows 1 to 2 the arguments are 1, 2, 2.
    reader->FormatTables(firstRow, lastRow - firstRow + 1, lastRow - firstRow + 1);
}

// Rendering clears the reader, so the scroll position is taken before it and set again afterwards.
void TfmVerseList::Refresh()
{
    const int scroll = reader->ScrollY();
    Render();
    reader->ScrollTo(scroll);
}

QString TfmVerseList::GetColumnWidths()
{
    const RvDocument& doc = reader->Document();
    // The first table speaks for the whole list, as the rows share their widths. A list without
    // tables gives an empty string.
    for (int i = 0; i < doc.Main().ItemCount(); ++i)
        if (doc.Main().Item(i).table) {
            QString widths;
            RvBibleUtil::GetTableColumnWidths(doc, i, widths);
            return widths;
        }
    return {};
}

// ---- adding ----

void TfmVerseList::EntriesChanged()
{
    // Whatever the change, the marked entries must still name entries.
    if (!ValidEntry(m_current))
        m_current = m_entries.empty() ? 0 : int(m_entries.size()) - 1;
    // Has to follow the correction of m_current, which it falls back on. If a list of 5 with entry
    // 4 marked shrinks to 3, both end at 2. In an empty list m_current is 0, which names no entry,
    // so users of it still test ValidEntry.
    if (!ValidEntry(m_hovered))
        m_hovered = m_current;
    cmdVLSave->setEnabled(true);
}

// Stores the entry and makes it the current one, without checking the limit or rendering; callers
// ask RoomFor first and draw afterwards. A last verse equal to the first is stored as 0, the form
// for a single verse.
void TfmVerseList::AppendEntry(const TBCVR& range, TVolume* volume)
{
    const bool single = range.Last == 0 || range.Last == range.First;
    m_entries.push_back({int32_t(range.First), int32_t(single ? 0 : range.Last), VolumeIndex(volume)});
    m_current = int(m_entries.size()) - 1;
    cmdVLSave->setEnabled(true);
}

// Returns false when nothing was added: no first verse, no room, or the user declined. A caller
// adding many entries passes refresh as false and renders once at the end.
bool TfmVerseList::AddEntry(const TBCVR& range, TVolume* volume, bool refresh)
{
    if (range.First == 0)
        return false;
    const bool several = range.Last != 0 && range.Last != range.First;
    // With Alt held a range becomes one entry per verse, and the limit is then checked for the
    // number of verses instead of for one entry.
    if (several && (HeldModifiers() & Qt::AltModifier)) {
        TBCVs verses;
        TBCVR r = range;
        ExpandBcvrToVerses(r);
        BcvrToBcvs(r, verses);
        int room = RoomFor(int(verses.size()));
        if (room <= 0)
            return false;
        // Where only part fits and the user agreed, the first verses of the range are the ones
        // kept.
        for (int i = 0; i < room; ++i)
            AppendEntry({verses[size_t(i)], 0}, volume);
    } else {
        if (RoomFor(1) <= 0)
            return false;
        AppendEntry(range, volume);
    }
    if (refresh)
        Refresh();
    return true;
}

// Returns how many of the wanted entries may be added, asking the user if only some fit. With room
// for 10 and 25 wanted, Yes gives 10 and No gives -1; a full list gives a message and -1. Callers
// therefore treat 0 and below as a stop.
int TfmVerseList::RoomFor(int wanted)
{
    const int now = int(m_entries.size());
    const int room = std::max(0, MaxEntries - now);
    if (wanted <= room)
        return wanted;
    if (room == 0) {
        AppMessageBox(FormatText(Translate("rc_msg_too_many_verses_body"), {MaxEntries}), MB_OK | MB_ICONSTOP, this);
        return -1;
    }
    const QString question = FormatText(Translate("rc_msg_add_first_verses"), {now, wanted, room});
    if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return -1;
    return room;
}

void TfmVerseList::AddVerses(const std::vector<uint32_t>& packed, const TVolumes& volumes)
{
    std::vector<uint32_t> items;
    const bool split = HeldModifiers() & Qt::ShiftModifier;
    for (uint32_t p : packed) {
        // The low 16 bits hold the first verse index, the high 16 bits the number of verses after
        // it: 0x0002000A is verse 10 and 2 more, so 10 to 12.
        const int first = int(p & 0xFFFF), count = int(p >> 16);
        // With Shift held such a range becomes separate items, here 10, 11 and 12, each with a
        // count of 0. The upper bound stops at the highest verse index.
        if (split && count > 0)
            for (int v = first; v <= std::min(first + count, MaxVerseIndex); ++v)
                items.push_back(uint32_t(v));
        else
            items.push_back(p);
    }
    TDraggedVerses dropped;
    for (size_t i = 0; i < items.size(); ++i) {
        const int first = int(items[i] & 0xFFFF), count = int(items[i] >> 16);
        TVolume* v = i < volumes.size() ? volumes[i] : (volumes.empty() ? nullptr : volumes.front());
        // A count of 0 gives a last verse of 0, a single verse. A null volume is allowed, as
        // DropVerses puts in the Bible for new entries.
        dropped.Verses.push_back({first, count > 0 ? std::min(first + count, MaxVerseIndex) : 0, v});
    }
    DropVerses(dropped);
}

// The packed value may itself be a range, so this one item can still give several entries with
// Shift or Alt held.
void TfmVerseList::AddVerse(uint32_t packed, TVolume* volume)
{
    AddVerses({packed}, {volume});
}

void TfmVerseList::DropVerses(const TDraggedVerses& dropped)
{
    LoadTitles();
    std::vector<TDraggedVerse> items;
    // Indexes outside 1 to MaxVerseIndex are dropped before the limit is checked, so they do not
    // count towards it.
    for (const TDraggedVerse& d : dropped.Verses)
        if (d.First > 0 && d.First <= MaxVerseIndex)
            items.push_back(d);
    if (items.empty())
        return;
    const int room = RoomFor(int(items.size()));
    if (room <= 0)
        return;
    // Asked once for the whole drop, the limit cuts the end off: the first items are the ones
    // kept.
    items.resize(size_t(room));
    for (const TDraggedVerse& d : items) {
        TVolume* volume = d.Volume ? d.Volume : m_newEntryVolume;
        const TBCV first = VerseIndexToBcv(d.First);
        // A last verse that is not after the first, or is beyond the highest index, makes the item
        // a single verse.
        const TBCV last = d.Last > d.First && d.Last <= MaxVerseIndex ? VerseIndexToBcv(d.Last) : first;
        // Each added range checks the limit itself: Alt may split a range into verses.
        if (!AddEntry({first, last}, volume, false))
            break;
    }
    // One rendering serves the whole drop. Unlike Refresh, it does not put the scroll position
    // back.
    Render();
    cmdVLSave->setEnabled(true);
}

// An empty range means that there is no current entry. For a single verse the second value is 0,
// as AppendEntry stores it.
TBCVR TfmVerseList::GetCurrentRange() const
{
    if (!ValidEntry(m_current))
        return {};
    const TVLRec& e = m_entries[size_t(m_current)];
    return {TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))};
}

// ---- selecting ----

int TfmVerseList::EntryAt(const QPoint& client)
{
    // The hit item's number counts within the hit part, which is why its tag is read from there.
    // The entry number comes from that tag and is not compared with the size of the list, so
    // callers need ValidEntry; -1 means no entry at the point.
    const RvHit hit = reader->HitTest(client);
    if (!hit.Valid() || !hit.part->ValidIndex(hit.item))
        return -1;
    static const QRegularExpression index(QStringLiteral("VLIDX:(\\d+)"));
    const auto m = index.match(QString::fromLatin1(hit.part->Items[size_t(hit.item)].tag));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Negative indexes, such as the -1 of EntryAt, are ignored. The new entry is stored before the
// event goes out, so a handler that calls GetCurrentRange gets the new range.
void TfmVerseList::SelectEntry(int index, bool scroll)
{
    if (index < 0)
        return;
    if (scroll)
        ScrollEntryIntoView(index);
    m_current = index;
    reader->viewport()->update();
    if (OnVLChangeEvent && ValidEntry(index))
        OnVLChangeEvent(this, TBCV(uint32_t(m_entries[size_t(index)].Fvi)));
}

void TfmVerseList::ScrollEntryIntoView(int index)
{
    const TTntMemIniFile* ini = GetConfig();
    const int mode = ini ? BibleViewKeys::ReadInt(*ini, QString::fromLatin1(m_section), "dbv.verse.in.view")
                         : BibleViewKeys::DefaultNumber("dbv.verse.in.view");
    // A setting of 0 or less turns scrolling off, for the first entry too.
    if (mode <= 0)
        return;
    RvPart* part = &reader->Document().Main();
    const TCheckpointRef top = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(index), part);
    if (!top)
        return;
    // The checkpoint may lie in a table cell, so the position is asked for the part it was found
    // in. A negative value gives nothing to scroll to.
    const int y = reader->ItemTop(top.Part, top.ItemNo);
    if (y < 0)
        return;
    // The entry's end: the next entry's start (one column) or its row's bottom.
    int end = -1;
    if (ValidEntry(index + 1)) {
        RvPart* nextPart = &reader->Document().Main();
        const TCheckpointRef next = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(index + 1), nextPart);
        if (next)
            end = reader->ItemTop(next.Part, next.ItemNo);
        // Entries side by side start at the same height, so the next start is no end for this one.
        // The bottom of the last item in the entry's own cell is used instead.
        if (m_columns > 1 && end <= y) {
            const QRect r = reader->ItemRect(top.Part, top.Part->ItemCount() - 1);
            end = r.isValid() ? r.bottom() : -1;
        }
    }
    const int height = reader->viewport()->height();
    const int margin = 5;
    const int view = reader->ScrollY();
    switch (mode) {
    case 1:
        // Centres an entry that fits: y 500, end 560 and height 400 give 530 - 200 = 330. A taller
        // entry, or one whose end is unknown, starts at the top.
        if (end > y && end - y < height)
            reader->ScrollTo(std::max(0, (y + end) / 2 - height / 2));
        else
            reader->ScrollTo(y);
        break;
    case 2:
        reader->ScrollTo(std::max(0, y - margin));
        break;
    default:
        // Other modes scroll only as far as needed, first up to the entry's start and then down to
        // its end. The last entry goes to the end of the document instead.
        if (y - margin < view)
            reader->ScrollTo(std::max(0, y - margin));
        if (!ValidEntry(index + 1))
            reader->ScrollTo(std::max(0, reader->DocumentHeight() - margin));
        else if (end > reader->ScrollY() + height)
            reader->ScrollTo(end - height);
        break;
    }
    // The first entry ends at the very top in each scrolling mode, so that anything above it
    // shows.
    if (index == 0)
        reader->ScrollTo(0);
}

// ---- adding from the toolbar ----

void TfmVerseList::cmdVLAddClick()
{
    // Checked before the popup opens, so the user does not choose a verse that cannot be added.
    if (int(m_entries.size()) >= MaxEntries) {
        AppMessageBox(FormatText(Translate("rc_msg_too_many_verses_body"), {MaxEntries}), MB_OK | MB_ICONSTOP, this);
        return;
    }
    // New entries take the Bible of the current entry, and it stays the Bible for later additions
    // too.
    if (ValidEntry(m_current))
        if (TVolume* v = EntryVolume(m_entries[size_t(m_current)]))
            m_newEntryVolume = v;
    TfrmAddVerse* popup = TfrmAddVerse::EnsureCreated();
    popup->Volume = m_newEntryVolume;
    // The view may be destroyed while the popup is open; the guarded pointer then turns null and
    // the handler does nothing. The handler has to be set before Popup shows the form.
    QPointer<TfmVerseList> self(this);
    popup->OnClose = [self, popup](TPopupForm*) {
        if (!self || !popup->Chosen)
            return;
        // AddEntry makes the new entry current, so selecting m_current scrolls to it and reports
        // the change.
        if (self->AddEntry(popup->Range, self->m_newEntryVolume, true))
            self->SelectEntry(self->m_current, true);
    };
    popup->Popup(this);
}

// ---- copying ----

void TfmVerseList::cmdCopySelectionClick()
{
    // Returns before the watch is suspended, so that each suspension is matched by a resume.
    if (!reader->HasSelection())
        return;
    StudyTools::SuspendWatch();
    reader->copy();
    StudyTools::ResumeWatch();
}

void TfmVerseList::cmdCopyContentClick()
{
    Utils::LockRedraw(reader, true);
    StudyTools::SuspendWatch();
    try {
        // Offers the same document as RTF, HTML and plain text, from which the receiving program
        // picks. The clipboard takes ownership of the data object.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/rtf"), RvRtfWriter::Write(reader->Document(), RvRtfForOtherPrograms()));
        data->setHtml(RvHtmlExport::FromDocument(reader->Document()));
        data->setText(RvPlainText::ForClipboard(RvPlainText::FromDocument(reader->Document())));
        QGuiApplication::clipboard()->setMimeData(data);
    } catch (...) {
        // Undoes the same two things as the normal path before passing the error on; otherwise the
        // reader would stay locked and the watch suspended.
        StudyTools::ResumeWatch();
        Utils::LockRedraw(reader, false);
        throw;
    }
    StudyTools::ResumeWatch();
    Utils::LockRedraw(reader, false);
}

void TfmVerseList::cmdCopyRefsClick()
{
    if (m_entries.empty())
        return;
    QStringList lines;
    // Gives one line per entry in list order, a range staying one reference.
    for (const TVLRec& e : m_entries)
        lines << GlobalUtils::BcvrToDisplayText({TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))}, 3);
    Utils2::CopyLinesToClipboard(lines, true);
}

void TfmVerseList::cmdCopyDialogClick()
{
    if (m_listVolumes.empty() || m_entries.empty())
        return;
    TBCVRs ranges;
    TVolumes volumes;
    for (const TVLRec& e : m_entries) {
        TVolume* v = EntryVolume(e);
        // An entry without a Bible is left out of both lists, since ranges and volumes are matched
        // by position.
        if (!v)
            continue;
        ranges.push_back({TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))});
        volumes.push_back(v);
    }
    StudyTools::CopyRanges(volumes, ranges);
}

// Counts outside 1 to 10 are brought to the nearest end. The marks are set one by one, so exactly
// one action is checked, even if the user clicked the one already checked.
void TfmVerseList::SetColumns(int columns)
{
    m_columns = std::clamp(columns, 1, 10);
    for (int n = 0; n < 10; ++n)
        cmdVLCol[n]->setChecked(n + 1 == m_columns);
    // An empty list has nothing to redraw, so there the new count does not enable saving.
    if (!m_entries.empty()) {
        Render();
        cmdVLSave->setEnabled(true);
    }
}
