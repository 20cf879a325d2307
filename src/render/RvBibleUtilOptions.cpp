/*
 * Fills a parsing state with the display options of one pane, drawn from an ini section, the
 * volume's own fields and the module, volume and user data managers. LoadViewOptions drives the
 * readers, and their order matters: volume fields come first because fonts and dictionaries fall
 * back on them, the font colour precedes the text marks that borrow it, and paragraph mode
 * precedes headings and paragraphs. The tables and modules put into the options are bare pointers,
 * so their owners must outlive the state's use of them. SetCopyFormatDefaults and BuildColorTable
 * are separate steps for the caller, the latter working on options already filled.
 */
#include "RvBibleUtilOptions.h"

#include <algorithm>
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TParsingHelper.h"
#include "TUserDataManager.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TdataMod.h"
#include "zvBibleViewKeys.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvStrings.h"

namespace RvBibleUtil {
}

namespace {

using namespace BibleViewKeys;

// One pane section of one ini, read through the catalogue.
struct TKeys {
    // Held by reference, so a TKeys must not outlive the ini it reads.
    const TTntMemIniFile& Ini;
    QString Section;
    bool Bool(const char* key) const { return ReadBool(Ini, Section, key); }
    int Int(const char* key) const { return ReadInt(Ini, Section, key); }
    TColor Color(const char* key) const { return ReadColor(Ini, Section, key); }
    QString Text(const char* key) const { return ReadText(Ini, Section, key); }
};

// Characters that the local encoding lacks do not survive this conversion.
QByteArray AnsiName(const QString& name) { return name.toLocal8Bit(); }

// A dictionary setting that names no module is taken as the placeholder the links resolve
// through the module manager's choice, so Strong's and morphology links never go dead.
QString DictionaryId(const QString& value, const char* placeholder)
{
    const QString fallback = QString::fromLatin1(placeholder);
    if (value == fallback)
        return value;
    return ModuleManager() && !value.isEmpty() && ModuleManager()->FindById(value) ? value : fallback;
}

bool NamesModule(const QString& id) { return ModuleManager() && !id.isEmpty() && ModuleManager()->FindById(id); }

// Strong's and morphology sizes: half-points, steps of one point around 10 points.
int SizeFromSetting(const QString& text, int volumeAdjust)
{
    // With "-1" and a volume adjustment of 2 the result is -2 + 20 + 4 = 22 half-points, or 11
    // points. Text that is not a whole number gives a flat 26, without the adjustment.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? 2 * value + 20 + 2 * volumeAdjust : 26;
}

// An empty scheme gives 0 and a known one its place in the list counted from 1, so "number.verse"
// gives 3. An unknown name leaves the previous numbering in force.
uint8_t XrefNumberingOf(const QByteArray& scheme, uint8_t previous)
{
    static const char* const Schemes[] = {"alpha.verse", "alpha.chapter", "number.verse", "number.chapter"};
    if (scheme.isEmpty())
        return 0;
    for (int i = 0; i < 4; ++i)
        if (scheme == Schemes[i])
            return uint8_t(i + 1);
    return previous;
}

std::vector<TModule*> Commentaries(const QString& ids, bool all)
{
    std::vector<TModule*> result;
    // A blank list has to stop here, because a blank id string is also how the lookup below is
    // asked for all commentaries.
    if (!ModuleManager() || (!all && ids.trimmed().isEmpty()))
        return result;
    TModules modules;
    ModuleManager()->GetModulesByIds(all ? QString() : ids, mkCommentary, modules, u',');
    for (const TModulePtr& m : modules)
        result.push_back(m.get());
    // Only bare pointers leave this function; the shared ones in the local list are released on
    // return, so the modules must be kept alive elsewhere.
    return result;
}

void ReadFonts(TParsingHelper& s, const TKeys& k)
{
    TBibleFormatOptions& o = s.Options;
    o.FontName = AnsiName(k.Text("font.name"));
    // Needs BaseFontName to be settled already, since other text uses it unless the user chose a
    // separate font.
    o.OthersFontName = k.Bool("font.name.others.user") ? AnsiName(k.Text("font.name.others")) : s.BaseFontName;
}

void ReadColorsAndSizes(TParsingHelper& s, const TKeys& k, TVolume* volume)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowFootnotes = k.Bool("dbv.footnotes");
    o.ShowXrefs = k.Bool("dbv.xrefs");
    o.LinkColor = k.Color("dbv.def.link.color");
    o.HeaderColor = k.Color("dbv.def.header.color");
    o.HoverColor = k.Color("dbv.def.hover.color");
    o.FontColor = k.Color("dbv.def.font.color");
    o.StrongsColor = k.Color("dbv.strongs.color");
    o.MorphColor = k.Color("dbv.morph.color");
    o.FootnotesColor = k.Color("dbv.footnotes.color");
    // Shifts both marker sizes with the volume's own font size; without a volume they follow the
    // settings alone.
    const int adjust = volume ? volume->FontSize : 0;
    o.StrongsFontSize = SizeFromSetting(k.Text("dbv.strongs.font.size"), adjust);
    o.MorphFontSize = SizeFromSetting(k.Text("dbv.morph.font.size"), adjust);
    // The two formats are application-wide: they are read with an empty section name instead of
    // the pane's.
    o.StrongFormat = ReadConfigString(QStringLiteral("strong.format"), QString(), QString()).toUtf8();
    o.MorphFormat = ReadConfigString(QStringLiteral("morph.format"), QString(), QString()).toUtf8();
    o.NoVerseHighlightInGrabMode = k.Bool("dbv.no.verse.highlight.in.grab.mode");
    o.SwitchableKeys = k.Text("dbv.switchable.keys").toUtf8();
}

