// Fuzzing of the module markup converter. Each input is converted as verse text under
// many display options (every note and cross-reference placement, toggles, headings, tag
// rules, kept unknown tags), as a heading and through the plain-text filters. Nothing may
// crash or throw, and every document made from it must be plain ASCII with balanced
// groups, so no verse can break the document around it. Built with address and
// undefined-behaviour checks only when ZV_BUILD_FUZZ is on.
//
// Standalone (default): zv_fuzz_markup [seconds] [seed] [corpus files...]
//   or zv_fuzz_markup --replay file: runs one saved input.
//   mutates built-in and given seed texts at random until the time is up.
// With libFuzzer (clang, -DZV_FUZZ_LIBFUZZER): the usual LLVMFuzzerTestOneInput.
#include <cstdio>
#include <map>
#include <vector>
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include "FuzzMutator.h"
#include "TParsingHelper.h"
#include "zvFilters.h"
#include "zvRtfColor.h"

namespace {
[[noreturn]] void Fail(const char* what, const QByteArray& detail)
{
    ZvFuzz::SaveCurrent("fuzz-failure.txt");
    std::fprintf(stderr, "%s\n%s\n", what, detail.left(2000).constData());
    std::abort();
}

// Footnotes of placement 0 go to a dictionary; a plain map stands in for it here.
class MapNotes : public TFootnoteDictionary {
public:
    QString ModuleId() const override { return QStringLiteral("_mem_fuzz"); }
    void Clear() override { m_topics.clear(); }
    int AddTopic(const QString&, const QByteArray& content) override
    {
        const int id = int(m_topics.size()) + 1;
        m_topics[id] = content;
        return id;
    }

private:
    std::map<int, QByteArray> m_topics;
};

void CheckDocument(const QByteArray& document)
{
    int depth = 0;
    for (qsizetype i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (uint8_t(c) > 127)
            Fail("document is not ASCII", document);
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            Fail("document closes a group it did not open", document);
    }
    if (depth != 0)
        Fail("document leaves groups open", document);
}

// One option set per variant: placements, merging, numbering and the toggles all vary.
void SetOptions(TParsingHelper& s, int variant)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowStrongs = variant % 2 == 0;
    o.ShowMorph = variant % 3 != 0;
    o.ShowFootnotes = variant % 5 != 4;
    o.ShowXrefs = variant % 7 != 6;
    o.ShowHeadings = variant % 4 != 3;
    o.ShowOTQuotes = o.AddedBrackets = o.AddedItalic = o.ThickUnderline = variant % 2 == 1;
    o.StrongsOnCtrl = o.MorphOnCtrl = variant % 3 == 1;
    o.FootnotesPos = uint8_t(variant % 7);   // 6: outside the list
    o.XrefsPos = uint8_t(variant % 4);       // 3: outside the list
    o.XrefsMerge = variant % 8 < 4;
    o.XrefNumbering = uint8_t(variant % 6);  // 5: outside the list
    o.MorphCase = variant % 3;
    o.StrongsDictionary = QStringLiteral("[strong]");
    o.MorphDictionary = QStringLiteral("[morph]");
    o.StrongFormat = variant % 9 == 0 ? QByteArray("%d %s") : QByteArray();
    o.SwitchableKeys = "ab";
    o.MarkStrongs = {"G2316", "H430"};
    s.UntranslatedStrongFormat = variant % 5 == 0 ? QByteArray("%s%s") : QByteArray("(%s)");
    s.SameWordStrongFormat = "[%s]";
    s.KeepUnknownTags = variant % 2 == 1;
    s.SideHeadingsShown = variant % 3 == 2 ? 1 : 0;
    s.CurrentVerseIndex = 1 + variant * 3000;
    s.BaseFontName = "Times";
    s.ColorTable.assign(11, 0);
    TParseRule rule;
    rule.Tag = "WG";
    rule.Pattern = variant % 2 ? "WG(\\d+)" : "(";
    rule.Replacement = "WH$1";
    s.TagRules = {rule};
}

