/*
 * Builds a toolbar whose commands mark the selected verse text, and keeps each colour button in
 * step with its stored colour. The constructor makes one drop-down per colour kind; each command
 * ends in FormatColor or FormatFlag, which find the selection in the active Bible pane and hand a
 * kind number and a value to ApplyMark. ApplyMark writes to that pane's highlight store and
 * refreshes the panes. Only after it succeeds are the button, the configuration and the recent
 * list updated. While m_suppress is true the formatting commands return at once, so palettes can
 * be set from code without marking text.
 */
#include "zvBibleFmtToolbar.h"
#include <QAction>
#include "zvFormUtils.h"
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include "TBibleHL.h"
#include "TMainReaderForm.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvColorButton.h"
#include "zvColorPalette.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRtfColor.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

const QString General = QStringLiteral("general");
// Stands where a colour would: FormatColor passes it alone for every "None" choice, and MarkValue
// puts it in for clNone.
const QByteArray NoValue = QByteArrayLiteral("_tag_no_value_");

// The fixed facts of one colour kind, from which CreateDropDown takes its object names, texts,
// configuration key and starting colour.
struct TKindInfo {
    const char* Name;     // the drop-down's item name (cmdFmtBackColor ...)
    const char* Action;   // its action
    const char* Palette;  // clrPalBackColor ...
    const char* Key;      // general/<key> and the recent list's name
    TColor Default;
    const char* Caption;
    const char* Hint;
    const char* Sign;     // the picture's letter
};

// Indexed directly by TKind, so the rows must stay in the order of that enum. A new kind needs its
// row at the same position, and MarkValue, MarkKind and ButtonIcon must know it too, since their
// last branches take whatever is left.
const TKindInfo Kinds[TBibleFmtToolbar::KindCount] = {
    {"BackColor", "actFmtBackColor", "clrPalBackColor", "fmt.backclr", 0xFFFF, "Highlight",
     "Set background color of selected text", "ab"},
    {"ForeColor", "actFmtForeColor", "clrPalForeColor", "fmt.foreclr", 255, "Text color",
     "Set foreground color of selected text", "A"},
    {"Underline", "actFmtUnderline", "clrPalUnderline", "fmt.uclr", 0, "Underline", "Underline selected text",
     "U"},
    {"UnderlineDashed", "actFmtUnderlineDashed", "clrPalUnderlineDashed", "fmt.udashedclr", 0,
     "Dashed underline", "Underline selected text with a dashed line", "U"},
    {"UnderlineDotted", "actFmtUnderlineDotted", "clrPalUnderlineDotted", "fmt.udottedclr", 0,
     "Dotted underline", "Underline selected text with a dotted line", "U"},
};

// The object name is set apart from the caption, and an empty hint leaves the tool tip and status
// tip as Qt makes them.
QAction* NamedAction(QObject* owner, const QString& name, const QString& caption, const QString& hint = {})
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    return a;
}

// A disabled action serves as a heading: it shows its text between the menu's entries but cannot
// be chosen.
QAction* MenuLabel(QMenu* menu, const QString& name, const QString& text)
{
    QAction* label = NamedAction(menu, name, text);
    label->setEnabled(false);
    menu->addAction(label);
    return label;
}

// Without a configuration the default is returned, so a button still gets a colour; WriteColor
// then simply stores nothing.
int ReadColor(const char* key, TColor def)
{
    TTntMemIniFile* ini = GetConfig();
    return ini ? ini->ReadInteger(General, QString::fromLatin1(key), def) : def;
}

void WriteColor(const char* key, TColor colour)
{
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteInteger(General, QString::fromLatin1(key), colour);
}

} // namespace

// The line style travels inside the value, because the three underline kinds share one highlight
// kind. Pure red gives "#FF0000" for a background or text colour, "2px solid #FF0000" for
// Underline and "3px dotted #FF0000" for UnderlineDotted.
QByteArray TBibleFmtToolbar::MarkValue(TKind kind, TColor colour)
{
    const QByteArray html = colour == clNone ? NoValue : ColorToHtml(colour);
    switch (kind) {
    case Underline:
        return "2px solid " + html;
    case UnderlineDashed:
        return "2px dashed " + html;
    case UnderlineDotted:
        return "3px dotted " + html;
    default:
        return html;
    }
}

// All three underlines map to 1, so they count as one kind of mark in the store; bold and italic
// use 4 and 5 in FormatFlag.
uint8_t TBibleFmtToolbar::MarkKind(TKind kind)
{
    return kind == BackColor ? 2 : kind == ForeColor ? 3 : 1;
}

