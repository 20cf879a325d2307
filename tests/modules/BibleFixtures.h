#pragma once
// Small Bible text files made on the fly: every verse line is generated, so a test
// states only what differs from a plain file (line ends, byte-order mark, a broken
// line count, markup in a few verses, the information block).
#include <functional>
#include <QByteArray>
#include <QFile>
#include <QString>
#include "TBibleFile.h"

namespace Fixture {

struct TBibleText {
    TTestamentScope Scope = tsNewTestament;
    QByteArray Eol = "\n";
    bool Bom = false;
    int MissingLines = 0;  // lines left off the end of the verse lines
    // Text of a verse (by absolute verse index); default "v" + index.
    std::function<QByteArray(int verseIndex)> Verse = {};
    QByteArray Info = {};  // appended after the last verse line's end
    bool EolAfterLast = true;
};

inline int FirstVerseOf(TTestamentScope scope) { return scope == tsNewTestament ? 23146 : 1; }

inline QByteArray BuildBibleText(const TBibleText& t)
{
    QByteArray out;
    if (t.Bom)
        out += "\xEF\xBB\xBF";
    const int first = FirstVerseOf(t.Scope);
    const int n = ScopeLineCount(t.Scope) - t.MissingLines;
    out.reserve(n * 12);
    for (int i = 0; i < n; ++i) {
        const int vi = first + i;
        out += t.Verse ? t.Verse(vi) : QByteArray("v") + QByteArray::number(vi);
        if (i + 1 < n || t.EolAfterLast)
            out += t.Eol;
    }
    return out + t.Info;
}

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QString WriteBible(const QString& dir, const QString& name, const TBibleText& t)
{
    return WriteFile(dir + "/" + name, BuildBibleText(t));
}

} // namespace Fixture
