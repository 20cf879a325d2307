/*
 * Turns the families known to Qt's font database into a picker list with ASCII names where
 * possible, and answers whether a face is a symbol or fixed-pitch one. For the list, family names
 * lose their foundry suffix, non-ASCII ones are looked up in the font's own name table, and the
 * result is sorted and kept. The list and the fixed-pitch names are each built on first use and
 * then reused, so fonts installed later in the run do not appear in them.
 */
#include "zvFontUtils.h"
#include <algorithm>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace {
constexpr quint16 kPlatformWindows = 3;
constexpr quint16 kLangEnglishUs = 1033;
constexpr quint16 kNameFamily = 1;

// Reads two bytes without a range check, so the caller must ensure that at + 1 lies inside the
// array. The uchar casts stop bytes above 127 from being sign-extended.
quint16 BigEndian16(const QByteArray& b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

// Installed families without Qt's foundry suffixes or private (hidden) families, in the
// font system's order; one family may appear once per foundry.
QStringList InstalledFamilies()
{
    QStringList out;
    for (const QString& f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f))
            out.append(FontUtils::FamilyWithoutFoundry(f));
    return out;
}

// The names are case-folded and sorted because IsFixedPitchFont does a binary search with a folded
// name; changing either step here must be matched there.
QStringList BuildFixedPitchList()
{
    QStringList out;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(f))
            out.append(FontUtils::FamilyWithoutFoundry(f).toCaseFolded());
    out.sort();
    out.removeDuplicates();
    return out;
}
}

namespace FontUtils {

QString FamilyWithoutFoundry(const QString& qtFamily)
{
    if (!qtFamily.endsWith(u']'))
        return qtFamily;
    // The test open > 0 keeps a name that would otherwise become empty: "Fixed [Misc]" gives
    // "Fixed", while " [Misc]" stays whole.
    const qsizetype open = qtFamily.lastIndexOf(QStringLiteral(" ["));
    return open > 0 ? qtFamily.left(open) : qtFamily;
}

bool IsAsciiFontName(const QString& name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u' ' || u == u'-';
    });
}

QString EnglishFamilyFromNameTable(const QByteArray& table)
{
    if (table.size() < 6)
        return {};
    const int count = BigEndian16(table, 2);
    const qsizetype storage = BigEndian16(table, 4);
    for (int i = 0; i < count; ++i) {
        // Records of 12 bytes follow a 6-byte header, so record 2 spans bytes 30 to 41 and needs a
        // table of at least 42 bytes.
        const qsizetype rec = 6 + qsizetype(i) * 12;
        if (rec + 12 > table.size())
            break;
        if (BigEndian16(table, rec) != kPlatformWindows || BigEndian16(table, rec + 4) != kLangEnglishUs ||
            BigEndian16(table, rec + 6) != kNameFamily)
            continue;
        const qsizetype length = BigEndian16(table, rec + 8);
        const qsizetype start = storage + BigEndian16(table, rec + 10);
        if (start + length > table.size())
            continue;
        QString name;
        name.reserve(length / 2);
        // Text is stored as big-endian UTF-16, so each pair of bytes is one code unit; an odd last
        // byte is ignored.
        for (qsizetype p = start; p + 1 < start + length; p += 2)
            name.append(QChar(BigEndian16(table, p)));
        return name;
    }
    return {};
}

QString GetEnglishFontName(const QFont& font)
{
    // Qt substitutes another font for a family it does not know; its name table would
    // name the wrong family.
    if (!QFontDatabase::hasFamily(font.family()))
        return {};
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    return EnglishFamilyFromNameTable(raw.fontTable("name"));
}

TTntStringListWin9x BuildFontList(const QStringList& families,
                                  const std::function<QString(const QString&)>& englishName)
{
    TTntStringListWin9x list;
    list.SetDuplicates(TTntStringListWin9x::dupAccept);
    // Besides being an entry, this guarantees that the duplicate test in the loop has a previous
    // string to read.
    list.Add(QStringLiteral("Default"));
    QHash<QString, QString> englishCache;  // local name -> English name, for this build only
    for (const QString& face : families) {
        auto data = std::make_shared<TFontData>();
        QString name = face;
        if (name.size() > 1 && name.startsWith(u'@'))  // vertical-writing variant
            name.remove(0, 1);
        if (!IsAsciiFontName(name)) {
            auto it = englishCache.constFind(name);
            if (it == englishCache.constEnd()) {
                const QString english = englishName(name);
                // An empty answer is not cached; the family is then listed under its local name,
                // with both names in its data left empty.
                if (!english.isEmpty())
                    englishCache.insert(name, english);
                name = english;
            } else {
                name = it.value();
            }
        }
        QString listed = face;
        if (!name.isEmpty() && name.compare(face, Qt::CaseInsensitive) != 0) {
            data->LocalName = face;
            data->EnglishName = name;
            listed = name;
        }
        // One family is enumerated once per foundry or character set: keep the first.
        if (list.Strings(list.Count() - 1).compare(listed, Qt::CaseInsensitive) == 0)
            continue;
        list.AddObject(listed, data);
    }
    list.Sort();
    return list;
}

const TTntStringListWin9x& GetFontList()
{
    static TTntStringListWin9x list;
    // A built list holds at least "Default", so it is never empty again and the build is not
    // repeated.
    if (list.IsEmpty()) {
        list = BuildFontList(InstalledFamilies(), [](const QString& family) {
            return GetEnglishFontName(QFont(family));
        });
    }
    return list;
}

bool IsSymbolFont(const QByteArray& faceName)
{
    const QString family = QString::fromUtf8(faceName);
    return !family.isEmpty() && QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

}

bool IsFixedPitchFont(const QByteArray& faceName)
{
    static const QStringList fixed = BuildFixedPitchList();
    return std::binary_search(fixed.cbegin(), fixed.cend(), QString::fromUtf8(faceName).toCaseFolded());
}
