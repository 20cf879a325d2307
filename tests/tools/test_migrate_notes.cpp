// The import of version-2 notes, run on an in-memory stand-in of the old store: counts and
// which kinds are offered, the modules made (and their numbered names), unchecked kinds
// skipped, and failures that report and leave no half-filled module behind.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include "OldStoreFake.h"
#include "TfrmMigrateV2Notes.h"
#include "XrefFixture.h"

using namespace XrefTest;
using namespace OldStoreFake;

namespace {

// Each test fills store with table definitions and rows before the dialog opens a file. The dialog
// then works on a TStore built from store and failing, so the bytes of the file on disk play no
// part.
class MigrateNotes : public XrefFixture {
protected:
    void SetUp() override
    {
        XrefFixture::SetUp();
        // All five tables start with one column and no rows. A test replaces the whole entry of
        // the kinds it needs, and the others stay empty.
        for (const char* t : {"vl_default", "hl", "fn_default", "sn_default", "sub_default"})
            store[t] = {{{"type", S}}, {}};
        OldStoreImport::SetOldStoreReader([this](const QString& path) {
            requested = path;
            return std::make_unique<TStore>(store, failing);
        });
        dialog = TfrmMigrateV2Notes::EnsureCreated();
    }
    void TearDown() override
    {
        // The reader installed in SetUp captured this, so it has to be replaced before the fixture
        // is destroyed.
        OldStoreImport::SetOldStoreReader({});
        TfrmMigrateV2Notes::FreeInstance();
        // One test writes this file. If it stayed, PrepareShow would pick it up in a later test,
        // and the test that expects an empty CurrentFile would fail.
        QFile::remove(GetProgramFolder() + "user.edb");
        XrefFixture::TearDown();
    }
    void VerseNotes()
    {
        // Row values follow the column order: id 1, the text, then vindex 26046.
        store["sn_default"] = {{{"id", I}, {"text", M}, {"vindex", I}}, {{1, "on John 1:1", 26046}}};
    }
    void Footnotes()
    {
        store["fn_default"] = {{{"id", I}, {"text", M}, {"vindex", I}, {"Format", I}}, {{1, "a note", 23146, 1}}};
    }
    // Opens the dialog on the file as the user would after browsing to it.
    void Open(const QString& file = QStringLiteral("/old/user.edb"))
    {
        dialog->PrepareShow();
        dialog->show();
        ZvTest::WriteFile(data + "picked.edb");
        // The default argument is only a marker that is swapped for picked.edb in the data folder;
        // another path is passed on as given. The list must be set before the click, which handles
        // the browsing at once.
        files = {file == QLatin1String("/old/user.edb") ? data + "picked.edb" : file};
        QTest::mouseClick(dialog->cmdBrowse, Qt::LeftButton);
    }
    TData store;
    // Names of tables that cannot be read. Filled after Open, it lets the counting succeed and
    // makes the migration fail.
    QByteArrayList failing;
    // The path last passed to the reader, which shows which file the dialog really asked for.
    QString requested;
    TfrmMigrateV2Notes* dialog = nullptr;
};

} // namespace

TEST_F(MigrateNotes, WithoutAFileEveryKindIsOffAndMigrationCannotStart)
{
    dialog->PrepareShow();
    EXPECT_TRUE(dialog->CurrentFile.isEmpty());
    for (QCheckBox* c : {dialog->chkVLs, dialog->chkBHLs, dialog->chkFNs, dialog->chkVNs, dialog->chkSNs})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(dialog->lblVLs->text(), QStringLiteral("There are 0 verse lists in the selected file"));
    EXPECT_FALSE(dialog->cmdMigrate->isEnabled());
}

