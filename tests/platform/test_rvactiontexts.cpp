// The editor actions' texts following the language file: the language map, the table's
// own languages, and what rc_rva_use_language, rc_rva_charset and rc_rvam_ keys do.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "IEditorMessageBox.h"
#include "MessageBoxTypes.h"
#include "RvActionTexts.h"
#include "TLangManager.h"
#include "zvAppContext.h"

using namespace RvActionTexts;

namespace {

// A language manager on one language file written from the [Messages] lines.
struct TLangFixture {
    // Declared before the manager, so the folder is removed after the manager is gone.
    QTemporaryDir dir;
    TLangManager manager;
    explicit TLangFixture(const QByteArray& messages)
    {
        QFile f(dir.path() + QStringLiteral("/test.lng"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The three bytes are the UTF-8 byte order mark. The messages follow as raw UTF-8 bytes,
        // which is how the Greek text gets through unchanged.
        f.write("\xEF\xBB\xBF[Messages]\r\n" + messages);
        // Closing writes out the buffered text; the manager reads the file just after.
        f.close();
        manager.SetLangsDir(dir.path());
        manager.SetCurrentLang(QStringLiteral("test"));
    }
};

} // namespace

// Looks up a language file's name and gives the table's own name for that language, or an empty
// string when there is none. Case is ignored, and the result has the table's spelling.
TEST(RvActionTexts, LanguageMapIsCaseBlindAndKnownToTheTable)
{
    struct Case {
        const char* name;
        QString file;
        QString table;
    } cases[] = {
        {"English", "English", "English (US)"},
        {"lower-case Chinese Simplified", "chinese simplified", "Chinese (Simplified)"},
        {"Norsk with a non-ASCII name", "NORSK", QString::fromUtf8("Norsk (Bokmål)")},
        {"Finnish, the last pair", "Finnish", "Finnish"},
        {"unknown name", "Klingon", ""},
        {"empty name", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapEditorActionLanguage(c.file), c.table) << c.name;
    // A language added to or taken from the table changes this number.
    EXPECT_EQ(EditorActionLanguages().size(), 23);
    EXPECT_NO_THROW(CheckEditorActionLanguages());
}

// With a mapped language the table decides the charset: the Chinese case names 161 in its file and
// still gets 134. Without one the file's number counts, if it is a number up to 255, otherwise 0.
// Single rc_rvam_ texts are laid over either, and an unknown id among them does no harm.
TEST(RvActionTexts, LanguageFileChoosesTextsAndCharset)
{
    const QString english = QStringLiteral("Search string \"%s\" not found.");
    const QString greek = QString::fromUtf8("Δεν βρέθηκε το \"%s\".");
    struct Case {
        const char* name;
        QByteArray messages;
        int charset;
        QString notFound;
        QString findCaption;  // an id the file does not name keeps its text
    } cases[] = {
        {"English gives the US English texts", "rc_rva_use_language='English'\r\nrc_rva_charset='0'\r\n", 0, english,
         "Find"},
        {"no language named: the file's charset and its own texts",
         "rc_rva_use_language=''\r\nrc_rva_charset='161'\r\nrc_rvam_src_NotFound='" + greek.toUtf8() + "'\r\n", 161, greek,
         "Find"},
        {"charset that is not a number", "rc_rva_use_language=''\r\nrc_rva_charset='abc'\r\n", 0, english, "Find"},
        {"charset above 255", "rc_rva_use_language=''\r\nrc_rva_charset='300'\r\n", 0, english, "Find"},
        {"lower-case Chinese Simplified: its charset, texts from English",
         "rc_rva_use_language='chinese simplified'\r\nrc_rva_charset='161'\r\n", 134, english, "Find"},
        {"a mapped language with single texts over it",
         "rc_rva_use_language='German'\r\nrc_rvam_src_FindCaption='Suchen'\r\nrc_rvam_no_such_id='x'\r\n", 0, english,
         "Suchen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are shared by the whole program and outlive a load, so without this a case
        // would start from the texts of the one before.
        FreeEditorActionTexts();
        TLangFixture lang(c.messages);
        LoadEditorActionTexts(&lang.manager);
        EXPECT_EQ(Charset(), c.charset);
        EXPECT_EQ(Text(rvam_src_NotFound), c.notFound);
        EXPECT_EQ(Text(rvam_src_FindCaption), c.findCaption);
    }
    // A language without a table language keeps what the table held before.
    FreeEditorActionTexts();
    TLangFixture first("rc_rva_use_language=''\r\nrc_rvam_src_FindCaption='Hledat'\r\n");
    LoadEditorActionTexts(&first.manager);
    // Loaded on purpose without freeing first: this file names no caption, so "Hledat" from the
    // first one must survive, while the charset changes to 238.
    TLangFixture second("rc_rva_use_language=''\r\nrc_rva_charset='238'\r\n");
    LoadEditorActionTexts(&second.manager);
    EXPECT_EQ(Text(rvam_src_FindCaption), QStringLiteral("Hledat"));
    EXPECT_EQ(Charset(), 238);
    // Leaves no Czech caption behind for tests that run later.
    FreeEditorActionTexts();
}

TEST(RvActionTexts, MessageBoxesGoThroughTheProgramsBox)
{
    // With Yes and No shown, the second button is No, so the answer without a box is IDNO.
    EXPECT_EQ(EditorActionMessageBox(QStringLiteral("Replace all?"), MB_YESNO | MB_DEFBUTTON2), IDNO)
        << "without a program box the box's default answer";
    struct TProgramBox final : IEditorMessageBox {
        QString shown;
        uint32_t flags = 0;
        int Show(const QString& text, uint32_t f) override
        {
            shown = text;
            flags = f;
            return IDYES;
        }
    } box;
    // Declared after the box and so destroyed first: the box is still there for as long as it is
    // provided.
    TProvided<IEditorMessageBox> provided(&box);
    EXPECT_EQ(EditorActionMessageBox(Text(rvam_src_Complete), MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(box.shown, Text(rvam_src_Complete));
    // The flags must arrive unchanged, icon bits included. The cast keeps both sides of the
    // comparison unsigned.
    EXPECT_EQ(box.flags, uint32_t(MB_YESNO | MB_ICONQUESTION));
}