// Returns a pattern that is usable with one string argument. "see " becomes "see %s", and a
// pattern that fails a trial run with a blank argument is replaced by plain "%s".
QString BackPattern(QString pattern)
{
    if (!pattern.contains(QLatin1String("%s")))
        pattern += QLatin1String("%s");
    QByteArray probe;
    return SafeFormat(pattern.toUtf8(), " ", probe) ? pattern : QStringLiteral("%s");
}

void ReadXrefs(TParsingHelper& s, const TKeys& k, TVolume* volume)
{
    TBibleFormatOptions& o = s.Options;
    // ShowXrefs comes from ReadColorsAndSizes, which must run first. When it is off, the fields
    // below keep their earlier values, so test ShowXrefs before relying on them.
    if (!o.ShowXrefs)
        return;
    o.OverlayXrefs.clear();
    o.OverlayHideOriginal = false;
    o.XrefsColor = k.Color("dbv.xrefs.color");
    o.XrefsPos = uint8_t(k.Int("dbv.xrefs.pos"));
    // The previous numbering is handed in so that an unrecognised scheme does not change it.
    if (volume)
        o.XrefNumbering = XrefNumberingOf(volume->XrefsNumberingScheme, o.XrefNumbering);
    o.XrefsBiDi = k.Bool("dbv.xrefs.bidi");
    o.XrefsMerge = k.Bool("dbv.xrefs.merge");
    o.XrefsBackPattern = BackPattern(k.Text("dbv.xrefs.back.pattern"));
    if (!k.Bool("dbv.xrefs.overlay"))
        return;
    const bool always = k.Bool("dbv.xrefs.overlay.always");
    // Hiding the volume's own references counts only when overlays are always on; otherwise
    // overlays appear just for volumes that have none of their own.
    o.OverlayHideOriginal = always && k.Bool("dbv.xrefs.overlay.hide.original");
    if (!always && volume && volume->HasXrefs())
        return;
    if (VolumeManager()) {
        TVolumes listed;
        VolumeManager()->ParseVolumeList(k.Text("dbv.xrefs.overlay.list"), u'|', nullptr, listed);
        // Listed volumes without cross-references are passed over, and volume tables go into the
        // list ahead of the user's sets.
        for (TVolume* v : listed)
            if (v->HasXrefs())
                o.OverlayXrefs.push_back(v->GetXrefsTable());
    }
    if (UserDataManager()) {
        QStringList ids;
        GlobalUtils::SplitWideString(k.Text("dbv.xrefs.overlay.userlist"), u'|', ids);
        for (const QString& id : std::as_const(ids))
            if (TBXrefs* set = UserDataManager()->FindXrefsById(id))
                o.OverlayXrefs.push_back(set);
    }
}

