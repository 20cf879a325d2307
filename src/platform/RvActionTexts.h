#pragma once
// The texts of the rich-text editor's own actions and dialogs (find and replace,
// paragraph, bullets and numbering, borders: captions, labels and messages), kept in one
// table by message id so that every editor speaks the program's language. The table
// starts in US English; LoadEditorActionTexts brings it in line with the current
// language file: the file's `rc_rva_use_language` names a table language (through the
// language map below), `rc_rva_charset` gives the charset when it names none, and every
// `rc_rvam_<id>` key of [Messages] replaces the text of message id `rvam_<id>`.
//
// The table knows 23 language names; only "English (US)" has texts of its own here, the
// others start from the English texts until a language file names them. Texts are
// Unicode; the charset (a Windows font charset number 0..255) is kept as a value for the
// editors' dialogs.
//
// Texts holding "%s" or "%d" are formats of outside origin: fill them with the program's
// checked formatter only. Everything here runs on the GUI thread.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <QString>
#include <QStringList>

class TLangManager;

namespace RvActionTexts {

// Message ids of the table, 0 .. RvamCount-1.
enum TRvaMessage : int {
    rvam_act_Find,
    rvam_act_FindNext,
    rvam_act_Replace,
    rvam_act_Paragraph,
    rvam_act_ParaList,
    rvam_act_ParaBorder,
    rvam_src_FindCaption,
    rvam_src_ReplaceCaption,
    rvam_src_FindWhat,
    rvam_src_ReplaceWith,
    rvam_src_MatchCase,
    rvam_src_WholeWord,
    rvam_src_Direction,
    rvam_src_Up,
    rvam_src_Down,
    rvam_src_FindNextButton,
    rvam_src_ReplaceButton,
    rvam_src_ReplaceAllButton,
    rvam_src_NotFound,
    rvam_src_Replaced,
    rvam_src_Complete,
    rvam_par_Caption,
    rvam_par_Alignment,
    rvam_par_AlLeft,
    rvam_par_AlRight,
    rvam_par_AlCenter,
    rvam_par_AlJustify,
    rvam_par_Indents,
    rvam_par_LeftIndent,
    rvam_par_RightIndent,
    rvam_par_FirstLine,
    rvam_par_Spacing,
    rvam_par_Before,
    rvam_par_After,
    rvam_par_LineSpacing,
    rvam_lst_Caption,
    rvam_lst_Bulleted,
    rvam_lst_Numbered,
    rvam_lst_None,
    rvam_lst_StartFrom,
    rvam_brd_Caption,
    rvam_brd_Width,
    rvam_brd_Color,
    rvam_brd_Background,
    rvam_btn_OK,
    rvam_btn_Cancel,
    rvam_msg_InvalidNumber,
    rvam_par_LsMultiple,
    rvam_par_LsBetween,
    rvam_par_LsAtLeast,
    rvam_par_LsExactly,
    rvam_par_Pixels,
    rvam_brd_Border,
    rvam_brd_Style,
    rvam_brd_None,
    rvam_brd_Single,
    rvam_brd_Double,
    rvam_brd_Thick,
    rvam_brd_Dotted,
    rvam_brd_Dashed,
    rvam_brd_Padding,
    rvam_brd_Sides,
    rvam_brd_Left,
    rvam_brd_Top,
    rvam_brd_Right,
    rvam_brd_Bottom,
    rvam_brd_NoColor,
    rvam_brd_Default,
    rvam_brd_Other,
    RvamCount
};

// The name of a message id ("rvam_src_NotFound"); empty outside the table.
QString MessageName(int id);
// The id of a name (without regard to case), -1 when the table has none.
int MessageId(const QString& name);

// The table's language for the language file's name (`rc_rva_use_language`), compared
// without regard to case; empty for a name the map does not hold.
QString MapEditorActionLanguage(const QString& languageFileName);
// The language names the table knows, sorted.
QStringList EditorActionLanguages();

// Raised at start when the language map names a language the table does not know.
class ERvaLanguageError : public std::runtime_error {
public:
    ERvaLanguageError() : std::runtime_error("RVA Language name not found") {}
};
// Every language of the map must be known to the table (ERvaLanguageError otherwise).
void CheckEditorActionLanguages();

// Fills the table from one of its languages and returns that language's charset.
int CopyEditorActionTexts(const QString& language);
// Sets up the table (English texts, charset 0) after checking the map, then loads the
// current language's texts.
void InitEditorActionTexts(const TLangManager* lang);
// Brings the table in line with the current language file of the manager (none: the
// built-in English values).
void LoadEditorActionTexts(const TLangManager* lang);
// Back to the built-in English texts.
void FreeEditorActionTexts();

// The current text of a message id (empty outside the table), and the charset.
QString Text(int id);
int Charset();

// The editor actions' message boxes: the flags are the message-box type and icon bits
// (MessageBoxTypes.h); the answer is the button's id. The program's box (AppMessageBox)
// lives above this layer and comes as the IEditorMessageBox service of the run; without
// it the box's default answer is returned.
int EditorActionMessageBox(const QString& text, uint32_t flags);

} // namespace RvActionTexts

using RvActionTexts::LoadEditorActionTexts;
using RvActionTexts::MapEditorActionLanguage;