void OneInput(const QByteArray& data)
{
    ZvFuzz::CurrentInput = &data;
    const QByteArray escaped = GlobalUtils::EscapeRtf(data);
    for (int variant = 0; variant < 12; ++variant) {
        TParsingHelper s;
        s.FootnoteDictionary = std::make_unique<MapNotes>();
        SetOptions(s, variant);
        s.BeginChapter();
        for (const QByteArray* text : {&escaped, &data}) {
            s.BeginRender();
            const QByteArray body = Filters::ProcessTags(*text, &s, ConvertTag);
            CheckDocument(s.WrapRtf(body, 10));
            if (s.Options.FootnotesPos == 4)
                CheckDocument(s.WrapRtf(s.FootnoteText, 10));
        }
        if (variant == 0)
            CheckDocument(s.HeadingToRtf(QString::fromUtf8(data), 1 + int(data.size() % 4), data.size() % 2));
    }
    QByteArray plain = data;
    std::vector<int> positions;
    Filters::ToPlainText(plain, &positions);
    (void)Filters::StripTagsKeepStrongs(data);
    ZvFuzz::CurrentInput = nullptr;
}
}

#ifdef ZV_FUZZ_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OneInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
#else

namespace {
const char* const kSeeds[] = {
    "<TS>The First Book of Moses, called Genesis<Ts>In the beginning<WH7225> God<WH430> created<WH1254>",
    "<FR>For<WG1063> God<WG2316> so<WG3779> loved<WG25X> the world<WG2889S>, <FI>that<Fi>.<Fr><CM>",
    "And God<WH430> divided.<RF>the light from: Heb. between<Rf><RF q=*>a <FR>note<Fr><Rf><CL>",
    "a<RX 43.3.16><RX 43.3.17-18> b<RX 43.3.36+2 q=x><RX 1.1.1:300><RX 43.3.300><Rx>",
    "<WTN-NSM l=\"logos\" lh=\"word\">x<WTV-PAI-3S l=bara><NB toggle=a>n<Nb><ST toggle=^b>s<St>",
    "<font color=\"defclr3\" size=+2 name=Cardo>f</font><span style=\"border-bottom: 1px dotted blue\">"
    "s</span><span style=\"color: #ff00ff\">c</span><a href=\"zv://x|_MORPH_N|_STRONG_G2316\">l</a>",
    "<PI2><PF1>x<Pi><PI0><TS2>t<Ts2><TS3>u<Ts3><p><br><i>i</i><b>b</b><sup>s</sup><ltr>l</ltr>",
    "a < b > c <unclosed <RF>never closed",
};
const char* const kTokens[] = {
    "<", ">", "\\", "{", "}", "\\{", "\\}", "\\\\", "<RF>", "<Rf>", "<RF q=", "<RX ", "<RX 43.3.16>",
    "<Rx>", "<TS>", "<Ts>", "<TS1>", "<NB>", "<Nb>", "<NB toggle=", "<ST>", "<St>", "<WG", "<WH",
    "<WT", " l=\"", " lh=", "X>", "S>", "<FI>", "<Fi>", "<FR>", "<Fr>", "<FO>", "<Fo>", "<a href=\"",
    "</a>", "<font ", "color=", "defclr", "size=", "name=", "</font>", "<span style=\"", "</span>",
    "border-bottom: 1px ", "dotted ", "ridge ", "background: ", "<PI>", "<Pi>", "<CM>", "<CL>",
    "\"", "'", "=", " ", "%s", "%d", "2147483647", "99999999999", "-1", "+", ":", ".", "\xC3\xA9",
    "\xE2\x80", "\xFF", "_MORPH_", "_STRONG_", "_LEMMA_", "|",
};
}

int main(int argc, char** argv)
{
    return ZvFuzz::RunStandalone(argc, argv, {.Name = "zv_fuzz_markup", .CrashFile = "fuzz-crash.txt", .Seeds = kSeeds,
                                              .Tokens = kTokens, .GrowLimit = 20000, .OneInput = OneInput});
}
#endif
