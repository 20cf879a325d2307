/*
 * Checks and strips layout texts already loaded into memory, and builds the translated messages
 * and names for layouts from a key, an English fallback and a value.
 */
#include "zvLayoutText.h"
#include "TTntMemIniFile.h"
#include "zvLanguage.h"
#include "zvPaneFamilies.h"
#include "zvSafeFormat.h"

bool LayoutNamesAnything(const TTntMemIniFile& layout, const QList<const TPaneFamily*>& families)
{
    if (layout.SectionExists(QStringLiteral("general")))
        return true;
    // PanelsToRestore applies its usual filters, so a Bible panel section without a true Visible
    // does not count here.
    for (const TPaneFamily* family : families)
        if (!PanelsToRestore(layout, *family).isEmpty())
            return true;
    return false;
}

void DropLocalFileSettings(TTntMemIniFile& layout)
{
    // Every pane family names its background picture "<prefix>.background.image"; a new
    // family must not reopen the hole, so the ending decides, not a list of families.
    static const QString ending = QStringLiteral(".background.image");
    for (const QString& section : layout.ReadSections()) {
        for (const QString& key : layout.ReadSection(section))
            if (key.trimmed().endsWith(ending, Qt::CaseInsensitive))
                layout.DeleteKey(section, key);
    }
}

QString LayoutMessage(const char* key, const char* fallback, const TFormatArg& value)
{
    return FormatTextOr(QString::fromUtf8(TranslateUtf8(key)), QString::fromUtf8(fallback), {value});
}

QString ProposedLayoutName(const QStringList& captions)
{
    // With the captions "User layout 1" and "User layout 3" the English text gives "User layout
    // 2"; the comparison is case-sensitive.
    for (int j = 1;; ++j) {
        const QString name = LayoutMessage("rc_lyt_user_layout", "User layout %d", j);
        if (!captions.contains(name))
            return name;
    }
}