TEST_F(MigrateNotes, AStoreWithVerseNotesOnlyMakesOneNumberedCommentary)
{
    VerseNotes();
    // The second round finds the first round's module still in the data folder, so its file name
    // gets (1) while the title stays the same. CreatedModules must again hold one entry, not two:
    // it covers the latest run only.
    for (const char* expected : {"Verse-notes.cmt.zvm", "Verse-notes(1).cmt.zvm"}) {
        Open();
        EXPECT_TRUE(dialog->chkVNs->isEnabled() && dialog->chkVNs->isChecked() && dialog->chkVNs->font().bold());
        for (QCheckBox* c : {dialog->chkVLs, dialog->chkBHLs, dialog->chkFNs, dialog->chkSNs})
            EXPECT_FALSE(c->isEnabled() || c->font().bold()) << c->objectName().toStdString();
        EXPECT_EQ(dialog->lblVNs->text(), QStringLiteral("There are verse notes for 1 verses in the selected file"));
        QTest::mouseClick(dialog->cmdMigrate, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(dialog->CreatedModules.size(), 1u) << boxes.join('\n').toStdString();
        EXPECT_EQ(dialog->CreatedModules[0]->FileName, data + expected);
        EXPECT_EQ(dialog->CreatedModules[0]->Title, QStringLiteral("My Verse-notes"));
        EXPECT_EQ(requested, data + "picked.edb");
    }
}

TEST_F(MigrateNotes, AnUncheckedKindIsSkipped)
{
    VerseNotes();
    Footnotes();
    Open();
    // Space toggles the box, so the test must know it starts checked; otherwise the key would
    // switch the kind on.
    ASSERT_TRUE(dialog->chkFNs->isChecked());
    QTest::keyClick(dialog->chkFNs, Qt::Key_Space);
    QTest::mouseClick(dialog->cmdMigrate, Qt::LeftButton);
    ASSERT_EQ(dialog->CreatedModules.size(), 1u);
    EXPECT_EQ(dialog->CreatedModules[0]->FileName, data + "Verse-notes.cmt.zvm");
    EXPECT_FALSE(QFile::exists(data + "Foot-notes.cmt.zvm"));
}

TEST_F(MigrateNotes, FailuresReportAndLeaveNoHalfFilledModule)
{
    VerseNotes();
    Footnotes();
    // One row each in sub_default and hl gives the migration something to read there, so that the
    // failures set below are reached.
    store["sub_default"] = {{{"title", S}, {"comments", M}, {"type", S}, {"cid", I}}, {{"2", "on Exodus", "B", 1}}};
    store["hl"] = {{{"volume_id", I}, {"typ", I}, {"verse_idx", I}, {"pos1", I}, {"pos2", I}, {"value", S}},
                   {{1, 0, 1, 0, 5, "yellow"}}};
    Open();
    // After counting, the book and chapter notes and the highlights cannot be read: the
    // verse notes fail after their own verse entries were written.
    failing = {"sub_default", "hl"};
    QTest::mouseClick(dialog->cmdMigrate, Qt::LeftButton);
    // Several messages may be collected, so the order is left open and only the start of the text
    // is compared.
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const QString& b) {
        return b.startsWith(QStringLiteral("Failed to migrate Bible highlighting version 2: cannot read table hl"));
    })) << "the highlights' failure is shown";
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const QString& b) {
        return b.startsWith(QStringLiteral("There were some errors during the conversion of your verse notes"));
    }));
    // The table sn_default itself is readable, so the module was already begun when sub_default
    // failed and has to be removed again.
    EXPECT_FALSE(QFile::exists(data + "Verse-notes.cmt.zvm")) << "no half-filled module";
    ASSERT_EQ(dialog->CreatedModules.size(), 1u) << "the kinds after a failure still run";
    EXPECT_EQ(dialog->CreatedModules[0]->FileName, data + "Foot-notes.cmt.zvm");
}

TEST_F(MigrateNotes, TheFileInTheProgramFolderIsTheOneImported)
{
    VerseNotes();
    const QString own = GetProgramFolder() + "user.edb";
    // The file must exist before PrepareShow, which selects it without a click on Browse.
    ZvTest::WriteFile(own);
    dialog->PrepareShow();
    EXPECT_EQ(dialog->CurrentFile, own);
    EXPECT_EQ(dialog->lblFilename->text(), own);
    QTest::mouseClick(dialog->cmdMigrate, Qt::LeftButton);
    EXPECT_EQ(requested, own);
    EXPECT_EQ(dialog->CreatedModules.size(), 1u);
}
