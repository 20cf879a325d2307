// The set of characters a volume's text uses, grouped so that the search dialog's
// character picker can show plain lower-case letters first. Computed once per text
// file version and kept in the cache folder.
#include <QFile>
#include "SafeFileWriter.h"
#include "TVolume.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvFoldings.h"
#include "zvMarkupFilters.h"
#include "zvStrings.h"

namespace {

QString MarkedUnits(TVolume& volume)
{
    std::vector<bool> seen(volume.IsUtf8() ? 65536 : 256, false);
    QByteArray text;
    for (int vi = volume.GetFirstVerse(); vi <= volume.GetLastVerse(); ++vi) {
        volume.GetRawVerseText(vi, text);
        Filters::ToPlainText(text);
        if (volume.IsUtf8()) {
            for (QChar c : Utf8ToWide(text))
                seen[c.unicode()] = true;
        } else {
            for (char b : std::as_const(text))
                seen[uint8_t(b)] = true;
        }
    }
    if (volume.IsUtf8()) {
        QString set;
        for (int u = 1; u < 65536; ++u)
            if (seen[size_t(u)])
                set += QChar(char16_t(u));
        return set;
    }
    QByteArray bytes;
    for (int b = 1; b < 256; ++b)
        if (seen[size_t(b)])
            bytes += char(b);
    return GlobalUtils::AnsiToWide(bytes, volume.CodePage);
}

// Groups, each character once: plain lower-case letters; upper-case letters whose
// folded form starts with their own lower-case letter; other lower-case; other
// upper-case; other letters; the rest. U+0000 ends each group but the last.
QString GroupLetters(const QString& set)
{
    std::vector<bool> taken(size_t(set.size()), false);
    QString out;
    auto group = [&](auto belongs, bool first) {
        for (qsizetype i = 0; i < set.size(); ++i)
            if (!taken[size_t(i)] && belongs(set[i])) {
                taken[size_t(i)] = true;
                out += set[i];
            }
        if (first || !out.endsWith(QChar(0)))
            out += QChar(0);
    };
    group([](QChar c) { return c.isLower() && Foldings::FoldStr(QString(c)) == QString(c); }, true);
    group([](QChar c) { return c.isUpper() && Foldings::FoldStr(QString(c)).startsWith(c.toLower()); }, false);
    group([](QChar c) { return c.isLower(); }, false);
    group([](QChar c) { return c.isUpper(); }, false);
    group([](QChar c) { return IsLetterChar(c); }, false);
    for (qsizetype i = 0; i < set.size(); ++i)
        if (!taken[size_t(i)])
            out += set[i];
    return out;
}

} // namespace

QString TVolume::GetLetters()
{
    if (!Letters.isEmpty())
        return Letters;
    const QString path = GetCacheFileName(GetFileName(), LettersSuffix);
    QFile cached(path);
    if (cached.open(QIODevice::ReadOnly)) {
        const QByteArray raw = cached.readAll();
        Letters = QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
        if (!Letters.isEmpty())
            return Letters;
    }
    Letters = GroupLetters(MarkedUnits(*this));
    EnsureFolder(GetCacheFolder());
    SafeFile::Write(path, GlobalUtils::WideToBytes(Letters), TFileDurability::Rebuildable);
    return Letters;
}
