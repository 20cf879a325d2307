#pragma once
// Shared by the markup converter's tests: a converter state with the options most views
// use, the link-field form, and the verse lines of the bundled KJV.
#include <gtest/gtest.h>
#include <ostream>
#include <vector>
#include <QByteArray>
#include <QFile>
#include "TParsingHelper.h"
#include "TestEnv.h"
#include "zvErrors.h"
#include "zvFilters.h"

// RTF is easier to compare as text than as a list of bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace MarkupTest {

inline QByteArray Field(const QByteArray& target, const QByteArray& result)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt" + result + "}}";
}

inline QByteArray NoLink(const QByteArray& result) { return Field("_NOLINK_|_IGNORE_", result); }
// A no-link field left open (titles, NB blocks).
inline QByteArray OpenNoLink(const QByteArray& result)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"_NOLINK_|_IGNORE_\"}{\\fldrslt" + result;
}

// Strong's numbers, morphology, notes, cross-references and headings shown; dictionaries
// "[strong]" and "[morph]"; the volume's formats as shipped.
inline void SetCommonOptions(TParsingHelper& s)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowStrongs = o.ShowMorph = o.ShowFootnotes = o.ShowXrefs = o.ShowHeadings = true;
    o.StrongsDictionary = QStringLiteral("[strong]");
    o.MorphDictionary = QStringLiteral("[morph]");
    o.StrongsFontSize = 14;
    o.MorphFontSize = 16;
    o.FootnotesPos = 2;
    s.UntranslatedStrongFormat = "(%s)";
    s.SameWordStrongFormat = "[%s]";
    s.BeginChapter();
    s.BeginRender();
}

class Converter : public ::testing::Test {
protected:
    void SetUp() override { SetCommonOptions(s); }
    QByteArray Convert(const QByteArray& text) { return Filters::ProcessTags(text, &s, ConvertTag); }
    TParsingHelper s;
};

// The 31,102 verse lines of samples/kjv.ont, verse index i at entry i - 1.
inline const std::vector<QByteArray>& KjvVerses()
{
    static const std::vector<QByteArray> verses = [] {
        std::vector<QByteArray> lines;
        QFile f(ZvTest::SamplesDir() + QStringLiteral("/kjv.ont"));
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        QByteArray all = f.readAll();
        if (all.startsWith("\xEF\xBB\xBF"))
            all.remove(0, 3);
        for (QByteArray line : all.split('\n')) {
            if (int(lines.size()) == 31102)
                break;
            if (line.endsWith('\r'))
                line.chop(1);
            lines.push_back(line);
        }
        return lines;
    }();
    return verses;
}

} // namespace MarkupTest
