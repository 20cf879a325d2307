// The copy dialog: its controls, the predefined formats, preparing a show, and what its
// buttons do (place the copy and keep the choices in section "CopyVerses").
#include "TfrmCopyVerses.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include "RvReader.h"
#include "TLangManager.h"
#include "TdataMod.h"
#include "WindowPositions.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStrings.h"

namespace {

// Group that PrepareDialog reads, WriteSettings fills and the show and hide events use for the
// window position. It has to be the same in all of them, or saved choices are not found again. It
// is separate from m_section, which the caller passes in and MakeJob hands on.
const QByteArray kSection = "CopyVerses";

// The built-in (English) predefined formats; a language file replaces both lists. Item i
// of the names pairs with item i of the patterns; the last name (custom) has none.
const char* const kFormatNames[] = {
    "1. Verse reference before each verse",
    "2. Verse reference and translation before each verse with paragraph",
    "3. Verse reference after each verse",
    "4. Verse reference after each verse with paragraph",
    "5. Only chapter:verse before each verse",
    "6. Only chapter:verse before each verse with paragraphs",
    "7. Single block of text",
    "8. Single block of text with new lines",
    "9. Single block of text with paragraphs",
    "10. Single block of text with verse reference before each verse",
    "11. Verses on a new line with verse reference before each verse",
    "12. Verses as paragraphs with verse reference before each verse",
    "13. Verses on a new line with chapter/verse reference before each verse",
    "14. Verses as paragraphs with chapter/verse reference before each verse",
    "15. References only (check the \"Advanced->References only\" option)",
    "16. Custom (user defined)",
};
// The bar separates the text before a verse, the text after it and the text at a chapter start; an
// optional fourth piece can hold a switch. "%v | |%n%b %c%n" thus gives "%v ", a single blank and
// "%n%b %c%n". There are 15 patterns for 16 names, and an index past the last pattern is how the
// other methods recognise the custom entry.
const char* const kFormatPatterns[] = {
    "(%b %c:%v) |%n%n", "(%b %c:%v [%t])%n|%n%n", "| (%b %c:%v)%n", "| (%b %c:%v)%n%n", "(%c:%v) | ",
    "(%c:%v) |%n%n",    "| ",                     "|%n",            "|%n%n",            "%v | |%n%b %c%n",
    "%v) |%n|%n%b %c%n", "%v. |%n%n|%n%b %c%n",   "%c:%v |%n",      "%c:%v |%n%n",      "%b %c:%v; |",
};

const char* const kQuickHelp =
    "A placeholder is a percent sign followed by a letter (for example %b or %v); it is replaced by "
    "the book name, the chapter or verse number, the translation or a new line as the verses are "
    "copied. Choose one of the predefined formats to see examples of how placeholders are used.\n\n"
    "The settings of Step 4 are also used by the ordinary copy commands of the Bible view and of the "
    "Bible search results.";

// Pieces of a pattern cut at "|", each without one pair of enclosing quotes; an empty
// last piece is dropped.
QStringList PatternPieces(const QString& pattern)
{
    // Splitting an empty pattern yields one empty piece, which is dropped below, so the result can
    // be an empty list. Callers therefore read it with value(), not by plain index.
    QStringList pieces = pattern.split(u'|');
    for (QString& p : pieces)
        p = GlobalUtils::UnquoteW(p);
    // Only one piece at the end goes. Empty pieces further in must stay because the position tells
    // what a piece is for: "| " gives an empty text before the verse and a blank after it.
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast();
    return pieces;
}

// Counterpart of UnquoteW, which takes one enclosing pair off again when the value is read. Quotes
// inside the text are left as they are.
QString Quoted(const QString& text) { return u'"' + text + u'"'; }

QString ReadText(const char* key, const char* def)
{
    return ReadConfigString(QString::fromLatin1(key), QString::fromLatin1(kSection), QString::fromLatin1(def));
}

// Sets the object name inside the creating expression and returns the same pointer with its own
// type, so the result can go straight into a member. Captions are translated by these names, so
// renaming a control here cuts it off from the entries of a language file.
template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

TfrmCopyVerses::TfrmCopyVerses(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCopyVerses");
    setWindowTitle("Copy verses");
    setModal(true);
    setMinimumSize(743, 498);
    m_updating = true;  // no handler runs on half-built controls
    BuildControls();
    m_updating = false;
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

// The manager keeps the form for later language switches, so it must be taken off its list before
// the controls go.
TfrmCopyVerses::~TfrmCopyVerses()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

// Runs once, from the constructor, with m_updating set. The order matters: menus, edits and
// buttons must exist before the code that connects or pairs them, and UpdateRangeControls comes
// last because it needs the finished range controls. Every widget gets a parent, so Qt deletes
// them with the dialog.
void TfrmCopyVerses::BuildControls()
{
    auto* steps = new QVBoxLayout;
    popupAdvOptions = BuildAdvancedMenu();

    groupStep1 = Named(new QGroupBox("Step 1: select the range of verses you want to copy", this), "groupStep1");
    sbFrom = Named(new QToolButton(groupStep1), "sbFrom");
    sbTo = Named(new QToolButton(groupStep1), "sbTo");
    for (QToolButton* b : {sbFrom, sbTo}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The hint below promises the mouse wheel and the Page Up/Page Down keys on these buttons;
        // the filter lets the dialog see such events before the button handles them.
        b->installEventFilter(this);
        // The signal does not tell which button was clicked, so each connection captures its own
        // button, and OpenBibleMenu learns which end of the range is meant.
        connect(b, &QToolButton::clicked, this, [this, b] { OpenBibleMenu(b); });
    }
    lblRangeCount = Named(new QLabel(groupStep1), "lblRangeCount");
    lblRangeHint = Named(new QLabel("(use the mouse wheel over the buttons or the 'Page Up/Page Down' keys to "
                                    "add/substract verses quickly)",
                                    groupStep1),
                         "lblRangeHint");
    lblRangeHint->setWordWrap(true);
    cmdResetRange = Named(new QToolButton(groupStep1), "cmdResetRange");
    cmdResetRange->setText("X");
    cmdResetRange->setToolTip("Click to clear range verse references");
    connect(cmdResetRange, &QToolButton::clicked, this, &TfrmCopyVerses::ResetRange);
    auto* g1 = new QGridLayout(groupStep1);
    g1->addWidget(sbFrom, 0, 0);
    g1->addWidget(sbTo, 0, 1);
    g1->addWidget(cmdResetRange, 0, 2);
    g1->addWidget(lblRangeCount, 1, 0);
    g1->addWidget(lblRangeHint, 2, 0, 1, 3);
    steps->addWidget(groupStep1);

    groupStep2 = Named(new QGroupBox("Step 2: select translation and book names format", this), "groupStep2");
    cmbVol = Named(new QComboBox(groupStep2), "cmbVol");
    cmbVol->setMaxVisibleItems(13);
    // This signal also fires when code fills or clears the list, as PrepareDialog does, which is
    // one reason why that method holds m_updating.
    connect(cmbVol, &QComboBox::currentIndexChanged, this, &TfrmCopyVerses::cmbVolChange);
    chkAlias = Named(new QCheckBox("Short book names", groupStep2), "chkAlias");
    connect(chkAlias, &QCheckBox::toggled, this, &TfrmCopyVerses::TemplateEdited);
    auto* g2 = new QHBoxLayout(groupStep2);
    g2->addWidget(cmbVol, 1);
    g2->addWidget(chkAlias);
    steps->addWidget(groupStep2);

    groupStep3 = Named(new QGroupBox("Step 3: select the format of the header and/or footer ", this), "groupStep3");
    chkHeader = Named(new QCheckBox("Show header", groupStep3), "chkHeader");
    lblHeaderFormat = Named(new QLabel("Format:", groupStep3), "lblHeaderFormat");
    txtHeaderFormat = Named(new QLineEdit(groupStep3), "txtHeaderFormat");
    cmdHeaderFormat = Named(new QToolButton(groupStep3), "cmdHeaderFormat");
    chkFooter = Named(new QCheckBox("Show footer", groupStep3), "chkFooter");
    lblFooterFormat = Named(new QLabel("Format:", groupStep3), "lblFooterFormat");
    txtFooterFormat = Named(new QLineEdit(groupStep3), "txtFooterFormat");
    cmdFooterFormat = Named(new QToolButton(groupStep3), "cmdFooterFormat");
    lblHeaderFormatTip = Named(
        new QLabel("Allowed placeholders: %r for range, %t for translation, %n for new line", groupStep3),
        "lblHeaderFormatTip");
    auto* g3 = new QGridLayout(groupStep3);
    g3->addWidget(chkHeader, 0, 0);
    g3->addWidget(lblHeaderFormat, 0, 1);
    g3->addWidget(txtHeaderFormat, 0, 2);
    g3->addWidget(cmdHeaderFormat, 0, 3);
    g3->addWidget(chkFooter, 1, 0);
    g3->addWidget(lblFooterFormat, 1, 1);
    g3->addWidget(txtFooterFormat, 1, 2);
    g3->addWidget(cmdFooterFormat, 1, 3);
    g3->addWidget(lblHeaderFormatTip, 2, 0, 1, 4);
    steps->addWidget(groupStep3);

    groupStep4 = Named(new QGroupBox("Step 4: select the format of the verses", this), "groupStep4");
    cmbFormats = Named(new QComboBox(groupStep4), "cmbFormats");
    // Never shown; it serves as the list of patterns parallel to cmbFormats. As a named control it
    // can be refilled by a language file in the same way as the visible list.
    FormatPatterns = Named(new QComboBox(groupStep4), "FormatPatterns");
    FormatPatterns->hide();
    // Filled before the signal is connected: the first item added to an empty combo box becomes
    // current, and that would already call cmbFormatsChange.
    for (const char* name : kFormatNames)
        cmbFormats->addItem(QString::fromUtf8(name));
    for (const char* pattern : kFormatPatterns)
        FormatPatterns->addItem(QString::fromUtf8(pattern));
    connect(cmbFormats, &QComboBox::currentIndexChanged, this, &TfrmCopyVerses::cmbFormatsChange);
    txtBefore = Named(new QLineEdit(groupStep4), "txtBefore");
    txtAfter = Named(new QLineEdit(groupStep4), "txtAfter");
    txtChapter = Named(new QLineEdit(groupStep4), "txtChapter");
    cmdFmtBefore = Named(new QToolButton(groupStep4), "cmdFmtBefore");
    cmdFmtAfter = Named(new QToolButton(groupStep4), "cmdFmtAfter");
    cmdFmtChapter = Named(new QToolButton(groupStep4), "cmdFmtChapter");
    lblVerseFormatTip = Named(new QLabel("Allowed placeholders: %b for book name, %c for chapter number, %v for "
                                         "verse number, %t for translation, %n for new line",
                                         groupStep4),
                              "lblVerseFormatTip");
    lblVerseFormatTip->setWordWrap(true);
    auto* g4 = new QGridLayout(groupStep4);
    g4->addWidget(cmbFormats, 0, 0, 1, 3);
    const std::pair<const char*, const char*> rowLabels[] = {
        {"lblBefore", "Before each verse:"}, {"lblAfter", "After each verse:"}, {"lblChapter", "At beginning of chapter:"}};
    QLineEdit* edits[] = {txtBefore, txtAfter, txtChapter};
    QToolButton* buttons[] = {cmdFmtBefore, cmdFmtAfter, cmdFmtChapter};
    // The three arrays run in the same order and row 0 holds the format list. For i = 1, "After
    // each verse:", txtAfter and cmdFmtAfter land together in row 2.
    for (int i = 0; i < 3; ++i) {
        g4->addWidget(Named(new QLabel(QString::fromLatin1(rowLabels[i].second), groupStep4), rowLabels[i].first),
                      i + 1, 0);
        g4->addWidget(edits[i], i + 1, 1);
        g4->addWidget(buttons[i], i + 1, 2);
    }
    g4->addWidget(lblVerseFormatTip, 4, 0, 1, 3);
    steps->addWidget(groupStep4);
    steps->addStretch();

    // textChanged reports setText calls as well as typing. Code that fills several edits in a row
    // must therefore hold m_updating, or TemplateEdited would run on a half-filled set.
    for (QLineEdit* e : {txtHeaderFormat, txtFooterFormat, txtBefore, txtAfter, txtChapter})
        connect(e, &QLineEdit::textChanged, this, &TfrmCopyVerses::TemplateEdited);
    for (QCheckBox* c : {chkHeader, chkFooter})
        connect(c, &QCheckBox::toggled, this, &TfrmCopyVerses::TemplateEdited);
    // Has to follow the creation of the header, footer and verse buttons, since it pairs these
    // pointers with their menus.
    BuildPlaceholderMenus();

    // The preview and the options beside it.
    lblPreview = Named(new QLabel("Preview", this), "lblPreview");
    reader = Named(new RvReader(this), "reader");
    reader->Document().SetStyleSheet(dataMod().CopyBibleStyle());
    cmdAdvOptions = Named(new QPushButton("Advanced options", this), "cmdAdvOptions");
    cmdAdvOptions->setMenu(popupAdvOptions);
    auto* right = new QVBoxLayout;
    right->addWidget(lblPreview);
    right->addWidget(reader, 1);
    auto* adv = new QHBoxLayout;
    adv->addStretch();
    adv->addWidget(cmdAdvOptions);
    right->addLayout(adv);

    lblQuickHelpTitle = Named(new QLabel("<a href=\"#\">Quick help on formatting</a>", this), "lblQuickHelpTitle");
    lblQuickHelpTitle->setTextFormat(Qt::RichText);
    // The "#" target leads nowhere; the label only reports the click, and ShowQuickHelp does the
    // rest.
    connect(lblQuickHelpTitle, &QLabel::linkActivated, this, &TfrmCopyVerses::ShowQuickHelp);
    lblQuickHelp = Named(new QLabel(QString::fromUtf8(kQuickHelp), this), "lblQuickHelp");
    // Stays hidden for good. The label only stores the help text for ShowQuickHelp, where it can
    // be exchanged like any other caption.
    lblQuickHelp->hide();
    cmdCopy = Named(new QPushButton("Co&py", this), "cmdCopy");
    cmdCopyAndClose = Named(new QPushButton("Copy and C&lose", this), "cmdCopyAndClose");
    cmdCancel = Named(new QPushButton("&Cancel", this), "cmdCancel");
    for (QPushButton* b : {cmdCopy, cmdCopyAndClose, cmdCancel}) {
        // Push buttons in a dialog are auto-default, so the focused one would take over the Enter
        // key. With this off, Enter means Copy and Close even while Copy or Cancel has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { cmdCopyClick(b); });
    }
    cmdCopyAndClose->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addLayout(steps, 0);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblQuickHelpTitle);
    bottom->addStretch();
    bottom->addWidget(cmdCopy);
    bottom->addWidget(cmdCopyAndClose);
    bottom->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);
    UpdateRangeControls();
}

