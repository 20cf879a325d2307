#include "zvSpell.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include "TTntMemIniFile.h"
#include "zvFolders.h"
#include "zvStrings.h"

namespace Spell {

std::atomic<bool> DictionariesReady{false};
std::atomic<bool> LoaderFinished{true};

namespace {
const QString General = QStringLiteral("general");
const QString KnownKey = QStringLiteral("spell.dcts.known");
const QString DisabledKey = QStringLiteral("spell.dcts.disabled");
const QString CustomPathKey = QStringLiteral("spell.custom.dct.path");
constexpr int LoaderWaitMs = 5000;
} // namespace

QStringList SplitList(const QString& text)
{
    QStringList pieces;
    GlobalUtils::SplitWideString(text, u'|', pieces);
    return pieces;
}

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
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

TCustomWords& CustomWords()
{
    static TCustomWords words;
    return words;
}

void StartSpellingLoader()
{
    if (SpellingDisabled)
        return;
    // A build with an engine starts its loader thread here; this program has none.
}

void WaitForSpellingLoader()
{
    QElapsedTimer timer;
    timer.start();
    while (!LoaderFinished && timer.elapsed() < LoaderWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

bool SetCustomDictionary(const QString& path, QString& error)
{
    TCustomWords& custom = CustomWords();
    // A failed save keeps the words and the file they belong to: nothing is switched.
    if (custom.Loaded && custom.Changed && !custom.FileName.isEmpty()
        && !WriteCustomWords(custom.FileName, custom.Words, error))
        return false;
    custom.FileName = path;
    custom.Changed = false;
    custom.Loaded = ReadCustomWords(path, custom.Words);
    return true;
}

void ApplyDictionarySelection()
{
    // Unloading and loading need an engine; without one no dictionary is ever ready.
    DictionariesReady = false;
}

} // namespace Spell
