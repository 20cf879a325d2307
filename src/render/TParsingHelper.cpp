/*
 * Holds the bookkeeping behind the markup converter: it compiles the expressions, resets counters
 * and collected notes, answers option queries, and hands out colour and font numbers. The resets
 * have two levels, BeginChapter for what runs through a chapter and BeginRender for what belongs
 * to one verse. Colour and font numbers are positions in tables that grow at the end here, so
 * numbers already written into converted text stay valid.
 */
#include "TParsingHelper.h"

#include <algorithm>
#include <array>
#include "zvErrors.h"
#include "zvSettings.h"

namespace {

// Turns a failed compilation into an exception, so a constructed TParsingHelper has its
// expressions ready for use.
TPcrePtr CompileOrThrow(const char* pattern, unsigned options = 0)
{
    QString error;
    TPcrePtr re = TPcre::Compile(pattern, options, &error);
    if (!re)
        throw EZvError(QStringLiteral("Markup expression does not compile: ") + error);
    return re;
}

struct TNamedColor {
    const char* Name;
    uint32_t Rgb;
};

const std::array<TNamedColor, 16> NamedColors = {{
    {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000}, {"green", 0x008000},
    {"blue", 0x0000FF}, {"aqua", 0x00FFFF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080},
    {"lime", 0x00FF00}, {"maroon", 0x800000}, {"navy", 0x000080}, {"olive", 0x808000},
    {"purple", 0x800080}, {"silver", 0xC0C0C0}, {"teal", 0x008080}, {"yellow", 0xFFFF00},
}};

const std::array<uint32_t, 15> SearchHitPalette = {0xFFFF00, 0xFFCC00, 0xCCFFFF, 0xCCFFCC, 0xFF00FF,
                                                   0x00CCFF, 0x00FFFF, 0xC0C0C0, 0x99CCFF, 0xFF99CC,
                                                   0xCC99FF, 0xEFEFEF, 0xFFFF99, 0x00FF00, 0xFFCC99};

// Splits RRGGBB into channels and ignores higher bits: 0xFF8000 gives 255, 128, 0.
TColor FromRgb(uint32_t rgb) { return RGBToColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

// The option names a toggle or rule can ask for by word.
int NamedOption(const QByteArray& lower, const TBibleFormatOptions& o)
{
    if (lower == "footnotes")
        return o.ShowFootnotes;
    if (lower == "xrefs")
        return o.ShowXrefs;
    if (lower == "cmts")
        return o.ShowCmtLinks;
    if (lower == "strong")
        return o.ShowStrongs;
    if (lower == "morph")
        return o.ShowMorph;
    if (lower == "woj")
        return o.ShowWOJ;
    // Added words have no switch of their own; they count as on when their colour differs from the
    // normal text.
    if (lower == "added")
        return o.AddedColor != o.FontColor;
    // Separates an unknown word from an option that is off, which gives 0.
    return -1;
}

} // namespace

QByteArray TStringStack::Pop()
{
    if (m_items.isEmpty())
        throw ERangeError();
    return m_items.takeLast();
}

TParsingHelper::TParsingHelper()
{
    // Ungreedy matching ends a note at the nearest closing tag; otherwise two notes in one text
    // would be taken as one.
    ExprFootnote = CompileOrThrow(R"(<\s*RF\s*([^>]*)>(.*)<\s*Rf\s*>)", PcreOpt::Ungreedy);
    ExprParaMarks = CompileOrThrow(R"((\s*<\s*(CM|CL|CI|(P[iIfF]\d?)|BR|p)\s*/?\s*>\s*)+)", PcreOpt::Caseless);
    ExprLeadingNB = CompileOrThrow(R"((^|Ts>)<NB>\ <Nb>)");
    ExprInnerTitles = CompileOrThrow(R"((?<!^|^ |^  |^  |^   |<Ts>)(\ *<TS\d?>.*?<Ts>\ *)+(?!$))");
    ExprBlankRun = CompileOrThrow(R"((?<=\s)(\s+))");
    ExprTrailingParaMarks = CompileOrThrow(
        R"((\s*<\s*(CM|CL|CI|(P[iIfF]\d?)|BR|p)\s*/?\s*>\s*)+(<[^>]+>)*\Z)", PcreOpt::Caseless);
    ExprTrailingNB = CompileOrThrow(R"(<NB>\s+<Nb>\Z)");
    ExprXref = CompileOrThrow(R"((<\s*RX\s*(\d+)\.(\d+)\.(\d+)(([\-\+\.\:])(\d+))?(?P<tags>\ .*)?\s*>))",
                              PcreOpt::Ungreedy | PcreOpt::Utf8);
    ExprXrefRun = CompileOrThrow(R"(((<RX.*?>\s*)+))");
    ExprLeadingPI = CompileOrThrow(R"(^\s*<PI>)");
}

TParsingHelper::~TParsingHelper() = default;

void TParsingHelper::BeginChapter()
{
    XrefText.clear();
    FootnoteText.clear();
    TextStack.Clear();
    FootnoteCounter = 0;
    XrefCounter = 0;
    IndentLevel = 0;
    // The dictionary is created on first need, so it may still be null here.
    if (FootnoteDictionary)
        FootnoteDictionary->Clear();
}

void TParsingHelper::BeginRender()
{
    XrefVerses.clear();
    FootnotesPending = false;
    XrefsPending = false;
    // In these two numbering modes the labels restart with each verse; in the others the counter
    // runs on until BeginChapter.
    if (Options.XrefNumbering == 1 || Options.XrefNumbering == 3)
        XrefCounter = 0;
    SideHeadingsShown = 0;
    AfterTitle = false;
}

bool TParsingHelper::IsOptionOn(const QByteArray& name)
{
    if (name.isEmpty())
        return true;
    const bool invert = name[0] == '^';
    // A leading "^" asks for the opposite and is cut off, but a lone "^" stays as the key so that
    // the key is not empty.
    const QByteArray key = invert && name.size() > 1 ? name.mid(1) : name;
    const QByteArray lower = key.toLower();
    bool on = true;  // an unknown option word does not hide anything
    if (key.size() == 1) {
        if (!Options.SeenOptionKeys.contains(key))
            Options.SeenOptionKeys += lower;
        on = Options.SwitchableKeys.contains(lower);
    } else if (const int named = NamedOption(lower, Options); named >= 0) {
        on = named != 0;
    }
    return invert ? !on : on;
}

int TParsingHelper::ColorNumber(TColor color)
{
    const auto it = std::find(ColorTable.begin(), ColorTable.end(), color);
    if (it != ColorTable.end())
        return int(it - ColorTable.begin());
    ColorTable.push_back(color);
    return int(ColorTable.size()) - 1;
}

// Wraps around the 15 colours: term 16 with base 2 gives 18 % 15 + 1 = 4. The entry is appended
// even if the colour is already in the table, so its number differs from that of equal colours.
int TParsingHelper::AppendPaletteColor(int termIndex, int base)
{
    ColorTable.push_back(SearchHitPaletteColor((termIndex + base) % 15 + 1));
    return int(ColorTable.size()) - 1;
}

// The first name stored gets 6, the second 7. A name differing just in case returns the existing
// number.
int TParsingHelper::FontNumber(const QByteArray& name)
{
    for (qsizetype i = 0; i < FontNames.size(); ++i)
        if (FontNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return 6 + int(i);
    FontNames.append(name);
    return 6 + int(FontNames.size()) - 1;
}

TColor SearchHitPaletteColor(int number)
{
    // Palette numbers start at 1 and array positions at 0, hence the subtraction after the range
    // check.
    return FromRgb(SearchHitPalette[size_t(CheckRange(number, 1, 15) - 1)]);
}

QByteArray SearchMarkCodes(const QByteArray& underlineCode, const QByteArray& highlightCode)
{
    static const bool noUnderline = ReadConfigBool("suppress.search.results.underline", "general", false);
    static const bool noHighlight = ReadConfigBool("suppress.search.results.highlight", "general", false);
    QByteArray codes;
    if (!noUnderline)
        codes += underlineCode;
    if (!noHighlight)
        codes += highlightCode;
    return codes;
}

// Names are tried before hexadecimal digits. "#FF8000" loses its "#" and gives 255, 128, 0; text
// that is neither gives black.
TColor ColorFromText(const QByteArray& text)
{
    for (const TNamedColor& c : NamedColors)
        if (text.compare(c.Name, Qt::CaseInsensitive) == 0)
            return FromRgb(c.Rgb);
    const QByteArray hex = text.startsWith('#') ? text.mid(1) : text;
    bool ok = false;
    const qlonglong value = hex.toLongLong(&ok, 16);
    // Values that do not fit 32 bits, or read as -1 there, are no colour.
    if (!ok || value < 0 || value > 0xFFFFFFFFLL || value == 0xFFFFFFFFLL)
        return FromRgb(0);
    return FromRgb(uint32_t(value));
}