// Builds the menu in which each option is its own storage: PrepareDialog loads the spin boxes and
// check marks, MakeJob reads them for a copy and WriteSettings saves them. No separate option
// fields have to be kept in step.
QMenu* TfrmCopyVerses::BuildAdvancedMenu()
{
    auto* menu = Named(new QMenu(this), "popupAdvOptions");
    // Hands back two objects: the spin box as the result, for its value, and the menu action
    // through item, because a row is enabled or disabled by its action. The spin box is named
    // after the label with "Spin" added, for example optFontSizeSpin, so that the two names
    // differ.
    auto addSpin = [this, menu](const char* name, const char* caption, int low, int high, QAction*& item) {
        auto* box = new QWidget(menu);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(24, 2, 8, 2);
        // The label carries the component's name so that a language file translates it.
        row->addWidget(Named(new QLabel(QString::fromLatin1(caption), box), name));
        auto* spin = Named(new QSpinBox(box), (QByteArray(name) + "Spin").constData());
        // Set before the signal is connected, so that moving the value into the range, here from 0
        // up to 4 for the font size, causes no refresh.
        spin->setRange(low, high);
        row->addWidget(spin);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(box);
        menu->addAction(action);
        item = action;
        connect(spin, &QSpinBox::valueChanged, this, &TfrmCopyVerses::RefreshPreview);
        return spin;
    };
    optFontSize = addSpin("optFontSize", "Default verse text Font size:", 4, 120, optFontSizeItem);
    optHeaderFontSize =
        addSpin("optHeaderFontSize", "Header (overall and chapter) relative font size:", -20, 20, optHeaderFontSizeItem);
    optFooterFontSize =
        addSpin("optFooterFontSize", "Numbers and footer relative fonts size:", -20, 20, optFooterFontSizeItem);
    // 10, 1 and -2 are also the values PrepareDialog falls back on when a key is missing; change
    // them in both places. The spin boxes are already connected here, so these calls send
    // valueChanged during construction.
    optFontSize->setValue(10);
    optHeaderFontSize->setValue(1);
    optFooterFontSize->setValue(-2);
    menu->addSeparator();
    auto addCheck = [this, menu](const char* name, const char* caption) {
        QAction* a = Named(menu->addAction(QString::fromLatin1(caption)), name);
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this] {
            if (m_updating)
                return;
            UpdateAdvancedItems();
            RefreshPreview();
        });
        return a;
    };
    cmdBoldNonVerse = addCheck("cmdBoldNonVerse", "Bold text for non-verse elements");
    // Sends toggled while cmdAsTextOnly does not exist yet. The m_updating test in the handler
    // keeps UpdateAdvancedItems from using that pointer too early.
    cmdBoldNonVerse->setChecked(true);
    cmdAsTextOnly = addCheck("cmdAsTextOnly", "Copy as text only (no formatting)");
    cmdRefsOnly = addCheck("cmdRefsOnly", "Copy only verse references");
    cmdNoStep4ForSingleVerses = addCheck("cmdNoStep4ForSingleVerses", "No verse reference ('Step 4') for single verses");
    menu->addSeparator();
    cmdNoStrongs = addCheck("cmdNoStrongs", "Leave out Strong's numbers");
    cmdNoMorph = addCheck("cmdNoMorph", "Leave out morphology");
    // The byte B6 is the paragraph sign in Latin-1, and it comes out right because addCheck
    // converts captions with fromLatin1. Read as UTF-8, a lone B6 would be invalid.
    cmdNoParaMarks = addCheck("cmdNoParaMarks", "Leave out paragraph signs (\xB6)");
    connect(menu, &QMenu::aboutToShow, this, &TfrmCopyVerses::UpdateAdvancedItems);
    return menu;
}

