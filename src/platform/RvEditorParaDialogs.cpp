/*
 * Builds three modal dialogs for paragraph settings, borders with background, and lists, and
 * applies their answers to the editor's selection. Each is filled from the first selected
 * paragraph. The first two keep that starting style: on OK, EditParagraphs calls their ApplyTo for
 * the selected paragraphs, and only fields the user moved away from the start are written, so
 * paragraphs that differ elsewhere keep their differences. The list dialog only reports a kind and
 * a first number, which go to SetParagraphList. Combo boxes and alignment buttons are tied to enum
 * values by position, so their order must follow the enums.
 */
#include "RvEditorParaDialogs.h"
#include <algorithm>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include "RvActionTexts.h"
#include "zvColorButton.h"

using namespace RvActionTexts;

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. The object name lets a control be found through findChild.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QSpinBox* LengthBox(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* box = Named(new QSpinBox(parent), name);
    // The range comes before the value: a new spin box allows only 0 to 99 and would cut a value
    // of 150 down to 99.
    box->setRange(min, max);
    box->setValue(value);
    box->setSuffix(QLatin1Char(' ') + Text(rvam_par_Pixels));
    return box;
}

// OK and Cancel with the editor texts.
void AddButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(rvam_btn_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(rvam_btn_Cancel));
    // accept and reject set the result that exec() returns, which the Exec functions test before
    // applying anything.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// Sets a field to the dialog's value when the user changed it from where the dialog began.
template <class V>
bool Take(V& field, const V& start, const V& now)
{
    // With a start of 0 and a dialog value of 24, a paragraph at 48 becomes 24. If the dialog
    // still shows 0, the user left the field alone and the paragraph keeps its 48. A paragraph
    // already at 24 reports no change.
    if (now == start || field == now)
        return false;
    field = now;
    return true;
}

} // namespace

// ---- Paragraph

RvParagraphDialog::RvParagraphDialog(const RvParaStyle& start, QWidget* parent) : QDialog(parent), m_start(start)
{
    setObjectName(QStringLiteral("RvParagraphDialog"));
    setWindowTitle(Text(rvam_par_Caption));
    auto* layout = new QVBoxLayout(this);

    auto* align = new QGroupBox(Text(rvam_par_Alignment), this);
    auto* alignRow = new QHBoxLayout(align);
    rbLeft = Named(new QRadioButton(Text(rvam_par_AlLeft), align), "rbLeft");
    rbRight = Named(new QRadioButton(Text(rvam_par_AlRight), align), "rbRight");
    rbCenter = Named(new QRadioButton(Text(rvam_par_AlCenter), align), "rbCenter");
    rbJustify = Named(new QRadioButton(Text(rvam_par_AlJustify), align), "rbJustify");
    // In the order of RvAlign's values, because the start alignment is used as the index below.
    QRadioButton* byAlign[] = {rbLeft, rbRight, rbCenter, rbJustify};
    for (QRadioButton* rb : byAlign)
        alignRow->addWidget(rb);
    byAlign[int(start.alignment)]->setChecked(true);
    layout->addWidget(align);

    auto* indents = new QGroupBox(Text(rvam_par_Indents), this);
    auto* indentForm = new QFormLayout(indents);
    spnLeftIndent = LengthBox(indents, "spnLeftIndent", 0, 2000, start.leftIndent);
    spnRightIndent = LengthBox(indents, "spnRightIndent", 0, 2000, start.rightIndent);
    spnFirstIndent = LengthBox(indents, "spnFirstIndent", -1000, 1000, start.firstIndent);
    indentForm->addRow(Text(rvam_par_LeftIndent), spnLeftIndent);
    indentForm->addRow(Text(rvam_par_RightIndent), spnRightIndent);
    indentForm->addRow(Text(rvam_par_FirstLine), spnFirstIndent);
    layout->addWidget(indents);

    auto* spacing = new QGroupBox(Text(rvam_par_Spacing), this);
    auto* spacingForm = new QFormLayout(spacing);
    spnBefore = LengthBox(spacing, "spnBefore", 0, 1000, start.spaceBefore);
    spnAfter = LengthBox(spacing, "spnAfter", 0, 1000, start.spaceAfter);
    cmbLineSpacing = Named(new QComboBox(spacing), "cmbLineSpacing");
    // The position in the list is cast to RvLineSpacing, here and in ApplyTo, so the items must
    // stand in the order of that enum.
    for (TRvaMessage m : {rvam_par_LsMultiple, rvam_par_LsBetween, rvam_par_LsAtLeast, rvam_par_LsExactly})
        cmbLineSpacing->addItem(Text(m));
    cmbLineSpacing->setCurrentIndex(int(start.lineSpacingType));
    spnLineSpacing = Named(new QSpinBox(spacing), "spnLineSpacing");
    // Called by hand to set range and suffix before the value goes in. The signal is connected
    // only afterwards, so setting the index above cannot reach the handler while the amount box
    // does not exist yet.
    LineSpacingKindChanged();
    spnLineSpacing->setValue(start.lineSpacing);
    connect(cmbLineSpacing, &QComboBox::currentIndexChanged, this, [this] { LineSpacingKindChanged(); });
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(cmbLineSpacing);
    lineRow->addWidget(spnLineSpacing);
    spacingForm->addRow(Text(rvam_par_Before), spnBefore);
    spacingForm->addRow(Text(rvam_par_After), spnAfter);
    spacingForm->addRow(Text(rvam_par_LineSpacing), lineRow);
    layout->addWidget(spacing);
    AddButtons(this, layout);
}

