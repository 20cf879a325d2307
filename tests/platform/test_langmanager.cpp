/*
 * Tests the path of a translation from the language file to the screen. Raw bytes are split into
 * sections and lines, a value's quotes and character codes are decoded, and the result is set on
 * widgets found by their object names. TLangManager ties this together: it lists the language
 * files, reads the current one and retranslates the registered forms when the language changes.
 * The order of a change matters and is checked: the new file is read, then the handler runs, then
 * the forms change, then their hooks run.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <sys/stat.h>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "TLangFormTranslator.h"
#include "TLangManager.h"
#include "TestEnv.h"

namespace {

// One value as it stands after the equals sign, with the bytes it must decode to. The name is
// printed when the case fails.
struct TUnquoteCase {
    const char* name;
    QByteArray value;
    QByteArray expected;
};

// A value is a chain of quoted pieces and # codes with nothing between them. A broken chain gives
// an empty result, not a partial one, whereas text that does not begin as a chain is returned
// unchanged.
TEST(LngUnquoteValue, ReadsQuotedPiecesAndCharacterCodes)
{
    // Codes up to 255 are single bytes: 208 and 156 are D0 9C, which together form one Cyrillic
    // letter in UTF-8. A larger code is a character number: 8230 is U+2026, the ellipsis, which is
    // encoded as E2 80 A6.
    const TUnquoteCase cases[] = {
        {"plain piece", "'Open file'", "Open file"},
        {"doubled quote is one quote", "'Don''t save'", "Don't save"},
        {"pieces joined by a code", "'Line one'#13'Line two'", "Line one\rLine two"},
        {"codes spell UTF-8 bytes", "#208#156'ir'", "\xD0\x9C" "ir"},
        {"code above 255 is a character", "#8230", "\xE2\x80\xA6"},
        {"unquoted text stands as written", "Genesis", "Genesis"},
        {"hash without digits stands as written", "'a'#", "a#"},
        {"shorter than two characters", "1", ""},
        {"empty quotes", "''", ""},
        {"last piece not closed", "'one'#13'two", ""},
        {"blank between pieces", "'one' 'two'", ""},
        {"text right after a closing quote", "'one'x", ""},
    };
    for (const TUnquoteCase& c : cases)
        EXPECT_EQ(LngUnquoteValue(c.value), c.expected) << c.name;
}

TEST(TLngFile, KeepsSectionsLinesAndFirstValues)
{
    TLngFile file;
    // Starts with a UTF-8 mark, then has a line outside any section, a key given twice, a comment
    // containing an equals sign, and a section repeated in another case.
    file.LoadFromBytes("\xEF\xBB\xBFstray=line before any section\r\n"
                       "[_main_]\r\nname=Test\r\n"
                       "[ Messages ]\r\n# rc_note='comment, not a key'\r\n  rc_a = 'A' \r\nrc_a='second'\r\n\r\n"
                       "[messages]\r\nrc_b='B'\r\n");
    QByteArray raw;
    EXPECT_FALSE(file.RawValue("_main_", "stray", raw));
    ASSERT_TRUE(file.RawValue("MESSAGES", "RC_A", raw));
    // The blanks around name and value are gone but the quotes remain, since RawValue does not
    // decode. Of the two rc_a lines the first one answers.
    EXPECT_EQ(raw, "'A'");
    EXPECT_TRUE(file.RawValue("Messages", "rc_b", raw)) << "a repeated section adds to the first";
    EXPECT_FALSE(file.RawValue("Messages", "# rc_note", raw));
    // The pointer is followed on the next line, so a null has to end the test here.
    ASSERT_NE(file.Section("messages"), nullptr);
    EXPECT_EQ(file.Section("messages")->Lines.size(), 4u);
}

// Regression: a language file of 300 MB cost 20 s and 1.9 GB at every start; a named
// pipe in its place would hang the start.
TEST(TLngFile, FilesNoLanguageFileIsAreNotRead)
{
    const QString dir = ZvTest::MakeTempDir("lngsize") + '/';
    QFile big(dir + "big.lng");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("[Messages]\r\nrc_yes='Yes'\r\n");
    // The file begins with a valid section, so a reader that ignored the size would find a text in
    // it and the case would fail. Resizing pads it to 20,971,520 bytes.
    ASSERT_TRUE(big.resize(20 * 1024 * 1024));  // sparse: cheap to make
    big.close();
    // Nothing opens the other end of the pipe, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "pipe.lng").constData(), 0600), 0);
    ZvTest::WriteFile(dir + "small.lng", "[Messages]\r\nrc_yes='Yes'\r\n");
    struct Case {
        const char* name;
        const char* file;
        bool read;
    };
    // The empty file name makes the path the folder itself.
    const Case cases[] = {{"far too large", "big.lng", false}, {"a named pipe", "pipe.lng", false},
                          {"a folder", "", false}, {"a real one", "small.lng", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLngFile file;
        EXPECT_EQ(file.LoadFromFile(dir + c.file), c.read);
        // A refused file must leave the object empty, with no part of it loaded.
        EXPECT_EQ(file.IsEmpty(), !c.read);
    }
}

// Gives each test a new folder with two languages and one file that is not a language. The folder
// path ends in a slash, so file names can be appended to it directly.
class LangManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = ZvTest::MakeTempDir("langs") + '/';
        // rc_list has a blank between its pieces, so it decodes to nothing while its raw form is
        // still readable. The comment and the plain line are there for ReadSection, which drops
        // the first and keeps the second.
        ZvTest::WriteFile(dir + "english.lng", "\xEF\xBB\xBF[_main_]\r\nname=English (EN)\r\n"
                                               "[Messages]\r\nrc_yes='Yes'\r\nrc_list = 'a' #13#10'b'\r\n"
                                               "; dropped=1\r\nplain line\r\n"
                                               "[TTestForm]\r\nCaption='Options'\r\nbtnOK.Caption='&OK'\r\n");
        // This file has no byte order mark, and its form section translates the button but not the
        // window caption.
        ZvTest::WriteFile(dir + "Deutsch.lng", "[Messages]\r\nrc_yes='Ja'\r\n"
                                               "[TTestForm]\r\nbtnOK.Caption='&Gut'\r\n");
        ZvTest::WriteFile(dir + "readme.txt", "not a language");
    }
    QString dir;
};

TEST_F(LangManager, ListsLanguageFilesOfItsFolder)
{
    TLangManager m;
    // The folder is passed without its final slash; LangsDir must give it back with one.
    m.SetLangsDir(dir.chopped(1));
    EXPECT_EQ(m.LangsDir(), dir);
    ASSERT_EQ(m.LanguageCount(), 2);
    EXPECT_EQ(m.Languages(), QStringList({"Deutsch", "english"}));
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(m.LanguageName(2), std::out_of_range);
    EXPECT_EQ(m.LangFileName("deutsch"), dir + "Deutsch.lng") << "names match without regard to case";
    // An unknown language still gets a path, built from the name as it was passed. A returned path
    // is therefore no proof that the file exists.
    EXPECT_EQ(m.LangFileName("french"), dir + "french.lng");
}

// The built-in English lies in another folder than the added languages.
TEST_F(LangManager, ALanguageFileFromElsewhereIsSortedInUnlessTheFolderHasItsName)
{
    const QString other = ZvTest::MakeTempDir("builtin") + '/';
    ZvTest::WriteFile(other + "english.lng", "[Messages]\r\nrc_yes='Yes from elsewhere'\r\n");
    ZvTest::WriteFile(other + "czech.lng", "[Messages]\r\nrc_yes='Ano'\r\n");
    ZvTest::WriteFile(other + "notes.txt", "not a language");
    TLangManager m;
    m.SetLangsDir(dir);
    // Chosen before any file offers it. The manager has to remember the choice, because adding
    // czech.lng below must load it without another call to SetCurrentLang.
    m.SetCurrentLang("czech");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "...");
    for (const char* file : {"english.lng", "czech.lng", "notes.txt", "absent.lng"})
        m.AddLanguageFile(other + file);
    // Sorted without regard to case: by plain character codes the capital D would come before the
    // small c. The text file and the absent file were passed over.
    EXPECT_EQ(m.Languages(), QStringList({"czech", "Deutsch", "english"}));
    EXPECT_EQ(m.LangFileName("english"), dir + "english.lng") << "the folder's own file wins";
    EXPECT_EQ(m.LangFileName("Czech"), other + "czech.lng");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "Ano") << "the current language is read once offered";
    // Even the same folder set again rebuilds the list, so files added from elsewhere have to be
    // added again afterwards.
    m.SetLangsDir(dir);
    EXPECT_EQ(m.Languages(), QStringList({"Deutsch", "english"})) << "a new folder starts a new list";
}

TEST_F(LangManager, ReadsStringsAndSectionsOfTheCurrentLanguage)
{
    TLangManager m;
    m.SetLangsDir(dir);
    m.SetCurrentLang("english");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "Yes");
    EXPECT_EQ(m.ReadString("Messages", "rc_list", "..."), "") << "a blank between pieces empties the value";
    EXPECT_EQ(m.ReadString("Messages", "rc_absent", "..."), "...");
    // The default is decoded like a stored value. "1" is shorter than two characters and becomes
    // empty, whereas "..." above stands as written; in the next line code 33 is the exclamation
    // mark.
    EXPECT_EQ(m.ReadString("Messages", "rc_absent", "1"), "") << "the default goes through the same reading";
    EXPECT_EQ(m.ReadString("Messages", "rc_absent", "'x'#33"), "x!");
    EXPECT_EQ(m.ReadRawString("Messages", "rc_list", "-"), "'a' #13#10'b'");
    // The lines come back undecoded, joined by CRLF with none at the end. The blanks around the
    // equals sign of rc_list are removed, but the one inside its value stays.
    EXPECT_EQ(m.ReadSection("Messages"), "rc_yes='Yes'\r\nrc_list='a' #13#10'b'\r\nplain line");
    EXPECT_EQ(m.ReadSection("Absent"), "");

    m.SetCurrentLang("deutsch");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "Ja");
    m.SetCurrentLang("missing");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "...") << "no file: no texts";
}

TEST_F(LangManager, ChangingTheFolderRereadsTheCurrentLanguage)
{
    TLangManager m;
    // The language is chosen while there is no folder to read it from, so the default is returned
    // until SetLangsDir supplies the file.
    m.SetCurrentLang("english");
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "...");
    m.SetLangsDir(dir);
    EXPECT_EQ(m.ReadString("Messages", "rc_yes", "..."), "Yes");
}

// A form built in code the way designed forms are: objects named as the language file
// names them.
class TTestForm : public QDialog {
    Q_OBJECT
public:
    // The widgets end up as children of the form, which deletes them with itself, so the pointers
    // kept in the class must not be used after the form is gone.
    TTestForm()
    {
        auto* layout = new QVBoxLayout(this);
        btnOK = new QPushButton("OK", this);
        btnOK->setObjectName("btnOK");
        lblName = new QLabel("Name", this);
        lblName->setObjectName("lblName");
        gbOptions = new QGroupBox("Options", this);
        gbOptions->setObjectName("gbOptions");
        cbMode = new QComboBox(this);
        cbMode->setObjectName("cbMode");
        cbMode->addItems({"one", "two"});
        // Selects the second entry so that a later replacement of the items can show whether the
        // selection was kept.
        cbMode->setCurrentIndex(1);
        pages = new QTabWidget(this);
        pages->setObjectName("pages");
        // The memo is a child of the form but is not put into the layout. The translation finds it
        // all the same, since it goes by object name.
        memo = new QPlainTextEdit(this);
        memo->setObjectName("memo");
        // Created without a parent; addTab hands it to the tab widget, which owns it from then on.
        tsGeneral = new QWidget;
        tsGeneral->setObjectName("tsGeneral");
        pages->addTab(tsGeneral, "General");
        pages->addTab(new QWidget, "Other");
        vt = new QTreeWidget(this);
        vt->setObjectName("vt");
        // Columns are counted from 0, so the language file's (1) is the second column and (7) does
        // not exist.
        vt->setColumnCount(2);
        actCopy = new QAction("Copy", this);
        actCopy->setObjectName("actCopy");
        for (QWidget* w : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(lblName),
                           static_cast<QWidget*>(gbOptions), static_cast<QWidget*>(cbMode),
                           static_cast<QWidget*>(pages), static_cast<QWidget*>(vt)})
            layout->addWidget(w);
    }
    QPushButton* btnOK;
    QLabel* lblName;
    QGroupBox* gbOptions;
    QComboBox* cbMode;
    QTabWidget* pages;
    QPlainTextEdit* memo;
    QWidget* tsGeneral;
    QTreeWidget* vt;
    QAction* actCopy;
};

TEST(LangFormSection, SetsWidgetPropertiesByObjectName)
{
    TLngFile file;
    // Twelve entries have a target. The last four must be passed over: a comment, an object the
    // form lacks, a property that is not supported and a column out of range.
    file.LoadFromBytes("[TTestForm]\n"
                       "Caption='Settings'\n"
                       "btnOK.Caption='&Fine'\n"
                       "btnOK.Hint='Close|Closes the window and keeps the changes'\n"
                       "lblName.Caption='Your '#13'name'\n"
                       "gbOptions.Caption='Choices'\n"
                       "cbMode.Items.Strings='First'#13#10'Second'\n"
                       "pages.Tabs.Strings='First'#13#10'Second'\n"
                       "tsGeneral.Caption='Common'\n"
                       "memo.Lines.Strings='a'#13#10'b'\n"
                       "vt.Header.Columns.(1).Text='Size'\n"
                       "actCopy.Caption='Cop&y'\n"
                       "actCopy.Hint='Copy the selection'\n"
                       "# comment.Caption='x'\n"
                       "noSuchObject.Caption='skipped'\n"
                       "btnOK.Font.Name='skipped'\n"
                       "vt.Header.Columns.(7).Text='no such column'\n");
    TTestForm form;
    EXPECT_EQ(ApplyLngFormSection(&form, *file.Section("TTestForm")), 12);
    EXPECT_EQ(form.windowTitle(), "Settings");
    EXPECT_EQ(form.btnOK->text(), "&Fine");
    // A hint is split at the bar: the part before it becomes the tool tip, the part after it the
    // status bar text.
    EXPECT_EQ(form.btnOK->toolTip(), "Close");
    EXPECT_EQ(form.btnOK->statusTip(), "Closes the window and keeps the changes");
    // A single code 13 reaches the label as it is, while the pair 13 and 10 in the memo below
    // becomes one line break.
    EXPECT_EQ(form.lblName->text(), "Your \rname");
    EXPECT_EQ(form.gbOptions->title(), "Choices");
    EXPECT_EQ(form.cbMode->itemText(0), "First");
    EXPECT_EQ(form.cbMode->itemText(1), "Second");
    EXPECT_EQ(form.cbMode->currentIndex(), 1) << "same item count: the choice stays";
    // Tabs.Strings names this tab First, but the caption of the page widget on it also sets the
    // tab's title, and that one must prevail. The second page has no object name, so it keeps its
    // title from the list.
    EXPECT_EQ(form.pages->tabText(0), "Common");
    EXPECT_EQ(form.pages->tabText(1), "Second");
    EXPECT_EQ(form.memo->toPlainText(), "a\nb");
    EXPECT_EQ(form.vt->headerItem()->text(1), "Size");
    EXPECT_EQ(form.actCopy->text(), "Cop&y");
    EXPECT_EQ(form.actCopy->toolTip(), "Copy the selection");
}

TEST_F(LangManager, LanguageChangeRunsTheHandlerThenRetranslatesForms)
{
    TLangManager m;
    m.SetLangsDir(dir);
    m.SetCurrentLang("english");
    auto form = std::make_unique<TTestForm>();
    // AddForm translates at once in the current language, without waiting for the next change.
    m.AddForm(form.get());
    EXPECT_EQ(form->btnOK->text(), "&OK");

    QString captionSeenByHandler;
    m.OnBeforeAllTranslate = [&](TLangManager* sender) {
        EXPECT_EQ(sender, &m);
        EXPECT_EQ(sender->ReadString("Messages", "rc_yes", "..."), "Ja") << "the new file is read first";
        captionSeenByHandler = form->btnOK->text();
    };
    m.SetCurrentLang("Deutsch");
    EXPECT_EQ(captionSeenByHandler, "&OK") << "the handler runs before the forms change";
    EXPECT_EQ(form->btnOK->text(), "&Gut");

    // The handler reads a caption through the form pointer, so it has to be removed before the
    // form is destroyed. Otherwise the next language change would call it with a null pointer.
    m.OnBeforeAllTranslate = nullptr;
    form.reset();
    m.SetCurrentLang("english");  // a destroyed form drops out without harm
}

TEST_F(LangManager, AfterTranslateHookSeesEveryNewTranslation)
{
    // Dialogs lay their controls out again around the new captions: the hook must run
    // after the captions changed, at adding and after each language switch.
    TLangManager m;
    m.SetLangsDir(dir);
    m.SetCurrentLang("english");
    auto form = std::make_unique<TTestForm>();
    QStringList seen;
    // The hook already runs inside AddForm, which is why the first caption seen is the English
    // one.
    m.AddForm(form.get(), [&] { seen << form->btnOK->text(); });
    m.SetCurrentLang("Deutsch");
    EXPECT_EQ(seen, QStringList({"&OK", "&Gut"}));

    // Adding a form again translates it again, so the kept hook runs and the list grows to three
    // entries.
    m.AddForm(form.get());  // adding again without a hook keeps the one it has
    EXPECT_EQ(seen.size(), 3);
    m.RemoveForm(form.get());
    m.SetCurrentLang("english");
    EXPECT_EQ(seen.size(), 3) << "a removed form is neither translated nor told";
}

} // namespace

#include "test_langmanager.moc"
