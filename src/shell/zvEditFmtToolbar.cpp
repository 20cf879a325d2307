/*
 * Builds the study editors' formatting toolbar and carries its commands to the editor of the
 * active study pane, which is looked up anew for each command. BindEditToolbar points the shared
 * actions at that editor and sets what its module allows, then ShowEditorTextStyle copies the
 * caret's style into the boxes and check marks. Two flags keep these directions apart:
 * UpdatingFontBoxes stops a shown style from being applied as a choice, and ApplyingFontChange
 * stops a running font change from rewriting the boxes. Colours, recent lists and font defaults
 * pass through the configuration, and without one the toolbar still works but keeps nothing.
 */
#include "zvEditFmtToolbar.h"
#include "TBibleHL.h"
#include "zvSpTbxFontComboBox.h"
#include <QAction>
#include "zvFormUtils.h"
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include "IFileQuestions.h"
#include "zvAppContext.h"
#include "RvBibleUtilView.h"
#include "RvPictureFile.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTntMemIniFile.h"
#include "TfmBookView.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvBibleFmtToolbar.h"
#include "zvColorButton.h"
#include "zvColorPalette.h"
#include "zvEditHyperlink.h"
#include "zvFontUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRvActions.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

bool TEditFmtToolbar::ApplyingFontChange = false;

namespace {

const QString General = QStringLiteral("general");

// Raises a flag for a scope, lowering it also when the scope ends by an exception.
struct TFlagGuard {
    // The destructor sets false and does not restore the earlier value, so two guards on the same
    // flag must not be nested: the inner one would lower it too soon.
    bool& flag;
    explicit TFlagGuard(bool& f) : flag(f) { flag = true; }
    ~TFlagGuard() { flag = false; }
};

QAction* Named(QObject* owner, const QString& name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    return a;
}

} // namespace

// Colours are compared as decimal text. Adding 65535 to "255,65535" first removes the old entry
// and then prepends, giving "65535,255"; because new ones go in front, the cut at the end drops
// the colours unused for longest.
QStringList TEditFmtToolbar::WithRecentColor(QStringList list, TColor colour)
{
    const QString number = QString::number(colour);
    list.removeAll(number);
    list.prepend(number);
    while (list.size() > MaxRecentColors)
        list.removeLast();
    return list;
}

// Surrounding spaces are allowed, but "10.5" is refused and points is then left untouched. The
// value is read as 64 bits and clamped before it is narrowed to int, so "0" gives 1 and
// "5000000000" gives 1638 instead of a wrapped number.
bool TEditFmtToolbar::ParseFontSize(const QString& text, int& points)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    points = int(std::clamp<qlonglong>(value, 1, 1638));
    return true;
}