// Only the enabled state changes. Sizes and the bold mark keep their values, are still saved and
// passed to the job, and are back in use as soon as text-only copying is switched off.
void TfrmCopyVerses::UpdateAdvancedItems()
{
    // Sizes and bold mean nothing for a copy without formatting.
    const bool formatted = !cmdAsTextOnly->isChecked();
    for (QAction* a : {optFontSizeItem, optHeaderFontSizeItem, optFooterFontSizeItem, cmdBoldNonVerse})
        a->setEnabled(formatted);
}

// Five buttons share two menus: the verse menu for the three verse edits, and the header menu,
// which adds the range placeholder, for header and footer. A menu entry does not know which button
// opened it, so m_placeholderButton carries that to InsertPlaceholder.
void TfrmCopyVerses::BuildPlaceholderMenus()
{
    popupFormat = Named(new QMenu(this), "popupFormat");
    popupFormatHeader = Named(new QMenu(this), "popupFormatHeader");
    // The connection keeps the bare placeholder pointer until the entry is chosen, so only string
    // literals, which live as long as the program, may be passed.
    auto add = [this](QMenu* menu, const char* name, const char* caption, const char* placeholder) {
        QAction* a = Named(menu->addAction(QString::fromLatin1(caption)), name);
        connect(a, &QAction::triggered, this, [this, placeholder] { InsertPlaceholder(QString::fromLatin1(placeholder)); });
    };
    add(popupFormat, "mnuBook", "Book (%b)", "%b");
    add(popupFormat, "mnuChapter", "Chapter number (%c)", "%c");
    add(popupFormat, "mnuVerse", "Verse number (%v)", "%v");
    add(popupFormat, "mnuTranslation", "Translation (%t)", "%t");
    add(popupFormat, "mnuNewLine", "New line (%n)", "%n");
    add(popupFormatHeader, "mnuHdrRange", "Range (%r)", "%r");
    add(popupFormatHeader, "mnuHdrTranslation", "Translation (%t)", "%t");
    add(popupFormatHeader, "mnuHdrNewLine", "New line (%n)", "%n");
    popupFormatHeader->addSeparator();
    add(popupFormatHeader, "mnuHdrBook", "Starting Book (%b)", "%b");
    add(popupFormatHeader, "mnuHdrChapter", "Starting Chapter number (%c)", "%c");
    add(popupFormatHeader, "mnuHdrVerse", "Starting Verse number (%v)", "%v");
    const std::pair<QToolButton*, QMenu*> buttons[] = {
        {cmdHeaderFormat, popupFormatHeader}, {cmdFooterFormat, popupFormatHeader}, {cmdFmtBefore, popupFormat},
        {cmdFmtAfter, popupFormat},           {cmdFmtChapter, popupFormat}};
    for (const auto& [button, menu] : buttons) {
        button->setText(QStringLiteral("%"));
        connect(button, &QToolButton::clicked, this, [this, button, menu] {
            // Must be set before the menu opens, since popup returns at once and the chosen entry
            // reports back later.
            m_placeholderButton = button;
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        });
    }
}

