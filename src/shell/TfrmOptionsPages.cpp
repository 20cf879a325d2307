// The eleven pages of the Bible view options dialog and their controls, named as the
// language file addresses them.
#include "TfrmOptions.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include "TTntMemIniFile.h"
#include "zvCheckListModel.h"
#include "zvColorButton.h"
#include "zvFormUtils.h"
#include "zvSpTbxFontComboBox.h"
#include "zvSettings.h"

namespace {

using FormUtils::MakeLabel;
using FormUtils::MakeOption;

// A row of controls, left-aligned, the last one taking what is left when stretch is set.
QHBoxLayout* Row(QVBoxLayout* page, std::initializer_list<QWidget*> widgets, int indent = 0, bool stretch = false)
{
    // Built without a parent; addLayout below hands it to the page. The widgets must already have
    // the page as their parent, since they are created before the row places them.
    auto* row = new QHBoxLayout;
    if (indent)
        row->addSpacing(indent);
    // The address of the last list element decides which widget gets stretch factor 1. With a
    // single widget and stretch set, that widget takes the full width after the indent.
    for (QWidget* w : widgets)
        row->addWidget(w, stretch && w == *(widgets.end() - 1) ? 1 : 0);
    // Without this filler the controls would spread over the width of the page instead of standing
    // together at the left.
    if (!stretch)
        row->addStretch(1);
    page->addLayout(row);
    return row;
}

// Radio buttons that exclude each other (buttons of one page do not all belong together).
void Group(QWidget* owner, std::initializer_list<QRadioButton*> buttons)
{
    // Radio buttons with the same parent exclude each other by default. On the headings page that
    // would allow one choice among all eight buttons, where three separate choices are meant. The
    // group belongs to the page and does not own its buttons.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons)
        group->addButton(b);
}

QStringList RelativeSizes()
{
    QStringList sizes;
    // Thirty entries from -9 to +20, so the position is the size plus 9: "0" stands at 9 and "+3"
    // at 12. Only positive sizes need a sign added; negative ones bring their own.
    for (int i = -9; i <= 20; ++i)
        sizes << (i > 0 ? QStringLiteral("+%1").arg(i) : QString::number(i));
    return sizes;
}

// One nesting step in pixels. Options that depend on another are set in by one step, and those
// below them by two or three, which gives 20, 40 or 60.
constexpr int Indent = 20;

} // namespace

// Builds a page as a scroll area holding a body widget with a vertical layout, and returns the
// body. Controls take the body as parent and rows go into its layout; the scroll area is what the
// page stack holds.
QWidget* TfrmOptions::NewPage(int page, const char* name)
{
    // Long pages scroll instead of forcing the dialog's size.
    auto* scroll = new QScrollArea(pages);
    scroll->setObjectName(QString::fromLatin1(name));
    // Lets the body follow the width of the view. Otherwise it would keep its own size, and rows
    // with a stretching last control would not use the room.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    // The body gets a name of its own, pgBibleBody for pgBible, so a search for the page's name
    // finds the scroll area and not both.
    body->setObjectName(QString::fromLatin1(name) + QStringLiteral("Body"));
    new QVBoxLayout(body);
    scroll->setWidget(body);
    // The page number is the position in the stack. Qt appends a widget whose index lies past the
    // end, so pages have to be created in ascending order for their numbers to stay valid.
    pages->insertWidget(page, scroll);
    return body;
}

// The default colour is unsigned so that values with the top bit set, such as 0xFF000008, pass
// through without a narrowing error and are converted in one place.
TZvColorButton* TfrmOptions::MakeColor(QWidget* parent, const char* name, unsigned defaultColor)
{
    auto* button = new TZvColorButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetColorDefault(RvColor(defaultColor));
    button->setMinimumWidth(90);
    FormUtils::ShareCustomColors(button);
    return button;
}

// The object name is the handle of the box: most check boxes made here have no field, and other
// methods reach them by name, as FillLookupDictionaries does with chkBDctsBooksAlso. Renaming one
// means changing those lookups too.
QCheckBox* TfrmOptions::MakeCheck(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* TfrmOptions::MakeEdit(QWidget* parent, const char* name, int maxDigits)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A positive digit count makes this a number field; zero or less leaves it open for free text.
    if (maxDigits > 0) {
        edit->setMaxLength(maxDigits);
        // The pattern allows digits alone, so no sign or decimal point can be typed, but it also
        // accepts an empty field. Code that reads the number has to cope with empty text. The
        // length limit comes from setMaxLength, not from the pattern.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setMaximumWidth(60);
    }
    return edit;
}

QComboBox* TfrmOptions::MakeCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // Several boxes are created empty and filled later, so the width has to follow the contents.
    // Their creators add a minimum width, which keeps them usable while the list is short or
    // empty.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// The model comes back through a reference to the pointer, so the caller passes the field that is
