/*
 * Keeps the spelling settings in the ini's `general` section, reads and writes the custom word
 * file, and turns the dictionary files on disk into opened dictionaries. A scan takes plain lists,
 * as the Read functions and FindDictionaryFiles return them, and hands back new lists for the
 * Write functions to store. The functions share no state beyond the key names, so the ini is
 * touched only by those that are passed it.
 */
#include "zvSpell.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include "TTntMemIniFile.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSpeller.h"
#include "zvStrings.h"

namespace Spell {

namespace {
const QString General = QStringLiteral("general");
const QString KnownKey = QStringLiteral("spell.dcts.known");
const QString DisabledKey = QStringLiteral("spell.dcts.disabled");
const QString CustomPathKey = QStringLiteral("spell.custom.dct.path");
} // namespace

QStringList SplitList(const QString& text)
{
    QStringList pieces;
    GlobalUtils::SplitWideString(text, u'|', pieces);
    return pieces;
}

// An entry needs both halves: "a|English|b" yields the single entry a/English.
QList<TKnownDictionary> ReadKnownDictionaries(const TTntMemIniFile& ini)
{
    const QStringList pieces = SplitList(ini.ReadString(General, KnownKey, QString()));
    QList<TKnownDictionary> known;
    // Pairs of path and language; a lone path at the end has no language to show.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        known.append({pieces[i], pieces[i + 1]});
    return known;
}

QStringList ReadDisabledDictionaries(const TTntMemIniFile& ini)
{
    return SplitList(ini.ReadString(General, DisabledKey, QString()));
}

// The bar after the last path does no harm on reading: a and b are stored as "a|b|", and SplitList
// drops the empty last piece.
void WriteDisabledDictionaries(TTntMemIniFile& ini, const QStringList& paths)
{
    QString text;
    for (const QString& path : paths)
        text += path + u'|';
    ini.WriteString(General, DisabledKey, text);
}

QString DefaultCustomDictionaryPath() { return GetUserDataFolder() + QStringLiteral("customdct.txt"); }

QString CustomDictionaryPath(const TTntMemIniFile& ini)
{
    const QString stored = ini.ReadString(General, CustomPathKey, QString());
    return stored.isEmpty() ? DefaultCustomDictionaryPath() : stored;
}

void WriteCustomDictionaryPath(TTntMemIniFile& ini, const QString& path)
{
    // Leaving the default out of the ini lets it be worked out anew on each read, so it follows
    // the user data folder. An empty path also means the default.
    if (path.isEmpty() || path == DefaultCustomDictionaryPath())
        ini.DeleteKey(General, CustomPathKey);
    else
        ini.WriteString(General, CustomPathKey, path);
}

bool ReadCustomWords(const QString& path, QStringList& words)
{
    words.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Half a UTF-16 code unit means this is not a word file of ours.
    if (bytes.size() % 2 != 0)
        return false;
    QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    // The raw bytes were taken as host-order code units, so a big-endian machine has to swap each
    // one: bytes 41 00 arrive as 0x4100 and become 0x0041, "A".
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (QChar& c : text)
            c = QChar(char16_t((c.unicode() >> 8) | (c.unicode() << 8)));
    for (const QString& line : text.split(QLatin1String("\r\n")))
        if (!line.isEmpty())
            words.append(line);
    return true;
}

bool WriteCustomWords(const QString& path, const QStringList& words, QString& error)
{
    if (words.isEmpty())
        return true;
    QByteArray bytes;
    for (const QString& word : words)
        for (QChar c : word + QStringLiteral("\r\n")) {
            // Low byte first whatever the host's order, so no swap is needed here: U+0416 is
            // written as 16 04.
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    QSaveFile file(path);
    // The bytes go to a temporary file that replaces the old one only at commit; a failure in any
    // of the three steps leaves the previous word file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QStringList FindDictionaryFiles()
{
    QStringList files;
    TFileManager::GetFilesByExt(QStringLiteral(".dic"), files);
    // The dictionaries the system's packages install (hunspell-en-us and its kin).
    const QDir system(QStringLiteral("/usr/share/hunspell"));
    for (const QString& name : system.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name)) {
        const QString path = system.filePath(name);
        // A path already found in the module folders is not listed twice, or the scan would open
        // it twice.
        if (!files.contains(path))
            files.append(path);
    }
    return files;
}

// With known a and b, files b, c and d, and disabled c and e, the scan tries b and d. If both
// open, Known becomes b, d and Disabled becomes c. A known dictionary that is switched off or
// fails to open stays known as long as its file is listed.
TScanResult ScanDictionaries(const QStringList& files, const QList<TKnownDictionary>& known,
                             const QStringList& disabled, const QString& customFile)
{
    TScanResult result;
    result.Known = known;
    for (const QString& path : files) {
        if (path == customFile || disabled.contains(path))
            continue;
        std::unique_ptr<TSpellDictionary> d = TSpeller::Open(path);
        if (!d)
            continue;
        const bool listed = std::any_of(result.Known.begin(), result.Known.end(),
                                        [&](const TKnownDictionary& k) { return k.Path == path; });
        // A path already known keeps its stored name, even if the opened dictionary now reports
        // another.
        if (!listed)
            result.Known.append({path, d->Name});
        result.Opened.push_back(std::move(d));
    }
    // Dictionaries whose files are gone leave both lists.
    result.Known.removeIf([&](const TKnownDictionary& k) { return !files.contains(k.Path); });
    for (const QString& path : disabled)
        if (files.contains(path))
            result.Disabled.append(path);
    return result;
}

void WriteKnownDictionaries(TTntMemIniFile& ini, const QList<TKnownDictionary>& known)
{
    QStringList pieces;
    for (const TKnownDictionary& k : known)
        pieces << k.Path << k.Language;
    ini.WriteString(General, KnownKey, pieces.join(u'|'));
}

} // namespace Spell
