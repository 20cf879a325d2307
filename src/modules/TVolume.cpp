/*
 * Turns a module's property lines and the user's overrides into the volume's fields, and serves
 * verse text, scope and dictionary choices from them. LoadProperties needs Module and Name to be
 * set, and fixes the code page first because Decode depends on it. Verse text flows from the
 * module's buffer through the verse rules and the highlight marks, in the module's own encoding.
 * The dictionary fields come in pairs, the module's own value and the effective one, which the
 * setters change together with the settings.
 */
#include "TVolume.h"

#include <QFileInfo>
#include "ISystemInput.h"
#include "zvEncoding.h"
#include "zvFontUtils.h"
#include "zvMarkupFilters.h"
#include "zvSettings.h"
#include "zvStrings.h"
#include "zvSystem.h"

namespace {

// Marker values found in place of a dictionary id: the first stands for the module's own
// dictionary, the second for none set by the volume, which is kept as an empty string.
const QString ModuleDefault = QStringLiteral("_module_default_");
const QString ViewDefault = QStringLiteral("_view_default_");

QByteArray KeyOf(const QByteArray& line)
{
    // Null, not merely empty, marks a line without '='; FindKey tests for it to skip such lines.
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq);
}

// Whole numbers only, as the properties that steer loading demand.
int StrToIntStrict(const QByteArray& text)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 7 " gives 7, while "7x" and an empty text raise.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    return v;
}

// Index of the first line whose key equals key without regard to case; -1 when none.
qsizetype FindKey(const QByteArrayList& lines, const QByteArray& key)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray k = KeyOf(lines[i]);
        if (!k.isNull() && qstricmp(k.constData(), key.constData()) == 0)
            return i;
    }
    return -1;
}

QString UserValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Properties

QByteArray TVolume::Prop(const char* key, const QByteArray& def) const
{
    const qsizetype i = FindKey(Properties, key);
    if (i < 0)
        return def;
    // Only the first '=' separates, so "a=b=c" yields "b=c". An empty value counts as absent: a
    // user line "lang=" hides the module's value and gives def.
    const QByteArray& line = Properties[i];
    const QByteArray value = line.mid(line.indexOf('=') + 1);
    return value.isEmpty() ? def : value;
}

QString TVolume::Decode(const QByteArray& value) const
{
    return IsUtf8() ? Utf8ToWide(value) : GlobalUtils::AnsiToWide(value, CodePage);
}

