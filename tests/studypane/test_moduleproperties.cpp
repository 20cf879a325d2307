// The module properties dialog on copies of the samples and small modules made here: what
// it shows, that OK writes only what the user changed, the user flag's reopen, the
// compression switches, the web links, and the maintenance actions.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "../modules/KindFixtures.h"
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "IProgramWebSite.h"
#include "StudyPaneAnswers.h"
#include "TDictionary.h"
#include "TfrmModuleProperties.h"
#include "TfrmWait.h"
#include "zvDetectVerseRefs.h"
#include "zvEncoding.h"
#include "zvSettings.h"

namespace {

using ModuleTest::ExecOnFile;

// Every config row of the file, and the module's settings section: what an OK may touch.
QStringList Snapshot(TModule& m)
{
    // The query sorts by name and value, so two snapshots of unchanged data compare equal whatever
    // order the rows are stored in. Settings keys get the prefix "ini:" so that they cannot be
    // mistaken for a config row of the same name.
    QStringList rows;
    TSqlStatement st(m.Db, "select name, value from config order by name, value");
    while (st.Step())
        rows << QString::fromUtf8(st.Text(0)) + u'=' + QString::fromUtf8(st.Text(1));
    if (TTntMemIniFileEx* ini = GetConfig()) {
        QStringList keys;
        ini->ReadSection(QStringLiteral("module:") + m.Id, keys);
        for (const QString& k : keys)
            rows << QStringLiteral("ini:") + k + u'=' + ini->ReadString(QStringLiteral("module:") + m.Id, k, {});
    }
    return rows;
}

QByteArray ConfigValue(TModule& m, const char* name)
{
    return sql_scalar_text(m.Db, "select value from config where name=?", QByteArray("<none>"), {QByteArray(name)});
}

// Works on the dialog instance that Execute also uses, so a test can either fill and show it
// directly and press its buttons, or run it modally with a function in dialogs acting as the user.
// Results are then read back from the module's config table, which shows what was really stored
// rather than what the dialog displays.
class ModulePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // Each text is recorded before its answer is chosen, and queued answers are used up from
        // the front, one per box.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) -> int {
            boxes.append(r.text);
            if (answers.empty())
                return (r.type & MB_YESNO) || (r.type & MB_YESNOCANCEL) ? IDYES : IDOK;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        dialog = TfrmModuleProperties::EnsureCreated();
    }
    void TearDown() override
    {
        // The dialog outlives a single test, so one left open by a failed check is closed here
        // without saving.
        if (dialog->isVisible())
            dialog->reject();
        ZvTest::AnswerBoxes({});
    }
    // A user dictionary copied from Nave's (so every field is editable).
    std::shared_ptr<TDictionary> UserNaves()
    {
        auto m = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
        m->SetUserModule(true);
        return m;
    }
    // Shows the dialog without a modal loop, so the test itself can go on clicking. Fill comes
    // first so that the window appears with the module's values, and the events are run to finish
    // the layout.
    void ShowFor(const TModulePtr& m)
    {
        dialog->Fill(m);
        dialog->show();
        QApplication::processEvents();
    }
    void ClickOk() { QTest::mouseClick(dialog->cmdOK, Qt::LeftButton); }
    void Choose(QComboBox* box, int index)
    {
        // The keyboard picks entries one by one, as the user steps through the list.
        box->setFocus();
        // Home selects entry 0 and each Down moves one further, so index 2 takes two presses.
        // Entries on the way become current for a moment and the dialog reacts to them as well. An
        // index of -1 from a failed findText ends on entry 0.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    TfrmModuleProperties* dialog = nullptr;
    QStringList boxes;
    std::vector<int> answers;
    TStudyPaneAnswers dialogs;  // answers the dialog when it runs modally
};