void ReadTextMarks(TParsingHelper& s, const TKeys& k)
{
    TBibleFormatOptions& o = s.Options;
    o.ThickUnderline = k.Bool("dbv.thick.underline");
    o.ShowWOJ = k.Bool("dbv.woj");
    // A mark that is switched off takes the ordinary font colour, so its text blends in without a
    // special case later. FontColor must therefore be read before this function runs.
    o.WOJColor = o.ShowWOJ ? k.Color("dbv.woj.color") : o.FontColor;
    const bool added = k.Bool("dbv.added");
    o.AddedColor = added ? k.Color("dbv.added.color") : o.FontColor;
    o.AddedItalic = added && k.Bool("dbv.added.italic");
    o.AddedBrackets = added && k.Bool("dbv.added.brackets");
    o.ShowOTQuotes = k.Bool("dbv.ot.quotes");
    o.OTQuotesColor = o.ShowOTQuotes ? k.Color("dbv.ot.quotes.color") : o.FontColor;
    o.ShowHeaderFooter = k.Bool("dbv.show.header.footer");
    o.FootnotesPos = uint8_t(k.Int("dbv.footnotes.pos"));
    o.ParagraphMode = k.Bool("dbv.paragraph.mode");
    o.HeadingsColor = k.Color("dbv.chapter.headings.color");
}

// Looks an id up in the user's data first and in the volumes second, so a user table wins when
// both know the id. The two member pointers let headings and paragraphs share this order. An empty
// id or a missing manager leads to null.
template <typename Table>
Table* FindTableById(const QString& id, Table* (TUserDataManager::*user)(const QString&) const,
                     Table* (TVolumeManager::*volumes)(const QString&) const)
{
    if (id.isEmpty())
        return nullptr;
    Table* found = UserDataManager() ? (UserDataManager()->*user)(id) : nullptr;
    if (!found && VolumeManager())
        found = (VolumeManager()->*volumes)(id);
    return found;
}

void ReadHeadings(TParsingHelper& s, const TKeys& k, TVolume* volume)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowHeadings = k.Bool("dbv.chapter.headings");
    // This setting limits headings to paragraph mode, which ReadTextMarks must have read by now.
    if (k.Bool("dbv.chapter.headings.para") && !o.ParagraphMode)
        o.ShowHeadings = false;
    TBHeadings* own = volume && volume->HasHeadings() ? volume->GetHeadingsTable() : nullptr;
    TBHeadings* source = nullptr;
    if (o.ShowHeadings) {
        // Mode -1 allows only the volume's own headings and mode 1 only the table chosen by id.
        // Other values prefer the volume's own and fall back on the chosen table: mode 0 with a
        // volume lacking headings looks up the id.
        const int mode = k.Int("dbv.chapter.headings.alt");
        const QString id = k.Text("dbv.chapter.headings.alt.id");
        if (mode == -1)
            source = own;
        else if (mode != 1 && own)
            source = own;
        else
            source = FindTableById<TBHeadings>(id, &TUserDataManager::FindHeadingsById,
                                               &TVolumeManager::FindHeadingsById);
        // When no table was found the display is switched off, so ShowHeadings being true
        // guarantees a non-null source.
        o.ShowHeadings = source != nullptr;
    }
    o.HeadingsSource = source;
    // True when the headings come from somewhere other than the displayed volume; without a
    // volume, any source counts as foreign.
    o.ForeignHeadings = source && source != (volume ? volume->GetHeadingsTable() : nullptr);
}