void TVolume::LoadProperties(const QStringList& userSectionLines)
{
    Properties = InfoBlockLines(Module->GetInfoBlock());
    // The code page must be known before the user's values (wide text) are turned
    // into the module's encoding.
    Charset = StrToIntStrict(Prop("charset", QByteArray::number(GlobalUtils::CodePageToCharset(1252))));
    // The range check precedes the cast, which would otherwise turn 256 into 0. Both fields are
    // settled before the merge, so a "charset" line of the user does not change them.
    CodePage = GlobalUtils::CharsetToCodePage(uint8_t(CheckRange(Charset, 0, 255)));
    // Saved now because the merge below may overwrite these lines, and the module's own values are
    // still needed as fallbacks and by the dictionary setters.
    ModuleStrongsDct = Decode(Prop("strongs.dct", {}));
    ModuleMorphDct = Decode(Prop("morph.dct", {}));
    const QString moduleShortTitle = Decode(Prop("short.title", {}));

    for (const QString& userLine : userSectionLines) {
        if (!userLine.contains(u'='))
            continue;
        const QByteArray line = IsUtf8() ? WideToUtf8(userLine) : GlobalUtils::WideToAnsi(userLine, CodePage);
        // A user line takes the place of the module's first line with that key, which is also the
        // one Prop reads; unknown keys go to the end.
        const qsizetype i = FindKey(Properties, KeyOf(line));
        if (i >= 0)
            Properties[i] = line;
        else
            Properties.append(line);
    }

    StrongsDct = Decode(Prop("strongs.dct", {}));
    MorphDct = Decode(Prop("morph.dct", {}));
    for (auto [effective, own] : {std::pair{&StrongsDct, &ModuleStrongsDct}, std::pair{&MorphDct, &ModuleMorphDct}}) {
        // The order of the two tests matters: the module's own value may itself be the view
        // marker, and is then cleared by the second. For example, a user's "_module_default_" over
        // a module's "_view_default_" ends up empty.
        if (effective->isEmpty() || *effective == ModuleDefault)
            *effective = *own;
        if (*effective == ViewDefault)
            effective->clear();
    }
    NoTags = Prop("notags", "0") == "1";
    Lang = Prop("lang", {});
    Patch = Prop("patch", "1");
    VersionMajor = StrToIntOrZero(Prop("version.major", "0"));
    VersionMinor = StrToIntOrZero(Prop("version.minor", "0"));
    Requires = Prop("requires", "3.0.0.702");
    RequiresNewer = GlobalUtils::IsNewerThanApp(QString::fromLatin1(Requires));
    Id = Decode(Prop("id", {}));
    PreserveZwnbsp = Prop("preserve.zwnbsp", "0") == "1";
    XrefsNumberingScheme = Prop("xrefs.numbering.scheme", {});
    FontSize = StrToIntOrZero(Prop("font.size", "0"));
    Visible = StrToIntStrict(Prop("visible", "1"));
    Order = StrToIntStrict(Prop("order", "2147483647"));
    ColorIndex = StrToIntStrict(Prop("color.index", "-1"));
    // Unlike the flags compared with "1", this one is set by any non-empty value.
    RightToLeft = !Prop("r2l", {}).isEmpty();
    NbeFontStandard = Prop("nbe.font.standard", {}) == "1";
    MorphCaseSensitive = Prop("morph.case.sensitive", {}) == "1";
    About = Prop("about", {});
    UntranslatedStrongFormat = Prop("untranslated.strong.format", "(%s)");
    SameWordStrongFormat = Prop("sameword.strong.format", "[%s]");

    // Fonts that the font list lacks are dropped; the rest keep their order, which makes the first
    // one the preferred font.
    Fonts.clear();
    const QString fonts = Decode(Prop("font", {}));
    if (!fonts.isEmpty())
        for (const QString& piece : fonts.split(u','))
            if (FontUtils::GetFontList().IndexOf(piece) >= 0)
                Fonts.append(piece);

    // Read from the wide user lines rather than from Properties, so characters outside the
    // module's code page survive. The last fallback capitalises the name: "abc" becomes "Abc".
    ShortTitle = UserValue(userSectionLines, QStringLiteral("short.title"));
    if (ShortTitle.isEmpty())
        ShortTitle = moduleShortTitle;
    if (ShortTitle.isEmpty() && !Name.isEmpty())
        ShortTitle = Name.left(1).toUpper() + Name.mid(1);
    Description = Decode(Prop("description", {}));
    if (Description.isEmpty())
        Description = ShortTitle;

    TagRules.clear();
    VerseRules.clear();
    ParseRuleLines(Properties, TagRules, VerseRules);
    for (TParseRules* rules : {&TagRules, &VerseRules})
        for (TParseRule& rule : *rules)
            rule.Module = Name;
}

// ---------------------------------------------------------------------------------------
// Verse text

const char* TVolume::GetVerseBuffer(int verseIndex, int& length)
{
    return Module->GetVerse(verseIndex, length);
}

void TVolume::GetRawVerseText(int verseIndex, QByteArray& text)
{
    int length = 0;
    const char* p = GetVerseBuffer(verseIndex, length);
    // The bytes are copied, so the result does not depend on the module's buffer afterwards.
    text = p ? QByteArray(p, length) : QByteArray();
}

QByteArray TVolume::GetVerseText(int verseIndex, uint8_t mode)
{
    QByteArray text;
    GetVerseText(verseIndex, nullptr, text, nullptr, nullptr, mode);
    return text;
}

void TVolume::ApplyVerseRules(const QByteArray& text, int verseIndex, QByteArray& result, TOptionSwitches* options,
                              uint8_t mode)
{
    // Rules run in list order, each on the previous one's output. vmNoRules is not tested here and
    // would act like vmAllRules, so the caller must handle it.
    result = text;
    for (TParseRule& rule : VerseRules) {
        if (mode == vmSearchRules && !rule.OnSearch)
            continue;
        // Without options no toggle is consulted and the rule applies.
        if (options && !options->IsOptionOn(rule.Toggle))
            continue;
        if (!PrepareRule(rule, IsUtf8() ? PcreOpt::Utf8 : 0u))
            continue;
        result = ApplyRule(rule, result);
        // Filled in after each rule, so later rules match against the reference itself and not the
        // placeholder.
        if (result.contains("[vref]"))
            result.replace("[vref]", BcvToStr(VerseIndexToBcv(verseIndex)));
    }
}

void TVolume::InsertHighlights(QByteArray& text)
{
    // Titles and notes are hidden inside one tag each, so that run positions count
    // the verse's own text only and no mark is drawn into them.
    Filters::HideTitlesAndNotes(text, HiddenParts);
    // Run positions count UTF-16 units, not UTF-8 bytes: an "é" is one position though it takes
    // two bytes. In a code page text the bytes are used directly.
    if (IsUtf8())
        text = WideToUtf8(HtmlFmt::InsertMarkupW(Utf8ToWide(text), Highlights));
    else
        text = HtmlFmt::InsertMarkup(text, Highlights);
    Filters::RestoreTitlesAndNotes(text, HiddenParts);
}