// The order of the calls below is the order of the buttons on the toolbar. The action set must
// exist before the first add, and both colour drops must be created before their stored colours
// are set at the end.
TEditFmtToolbar::TEditFmtToolbar(TMainReaderForm* main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("editFmtToolbar"));
    tlbxFormat = new QToolBar(QStringLiteral("Book view formatting toolbar"), main);
    tlbxFormat->setObjectName(QStringLiteral("tlbxFormat"));
    Actions = new TRvActionSet(main);
    // An executed action may change the style at the caret, so the boxes and check marks are read
    // again afterwards. During a font change ShowEditorTextStyle returns at once.
    Actions->OnExecuted = [this](TRvAction*, RvEditor* editor) { ShowEditorTextStyle(editor); };
    using K = TRvAction::TKind;
    auto add = [this](K kind) { tlbxFormat->addAction(Actions->Action(kind)); };
    for (K k : {K::Cut, K::Copy, K::Paste, K::Undo, K::Redo})
        add(k);
    tlbxFormat->addSeparator();

    cmbFonts = new TSpTbxFontComboBox(tlbxFormat);
    cmbFonts->setObjectName(QStringLiteral("cmbFonts"));
    cmbFonts->setToolTip(QStringLiteral("Font (Ctrl + Shift + F)"));
    cmbFonts->setMinimumWidth(160);
    cmbFontsAction = tlbxFormat->addWidget(cmbFonts);
    cmbFonts->OnFontChanged = [this](QObject*, const QString& name) { cmbFontsFontChanged(name); };
    cmbFontsSize = new QComboBox(tlbxFormat);
    cmbFontsSize->setObjectName(QStringLiteral("cmbFontsSize"));
    cmbFontsSize->setEditable(true);
    // Without this, Enter would add each typed size to the drop-down list.
    cmbFontsSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontsSize->setMaxVisibleItems(16);
    cmbFontsSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48",
                            "72"});
    cmbFontsSize->setMinimumContentsLength(3);
    cmbFontsSizeAction = tlbxFormat->addWidget(cmbFontsSize);
    // Enter applies the typed size; choosing from the list applies the chosen one.
    connect(cmbFontsSize->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ApplySizeText(cmbFontsSize->currentText()); });
    connect(cmbFontsSize, &QComboBox::activated, this, [this](int index) {
        if (!UpdatingFontBoxes)
            ApplySizeText(cmbFontsSize->itemText(index));
    });
    tlbxFormat->addSeparator();

    for (K k : {K::Bold, K::Italic, K::Underline})
        add(k);
    CreateColorDrop(BackDrop, true);
    CreateColorDrop(ForeDrop, false);
    for (K k : {K::Grow, K::Shrink, K::Superscript, K::Subscript})
        add(k);
    tlbxFormat->addSeparator();
    for (K k : {K::AlignLeft, K::AlignRight, K::AlignCenter, K::AlignJustify})
        add(k);
    tlbxFormat->addSeparator();
    for (K k : {K::Numbering, K::Bullets, K::IndentDec, K::IndentInc})
        add(k);
    tlbxFormat->addSeparator();
    rvActionInsertHyperlink = Named(main, QStringLiteral("rvActionInsertHyperlink"), QStringLiteral("Hyperlink..."));
    connect(rvActionInsertHyperlink, &QAction::triggered, this, [this] {
        TfmBookView* pane = m_main->GetActiveStudyPane();
        if (!pane || !pane->Module || pane->reader->isReadOnly())
            return;
        // The dialog reads the topic as stored; a save that fails is said, and the text
        // stays in the editor.
        pane->cmdSaveClick();
        // A null rendered module or a zero rendered topic falls back to the pane's own Module or
        // TopicId, each independently of the other.
        EditHyperlink(*pane->reader, pane->RenderedModule ? pane->RenderedModule : pane->Module,
                      pane->RenderedTopicId ? pane->RenderedTopicId : pane->TopicId, m_main);
    });
    tlbxFormat->addAction(rvActionInsertHyperlink);
    rvActionInsertPicture1 =
        Named(main, QStringLiteral("rvActionInsertPicture1"), QStringLiteral("Insert a picture from a file"));
    connect(rvActionInsertPicture1, &QAction::triggered, this,
            [this] { InsertPictureFromFile(m_main->GetActiveStudyPane()); });
    tlbxFormat->addAction(rvActionInsertPicture1);

    // Texts of the buttons that have no picture of their own.
    const std::pair<K, const char*> signs[] = {{K::Bold, "B"},       {K::Italic, "I"},      {K::Underline, "U"},
                                               {K::Grow, "A+"},      {K::Shrink, "A-"},     {K::Superscript, "x²"},
                                               {K::Subscript, "x₂"}, {K::AlignLeft, "⯇"},   {K::AlignRight, "⯈"},
                                               {K::AlignCenter, "≡"}, {K::AlignJustify, "☰"}, {K::Numbering, "1."},
                                               {K::Bullets, "•"},    {K::IndentDec, "⇤"},   {K::IndentInc, "⇥"}};
    for (const auto& [kind, sign] : signs)
        Actions->Action(kind)->setIconText(QString::fromUtf8(sign));

    // These keys and the comma text of UTF-8 names must match what SaveFontBox and SaveColors
    // write.
    if (TTntMemIniFile* ini = GetConfig()) {
        QStringList fonts;
        for (const QByteArray& name :
             CommaText::Split(ini->ReadString(General, QStringLiteral("recent.fonts"), QString()).toUtf8()))
            fonts << QString::fromUtf8(name);
        cmbFonts->SetRecentFonts(fonts);
        const QSize box = cmbFonts->DropDownSize();
        // The lower bounds keep a damaged setting from making the list unusable: a stored width of
        // 0 becomes 30 and a stored height of 5 becomes 20. A missing key keeps the box's present
        // size.
        cmbFonts->SetDropDownSize(
            QSize(std::max(ini->ReadInteger(General, QStringLiteral("fonts.combo.popup.width"), box.width()), 30),
                  std::max(ini->ReadInteger(General, QStringLiteral("fonts.combo.popup.height"), box.height()), 20)));
        // Skipping empty parts keeps a missing setting, or one such as "255,,0", from putting
        // blank entries in the list.
        RecentBackColors = ini->ReadString(General, QStringLiteral("fmt.bkv.backcolor.recent"), QString())
                               .split(u',', Qt::SkipEmptyParts);
        RecentForeColors = ini->ReadString(General, QStringLiteral("fmt.bkv.forecolor.recent"), QString())
                               .split(u',', Qt::SkipEmptyParts);
        // A setting may hold more entries than the limit, so both lists are cut here too, from the
        // old end.
        while (RecentBackColors.size() > MaxRecentColors)
            RecentBackColors.removeLast();
        while (RecentForeColors.size() > MaxRecentColors)
            RecentForeColors.removeLast();
    }
    // This stands outside the configuration check so that both buttons get an icon and a colour in
    // either case.
    SetDropColor(BackDrop, ReadConfigInteger("fmt.bkv.backcolor.selected", "general", 0xFFFF));
    SetDropColor(ForeDrop, ReadConfigInteger("fmt.bkv.forecolor.selected", "general", 255));
    // Until a study pane binds them, the toolbar's commands show for the user's own text.
    tlbxFormat->hide();
}

