// The About box and the Bible information window, opened by the main window's commands
// as the user opens them: the pages, the version texts, the disabled-modules page, the
// file list's sorting and opening, and links in the about text.
#include <sqlite3.h>
#include <unistd.h>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include "PlatformFakes.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TUrlRecorder.h"
#include "TVolumeManager.h"
#include "uHtmlViewer.h"
#include "uSplashScreen.h"
#include "zvModuleFiles.h"

namespace {

// Joins the text items of the view's main document, with a space after each one, so the items "us"
// and "the site" give "us the site ". A test can then look for a phrase without knowing where an
// item begins; other kinds of item are skipped.
QString DocText(RvReader& view)
{
    QString out;
    for (const RvItem& item : view.Document().Main().Items)
        if (item.IsText())
            out += item.text + u' ';
    return out;
}

// Starts the program and shows its window for each test. The boxes under test are modal, so a test
// passes its checks to RunAbout, which runs them while the box is open.
class About : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        main = StartShown();
        // The sort state is static and outlives both the box and the test. Without the reset, a
        // column left sorted by an earlier test could make the first header click sort the other
        // way.
        TfrmSplash::SortColumn = -1;
        TfrmSplash::SortDescending = false;
    }
    void TearDown() override
    {
        // Both windows are single instances kept after closing. They are freed while the program
        // still runs, and the next test begins with a new box.
        TfrmSplash::FreeInstance();
        TfrmHtmlViewer::FreeInstance();
        PortableProgram::TearDown();
    }

    // Runs the About command; `act` runs inside the modal box, which is then closed with
    // Esc (as the user may) unless `act` closed it.
    void RunAbout(const std::function<void(TfrmSplash*)>& act)
    {
        bool ran = false;
        // Queued before the command is triggered, because trigger() returns only when the modal
        // box has closed. The box's own event loop then fires the timer.
        QTimer::singleShot(0, [&] {
            TfrmSplash* box = TfrmSplash::Instance();
            // A failed ASSERT leaves just this lambda, so `ran` stays false and the check after
            // the trigger fails too.
            ASSERT_TRUE(box && box->isVisible() && box->isModal());
            ran = true;
            // An ASSERT that fails inside `act` returns from `act` alone. The Esc below is still
            // sent, so the modal loop ends and the test does not hang.
            act(box);
            if (box->isVisible())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        main->actAbout->trigger();
        EXPECT_TRUE(ran) << "the About box did not open";
        // A closed box may still exist, so a hidden instance passes as well as none.
        EXPECT_FALSE(TfrmSplash::Instance() && TfrmSplash::Instance()->isVisible()) << "the box closed";
    }
    // Goes through the tab bar rather than setCurrentWidget, so the box reacts as it does to the
    // user. A hidden tab has no place to click, hence the check first.
    static void ClickTab(QTabWidget* tabs, QWidget* page)
    {
        const int i = tabs->indexOf(page);
        ASSERT_TRUE(tabs->isTabVisible(i));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        ASSERT_EQ(tabs->currentWidget(), page);
    }
    static void ClickHeader(QTreeView* view, int column)
    {
        QHeaderView* header = view->header();
        // The header is a scroll area whose viewport takes the mouse, and the section position is
        // given in viewport coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }
    // Reads the cells in the model's present row order, so the result shows the effect of a sort.
    static QStringList Column(TfrmSplash* box, int column)
    {
        QStringList out;
        for (int r = 0; r < box->FilesModel()->rowCount(); ++r)
            out << box->FilesModel()->index(r, column).data().toString();
        return out;
    }

    // The row of the file list showing the file name (invalid when there is none).
    static QModelIndex FileRow(TfrmSplash* box, const QString& name)
    {
        // Searches column 0 from the first row and stops at one hit. With no hit the list is empty
        // and value(0) gives an invalid index.
        return box->FilesModel()
            ->match(box->FilesModel()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly)
            .value(0);
    }

    // The keys held while the box opens: the test's, not the desktop's.
    ZvTest::THeldKeys keys;
    // Belongs to the current run: a test that stops and restarts the program must take the new
    // window from StartShown.
    TMainReaderForm* main = nullptr;
};

TEST_F(About, CommandOpensTheBoxOnTheCopyrightPage)
{
    ASSERT_TRUE(main->actAbout->isVisible());
    ASSERT_TRUE(main->mnuHelp->actions().contains(main->actAbout));
    RunAbout([](TfrmSplash* box) {
        EXPECT_EQ(box->lblVersion->text(), QStringLiteral("Version ") + QStringLiteral(ZV_VERSION));
        // The expected version is asked of the SQLite library in use at run time, not taken from
        // its header.
        EXPECT_EQ(box->lblSQLiteVer->text(),
                  QStringLiteral("(SQLite version ") + QString::fromLatin1(sqlite3_libversion()) + u')');
        EXPECT_EQ(box->tabs->currentWidget(), box->tabCopyright);
        EXPECT_EQ(box->reader->parentWidget(), box->tabCopyright);
        EXPECT_TRUE(DocText(*box->reader).contains(QStringLiteral("Copyright"))) << DocText(*box->reader).toStdString();
        EXPECT_FALSE(box->tabs->isTabVisible(box->tabs->indexOf(box->tabDisabledModules)))
            << "no module was disabled";
        EXPECT_EQ(box->tabs->tabText(box->tabs->indexOf(box->tabCopyright)), QStringLiteral("License agreement"))
            << "translated from the language file";

        ClickTab(box->tabs, box->tabAbout);
        EXPECT_EQ(box->reader->parentWidget(), box->tabAbout) << "the one view moves to the page";
        EXPECT_TRUE(DocText(*box->reader).contains(QStringLiteral("Bible-study program")));
        EXPECT_FALSE(DocText(*box->reader).contains(QStringLiteral("<p>"))) << "the HTML is read, not shown";
    });
    // Made once: the same box comes back.
    TfrmSplash* first = TfrmSplash::Instance();
    // Compares the pointers: closing the box only hides it, and the instance lives until
    // FreeInstance.
    RunAbout([first](TfrmSplash* box) { EXPECT_EQ(box, first); });
}

TEST_F(About, MinimizedAndRestoredTheBoxKeepsItsPage)
{
    RunAbout([](TfrmSplash* box) {
        ClickTab(box->tabs, box->tabFiles);
        box->showMinimized();
        // The window state change is handled through events, so they are run after each step
        // before the page is checked.
        QCoreApplication::processEvents();
        box->showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->tabs->currentWidget(), box->tabFiles);
    });
}

TEST_F(About, WithoutAboutTextOnlyTheCopyrightShows)
{
    // Makes the box ahead of the command, so that its text can be emptied before it opens.
    // RunAbout then shows this same instance.
    TfrmSplash::EnsureCreated(main)->AboutText.clear();
    RunAbout([](TfrmSplash* box) {
        EXPECT_FALSE(box->tabs->isTabVisible(box->tabs->indexOf(box->tabAbout)));
        EXPECT_EQ(box->tabs->currentWidget(), box->tabCopyright);
        EXPECT_TRUE(DocText(*box->reader).contains(QStringLiteral("Copyright")));
    });
}

TEST_F(About, DisabledModulesPage)
{
    // No module is disabled in these cases, so the keys alone decide whether the page shows.
    struct Case {
        const char* name;
        Qt::KeyboardModifiers held;
        bool shown;
    };
    const Case cases[] = {
        {"nothing disabled", Qt::NoModifier, false},
        {"Ctrl alone is not enough", Qt::ControlModifier, false},
        {"Ctrl and Shift while opening", Qt::ControlModifier | Qt::ShiftModifier, true},
    };
    for (const Case& c : cases) {
        // Set before the command, since the keys count at the moment the box opens.
        keys.Held = c.held;
        RunAbout([&c](TfrmSplash* box) {
            const int page = box->tabs->indexOf(box->tabDisabledModules);
            EXPECT_EQ(box->tabs->isTabVisible(page), c.shown) << c.name;
            if (!c.shown)
                return;
            ClickTab(box->tabs, box->tabDisabledModules);
            // The keys bring up the page, not entries: the list stays empty.
            EXPECT_EQ(box->lvDisabledFiles->model()->rowCount(), 0) << c.name;
            // The label's text is a pattern, and its %s must have been replaced by the common data
            // folder.
            EXPECT_FALSE(box->lblDisabledFix->text().contains(QLatin1String("%s"))) << c.name;
            EXPECT_TRUE(box->lblDisabledFix->text().contains(GetCommonDataFolder())) << c.name;
        });
        // The next case needs a box made anew, with no page left visible from this one.
        TfrmSplash::FreeInstance();
    }
}

TEST_F(About, AModuleInAFolderTheUserCannotWriteIsListedAsDisabled)
{
    // Root passes the permission check, so the folder would count as writable and the module would
    // not be disabled.
    if (geteuid() == 0)
        GTEST_SKIP() << "root can write into read-only folders";
    // The next start finds a module in a folder it cannot write into.
    Stop();
    const QString locked = program + "Modules/locked";
    // Written before the folder is locked, as no file can be created in it afterwards.
    ZvTest::WriteFile(locked + "/notes.cmt.zvm");
    // Read and execute let the start-up list and enter the folder; without the write right nothing
    // can be created there.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Runs on a failed ASSERT too. Without the write right back, the folder's contents could not
    // be deleted.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // The earlier window went with the stopped program, and RunAbout triggers the command on
    // `main`.
    main = StartShown();
    RunAbout([&](TfrmSplash* box) {
        ASSERT_TRUE(box->tabs->isTabVisible(box->tabs->indexOf(box->tabDisabledModules)));
        ClickTab(box->tabs, box->tabDisabledModules);
        ASSERT_EQ(box->lvDisabledFiles->model()->rowCount(), 1);
        // Canonical paths on both sides, so a symbolic link in the temporary folder's path makes
        // no difference.
        EXPECT_EQ(QFileInfo(box->lvDisabledFiles->model()->index(0, 0).data().toString()).canonicalFilePath(),
                  QFileInfo(locked + "/notes.cmt.zvm").canonicalFilePath());
    });
}

TEST_F(About, FileListSortsByColumnAndOpensFolders)
{
    // Module files of the run beside the program's own Bibles.
    const QStringList added{QStringLiteral("/m/b/bible.ont"), QStringLiteral("/m/a/notes.cmt.zvm"),
                            QStringLiteral("/m/c/strong.dct")};
    // The paths are only registered with the file manager, so no such files need to exist on disk.
    for (const QString& path : added)
        TFileManager::AddFile(path);
    RunAbout([&](TfrmSplash* box) {
        ClickTab(box->tabs, box->tabFiles);
        EXPECT_TRUE(box->lblCompact->isVisible()) << "the program runs portable";
        EXPECT_EQ(box->txtCache->text(), GetCacheFolder());
        EXPECT_TRUE(box->txtProgram->isReadOnly());
        // Every module file as its name, type and folder.
        EXPECT_TRUE(FileRow(box, QStringLiteral("kjv.ont")).isValid()) << "the program's own Bible";
        for (const QString& path : added) {
            const QModelIndex row = FileRow(box, QFileInfo(path).fileName());
            ASSERT_TRUE(row.isValid()) << path.toStdString();
            // suffix() takes what follows the last dot: "/m/a/notes.cmt.zvm" must show as
            // "notes.cmt.zvm", ".zvm" and "/m/a".
            EXPECT_EQ(row.siblingAtColumn(1).data().toString(), u'.' + QFileInfo(path).suffix());
            EXPECT_EQ(row.siblingAtColumn(2).data().toString(), QFileInfo(path).absolutePath());
        }

        // The expected orders are built from these values, taken before the first click. Only this
        // column is compared, so rows of the same type may stand in either order among themselves.
        QStringList types = Column(box, 1);
        ClickHeader(box->lstFiles, 1);
        QStringList ascending = types;
        std::stable_sort(ascending.begin(), ascending.end());
        EXPECT_EQ(Column(box, 1), ascending) << "first click: ascending";
        ClickHeader(box->lstFiles, 1);
        QStringList descending = types;
        std::stable_sort(descending.begin(), descending.end(), [](const QString& a, const QString& b) { return a > b; });
        EXPECT_EQ(Column(box, 1), descending) << "second click on the same column: descending";
        // Moving to another column must start ascending again, though the last sort was
        // descending.
        ClickHeader(box->lstFiles, 0);
        QStringList names = Column(box, 0);
        std::stable_sort(names.begin(), names.end());
        EXPECT_EQ(Column(box, 0), names) << "another column: ascending";

        // Collects the addresses the program asks the desktop to open, for as long as it lives.
        TUrlRecorder desktop;
        // Looked up after the sorting, because the clicks above have moved the rows.
        const QModelIndex bible = FileRow(box, QStringLiteral("bible.ont"));
        ASSERT_TRUE(bible.isValid());
        const QPoint row = box->lstFiles->visualRect(bible).center();
        // Must open nothing: the double click and the cache button account for the two addresses
        // expected below.
        QTest::mouseClick(box->lstFiles->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(box->lstFiles->viewport(), Qt::LeftButton, {}, row);
        QPushButton* cacheButton = box->findChild<QPushButton*>(QStringLiteral("cmdCache"));
        ASSERT_TRUE(cacheButton);
        QTest::mouseClick(cacheButton, Qt::LeftButton);
        // An ASSERT, because the next lines index both entries.
        ASSERT_EQ(desktop.opened.size(), 2);
        EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(QStringLiteral("/m/b"))) << "the module's folder";
        // cleanPath drops a trailing slash, so "/x/cache/" and "/x/cache" count as the same
        // folder.
        EXPECT_EQ(QDir::cleanPath(desktop.opened[1].toLocalFile()), QDir::cleanPath(GetCacheFolder()));
    });
}

TEST_F(About, LinksInTheAboutTextOpenOnlyAsWebOrMail)
{
    TfrmSplash::EnsureCreated(main)->AboutText =
        "<p>Write to <a href=\"mailto:team@example.org\">us</a>, visit <a href=\"www.example.org\">the site</a>"
        " or <a href=\"file:///etc/passwd\">this</a>.</p>";
    RunAbout([](TfrmSplash* box) {
        ClickTab(box->tabs, box->tabAbout);
        QCoreApplication::processEvents();
        RvReader& view = *box->reader;
        struct Case {
            const char* name;
            QString words;
            QString opened;
        };
        const Case cases[] = {
            {"mail link", QStringLiteral("us"), QStringLiteral("mailto:team@example.org")},
            {"www link gets http", QStringLiteral("the site"), QStringLiteral("http://www.example.org")},
            {"local file refused", QStringLiteral("this"), QString()},
        };
        for (const Case& c : cases) {
            // A new recorder for each link, so the counts below start from zero.
            TUrlRecorder desktop;
            // Finds the link by its whole text, which works because a link's words form an item of
            // their own. -1 means not found.
            int item = -1;
            const auto& items = view.Document().Main().Items;
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].IsText() && items[i].text == c.words)
                    item = int(i);
            ASSERT_GE(item, 0) << c.name;
            // A little inside the item's start, as the user points at a word.
            const QRect r = view.ItemRect(&view.Document().Main(), item);
            // The item's rectangle is in document coordinates, while the click needs a point in
            // the viewport.
            const QPoint at = view.DocToClient(QPoint(r.left() + 3, r.center().y()));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
            // An empty address marks a link that must open nothing.
            if (c.opened.isEmpty()) {
                EXPECT_TRUE(desktop.opened.isEmpty()) << c.name;
            } else {
                ASSERT_EQ(desktop.opened.size(), 1) << c.name;
                EXPECT_EQ(desktop.opened[0], QUrl(c.opened)) << c.name;
            }
        }
    });
}

