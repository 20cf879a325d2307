// The Bible pane's view options: checkable commands over Boolean keys of the pane's
// section, each re-rendering the pane, offered in the drop-down menu at the end of the
// pane's toolbar; the commands beside them (options dialog, print, toolbar, new pane);
// and the copying of a verse or the chapter.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include "IBiblePrintPreview.h"
#include "IBibleViewOptionsDialog.h"
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include "RvQtFormats.h"
#include "RvReader.h"
#include "TParsingHelper.h"
#include "TfmBibleView.h"
#include "zvAppContext.h"
#include "zvBibleViewKeys.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStudyTools.h"
#include "zvThemeIcons.h"

namespace {

// One static table drives the option menu: each row ties an action member of the pane to its
// caption, letter and setting key. CreateViewOptions builds the actions from the rows and has to
// run first, as the other methods use those actions unchecked. A click then goes through
// ViewOptionTriggered, which looks up the row, stores the new state in the pane's section and
// renders again. UpdateViewOptionChecks works the other way, from the section to the check marks.
// The copy and print methods share the pane's state but not the table.
struct TViewOption {
    // A pointer to member, not an action, so one constant table serves every pane; each pane
    // resolves it on itself with this->*o.Action.
    QAction* TfmBibleView::*Action;
    const char* Name;
    const char* Caption;
    // Must be an upper-case Latin letter: the character code is passed as the key code, and Qt's
    // codes match only the capitals ('H' is Qt::Key_H).
    char Key;
    const char* Setting;  // null: the inline-commentary group, which sets two keys
    // True sends a click through RefreshKeepingVerse, which scrolls back to the current verse;
    // false renders with RefreshText alone.
    bool VerseIntoView;
};

// In the order of the menu; the inline-commentary group goes into its own submenu.
const TViewOption ViewOptions[] = {
    {&TfmBibleView::actChapterHeadings, "actChapterHeadings", "Chapter headings", 'H', "dbv.chapter.headings", true},
    {&TfmBibleView::actFootnotes, "actFootnotes", "Footnotes (translator's)", 'F', "dbv.footnotes", true},
    {&TfmBibleView::actWOJ, "actWOJ", "Highlight words of Jesus", 'J', "dbv.woj", false},
    {&TfmBibleView::actOTQuotes, "actOTQuotes", "Display Old Testament quotes in bold", 'O', "dbv.ot.quotes", false},
    {&TfmBibleView::actParagraphMode, "actParagraphMode", "Paragraph mode", 'P', "dbv.paragraph.mode", true},
    {&TfmBibleView::actXRefs, "actXRefs", "Cross references", 'X', "dbv.xrefs", true},
    {&TfmBibleView::actStrongs, "actStrongs", "Strong's numbers", 'S', "dbv.strongs", true},
    {&TfmBibleView::actMorph, "actMorph", "Morphological codes (grammatical)", 'M', "dbv.morph", true},
    {&TfmBibleView::actHeaderFooter, "actHeaderFooter", "Header and footer in view", 'Q', "dbv.show.header.footer", true},
    {&TfmBibleView::actCmtLinks, "actCmtLinks", "Commentary links", 'L', "dbv.cmt.links", true},
    {&TfmBibleView::actInlineCmtsOff, "actInlineCmtsOff", "Do not show", 'N', nullptr, true},
    {&TfmBibleView::actInlineCmtsBelow, "actInlineCmtsBelow", "Show below each verse", 'C', nullptr, true},
    {&TfmBibleView::actInlineCmtsBeside, "actInlineCmtsBeside", "Show besides each verse", 'T', nullptr, true},
    {&TfmBibleView::actDcts, "actDcts", "Word definitions (dictionary lookups)", 'D', "dbv.lookup", false},
};

// Compares the pane's own action pointers row by row. An action outside the table, such as
// cmdShowUserFormatting, gives null, and the caller must check for that.
const TViewOption* OptionOf(const TfmBibleView* pane, const QAction* action)
{
    for (const TViewOption& o : ViewOptions)
        if (pane->*o.Action == action)
            return &o;
    return nullptr;
}

// The owner becomes the QObject parent and so deletes the action; callers need not free it.
QAction* NamedAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// The order of steps matters: the loop fills the action members that the menu is then put together
// from, and UpdateViewOptionChecks comes last because it touches the options, print and commentary
// actions too.
void TfmBibleView::CreateViewOptions()
{
    cmdViewOptions = new QMenu(this);
    cmdViewOptions->setObjectName(QStringLiteral("cmdViewOptions"));
    cmdViewOptions->setTitle(QStringLiteral("View options"));
    // An action group is exclusive by default, so checking one of the three inline-commentary
    // actions unchecks the other two.
    auto* inlineGroup = new QActionGroup(this);
    for (const TViewOption& o : ViewOptions) {
        QAction* a = NamedAction(this, o.Name, QString::fromLatin1(o.Caption));
        a->setCheckable(true);
        // The letter is shown in the menu; the reader's key handler runs it.
        a->setShortcut(QKeySequence(o.Key));
        if (!o.Setting)
            inlineGroup->addAction(a);
        // Connected to triggered, not toggled: setChecked in UpdateViewOptionChecks does not emit
        // triggered, so bringing the checks up to date neither writes settings nor renders again.
        connect(a, &QAction::triggered, this, [this, a] { ViewOptionTriggered(a); });
        this->*o.Action = a;
        m_viewOptions.push_back(a);
    }
    // Not a row of the table: its handler is SetShowUserFormatting, which also has to reach the
    // verse list.
    cmdShowUserFormatting = NamedAction(this, "cmdShowUserFormatting", QStringLiteral("Bible highlighting (user formatting)"));
    cmdShowUserFormatting->setCheckable(true);
    cmdShowUserFormatting->setShortcut(QKeySequence(Qt::Key_U));
    connect(cmdShowUserFormatting, &QAction::triggered, this,
            [this](bool checked) { SetShowUserFormatting(checked); });
    cmdInlineCmts = new QMenu(QStringLiteral("Inline commentaries"), this);
    cmdInlineCmts->setObjectName(QStringLiteral("cmdInlineCmts"));
    cmdChooseCommentaries = NamedAction(this, "cmdChooseCommentaries", QStringLiteral("Choose commentaries to show inline..."));
    connect(cmdChooseCommentaries, &QAction::triggered, this,
            [this] { ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage::Commentaries); });
    actOptions = NamedAction(this, "actOptions", QStringLiteral("Options..."));
    actOptions->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(actOptions, &QAction::triggered, this,
            [this] { ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage::General); });

    // Listed by hand because the user-formatting command, which has no row, stands between the
    // footnotes and the words of Jesus.
    for (QAction* a : {actChapterHeadings, actFootnotes, cmdShowUserFormatting, actWOJ, actOTQuotes, actParagraphMode,
                       actXRefs, actStrongs, actMorph, actHeaderFooter, actCmtLinks})
        cmdViewOptions->addAction(a);
    cmdInlineCmts->addActions({actInlineCmtsOff, actInlineCmtsBelow, actInlineCmtsBeside});
    cmdInlineCmts->addSeparator();
    cmdInlineCmts->addAction(cmdChooseCommentaries);
    cmdViewOptions->addMenu(cmdInlineCmts);
    cmdViewOptions->addAction(actDcts);
    cmdViewOptions->addSeparator();
    cmdViewOptions->addAction(actOptions);
    // The keys shown in the menu are the reader's (its key handler runs them). The menu
    // hangs on the toolbar, which would make them keys of the whole window, and a letter
    // typed anywhere would switch an option: they act only inside the open menu.
    for (QAction* a : cmdViewOptions->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
    // The submenu needs its own loop: the actions of cmdViewOptions include only the entry that
    // opens it, not the commands inside.
    for (QAction* a : cmdInlineCmts->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
    // The checks follow the section, which the options dialog and other panes' letters
    // may have changed since the menu was last open.
    connect(cmdViewOptions, &QMenu::aboutToShow, this, [this] { UpdateViewOptionChecks(); });
    // The last button of the pane's toolbar drops the menu down; its tip is the menu's
    // (translated) title.
    QAction* dropDown = cmdViewOptions->menuAction();
    dropDown->setObjectName(QStringLiteral("cmdViewOptionsAction"));
    dropDown->setIconText(QStringLiteral("\u2611"));
    tlbxBible->addAction(dropDown);
    // The toolbar creates the button when the action is added, so it can be looked up only after
    // addAction. InstantPopup opens the menu on a plain click, without a separate arrow.
    if (auto* button = qobject_cast<QToolButton*>(tlbxBible->widgetForAction(dropDown))) {
        button->setObjectName(QStringLiteral("tbitemViewOptions"));
        button->setPopupMode(QToolButton::InstantPopup);
    }
    ThemeIcons::Apply(tlbxBible);

    actBiblePrintText = NamedAction(this, "actBiblePrintText", QStringLiteral("Print..."));
    actBiblePrintText->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The view type is read at the moment of the click: a verse list prints through its own
    // command, any other view through the preview service, and without that service nothing
    // happens.
    connect(actBiblePrintText, &QAction::triggered, this, [this] {
        if (m_viewType == vtList && m_verseList) {
            m_verseList->cmdPrint->trigger();
            return;
        }
        if (IBiblePrintPreview* preview = FindService<IBiblePrintPreview>())
            PrintShownText(*preview);
    });
    actShowHideViewerIcons = NamedAction(this, "actShowHideViewerIcons", QStringLiteral("Show/hide toolbar"));
    actShowHideViewerIcons->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    actShowHideViewerIcons->setCheckable(true);
    actShowHideViewerIcons->setChecked(true);
    // A click has already flipped the action's own check by now. The handler flips m_toolbarShown
    // instead of reading that check, and ApplyToolbarVisibility then sets the check from the
    // field, so the two agree.
    connect(actShowHideViewerIcons, &QAction::triggered, this, [this] { SetToolbarShown(!m_toolbarShown); });
    actNewWindow = NamedAction(this, "actNewWindow", QStringLiteral("New window"));
    connect(actNewWindow, &QAction::triggered, this, [this] {
        if (OnNewWindow)
            OnNewWindow(this, false, nullptr, vtSingle);
    });
    UpdateViewOptionChecks();
}

// The page picks where the dialog opens, and the section limits it to this pane's settings.
// Without a dialog service only the checks are updated.
void TfmBibleView::ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage page)
{
    if (IBibleViewOptionsDialog* dialog = FindService<IBibleViewOptionsDialog>())
        dialog->Show(m_iniSection, page, ActiveVolume());
    // Whatever the dialog changed, the menu's checks show it.
    UpdateViewOptionChecks();
}