// The handlers keep a reference to d, so d must live as long as the toolbar object; BackDrop and
// ForeDrop do, being its members, while a local would leave them dangling. The back flag decides
// the names, captions and icon here, and later which recent list and which editor action the drop
// uses.
void TEditFmtToolbar::CreateColorDrop(TColorDrop& d, bool back)
{
    d.Back = back;
    const QString kind = back ? QStringLiteral("BackColor") : QStringLiteral("ForeColor");
    d.Action = Named(m_main, QStringLiteral("cmdFmt") + kind + QStringLiteral("BKV"),
                     back ? QStringLiteral("Highlight") : QStringLiteral("Font color"));
    connect(d.Action, &QAction::triggered, this, [this, &d] { ApplyColor(d, TChoice::Button); });
    d.Menu = new QMenu(m_main);
    d.Menu->setObjectName(QStringLiteral("cmdFmt") + kind + QStringLiteral("BKVMenu"));
    d.NoneItem = Named(m_main, QStringLiteral("cmdFmt") + kind + QStringLiteral("NoneBKV"), QStringLiteral("None"));
    connect(d.NoneItem, &QAction::triggered, this, [this, &d] { ApplyNoColor(d); });
    d.Menu->addAction(d.NoneItem);
    d.Menu->addSeparator();
    QAction* predefined = d.Menu->addAction(QStringLiteral("Predefined colors"));
    predefined->setObjectName(QStringLiteral("lblFmt") + kind + QStringLiteral("BKVPredefined"));
    // Disabled, so the entry serves as a heading over the palette and cannot be chosen.
    predefined->setEnabled(false);
    d.Palette = new TColorPalette(d.Menu);
    d.Palette->setObjectName(QStringLiteral("clrPal") + kind + QStringLiteral("BKV"));
    d.Palette->AddToMenu(d.Menu);
    d.Palette->OnChange = [this, &d](TColorPalette*) { ApplyColor(d, TChoice::Palette); };
    d.Menu->addSeparator();
    QAction* used = d.Menu->addAction(QStringLiteral("Last used colors"));
    used->setObjectName(QStringLiteral("lblFmt") + kind + QStringLiteral("BKVUsed"));
    used->setEnabled(false);
    d.Used = new TColorPalette(d.Menu);
    d.Used->setObjectName(QStringLiteral("clrPal") + kind + QStringLiteral("UsedBKV"));
    d.Used->SetColorSet(TMyColorSet::CreateCustom(QString()));
    d.UsedItem = d.Used->AddToMenu(d.Menu);
    d.Used->OnChange = [this, &d](TColorPalette*) { ApplyColor(d, TChoice::Recent); };
    d.Menu->addSeparator();
    d.OtherItem =
        Named(m_main, QStringLiteral("cmdFmt") + kind + QStringLiteral("OtherBKV"), QStringLiteral("Other color..."));
    connect(d.OtherItem, &QAction::triggered, this, [this, &d] { OtherColor(d); });
    d.Menu->addAction(d.OtherItem);
    d.Menu->addSeparator();
    d.ClearItem = Named(m_main, QStringLiteral("cmdFmt") + kind + QStringLiteral("ClearBKV"),
                        QStringLiteral("Clear 'last used colors'..."));
    connect(d.ClearItem, &QAction::triggered, this, [this, &d] { ClearRecent(d); });
    d.Menu->addAction(d.ClearItem);
    // The recent colours are filled in at each opening, so code that changes the lists need not
    // touch the menu.
    connect(d.Menu, &QMenu::aboutToShow, this, [this, &d] { DropDownPopup(d); });
    d.Action->setMenu(d.Menu);
    tlbxFormat->addAction(d.Action);
    // The toolbar makes the button while adding the action, so it can only be looked up after
    // addAction.
    d.Button = qobject_cast<QToolButton*>(tlbxFormat->widgetForAction(d.Action));
    if (d.Button)
        d.Button->setPopupMode(QToolButton::MenuButtonPopup);
}