TEST_F(About, BibleInfoShowsTheBiblesInformation)
{
    // The submenu fills when Help opens and lists every visible Bible.
    Q_EMIT main->mnuHelp->aboutToShow();
    ASSERT_TRUE(main->mnuBibleInfo->menuAction()->isVisible());
    QAction* item = nullptr;
    for (QAction* a : main->mnuBibleInfo->actions())
        if (a->text().startsWith(QStringLiteral("KJV")))
            item = a;
    ASSERT_TRUE(item) << "an item for the KJV";
    // The item carries its Bible, which gives the values to compare with the window's fields.
    TVolume* kjv = TMainReaderForm::MenuItemData<TVolume>(item);
    ASSERT_TRUE(kjv);
    bool ran = false;
    // Queued first for the same reason as in RunAbout: the trigger below blocks until the window
    // closes.
    QTimer::singleShot(0, [&] {
        TfrmHtmlViewer* viewer = TfrmHtmlViewer::Instance();
        ASSERT_TRUE(viewer && viewer->isVisible() && viewer->isModal());
        ran = true;
        EXPECT_EQ(viewer->txtPath->text(), kjv->GetFileName());
        EXPECT_EQ(viewer->lblID->text(), kjv->Id);
        // The two numbers are joined by a dot without padding, so 1 and 5 give "1.5".
        EXPECT_EQ(viewer->lblVer->text(), QString::number(kjv->VersionMajor) + u'.' + QString::number(kjv->VersionMinor));
        EXPECT_FALSE(viewer->lblVerInfo->isVisible());
        EXPECT_FALSE(viewer->reader->Document().Main().IsEmpty()) << "the about text shows";
        // Ends the modal loop, which lets trigger() return.
        QTest::mouseClick(viewer->cmdClose, Qt::LeftButton);
    });
    item->trigger();
    // Without this, a window that did not open would skip the checks above and the test would
    // pass.
    EXPECT_TRUE(ran);
}

} // namespace