// Finds the edit that belongs to the button last clicked and does nothing if none matches. The
// insertion replaces selected text and sends textChanged, so TemplateEdited updates the preview
// and the chosen format without further calls.
void TfrmCopyVerses::InsertPlaceholder(const QString& placeholder)
{
    QLineEdit* edit = m_placeholderButton == cmdHeaderFormat   ? txtHeaderFormat
                      : m_placeholderButton == cmdFooterFormat ? txtFooterFormat
                      : m_placeholderButton == cmdFmtBefore    ? txtBefore
                      : m_placeholderButton == cmdFmtAfter     ? txtAfter
                      : m_placeholderButton == cmdFmtChapter   ? txtChapter
                                                               : nullptr;
    if (!edit)
        return;
    edit->insert(placeholder);  // at the caret, which ends up behind it
    edit->setFocus();
}

// Call before each show: it sets the range, loads the saved choices into the controls and fills
// the translation list. It also ends list mode, so SetList must come after it, not before. The
// entries of choices are dereferenced and must not be null.
void TfrmCopyVerses::PrepareDialog(const TBCVR& range, TVolume* bible, const QByteArray& section,
                                   const TVolumes& choices)
{
    // Held while the controls are loaded, so that their signals do not act on a mix of old and new
    // values. It is lowered for cmbFormatsChange and for good before the closing updates.
    m_updating = true;
    m_bible = bible;
    m_choices = choices;
    m_section = section;
    m_list.clear();
    m_listVolumes.clear();
    m_from = m_to = 0;
    // An empty or invalid range leaves both ends at 0, which means that nothing is selected;
    // cmdCopyClick then copies nothing.
    if (range.First != 0 && IsValidBcvr(range)) {
        TBCVR r = range;
        if (r.Last == 0)
            r.Last = r.First;
        ExpandBcvrToVerses(r);
        // Verse indexes count from 1 here, as 0 stands for no selection. The end is never put
        // before the start: indexes 9 and 5 become 9 and 9.
        m_from = std::max(1, BcvToVerseIndex(r.First));
        m_to = std::max(m_from, BcvToVerseIndex(r.Last));
    }

    const int style = ReadConfigInteger("style", kSection, 1);
    if (style >= 0 && style < cmbFormats->count()) {
        cmbFormats->setCurrentIndex(style);
        // cmbFormatsChange returns at once while m_updating is set, so it is lowered for this
        // direct call. The call is needed because the signal was held back, or not sent at all if
        // the index stayed the same.
        m_updating = false;
        cmbFormatsChange();
        m_updating = true;
    }
    // For a style with a pattern, the texts have just been taken from that pattern and the saved
    // ones are ignored. With the built-in lists only style 15, the custom entry, gets here and
    // restores what the user typed.
    if (style >= FormatPatterns->count()) {
        txtBefore->setText(GlobalUtils::UnquoteW(ReadText("before", "%b %c:%v ")));
        txtAfter->setText(GlobalUtils::UnquoteW(ReadText("after", "%n")));
        txtChapter->setText(GlobalUtils::UnquoteW(ReadText("chapter", "")));
    }
    chkHeader->setChecked(ReadConfigBool("header", kSection, false));
    txtHeaderFormat->setText(ReadText("header.pat", "%r (%t)%n"));
    chkFooter->setChecked(ReadConfigBool("footer", kSection, false));
    txtFooterFormat->setText(GlobalUtils::UnquoteW(ReadText("footer.pat", " (%r, %t)")));
    // 3 stands for short book names, the same number that MakeJob puts into the job. Any other
    // stored value clears the box.
    chkAlias->setChecked(ReadConfigInteger("alias", kSection, 3) == 3);
    // A spin box limits what it is given to its range: a stored 200 shows as 120, and a stored 1
    // as 4.
    optFontSize->setValue(ReadConfigInteger("font.size", kSection, 10));
    optHeaderFontSize->setValue(ReadConfigInteger("header.rel.font.size", kSection, 1));
    optFooterFontSize->setValue(ReadConfigInteger("footer.rel.font.size", kSection, -2));
    cmdAsTextOnly->setChecked(ReadConfigBool("astext.only", kSection, false));
    // Read after the format was applied, so the saved choice wins over a pattern that switches
    // references on.
    cmdRefsOnly->setChecked(ReadConfigBool("refs.only", kSection, false));
    cmdBoldNonVerse->setChecked(ReadConfigBool("bold.non.verse", kSection, true));
    cmdNoStep4ForSingleVerses->setChecked(ReadConfigBool("no.step4.for.single.verse", kSection, false));
    cmdNoStrongs->setChecked(ReadConfigBool("no.strongs", kSection, false));
    cmdNoMorph->setChecked(ReadConfigBool("no.morph", kSection, false));
    cmdNoParaMarks->setChecked(ReadConfigBool("no.para.marks", kSection, false));

    cmbVol->clear();
    // Stays -1 if the given Bible is not among the choices. The list then shows no selection,
    // while m_bible still holds that Bible for MakeJob. Positions in cmbVol and m_choices are the
    // same, so both must be filled in step.
    int chosen = -1;
    for (size_t i = 0; i < m_choices.size(); ++i) {
        cmbVol->addItem(m_choices[i]->ShortTitle);
        if (m_choices[i] == bible)
            chosen = int(i);
    }
    // Needed for -1 too, because adding the first item has already made it current.
    cmbVol->setCurrentIndex(chosen);
    Utils::FitDropDownWidth(cmbVol);
    m_updating = false;
    UpdateRangeControls();
    UpdateAdvancedItems();
    // Comes after m_updating is lowered, as it would return at once otherwise. It enables the
    // header and footer edits, refreshes the preview and selects the format that fits the loaded
    // texts.
    TemplateEdited();
}