// Keeps the stored colour, the action's data and the icon in step, so d.Color should be changed
// only through here. It neither formats text nor saves; ApplyColor does both.
void TEditFmtToolbar::SetDropColor(TColorDrop& d, TColor colour)
{
    d.Color = colour;
    d.Action->setData(colour);
    d.Action->setIcon(TBibleFmtToolbar::ButtonIcon(d.Back ? TBibleFmtToolbar::BackColor : TBibleFmtToolbar::ForeColor,
                                                   colour));
}

// Writes both lists and both selected colours whichever drop changed, so callers need not say
// which one it was.
void TEditFmtToolbar::SaveColors()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    ini->WriteString(General, QStringLiteral("fmt.bkv.backcolor.recent"), RecentBackColors.join(u','));
    ini->WriteString(General, QStringLiteral("fmt.bkv.forecolor.recent"), RecentForeColors.join(u','));
    ini->WriteInteger(General, QStringLiteral("fmt.bkv.backcolor.selected"), BackDrop.Color);
    ini->WriteInteger(General, QStringLiteral("fmt.bkv.forecolor.selected"), ForeDrop.Color);
}

void TEditFmtToolbar::SaveFontBox()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    QByteArrayList names;
    for (const QString& name : cmbFonts->RecentFonts())
        names << name.toUtf8();
    ini->WriteString(General, QStringLiteral("recent.fonts"), QString::fromUtf8(CommaText::Join(names)));
    ini->WriteInteger(General, QStringLiteral("fonts.combo.popup.width"), cmbFonts->DropDownSize().width());
    ini->WriteInteger(General, QStringLiteral("fonts.combo.popup.height"), cmbFonts->DropDownSize().height());
}

// Null when no study pane is active; callers must check, and should not keep the pointer for a
// later command, as the active pane can change.
RvEditor* TEditFmtToolbar::ActiveEditor() const
{
    TfmBookView* pane = m_main->GetActiveStudyPane();
    return pane ? pane->reader : nullptr;
}

// The editor must not be null. The font commands use this to tell a change to existing text from a
// choice of font for new text.
bool TEditFmtToolbar::EditorEmpty(RvEditor* editor) const
{
    return RvBibleUtil::IsEditorEmpty(editor->Document());
}

