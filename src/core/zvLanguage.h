#pragma once
// Translated texts. Every text the user sees comes from a language file (*.lng): form
// captions, the program's messages (keys "rc_..." in [Messages]), book names in three
// styles, book-name patterns and a few whole text blocks. English is always there: a
// text missing from the current language is taken from english.lng, and when no such
// file exists, from the copy built into the program (resource DEFAULT_LNG).
//
// All of this runs on the GUI thread.
#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include "zvAppContext.h"

class TLangManager;

// Runs the language's data reload before the manager translates the forms again.
class TLangChangingDelegate {
public:
    void BeforeAllTranslate(TLangManager* sender);
};

// The translation manager of the run. The language unit owns it: CreateLanguageManager
// makes it and provides it in the context current then, FreeLanguageManager frees it.
// Null outside that time (a test may provide one of its own).
inline TLangManager* LangManager()
{
    return FindService<TLangManager>();
}

// The English fallback: every line of the English file (UTF-8, line breaks removed) and
// the keys of its [Messages] section (lower-case key -> value as written). Null until the
// first text the current language lacks.
extern std::unique_ptr<QByteArrayList> EnglishLines;
extern std::unique_ptr<QHash<QByteArray, QByteArray>> EnglishMessages;

// The user-interface font chosen for the language: its family (empty: keep the desktop's)
// and its height in pixels (0: keep the desktop's size).
extern QString DefaultFontName;
extern int DefaultFontHeight;

// The user's default language id (a Windows-style LCID): the IUserLocale service when
// one is provided, else the system locale's.
int UserDefaultLangId();

// Registers the core services' built-in resources (":/DEFAULT_LNG"); safe to call often.
void InitCoreResources();

// The key's text in the current language, else in English, else "...".
QString Translate(const QByteArray& key);
QByteArray TranslateUtf8(const QByteArray& key);
// A whole named block (HTML, RTF) of the current language, else the English one.
QByteArray TranslateSection(const QByteArray& name);

// The language to start with: the setting `lang` of section `general` when the manager
// lists a file of that name ("english" when it does not; the setting stays); when the
// setting is empty, the first listed language file whose langid (within its first 10
// lines) is the user's language, else "english", and that choice is stored in `lang`.
QByteArray ChooseLanguage(TLangManager* manager);
// The value of key among the first lineCount lines of a language file: all text after the
// first "=" of the first line whose part before it, trimmed, is the key (case matters).
// Empty when the file is missing or unreadable or no such line comes in time.
QByteArray ReadLngHeaderValue(const QString& fileName, const QByteArray& key, int lineCount);

// Book names of the three styles from [Books] of the current language.
void LoadBookNames();
// Book names, book-name patterns and the books' current names; a failure is reported in
// a "Critical Error" box (ShowMessageBox) and the program goes on with what was set.
void LoadLanguageData();
// The reference text conventions of the current language: ChapterVerseSeparator from
// "chapter.verse.separator" (":" when the language has none) and NativeDigits from "digits"
// (a text of exactly ten characters; any other text, or none, gives the ASCII digits).
void ApplyLanguageTextConventions();

// Writes the built-in English file as english.lng into the cache folder (unless an
// identical copy is there) and returns the cache folder; empty when the file is not there.
QString ExtractDefaultLanguageFile();
// The ISO 639 name of the language of a Windows-style locale id ("en" for 1033); empty
// for ids the program does not know.
QByteArray GetLocaleLanguageCode(int localeId);

// Start-up, first half: creates LangManager over the program folder and makes the chosen
// language current.
void CreateLanguageManager();
// Start-up, second half: offers the built-in English file beside the program folder's
// languages when the folder has no english.lng, falls back to English when the chosen
// language has no file, picks the user-interface font, hooks the reload on language
// changes and loads the language data.
void FinishLanguageSetup();
// The user-interface font of the current language (see DefaultFontName), applied to the
// application when one is chosen.
void SetupDefaultFont();
// Shutdown: the delegate, the pattern list and the manager; then the English fallback.
void FreeLanguageManager();
void FreeEnglishTexts();