// Adds a list of ranges to a dialog already set up by PrepareDialog. The list lasts for one show
// only, as hideEvent drops it.
void TfrmCopyVerses::SetList(const TVolumes& volumes, const TBCVRs& list)
{
    m_listVolumes = volumes;
    m_list = list;
    UpdateRangeControls();
    RefreshPreview();
}

void TfrmCopyVerses::cmbFormatsChange()
{
    if (m_updating)
        return;
    const int index = cmbFormats->currentIndex();
    // The custom entry has no pattern, so the three texts stay as they are and serve as a starting
    // point for editing.
    if (index < 0 || index >= FormatPatterns->count()) {
        RefreshPreview();
        return;
    }
    const QStringList pieces = PatternPieces(FormatPatterns->itemText(index));
    // Each setText would otherwise run TemplateEdited with only some of the edits filled, which
    // could select another format in the middle of the change.
    m_updating = true;
    // value() returns an empty string for a piece that is not there. "| " therefore also clears a
    // chapter text left by the format before it.
    txtBefore->setText(pieces.value(0));
    txtAfter->setText(pieces.value(1));
    txtChapter->setText(pieces.value(2));
    if (pieces.size() > 3 && pieces[3].contains(QLatin1String("refsonly=1")))
        cmdRefsOnly->setChecked(true);
    m_updating = false;
    RefreshPreview();
}