// The letter takes the upper 12 rows of a 16 x 16 picture. Background and text colours get a bar
// in the lowest 4 rows, underlines a line in the lowest 2 drawn in their own style.
QIcon TBibleFmtToolbar::ButtonIcon(TKind kind, TColor colour)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = QApplication::font();
    f.setPixelSize(kind == BackColor ? 9 : 11);
    f.setBold(true);
    f.setUnderline(false);
    p.setFont(f);
    p.setPen(QApplication::palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QString::fromLatin1(Kinds[kind].Sign));
    // Black stands in for "no colour" in the underline pictures; the two bar kinds test clNone
    // themselves and draw a frame instead.
    const QColor c = colour == clNone ? QColor(Qt::black) : ToQColor(colour);
    if (kind == BackColor || kind == ForeColor) {
        if (colour == clNone) {
            // No colour: a frame in the shadow colour around the face colour.
            p.fillRect(QRect(0, 12, 16, 4), QApplication::palette().color(QPalette::Button));
            p.setPen(QApplication::palette().color(QPalette::Dark));
            // A one-pixel pen draws the right and bottom edges one pixel beyond the given size, so
            // 15 x 3 outlines exactly the 16 x 4 area filled above.
            p.drawRect(QRect(0, 12, 15, 3));
        } else {
            p.fillRect(QRect(0, 12, 16, 4), c);
        }
    } else if (kind == Underline) {
        p.fillRect(QRect(0, 14, 16, 2), c);
    } else if (kind == UnderlineDashed) {
        // Dashes start at x = 0, 6 and 12, each 5 wide with a gap of 1; the last is cut to 4 by
        // the picture's edge.
        for (int x = 0; x < 16; x += 6)
            p.fillRect(QRect(x, 14, 5, 2), c);
    } else {
        // Five dots of 2 x 2 start at x = 1, 4, 7, 10 and 13, which leaves one empty column at
        // each side.
        for (int i = 0, x = 1; i < 5; ++i, x += 3)
            p.fillRect(QRect(x, 14, 2, 2), c);
    }
    return QIcon(pm);
}

// The order of the calls is the order of the buttons on the bar: toggle, background, text colour,
// bold, italic, then the three underlines.
TBibleFmtToolbar::TBibleFmtToolbar(TMainReaderForm* main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("bibleFmtToolbar"));
    // The palettes' selections are set below: no formatting may run meanwhile.
    m_suppress = true;
    tlbxFmt = new QToolBar(QStringLiteral("Bible text formatting"), main);
    tlbxFmt->setObjectName(QStringLiteral("tlbxFmt"));
    actFmtToggle = NamedAction(main, QStringLiteral("actFmtToggle"), QStringLiteral("Show/hide user highlighting"),
                               QStringLiteral("Show/hide user highlighting of Bible texts"));
    actFmtToggle->setCheckable(true);
    actFmtToggle->setChecked(true);
    // Connected to triggered, which Qt emits for the user's click but not for setChecked. Code
    // that checks the toggle must therefore call actFmtToggleExecute itself when the pane is to
    // follow.
    connect(actFmtToggle, &QAction::triggered, this, [this] { actFmtToggleExecute(true); });
    tlbxFmt->addAction(actFmtToggle);
    tlbxFmt->addSeparator();

    // Must exist before the underline drop-downs are made, as each of them puts this one action in
    // its menu. Passing Underline is enough for all three, because MarkKind gives them the same
    // number.
    actFmtUnderlineNone = NamedAction(main, QStringLiteral("actFmtUnderlineNone"), QStringLiteral("None"));
    connect(actFmtUnderlineNone, &QAction::triggered, this, [this] { FormatColor(Underline, TChoice::None); });
    CreateDropDown(BackColor, "BackColor", QString(), QString());
    CreateDropDown(ForeColor, "ForeColor", QString(), QString());
    actFmtBold = NamedAction(main, QStringLiteral("actFmtBold"), QStringLiteral("Bold"),
                             QStringLiteral("Format as Bold the selected text"));
    actFmtItalic = NamedAction(main, QStringLiteral("actFmtItalic"), QStringLiteral("Italic"),
                               QStringLiteral("Format as Italic the selected text"));
    actFmtBold->setIconText(QStringLiteral("B"));
    actFmtItalic->setIconText(QStringLiteral("I"));
    connect(actFmtBold, &QAction::triggered, this, [this] { FormatFlag(true); });
    connect(actFmtItalic, &QAction::triggered, this, [this] { FormatFlag(false); });
    tlbxFmt->addAction(actFmtBold);
    tlbxFmt->addAction(actFmtItalic);
    tlbxFmt->addSeparator();
    for (TKind k : {Underline, UnderlineDashed, UnderlineDotted})
        CreateDropDown(k, Kinds[k].Name, QString(), QString());
    // From here on palette changes count as the user's choices. UpdateEnabled has to come last
    // because it touches the action of every drop-down as well as bold and italic.
    m_suppress = false;
    UpdateEnabled();
}

