#pragma once
// A colour picker for dialogs: a tool button showing a swatch of the current colour that
// drops down "Default", a palette of colours and "Other...", which opens the colour
// dialog. All colour buttons of the process share one colour dialog (made on the first
// "Other..." and kept until the program ends) and with it the dialog's custom colours;
// the host keeps those in its settings through OnPopuplateCustomColors (fill them before
// the dialog opens) and OnCustomColorsChanged (the user changed them).
//
// Colours are in the stored form (RvColor, RvColorNone for "no colour"). Setting Color
// by code raises no event; OnChange follows the user's choices only.
#include <functional>
#include <QStringList>
#include <QToolButton>
#include "RvColor.h"

class QColorDialog;
class QMenu;

class TZvColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TZvColorButton(QWidget* owner = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& text);
    QString CaptionDefault() const;
    void SetCaptionDefault(const QString& text);
    QString CaptionOther() const;
    void SetCaptionOther(const QString& text);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& text) { setToolTip(text); }

    RvColor Color() const { return FColor; }
    void SetColor(RvColor color);
    RvColor ColorDefault() const { return FColorDefault; }
    void SetColorDefault(RvColor color) { FColorDefault = color; }

    std::function<void(TZvColorButton* sender)> OnChange;
    std::function<void(TZvColorButton* sender)> OnCustomColorsChanged;
    std::function<void(TZvColorButton* sender)> OnPopuplateCustomColors;

    // The shared dialog's custom colours as lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" (hex
    // of the stored form; "FFFFFFFF" for an unused slot). Null until the dialog exists;
    // the host may change the list in OnPopuplateCustomColors.
    static QStringList* CustomColorsAccess();
    // The shared dialog; null until any colour button opened "Other..." once.
    static QColorDialog* ColorDialog();
    // Runs the dialog and answers whether the user chose OK: modally, or through the
    // IColorDialogRunner of the run when there is one (tests).
    static bool RunColorDialog(QColorDialog& dialog);
    // The palette's colours (stored form), in the order shown.
    static const std::vector<RvColor>& PaletteColors();

    QMenu* DropDown() const { return FMenu; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DefaultClick();
    void PaletteClick(RvColor color);
    void OtherClick();
    void Changed();

    QString FCaption = QStringLiteral(".....");
    RvColor FColor = RvColorNone;
    RvColor FColorDefault = RvColorNone;
    QMenu* FMenu = nullptr;
    QAction* FDefault = nullptr;
    QAction* FOther = nullptr;
};
