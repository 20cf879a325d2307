/*
 * Converts the custom colour places to and from their text form. Parse does the reading and
 * ToLines the writing; the other functions wrap these two for joined text, line lists and the
 * settings file.
 */
#include "zvCustomColors.h"

#include "TTntMemIniFile.h"

namespace {

const QString General = QStringLiteral("general");
const QString Key = QStringLiteral("custom.colors");

// The place a "ColorX" name gives, -1 when the name is not one.
int PlaceOfName(const QString& name)
{
    if (name.size() != 6 || !name.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
        return -1;
    // The difference is a signed int, so characters before 'A' give a negative place: 'C' gives 2,
    // while 'Q' gives 16 and is refused.
    const int place = name.at(5).toUpper().unicode() - u'A';
    return place >= 0 && place < CustomColors::Count ? place : -1;
}

TColor ParseValue(QString value)
{
    value = value.trimmed();
    if (value.startsWith(u'$') || value.startsWith(u'#'))
        value = value.mid(1);
    else if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = value.mid(2);
    bool ok = false;
    const qulonglong v = value.toULongLong(&ok, 16);
    // "FFFFFFFF" is readable hex but above the limit, so the mark for an unused place comes back
    // as clNone.
    return ok && !value.isEmpty() && v <= 0xFFFFFF ? TColor(v) : clNone;
}

} // namespace

namespace CustomColors {

TPlaces Parse(const QString& text)
{
    TPlaces places;
    places.fill(clNone);
    int next = 0;
    for (QString entry : text.split(u',')) {
        entry = entry.trimmed();
        if (entry.size() >= 2 && entry.startsWith(u'"') && entry.endsWith(u'"'))
            entry = entry.mid(1, entry.size() - 2).trimmed();
        // Blank entries are skipped before next advances, so they use up no place.
        if (entry.isEmpty())
            continue;
        int place = next;
        QString value = entry;
        if (const qsizetype eq = entry.indexOf(u'='); eq >= 0) {
            const int named = PlaceOfName(entry.left(eq).trimmed());
            if (named >= 0)
                place = named;
            value = entry.mid(eq + 1);
        }
        // In "ColorC=0000FF,00FF00" the first entry goes to place 2 and the unnamed one to place
        // 3. A repeated name overwrites the earlier value.
        next = place + 1;
        if (place < Count)
            places[size_t(place)] = ParseValue(value);
    }
    return places;
}

QStringList ToLines(const TPlaces& places)
{
    QStringList lines;
    for (int i = 0; i < Count; ++i) {
        const TColor c = places[size_t(i)];
        // Values outside the range are written as unused; 0xFF is padded to "0000FF".
        const bool used = c != clNone && c >= 0 && c <= 0xFFFFFF;
        lines << QStringLiteral("Color") + QChar(char16_t(u'A' + i)) + u'='
                     + (used ? QString::number(c, 16).rightJustified(6, u'0').toUpper() : QStringLiteral("FFFFFFFF"));
    }
    return lines;
}

TPlaces FromLines(const QStringList& lines)
{
    return Parse(lines.join(u','));
}

QString Format(const TPlaces& places)
{
    return ToLines(places).join(u',');
}

TPlaces Read(const TTntMemIniFile& ini)
{
    return Parse(ini.ReadString(General, Key, QString()));
}

void Write(TTntMemIniFile& ini, const TPlaces& places)
{
    ini.WriteString(General, Key, Format(places));
}

} // namespace CustomColors