// Fills the kind's slot in m_drop, builds its menu from top to bottom, then puts the action on the
// bar and loads the stored colour. The handlers capture the kind and look the slot up again when
// they run.
void TBibleFmtToolbar::CreateDropDown(TKind kind, const char* name, const QString&, const QString&)
{
    const TKindInfo& info = Kinds[kind];
    TDropDown& d = m_drop[size_t(kind)];
    d.Kind = kind;
    d.Key = info.Key;
    const QString suffix = QString::fromLatin1(name);
    d.Action = NamedAction(m_main, QString::fromLatin1(info.Action), QString::fromLatin1(info.Caption),
                           QString::fromLatin1(info.Hint));
    connect(d.Action, &QAction::triggered, this, [this, kind] { FormatColor(kind, TChoice::Button); });

    d.Menu = new QMenu(m_main);
    d.Menu->setObjectName(QStringLiteral("cmdFmt") + suffix + QStringLiteral("Menu"));
    // Background and text colour each need a "None" of their own, since choosing it also resets
    // that kind's button; the underlines share one that leaves the buttons alone.
    if (kind == BackColor || kind == ForeColor) {
        d.NoneItem = NamedAction(m_main, QStringLiteral("actFmt") + suffix + QStringLiteral("None"),
                                 QStringLiteral("None"));
        connect(d.NoneItem, &QAction::triggered, this, [this, kind] { FormatColor(kind, TChoice::None); });
    } else {
        d.NoneItem = actFmtUnderlineNone;
    }
    d.Menu->addAction(d.NoneItem);
    d.Menu->addSeparator();
    MenuLabel(d.Menu, QStringLiteral("lblFmt") + suffix + QStringLiteral("Predefined"),
              QStringLiteral("Predefined colors"));
    d.Palette = new TColorPalette(d.Menu);
    d.Palette->setObjectName(QString::fromLatin1(info.Palette));
    d.Palette->AddToMenu(d.Menu);
    d.Palette->OnChange = [this, kind](TColorPalette*) { FormatColor(kind, TChoice::Palette); };
    d.Menu->addSeparator();
    d.UsedLabel = MenuLabel(d.Menu, QStringLiteral("lblFmt") + suffix + QStringLiteral("Used"),
                            QStringLiteral("Last used colors"));
    d.Used = new TColorPalette(d.Menu);
    d.Used->setObjectName(QString::fromLatin1(info.Palette) + QStringLiteral("Used"));
    d.Used->SetColorSet(TMyColorSet::CreateCustom(QString()));
    // The menu entry that holds the palette is kept so that cmdFmtUnderlinePopup can hide it while
    // there are no recent colours.
    d.UsedItem = d.Used->AddToMenu(d.Menu);
    d.Used->OnChange = [this, kind](TColorPalette*) { FormatColor(kind, TChoice::Recent); };
    d.Menu->addSeparator();
    d.OtherItem = NamedAction(m_main, QStringLiteral("actFmt") + suffix + QStringLiteral("Other"),
                              QStringLiteral("Other color..."));
    connect(d.OtherItem, &QAction::triggered, this, [this, kind] { FormatColor(kind, TChoice::Other); });
    d.Menu->addAction(d.OtherItem);
    d.Menu->addSeparator();
    d.ClearItem = NamedAction(m_main, QStringLiteral("actFmt") + suffix + QStringLiteral("Clear"),
                              QStringLiteral("Clear 'last used colors'..."));
    connect(d.ClearItem, &QAction::triggered, this, [this, kind] { actFmtForeColorClearExecute(kind); });
    d.Menu->addAction(d.ClearItem);
    connect(d.Menu, &QMenu::aboutToShow, this, [this, kind] { cmdFmtUnderlinePopup(kind); });

    // The menu is attached to the action before the toolbar makes a button for it. The button
    // exists only after addAction, which is why it is looked up afterwards.
    d.Action->setMenu(d.Menu);
    tlbxFmt->addAction(d.Action);
    d.Button = qobject_cast<QToolButton*>(tlbxFmt->widgetForAction(d.Action));
    if (d.Button) {
        d.Button->setObjectName(QStringLiteral("cmdFmt") + suffix);
        // Splits the button in two: the main part triggers the action and applies the current
        // colour, the arrow opens the menu.
        d.Button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The stored colour goes to both the palette and the button, so they agree at the start. This
    // relies on the constructor holding m_suppress.
    const TColor colour = ReadColor(info.Key, info.Default);
    d.Palette->SetColor(colour);
    SetButtonColor(d, colour);
}

// Changes the colour, the action's data and the picture together, so that the button applies the
// colour it shows. Saving to the configuration is left to the caller.
void TBibleFmtToolbar::SetButtonColor(TDropDown& d, TColor colour)
{
    d.Color = colour;
    d.Action->setData(colour);
    d.Action->setIcon(ButtonIcon(d.Kind, colour));
}

// With no active Bible pane, or one in another view than vtSingle, the colour, bold and italic
// actions go off. The toggle is not touched here.
void TBibleFmtToolbar::UpdateEnabled()
{
    TfmBibleView* pane = m_main->GetActiveBiblePane();
    const bool on = pane && pane->ViewType() == vtSingle;
    for (TDropDown& d : m_drop)
        d.Action->setEnabled(on);
    actFmtBold->setEnabled(on);
    actFmtItalic->setEnabled(on);
}

// With byUser the toggle's state is pushed into the active pane; without it only the enabled
// states are brought up to date, as when the state has just come from the pane.
void TBibleFmtToolbar::actFmtToggleExecute(bool byUser)
{
    if (byUser)
        if (TfmBibleView* pane = m_main->GetActiveBiblePane())
            pane->SetShowUserFormatting(actFmtToggle->isChecked());
    UpdateEnabled();
}

void TBibleFmtToolbar::ViewChanged(TfmBibleView* sender)
{
    TfmBibleView* pane = m_main->GetActiveBiblePane();
    // A report from a pane in the background must not move the toggle, which shows the active
    // pane's state. The enabled states are renewed in either case.
    if (pane && pane == sender)
        actFmtToggle->setChecked(pane->GetShowUserFormatting());
    actFmtToggleExecute(false);
}

// Returns false for no pane, no selection, no open Bible or store, and for a failed write, which
// it also reports. Callers use the result to leave colours and settings as they were.
bool TBibleFmtToolbar::ApplyMark(uint8_t kind, const QByteArray& value)
{
    // Only what the user selected in the active pane, measured in the Bible it shows.
    TfmBibleView* pane = m_main->GetActiveBiblePane();
    if (!pane)
        return false;
    int verse = 0, start = 0, length = 0;
    if (!pane->GetSelectionSpan(verse, start, length))
        return false;
    TVolume* bible = pane->CurrentVolume();
    TBibleHL* store = pane->BibleHL();
    if (!bible || !store)
        return false;
    try {
        // The selection gives a start and a length while the store takes a start and an end: start
        // 3 with length 4 is passed as 3 and 7.
        bible->SetVerseHighlight(store, verse, start, start + length, value, kind);
    } catch (const std::exception& e) {
        AppMessageBox(TranslateFormat("rc_msg_highlight_failed", {QString::fromUtf8(e.what())}),
                      MB_OK | MB_ICONERROR, m_main);
        return false;
    }
    // Every pane that shows this chapter of this Bible shows the mark; others cost nothing.
    for (TfmBibleView* p : m_main->GetBiblePanes())
        p->RefreshIfSameChapter(pane);
    tlbxFmt->update();
    return true;
}

// "No colour" is not worth recalling and is skipped. Other colours are stored as decimal text
// under the kind's key, in the store of the active pane.
void TBibleFmtToolbar::AddRecent(const TDropDown& d, TColor colour)
{
    if (colour == clNone)
        return;
    if (TfmBibleView* pane = m_main->GetActiveBiblePane())
        if (TBibleHL* store = pane->BibleHL())
            store->AddRecentValue(d.Key, QByteArray::number(colour));
}

// Starts from the palette's colour when it has one. The custom colours are loaded before the
// dialog runs and saved only when it is accepted; on cancel `chosen` is left untouched.
bool TBibleFmtToolbar::RunOtherColor(TDropDown& d, TColor& chosen)
{
    QColorDialog dialog(m_main);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    FormUtils::LoadDialogCustomColors();
    if (d.Palette->Color() != clNone)
        dialog.setCurrentColor(ToQColor(d.Palette->Color()));
    const bool ok = TZvColorButton::RunColorDialog(dialog);
    if (!ok)
        return false;
    FormUtils::SaveDialogCustomColors();
    chosen = FromQColor(dialog.currentColor());
    return true;
}

// Switches the marks on first if they are hidden, so that the user sees the result, then needs a
// selection to go on. In each case the mark is stored before any colour is remembered, so a failed
// write changes neither the button nor the configuration.
void TBibleFmtToolbar::FormatColor(TKind kind, TChoice choice)
{
    if (m_suppress)
        return;
    if (!actFmtToggle->isChecked()) {
        // setChecked does not emit triggered, so the pane is told by the explicit call.
        actFmtToggle->setChecked(true);
        actFmtToggleExecute(true);
    }
    TfmBibleView* pane = m_main->GetActiveBiblePane();
    int verse = 0, start = 0, length = 0;
    if (!pane || !pane->GetSelectionSpan(verse, start, length))
        return;
    TDropDown& d = m_drop[size_t(kind)];
    switch (choice) {
    case TChoice::None:
        if (!ApplyMark(MarkKind(kind), NoValue))
            return;
        // The underline's "None" only removes the mark; its buttons keep their colours.
        if (kind == BackColor || kind == ForeColor) {
            d.Palette->SetColor(clNone);
            WriteColor(d.Key, clNone);
            SetButtonColor(d, clNone);
        }
        return;
    case TChoice::Other: {
        TColor colour = clNone;
        // The order matters: a cancelled dialog stops here before anything is marked, and a failed
        // mark stops before the colour is saved.
        if (!RunOtherColor(d, colour) || !ApplyMark(MarkKind(kind), MarkValue(kind, colour)))
            return;
        d.Palette->SetColor(colour);
        WriteColor(d.Key, colour);
        SetButtonColor(d, colour);
        AddRecent(d, colour);
        return;
    }
    default: {
        // The button applies its own colour, the two palettes the colour just picked in them.
        const TColor colour = choice == TChoice::Button    ? d.Color
                              : choice == TChoice::Palette ? d.Palette->Color()
                                                           : d.Used->Color();
        if (!ApplyMark(MarkKind(kind), MarkValue(kind, colour)))
            return;
        // The background remembers its predefined colour, the others the colour applied.
        WriteColor(d.Key, kind == BackColor ? d.Palette->Color() : colour);
        AddRecent(d, colour);
        SetButtonColor(d, colour);
        return;
    }
    }
}

// Bold and italic carry no value, only their kind number. The selection is checked inside
// ApplyMark, so the marks are switched on even when nothing is selected.
void TBibleFmtToolbar::FormatFlag(bool bold)
{
    if (m_suppress)
        return;
    if (!actFmtToggle->isChecked()) {
        actFmtToggle->setChecked(true);
        actFmtToggleExecute(true);
    }
    ApplyMark(bold ? 4 : 5, QByteArray());
}

// Connected to the menu of every kind, not just the underlines. The list is read again at each
// opening because it belongs to the active pane's store, which may have changed since.
void TBibleFmtToolbar::cmdFmtUnderlinePopup(TKind kind)
{
    TDropDown& d = m_drop[size_t(kind)];
    QByteArray recent;
    if (TfmBibleView* pane = m_main->GetActiveBiblePane())
        if (TBibleHL* store = pane->BibleHL()) {
            try {
                recent = store->GetRecentValues(d.Key);
            } catch (const std::exception&) {
                // An unreadable list shows as an empty one.
            }
        }
    const bool any = !recent.trimmed().isEmpty();
    d.UsedItem->setVisible(any);
    d.ClearItem->setVisible(any);
    d.Used->SetColorSet(TMyColorSet::CreateCustom(QString::fromUtf8(recent)));
    // Selecting the button's colour in the palette would otherwise reach FormatColor through
    // OnChange, and merely opening the menu would mark the selected text.
    m_suppress = true;
    d.Used->SetColor(d.Color);
    m_suppress = false;
}

// Serves every kind. "No" is the default button of the question. Only the recent list goes; the
// button's colour and its configuration key stay, and the menu follows at its next opening.
void TBibleFmtToolbar::actFmtForeColorClearExecute(TKind kind)
{
    if (AppMessageBox(Translate("rc_msg_clear_used_colors"), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, m_main)
        == IDNO)
        return;
    TfmBibleView* pane = m_main->GetActiveBiblePane();
    TBibleHL* store = pane ? pane->BibleHL() : nullptr;
    if (!store)
        return;
    try {
        store->ClearRecentValues(m_drop[size_t(kind)].Key);
    } catch (const std::exception& e) {
        AppMessageBox(QString::fromUtf8(e.what()), MB_OK | MB_ICONERROR, m_main);
    }
}