void RvParagraphDialog::LineSpacingKindChanged()
{
    // A share of the line's height, or pixels for the other kinds.
    const bool percent = cmbLineSpacing->currentIndex() == int(RvLineSpacing::Percent);
    // The range is changed before the value is set further down, since the box would cut a value
    // to the range of the previous kind.
    if (percent) {
        spnLineSpacing->setRange(50, 500);
        spnLineSpacing->setSuffix(QStringLiteral(" %"));
    } else {
        spnLineSpacing->setRange(0, 200);
        spnLineSpacing->setSuffix(QLatin1Char(' ') + Text(rvam_par_Pixels));
    }
    // Switching kinds starts from the value the paragraph had in that kind, else a neutral one.
    const RvLineSpacing kind = RvLineSpacing(cmbLineSpacing->currentIndex());
    // With a start of 150 %, switching to an exact height shows 0 and switching back shows 150
    // again. An amount typed before the switch is not kept.
    spnLineSpacing->setValue(kind == m_start.lineSpacingType ? m_start.lineSpacing : percent ? 100 : 0);
}

// Left is the answer when none of the other three buttons is checked.
RvAlign RvParagraphDialog::ChosenAlignment() const
{
    if (rbRight->isChecked())
        return RvAlign::Right;
    if (rbCenter->isChecked())
        return RvAlign::Center;
    if (rbJustify->isChecked())
        return RvAlign::Justify;
    return RvAlign::Left;
}

// Writes the user's changes into one paragraph's style and tells whether it differs now.
// EditParagraphs uses that result to decide whether the paragraph gets a new style, so it must be
// exact.
bool RvParagraphDialog::ApplyTo(RvParaStyle& p) const
{
    bool changed = Take(p.alignment, m_start.alignment, ChosenAlignment());
    // Take stands left of the || so that it runs in any case; the other way round, the first
    // changed field would keep the later ones from being written.
    changed = Take(p.leftIndent, m_start.leftIndent, spnLeftIndent->value()) || changed;
    changed = Take(p.rightIndent, m_start.rightIndent, spnRightIndent->value()) || changed;
    changed = Take(p.firstIndent, m_start.firstIndent, spnFirstIndent->value()) || changed;
    changed = Take(p.spaceBefore, m_start.spaceBefore, spnBefore->value()) || changed;
    changed = Take(p.spaceAfter, m_start.spaceAfter, spnAfter->value()) || changed;
    // Kind and amount of line spacing only make sense together.
    const RvLineSpacing kind = RvLineSpacing(cmbLineSpacing->currentIndex());
    const int amount = spnLineSpacing->value();
    // If only the amount went from 100 % to 150 %, a paragraph with an exact height of 20 pixels
    // gets 150 % as a pair. Taking the amount alone would make it 150 pixels high. The second half
    // of the test leaves out paragraphs that already have both.
    if ((kind != m_start.lineSpacingType || amount != m_start.lineSpacing)
        && (kind != p.lineSpacingType || amount != p.lineSpacing)) {
        p.lineSpacingType = kind;
        p.lineSpacing = amount;
        changed = true;
    }
    return changed;
}

// ---- Borders and background

