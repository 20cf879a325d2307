#pragma once
// The markup converter's state: display options, the colour and font tables the converted
// text refers to, note and cross-reference counters, and the compiled expressions. One
// state serves one view (or one copy or popup job); the renderer calls BeginChapter before
// a chapter, BeginRender before each verse and then Filters::ProcessTags with ConvertTag.
#include <cstdint>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include "TFootnoteDictionary.h"
#include "TVolumeRules.h"
#include "zvBibleFormatOptions.h"
#include "zvColor.h"
#include "zvConst.h"
#include "zvPcre.h"

class TTntMemIniFile;

// A string list used as a stack. Popping an empty stack is a range error.
class TStringStack {
public:
    void Push(const QByteArray& text) { m_items.append(text); }
    QByteArray Pop();
    void Clear() { m_items.clear(); }
    qsizetype Count() const { return m_items.size(); }

private:
    QByteArrayList m_items;
};

class TParsingHelper : public TOptionSwitches {
public:
    TParsingHelper();
    ~TParsingHelper() override;
    TParsingHelper(const TParsingHelper&) = delete;
    TParsingHelper& operator=(const TParsingHelper&) = delete;

    // Before the first verse of a chapter: note and cross-reference collections, counters
    // and the indentation level start again; stored footnotes are dropped.
    void BeginChapter();
    // Before each verse.
    void BeginRender();
    // Whether a named display option is on (toggle blocks, conditional verse rules).
    bool IsOptionOn(const QByteArray& name) override;

    // The note steps that the tag walker runs at its end when notes were kept.
    QByteArray ApplyFootnotes(const QByteArray& text);
    QByteArray ApplyXrefs(const QByteArray& text);
    // The next automatic cross-reference label; advances XrefCounter.
    QByteArray NextXrefLabel();

    // A complete RTF document (ASCII only) around a converted body (UTF-8).
    QByteArray WrapRtf(const QByteArray& body, int size) const;
    // A heading paragraph as a complete RTF document.
    QByteArray HeadingToRtf(const QString& heading, int level, bool rightToLeft);

    // Colour-table helpers for the converter: the number of a colour (appended when it is
    // not there yet), and a search-hit palette colour, always appended as a new entry.
    int ColorNumber(TColor color);
    int AppendPaletteColor(int termIndex, int base);
    // The number of a font named by the text (6 and up; appended when absent).
    int FontNumber(const QByteArray& name);

    int32_t FootnoteCounter = 0;
    int32_t XrefCounter = 0;
    std::unique_ptr<TFootnoteDictionary> FootnoteDictionary;  // created on first need
    TTntMemIniFile* Ini = nullptr;
    QByteArray Section;
    TColor BackColor = 0;
    // The background is the skin's (a system colour resolved into BackColor).
    bool BackFollowsSkin = false;
    bool ParHeader = false;
    bool ParVertical = false;
    bool InlineHeader = false;
    bool ParHideVolumes = false;
    QByteArray FootnoteText;  // notes collected for the end of a verse or chapter
    TStringStack TextStack;
    int32_t IndentLevel = 0;  // PI tags minus Pi tags since BeginChapter
    TPcrePtr ExprLeadingPI;
    QByteArray XrefText;      // cross-reference list collected for the end of a verse
    std::vector<TBCV> XrefVerses;  // first verse of every cross-reference since BeginRender
    TBibleFormatOptions Options;
    std::vector<TColor> ColorTable;  // entry n is written as colour n
    QByteArrayList FontNames;        // font n + 6; looked up without regard to case
    bool FootnotesPending = false;
    bool XrefsPending = false;
    TPcrePtr ExprFootnote;
    TPcrePtr ExprXref;
    TPcrePtr ExprXrefRun;
    QByteArray BaseFontName;
    TParseRules TagRules;
    QByteArray UntranslatedStrongFormat;
    QByteArray SameWordStrongFormat;
    bool KeepUnknownTags = false;
    QString VolumeStrongsDictionary;
    QString VolumeMorphDictionary;
    bool MorphCaseSensitive = false;
    int32_t SideHeadingsShown = 0;  // headings shown from a table, not yet met inline
    bool AfterTitle = false;        // the output just closed a title
    TPcrePtr ExprParaMarks;
    TPcrePtr ExprInnerTitles;
    TPcrePtr ExprBlankRun;
    TPcrePtr ExprTrailingParaMarks;
    TPcrePtr ExprTrailingNB;
    TPcrePtr ExprLeadingNB;
    int32_t CurrentVerseIndex = 0;
    int32_t HeaderItemNo = -1;
    int32_t VerseTableItemNo = -1;
    bool TrimVerses = false;
    bool InHiddenBlock = false;  // inside an NB or ST block whose option is off

private:
    friend class TNoteScope;
    // How many note texts are being converted inside the footnote step. A note's own
    // conversion runs the footnote step again (for notes inside notes), but placing the
    // collection (the list after the verse, the table row) belongs to the verse alone.
    int m_noteDepth = 0;
};

// The search-hit palette: 15 colours numbered 1..15. Term i of a kind with base b takes
// colour ((i + b) mod 15) + 1.
TColor SearchHitPaletteColor(int number);

// The underline code when search-hit underlining is on, followed by the highlight code when
// highlighting is on (settings suppress.search.results.underline and ...highlight of
// section general, read once per run).
QByteArray SearchMarkCodes(const QByteArray& underlineCode, const QByteArray& highlightCode);

// A colour name (white, black, red, ... compared without regard to case) or a hexadecimal
// RRGGBB with an optional "#"; anything else is black.
TColor ColorFromText(const QByteArray& text);
