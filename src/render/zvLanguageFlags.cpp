// The language table behind the tab flags: which flag a module's language code gets,
// the flag's language name and its picture. Module languages arrive as ISO 639-1,
// either ISO 639-2 form, withdrawn codes ("scr" for Croatian) and a few private codes,
// so the lookup walks an explicit alias table rather than the locale database, which
// knows neither the withdrawn nor the private codes.
#include <QDir>
#include <QHash>
#include "zvLanguageFlags.h"

namespace LanguageFlags {

namespace {

// One flag. The position of a record in Languages is the flag index that the functions below take
// and return.
struct TLangRec {
    const char* Code;
    const char* Name;
    const char* Country;  // file name of the picture in the flag set, empty for none
};

// The order is part of the interface: moving a record changes the index of each language behind
// it. Each language appears under one code only, so "fre" is found here directly while "fra" needs
// the alias table. Several languages may name the same picture, as Tamil, Hindi and Telugu do with
// "in".
const TLangRec Languages[FlagCount] = {
    {"afr", "Afrikaans", "za"}, {"sqi", "Albanian", "al"}, {"amh", "Amharic", "et"}, {"ara", "Arabic", "sa"},
    {"hye", "Armenian", "am"}, {"eus", "Basque", "es"}, {"bul", "Bulgarian", "bg"}, {"chi", "Chinese", "cn"},
    {"scr", "Croatian", "hr"}, {"ces", "Czech", "cz"}, {"dan", "Danish", "dk"}, {"nld", "Dutch", "nl"},
    {"eng", "English", "gb"}, {"epo", "Esperanto", ""}, {"est", "Estonian", "ee"}, {"fin", "Finnish", "fi"},
    {"fre", "French", "fr"}, {"kat", "Georgian", "ge"}, {"deu", "German", "de"}, {"gre", "Greek", "gr"},
    {"hat", "Haitian", "ht"}, {"heb", "Hebrew", "il"}, {"hun", "Hungarian", "hu"}, {"isl", "Icelandic", "is"},
    {"ind", "Indonesian", "id"}, {"mga", "Irish", "ie"}, {"ita", "Italian", "it"}, {"jpn", "Japanese", "jp"},
    {"kor", "Korean", "kr"}, {"lat", "Latin", "va"}, {"lav", "Latvian", "lv"}, {"lit", "Lithuanian", "lt"},
    {"msa", "Malay", "my"}, {"mri", "Maori", "nz"}, {"nor", "Norwegian", "no"}, {"fas", "Persian", "ir"},
    {"pol", "Polish", "pl"}, {"por", "Portuguese", "pt"}, {"rum", "Romanian", "ro"}, {"rus", "Russian", "ru"},
    {"srp", "Serbian", "rs"}, {"slo", "Slovak", "sk"}, {"som", "Somali", "so"}, {"spa", "Spanish", "es"},
    {"swe", "Swedish", "se"}, {"tgl", "Tagalog", "ph"}, {"tha", "Thai", "th"}, {"tur", "Turkish", "tr"},
    {"ukr", "Ukrainian", "ua"}, {"vie", "Vietnamese", "vn"}, {"cym", "Welsh", "wales"}, {"tam", "Tamil", "in"},
    {"sco", "Scots", "scotland"}, {"bel", "Belarusian", "by"}, {"ben", "Bengali", "bd"}, {"tib", "Tibetan", ""},
    {"mya", "Burmese", "mm"}, {"ceb", "Cebuano", "ph"}, {"fij", "Fijian", "fj"}, {"gla", "Gaelic", "scotland"},
    {"hin", "Hindi", "in"}, {"hmn", "Hmong", "la"}, {"khm", "Khmer", "kh"}, {"lao", "Lao", "la"},
    {"ltz", "Luxembourgish", "lu"}, {"mkd", "Macedonian", "mk"}, {"mon", "Mongolian", "mn"}, {"nep", "Nepali", "np"},
    {"sin", "Sinhala", "lk"}, {"slv", "Slovenian", "si"}, {"swa", "Swahili", "tz"}, {"tel", "Telugu", "in"},
    {"uzb", "Uzbek", "uz"}, {"urd", "Urdu", "pk"}, {"br", "Brazilian Portuguese", "br"}, {"mlg", "Malagasy", "mg"},
    {"cat", "Catalan", "catalonia"}};
// The one country entry: a two-letter code that names a flag of its own.
constexpr const char* CountryCode = "br";
// Zero-based position of the "br" record in Languages; it has to be adjusted when records are
// inserted or removed before that one.
constexpr int CountryFlag = 74;

// A pair is read in both directions: from the two-letter code to the three-letter codes to try in
// Languages, and from a three-letter code to its two-letter form. Several pairs may share a
// two-letter code, which is how "cze" reaches "ces": both belong to "cs".
struct TAlias {
    const char* Three;
    const char* Two;
};
// ISO 639-2 codes (bibliographic and terminology forms, and the withdrawn scr, scc and
// mol) with their ISO 639-1 codes, then the codes outside ISO 639 that modules use.
const TAlias Aliases[] = {
    {"aar", "aa"}, {"abk", "ab"}, {"afr", "af"}, {"aka", "ak"}, {"amh", "am"}, {"ara", "ar"}, {"arg", "an"},
    {"asm", "as"}, {"ava", "av"}, {"ave", "ae"}, {"aym", "ay"}, {"aze", "az"}, {"bak", "ba"}, {"bam", "bm"},
    {"bel", "be"}, {"ben", "bn"}, {"bih", "bh"}, {"bis", "bi"}, {"tib", "bo"}, {"bod", "bo"}, {"bos", "bs"},
    {"bre", "br"}, {"bul", "bg"}, {"cat", "ca"}, {"cze", "cs"}, {"ces", "cs"}, {"cha", "ch"}, {"che", "ce"},
    {"chu", "cu"}, {"chv", "cv"}, {"cor", "kw"}, {"cos", "co"}, {"cre", "cr"}, {"wel", "cy"}, {"cym", "cy"},
    {"dan", "da"}, {"ger", "de"}, {"deu", "de"}, {"div", "dv"}, {"dzo", "dz"}, {"gre", "el"}, {"ell", "el"},
    {"eng", "en"}, {"epo", "eo"}, {"est", "et"}, {"baq", "eu"}, {"eus", "eu"}, {"ewe", "ee"}, {"fao", "fo"},
    {"per", "fa"}, {"fas", "fa"}, {"fij", "fj"}, {"fin", "fi"}, {"fre", "fr"}, {"fra", "fr"}, {"fry", "fy"},
    {"ful", "ff"}, {"gla", "gd"}, {"gle", "ga"}, {"glg", "gl"}, {"glv", "gv"}, {"grn", "gn"}, {"guj", "gu"},
    {"hat", "ht"}, {"hau", "ha"}, {"heb", "he"}, {"her", "hz"}, {"hin", "hi"}, {"hmo", "ho"}, {"hrv", "hr"},
    {"hun", "hu"}, {"arm", "hy"}, {"hye", "hy"}, {"ibo", "ig"}, {"ido", "io"}, {"iii", "ii"}, {"iku", "iu"},
    {"ile", "ie"}, {"ina", "ia"}, {"ind", "id"}, {"ipk", "ik"}, {"ice", "is"}, {"isl", "is"}, {"ita", "it"},
    {"jav", "jv"}, {"jpn", "ja"}, {"kal", "kl"}, {"kan", "kn"}, {"kas", "ks"}, {"geo", "ka"}, {"kat", "ka"},
    {"kau", "kr"}, {"kaz", "kk"}, {"khm", "km"}, {"kik", "ki"}, {"kin", "rw"}, {"kir", "ky"}, {"kom", "kv"},
    {"kon", "kg"}, {"kor", "ko"}, {"kua", "kj"}, {"kur", "ku"}, {"lao", "lo"}, {"lat", "la"}, {"lav", "lv"},
    {"lim", "li"}, {"lin", "ln"}, {"lit", "lt"}, {"ltz", "lb"}, {"lub", "lu"}, {"lug", "lg"}, {"mah", "mh"},
    {"mal", "ml"}, {"mar", "mr"}, {"mac", "mk"}, {"mkd", "mk"}, {"mlg", "mg"}, {"mlt", "mt"}, {"mon", "mn"},
    {"mao", "mi"}, {"mri", "mi"}, {"may", "ms"}, {"msa", "ms"}, {"bur", "my"}, {"mya", "my"}, {"nau", "na"},
    {"nav", "nv"}, {"nbl", "nr"}, {"nde", "nd"}, {"ndo", "ng"}, {"nep", "ne"}, {"dut", "nl"}, {"nld", "nl"},
    {"nno", "nn"}, {"nob", "nb"}, {"nor", "no"}, {"nya", "ny"}, {"oci", "oc"}, {"oji", "oj"}, {"ori", "or"},
    {"orm", "om"}, {"oss", "os"}, {"pan", "pa"}, {"pli", "pi"}, {"pol", "pl"}, {"por", "pt"}, {"pus", "ps"},
    {"que", "qu"}, {"roh", "rm"}, {"rum", "ro"}, {"ron", "ro"}, {"run", "rn"}, {"rus", "ru"}, {"sag", "sg"},
    {"san", "sa"}, {"sin", "si"}, {"slo", "sk"}, {"slk", "sk"}, {"slv", "sl"}, {"sme", "se"}, {"smo", "sm"},
    {"sna", "sn"}, {"snd", "sd"}, {"som", "so"}, {"sot", "st"}, {"spa", "es"}, {"alb", "sq"}, {"sqi", "sq"},
    {"srd", "sc"}, {"srp", "sr"}, {"ssw", "ss"}, {"sun", "su"}, {"swa", "sw"}, {"swe", "sv"}, {"tah", "ty"},
    {"tam", "ta"}, {"tat", "tt"}, {"tel", "te"}, {"tgk", "tg"}, {"tgl", "tl"}, {"tha", "th"}, {"tir", "ti"},
    {"ton", "to"}, {"tsn", "tn"}, {"tso", "ts"}, {"tuk", "tk"}, {"tur", "tr"}, {"twi", "tw"}, {"uig", "ug"},
    {"ukr", "uk"}, {"urd", "ur"}, {"uzb", "uz"}, {"ven", "ve"}, {"vie", "vi"}, {"vol", "vo"}, {"wln", "wa"},
    {"wol", "wo"}, {"xho", "xh"}, {"yid", "yi"}, {"yor", "yo"}, {"zha", "za"}, {"chi", "zh"}, {"zho", "zh"},
    {"zul", "zu"}, {"scr", "hr"}, {"scc", "sr"}, {"mol", "mo"},
    {"enm", "en"}, {"ang", "en"}, {"gmh", "de"}, {"goh", "de"}, {"gem", "de"}, {"nla", "nl"}, {"dum", "nl"},
    {"grc", "gr"}, {"ell", "gr"}, {"el", "gr"}, {"gre", "gr"}, {"ell", "el"}, {"gre", "el"}, {"gai", "ga"},
    {"iri", "ga"}, {"sga", "ga"}, {"mga", "ga"}, {"esl", "es"}, {"sve", "sv"}, {"ota", "tr"}};

// Exact, case-sensitive comparison, so the caller has to pass lower case. The length test keeps
// the two-letter "br" record out of this search; CountryLookup answers for it.
int TableLookup(const QByteArray& code)
{
    if (code.size() == 3)
        for (int i = 0; i < FlagCount; ++i)
            if (code == Languages[i].Code)
                return i;
    return -1;
}

// Kept apart from the table search so that "br" is tried only after the aliases.
int CountryLookup(const QByteArray& code)
{
    return code == CountryCode ? CountryFlag : -1;
}

// Returns a reference to the one stored folder, so that SetFlagFolder can assign to it and
// FlagImage sees the change at its next call.
QString& FlagFolder()
{
    static QString folder = QStringLiteral("/usr/share/flags/countries/16x11");
    return folder;
}

} // namespace

const char* LanguageCode(int flagIndex)
{
    // Outside the table the result is an empty string and not a null pointer, so callers may
    // compare or copy it without a check.
    return flagIndex >= 0 && flagIndex < FlagCount ? Languages[flagIndex].Code : "";
}

QString LanguageName(int flagIndex)
{
    return flagIndex >= 0 && flagIndex < FlagCount ? QString::fromLatin1(Languages[flagIndex].Name) : QString();
}

// Tries the language table, then the aliases for the length of the code, then the country entry,
// and gives the first index found. "FRA" becomes "fra", which is not in the table; its alias "fr"
// leads to "fre" and so to index 16. Codes of other lengths can only end in -1.
int LanguageToFlagIndex(const QByteArray& code, bool aliases)
{
    const QByteArray c = code.toLower();
    int result = TableLookup(c);
    if (result >= 0)
        return result;
    // Goes on past pairs whose three-letter code has no flag: for "cs" the pair with "cze" fails
    // and the one with "ces" gives 9. For "ga" several pairs fail before "mga" gives 25. With more
    // than one usable pair the earlier one wins, so the order of Aliases matters.
    if (aliases && c.size() == 2)
        for (const TAlias& a : Aliases)
            if (c == a.Two) {
                // Aliases off: only the language and country tables answer.
                result = TableLookup(a.Three);
                if (result < 0)
                    result = CountryLookup(a.Three);
                if (result >= 0)
                    return result;
            }
    // Restarts the lookup with the two-letter form. The nesting ends there, because the branch for
    // two letters does not call this function again.
    if (aliases && c.size() == 3)
        for (const TAlias& a : Aliases)
            if (c == a.Three && (result = LanguageToFlagIndex(a.Two, true)) >= 0)
                return result;
    // Reached with aliases off as well: "br" then still gives 74, while "en" gives -1.
    return CountryLookup(c);
}

// Pictures loaded from the former folder stay in the cache of FlagImage, but their keys hold the
// full path, so they are not served for the new one.
void SetFlagFolder(const QString& folder)
{
    FlagFolder() = folder;
}

QImage FlagImage(int flagIndex)
{
    // Records without a country, such as Esperanto and Tibetan, stop here; otherwise a file named
    // just ".png" would be looked for.
    if (flagIndex < 0 || flagIndex >= FlagCount || !*Languages[flagIndex].Country)
        return {};
    // Pictures are read once per folder; a missing one stays a null image.
    static QHash<QString, QImage> cache;
    // The full path is the cache key, so languages with the same country share one loaded picture,
    // and a folder that is set again finds its earlier pictures. Since a failed load is kept too,
    // a file added later under that path is not noticed while the program runs.
    const QString path = QDir(FlagFolder()).filePath(QString::fromLatin1(Languages[flagIndex].Country) + ".png");
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QImage(path));
    // The image is returned by value; QImage shares its pixels until someone writes to them, so
    // the copy is cheap and the cached one stays unchanged.
    return *it;
}

} // namespace LanguageFlags