RvParaBorderDialog::RvParaBorderDialog(const RvParaStyle& start, QWidget* parent) : QDialog(parent), m_start(start)
{
    setObjectName(QStringLiteral("RvParaBorderDialog"));
    setWindowTitle(Text(rvam_brd_Caption));
    auto* layout = new QVBoxLayout(this);

    auto* border = new QGroupBox(Text(rvam_brd_Border), this);
    auto* form = new QFormLayout(border);
    cmbStyle = Named(new QComboBox(border), "cmbStyle");
    // Listed in the order of RvBorderStyle, since ApplyTo casts the chosen position back to it.
    for (TRvaMessage m : {rvam_brd_None, rvam_brd_Single, rvam_brd_Double, rvam_brd_Thick, rvam_brd_Dotted,
                          rvam_brd_Dashed})
        cmbStyle->addItem(Text(m));
    cmbStyle->setCurrentIndex(int(start.border.style));
    // The box starts at 1, so a paragraph whose border width is 0 shows 1 here.
    spnWidth = LengthBox(border, "spnWidth", 1, 20, std::max(1, start.border.width));
    btnColor = Named(new TZvColorButton(border), "btnColor");
    btnColor->SetColorDefault(RvSysWindowText);
    btnColor->SetCaptionDefault(Text(rvam_brd_Default));
    btnColor->SetCaptionOther(Text(rvam_brd_Other));
    btnColor->SetColor(start.border.color);
    spnPadding = LengthBox(border, "spnPadding", 0, 100, start.border.padding);
    form->addRow(Text(rvam_brd_Style), cmbStyle);
    form->addRow(Text(rvam_brd_Width), spnWidth);
    form->addRow(Text(rvam_brd_Color), btnColor);
    form->addRow(Text(rvam_brd_Padding), spnPadding);
    layout->addWidget(border);

    auto* sides = new QGroupBox(Text(rvam_brd_Sides), this);
    auto* sideRow = new QHBoxLayout(sides);
    chkLeft = Named(new QCheckBox(Text(rvam_brd_Left), sides), "chkLeft");
    chkTop = Named(new QCheckBox(Text(rvam_brd_Top), sides), "chkTop");
    chkRight = Named(new QCheckBox(Text(rvam_brd_Right), sides), "chkRight");
    chkBottom = Named(new QCheckBox(Text(rvam_brd_Bottom), sides), "chkBottom");
    chkLeft->setChecked(start.border.left);
    chkTop->setChecked(start.border.top);
    chkRight->setChecked(start.border.right);
    chkBottom->setChecked(start.border.bottom);
    for (QCheckBox* c : {chkLeft, chkTop, chkRight, chkBottom})
        sideRow->addWidget(c);
    layout->addWidget(sides);

    auto* back = new QGroupBox(Text(rvam_brd_Background), this);
    auto* backRow = new QHBoxLayout(back);
    btnBackground = Named(new TZvColorButton(back), "btnBackground");
    // The default here is RvColorNone, offered as no colour, whereas the border's default is the
    // window text colour.
    btnBackground->SetColorDefault(RvColorNone);
    btnBackground->SetCaptionDefault(Text(rvam_brd_NoColor));
    btnBackground->SetCaptionOther(Text(rvam_brd_Other));
    btnBackground->SetColor(start.backColor);
    backRow->addWidget(btnBackground);
    backRow->addStretch();
    layout->addWidget(back);
    AddButtons(this, layout);
}

bool RvParaBorderDialog::ApplyTo(RvParaStyle& p) const
{
    const RvBorder& s = m_start.border;
    RvBorder& b = p.border;
    // Style, width and sides are separate fields: choosing no border leaves the stored width and
    // the ticked sides as they were.
    bool changed = Take(b.style, s.style, RvBorderStyle(cmbStyle->currentIndex()));
    // Compared with the same raised minimum the box was filled with. Otherwise a start width of 0
    // would differ from the 1 shown, and pressing OK without a change would alter the paragraph.
    changed = Take(b.width, std::max(1, s.width), spnWidth->value()) || changed;
    changed = Take(b.color, s.color, btnColor->Color()) || changed;
    changed = Take(b.padding, s.padding, spnPadding->value()) || changed;
    changed = Take(b.left, s.left, chkLeft->isChecked()) || changed;
    changed = Take(b.top, s.top, chkTop->isChecked()) || changed;
    changed = Take(b.right, s.right, chkRight->isChecked()) || changed;
    changed = Take(b.bottom, s.bottom, chkBottom->isChecked()) || changed;
    changed = Take(p.backColor, m_start.backColor, btnBackground->Color()) || changed;
    return changed;
}

