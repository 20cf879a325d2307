// Strong's and morphology dictionaries per Bible: the table of Bibles with their choices,
// the one-click drop-down of a cell, what OK stores (a dictionary, the Bible pane's default
// or the module's own), Cancel, sorting, the keys that end an edit, and the Bible pane's
// Strong's links following the Bible's choice.
#include <sqlite3.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include "RvDocument.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "uFrmStrongMorphAdvanced.h"

namespace {

// A copy of the sample Strong's dictionary under another id and title, of either kind.
void CopyDictionary(const QString& to, const QByteArray& id, const QByteArray& title, bool strong, bool morph)
{
    // An ASSERT in this helper returns from the helper only. The failure is recorded, but the
    // calling SetUp goes on.
    ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/strongs.dct.zvm", to));
    // QFile::copy takes over the permissions of the source, so a read-only sample would give a
    // database that SQLite cannot change.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(to.toUtf8().constData(), &db), SQLITE_OK);
    // Deleting before inserting leaves one row for the name, whether the sample had none, one or
    // several. Both statements go through the same pointer, so the first is finalized before the
    // second is prepared.
    auto set = [db](const char* name, const QByteArray& value) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "DELETE FROM config WHERE name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "INSERT INTO config(name, value) VALUES(?1, ?2)", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the value. The names are string
        // literals that outlive the statement, so SQLITE_STATIC is enough for them.
        sqlite3_bind_text(st, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
    };
    set("id", id);
    set("title", title);
    set("abbrev", id);
    set("strong", strong ? "1" : "0");
    set("morph", morph ? "1" : "0");
    // No transaction was opened, so each statement has already committed. Closing releases the
    // file before the program opens it as a module.
    sqlite3_close(db);
}

// Sets up a portable program with two Strong's dictionaries (Strongs and Second), one morphology
// dictionary (Morphs) and a Bible, kjvo, that names Second as its own. The helpers work the dialog
// with real mouse clicks and then read the result from the model, the configuration or the Bible
// pane.
class StrongMorphDictionaries : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        QFile::copy(ZvTest::SamplesDir() + "/strongs.dct.zvm", program + "Modules/strongs.dct.zvm");
        CopyDictionary(program + "Modules/second.dct.zvm", "Second", "Second Strong's", true, false);
        CopyDictionary(program + "Modules/morph.dct.zvm", "Morphs", "Morphology codes", false, true);
        // A Bible that names its own Strong's dictionary.
        QByteArray kjv = ZvTest::ReadFile(ZvTest::SamplesDir() + "/kjv.ont");
        // Without a new id and title the copy would be a second KJV. A pattern that is not found
        // changes nothing and gives no error, so the sample must have plain \n line ends. It must
        // also end with one, or the key added next would join the last line.
        kjv.replace("\nshort.title=KJV\n", "\nshort.title=KJVO\n").replace("\nid=KJV\n", "\nid=KJVO\n");
        kjv += "strongs.dct=Second\n";
        ZvTest::WriteFile(program + "Modules/kjvo.ont", kjv);
        // The program starts only after all the module files are in place, so that it finds them
        // when it loads its modules.
        main = StartShown();
        dialog = TfrmStrongMorphAdvanced::EnsureCreated();
        model = dialog->Model();
    }
    void TearDown() override
    {
        // The rows of the dialog's model point to volumes of the running program, so the dialog
        // goes first, while they still exist.
        TfrmStrongMorphAdvanced::FreeInstance();
        PortableProgram::TearDown();
    }
    void Open()
    {
        // The rows are rebuilt from the Bibles at each opening, so choices a test makes on a Bible
        // must come before this call. The wait below matters because the clicks need a window that
        // is laid out and on screen.
        dialog->SetVolumes(VolumeManager()->Volumes);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    static TVolume* Bible(const char* name) { return VolumeManager()->FindByFileName(QString::fromLatin1(name)); }
    // Looks the row up by its volume, so it stays right after the table has been sorted. A result
    // of -1 means that the Bible has no row.
    int RowOf(const char* name) const
    {
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->Rows()[size_t(i)].Volume == Bible(name))
                return i;
        return -1;
    }
    QString Cell(const char* bible, int column) const { return model->CellText(RowOf(bible), column); }
    bool Italic(const char* bible, int column) const
    {
        // The font is read through the model's FontRole, the way the view gets it when it paints
        // the cell.
        return model->index(RowOf(bible), column).data(Qt::FontRole).value<QFont>().italic();
    }
    static QString Shown(const char* id) { return ModuleManager()->FindById(QString::fromLatin1(id))->GetDisplayName(); }
    // One click on the cell: its list opens.
    TPropertyEditLink* ClickCell(const char* bible, int column)
    {
        const QModelIndex cell = model->index(RowOf(bible), column);
        // A cell scrolled out of sight has no usable rectangle to click, so it is brought into
        // view first. The second processEvents below runs work that the first one queued. The
        // result is null when the click opened no editor.
        dialog->vt->scrollTo(cell);
        QTest::mouseClick(dialog->vt->viewport(), Qt::LeftButton, {}, dialog->vt->visualRect(cell).center());
        QApplication::processEvents();
        QApplication::processEvents();
        return dialog->Delegate()->ActiveEditor();
    }
    static QStringList Items(const TPropertyEditLink* link)
    {
        QStringList out;
        for (int i = 0; i < link->count(); ++i)
            out << link->itemText(i);
        return out;
    }
    // Clicks the item in the dropped list.
    void Choose(TPropertyEditLink* link, const QString& text)
    {
        const int at = link->findText(text);
        // findText gives -1 for a text that is not offered. As in the other helpers, the ASSERT
        // leaves only this function, so the calling test goes on with a failure recorded.
        ASSERT_GE(at, 0) << text.toStdString();
        QAbstractItemView* list = link->view();
        ASSERT_TRUE(list->isVisible()) << "the list drops down on the first click";
        // The position in the combo box is also the row in its drop-down list, so the index found
        // above can be clicked there directly.
        const QModelIndex item = list->model()->index(at, 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QApplication::processEvents();
    }
    void ChooseIn(const char* bible, int column, const QString& text)
    {
        TPropertyEditLink* link = ClickCell(bible, column);
        ASSERT_NE(link, nullptr);
        Choose(link, text);
    }
    static QString Stored(const char* bible, const char* key)
    {
        return GetConfig()->ReadString(QStringLiteral("bible:") + bible, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // The targets of the Strong's links the pane shows for the Bible at John 3:16.
    QList<QByteArray> StrongLinks(TVolume* bible)
    {
        TfmBibleView* pane = main->EnsureActiveBiblePane();
        // Book 43, chapter 3, verse 16. The text is refreshed and pending events are run before
        // the document is read, so the links reflect the choice now in force.
        pane->ShowVolume(VerseIndexToVsRefArray(BcvToVerseIndex(MakeBcv(43, 3, 16))), bible, false);
        pane->RefreshText();
        QApplication::processEvents();
        QList<QByteArray> links;
        RvForEachItem(pane->reader->Document().Main(), true, [&](RvPart& p, int i) {
            if (p.Item(i).tag.contains("_STRONG_G"))
                links << p.Item(i).tag;
            return true;
        });
        return links;
    }

    // The fixture owns none of these. SetUp fills them and TearDown ends what they point to.
    TMainReaderForm* main = nullptr;
    TfrmStrongMorphAdvanced* dialog = nullptr;
    TStrongMorphModel* model = nullptr;
};

constexpr int colBible = TStrongMorphModel::colBible;
constexpr int colStrongs = TStrongMorphModel::colStrongs;
constexpr int colMorph = TStrongMorphModel::colMorph;

// A cell has three looks: empty for the Bible pane's default, italic for the module's own
// dictionary, and upright for a dictionary the user chose. Here kjv shows the first and kjvo the
// second.
TEST_F(StrongMorphDictionaries, RowsShowEveryBibleAndItsChoices)
{
    Open();
    EXPECT_EQ(model->rowCount(), int(VolumeManager()->Volumes.size()));
    EXPECT_EQ(Cell("kjv", colBible), Bible("kjv")->ShortTitle + " - " + Bible("kjv")->Description);
    EXPECT_EQ(Cell("kjv", colStrongs), QString()) << "the Bible pane's default";
    EXPECT_EQ(Cell("kjvo", colStrongs), Shown("Second")) << "the module's own dictionary";
    EXPECT_TRUE(Italic("kjvo", colStrongs));
    EXPECT_FALSE(Italic("kjv", colStrongs));
    EXPECT_FALSE(Italic("kjvo", colBible));
    EXPECT_EQ(Cell("kjvo", colMorph), QString());
    EXPECT_EQ(model->headerData(colStrongs, Qt::Horizontal, Qt::DisplayRole).toString(), "Strong dictionary");
}

TEST_F(StrongMorphDictionaries, TheListOffersWhatTheBibleCanUse)
{
    Open();
    struct Case {
        const char* name;
        const char* bible;
        int column;
        QStringList items;
        QString selected;
    };
    // The defaults come first, then the dictionaries of the column's kind. For Strong's, kjv gets
    // one default and two dictionaries, three items. The own dictionary of kjvo adds "[Module
    // default]", which makes four. The morphology list has two, since only Morphs is of that kind.
    const Case cases[] = {
        {"no own dictionary: no module default", "kjv", colStrongs,
         {"[Bible View default]", Shown("Second"), Shown("Strongs")}, "[Bible View default]"},
        {"own dictionary: module default offered and chosen", "kjvo", colStrongs,
         {"[Bible View default]", "[Module default]", Shown("Second"), Shown("Strongs")}, "[Module default]"},
        {"morphology dictionaries only", "kjv", colMorph, {"[Bible View default]", Shown("Morphs")},
         "[Bible View default]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPropertyEditLink* link = ClickCell(c.bible, c.column);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isVisible()) << "one click edits";
        EXPECT_EQ(Items(link), c.items);
        EXPECT_EQ(link->currentText(), c.selected);
        EXPECT_EQ(link->geometry(), dialog->vt->visualRect(link->Node())) << "the list covers the cell";
        // An open list would take the next case's click for itself, so the list is closed and the
        // edit ended before another cell is clicked.
        link->hidePopup();
        dialog->Delegate()->EndEdit();
        QApplication::processEvents();
    }
    EXPECT_EQ(ClickCell("kjv", colBible), nullptr) << "the Bible column is not edited";
}

TEST_F(StrongMorphDictionaries, OkStoresEveryRowAndTheBiblePaneLinksFollow)
{
    Open();
    ChooseIn("kjv", colStrongs, Shown("Second"));
    EXPECT_EQ(Cell("kjv", colStrongs), Shown("Second"));
    EXPECT_FALSE(Italic("kjv", colStrongs));
    ChooseIn("kjv", colMorph, Shown("Morphs"));
    // The module itself names Second, so this checks that a user can turn the module's own
    // dictionary down in favour of the pane's.
    ChooseIn("kjvo", colStrongs, "[Bible View default]");
    EXPECT_EQ(Cell("kjvo", colStrongs), QString());
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_EQ(Stored("kjv", "strongs.dct"), "Second");
    EXPECT_EQ(Stored("kjv", "morph.dct"), "Morphs");
    EXPECT_EQ(Stored("kjvo", "strongs.dct"), "_view_default_");
    EXPECT_EQ(Stored("kjvo", "morph.dct"), "_view_default_");
    EXPECT_EQ(Stored("web", "strongs.dct"), "_view_default_") << "untouched rows are stored too";
    EXPECT_EQ(Bible("kjv")->GetStrongsDictionary(), "Second");
    // The stored choice wins over the module: kjvo names Second in its file, yet it now reports no
    // dictionary, which leaves the pane to use its own.
    EXPECT_EQ(Bible("kjvo")->GetStrongsDictionary(), "");

    const QList<QByteArray> kjvLinks = StrongLinks(Bible("kjv"));
    // A loop over an empty list would pass without checking a single link, so the list must be
    // shown to have links first.
    ASSERT_FALSE(kjvLinks.isEmpty());
    for (const QByteArray& link : kjvLinks)
        EXPECT_TRUE(link.contains("Second?")) << link.constData();
    const QList<QByteArray> defaultLinks = StrongLinks(Bible("kjvo"));
    ASSERT_FALSE(defaultLinks.isEmpty());
    for (const QByteArray& link : defaultLinks)
        EXPECT_FALSE(link.contains("Second?")) << "the pane's own dictionary: " << link.constData();
}

TEST_F(StrongMorphDictionaries, ModuleDefaultIsItalicAndStoredAsSuch)
{
    // An explicit choice made before Open, so the row starts upright and the change to "[Module
    // default]" can be seen in both text and font.
    Bible("kjvo")->SetStrongsDictionary(QStringLiteral("Strongs"));
    Open();
    EXPECT_EQ(Cell("kjvo", colStrongs), Shown("Strongs"));
    EXPECT_FALSE(Italic("kjvo", colStrongs));
    ChooseIn("kjvo", colStrongs, "[Module default]");
    EXPECT_EQ(Cell("kjvo", colStrongs), Shown("Second")) << "the module's own dictionary";
    EXPECT_TRUE(Italic("kjvo", colStrongs));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    // The marker is stored, not the name Second. The name is looked up when asked for, as
    // GetStrongsDictionary shows below.
    EXPECT_EQ(Stored("kjvo", "strongs.dct"), "_module_default_");
    EXPECT_TRUE(Bible("kjvo")->UsesModuleStrongsDictionary());
    EXPECT_EQ(Bible("kjvo")->GetStrongsDictionary(), "Second");

    // Opening and leaving the list of such a row changes nothing.
    Open();
    // The cell shows the name of Second, which is also an item of the list. Confirming without a
    // change must keep "[Module default]" and not turn the shown name into an explicit choice of
    // Second.
    TPropertyEditLink* link = ClickCell("kjvo", colStrongs);
    ASSERT_NE(link, nullptr);
    link->hidePopup();
    QTest::keyClick(link, Qt::Key_Return);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(Stored("kjvo", "strongs.dct"), "_module_default_");
}

TEST_F(StrongMorphDictionaries, CancelStoresNothing)
{
    Open();
    ChooseIn("kjv", colStrongs, Shown("Second"));
    QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Stored("kjv", "strongs.dct"), "<none>");
    EXPECT_EQ(Bible("kjv")->GetStrongsDictionary(), "");
    Open();
    EXPECT_EQ(Cell("kjv", colStrongs), QString()) << "the next showing reads the Bibles anew";
}

TEST_F(StrongMorphDictionaries, HeaderClicksSortByTheShownTexts)
{
    Open();
    auto column = [this](int c) {
        QStringList texts;
        for (int i = 0; i < model->rowCount(); ++i)
            texts << model->CellText(i, c);
        return texts;
    };
    QHeaderView* header = dialog->vt->header();
    auto clickHeader = [&](int c) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
    };
    // The expected order is built from the texts the table shows, with plain QString comparison.
    // Only texts are compared, so rows with equal texts may stand in either order.
    QStringList ascending = column(colBible);
    std::sort(ascending.begin(), ascending.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    clickHeader(colBible);
    EXPECT_EQ(column(colBible), ascending);
    clickHeader(colBible);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(colBible), descending) << "the same column again reverses";
    clickHeader(colStrongs);
    EXPECT_EQ(dialog->SortColumn(), colStrongs);
    EXPECT_EQ(dialog->SortOrder(), Qt::AscendingOrder) << "a new column starts ascending";
    EXPECT_EQ(column(colStrongs).first(), QString()) << "empty cells first";
    // Sorting uses the shown name, so the module default of kjvo counts as a filled cell and comes
    // after the empty ones.
    EXPECT_EQ(column(colStrongs).last(), Shown("Second"));
}

TEST_F(StrongMorphDictionaries, EnterAndArrowsInTheClosedListEndTheEdit)
{
    Open();
    dialog->vt->header()->setSortIndicatorShown(false);
    TPropertyEditLink* link = ClickCell("kjv", colStrongs);
    ASSERT_NE(link, nullptr);
    link->hidePopup();
    // The choice is set with the list closed and is not yet in the model. The Enter key below is
    // what commits it and closes the editor.
    link->setCurrentIndex(link->findText(Shown("Strongs")));
    QTest::keyClick(link, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog->Delegate()->ActiveEditor(), nullptr);
    EXPECT_EQ(Cell("kjv", colStrongs), Shown("Strongs")) << "Enter keeps the choice";

    const int row = RowOf("kjv");
    for (const auto& [key, next] : {std::pair{Qt::Key_Down, row + 1}, std::pair{Qt::Key_Up, row - 1}}) {
        // At the edge of the table one neighbour does not exist: with kjv in row 0, Key_Up would
        // lead to -1, so that direction is skipped.
        if (next < 0 || next >= model->rowCount())
            continue;
        link = ClickCell("kjv", colStrongs);
        ASSERT_NE(link, nullptr);
        // While the list is open, the arrow keys move inside it. They end the edit and change rows
        // only once it is closed.
        link->hidePopup();
        QTest::keyClick(link, key);
        QApplication::processEvents();
        EXPECT_EQ(dialog->Delegate()->ActiveEditor(), nullptr);
        EXPECT_EQ(dialog->vt->currentIndex(), model->index(next, colStrongs)) << "moved to the neighbouring row";
    }
}

TEST_F(StrongMorphDictionaries, ExecuteShowsEveryBibleAndReportsOk)
{
    int rows = -1;
    // Execute does not return until the dialog is closed, so the click is queued beforehand and
    // runs in the dialog's own event loop. If rows is still -1 afterwards, the callback never ran.
    QTimer::singleShot(0, [&] {
        rows = TfrmStrongMorphAdvanced::EnsureCreated()->Model()->rowCount();
        TfrmStrongMorphAdvanced::EnsureCreated()->cmdOK->click();
    });
    // The test does not call Open, so the row count shows that Execute fills the table itself.
    EXPECT_TRUE(TfrmStrongMorphAdvanced::Execute(main));
    EXPECT_EQ(rows, int(VolumeManager()->Volumes.size()));
    // The same dialog instance is used a second time, and the result now has to be false, so the
    // earlier OK must not carry over.
    QTimer::singleShot(0, [] { TfrmStrongMorphAdvanced::EnsureCreated()->cmdCancel->click(); });
    EXPECT_FALSE(TfrmStrongMorphAdvanced::Execute(main));
}

}
