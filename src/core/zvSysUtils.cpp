/*
 * Adjusts the brightness of colours, maps code pages and locales to numeric language ids, and
 * reads single values from ini-style files. The language functions rest on one ordered table,
 * searched from the top, and a code page without an entry of its own falls back to the user's
 * locale. Reading an ini value scans the file line by line on each call and keeps nothing, so a
 * later call sees changes made to the file in between.
 */
#include "zvSysUtils.h"
#include <QFile>

namespace {
constexpr int kLangEnglishUs = 1033;

// Blanks and control characters (up to 0x20) off both ends, as ini readers have always
// trimmed.
QByteArray TrimLine(const QByteArray& s)
{
    qsizetype b = 0, e = s.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
    // letters at the ends would be trimmed as blanks.
    while (b < e && uchar(s[b]) <= 0x20)
        ++b;
    while (e > b && uchar(s[e - 1]) <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Only ASCII letters are folded; other bytes, such as those of accented UTF-8 letters, must be
// equal.
bool SameText(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One row of the lookup table. AnyTerritory matches every territory, so a row placed after it for
// the same language would never be reached.
struct TLangId {
    QLocale::Language language;
    QLocale::Territory territory;  // AnyTerritory: the language's default
    int id;
};

// Language ids (primary language with its sub-language) of the languages the program is
// likely to meet; territory entries come before their language's default.
const TLangId kLangIds[] = {
    {QLocale::Chinese, QLocale::Taiwan, 1028},         {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},      {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::English, QLocale::UnitedKingdom, 2057},  {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},         {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::Spanish, QLocale::Mexico, 2058},         {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Portuguese, QLocale::Portugal, 2070},    {QLocale::Portuguese, QLocale::AnyTerritory, 1046},
    {QLocale::French, QLocale::Canada, 3084},          {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::German, QLocale::Switzerland, 2055},     {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::AnyTerritory, 1031},    {QLocale::Arabic, QLocale::AnyTerritory, 1025},
    {QLocale::Bulgarian, QLocale::AnyTerritory, 1026}, {QLocale::Catalan, QLocale::AnyTerritory, 1027},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},     {QLocale::Danish, QLocale::AnyTerritory, 1030},
    {QLocale::Greek, QLocale::AnyTerritory, 1032},     {QLocale::Finnish, QLocale::AnyTerritory, 1035},
    {QLocale::Hebrew, QLocale::AnyTerritory, 1037},    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::Icelandic, QLocale::AnyTerritory, 1039}, {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},  {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},     {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 1044},
    {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, 2068},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},    {QLocale::Romanian, QLocale::AnyTerritory, 1048},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},   {QLocale::Croatian, QLocale::AnyTerritory, 1050},
    {QLocale::Slovak, QLocale::AnyTerritory, 1051},    {QLocale::Albanian, QLocale::AnyTerritory, 1052},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},   {QLocale::Thai, QLocale::AnyTerritory, 1054},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},   {QLocale::Urdu, QLocale::AnyTerritory, 1056},
    {QLocale::Indonesian, QLocale::AnyTerritory, 1057},{QLocale::Ukrainian, QLocale::AnyTerritory, 1058},
    {QLocale::Belarusian, QLocale::AnyTerritory, 1059},{QLocale::Slovenian, QLocale::AnyTerritory, 1060},
    {QLocale::Estonian, QLocale::AnyTerritory, 1061},  {QLocale::Latvian, QLocale::AnyTerritory, 1062},
    {QLocale::Lithuanian, QLocale::AnyTerritory, 1063},{QLocale::Persian, QLocale::AnyTerritory, 1065},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 1066},{QLocale::Armenian, QLocale::AnyTerritory, 1067},
    {QLocale::Macedonian, QLocale::AnyTerritory, 1071},{QLocale::Afrikaans, QLocale::AnyTerritory, 1078},
    {QLocale::Georgian, QLocale::AnyTerritory, 1079},  {QLocale::Hindi, QLocale::AnyTerritory, 1081},
    {QLocale::Malay, QLocale::AnyTerritory, 1086},     {QLocale::Swahili, QLocale::AnyTerritory, 1089},
    {QLocale::Tamil, QLocale::AnyTerritory, 1097},     {QLocale::Serbian, QLocale::AnyTerritory, 3098},
};

