/*
 * Builds named widgets for dialogs, moves custom colours between the configuration and the colour
 * dialogs, and wraps TVolume's reference parsing for suggestion lists. The makers give each widget
 * to the parent passed in. The colour functions work as pairs, a read before the dialog and a
 * write after it, and do nothing while there is no configuration. A suggestion's index from
 * FillVerseSuggestions is what SuggestionRange later resolves, so the list must keep its order in
 * between.
 */
#include "zvFormUtils.h"
#include <QColorDialog>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include "TVolume.h"
#include "zvColorButton.h"
#include "zvCustomColors.h"
#include "zvSettings.h"

namespace FormUtils {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool wrap, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog an auto-default button takes over Enter when it gets the focus; switched off,
    // Enter stays with the button set as default.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& text)
{
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

QHBoxLayout* MakeOkCancelRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel)
{
    ok = MakeButton(dialog, "cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = MakeButton(dialog, "cmdCancel", QStringLiteral("Cancel"));
    // The row has no parent yet: the caller must add it to the dialog's layout, which then owns
    // it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void ShareCustomColors(TZvColorButton* button)
{
    button->OnPopuplateCustomColors = [](TZvColorButton*) {
        // The access function can return null, and then nothing is read or written.
        if (QStringList* lines = TZvColorButton::CustomColorsAccess(); lines && GetConfig())
            *lines = CustomColors::ToLines(CustomColors::Read(*GetConfig()));
    };
    button->OnCustomColorsChanged = [](TZvColorButton*) {
        if (QStringList* lines = TZvColorButton::CustomColorsAccess(); lines && GetConfig())
            CustomColors::Write(*GetConfig(), CustomColors::FromLines(*lines));
    };
}

void LoadDialogCustomColors()
{
    if (!GetConfig())
        return;
    const CustomColors::TPlaces places = CustomColors::Read(*GetConfig());
    // Stops at the smaller of the two counts. A place holding clNone is skipped, so the dialog
    // keeps the colour it already has there.
    for (int i = 0; i < QColorDialog::customCount() && i < CustomColors::Count; ++i)
        if (places[size_t(i)] != clNone)
            QColorDialog::setCustomColor(i, ToQColor(places[size_t(i)]));
}

void SaveDialogCustomColors()
{
    if (!GetConfig())
        return;
    CustomColors::TPlaces places;
    // Places beyond the dialog's own count are not reached by the loop and are written as clNone.
    places.fill(clNone);
    for (int i = 0; i < QColorDialog::customCount() && i < CustomColors::Count; ++i)
        places[size_t(i)] = FromQColor(QColorDialog::customColor(i));
    CustomColors::Write(*GetConfig(), places);
}

void FillVerseSuggestions(const QString& text, TVolume* volume, TSuggestionList& items)
{
    TTntStringListWin9x list;
    int chapter = 0, verse = 0;
    TBCVR range{};
    TVolume::ParseReference(text, volume, list, chapter, verse, false, range);
    for (int i = 0; i < list.Count(); ++i)
        items.Add(list.Strings(i), list.Data(i));
}

TBCVR SuggestionRange(const TSuggestionList& items, int index, TVolume* volume)
{
    TTntStringListWin9x list;
    // Copies text and data in the same order, so index means the same entry in both lists.
    for (int i = 0; i < items.Count(); ++i)
        list.AddData(items.Strings(i), items.Data(i));
    TBCVR range{};
    TVolume::SuggestionToRange(list, index, volume, false, range);
    return range;
}

} // namespace FormUtils