// Runs in two stages: the target and the keys are bound for any study pane, then visibility and
// enabling are set only when the pane has a module. With no active pane, the actions keep their
// former target and the buttons their former state.
void TEditFmtToolbar::BindEditToolbar(bool keep)
{
    // While a layout is being applied nothing is bound, so this has to be called again once that
    // is over.
    if (m_main->ApplyingLayout)
        return;
    using K = TRvAction::TKind;
    TfmBookView* pane = m_main->GetActiveStudyPane();
    if (pane)
        Actions->SetTarget(pane->reader);
    if (!keep) {
        Actions->Action(K::SelectAll)->Target = nullptr;
        Actions->Action(K::Copy)->Target = nullptr;
    }
    // The keys work in every study editor, and only there: a Bible pane's Ctrl+C stays its own.
    for (TfmBookView* p : m_main->GetStudyPanes())
        for (TRvAction* a : Actions->Actions())
            if (!p->reader->actions().contains(a))
                p->reader->addAction(a);
    if (!pane || !pane->Module)
        return;
    // Two independent rules follow: editable hides the commands that need the user's own writable
    // text, while plan only disables the character styles, alignments and colours. In a module
    // that is not the user's, Bold and Highlight therefore stay usable; in the user's own writable
    // reading plan, Cut and Paste show but Bold is greyed.
    const bool editable = pane->Module->IsUserModule() && !pane->reader->isReadOnly();
    const bool plan = pane->Module->GetKind() == mkReadingPlan;
    for (K k : {K::Cut, K::Paste, K::Grow, K::Shrink, K::Superscript, K::Subscript, K::Numbering, K::Bullets,
                K::IndentDec, K::IndentInc})
        Actions->Action(k)->setVisible(editable);
    for (QAction* a : {rvActionInsertHyperlink, rvActionInsertPicture1}) {
        a->setVisible(editable);
        a->setEnabled(editable);
    }
    cmbFontsAction->setVisible(editable);
    cmbFontsSizeAction->setVisible(editable);
    for (K k : {K::Bold, K::Italic, K::Underline, K::AlignLeft, K::AlignRight, K::AlignCenter, K::AlignJustify})
        Actions->Action(k)->setEnabled(!plan);
    BackDrop.Action->setEnabled(!plan);
    ForeDrop.Action->setEnabled(!plan);
    ShowEditorTextStyle(pane->reader);
}

// Goes one way, from the editor to the toolbar. It is called after binding and after executed
// actions, and does nothing for a null editor.
void TEditFmtToolbar::ShowEditorTextStyle(RvEditor* editor)
{
    if (ApplyingFontChange || !editor)
        return;
    // Setting the font box's text can report a font change; with the flag up, cmbFontsFontChanged
    // ignores it and does not reformat the text the caret has merely moved to.
    TFlagGuard guard(UpdatingFontBoxes);
    const RvTextStyle& s = editor->Style().Text(editor->CurrentTextStyle());
    cmbFonts->SetText(s.fontName);
    // The box shows whole points only, so a style of 10.5 pt appears as 11. The text itself keeps
    // 10.5 unless the user applies a size.
    cmbFontsSize->setEditText(QString::number(qRound(s.SizePt())));
    using K = TRvAction::TKind;
    // These only set the check marks and run no command. The four alignment marks are compared
    // with one value, so at most one of them is checked.
    Actions->Action(K::Bold)->setChecked(s.bold);
    Actions->Action(K::Italic)->setChecked(s.italic);
    Actions->Action(K::Underline)->setChecked(s.underline != RvUnderline::None);
    const RvAlign align = editor->CurrentAlignment();
    Actions->Action(K::AlignLeft)->setChecked(align == RvAlign::Left);
    Actions->Action(K::AlignRight)->setChecked(align == RvAlign::Right);
    Actions->Action(K::AlignCenter)->setChecked(align == RvAlign::Center);
    Actions->Action(K::AlignJustify)->setChecked(align == RvAlign::Justify);
}

// The choice says where the colour comes from: the recent palette, the predefined palette or, for
// the button's face, the colour the drop already has. Whichever it was, it becomes the drop's
// colour, so the next click on the button repeats it.
void TEditFmtToolbar::ApplyColor(TColorDrop& d, TChoice choice)
{
    RvEditor* editor = ActiveEditor();
    if (!editor)
        return;
    // Must be read before the recent list changes, and from the palette that raised the event,
    // since the other palette may hold a different colour.
    const TColor colour = choice == TChoice::Recent    ? d.Used->Color()
                          : choice == TChoice::Palette ? d.Palette->Color()
                                                       : d.Color;
    SetDropColor(d, colour);
    TRvAction* action = Actions->Action(d.Back ? TRvAction::FontBackColor : TRvAction::FontColor);
    action->Target = editor;
    action->Color = RvColor(colour);
    action->ExecuteOn(editor);
    QStringList& recent = d.Back ? RecentBackColors : RecentForeColors;
    // "No colour" is not a colour to offer again, so it stays out of the recent list, although it
    // can still become the drop's own colour.
    if (colour != clNone)
        recent = WithRecentColor(recent, colour);
    SaveColors();
}