// Visibility is settled before the configuration is asked for, so it is right even without one;
// the checks then stay as they were.
void TfmBibleView::UpdateViewOptionChecks()
{
    // Commands whose dialog or preview the program does not have are hidden.
    const bool dialog = FindService<IBibleViewOptionsDialog>() != nullptr;
    actOptions->setVisible(dialog);
    cmdChooseCommentaries->setVisible(dialog);
    // In the list view printing does not need the preview service, so the command stays visible
    // there.
    actBiblePrintText->setVisible(FindService<IBiblePrintPreview>() || m_viewType == vtList);
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const QString section = QString::fromLatin1(m_iniSection);
    auto on = [&](const char* key) { return BibleViewKeys::ReadBool(*ini, section, key); };
    for (const TViewOption& o : ViewOptions)
        if (o.Setting)
            (this->*o.Action)->setChecked(on(o.Setting));
    // Two stored flags make three choices, of which exactly one is checked. With shown true and
    // below false it is "beside"; with shown false it is "off", whatever below says.
    const bool shown = on("dbv.inline.cmts");
    const bool below = on("dbv.inline.cmts.after");
    actInlineCmtsOff->setChecked(!shown);
    actInlineCmtsBelow->setChecked(shown && below);
    actInlineCmtsBeside->setChecked(shown && !below);
    cmdShowUserFormatting->setChecked(GetShowUserFormatting());
}

