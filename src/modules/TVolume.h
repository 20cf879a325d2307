#pragma once
// One Bible translation as the rest of the program sees it: the plain-text module with
// its properties (from the module's information block, overridden by the user's
// settings section "bible:" + name), its verse rewrite rules, the user's highlights
// drawn into verse text, the set of letters it uses, and a side index of cross
// references, headings and paragraph marks taken from its text.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <sqlite3.h>
#include "TBibleFile.h"
#include "TVolumeRules.h"
#include "zvConst.h"
#include "zvHighlightMarkup.h"

class TBXrefs;
class TBHeadings;
class TBParas;
class TBibleHL;
class TTntStringListWin9x;
class TVolume;

using TVolumes = std::vector<TVolume*>;

// Verse-rule modes of GetVerseText.
constexpr uint8_t vmNoRules = 0;
constexpr uint8_t vmAllRules = 1;
constexpr uint8_t vmSearchRules = 2;

class TVolume {
public:
    // Takes the module (freed with the volume, also when the constructor fails).
    // userSectionLines: the name=value lines of the settings section "bible:" + name.
    // Raises EConvertError for a non-numeric "charset", "visible", "order" or
    // "color.index", and the errors of opening or building the side index.
    TVolume(std::unique_ptr<TBibleModule> module, const QStringList& userSectionLines);
    ~TVolume();
    TVolume(const TVolume&) = delete;
    TVolume& operator=(const TVolume&) = delete;

    // ---- verse text ----
    // One verse as UTF-8 with verse rules by mode and the highlights of the store (and
    // extra runs) written in; empty for a verse the file lacks.
    void GetVerseText(int verseIndex, TBibleHL* highlightStore, QByteArray& text, TOptionSwitches* options,
                      const TTagDataList* extraTags, uint8_t mode);
    QByteArray GetVerseText(int verseIndex, uint8_t mode = vmAllRules);
    // The bytes as stored (UTF-8 or the code page); empty when the file lacks the verse.
    void GetRawVerseText(int verseIndex, QByteArray& text);
    const char* GetVerseBuffer(int verseIndex, int& length);
    void ApplyVerseRules(const QByteArray& text, int verseIndex, QByteArray& result, TOptionSwitches* options,
                         uint8_t mode);

    // ---- highlights ----
    void SetVerseHighlight(TBibleHL* highlightStore, int verseIndex, int startPos, int endPos,
                           const QByteArray& value, uint8_t kind);
    void ResetHighlightBits();

    // ---- letters, about text ----
    QString GetLetters();
    QByteArray GetAboutText() const;

    // ---- scope ----
    TTestamentScope GetTestamentScope() const { return Module->GetTestamentScope(); }
    bool IsUtf8() const { return Module->IsUtf8(); }
    int GetFirstVerse() const;
    int GetLastVerse() const;
    bool HasVerse(int verseIndex) const;
    QString GetFileName() const { return Module->FileName; }
    QString GetPreferredFont() const { return Fonts.isEmpty() ? QString() : Fonts.first(); }

    // ---- side index ----
    bool HasXrefs() const;
    bool HasHeadings() const;
    bool HasParas() const;
    TBXrefs* GetXrefsTable() const { return Xrefs.get(); }
    TBHeadings* GetHeadingsTable() const { return Headings.get(); }
    TBParas* GetParasTable() const { return Paras.get(); }
    void GetXrefs(const TBCVR& range, TBCVRs& result);
    // The n-th (1-based) heading at the verse; count = headings there.
    QString GetHeading(TBCV verse, int n, int& count, int& level, int& pos);

    // ---- dictionaries ----
    QString GetStrongsDictionary() const { return StrongsDct; }
    QString GetMorphDictionary() const { return MorphDct; }
    void SetStrongsDictionary(const QString& id);
    void SetMorphDictionary(const QString& id);
    bool UsesModuleStrongsDictionary() const;
    bool UsesModuleMorphDictionary() const;
    bool FirstVerseHasStrongMarker();
    bool FirstVerseHasMorphMarker();

    // The volume that shows a verse the user followed (see the .cpp for the rule). It and
    // the dictionary setters look at the held keys (SystemInput); a volume
    // going away is told to the IVolumeObserver of the run.
    static TVolume* ChooseForVerse(TVolume* viewVolume, TVolume* defaultVolume, bool altOnly, TBCV verse);

    // ---- typed references (zvTypedRefs.cpp) ----
    static void MatchReferenceText(const QString& text, TVolume* volume, std::vector<int>& candidates,
                                   int& chapter, int& verse);
    static void ListReferenceSuggestions(const QString& text, TVolume* volume, TTntStringListWin9x& items);
    static void ParseReference(const QString& text, TVolume* volume, TTntStringListWin9x& items, int& chapter,
                               int& verse, bool chapterLevel, TBCVR& range);
    static void SuggestionToRange(const TTntStringListWin9x& items, int itemIndex, TVolume* volume,
                                  bool chapterLevel, TBCVR& range);
    static void ParseReferenceRange(const QString& text, TBCVR& range);

    // ---- state (as the rest of the program reads it) ----
    TTagDataList Highlights;
    std::vector<bool> HighlightSet;  // verse indexes 0..31102
    bool HighlightSetLoaded = false;
    QString Letters;
    QByteArray About;
    std::unique_ptr<TBibleModule> Module;
    sqlite3* SideIndexDb = nullptr;
    std::unique_ptr<TBXrefs> Xrefs;
    std::unique_ptr<TBHeadings> Headings;
    std::unique_ptr<TBParas> Paras;
    TParseRules TagRules;
    TParseRules VerseRules;
    QByteArray UntranslatedStrongFormat;
    QByteArray SameWordStrongFormat;
    QByteArrayList HiddenParts;
    QString ModuleStrongsDct, StrongsDct, ModuleMorphDct, MorphDct;
    uint8_t RightToLeft = 0;
    uint8_t NbeFontStandard = 0;
    int32_t Charset = 0;
    uint16_t CodePage = 0;
    QStringList Fonts;
    QString Name;
    QString ShortTitle;
    QString Description;
    int32_t FontSize = 0;
    uint8_t MorphCaseSensitive = 0;
    uint8_t NoTags = 0;
    QByteArray Lang;
    int32_t Visible = 1;
    int32_t Order = 2147483647;
    QByteArray Patch;
    int32_t VersionMajor = 0;
    int32_t VersionMinor = 0;
    QByteArray Requires;
    uint8_t RequiresNewer = 0;
    QString Id;
    int32_t ColorIndex = -1;
    uint8_t PreserveZwnbsp = 0;
    QByteArray XrefsNumberingScheme;

    // Property lines after the user's values were merged in (8-bit, module encoding).
    QByteArrayList Properties;

private:
    void LoadProperties(const QStringList& userSectionLines);
    QByteArray Prop(const char* key, const QByteArray& def) const;
    QString Decode(const QByteArray& value) const;
    void OpenSideIndex();
    void BuildSideIndex(const QString& path);
    void CloseSideIndex();
    void InsertHighlights(QByteArray& text);
    void SetDictionary(const char* key, const QString& id, const QString& moduleId, QString& effective);
};

// A list holding just this volume (empty for nullptr).
TVolumes VolumeAsArray(TVolume* volume);

// Cache-file suffixes of a Bible text (besides its line index, ".idx").
inline const QString SideIndexSuffix = QStringLiteral(".idx3");
inline const QString LettersSuffix = QStringLiteral(".ltrs.bin");