void ReadParas(TParsingHelper& s, const TKeys& k, TVolume* volume)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowParas = k.Bool("dbv.paras");
    if (k.Bool("dbv.paras.para") && !o.ParagraphMode)
        o.ShowParas = false;
    TBParas* own = volume && volume->HasParas() ? volume->GetParasTable() : nullptr;
    TBParas* source = nullptr;
    if (o.ShowParas) {
        // Mode -1 takes only the volume's own table and 0 prefers it over the chosen one. Any
        // other value goes by id, unlike ReadHeadings, where just 1 does that.
        const int mode = k.Int("dbv.paras.alt");
        const QString id = k.Text("dbv.paras.alt.id");
        if (mode == -1) {
            source = own;
        } else {
            source = FindTableById<TBParas>(id, &TUserDataManager::FindParasById, &TVolumeManager::FindParasById);
            if (mode == 0 && own)
                source = own;
        }
        // As with headings, a missing table turns the option off, so a set ShowParas implies a
        // source.
        o.ShowParas = source != nullptr;
    }
    o.ParasSource = source;
}

// The stored value is the dialog's list position 0..8 ("10%" .. "90%"); values from
// elsewhere are held to that range so that commentary text never turns white.
int LightenPosition(int stored) { return std::clamp(stored, 0, 8); }

void ReadCommentaries(TParsingHelper& s, const TKeys& k)
{
    TBibleFormatOptions& o = s.Options;
    o.ShowCmtLinks = k.Bool("dbv.cmt.links");
    o.CmtLinksPopup = uint8_t(k.Int("dbv.cmt.links.popup"));
    // The list is emptied when links are off, so modules from an earlier load do not linger in a
    // reused state.
    if (o.ShowCmtLinks)
        o.CmtLinkModules = Commentaries(k.Text("dbv.cmt.links.list"), k.Bool("dbv.cmt.links.all"));
    else
        o.CmtLinkModules.clear();
    o.CmtLinksColor = k.Color("dbv.cmt.links.color");
    o.InlineUseBackColor = k.Bool("dbv.inline.cmts.use.backcolor");
    o.InlineBackColor = k.Color("dbv.inline.cmts.backcolor");
    o.InlineCmts = k.Bool("dbv.inline.cmts");
    o.InlineCmtsMerge = k.Bool("dbv.inline.cmts.merge");
    // Cleared before the test, so switching inline commentaries off leaves no modules behind; the
    // layout fields inside the branch then keep their old values.
    o.InlineCmtModules.clear();
    if (o.InlineCmts) {
        o.InlineCmtModules = Commentaries(k.Text("dbv.inline.cmts.list"), false);
        o.InlineCmtsAfter = k.Bool("dbv.inline.cmts.after");
        o.InlineIndent = k.Int("dbv.inline.cmts.indent");
        o.InlineTitle = k.Bool("dbv.inline.cmts.title");
        o.InlineTitleBackColor = k.Color("dbv.inline.cmts.backcolor.title");
        o.InlineTitleColor = k.Color("dbv.inline.cmts.color.title");
        // -1 stands for no lightening, because 0 is already a valid list position, the one for
        // 10%.
        o.InlineLightenPercent =
            k.Bool("dbv.inline.cmts.lighten") ? LightenPosition(k.Int("dbv.inline.cmts.lightenper")) : -1;
    }
    s.InlineHeader = k.Bool("dbv.inline.cmts.header");
}

void ReadCompareView(TParsingHelper& s, const TKeys& k)
{
    TBibleFormatOptions& o = s.Options;
    s.ParHideVolumes = k.Bool("dbv.par.hide.vols");
    o.ParAltColorUse = k.Bool("dbv.par.alt.clr.use");
    // The alternate colour is refreshed only while it is in use, so check ParAltColorUse before
    // reading it.
    if (o.ParAltColorUse)
        o.ParAltColor = k.Color("dbv.par.alt.clr");
    s.ParHeader = k.Bool("dbv.par.header");
    s.ParVertical = k.Bool("dbv.par.vertical");
}

void CopyVolumeFields(TParsingHelper& s, TVolume* volume)
{
    // Without a volume the font name is emptied, which makes LoadViewOptions look up a default,
    // while the remaining volume fields stay as they were.
    s.BaseFontName = volume ? AnsiName(volume->GetPreferredFont()) : QByteArray();
    if (!volume)
        return;
    s.TagRules = volume->TagRules;
    s.UntranslatedStrongFormat = volume->UntranslatedStrongFormat;
    s.SameWordStrongFormat = volume->SameWordStrongFormat;
    s.KeepUnknownTags = volume->NoTags != 0;
    s.VolumeStrongsDictionary = volume->GetStrongsDictionary();
    s.VolumeMorphDictionary = volume->GetMorphDictionary();
    s.MorphCaseSensitive = volume->MorphCaseSensitive != 0;
}