// Qt flips a checkable action before it emits triggered, so isChecked() is already the new state.
// It is stored before the refresh, so that rendering can read it.
void TfmBibleView::ViewOptionTriggered(QAction* action)
{
    const TViewOption* o = OptionOf(this, action);
    TTntMemIniFile* ini = GetConfig();
    if (!o || !ini)
        return;
    if (!o->Setting) {
        InlineCommentariesTriggered();
        return;
    }
    ini->WriteBool(QString::fromLatin1(m_iniSection), QString::fromLatin1(o->Setting), action->isChecked());
    // The lookups may first need dictionaries chosen, so their handler decides about the dialog
    // and does its own refresh.
    if (action == actDcts) {
        DictionaryLookupsTriggered();
        return;
    }
    if (o->VerseIntoView)
        RefreshKeepingVerse();
    else
        RefreshText();
}

// Writes both flags from the group: "below" stores true and true, "beside" true and false, "off"
// false and false. It relies on ViewOptionTriggered having checked that there is a configuration.
void TfmBibleView::InlineCommentariesTriggered()
{
    TTntMemIniFile* ini = GetConfig();
    const QString section = QString::fromLatin1(m_iniSection);
    const bool shown = !actInlineCmtsOff->isChecked();
    ini->WriteBool(section, QStringLiteral("dbv.inline.cmts"), shown);
    ini->WriteBool(section, QStringLiteral("dbv.inline.cmts.after"), actInlineCmtsBelow->isChecked());
    // The question stands last in the condition, so the reader is asked only when commentaries are
    // switched on, a dialog exists to choose them in and none are listed yet.
    if (shown && FindService<IBibleViewOptionsDialog>()
        && BibleViewKeys::ReadText(*ini, section, "dbv.inline.cmts.list").isEmpty()
        && AppMessageBox(Translate("rc_select_inline_cmts"), MB_YESNO | MB_ICONQUESTION, this) == IDYES)
        cmdChooseCommentaries->trigger();
    RefreshKeepingVerse();
}