// to hold it. The fill methods use that field, which is why the page must exist before they run.
QListView* TfrmOptions::MakeCheckList(QWidget* parent, const char* name, TCheckListModel*& model, bool movable)
{
    auto* view = new QListView(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Owned by the view and destroyed with it; the pointer stored in the dialog is for access
    // only.
    model = new TCheckListModel(view);
    model->SetMovable(movable);
    view->setModel(model);
    view->setMinimumHeight(110);
    // Reordering needs both halves: the model has to permit moves and the view has to start and
    // accept drags. The move action makes a dropped row leave its old place instead of being
    // copied.
    if (movable) {
        view->setDragDropMode(QAbstractItemView::InternalMove);
        view->setDefaultDropAction(Qt::MoveAction);
    }
    return view;
}

// Creates the pages in stack order and then finishes their layouts. Controls exist after this
// call, but lists that depend on modules or Bibles are still empty and the fill methods have to
// follow.
void TfrmOptions::CreatePages()
{
    CreateBiblePage();
    CreateParallelPage();
    CreateHeadingsPage();
    CreateStrongsPage();
    CreateMorphPage();
    CreateXrefsPage();
    CreateCmtLinksPage();
    CreateInlineCmtsPage();
    CreateDctsPage();
    CreateLookupOptionsPage();
    CreateGeneralPage();
    // The final stretch pushes the rows to the top of a page taller than its contents. It has to
    // come last in each layout, so it is added after all pages are built. The casts rely on the
    // structure NewPage gives, so a stack widget built differently would break them.
    for (int i = 0; i < pages->count(); ++i)
        static_cast<QVBoxLayout*>(static_cast<QScrollArea*>(pages->widget(i))->widget()->layout())->addStretch(1);
}

void TfrmOptions::CreateBiblePage()
{
    QWidget* p = NewPage(pgBible, "pgBible");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    auto* grid = new QGridLayout;
    // One row of the table makes one label and one colour button. The values are positional, so a
    // new field needs a value at the same place in all rows.
    const struct {
        const char* label;
        const char* text;
        const char* button;
        unsigned color;
    } colours[] = {
        {"lblHeaderColor", "Header and verse numbers color:", "clrHeader", 0x000080},
        {"lblLinkColor", "Default link color:", "clrLink", 0x008000},
        {"lblHoverColor", "Default links hover color:", "clrHover", 0x800080},
        {"lblDefFontColor", "Default font color:", "clrDefFont", 0xFF000008},
        {"lblDefBackColor", "Default background color:", "clrDefBack", 0xFF000005},
        {"lblActiveVerseColor", "Current verse highlighting color:", "clrActiveVerse", 0x878987},
    };
    int r = 0;
    for (const auto& c : colours) {
        grid->addWidget(MakeLabel(p, c.label, QString::fromLatin1(c.text)), r, 0);
        // The row number is raised here and not at the label above, so both land in the same grid
        // row.
        grid->addWidget(MakeColor(p, c.button, c.color), r++, 1, Qt::AlignLeft);
    }
    // The third column is empty and takes the spare width, which keeps the colour buttons next to
    // their labels.
    grid->setColumnStretch(2, 1);
    v->addLayout(grid);

    // Created as its own class instead of through MakeCombo, so the name and the minimum width are
    // set by hand.
    cmbBDefFont = new TSpTbxFontComboBox(p);
    cmbBDefFont->setObjectName(QStringLiteral("cmbBDefFont"));
    cmbBDefFont->setMinimumWidth(200);
    Row(v, {MakeLabel(p, "lblBDefFont", QStringLiteral("Default Bible text font:")), cmbBDefFont});
    cmbBOthersFont = new TSpTbxFontComboBox(p);
    cmbBOthersFont->setObjectName(QStringLiteral("cmbBOthersFont"));
    cmbBOthersFont->setMinimumWidth(200);
    Row(v, {MakeCheck(p, "chkBOthersFont",
                      QStringLiteral("Use different font for non-Biblical text elements in Bible view:")),
            cmbBOthersFont});
    Row(v, {MakeCheck(p, "chkBHeaderFooter",
                      QStringLiteral("Show header and footer (chapter number links and links at the bottom)"))});
    Row(v, {MakeCheck(p, "chkThickUnderline", QStringLiteral("Use thick underline for Bible view user highlighting"))});
    Row(v, {MakeCheck(p, "chkBWOJ", QStringLiteral("Show words of Jesus in different color:")),
            MakeColor(p, "clrBWOJ", 0x0000FF)});
    Row(v, {MakeCheck(p, "chkBAdded", QStringLiteral("Display words added by translator with different style"))});
    // Indented together with the brackets option and the colour below, as details of how added
    // words look. Italic and brackets are check boxes and not radio buttons, so both can be on at
    // once.
    Row(v, {MakeCheck(p, "chkBAddedItalic", QStringLiteral("render words added by translator using italic style"))},
        Indent);
    Row(v, {MakeCheck(p, "chkBAddedBrackets",
                      QStringLiteral("render words added by translator within square brackets"))},
        Indent);
    Row(v, {MakeLabel(p, "lblBAddedColor", QStringLiteral("Text color for added words:")),
            MakeColor(p, "clrBAdded", 0x7F7F7F)},
        Indent);
    Row(v, {MakeCheck(p, "chkBOTQuotes", QStringLiteral("Display Old Testament quotes in bold"))});
    Row(v, {MakeLabel(p, "lblBOTQuotes", QStringLiteral("Text color for Old Testament quotes:")),
            MakeColor(p, "clrBOTQuotes", 0x000000)},
        Indent);

    // The background row is placed by hand: after translation the button fits its caption
    // and the path label follows it, kept inside the page.
    auto* background = new QWidget(p);
    background->setObjectName(QStringLiteral("pnlBackground"));
    // A widget without a layout has no size of its own to report, so the page layout could squeeze
    // it to nothing. The button ends at 2 + 25 = 27, inside these 30 pixels.
    background->setMinimumHeight(30);
    cmdBackgroundImage = new QToolButton(background);
    cmdBackgroundImage->setObjectName(QStringLiteral("cmdBackgroundImage"));
    cmdBackgroundImage->setText(QStringLiteral("Reader's background image"));
    // A click opens the menu at once; the button has no action of its own.
    cmdBackgroundImage->setPopupMode(QToolButton::InstantPopup);
    cmdBackgroundImage->setGeometry(0, 2, 180, 25);
    lblBackgroundImagePathVisible = MakeLabel(background, "lblBackgroundImagePathVisible", QString());
    // Starting geometry only: the button ends at 180 and the label begins 10 pixels later.
    // LayOutBackgroundRow places the row again when its texts change, as after a picture is
    // selected.
    lblBackgroundImagePathVisible->setGeometry(190, 6, 300, 20);
    // Never shown: this label stores the caption for "no image" as a named control, so its text
    // can be translated. The visible path label copies it when the picture is removed.
    lblBackgroundImagePath = MakeLabel(p, "lblBackgroundImagePath", QStringLiteral("[no background image]"));
    lblBackgroundImagePath->hide();
    mnuBackground = new QMenu(cmdBackgroundImage);
    mnuBackground->setObjectName(QStringLiteral("mnuBackground"));
    // A plain menu entry could be clicked, so the heading of the placement choices is a label
    // wrapped in a widget action. The action takes ownership of the label once it is set as the
    // default widget.
    auto* placementLabel = new QWidgetAction(mnuBackground);
    placementLabel->setObjectName(QStringLiteral("lblBackgroundPlacement"));
    // The label has a name apart from that of its action, because the text shown belongs to the
    // label and not to the action.
    auto* placementText = MakeLabel(mnuBackground, "lblBackgroundPlacementText",
                                    QStringLiteral("Background image placement"), false, true);
    placementText->setContentsMargins(6, 3, 6, 3);
    placementLabel->setDefaultWidget(placementText);
    cmdBackgroundSelect = mnuBackground->addAction(QStringLiteral("Select..."));
    cmdBackgroundSelect->setObjectName(QStringLiteral("cmdBackgroundSelect"));
    mnuBackground->addSeparator();
    mnuBackground->addAction(placementLabel);
    auto* placement = new QActionGroup(mnuBackground);
    // At most one entry is checked, and clicking the checked one clears it. Code that reads the
    // placement therefore has to allow for none being chosen.
    placement->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Takes the action pointer by reference, so each call fills the field passed to it. Select is
    // left out of the group because it opens a dialog and is not a state.
    auto item = [&](QAction*& action, const char* name, const char* text) {
        action = mnuBackground->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        placement->addAction(action);
    };
    item(cmdBackgroundCentered, "cmdBackgroundCentered", "Centered");
    item(cmdBackgroundStretched, "cmdBackgroundStretched", "Stretched");
    item(cmdBackgroundTiled, "cmdBackgroundTiled", "Tiled");
    // Removal belongs to the same group as the placements, so choosing it clears them, and
    // choosing a placement clears it. SelectBackgroundPicture depends on this when it switches to
    // tiling.
    item(cmdBackgroundRemove, "cmdBackgroundRemove", "No image (remove)");
    cmdBackgroundImage->setMenu(mnuBackground);
    // Measured each time the menu opens, because the font of the button may have changed since the
    // page was built.
    connect(mnuBackground, &QMenu::aboutToShow, this, [placementText, this] {
        // The label item as high as its caption in the button's font, plus 6.
        placementText->setFixedHeight(cmdBackgroundImage->fontMetrics().height() + 6);
    });
    connect(cmdBackgroundSelect, &QAction::triggered, this, &TfrmOptions::SelectBackgroundPicture);
    // The triggered signal comes from a click and not from setChecked, so checking this entry in
    // code leaves the path text alone. The remembered folder is kept too, so the next selection
    // starts where the last picture was found.
    connect(cmdBackgroundRemove, &QAction::triggered, this,
            [this] { lblBackgroundImagePathVisible->setText(lblBackgroundImagePath->text()); });
    v->addWidget(background);
}

void TfrmOptions::CreateParallelPage()
{
    QWidget* p = NewPage(pgBibleParallel, "pgBibleParallel");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBUserHighlighting", QStringLiteral("Show user formatting/highlighting on Bible text"))});
    Row(v, {MakeCheck(p, "chkBMWheelMovesVerse",
                      QStringLiteral("Mouse wheel move to previous and next verse (instead of scrolling the view)"))});
    Row(v, {MakeCheck(p, "chkBVerseInView", QStringLiteral("Bring selected/current verse into view"))});
    // The three ways to bring a verse into view are created first, then grouped, then placed.
    // Placement could not come earlier, since the rows need the finished buttons.
    QRadioButton* center = MakeOption(p, "optBVerseCenter",
                                      QStringLiteral("bring selected verse in the center of screen (vertically)"));
    QRadioButton* top = MakeOption(p, "optBVerseTop", QStringLiteral("bring selected verse at the top of screen (vertically)"));
    QRadioButton* inView = MakeOption(p, "optBVerseInView",
                                      QStringLiteral("bring selected verse in view with minimum scrolling (up or down)"));
    Group(p, {center, top, inView});
    for (QRadioButton* b : {center, top, inView})
        Row(v, {b}, Indent);
    Row(v, {MakeCheck(p, "chkGrabNoHighlight", QStringLiteral("When in 'Grab' mode, do not highlight the current verse"))});
    Row(v, {MakeLabel(p, "lblBParLayout", QStringLiteral("Compare view shows the translations:"))});
    QRadioButton* rows = MakeOption(p, "optBParVer", QStringLiteral("in rows, one verse below the other, for each translation"));
    QRadioButton* cols = MakeOption(p, "optBParHor",
                                    QStringLiteral("in columns, one verse beside the other, for each translation"));
    // A second group on the same page. Without it, choosing rows or columns would clear the choice
    // of where the selected verse goes.
    Group(p, {rows, cols});
    Row(v, {rows}, Indent);
    Row(v, {cols}, Indent);
    // This option and the two after it are independent check boxes, so they stand at the page's
    // left edge and not below either layout choice.
    Row(v, {MakeCheck(p, "chkBParHeader", QStringLiteral("Show floating header in Compare View "))});
    Row(v, {MakeCheck(p, "chkBParAltClr", QStringLiteral("Use alternate color every second line:")),
            MakeColor(p, "clrBParAlt", 0xDAFCFA)});
    Row(v, {MakeCheck(p, "chkBParHideVol",
                      QStringLiteral("Hide Bible modules that do not contain the chapter currently visible"))});
}

void TfrmOptions::CreateHeadingsPage()
{
    QWidget* p = NewPage(pgBibleHeadings, "pgBibleHeadings");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    QRadioButton* para = MakeOption(p, "optBParagraphMode", QStringLiteral("group verses into paragraphs (paragraph mode)"));
    QRadioButton* normal = MakeOption(
        p, "optBNormalMode", QStringLiteral("display each verse in a separate line, with the verse number in front"));
    // Paragraph mode and one verse per line are alternatives of their own, separate from the two
    // groups of three made in the loop below.
    Group(p, {para, normal});
    Row(v, {para});
    Row(v, {normal});
    // Headings, then paragraphs: the same controls with their own names.
    const struct {
        // The names in a row are object names and have to match the ones used elsewhere. A field
        // added here needs a value at the same position in both rows.
        const char* check;
        const char* checkText;
        const char* label;
        const char* no;
        const char* noText;
        const char* from;
        const char* fromText;
        const char* always;
        const char* alwaysText;
        const char* list;
        const char* para;
        const char* paraText;
    } groups[] = {
        {"chkBHeadings", "Show passage headings", "lblBHeadingsAlternate", "optBHeadingsNo",
         "Don't show headings if the Bible module does not have headings of it's own", "optBHeadingsFrom",
         "If the module does not have passage headings, then use \"Alternate headings\":", "optBHeadingsAlways",
         "Always use \"Alternate headings\":", "cmbBHeadingsFrom", "chkBHeadingsPara",
         "Show passage headings only in paragraph mode"},
        {"chkBParas", "Show translator's paragraphs (line breaks)", "lblBParasAlternate", "optBParasNo",
         "Don't show paragraphs if the Bible module does not have paragraphs of it's own", "optBParasFrom",
         "If the module does not have paragraphs, then use \"Alternate paragraphs\":", "optBParasAlways",
         "Always use \"Alternate paragraphs\":", "cmbBParasFrom", "chkBParasPara", "Display them only in paragraph mode"},
    };
    // Taken by reference, which the comparisons with groups[0] need: a copy would have another
    // address, and both passes would then be treated as paragraphs.
    for (const auto& g : groups) {
        Row(v, {MakeCheck(p, g.check, QString::fromLatin1(g.checkText))});
        QRadioButton* no = MakeOption(p, g.no, QString::fromLatin1(g.noText));
        QRadioButton* from = MakeOption(p, g.from, QString::fromLatin1(g.fromText));
        QRadioButton* always = MakeOption(p, g.always, QString::fromLatin1(g.alwaysText));
        // Three answers to one question: no alternate source, an alternate when the Bible has
        // none, or always the alternate. The list of sources follows them, set in one step
        // further.
        Group(p, {no, from, always});
        Row(v, {no}, Indent);
        Row(v, {from}, Indent);
        Row(v, {always}, Indent);
        QComboBox* list = MakeCombo(p, g.list);
        list->setMinimumWidth(220);
        Row(v, {MakeLabel(p, g.label, &g == &groups[0] ? QStringLiteral("Alternate headings:")
                                                     : QStringLiteral("Alternate paragraphs:")),
                list},
            Indent * 2);
        Row(v, {MakeCheck(p, g.para, QString::fromLatin1(g.paraText))}, Indent);
        // Headings have a colour and paragraph breaks have nothing to colour, so the second pass
        // leaves this row out.
        if (&g == &groups[0])
            Row(v, {MakeLabel(p, "lblBHeadingsColor", QStringLiteral("Color:")), MakeColor(p, "clrBHeadings", 0x854607)},
                Indent);
    }
    // Both passes use the same local pointer, so the fields are looked up by name afterwards. The
    // names must match the table above; a mismatch would leave a null field, which
    // FillAlternateSources uses without a test.
    cmbBHeadingsFrom = static_cast<QComboBox*>(p->findChild<QComboBox*>(QStringLiteral("cmbBHeadingsFrom")));
    cmbBParasFrom = static_cast<QComboBox*>(p->findChild<QComboBox*>(QStringLiteral("cmbBParasFrom")));
}

void TfrmOptions::CreateStrongsPage()
{
    QWidget* p = NewPage(pgBibleStrongMorph, "pgBibleStrongMorph");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBStrongs", QStringLiteral("Show Strong's numbers"))});
    // Starts empty. FillDictionaryChoice lists the installed Strong's dictionaries and selects the
    // stored one; the minimum width keeps the box readable until then.
    cmbBStrongsDct = MakeCombo(p, "cmbBStrongsDct");
    cmbBStrongsDct->setMinimumWidth(220);
    Row(v, {MakeLabel(p, "lblBStrongsDct", QStringLiteral("Strong's dictionary:")), cmbBStrongsDct}, Indent);
    lblBStrongMorphAdvanced = MakeLabel(
        p, "lblBStrongMorphAdvanced",
        QStringLiteral("Set separate Strong's and Morphology dictionaries..."));
    Row(v, {lblBStrongMorphAdvanced}, Indent);
    // Colour and relative size share a row. The size list starts at -9, so its first entry is not
    // the neutral size; that one stands at position 9.
    Row(v, {MakeLabel(p, "lblBStrongsColor", QStringLiteral("Color of text for Strong's numbers:")),
            MakeColor(p, "clrBStrongs", 0x008000), MakeLabel(p, "lblBStrongsFontSize", QStringLiteral("Relative font size:")),
            MakeCombo(p, "cmbBStrongsFontSize", RelativeSizes())},
        Indent);
    Row(v, {MakeCheck(p, "chkBStrongsCTRL",
                      QStringLiteral("Show Strong's definitions on a popup window only when CTRL is pressed"))},
        Indent);
    Row(v, {MakeCheck(p, "chkBStrongsInstead", QStringLiteral("Instead of showing the Strong's number, show:"))}, Indent);
    QRadioButton* text = MakeOption(p, "optBStrongsInsteadText", QStringLiteral("the following letter/text:"));
    QRadioButton* orig = MakeOption(p, "optBStrongsInsteadOrig",
                                    QStringLiteral("original word (only if supported by Strong's dictionary module)"));
    // The two replacements for the number are grouped with each other only and sit under the check
    // box that turns replacing on.
    Group(p, {text, orig});
    // A text field with no digit limit, since the replacement can be a letter or a word. The width
    // set here stands in for the one MakeEdit gives to number fields.
    QLineEdit* letter = MakeEdit(p, "txtBStrongsInstead");
    letter->setMaximumWidth(80);
    Row(v, {text, letter}, Indent * 2);
    Row(v, {orig}, Indent * 2);
    // Set in three steps because it refines the original-word choice above, which is itself a
    // detail of replacing the number.
    Row(v, {MakeCheck(p, "chkUseOrigFont", QStringLiteral("Use Greek/Hebrew font for original word"))}, Indent * 3);
    auto* popup = MakeCheck(p, "chkBStrongWordPopup",
                            QStringLiteral("Show no link, just show in a popup the Strong's entry when mouse hovers over "
                                           "each word (if supported by module, else standard options apply) - SHIFT+S to "
                                           "toggle"));
    // The caption is very long, so the box gets the full width of the row instead of sharing it
    // with a filler at the right.
    Row(v, {popup}, Indent, true);
}

void TfrmOptions::CreateMorphPage()
{
    QWidget* p = NewPage(pgBibleMorph, "pgBibleMorph");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBMorph", QStringLiteral("Show morphology codes"))});
    // The counterpart of the Strong's box and filled by the same method, FillDictionaryChoice,
    // with its strongs argument false.
    cmbBMorphDct = MakeCombo(p, "cmbBMorphDct");
    cmbBMorphDct->setMinimumWidth(220);
    Row(v, {MakeLabel(p, "lblBMorphDct", QStringLiteral("Morphology dictionary:")), cmbBMorphDct}, Indent);
    lblBStrongMorphAdvanced2 = MakeLabel(p, "lblBStrongMorphAdvanced2", QString());
    Row(v, {lblBStrongMorphAdvanced2}, Indent);
    Row(v, {MakeLabel(p, "lblBMorphColor", QStringLiteral("Color of text for morphology codes:")),
            MakeColor(p, "clrBMorph", 0xFF0000), MakeLabel(p, "lblBMorphFontSize", QStringLiteral("Relative font size:")),
            MakeCombo(p, "cmbBMorphFontSize", RelativeSizes())},
        Indent);
    Row(v, {MakeCheck(p, "chkBMorphCTRL",
                      QStringLiteral("Show morphological  code descriptions on a popup window only when CTRL is pressed"))},
        Indent);
    // Created before its row so that it can be narrowed first. Unlike Strong's numbers, codes have
    // a single kind of replacement, so no radio buttons are needed and the field follows the check
    // box directly.
    QLineEdit* text = MakeEdit(p, "txtBMorphInstead");
    text->setMaximumWidth(80);
    Row(v, {MakeCheck(p, "chkBMorphInstead", QStringLiteral("Instead of showing morphological codes, show the following:")),
            text},
        Indent);
    auto* popup = MakeCheck(p, "chkBMorphWordPopup",
                            QStringLiteral("Show no link, just show in a popup the morphological data when mouse hovers "
                                           "over each word (if supported by module, else standard fall back to other "
                                           "options) - SHIFT+M to toggle"));
    Row(v, {popup}, Indent, true);
}

void TfrmOptions::CreateXrefsPage()
{
    QWidget* p = NewPage(pgBibleXRefsFootnotes, "pgBibleXRefsFootnotes");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBFootnotes", QStringLiteral("Show translator's footnotes/inline notes"))});
    // The position identifies the choice: 0 is links, 1 inline, 2 after each verse, 3 after it on
    // a new line and 4 the end of the chapter. Inserting an entry in the middle would shift the
    // ones behind it.
    Row(v, {MakeLabel(p, "lblBFootnotesPos", QStringLiteral("Position:")),
            MakeCombo(p, "cmbBFootnotes",
                      {QStringLiteral("As links (when mouse moves over the links, the note appears)"),
                       QStringLiteral("Inline with the text"), QStringLiteral("After each verse"),
                       QStringLiteral("After each verse in a new line"), QStringLiteral("At the end of the chapter")})},
        Indent);
    Row(v, {MakeLabel(p, "lblBFootnotesColor", QStringLiteral("Text color for footnotes:")),
            MakeColor(p, "clrBFootnotes", 0x4080FF)},
        Indent);
    Row(v, {MakeCheck(p, "chkBXrefs", QStringLiteral("Show cross-references"))});
    // Four positions: 0 and 1 place links inside the verse, 2 and 3 put the references at its end,
    // with and without an index. As with footnotes, the order of the entries carries the meaning.
    Row(v, {MakeLabel(p, "lblBXrefsPos", QStringLiteral("Position:")),
            MakeCombo(p, "cmbBXRefs",
                      {QStringLiteral("As links with a \"star\" (\"*\"), inline the verse (if supported by module)"),
                       QStringLiteral("As links with the full verse reference, inline the verse (if supported by module)"),
                       QStringLiteral("At the end of each verse (using a numeric index in the verse)"),
                       QStringLiteral("At the end of each verse with no index in the verse")})},
        Indent);
    // Set in below the position list because it concerns the inline link forms, positions 0 and 1,
    // and not the two that list references at the end of a verse.
    Row(v, {MakeCheck(p, "chkBXRefsMerge", QStringLiteral("Merge original cross-references when displaying inline as links"))},
        Indent * 2);
    Row(v, {MakeLabel(p, "lblBXrefsColor", QStringLiteral("Text color for cross-references:")),
            MakeColor(p, "clrBXrefs", 0xFF8000)},
        Indent);
    Row(v, {MakeCheck(p, "chkBXRefsBidi", QStringLiteral("Cross-references are bi-directional "))}, Indent);
    // Free text, because it holds a format and not a number, and placed under the bi-directional
    // option whose back-references it shapes.
    QLineEdit* pattern = MakeEdit(p, "txtBXrefsBackChar");
    pattern->setMaximumWidth(80);
    Row(v, {MakeLabel(p, "lblBXrefsBackChar", QStringLiteral("Format of back-referencing cross-references:")), pattern},
        Indent * 2);
    Row(v, {MakeCheck(p, "chkBXrefsCTRL", QStringLiteral("Show cross-references on a popup window only when CTRL is pressed"))},
        Indent);
    Row(v, {MakeCheck(p, "chkBXrefsOverlay", QStringLiteral("Overlay the following set(s) of cross-references:"))}, Indent);
    QRadioButton* always = MakeOption(p, "optBXrefsOverlayAlways", QStringLiteral("overlay always"));
    QRadioButton* only = MakeOption(p, "optBXrefsOverlayOnly",
                                    QStringLiteral("overlay only if the module does not have xrefs of its own"));
    Group(p, {always, only});
    // Hiding the original references shares the row of "always" because it makes sense just there:
    // with the other choice the overlay appears when the module has no references to hide.
    Row(v, {always, MakeCheck(p, "chkBXrefsHideOriginal", QStringLiteral("hide original xrefs (if any)"))}, Indent * 2);
    Row(v, {only}, Indent * 2);
    Row(v, {MakeLabel(p, "lblXrefsOverlayList", QStringLiteral("Cross-reference sets:"))}, Indent * 2);
    // Rows cannot be dragged; their order is the one FillXrefSets gives, with the user's sets
    // first and then the Bibles that have references. The values carry the "set:" or "bible:"
    // prefix.
    lstBXrefs = MakeCheckList(p, "lstBXrefs", XrefsModel, false);
    cmdOrganizeXrefs = FormUtils::MakeButton(p, "cmdOrganizeXrefs", QStringLiteral("Organize..."));
    Row(v, {lstBXrefs, cmdOrganizeXrefs}, Indent * 2);
    Row(v, {MakeLabel(p, "lblXRefsOverlayTip",
                      QStringLiteral("The checked sets are shown with the Bible text as cross-references."), true)},
        Indent * 2, true);
}

void TfrmOptions::CreateCmtLinksPage()
{
    QWidget* p = NewPage(pgCmtLinks, "pgCmtLinks");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBCmtLinks", QStringLiteral("Show commentary links after each verse"))});
    // Position 0 turns the popup off, 1 opens it on hovering and 2 asks for CTRL as well.
    Row(v, {MakeLabel(p, "lblBCmtLinksPopup", QStringLiteral("Show the commentary text in a popup window:")),
            MakeCombo(p, "cmbBCmtLinksPopup",
                      {QStringLiteral("Never"), QStringLiteral("when the mouse moves over the commentary link"),
                       QStringLiteral("when the mouse moves over the commentary link and CTRL is pressed")})},
        Indent);
    Row(v, {MakeLabel(p, "lblBCmtsLinksColor", QStringLiteral("Color of text for commentary links:")),
            MakeColor(p, "clrBCmtLinks", 0x008080)},
        Indent);
    QRadioButton* all = MakeOption(p, "optBAllCmtLinks", QStringLiteral("Lookup all available commentaries"));
    QRadioButton* given = MakeOption(p, "optBGivenCmtLinks", QStringLiteral("Lookup only specific commentaries"));
    // The list further down holds the commentaries for the second choice. It is filled by
    // FillCommentaries whichever button is on.
    Group(p, {all, given});
    Row(v, {all}, Indent);
    Row(v, {given}, Indent);
    Row(v, {MakeLabel(p, "lblCmtLinksChoose", QStringLiteral("Choose the commentaries (drag them to change their order):"))},
        Indent * 2);
    // Draggable, because the order of the commentaries is part of the setting. Row positions
    // therefore carry meaning, and rebuilding the list puts the rows back in module order.
    lstBCmtLinks = MakeCheckList(p, "lstBCmtLinks", CmtLinksModel, true);
    Row(v, {lstBCmtLinks}, Indent * 2, true);
}

void TfrmOptions::CreateInlineCmtsPage()
{
    // This page has its own commentary list and model, apart from those of the commentary links
    // page, so the two features can use different commentaries.
    QWidget* p = NewPage(pgBibleCmts, "pgBibleCmts");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBCmts", QStringLiteral("Show inline commentaries"))});
    QRadioButton* after = MakeOption(p, "optBCmtsAfter", QStringLiteral("After each verse"));
    QRadioButton* beside = MakeOption(p, "optBCmtsBeside", QStringLiteral("at the right of each verse (table)"));
    Group(p, {after, beside});
    Row(v, {after}, Indent);
    // Merging empty cells applies to the table form, so it stands in the row of that choice and
    // not on a line of its own.
    Row(v, {beside, MakeCheck(p, "chkBCmtMerge", QStringLiteral("merge empty cells for Bible text"))}, Indent);
    // Two digits limit the indent to 99 pixels; the field can also be left empty.
    Row(v, {MakeLabel(p, "lblBCmtIndent", QStringLiteral("Left and right indent of commentary text (pixels):")),
            MakeEdit(p, "edtBCmtIdent", 2)},
        Indent);
    // The cast is needed because MakeColor takes its default as an unsigned number. These buttons
    // begin with no colour set, unlike most of the others, which name a definite one.
    Row(v, {MakeCheck(p, "chkBCmtBackcolor", QStringLiteral("Use background/alternate color of commentary text:")),
            MakeColor(p, "clrBCmtBack", unsigned(RvColorNone))},
        Indent);
    Row(v, {MakeCheck(p, "chkBCmtsTitle", QStringLiteral("Show title before each entry"))}, Indent);
    Row(v, {MakeLabel(p, "lblBCmtBackcolorTitle", QStringLiteral("Background color of title:")),
            MakeColor(p, "clrBCmtBackTitle", unsigned(RvColorNone)),
            MakeLabel(p, "lblBCmtColorTitle", QStringLiteral("Text color for title:")),
            MakeColor(p, "clrBCmtTitle", unsigned(RvColorNone))},
        Indent * 2);
    QStringList percents;
    // Nine entries in steps of ten. The percentage divided by ten, minus one, gives the position,
    // so 50% stands at 4. In the pattern %1 is replaced and the second percent sign is kept as
    // text.
    for (int i = 10; i <= 90; i += 10)
        percents << QStringLiteral("%1%").arg(i);
    Row(v, {MakeCheck(p, "chkBCmtLighten", QStringLiteral("Lighten color of commentary text:")),
            MakeCombo(p, "cmbBCmtLighten", percents)},
        Indent);
    Row(v, {MakeCheck(p, "chkBCmtsHeader", QStringLiteral("Show floating header "))}, Indent);
    Row(v, {MakeLabel(p, "lblBCmtChooseCmts", QStringLiteral("Choose the commentaries (drag them to change their order):"))},
        Indent);
    // Movable like the list of commentary links and filled by the same method. The notice below
    // tells the user that the order here is the order of display.
    lstBInlineCmts = MakeCheckList(p, "lstBInlineCmts", InlineCmtsModel, true);
    Row(v, {lstBInlineCmts}, Indent, true);
    Row(v, {MakeLabel(p, "lblBCmtNotice", QStringLiteral("The commentaries are shown in the order of this list."), true)},
        Indent, true);
}

void TfrmOptions::CreateDctsPage()
{
    QWidget* p = NewPage(pgBibleDcts, "pgBibleDcts");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeCheck(p, "chkBDcts", QStringLiteral("Lookup words in dictionaries as mouse moves over Bible viewer"))});
    QRadioButton* same = MakeOption(p, "optBDctsSame", QStringLiteral("Use the same dictionaries set for all Bible modules"));
    QRadioButton* separate = MakeOption(p, "optBDctsSeparate",
                                        QStringLiteral("Use separate dictionaries sets for one or more Bible modules"));
    Group(p, {same, separate});
    Row(v, {same}, Indent);
    Row(v, {separate}, Indent);
    // LoadLookupSets fills this box. Apart from the first entry, each one carries the pointer of
    // its Bible, so the selection leads straight to the matching lookup set.
    cmbBDcts = MakeCombo(p, "cmbBDcts");
    cmbBDcts->setMinimumWidth(220);
    // The label is in no layout and would otherwise show in the corner of the page. LoadLookupSets
    // reads its text when it fills the box, so the entry uses the caption the label has at that
    // moment.
    MakeLabel(p, "lblBDctsAllModules", QStringLiteral("All modules"))->hide();  // the list's first entry
    Row(v, {MakeLabel(p, "lblBDctsModule", QStringLiteral("For this module...")), cmbBDcts,
            MakeLabel(p, "lblBDctsModules", QStringLiteral("...use these dictionaries:"))},
        Indent * 2);
    Row(v, {MakeLabel(p, "lblBDctsLookup", QStringLiteral("Dictionaries to look words up in:"))}, Indent);
    // One list serves all sets: cmbBDctsChange swaps the marks when another Bible is selected, and
    // LookupDictionaryChecked writes them back. The order is fixed, since a set is built from the
    // checked rows from top to bottom.
    lstBDcts = MakeCheckList(p, "lstBDcts", DctsModel, false);
    Row(v, {lstBDcts}, Indent, true);
    // Widens the list above to other kinds of modules. FillLookupDictionaries reads the state of
    // this box by its name.
    Row(v, {MakeCheck(p, "chkBDctsBooksAlso", QStringLiteral("Show non-dictionaries also"))}, Indent);
    Row(v, {MakeCheck(p, "chkBDctsUseLemma", QStringLiteral("Look up the word's lemma instead of the word when the module gives one"))},
        Indent);
    Row(v, {MakeCheck(p, "chkBDctsCtrl", QStringLiteral("Show definitions only when CTRL is pressed"))}, Indent);
    Row(v, {MakeCheck(p, "chkBDctsAll",
                      QStringLiteral("If more than one dictionaries match, show all of them, not just the first one"))},
        Indent);
    Row(v, {MakeLabel(p, "lblBDctsNotice",
                      QStringLiteral("The popup delay is set under \"General options\"."), true)},
        Indent, true);
}