// The system colour the background setting names, as the RGB value the tables darken.
TColor BackgroundRgb(TColor stored) { return ColorToRGB(stored); }

} // namespace

namespace RvBibleUtil {

// With an ini, the state remembers it and the section for later calls. With null, both come from
// the state and the section argument is ignored, which allows a reload for another volume. The
// remembered ini is a bare pointer and must stay alive for such reloads.
void LoadViewOptions(TParsingHelper& state, TVolume* volume, const QByteArray& section, TTntMemIniFile* ini)
{
    QByteArray sec = section;
    const bool given = ini != nullptr;
    if (given) {
        state.Ini = ini;
        state.Section = section;
    } else {
        ini = state.Ini;
        sec = state.Section;
    }
    state.InHiddenBlock = false;
    // Colours collected so far survive a reload from the remembered ini; only a newly given one
    // starts the table afresh.
    if (given)
        state.ColorTable.clear();
    CopyVolumeFields(state, volume);
    // Reached when there is no volume or it prefers no font: the configured font is used, with the
    // interface font as the default.
    if (state.BaseFontName.isEmpty())
        state.BaseFontName = AnsiName(ReadConfigString(QStringLiteral("font.name"), QString::fromUtf8(sec),
                                                       BibleViewKeys::UiFontName()));
    // With neither a given nor a remembered ini, only the volume fields and the base font have
    // been set, and the options stay untouched.
    if (!ini)
        return;
    const TKeys k{*ini, QString::fromUtf8(sec)};
    ReadFonts(state, k);
    state.Options.NbeFontStandard = volume && volume->NbeFontStandard;
    state.Options.ShowUserFormatting = k.Bool("dbv.show.fmt");
    state.BackColor = BackgroundRgb(k.Color("dbv.def.back.color"));
    // Asks the stored value, not BackColor, because once a system colour is resolved to RGB it can
    // no longer be told from a fixed one.
    state.BackFollowsSkin = IsSystemColor(k.Color("dbv.def.back.color"));
    ReadStrongMorphOptions(state, *ini, sec, volume);
    ReadColorsAndSizes(state, k, volume);
    ReadXrefs(state, k, volume);
    ReadTextMarks(state, k);
    ReadHeadings(state, k, volume);
    ReadParas(state, k, volume);
    ReadCommentaries(state, k);
    ReadCompareView(state, k);
}

// Relies on the dictionary ids that CopyVolumeFields put into the state. A caller using it alone
// must have set them, or the choice falls to the pane's settings.
void ReadStrongMorphOptions(TParsingHelper& state, TTntMemIniFile& ini, const QByteArray& section, TVolume* volume)
{
    TBibleFormatOptions& o = state.Options;
    const TKeys k{ini, QString::fromUtf8(section)};
    o.ShowStrongs = k.Bool("dbv.strongs");
    // Strong's numbers are hidden in the text when popups are to replace them, but only if the
    // volume's first verse carries a marker.
    if (o.ShowStrongs && k.Bool("dbv.strongs.instead.popup") && volume && volume->FirstVerseHasStrongMarker())
        o.ShowStrongs = false;
    // The volume's own dictionary wins if its id names an existing module; next comes the pane's
    // setting, and last the placeholder.
    o.StrongsDictionary = NamesModule(state.VolumeStrongsDictionary)
                              ? state.VolumeStrongsDictionary
                              : DictionaryId(k.Text("dbv.strongs.dct"), "[strong]");
    o.StrongsOnCtrl = k.Bool("dbv.strongs.ctrl");
    // Both replacements are reset first, so at most one of them is set afterwards: a dictionary or
    // a fixed text.
    o.StrongsInsteadDictionary = nullptr;
    o.StrongsUseOrigFont = k.Bool("dbv.strongs.use.orig.font");
    o.StrongsInsteadText.clear();
    if (k.Bool("dbv.strongs.instead")) {
        if (k.Bool("dbv.strongs.instead.orig")) {
            TModulePtr dictionary = ModuleManager() ? ModuleManager()->FindById(o.StrongsDictionary) : nullptr;
            // Other kinds of module, and a failed lookup, leave the pointer null. What is stored
            // is not owning, so the module has to outlive these options.
            if (dynamic_cast<TStrongDictionary*>(dictionary.get()))
                o.StrongsInsteadDictionary = dictionary.get();
        } else {
            o.StrongsInsteadText = k.Text("dbv.strongs.instead.text");
        }
    }
    o.ShowMorph = k.Bool("dbv.morph");
    if (o.ShowMorph && k.Bool("dbv.morph.instead.popup") && volume && volume->FirstVerseHasMorphMarker())
        o.ShowMorph = false;
    o.MorphOnCtrl = k.Bool("dbv.morph.ctrl");
    o.MorphInsteadText = k.Bool("dbv.morph.instead") ? k.Text("dbv.morph.instead.text") : QString();
    o.MorphDictionary = NamesModule(state.VolumeMorphDictionary) ? state.VolumeMorphDictionary
                                                                 : DictionaryId(k.Text("dbv.morph.dct"), "[morph]");
    o.MorphCase = k.Int("morph.case");
    o.GreekFontName = AnsiName(k.Text("font.greek.name"));
    o.HebrewFontName = AnsiName(k.Text("font.hebrew.name"));
}

// Overwrites only the fields named here; the rest keep what the caller had. Colours carry blue in
// the top byte and red in the lowest, so 0xFF0000 is pure blue and 0x3333FF a light red.
void SetCopyFormatDefaults(TBibleFormatOptions& o)
{
    o.ShowStrongs = o.ShowMorph = o.ShowFootnotes = o.ShowXrefs = o.ShowHeadings = o.ShowCmtLinks = true;
    o.StrongsColor = 0x339933;
    o.MorphColor = 0xFF0000;
    o.FootnotesColor = 0x6699FF;
    o.XrefsColor = 0xFF0044;
    o.WOJColor = 0x3333FF;
    o.AddedColor = 0x999999;
    o.OTQuotesColor = 0;
    o.FontColor = 0;
    o.FootnotesPos = 0;
    o.InlineBackColor = 0xF9F9F9;
}

void BuildColorTable(TParsingHelper& state)
{
    const TBibleFormatOptions& o = state.Options;
    // New colours go after those already in the table, and entries before this position are
    // neither compared nor altered.
    const size_t start = state.ColorTable.size();
    // The order is a contract with the converter, which finds a colour by its position; a new
    // colour in the middle would shift the later ones.
    for (TColor c : {o.FontColor, o.AddedColor, o.WOJColor, o.StrongsColor, o.MorphColor, o.FootnotesColor,
                     o.XrefsColor, o.HeadingsColor, o.OTQuotesColor, o.LinkColor, o.HeaderColor})
        state.ColorTable.push_back(ColorToRGB(c));
    // The converter refers to these colours by position, and equal entries would make an
    // RTF reader fold them into one: nudge later duplicates by one step of blue.
    auto& t = state.ColorTable;
    int steps = 0;
    bool changed = true;
    // Each nudge restarts the comparison, because the new value may equal another entry. Three
    // blacks become 0, 0x010000 and 0x020000: the third first moves to 0x010000, meets the second
    // and moves again. The step limit, tested between passes, keeps the loop finite.
    while (changed && steps < 10000) {
        changed = false;
        for (size_t i = start; i < t.size() && !changed; ++i)
            for (size_t j = i + 1; j < t.size() && !changed; ++j) {
                ++steps;
                if (t[j] != t[i])
                    continue;
                const int blue = GetBValue(t[j]);
                // Replaces the blue byte and leaves red and green alone. Blue goes up below 127
                // and down from there, so it stays within 0 to 255: 0 becomes 1 and 255 becomes
                // 254.
                t[j] = (t[j] & ~TColor(0xFF0000)) | (TColor(blue >= 127 ? blue - 1 : blue + 1) << 16);
                changed = true;
            }
    }
}

} // namespace RvBibleUtil