// Works in the opposite direction to cmbFormatsChange: from the texts back to the list entry.
// Typing out a predefined format selects it, and any other text selects the custom entry.
void TfrmCopyVerses::TemplateEdited()
{
    if (m_updating)
        return;
    // In list mode MakeJob leaves out header and footer, so their edits are disabled whatever the
    // check boxes say.
    const bool single = !IsListMode();
    for (QWidget* w : std::initializer_list<QWidget*>{lblHeaderFormat, txtHeaderFormat, cmdHeaderFormat})
        w->setEnabled(single && chkHeader->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{lblFooterFormat, txtFooterFormat, cmdFooterFormat})
        w->setEnabled(single && chkFooter->isChecked());
    RefreshPreview();
    // Rebuilds the notation of the patterns so that plain comparison is enough. "%c:%v " and "%n"
    // with no chapter text give "%c:%v |%n", which is item 12, named "13. Verses on a new
    // line...". The first bar is written even if the text after the verse is empty, as in "%b
    // %c:%v; |".
    QString typed = txtBefore->text() + u'|' + txtAfter->text();
    if (!txtChapter->text().isEmpty())
        typed += u'|' + txtChapter->text();
    int match = cmbFormats->count() - 1;  // the custom entry
    for (int i = 0; i < FormatPatterns->count(); ++i)
        if (FormatPatterns->itemText(i) == typed) {
            match = i;
            break;
        }
    // Only the selection should move. Without the guard, cmbFormatsChange would write the texts
    // again and disturb the caret while the user types.
    m_updating = true;
    cmbFormats->setCurrentIndex(match);
    m_updating = false;
}