void TfmBibleView::DictionaryLookupsTriggered()
{
    if (!actDcts->isChecked())
        return;
    // In the Compare view the first Bible stands for the whole pane; with no Bibles there, the
    // current volume is used.
    TVolume* volume = m_viewType == vtParallel && !m_parallelVolumes.empty() ? m_parallelVolumes.front()
                                                                             : m_currentVolume;
    if (!HasUsableLookupSet(volume) && FindService<IBibleViewOptionsDialog>()
        && AppMessageBox(Translate("rc_select_lookup_dcts"), MB_YESNO | MB_ICONQUESTION, this) == IDYES)
        ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage::Dictionaries);
    RefreshText();
}

bool TfmBibleView::HasUsableLookupSet(TVolume* volume) const
{
    return !LookupSetOf(volume).isEmpty();
}

// Changes only the stored value. The caller has to refresh the text; the menu's checks catch up
// when it next opens.
void TfmBibleView::ToggleSetting(const char* key)
{
    if (TTntMemIniFile* ini = GetConfig()) {
        const QString section = QString::fromLatin1(m_iniSection);
        BibleViewKeys::WriteBool(*ini, section, key, !BibleViewKeys::ReadBool(*ini, section, key));
    }
}

// Switching an option can change the height of the text above the verse, so the scroll has to
// follow the render.
void TfmBibleView::RefreshKeepingVerse()
{
    RefreshText();
    if (m_viewType == vtSingle || m_viewType == vtParallel)
        ScrollToCurrentVerse();
}

// Without a configuration the highlighting counts as shown.
bool TfmBibleView::GetShowUserFormatting() const
{
    TTntMemIniFile* ini = GetConfig();
    return ini ? BibleViewKeys::ReadBool(*ini, QString::fromLatin1(m_iniSection), "dbv.show.fmt") : true;
}