// Reads the value lines of a key: a trailing "\" joins the next trimmed line.
QByteArray ReadContinued(QFile& f, QByteArray value)
{
    // Takes lines from the file's current position, just after the key's line. Lines are joined
    // without a blank, so one that is wanted must stand before the backslash: "a \" followed by "
    // b" gives "a b". Joined lines are not tested for "#" or "[".
    while (value.endsWith('\\')) {
        value.chop(1);
        if (f.atEnd())
            break;
        const QByteArray next = f.readLine();
        // A blank line still holds its line break, so an empty result with an error set means that
        // reading failed. What was collected so far is returned.
        if (next.isEmpty() && f.error() != QFileDevice::NoError)
            break;
        value += TrimLine(next);
    }
    return value;
}
}

namespace Utils {

TColor ColorWithLuminance(TColor color, int luminance)
{
    const THls hls = ColorRGBToHLS(ColorToRGB(color));
    // Hue and saturation are carried over and only the middle argument is new; the order is hue,
    // luminance, saturation.
    return ColorHLSToRGB(hls.Hue, luminance, hls.Saturation);
}

int ColorLuminance(TColor color) { return ColorRGBToHLS(ColorToRGB(color)).Luminance; }

// Several languages share a code page, so one stands for all of them: 1252 gives 1033, English,
// for French text too. The ids are those used in the table above.
int CodePageToLangId(int codePage)
{
    switch (codePage) {
    case 874: return 1054;
    case 932: return 1041;
    case 936: return 2052;
    case 949: return 1042;
    case 950: return 1028;
    case 1250: return 1029;
    case 1251: return 1026;
    case 1252: return 1033;
    case 1253: return 1032;
    case 1254: return 1055;
    case 1255: return 1037;
    case 1256: return 1025;
    case 1257: return 1061;
    case 1258: return 1066;
    // Any other code page takes the program's default locale, so the result can differ between
    // users.
    default: return LocaleToLangId(QLocale());
    }
}

int LocaleToLangId(const QLocale& locale)
{
    const QLocale::Language lang = locale.language();
    const QLocale::Territory territory = locale.territory();
    for (const TLangId& e : kLangIds) {
        // The first matching row wins. German in Austria passes the Swiss row and gets 3079, while
        // German in Luxembourg falls through to the general row, 1031.
        if (e.language == lang && (e.territory == territory || e.territory == QLocale::AnyTerritory))
            return e.id;
    }
    return kLangEnglishUs;
}

// The default is returned when the file can't be opened, reading fails, or the section or key is
// not found. A key that is present without a value returns an empty text, not the default.
QByteArray ReadIniValue(const QString& fileName, const QByteArray& section, const QByteArray& key,
                        const QByteArray& defaultValue)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return defaultValue;
    bool inSection = false;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (line.isEmpty() && f.error() != QFileDevice::NoError)
            break;
        line = TrimLine(line);
        // A byte order mark must go before the tests below, or a section header on the first line
        // would not start with "[" and its keys would be missed.
        if (line.size() > 3 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        if (line.startsWith('#'))
            continue;
        if (line.size() > 2 && line.startsWith('[') && line.endsWith(']')) {
            // Only the first section of that name is read; a later one with the same name is not
            // reached.
            if (inSection)
                break;  // the wanted section has ended
            inSection = SameText(line.mid(1, line.size() - 2), section);
            continue;
        }
        if (!inSection)
            continue;
        // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c". The
        // first matching key ends the search.
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && SameText(TrimLine(line.left(eq)), key))
            return ReadContinued(f, TrimLine(line.mid(eq + 1)));
    }
    return defaultValue;
}

}