// Only the text loses its colour. The drop's colour and the recent list stay as they are and
// nothing is saved, so a click on the button's face brings the former colour back.
void TEditFmtToolbar::ApplyNoColor(TColorDrop& d)
{
    RvEditor* editor = ActiveEditor();
    if (!editor)
        return;
    TRvAction* action = Actions->Action(d.Back ? TRvAction::FontBackColor : TRvAction::FontColor);
    action->Color = RvColorNone;
    action->ExecuteOn(editor);
}

void TEditFmtToolbar::OtherColor(TColorDrop& d)
{
    // Checked before the dialog opens, so the user is not asked for a colour that has nowhere to
    // go.
    if (!ActiveEditor())
        return;
    QColorDialog dialog(m_main);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // The custom colours are loaded before the dialog runs and saved only after it is accepted, so
    // cancelling writes nothing.
    FormUtils::LoadDialogCustomColors();
    // The dialog starts at the Bible-text toolbar's colour of the same kind.
    if (TBibleFmtToolbar* bible = m_main->BibleFmt()) {
        const TColor start =
            bible->DropDown(d.Back ? TBibleFmtToolbar::BackColor : TBibleFmtToolbar::ForeColor).Palette->Color();
        // Without a Bible-text toolbar, or with no colour chosen there, the dialog keeps its own
        // starting colour.
        if (start != clNone)
            dialog.setCurrentColor(ToQColor(start));
    }
    const bool ok = TZvColorButton::RunColorDialog(dialog);
    if (!ok)
        return;
    FormUtils::SaveDialogCustomColors();
    // The colour has to be stored in the drop first, because TChoice::Button makes ApplyColor take
    // it from there.
    SetDropColor(d, FromQColor(dialog.currentColor()));
    ApplyColor(d, TChoice::Button);
}

// Empties the list of this drop alone; the other drop's list and both selected colours survive.
// The question defaults to its second button, No, so a hasty Enter keeps the colours.
void TEditFmtToolbar::ClearRecent(TColorDrop& d)
{
    if (AppMessageBox(Translate("rc_msg_clear_used_colors"), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, m_main)
        == IDNO)
        return;
    (d.Back ? RecentBackColors : RecentForeColors).clear();
    SaveColors();
}

void TEditFmtToolbar::DropDownPopup(TColorDrop& d)
{
    const QStringList& recent = d.Back ? RecentBackColors : RecentForeColors;
    // The recent list is rebuilt before the current colour is set on it, so that the colour is
    // matched against the new entries.
    d.Used->SetColorSet(TMyColorSet::CreateCustom(recent.join(u',')));
    d.Used->SetColor(d.Color);
    // With no recent colours, the palette and the command to clear it are both hidden, as neither
    // would have anything to work on.
    d.UsedItem->setVisible(!recent.isEmpty());
    d.ClearItem->setVisible(!recent.isEmpty());
}

// Applies a font picked by the user. A change that comes from showing the caret's style, an empty
// name or a missing editor ends it without effect.
void TEditFmtToolbar::cmbFontsFontChanged(const QString& name)
{
    if (UpdatingFontBoxes)
        return;
    RvEditor* editor = ActiveEditor();
    if (!editor || name.isEmpty())
        return;
    TFlagGuard guard(ApplyingFontChange);
    // Puts the keyboard back in the text, so the user can type on in the new font.
    editor->setFocus();
    TRvAction* font = Actions->Action(TRvAction::Font);
    font->FontName = name;
    // The one Font action serves both boxes: here it carries a name and a size of 0, in
    // SetFontSize a size and no name. Each method clears its own value after running, so it does
    // not leak into the next command.
    font->FontSizeHalfPt = 0;
    // A symbol font keeps its own character set, so its glyphs are not remapped.
    font->FontCharset = FontUtils::IsSymbolFont(name.toUtf8()) ? 2 : -1;
    // Asked before the action runs, so the answer describes the text as the user had it.
    const bool empty = EditorEmpty(editor);
    font->ExecuteOn(editor);
    font->FontName.clear();
    // A font chosen in an empty editor is also stored as the default for user text; one chosen for
    // existing text changes only that text.
    if (empty)
        if (TTntMemIniFile* ini = GetConfig())
            ini->WriteString(General, QStringLiteral("default.bkv.user.font.name"), name);
}