TEST(ModulePropsTexts, SizeTextsInEnglishNumbers)
{
    // A fixed locale keeps the comma and the decimal point the same on every machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // 1,536,000 / 1,048,576 is about 1.46, which rounds to 1.5 MB. At 1 << 30 the short form would
    // be 1024 MB, but from there on the text goes back to plain bytes, so both halves read the
    // same. A size of -1 means that none could be read.
    const struct {
        const char* name;
        qint64 bytes;
        const char* text;
    } cases[] = {
        {"below a kilobyte: bytes twice", 100, "100 bytes (100 bytes)"},
        {"exactly a kilobyte", 1024, "1.0 KB (1,024 bytes)"},
        {"megabytes with one decimal", 1536000, "1.5 MB (1,536,000 bytes)"},
        {"from a gigabyte on: bytes", qint64(1) << 30, "1,073,741,824 bytes (1,073,741,824 bytes)"},
        {"unreadable", -1, "n/a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleProps::SizeText(c.bytes, english), QString::fromLatin1(c.text)) << c.name;
}

TEST(ModulePropsTexts, LanguageAndVersionDateForms)
{
    // The whole text has to equal a list item before it is cut down to its code. "heb - Hebrew" is
    // an item and becomes "heb"; "he - Hebrew" has the same form but is not in the list, so it is
    // kept whole instead of losing its name.
    const struct {
        const char* name;
        const char* typed;
        const char* stored;
    } languages[] = {
        {"an item of the list stores its code", "heb - Hebrew", "heb"},
        {"an unknown code before the dash stays as typed", "xqz - Klingon", "xqz - Klingon"},
        {"an alias before the dash is no item", "he - Hebrew", "he - Hebrew"},
        {"a bare code stays", "eng", "eng"},
    };
    for (const auto& c : languages)
        EXPECT_EQ(ModuleProps::LanguageToStore(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.name;
    EXPECT_TRUE(ModuleProps::LanguageItems().contains(QStringLiteral("heb - Hebrew")));

    EXPECT_EQ(ModuleProps::ParseVersionDate("2009-3-7"), QDate(2009, 3, 7));
    EXPECT_EQ(ModuleProps::VersionDateText(QDate(2009, 3, 7)), QByteArray("2009-3-7")) << "no leading zeros";
    // February 30 does not exist, "7.3.2009" has the wrong order and separators, and 1900-1-1 is
    // refused although it is a real day.
    for (const char* bad : {"1900-1-1", "2009-2-30", "7.3.2009", ""})
        EXPECT_FALSE(ModuleProps::ParseVersionDate(bad).isValid()) << bad;
}

TEST(ModulePropsTexts, WebLinksEncodeTheirValuesAndNeedAWebSite)
{
    RenderTest::StartCore();
    const QString site = QStringLiteral("https://example.org/");
    // An unescaped ampersand would start another query field and a bare # would cut the rest off
    // as a fragment. They become %26 and %23, the equals sign %3D, and é its two UTF-8 bytes,
    // %C3%A9.
    const QUrl attr = ModuleProps::AttrLink(site, QStringLiteral("author"), QStringLiteral("Smith & Sons=#1 é"));
    EXPECT_EQ(attr.toString(QUrl::FullyEncoded),
              QStringLiteral("https://example.org/app/checkattr?name=author&value=Smith%20%26%20Sons%3D%231%20%C3%A9"));
    // The two numbers are joined with a dot, so 2 and 5 give ver=2.5.
    const QUrl update = ModuleProps::UpdateLink(site, QStringLiteral("a&b"), 2, 5, QStringLiteral("Q&A #2"));
    EXPECT_EQ(update.toString(QUrl::FullyEncoded),
              QStringLiteral("https://example.org/app/updatemodules/index.php?single=1&id=a%26b&ver=2.5&title=Q%26A%20%232"))
        << "id and title cannot add query fields";
    EXPECT_FALSE(ModuleProps::AttrLink(QString(), QStringLiteral("author"), QStringLiteral("x")).isValid());

    TTntMemIniFileEx* ini = GetConfig();
    ASSERT_NE(ini, nullptr);
    // No program site is provided yet, so a refused address has nothing to fall back on and the
    // result must be empty.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
        ini->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"), QString::fromLatin1(address));
        EXPECT_TRUE(ModuleProps::MakerWebSite().isEmpty()) << address;
    }
    ini->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"), site);
    EXPECT_EQ(ModuleProps::MakerWebSite(), site);

    // The program's own site is the fallback, and only when it is a web address.
    struct TProgramSite final : IProgramWebSite {
        // A plain member, so that the test can change the address while the object stays
        // registered.
        QString address = QStringLiteral("https://program.example/");
        QString ProgramWebSite() const override { return address; }
    } program;
    // Declared after program and therefore destroyed before it, so the registration never points
    // at a dead object.
    const TProvided<IProgramWebSite> provided(&program);
    EXPECT_EQ(ModuleProps::MakerWebSite(), site) << "the settings' site comes first";
    ini->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"), QString());
    EXPECT_EQ(ModuleProps::MakerWebSite(), program.address);
    // The fallback goes through the same check on the address as the setting does.
    program.address = QStringLiteral("file:///etc/passwd");
    EXPECT_TRUE(ModuleProps::MakerWebSite().isEmpty());
}

TEST_F(ModulePropertiesTest, WithoutAWebSiteEveryLinkIsHidden)
{
    GetConfig()->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"), QString());
    ShowFor(UserNaves());
    for (QLabel* link : {dialog->lblCheckLang, dialog->lblCheckAuthor, dialog->lblCheckForUpdate, dialog->lblReqID,
                         dialog->lblCheckCategories, dialog->lblCheckKeywords})
        EXPECT_FALSE(link->isVisible()) << link->objectName().toStdString();

    // Written without a trailing slash, unlike in the test above; the link below must still have
    // exactly one slash before "app".
    GetConfig()->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"),
                             QStringLiteral("https://example.org"));
    ShowFor(UserNaves());
    EXPECT_TRUE(dialog->lblCheckAuthor->isVisible());
    // The link has to follow the text now in the field, which has not been saved.
    dialog->txtAuthor->clear();
    QTest::keyClicks(dialog->txtAuthor, "A&B");
    EXPECT_EQ(dialog->LinkTarget(dialog->lblCheckAuthor).toString(QUrl::FullyEncoded),
              QStringLiteral("https://example.org/app/checkattr?name=author&value=A%26B"));
    // The settings are shared with other tests, so the address is taken out again.
    GetConfig()->WriteString(QStringLiteral("general"), QStringLiteral("web.site.url"), QString());
}

TEST_F(ModulePropertiesTest, OkWithoutChangesWritesNothing)
{
    // A publisher's module without a version date: the dialog shows today and must not
    // write it; nor may it add any other key to the file or the settings.
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    // Guards the premise: if the sample had a version date, showing today's date and not writing
    // it would not be tested.
    ASSERT_EQ(ConfigValue(*naves, "version.date"), QByteArray("<none>"));
    const QStringList before = Snapshot(*naves);
    ShowFor(naves);
    EXPECT_EQ(dialog->dateVersion->date(), QDate::currentDate());
    EXPECT_TRUE(dialog->txtAuthor->isReadOnly()) << "a publisher's fields are read-only";
    ClickOk();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Snapshot(*naves), before);

    auto user = UserNaves();
    // Taken after the user flag is set, so that the flag's own row does not count as a change made
    // by OK.
    const QStringList userBefore = Snapshot(*user);
    ShowFor(user);
    ClickOk();
    EXPECT_EQ(Snapshot(*user), userBefore) << "a user module's untouched fields stay unwritten too";
}

TEST_F(ModulePropertiesTest, TypedFieldsAreStored)
{
    // Each row gives an edit, the config key it should reach and the exact bytes expected there.
    const struct {
        const char* name;
        std::function<void(TfrmModuleProperties&)> edit;
        const char* key;
        const char* stored;
    } cases[] = {
        {"the Hebrew item stores its code",
         [this](TfrmModuleProperties& d) { Choose(d.cmbLang, d.cmbLang->findText(QStringLiteral("heb - Hebrew"))); },
         "lang", "heb"},
        {"unknown typed text is stored as typed",
         [](TfrmModuleProperties& d) {
             // Selecting everything first makes the typed text replace the shown language instead
             // of being added to it.
             d.cmbLang->lineEdit()->selectAll();
             QTest::keyClicks(d.cmbLang->lineEdit(), "xqz - Klingon");
         },
         "lang", "xqz - Klingon"},
        {"a changed date without leading zeros",
         [](TfrmModuleProperties& d) { d.dateVersion->setDate(QDate(2010, 1, 5)); }, "version.date", "2010-1-5"},
        {"the author as typed",
         [](TfrmModuleProperties& d) {
             d.txtAuthor->clear();
             QTest::keyClicks(d.txtAuthor, "Orville J. Nave");
         },
         "author", "Orville J. Nave"},
    };
    // Every case gets a fresh copy of the module, so an earlier edit cannot supply the value that
    // a later one expects.
    for (const auto& c : cases) {
        auto m = UserNaves();
        ShowFor(m);
        c.edit(*dialog);
        ClickOk();
        EXPECT_EQ(ConfigValue(*m, c.key), QByteArray(c.stored)) << c.name;
    }
}

TEST_F(ModulePropertiesTest, VersionDateRoundTrip)
{
    auto m = UserNaves();
    m->StoreConfig("version.date", "2009-3-7");
    ShowFor(m);
    EXPECT_EQ(dialog->dateVersion->date(), QDate(2009, 3, 7));
    EXPECT_TRUE(dialog->dateVersion->text().contains(QStringLiteral("March")));
    // The date moves away and back, so a mere "was edited" flag would be set by now. OK has to
    // compare with the day first shown in order to see that nothing changed.
    dialog->dateVersion->setDate(QDate(2009, 3, 8));
    dialog->dateVersion->setDate(QDate(2009, 3, 7));  // back to the shown day: nothing to write
    // The same day in another spelling, stored behind the open dialog. If OK wrote the date after
    // all, the text would turn into "2009-3-7" and the last check would fail.
    m->StoreConfig("version.date", "2009-03-07");     // a later write by someone else stays
    ClickOk();
    EXPECT_EQ(ConfigValue(*m, "version.date"), QByteArray("2009-03-07"));
}

TEST_F(ModulePropertiesTest, BecomingAUserModuleReopensWithEditableFields)
{
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    // Gets one entry per opening, so its size also tells the function below which opening it is
    // dealing with.
    std::vector<bool> authorReadOnly;
    // The same function answers both openings. The first time it ticks the user box, which leads
    // to the save and the reopening; the second time it cancels, which ends the modal run.
    dialogs.answer = ZvTest::AnswerAs<TfrmModuleProperties>([&](TfrmModuleProperties& d) {
        authorReadOnly.push_back(d.txtAuthor->isReadOnly());
        if (authorReadOnly.size() == 1) {
            d.Properties->setCurrentWidget(d.tabSettings);
            answers = {IDYES, IDOK};  // the warning, then the reopen notice
            QTest::mouseClick(d.chkUser, Qt::LeftButton, {}, QPoint(8, d.chkUser->height() / 2));
        } else {
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        }
    });
    TfrmModuleProperties::Execute(naves);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(authorReadOnly.size(), 2u) << "closed, saved and opened again";
    EXPECT_TRUE(authorReadOnly[0]);
    EXPECT_FALSE(authorReadOnly[1]);
    EXPECT_TRUE(naves->IsUserModule());
    EXPECT_EQ(ConfigValue(*naves, "user"), QByteArray("1"));
    EXPECT_TRUE(dialog->Reopen) << "set when the dialog has closed for good";

    // No at the warning: the box is unchecked again and nothing reopens.
    auto other = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    int shown = 0;
    dialogs.answer = ZvTest::AnswerAs<TfrmModuleProperties>([&](TfrmModuleProperties& d) {
        ++shown;
        // Only the warning is expected here, so a single answer is queued.
        answers = {IDNO};
        d.Properties->setCurrentWidget(d.tabSettings);
        QTest::mouseClick(d.chkUser, Qt::LeftButton, {}, QPoint(8, d.chkUser->height() / 2));
        // Checked while the dialog is still open, since the box has to be cleared by the answer
        // itself and not by the Cancel that follows.
        EXPECT_FALSE(d.chkUser->isChecked());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    TfrmModuleProperties::Execute(other);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(other->IsUserModule());
}

TEST_F(ModulePropertiesTest, UncompressingAlsoUncompressesSearchData)
{
    auto m = UserNaves();
    // Without an index there would be no search rows to compress, and the count at the end would
    // be 0 whatever the dialog did.
    m->BuildSearchIndex(true, true);
    m->SetCompressed(true);
    m->SetCompressedSearchData(true);
    ShowFor(m);
    dialog->Properties->setCurrentWidget(dialog->tabSettings);
    QApplication::processEvents();
    EXPECT_TRUE(dialog->chkCompressSD->isEnabled());
    // Unticking the first box disables the second but leaves its tick, so OK must not go by the
    // tick alone: a disabled box counts as off.
    QTest::mouseClick(dialog->chkCompressed, Qt::LeftButton, {}, QPoint(8, dialog->chkCompressed->height() / 2));
    EXPECT_FALSE(dialog->chkCompressSD->isEnabled());
    EXPECT_TRUE(dialog->chkCompressSD->isChecked()) << "still shown checked";
    ClickOk();
    EXPECT_FALSE(m->Compressed);
    EXPECT_FALSE(m->CompressedSearchData);
    EXPECT_EQ(ConfigValue(*m, "compressed.search.data"), QByteArray("0"));
    // The default of -1 keeps a failed query from passing as "no compressed rows left".
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content_search where compressed(data)", -1), 0);
    // The instance may be null if no wait window exists, and that counts as gone too.
    EXPECT_FALSE(TfrmWait::Instance() && TfrmWait::Instance()->isVisible()) << "the wait window is gone";
}

// ---- maintenance actions ----------------------------------------------------------------------

TEST_F(ModulePropertiesTest, SubjectIndexForACommentaryIsRefusedAtOnce)
{
    auto mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    ShowFor(mhcc);
    dialog->Properties->setCurrentWidget(dialog->tabSettings);
    QApplication::processEvents();
    // The action constants double as positions in the list. Picking the entry is enough to bring
    // up the refusal; the execute button is not pressed.
    Choose(dialog->cmbActions, TfrmModuleProperties::acRecreateSubjectIndex);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.back(), Translate("rc_mp_cmtsonly"));
    // The refused choice is cleared, so the button has no action to run.
    EXPECT_EQ(dialog->cmbActions->currentIndex(), -1);
    EXPECT_FALSE(dialog->cmdExecuteAction->isEnabled());

    // The refusal must not lock the list: another action can be chosen straight afterwards and
    // enables the button.
    Choose(dialog->cmbActions, TfrmModuleProperties::acPrepare);
    EXPECT_TRUE(dialog->cmdExecuteAction->isEnabled());
}

TEST_F(ModulePropertiesTest, DetectAllOnLinkTopicsOnlySetsTheContentType)
{
    // Topics 2 and 3 hold only two lines of link data, type=link and id=1, parted by char(10), and
    // point at topic 1, which has no content row. There is no prose to search, so any change to
    // the content would mean that link data had been treated as text.
    auto m = ModuleTest::MakeModule(
        mkBook,
        "insert into topics(id, pid, subject, rel_order) values (1, 0, 'Target', 1);"
        "insert into topics(id, pid, subject, rel_order, content_type) values (2, 0, 'Link A', 2, 'meta');"
        "insert into topics(id, pid, subject, rel_order, content_type) values (3, 0, 'Link B', 3, 'meta');"
        "insert into content(topic_id, data) values (2, 'type=link' || char(10) || 'id=1');"
        "insert into content(topic_id, data) values (3, 'type=link' || char(10) || 'id=1');",
        {{"type", "0"}, {"user", "1"}, {"content.type", "rtf"}});
    // All content rows are joined into one string, so a single comparison covers both links.
    const QByteArray before = sql_scalar_text(m->Db, "select group_concat(data, '|') from content", {});
    ShowFor(m);
    dialog->cmdDetectAllVREFsClick(false, false);
    EXPECT_EQ(sql_scalar_text(m->Db, "select group_concat(data, '|') from content", {}), before);
    // The module moves from rtf to rvf although no row of content was touched.
    EXPECT_EQ(ConfigValue(*m, "content.type"), QByteArray("rvf"));
    // This switch is global and not part of the module, so if it stayed on it would affect later
    // detection elsewhere.
    EXPECT_FALSE(VerseRefs::SkipExistingLinks) << "the switch is off again";
}

TEST_F(ModulePropertiesTest, ConvertToRtfKeepsLinksOrHasNothingToDo)
{
    // The topic has no content type of its own and takes the module's, which is what lets the test
    // change its type through the module alone.
    auto m = ModuleTest::MakeModule(
        mkBook,
        "insert into topics(id, pid, subject, rel_order) values (1, 0, 'One', 1);"
        "insert into content(topic_id, data) values (1, "
        "'{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK \"zv://bible.*?id=43.3.16\"}{\\fldrslt John 3:16}} now.\\par}');",
        {{"type", "0"}, {"user", "1"}, {"content.type", "rtf"}});
    ShowFor(m);
    // Everything already counts as rtf, so the action must say so and stop.
    dialog->cmdConvertToRtfClick();
    EXPECT_EQ(boxes.back(), Translate("rc_mp_rtf_nothingtodo"));

    // Only the label changes. The stored bytes are still RTF, so the conversion meets content that
    // does not match its declared type and has to keep it intact.
    m->SetContentType("rvf");  // every topic without its own type is now "rvf"
    ShowFor(m);
    // Drops the notice from the first run, so that the check below sees only boxes from the
    // second.
    boxes.clear();
    dialog->cmdConvertToRtfClick();
    EXPECT_FALSE(boxes.contains(Translate("rc_mp_rtf_err")));
    EXPECT_EQ(ConfigValue(*m, "content.type"), QByteArray("rtf"));
    EXPECT_EQ(m->GetTopicContentType(1, false), QByteArray("rtf"));
    QByteArray content;
    ASSERT_TRUE(m->GetTopicContent(1, content, false));
    EXPECT_TRUE(content.startsWith("{\\rtf"));
    EXPECT_TRUE(content.contains("zv://bible.*?id=43.3.16")) << "the link keeps its target";
}

TEST_F(ModulePropertiesTest, DeletingUserFormattingRestoresTheSearchText)
{
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    // The index has to exist before the edit, since its row for this topic is the text that must
    // come back later.
    naves->BuildSearchIndex(true, true);
    bool fuzzy = false;
    const int32_t id = naves->FindTopicByWord(QStringLiteral("Love"), fuzzy);
    ASSERT_NE(id, 0);
    // Reads the topic's search row, which holds compressed UTF-16: two bytes per character, hence
    // the size divided by 2. The QString constructor copies the characters, so the result outlives
    // the byte array. A topic without a row gives an empty string.
    auto searchText = [&] {
        TSqlStatement st(naves->Db, "select decompress(data) from content_search where topic_id=?", {id});
        if (!st.Step())
            return QString();
        const QByteArray utf16 = st.Blob(0);
        return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
    };
    const QString original = searchText();
    // Otherwise two empty strings could match at the end and the test would pass without showing
    // anything.
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(naves->UpdateTopic(id, QString(), false, true, QStringLiteral("Zelvoraword only"),
                                   "{\\rtf1\\ansi Zelvoraword only\\par}"));
    // Confirms that the edit reached the index, so that the restore has something to undo.
    ASSERT_TRUE(searchText().contains(QStringLiteral("Zelvoraword")));

    ShowFor(naves);
    dialog->Properties->setCurrentWidget(dialog->tabSettings);
    QApplication::processEvents();
    Choose(dialog->cmbActions, TfrmModuleProperties::acDeleteUserFormatting);
    ASSERT_TRUE(dialog->cmdExecuteAction->isEnabled());
    QTest::mouseClick(dialog->cmdExecuteAction, Qt::LeftButton);
    EXPECT_EQ(searchText(), original);
    // Looks through every search row and not just this topic's. The word is bound as UTF-16 bytes
    // to match the form of the decompressed data, and -1 again marks a failed query.
    EXPECT_EQ(sql_scalar_int(naves->Db,
                             "select count(*) from content_search where instr(decompress(data), ?) > 0", -1,
                             {TSqlBlob(GlobalUtils::WideToBytes(QStringLiteral("Zelvoraword")))}),
              0)
        << "no search row finds the user's text any more";
}

} // namespace

namespace {

TEST_F(ModulePropertiesTest, DeletingUserFormattingTheFileRefusesIsReportedAndChangesNothing)
{
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t id = naves->FindTopicByWord(QStringLiteral("Love"), fuzzy);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(naves->UpdateTopic(id, QString(), false, true, QStringLiteral("Formatted"),
                                   "{\\rtf1\\ansi \\b Formatted\\b0\\par}"));
    QByteArray formatted;
    // The content is read back instead of reusing the string passed in, so the later comparison
    // does not depend on how the module stores it.
    ASSERT_TRUE(naves->GetTopicContent(id, formatted, false));
    // Makes every delete from content_orig fail, so the restore breaks when it tries to drop the
    // kept original. Being a temp trigger it belongs to this connection and is not saved in the
    // module file.
    sql_exec(naves->Db, "create temp trigger refuse before delete on content_orig "
                        "begin select raise(abort, 'refused'); end;");

    ShowFor(naves);
    dialog->Properties->setCurrentWidget(dialog->tabSettings);
    QApplication::processEvents();
    Choose(dialog->cmbActions, TfrmModuleProperties::acDeleteUserFormatting);
    QTest::mouseClick(dialog->cmdExecuteAction, Qt::LeftButton);
    EXPECT_TRUE(boxes.contains(Translate("rc_bookview_errupdatecontent"))) << boxes.join(u'|').toStdString();
    QByteArray after;
    // Restoring the text and dropping the original have to succeed or fail together. If the
    // restored text stayed after the refused delete, the user's formatting would be lost although
    // an error was reported.
    ASSERT_TRUE(naves->GetTopicContent(id, after, false));
    EXPECT_EQ(after, formatted) << "nothing restored";
    EXPECT_TRUE(naves->HasOriginalContent(id)) << "the kept original stays for another try";
}

} // namespace
