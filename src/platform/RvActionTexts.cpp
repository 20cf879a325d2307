/*
 * Keeps one process-wide table of editor captions and messages, with the charset that goes with
 * them. The table starts in English. A load maps the name chosen by the language file to a table
 * language and, when that succeeds, resets the texts to English and takes that language's charset;
 * the file's own lines are then laid over the table. A message id indexes both the built-in rows
 * and the current texts, so the two must keep the same order. Freeing returns the table to English
 * rather than emptying it, so lookups work before a load and after a free.
 */
#include "RvActionTexts.h"
#include <algorithm>
#include <vector>
#include "IEditorMessageBox.h"
#include "MessageBoxTypes.h"
#include "TLangManager.h"
#include "TLngFile.h"
#include "zvAppContext.h"

namespace RvActionTexts {

namespace {

// The row's place in kMessages is its message id; the name serves only to match keys of a language
// file.
struct TMessage {
    const char* name;
    const char* english;  // US English, UTF-8
};

// In the order of TRvaMessage.
const TMessage kMessages[] = {
    {"rvam_act_Find", "&Find..."},
    {"rvam_act_FindNext", "Find &Next"},
    {"rvam_act_Replace", "&Replace..."},
    {"rvam_act_Paragraph", "&Paragraph..."},
    {"rvam_act_ParaList", "&Bullets and Numbering..."},
    {"rvam_act_ParaBorder", "Paragraph &Borders and Background..."},
    {"rvam_src_FindCaption", "Find"},
    {"rvam_src_ReplaceCaption", "Replace"},
    {"rvam_src_FindWhat", "Fi&nd what:"},
    {"rvam_src_ReplaceWith", "Re&place with:"},
    {"rvam_src_MatchCase", "Match &case"},
    {"rvam_src_WholeWord", "Match &whole word only"},
    {"rvam_src_Direction", "Direction"},
    {"rvam_src_Up", "&Up"},
    {"rvam_src_Down", "&Down"},
    {"rvam_src_FindNextButton", "&Find Next"},
    {"rvam_src_ReplaceButton", "&Replace"},
    {"rvam_src_ReplaceAllButton", "Replace &All"},
    {"rvam_src_NotFound", "Search string \"%s\" not found."},
    {"rvam_src_Replaced", "%d replacements were made."},
    {"rvam_src_Complete", "The search of the document is complete."},
    {"rvam_par_Caption", "Paragraph"},
    {"rvam_par_Alignment", "Alignment"},
    {"rvam_par_AlLeft", "&Left"},
    {"rvam_par_AlRight", "&Right"},
    {"rvam_par_AlCenter", "&Center"},
    {"rvam_par_AlJustify", "&Justify"},
    {"rvam_par_Indents", "Indents"},
    {"rvam_par_LeftIndent", "Le&ft:"},
    {"rvam_par_RightIndent", "Ri&ght:"},
    {"rvam_par_FirstLine", "F&irst line:"},
    {"rvam_par_Spacing", "Spacing"},
    {"rvam_par_Before", "&Before:"},
    {"rvam_par_After", "&After:"},
    {"rvam_par_LineSpacing", "Line &spacing:"},
    {"rvam_lst_Caption", "Bullets and Numbering"},
    {"rvam_lst_Bulleted", "&Bulleted"},
    {"rvam_lst_Numbered", "&Numbered"},
    {"rvam_lst_None", "N&one"},
    {"rvam_lst_StartFrom", "&Start from:"},
    {"rvam_brd_Caption", "Borders and Background"},
    {"rvam_brd_Width", "&Width:"},
    {"rvam_brd_Color", "&Color:"},
    {"rvam_brd_Background", "&Background"},
    {"rvam_btn_OK", "OK"},
    {"rvam_btn_Cancel", "Cancel"},
    {"rvam_msg_InvalidNumber", "\"%s\" is not a valid number."},
    {"rvam_par_LsMultiple", "Multiple (%)"},
    {"rvam_par_LsBetween", "Space between"},
    {"rvam_par_LsAtLeast", "At least"},
    {"rvam_par_LsExactly", "Exactly"},
    {"rvam_par_Pixels", "px"},
    {"rvam_brd_Border", "Border"},
    {"rvam_brd_Style", "&Style:"},
    {"rvam_brd_None", "None"},
    {"rvam_brd_Single", "Single"},
    {"rvam_brd_Double", "Double"},
    {"rvam_brd_Thick", "Thick"},
    {"rvam_brd_Dotted", "Dotted"},
    {"rvam_brd_Dashed", "Dashed"},
    {"rvam_brd_Padding", "&Padding:"},
    {"rvam_brd_Sides", "Sides"},
    {"rvam_brd_Left", "&Left"},
    {"rvam_brd_Top", "&Top"},
    {"rvam_brd_Right", "&Right"},
    {"rvam_brd_Bottom", "B&ottom"},
    {"rvam_brd_NoColor", "No color"},
    {"rvam_brd_Default", "Automatic"},
    {"rvam_brd_Other", "Other..."},
};
// This catches a missing or extra row, but not two swapped ones: those would compile and give each
// id the other's text.
static_assert(std::size(kMessages) == size_t(RvamCount), "one text per message id");

struct TLanguage {
    const char* name;
    int charset;  // the Windows font charset of the language's texts
};

// The languages the table knows. Only English (US) has texts of its own here.
const TLanguage kLanguages[] = {
    {"Byelorussian", 204},  {"Chinese (Big5)", 136}, {"Chinese (Simplified)", 134},
    {"Czech", 238},         {"Dutch (NL)", 0},       {"English (US)", 0},
    {"Farsi", 178},         {"Finnish", 0},          {"Francais", 0},
    {"German", 0},          {"Hungarian", 238},      {"Italian", 0},
    {"Lithuanian", 186},    {"Norsk (Bokmål)", 0},   {"Polish", 238},
    {"Portuguese (Brazilian)", 0}, {"Romanian", 238}, {"Russian", 204},
    {"Slovak", 238},        {"Spanish", 0},          {"Svenska", 0},
    {"Turkish", 162},       {"Ukrainian", 204},
};

// Language file name -> table language.
const std::pair<const char*, const char*> kLanguageMap[] = {
    {"Byelorussian", "Byelorussian"},
    {"Chinese Simplified", "Chinese (Simplified)"},
    {"Chinese Traditional", "Chinese (Big5)"},
    {"Czech", "Czech"},
    {"Dutch", "Dutch (NL)"},
    {"English", "English (US)"},
    {"Farsi", "Farsi"},
    {"Francais", "Francais"},
    {"German", "German"},
    {"Hungarian", "Hungarian"},
    {"Italian", "Italian"},
    {"Lithuanian", "Lithuanian"},
    {"Norsk", "Norsk (Bokmål)"},
    {"Polish", "Polish"},
    {"Portuguese Brazilian", "Portuguese (Brazilian)"},
    {"Romanian", "Romanian"},
    {"Russian", "Russian"},
    {"Slovak", "Slovak"},
    {"Spanish", "Spanish"},
    {"Svenska", "Svenska"},
    {"Turkish", "Turkish"},
    {"Ukrainian", "Ukrainian"},
    {"Finnish", "Finnish"},
};

struct TTable {
    // Indexed by message id, with RvamCount entries after each Reset; Text relies on that size
    // when it checks only the id.
    std::vector<QString> texts;
    int charset = 0;
    TTable() { Reset(); }
    // Drops every loaded text. Clearing first matters, since the loop appends and a second run
    // would otherwise leave stale texts at the front.
    void Reset()
    {
        texts.clear();
        for (const TMessage& m : kMessages)
            texts.push_back(QString::fromUtf8(m.english));
        charset = 0;
    }
};

// Built on first use, so a caller that asks for a text before any initialisation gets the English
// one.
TTable& Table()
{
    static TTable table;
    return table;
}

// Expects a table name in its exact case, such as "Dutch (NL)"; the file name "Dutch" gives null
// and has to go through MapEditorActionLanguage first.
const TLanguage* FindLanguage(const QString& name)
{
    for (const TLanguage& l : kLanguages)
        if (name == QString::fromUtf8(l.name))
            return &l;
    return nullptr;
}

// A charset from the language file: 0..255, else 0.
int ParseCharset(const QByteArray& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // "204" gives 204, while "256", "-1" and text that is no number all give 0.
    return ok && n >= 0 && n <= 255 ? n : 0;
}

} // namespace

QString MessageName(int id)
{
    return id >= 0 && id < RvamCount ? QString::fromLatin1(kMessages[id].name) : QString();
}

// Ignores case, so a language file may spell its keys in any case; an unknown name gives -1.
int MessageId(const QString& name)
{
    for (int i = 0; i < RvamCount; ++i)
        if (name.compare(QLatin1String(kMessages[i].name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Ignores case: "chinese traditional" gives "Chinese (Big5)". An empty result means the language
// has no table entry, and the loader then takes the charset from the file.
QString MapEditorActionLanguage(const QString& languageFileName)
{
    for (const auto& [file, table] : kLanguageMap)
        if (languageFileName.compare(QString::fromUtf8(file), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(table);
    return {};
}

QStringList EditorActionLanguages()
{
    QStringList names;
    for (const TLanguage& l : kLanguages)
        names << QString::fromUtf8(l.name);
    // The order matters beyond display: CheckEditorActionLanguages runs a binary search over this
    // list.
    names.sort();
    return names;
}

// Throws ERvaLanguageError when a map entry leads to a name absent from kLanguages. Renaming a
// language in one table therefore means renaming it in the other, down to case and accents.
void CheckEditorActionLanguages()
{
    const QStringList known = EditorActionLanguages();
    for (const auto& entry : kLanguageMap)
        if (!std::binary_search(known.begin(), known.end(), QString::fromUtf8(entry.second)))
            throw ERvaLanguageError();
}

// An unknown name changes nothing and returns the charset already in force. A known one discards
// texts loaded earlier: "Polish" leaves English texts with charset 238, and the Polish wording
// comes only from the language file's lines.
int CopyEditorActionTexts(const QString& language)
{
    const TLanguage* l = FindLanguage(language);
    if (!l)
        return Table().charset;
    // Every language starts from the English texts; a language file replaces them.
    Table().Reset();
    Table().charset = l->charset;
    return l->charset;
}

// The English reset comes before the load because it would wipe any text the load had put in. With
// a null manager the table stays English with charset 0.
void InitEditorActionTexts(const TLangManager* lang)
{
    CheckEditorActionLanguages();
    Table().charset = CopyEditorActionTexts(QStringLiteral("English (US)"));
    LoadEditorActionTexts(lang);
}

void LoadEditorActionTexts(const TLangManager* lang)
{
    // The map and the table must agree before any language is looked up.
    static const bool checked = (CheckEditorActionLanguages(), true);
    (void)checked;
    // Without a language file the English file's own values apply.
    const QString use = lang ? QString::fromUtf8(lang->ReadString("Messages", "rc_rva_use_language", "'English'"))
                             : QStringLiteral("English");
    const QString language = MapEditorActionLanguage(use);
    // The file's rc_rva_charset counts only when its language name maps to nothing; for a mapped
    // language the table's charset wins and that key is not read.
    int charset = 0;
    if (!language.isEmpty())
        charset = CopyEditorActionTexts(language);
    else if (lang)
        charset = ParseCharset(lang->ReadString("Messages", "rc_rva_charset", "'0'"));
    Table().charset = charset;
    if (!lang)
        return;
    // Single texts of the language file: "rc_rvam_src_NotFound" is the text of
    // "rvam_src_NotFound"; keys the table does not know are ignored.
    for (const QByteArray& line : lang->ReadSection("Messages").split('\n')) {
        const QByteArray l = line.trimmed();
        // The first "=" ends the key, so a text may itself contain one.
        const int eq = l.indexOf('=');
        // The prefix has 8 characters, so a position of 8 or less means no "=" (-1) or nothing
        // after the prefix, as in "rc_rvam_=". Other keys of the section, rc_rva_charset among
        // them, fail the prefix test.
        if (eq <= 8 || !l.left(8).toLower().startsWith("rc_rvam_"))
            continue;
        // Dropping 3 characters removes "rc_" and leaves the name as kMessages spells it.
        const int id = MessageId(QString::fromLatin1(l.left(eq).mid(3)));
        if (id >= 0 && id < RvamCount)
            Table().texts[size_t(id)] = QString::fromUtf8(LngUnquoteValue(l.mid(eq + 1)));
    }
}

// Charset goes back to 0 too.
void FreeEditorActionTexts()
{
    Table().Reset();
}

// An id out of range gives an empty string. Texts come as stored, with "&" shortcut marks and
// placeholders such as "%s" or "%d" still in them for the caller to handle.
QString Text(int id)
{
    return id >= 0 && id < RvamCount ? Table().texts[size_t(id)] : QString();
}

int Charset()
{
    return Table().charset;
}

// With no box provided, MB_YESNO | MB_DEFBUTTON2 (0x104) answers IDNO: the default bits give index
// 1, the second of Yes and No. Callers thus get a usable button id even when nobody was asked.
int EditorActionMessageBox(const QString& text, uint32_t flags)
{
    if (IEditorMessageBox* box = FindService<IEditorMessageBox>())
        return box->Show(text, flags);
    return MessageBoxTypes::DefaultButtonId(flags);
}

} // namespace RvActionTexts