// Keeps the setting, the verse list and the check mark in step. The check is set here as well, so
// a call that did not come from the menu also shows; setChecked emits no triggered, so it does not
// loop back.
void TfmBibleView::SetShowUserFormatting(bool on)
{
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteBool(QString::fromLatin1(m_iniSection), QStringLiteral("dbv.show.fmt"), on);
    if (m_verseList)
        m_verseList->SetShowUserFormatting(on);
    cmdShowUserFormatting->setChecked(on);
    RefreshText();
}

void TfmBibleView::CopyVerse(int verseIndex, TVolume* volume)
{
    if (!volume || verseIndex < 1 || verseIndex > MaxVerseIndex)
        return;
    // The end is left at 0, as the range is a single verse; CopyChapter fills in both ends.
    const TBCVR range{VerseIndexToBcv(verseIndex), 0};
    const bool header = ReadConfigBool("dbv.add.header.when.copying.single.verse", "general", false);
    const bool footer = ReadConfigBool("dbv.add.footer.when.copying.single.verse", "general", false);
    // One verse is copied at once, never through the copy dialog, also with Ctrl held.
    const StudyTools::TShortcutCopy shortcut;
    // The settings say "add" while CopyRange takes the opposite, hence the negations. The shortcut
    // object works by its lifetime and must exist until this call returns.
    StudyTools::CopyRange({volume}, range, !header, !footer);
}

void TfmBibleView::CopyChapter(TVolume* volume)
{
    if (!volume || m_chapterIndex < 1)
        return;
    const int first = ChapterFirstVerse[size_t(m_chapterIndex)];
    // The last index is inclusive: a chapter that starts at index 32 and has 25 verses ends at 32
    // + 25 - 1 = 56.
    const int last = first + VersesPerChapter[size_t(m_chapterIndex)] - 1;
    // The same key as in CopyVerse, but while it is unset a chapter is copied with its header and
    // a single verse without.
    const bool header = ReadConfigBool("dbv.add.header.when.copying.single.verse", "general", true);
    const bool footer = ReadConfigBool("dbv.add.footer.when.copying.single.verse", "general", false);
    StudyTools::CopyRange({volume}, {VerseIndexToBcv(first), VerseIndexToBcv(last)}, !header, !footer);
}

void TfmBibleView::PrintShownText(IBiblePrintPreview& preview)
{
    // The title cell of the chapter's header is as narrow as its text on screen (its
    // preferred width is small): a page, wider or narrower, would wrap the book name
    // differently. For the print it keeps the width it has now; afterwards its own.
    RvCell* title = nullptr;
    // The title is the first cell of the header's table. Without such a table the pointer stays
    // null and the text is printed with no width change.
    RvPart& main = reader->Document().Main();
    const int header = m_ph->HeaderItemNo;
    if (main.ValidIndex(header) && main.Items[size_t(header)].table)
        title = main.Items[size_t(header)].table->Cell(0, 0);
    const int kept = title ? title->BestWidth : 0;
    if (title && title->Part.ItemCount() > 0) {
        const int pos = reader->PositionOf(RvHit{&title->Part, 0, 0});
        const QTextBlock block = pos >= 0 ? reader->document()->findBlock(pos) : QTextBlock();
        if (block.isValid()) {
            const double width = reader->document()->documentLayout()->blockBoundingRect(block).width();
            // The layout measures in screen pixels but BestWidth is kept unscaled, so the scale is
            // divided out and the result rounded. At a scale of 1.5, 200 pixels give 133; the
            // result is at least 1.
            if (width > 0)
                title->BestWidth = std::max(1, int(width / RvQtFormats::Scale(reader->PixelsPerInch()) + 0.5));
        }
    }
    // The width is put back on both ways out, and an exception still reaches the caller. The cell
    // belongs to the document on screen, which must not be rebuilt while the preview runs.
    try {
        preview.PrintBibleText(this);
    } catch (...) {
        if (title)
            title->BestWidth = kept;
        throw;
    }
    if (title)
        title->BestWidth = kept;
}
