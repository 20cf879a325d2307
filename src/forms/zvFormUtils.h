#pragma once
// Small pieces the program's forms share: named labels, buttons and options (the language files
// find them by name), forms made once per run, and the verse suggestions of the
// reference edits.
#include <QApplication>
#include <QString>
#include "TVerseSelectEdit.h"
#include "zvConst.h"

class QLabel;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;
class TVolume;
class TZvColorButton;

namespace FormUtils {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool wrap = false, bool bold = false);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
// A dialog's closing row: "OK" (the default button) and "Cancel", named cmdOK and
// cmdCancel, right-aligned.
QHBoxLayout* MakeOkCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel);
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& text);

// The one instance of a form, made by make() with the hourglass showing when missing.
template <typename T, typename Make>
T* CreateOnce(T*& instance, Make&& make)
{
    if (!instance) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        instance = make();
        QApplication::restoreOverrideCursor();
    }
    return instance;
}

// The button's colour dialog shares its custom colours with every colour button of the
// program through general/custom.colors: read before the dialog opens, written when the
// user changed them.
void ShareCustomColors(TZvColorButton* button);
// The same custom colours for a colour dialog the program runs itself: put into the
// dialog's custom colours before it opens, written back after the user's OK.
void LoadDialogCustomColors();
void SaveDialogCustomColors();

// The suggestions for a typed reference, limited to the volume's testaments (any volume
// when null), and the range of the chosen one (cleared when it names none).
void FillVerseSuggestions(const QString& text, TVolume* volume, TSuggestionList& items);
TBCVR SuggestionRange(const TSuggestionList& items, int index, TVolume* volume);

} // namespace FormUtils