// Collects the state of all controls into one job and changes nothing in the dialog. In single
// mode the volume may be null and the range may be unset, so the caller has to check before using
// the job.
TVerseCopyJob TfrmCopyVerses::MakeJob() const
{
    TVerseCopyJob job;
    if (IsListMode()) {
        job.Volumes = m_listVolumes;
        job.Ranges = m_list;
        // The verses to copy are in Ranges; Range gets one fixed verse instead of the range of the
        // dialog.
        job.Range = BcvToBcvr(MakeBcv(1, 1, 1));
    } else {
        job.Volumes = {m_bible};
        if (m_from > 0)
            job.Range = VerseIndexesToBcvr(m_from, std::max(m_from, m_to));
        // An unticked box leaves the template as the job was created, while the text stays in the
        // edit for later use.
        if (chkHeader->isChecked())
            job.Templates.Header = txtHeaderFormat->text();
        if (chkFooter->isChecked())
            job.Templates.Footer = txtFooterFormat->text();
    }
    job.BookNameStyle = chkAlias->isChecked() ? 3 : 1;
    job.Templates.BeforeVerse = txtBefore->text();
    job.Templates.AfterVerse = txtAfter->text();
    job.Templates.ChapterStart = txtChapter->text();
    job.SuspendViewer = true;
    job.AsTextOnly = cmdAsTextOnly->isChecked();
    job.Format.FontSize = optFontSize->value();
    job.Format.LargeSizeOffset = optHeaderFontSize->value();
    job.Format.SmallSizeOffset = optFooterFontSize->value();
    job.Format.Bold = cmdBoldNonVerse->isChecked();
    job.Format.ReferencesOnly = cmdRefsOnly->isChecked();
    job.Format.NoStrongs = cmdNoStrongs->isChecked();
    job.Format.NoMorph = cmdNoMorph->isChecked();
    job.Format.NoParaMarks = cmdNoParaMarks->isChecked();
    job.NoStep4ForSingleVerse = cmdNoStep4ForSingleVerses->isChecked();
    job.Section = m_section;
    return job;
}