// Serves both Enter and a choice from the list. Text that is no whole number is ignored without a
// message, and the focus then stays in the box so it can be corrected.
void TEditFmtToolbar::ApplySizeText(const QString& text)
{
    int points = 0;
    if (!ParseFontSize(text, points))
        return;
    if (RvEditor* editor = ActiveEditor())
        editor->setFocus();
    SetFontSize(points);
}

// Takes whole points and does not limit them itself; the range 1..1638 comes from ParseFontSize,
// so another caller must keep to it.
void TEditFmtToolbar::SetFontSize(int points)
{
    RvEditor* editor = ActiveEditor();
    if (!editor)
        return;
    TFlagGuard guard(ApplyingFontChange);
    TRvAction* font = Actions->Action(TRvAction::Font);
    font->FontName.clear();
    // The action counts in half points, so 12 points are passed as 24.
    font->FontSizeHalfPt = points * 2;
    const bool empty = EditorEmpty(editor);
    font->ExecuteOn(editor);
    font->FontSizeHalfPt = 0;
    if (empty)
        if (TTntMemIniFile* ini = GetConfig())
            ini->WriteInteger(General, QStringLiteral("default.bkv.user.font.size"), points);
}

// False covers several outcomes: a pane that may not be edited, no service to ask for files and a
// cancelled question are silent, while a refused file or a failed insertion has already been
// reported. Callers need not add a message of their own.
bool TEditFmtToolbar::InsertPictureFromFile(TfmBookView* pane)
{
    if (!pane || !pane->Module || !pane->Module->IsUserModule() || pane->reader->isReadOnly())
        return false;
    IFileQuestions* questions = FindService<IFileQuestions>();
    if (!questions)
        return false;
    TFileAsk ask;
    ask.Caption = Translate("rc_picture_insert_caption");
    ask.Filter = RvPictureFile::FilterPairs(Translate("rc_picture_files"));
    const QString path = questions->AskFile(m_main, ask);
    if (path.isEmpty())
        return false;
    const RvPictureFile::TLimits limits;
    // The same limits object is used for loading and for the messages, so the figures the user
    // reads are the ones that were applied.
    const RvPictureFile::TResult r = RvPictureFile::Load(path, limits);
    QString refusal;
    switch (r.Error) {
    case RvPictureFile::TError::None:
        break;
    case RvPictureFile::TError::Unreadable:
        refusal = TranslateFormat("rc_picture_unreadable", {path});
        break;
    case RvPictureFile::TError::NotAPicture:
        refusal = TranslateFormat("rc_picture_not_a_picture", {path});
        break;
    case RvPictureFile::TError::TooManyBytes:
        // The byte limit is shown in whole mebibytes, rounded down: 10485760 bytes would read as
        // 10.
        refusal = TranslateFormat("rc_picture_too_many_bytes", {path, int(limits.MaxBytes / (1024 * 1024))});
        break;
    case RvPictureFile::TError::TooManyPixels:
        refusal = TranslateFormat("rc_picture_too_many_pixels",
                                  {path, r.Size.width(), r.Size.height(), limits.MaxSide});
        break;
    }
    if (!refusal.isEmpty()) {
        AppMessageBox(refusal, MB_OK | MB_ICONERROR, m_main);
        return false;
    }
    pane->reader->setFocus();
    // A picture that loaded well can still be turned down by the editor, which gets its own
    // message, distinct from the file errors above.
    if (pane->reader->InsertPicture(r.Picture))
        return true;
    AppMessageBox(TranslateFormat("rc_picture_not_inserted", {path}), MB_OK | MB_ICONERROR, m_main);
    return false;
}
