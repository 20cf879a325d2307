#include "zvFormUtils.h"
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
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& text)
{
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(QString::fromLatin1(name));
    return option;
}

void ShareCustomColors(TZvColorButton* button)
{
    button->OnPopuplateCustomColors = [](TZvColorButton*) {
        if (QStringList* lines = TZvColorButton::CustomColorsAccess(); lines && GetConfig())
            *lines = CustomColors::ToLines(CustomColors::Read(*GetConfig()));
    };
    button->OnCustomColorsChanged = [](TZvColorButton*) {
        if (QStringList* lines = TZvColorButton::CustomColorsAccess(); lines && GetConfig())
            CustomColors::Write(*GetConfig(), CustomColors::FromLines(*lines));
    };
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
    for (int i = 0; i < items.Count(); ++i)
        list.AddData(items.Strings(i), items.Data(i));
    TBCVR range{};
    TVolume::SuggestionToRange(list, index, volume, false, range);
    return range;
}

} // namespace FormUtils