void TfrmCopyVerses::cmdCopyClick(QPushButton* button)
{
    // Both ends are 0 when there is no selection, and the copy is then skipped. Settings are still
    // written and Copy and Close still closes. The copy must come before accept, because hiding
    // the dialog clears the list that MakeJob needs.
    if (button != cmdCancel && m_from > 0 && m_to > 0) {
        const TVerseCopyJob job = MakeJob();
        if (!job.Volumes.empty() && job.Volumes.front())
            PlaceOnClipboard(job);
    }
    if (button == cmdCancel) {
        reject();  // writes the settings too
        return;
    }
    WriteSettings();
    if (button == cmdCopyAndClose)
        accept();
}

// Escape and the close button of the window end here as well as Cancel, so choices are kept
// however the dialog is left. accept needs no such override, since cmdCopyClick writes the
// settings first.
void TfrmCopyVerses::reject()
{
    WriteSettings();
    QDialog::reject();
}

// Mirror of the reading part of PrepareDialog: keys, number meanings and quoting must match there,
// so change both together. Without a configuration object nothing is saved.
void TfrmCopyVerses::WriteSettings()
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    const QString s = QString::fromLatin1(kSection);
    // The position in the list is saved, not the name. Inserting or reordering formats would give
    // stored choices another meaning.
    ini->WriteInteger(s, "style", cmbFormats->currentIndex());
    ini->WriteBool(s, "header", chkHeader->isChecked());
    ini->WriteBool(s, "footer", chkFooter->isChecked());
    ini->WriteString(s, "header.pat", txtHeaderFormat->text());
    // Quoted so that leading and trailing blanks survive.
    ini->WriteString(s, "footer.pat", Quoted(txtFooterFormat->text()));
    // These three are written for every format but read back only for the custom one, where no
    // pattern can supply them.
    ini->WriteString(s, "before", Quoted(txtBefore->text()));
    ini->WriteString(s, "after", Quoted(txtAfter->text()));
    ini->WriteString(s, "chapter", Quoted(txtChapter->text()));
    ini->WriteInteger(s, "alias", chkAlias->isChecked() ? 3 : 1);
    ini->WriteInteger(s, "font.size", optFontSize->value());
    ini->WriteInteger(s, "header.rel.font.size", optHeaderFontSize->value());
    ini->WriteInteger(s, "footer.rel.font.size", optFooterFontSize->value());
    ini->WriteBool(s, "astext.only", cmdAsTextOnly->isChecked());
    ini->WriteBool(s, "refs.only", cmdRefsOnly->isChecked());
    ini->WriteBool(s, "bold.non.verse", cmdBoldNonVerse->isChecked());
    ini->WriteBool(s, "no.step4.for.single.verse", cmdNoStep4ForSingleVerses->isChecked());
    ini->WriteBool(s, "no.strongs", cmdNoStrongs->isChecked());
    ini->WriteBool(s, "no.morph", cmdNoMorph->isChecked());
    ini->WriteBool(s, "no.para.marks", cmdNoParaMarks->isChecked());
}

// Takes the text from the hidden label rather than from kQuickHelp, so a translated label text is
// what appears.
void TfrmCopyVerses::ShowQuickHelp()
{
    AppMessageBox(lblQuickHelp->text(), MB_OK | MB_ICONINFORMATION, this);
}

void TfrmCopyVerses::showEvent(QShowEvent* event)
{
    LoadFormPos(this, GetConfig(), kSection, false);
    // Measured at each show because a language switch can replace the entries with longer ones.
    Utils::FitDropDownWidth(cmbFormats);
    UpdateRangeControls();
    RefreshPreview();
    QDialog::showEvent(event);
}

void TfrmCopyVerses::hideEvent(QHideEvent* event)
{
    // The next show is in single-range mode unless an entry point sets a list again.
    m_list.clear();
    m_listVolumes.clear();
    // Done at every hide, whichever button closed the dialog, so the next showEvent finds the last
    // position.
    SaveFormPos(this, GetConfig(), kSection);
    QDialog::hideEvent(event);
}