// ---------------------------------------------------------------------------------------
// Scope, about text, dictionaries

int TVolume::GetFirstVerse() const
{
    return GetTestamentScope() == tsNewTestament ? OldTestamentVerses + 1 : 1;
}

int TVolume::GetLastVerse() const
{
    return GetTestamentScope() == tsOldTestament ? OldTestamentVerses : MaxVerseIndex;
}

bool TVolume::HasVerse(int verseIndex) const
{
    // Tests the testament scope only; a verse within it may still be absent from the file.
    return verseIndex >= GetFirstVerse() && verseIndex <= GetLastVerse();
}

QByteArray TVolume::GetAboutText() const
{
    QByteArray text = About;
    // Text containing "html" is taken as a complete page and returned in its stored bytes. Other
    // text becomes UTF-8 here, which makes the charset declared below true.
    if (!IsUtf8() && !text.contains("html"))
        text = GlobalUtils::AnsiToUtf8(text, CodePage);
    if (Filters::HasHtmlTags(text) && !text.contains("html"))
        text = "<html><head><meta HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=UTF-8\"></head>" + text
               + "</body></html>";
    return text;
}

void TVolume::SetDictionary(const char* key, const QString& id, const QString& moduleId, QString& effective)
{
    if (TTntMemIniFileEx* config = GetConfig()) {
        // The id is stored as given, markers included, because UsesModuleStrongsDictionary and
        // UsesModuleMorphDictionary look for the module marker in the settings. Only with Shift
        // held is the file updated at once.
        config->WriteString(QStringLiteral("bible:") + Name, QString::fromLatin1(key), id);
        if (SystemInput().KeyboardModifiers() & Qt::ShiftModifier)
            config->UpdateFile();
    }
    effective = id == ModuleDefault ? moduleId : id;
    if (effective == ViewDefault)
        effective.clear();
}

void TVolume::SetStrongsDictionary(const QString& id) { SetDictionary("strongs.dct", id, ModuleStrongsDct, StrongsDct); }

void TVolume::SetMorphDictionary(const QString& id) { SetDictionary("morph.dct", id, ModuleMorphDct, MorphDct); }

bool TVolume::UsesModuleStrongsDictionary() const
{
    // The setting is asked, not StrongsDct, since the user may have picked the same dictionary by
    // name. No setting counts as the module default.
    return !ModuleStrongsDct.isEmpty()
           && ReadConfigString(QStringLiteral("strongs.dct"), QStringLiteral("bible:") + Name, ModuleDefault)
                  == ModuleDefault;
}

bool TVolume::UsesModuleMorphDictionary() const
{
    return !ModuleMorphDct.isEmpty()
           && ReadConfigString(QStringLiteral("morph.dct"), QStringLiteral("bible:") + Name, ModuleDefault)
                  == ModuleDefault;
}

// Samples one verse, after the verse rules, so a marker written by a rule counts too.
bool TVolume::FirstVerseHasStrongMarker() { return GetVerseText(GetFirstVerse(), vmAllRules).contains("_STRONG_"); }

bool TVolume::FirstVerseHasMorphMarker() { return GetVerseText(GetFirstVerse(), vmAllRules).contains("_MORPH_"); }

// Without the modifier the default volume is preferred, with it the view's own; the
// other one is taken only when the preferred one lacks the verse and it has it.
TVolume* TVolume::ChooseForVerse(TVolume* viewVolume, TVolume* defaultVolume, bool altOnly, TBCV verse)
{
    if (!viewVolume)
        return defaultVolume;
    if (!defaultVolume)
        return viewVolume;
    const Qt::KeyboardModifiers mods = SystemInput().KeyboardModifiers();
    bool pressed = altOnly ? bool(mods & Qt::AltModifier) : bool(mods & (Qt::AltModifier | Qt::ControlModifier));
    if (ReadConfigBool("reverse.bible.selection.logic", "general", false))
        pressed = !pressed;
    // Verse 0, a whole chapter, is looked up as verse 1.
    const int vi = GlobalUtils::EncodeVerseIndex(BcvBook(verse), BcvChapter(verse), std::max(1, BcvVerse(verse)));
    TVolume* preferred = pressed ? viewVolume : defaultVolume;
    TVolume* other = pressed ? defaultVolume : viewVolume;
    // If the preferred volume covers only the Old Testament, a New Testament verse goes to the
    // other one, provided that has it; when neither does, the preferred volume stays.
    return (!other->HasVerse(vi) || preferred->HasVerse(vi)) ? preferred : other;
}

TVolumes VolumeAsArray(TVolume* volume)
{
    return volume ? TVolumes{volume} : TVolumes{};
}
