#pragma once
// The editor's paragraph dialogs: Paragraph (alignment, indents, spacing, line spacing),
// Paragraph Borders and Background, and Bullets and Numbering. Each opens on the paragraph
// at the selection's start. OK changes only what the user changed in the dialog, so a
// selection of paragraphs that differ keeps every value the user left alone, and the whole
// change is one undo step named after the dialog. Captions, labels and buttons are editor
// action texts (RvActionTexts), so a language file speaks for them.
//
// Lengths are pixels at 96 dpi, as the paragraph styles keep them.
#include <QDialog>
#include "RvEditor.h"
#include "RvStyles.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class TZvColorButton;

class RvParagraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit RvParagraphDialog(const RvParaStyle& start, QWidget* parent = nullptr);
    // Writes the values the user changed into p; true when p changed.
    bool ApplyTo(RvParaStyle& p) const;

    QRadioButton* rbLeft = nullptr;
    QRadioButton* rbRight = nullptr;
    QRadioButton* rbCenter = nullptr;
    QRadioButton* rbJustify = nullptr;
    QSpinBox* spnLeftIndent = nullptr;
    QSpinBox* spnRightIndent = nullptr;
    QSpinBox* spnFirstIndent = nullptr;
    QSpinBox* spnBefore = nullptr;
    QSpinBox* spnAfter = nullptr;
    QComboBox* cmbLineSpacing = nullptr;  // in the order of RvLineSpacing
    QSpinBox* spnLineSpacing = nullptr;

private:
    RvAlign ChosenAlignment() const;
    void LineSpacingKindChanged();
    RvParaStyle m_start;
};

class RvParaBorderDialog : public QDialog {
    Q_OBJECT
public:
    explicit RvParaBorderDialog(const RvParaStyle& start, QWidget* parent = nullptr);
    bool ApplyTo(RvParaStyle& p) const;

    QComboBox* cmbStyle = nullptr;  // in the order of RvBorderStyle
    QSpinBox* spnWidth = nullptr;
    TZvColorButton* btnColor = nullptr;
    QSpinBox* spnPadding = nullptr;
    QCheckBox* chkLeft = nullptr;
    QCheckBox* chkTop = nullptr;
    QCheckBox* chkRight = nullptr;
    QCheckBox* chkBottom = nullptr;
    TZvColorButton* btnBackground = nullptr;

private:
    RvParaStyle m_start;
};

class RvParaListDialog : public QDialog {
    Q_OBJECT
public:
    RvParaListDialog(RvEditor::ListKind kind, int startFrom, QWidget* parent = nullptr);
    RvEditor::ListKind Kind() const;
    int StartFrom() const;

    QRadioButton* rbNone = nullptr;
    QRadioButton* rbBullets = nullptr;
    QRadioButton* rbNumbers = nullptr;
    QSpinBox* spnStart = nullptr;
};

namespace RvParaDialogs {
// Applies an accepted dialog to the editor's selected paragraphs; true when any changed.
bool Apply(RvEditor& editor, const RvParagraphDialog& dialog);
bool Apply(RvEditor& editor, const RvParaBorderDialog& dialog);
bool Apply(RvEditor& editor, const RvParaListDialog& dialog);
// Open the dialog on the editor's selection and apply it on OK. A read-only editor opens
// none. True when the paragraphs changed.
bool ExecParagraph(RvEditor& editor, QWidget* parent);
bool ExecBorder(RvEditor& editor, QWidget* parent);
bool ExecList(RvEditor& editor, QWidget* parent);
} // namespace RvParaDialogs