// ---- Bullets and numbering

RvParaListDialog::RvParaListDialog(RvEditor::ListKind kind, int startFrom, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RvParaListDialog"));
    setWindowTitle(Text(rvam_lst_Caption));
    auto* layout = new QVBoxLayout(this);
    rbNone = Named(new QRadioButton(Text(rvam_lst_None), this), "rbNone");
    rbBullets = Named(new QRadioButton(Text(rvam_lst_Bulleted), this), "rbBullets");
    rbNumbers = Named(new QRadioButton(Text(rvam_lst_Numbered), this), "rbNumbers");
    for (QRadioButton* rb : {rbNone, rbBullets, rbNumbers})
        layout->addWidget(rb);
    (kind == RvEditor::ListKind::Bullets ? rbBullets : kind == RvEditor::ListKind::Numbers ? rbNumbers : rbNone)
        ->setChecked(true);
    auto* form = new QFormLayout;
    spnStart = Named(new QSpinBox(this), "spnStart");
    // The same limits as in SetParagraphList, so the number shown is the number used.
    spnStart->setRange(0, 9999);
    spnStart->setValue(startFrom);
    form->addRow(Text(rvam_lst_StartFrom), spnStart);
    layout->addLayout(form);
    // The first number only matters for a numbered list.
    spnStart->setEnabled(rbNumbers->isChecked());
    // Checking another button switches rbNumbers off by itself, and its toggled signal carries the
    // new state to the box. The first state is set by hand above because the buttons were checked
    // before this connection.
    connect(rbNumbers, &QRadioButton::toggled, spnStart, &QWidget::setEnabled);
    AddButtons(this, layout);
}

RvEditor::ListKind RvParaListDialog::Kind() const
{
    if (rbBullets->isChecked())
        return RvEditor::ListKind::Bullets;
    return rbNumbers->isChecked() ? RvEditor::ListKind::Numbers : RvEditor::ListKind::None;
}

// Gives the number even while the box is disabled; SetParagraphList puts it to use only for
// ListKind::Numbers.
int RvParaListDialog::StartFrom() const
{
    return spnStart->value();
}

// ---- running them

namespace RvParaDialogs {

// Takes a dialog that is already filled in and does not show it. False means that no selected
// paragraph needed a change. The dialog's caption serves as the name of the undo step.
bool Apply(RvEditor& editor, const RvParagraphDialog& dialog)
{
    return editor.EditParagraphs([&](RvParaStyle& p) { return dialog.ApplyTo(p); }, Text(rvam_par_Caption));
}

bool Apply(RvEditor& editor, const RvParaBorderDialog& dialog)
{
    return editor.EditParagraphs([&](RvParaStyle& p) { return dialog.ApplyTo(p); }, Text(rvam_brd_Caption));
}

// Nothing is compared with a starting state here; SetParagraphList compares the markers itself.
// Paragraphs numbered 3 and 4, confirmed with a start of 3, already match and give false.
bool Apply(RvEditor& editor, const RvParaListDialog& dialog)
{
    return editor.SetParagraphList(dialog.Kind(), dialog.StartFrom(), Text(rvam_lst_Caption));
}

// A read-only editor is turned away before the dialog opens. After Cancel the && skips Apply and
// the document stays as it is. After OK the dialog is closed but still exists, so Apply can read
// its controls.
bool ExecParagraph(RvEditor& editor, QWidget* parent)
{
    if (editor.isReadOnly())
        return false;
    RvParagraphDialog dialog(editor.CurrentParaStyle(), parent);
    return dialog.exec() == QDialog::Accepted && Apply(editor, dialog);
}

bool ExecBorder(RvEditor& editor, QWidget* parent)
{
    if (editor.isReadOnly())
        return false;
    RvParaBorderDialog dialog(editor.CurrentParaStyle(), parent);
    return dialog.exec() == QDialog::Accepted && Apply(editor, dialog);
}

bool ExecList(RvEditor& editor, QWidget* parent)
{
    if (editor.isReadOnly())
        return false;
    // Kind and first number come from the first selected paragraph's marker; without a number the
    // box starts at 1.
    RvParaListDialog dialog(editor.CurrentListKind(), editor.CurrentListStart(), parent);
    return dialog.exec() == QDialog::Accepted && Apply(editor, dialog);
}

} // namespace RvParaDialogs