void TfrmOptions::CreateLookupOptionsPage()
{
    QWidget* p = NewPage(pgLookupOptions, "pgLookupOptions");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    Row(v, {MakeLabel(p, "lblLU", QStringLiteral("When a word is clicked, look up (in this order):"))});
    // Drag and drop stays off although the order matters here. The two buttons do the moving
    // through MoveLookupSource, which also carries the selection along and updates which button
    // can be used.
    lstLU = MakeCheckList(p, "lstLU", LookupOrderModel, false);
    cmdLUUp = FormUtils::MakeButton(p, "cmdLUUp", QStringLiteral("Move up"));
    cmdLUDown = FormUtils::MakeButton(p, "cmdLUDown", QStringLiteral("Move down"));
    // Row accepts widgets and not layouts, so the column of buttons needs a widget around it.
    auto* buttons = new QWidget(p);
    auto* b = new QVBoxLayout(buttons);
    // Removes the default margins, so the upper button lines up with the top edge of the list.
    b->setContentsMargins(0, 0, 0, 0);
    b->addWidget(cmdLUUp);
    b->addWidget(cmdLUDown);
    // Keeps the buttons together at the top when the list is taller than both of them.
    b->addStretch(1);
    Row(v, {lstLU, buttons}, Indent);
    // These labels store the row captions as named controls and are not shown themselves.
    // LoadLookupOptions finds them by name and copies their text, so a renamed label has to be
    // changed in its table too, where the position decides the source number.
    for (const auto& [name, text] : {std::pair{"lblLUStrong", "the Strong's number, if exists"},
                                     std::pair{"lblLUMorph", "the Morphology tag, if exists"},
                                     std::pair{"lblLULemma", "the associated Lemma, if exists"},
                                     std::pair{"lblLUWord", "the actual word being clicked on"}})
        MakeLabel(p, name, QString::fromLatin1(text))->hide();
    // The ampersand marks the letter after it as the keyboard shortcut and is not displayed.
    Row(v, {MakeCheck(p, "chkLUAll", QStringLiteral("Perform the lookup on &all checked items (don't stop at the first one)"))});
    // The limits are not tested here: MoveLookupSource ignores a step past either end, so a click
    // at the edge of the list does no harm.
    connect(cmdLUUp, &QPushButton::clicked, this, [this] { MoveLookupSource(-1); });
    connect(cmdLUDown, &QPushButton::clicked, this, [this] { MoveLookupSource(1); });
}

void TfrmOptions::CreateGeneralPage()
{
    QWidget* p = NewPage(pgGeneral, "pgGeneral");
    auto* v = static_cast<QVBoxLayout*>(p->layout());
    // Held in a variable because the tooltip has to be set before the label goes into its row. The
    // notice on the dictionaries page sends the user here for this delay.
    auto* label = MakeLabel(p, "lblBDctsDelay", QStringLiteral("Delay popup with definition (in milliseconds):"));
    label->setToolTip(QStringLiteral("How long the mouse rests on a word before its definition shows"));
    // Three digits allow at most 999 milliseconds, just under a second. The field accepts being
    // empty, so the reader of the value has to handle that case.
    Row(v, {label, MakeEdit(p, "editBDctsDelay", 3)});
}
