// Text typed into one's own book is never lost on the way out of the program: another pane
// letting go of the module, closing a pane, a layout or the program with a file that takes
// no text, the session ending by a signal (an unsaved verse list too, offered back at the
// next start), and a run that died with text unsaved. Settings the disk refuses at the end
// are said once.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include "RvBookUtil.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "DebugLogRecorder.h"
#include "ShellFixture.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TTopicTreeView.h"
#include "TUserDataManager.h"
#include "TVerseLists.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TdataMod.h"
#include "TfmBookTopics.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "TfmVerseList.h"
#include "zvSqlite.h"
#include "zvStartup.h"

namespace {

const int John316 = 26137;

class TypedTextKept : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", program + "Modules/naves.dct.zvm");
    }

    // The user's own book made at the first start, with a topic of that subject (added
    // when missing) holding "<subject> text".
    static TModulePtr UserBook()
    {
        for (int i = 0; i < ModuleManager()->Count(); ++i)
            if (const TModulePtr& m = ModuleManager()->GetModule(i); m->FileName.endsWith("Subject-notes.gbk.zvm"))
                return m;
        return {};
    }
    static int32_t BookTopic(const TModulePtr& book, const QString& subject)
    {
        AllowWrites(*book);
        book->LoadTopics(0);
        bool fuzzy = false;
        if (const int32_t id = book->FindTopicByWord(subject, fuzzy); id != 0 && !fuzzy)
            return id;
        auto* dictionary = dynamic_cast<TDictionary*>(book.get());
        const int32_t id = dictionary->AddTopic(subject, "{\\rtf1 " + subject.toUtf8() + " text}", false, false, 0,
                                                subject + " text");
        book->LoadTopics(0);
        return id;
    }
    static void RefuseWrites(TModule& module)
    {
        ASSERT_EQ(ExecSql(module.Db,
                                  "create trigger if not exists refuse_upd before update on content begin "
                                  "select raise(abort, 'no'); end;"
                                  "create trigger if not exists refuse_ins before insert on content begin "
                                  "select raise(abort, 'no'); end;"),
                  SQLITE_OK);
    }
    static void AllowWrites(TModule& module)
    {
        ExecSql(module.Db, "drop trigger if exists refuse_upd; drop trigger if exists refuse_ins;");
    }
    static int ExecSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Between two runs: a module carrying triggers is refused at start, so the next run must
    // find the file as the program wrote it.
    static void AllowWritesIn(const QString& file)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(ExecSql(db, "drop trigger if exists refuse_upd; drop trigger if exists refuse_ins;"), SQLITE_OK);
        sqlite3_close(db);
    }

    static void ShowTopicIn(TfmBookView* pane, const TModulePtr& book, int32_t id)
    {
        pane->SetSingleModuleLayout(book);
        pane->ShowTopic(id, book);
    }
    static void TypeAtEnd(TfmBookView* pane, const QString& text)
    {
        QApplication::setActiveWindow(pane->window());
        pane->reader->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(pane->reader, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(pane->reader, text);
    }
    static void Leave(TfmBookView* pane)
    {
        pane->edtTopics->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    static QString Shown(TfmBookView* pane) { return RvPlainText::FromDocument(pane->reader->Document()).trimmed(); }
    static QString Stored(TModule& module, int32_t id)
    {
        RvDocument doc;
        doc.SetStyleSheet(dataMod().CopyBookStyle());
        RvBookUtil::RenderTopic(doc, nullptr, &module, id, {}, RvBookUtil::StudyPaneFlags);
        return RvPlainText::FromDocument(doc).trimmed();
    }
    QStringList RecoveryFiles() const { return QDir(program + "Cache/recovery").entryList(QDir::Files); }

    // Runs the event loop as the program does until something ends it; false when the
    // time ran out first.
    bool RunUntilQuit()
    {
        bool late = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&late] {
            late = true;
            QCoreApplication::quit();
        });
        limit.start(20000);
        run->Run();
        return !late;
    }
};

TEST_F(TypedTextKept, AnotherPaneLettingGoOfTheBookCostsNoText)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    ASSERT_EQ(main->GetStudyPanes().size(), 2);
    TfmBookView* first = main->GetStudyPanes()[0];
    TfmBookView* second = main->GetStudyPanes()[1];
    const TModulePtr book = UserBook();
    ASSERT_TRUE(book);
    const int32_t grace = BookTopic(book, "Grace");
    ShowTopicIn(first, book, grace);
    ShowTopicIn(second, book, grace);
    boxes.clear();  // the start's own notices

    // The first pane's module set no longer holds the book.
    first->SetSingleModuleLayout(ModuleManager()->FindById("Naves"));
    ASSERT_NE(first->Module, book);

    TypeAtEnd(second, " typed");
    second->cmdSave->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_FALSE(second->reader->Modified());
    EXPECT_EQ(Stored(*book, grace), "Grace text typed");
    EXPECT_GT(second->fmTopics->vt->model()->rowCount(), 0);
}

TEST_F(TypedTextKept, CancelKeepsTheTextWhenTheWindowWouldDropIt)
{
    const QString ask = Translate("rc_bookview_savefailed_ask");
    const struct {
        const char* name;
        std::function<void(TMainReaderForm*, TfmBookView*)> moveOn;
    } paths[] = {
        {"pane close", [](TMainReaderForm* main, TfmBookView* pane) { main->ClosePane(pane); }},
        {"layout", [](TMainReaderForm* main, TfmBookView*) { main->ApplyLayout(main->CaptureLayout()); }},
        {"program close", [](TMainReaderForm* main, TfmBookView*) { main->close(); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        TMainReaderForm* main = StartShown();
        TfmBookView* pane = main->GetStudyPanes().first();
        const TModulePtr book = UserBook();
        const int32_t id = BookTopic(book, "Grace");
        ShowTopicIn(pane, book, id);
        const QString before = Shown(pane);
        RefuseWrites(*book);
        TypeAtEnd(pane, " typed");
        Leave(pane);
        boxes.clear();

        answer = IDCANCEL;
        path.moveOn(main, pane);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.count(ask), 1);
        ASSERT_TRUE(main->GetStudyPanes().contains(pane));
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(pane->TopicId, id);
        EXPECT_EQ(Shown(pane), before + " typed");
        EXPECT_TRUE(pane->reader->Modified());

        answer = IDNO;  // let it go, so the program can end
        const QString file = book->FileName;
        CloseAndStop();
        AllowWritesIn(file);
        boxes.clear();
    }
}

TEST_F(TypedTextKept, SigtermSavesSettingsAndTextThenEndsTheLoop)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* pane = main->GetStudyPanes().first();
    const TModulePtr book = UserBook();
    const int32_t id = BookTopic(book, "Grace");
    ShowTopicIn(pane, book, id);
    TypeAtEnd(pane, " typed");
    boxes.clear();

    raise(SIGTERM);
    EXPECT_TRUE(RunUntilQuit());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Stored(*book, id), "Grace text typed");
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    Stop();
    const TTntMemIniFile saved(ConfigPath());
    EXPECT_FALSE(saved.ReadBool("general", "first.run", true));
    EXPECT_TRUE(saved.ReadBool("general", "main.shown", false));
}

TEST_F(TypedTextKept, TextThatCouldNotBeSavedAtTheEndIsOfferedAtTheNextStart)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* pane = main->GetStudyPanes().first();
    TModulePtr book = UserBook();
    const int32_t id = BookTopic(book, "Grace");
    ShowTopicIn(pane, book, id);
    RefuseWrites(*book);
    TypeAtEnd(pane, " typed");

    // The session ends with nobody to ask: the text goes to its recovery file.
    boxes.clear();
    raise(SIGTERM);
    EXPECT_TRUE(RunUntilQuit());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(Stored(*book, id), "Grace text");
    EXPECT_EQ(RecoveryFiles().size(), 1);
    const QString file = book->FileName;
    book.reset();
    Stop();
    AllowWritesIn(file);

    const struct {
        const char* name;
        int answer;
        bool restored;     // the text is back in a pane, unsaved
        int filesAfter;    // recovery files left
    } cases[] = {
        {"Cancel asks again next time", IDCANCEL, false, 1},
        {"Yes puts the text back into its topic", IDYES, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        answer = c.answer;
        main = StartShown();
        QCoreApplication::processEvents();
        const QString offer = Translate("rc_recovery_offer").section('%', 0, 0);
        EXPECT_EQ(boxes.filter(offer).size(), 1) << boxes.join('|').toStdString();
        EXPECT_EQ(RecoveryFiles().size(), c.filesAfter);
        book = UserBook();
        // Nothing was written into the module by the recovery.
        EXPECT_EQ(Stored(*book, id), "Grace text");
        TfmBookView* shown = main->GetActiveStudyPane();
        ASSERT_NE(shown, nullptr);
        if (c.restored) {
            EXPECT_EQ(shown->Module, book);
            EXPECT_EQ(shown->TopicId, id);
            EXPECT_EQ(Shown(shown), "Grace text typed");
            EXPECT_TRUE(shown->reader->Modified());
            // Saved as anything typed; then its recovery file goes.
            AllowWrites(*book);
            shown->cmdSave->trigger();
            EXPECT_EQ(Stored(*book, id), "Grace text typed");
            EXPECT_TRUE(RecoveryFiles().isEmpty());
        }
        book.reset();
        CloseAndStop();
    }
}

// Deleting a module whose text typed in a pane could not be saved: the question says the
// text goes with it; No keeps the module and the text, Yes deletes both.
TEST_F(TypedTextKept, DeletingAModuleWithUnsavedTextSaysSoAndNoKeepsBoth)
{
    const struct {
        const char* name;
        int answer;
        bool deleted;
    } cases[] = {
        {"No keeps the module and the typed text", IDNO, false},
        {"Yes deletes the module with the text", IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainReaderForm* main = StartShown();
        // The second run comes back with the panes of the first.
        if (main->GetStudyPanes().size() < 2)
            main->actNewBookView->trigger();
        ASSERT_GE(main->GetStudyPanes().size(), 2);
        TfmBookView* other = main->GetStudyPanes()[0];
        TfmBookView* editing = main->GetStudyPanes()[1];
        TModulePtr book = UserBook();
        ASSERT_TRUE(book);
        const QString file = book->FileName;
        const int32_t id = BookTopic(book, "Grace");
        ShowTopicIn(editing, book, id);
        RefuseWrites(*book);
        TypeAtEnd(editing, " typed");
        ASSERT_FALSE(editing->CommitEdits()) << "the file refuses the text";
        boxes.clear();

        answer = c.answer;
        other->actDeleteModuleExecute(book);
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        EXPECT_TRUE(boxes[0].contains("not saved yet")) << boxes[0].toStdString();
        if (c.deleted) {
            EXPECT_EQ(UserBook(), nullptr);
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_FALSE(editing->reader->Modified());
        } else {
            EXPECT_EQ(UserBook(), book);
            EXPECT_TRUE(QFile::exists(file));
            EXPECT_EQ(editing->Module, book);
            EXPECT_EQ(Shown(editing), "Grace text typed");
            EXPECT_TRUE(editing->reader->Modified());
            AllowWrites(*book);
        }
        book.reset();
        CloseAndStop();
        boxes.clear();
    }
}

// A verse list changed and never saved when the session ends: nobody is there to answer
// its question, so it is saved under the next free default title, or, when the file
// refuses it, its references are kept as text in the recovery folder.
TEST_F(TypedTextKept, TheSessionEndSavesAnUnsavedVerseListWithoutAQuestion)
{
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"kept as text when the file refuses it", true},
        {"saved under its default title", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainReaderForm* main = StartShown();
        TfmBibleView* pane = main->GetActiveBiblePane();
        ASSERT_NE(pane, nullptr);
        TVolume* bible = VolumeManager()->VisibleVolumes.at(0);
        pane->AddVersesToList({uint32_t(John316)}, {bible});
        ASSERT_TRUE(pane->VerseList() && pane->VerseList()->Modified());
        TUserDataManager* data = UserDataManager();
        TVerseLists* lists = data->VerseListsCount() > 0 ? data->GetVerseLists(0) : data->CreateVerseListsFile();
        ASSERT_NE(lists, nullptr);
        const QByteArray table = TSQLTable::QuoteName(lists->TableName());
        if (c.refused)
            ASSERT_EQ(ExecSql(lists->Db(), "create trigger refuse_vl before insert on " + table
                                                 + " begin select raise(abort, 'no'); end;"),
                      SQLITE_OK);
        boxes.clear();

        raise(SIGTERM);
        EXPECT_TRUE(RunUntilQuit());
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
        TTntStringListWin9x titles;
        lists->ListTitles(titles);
        const QString title = Translate("rc_vl_default_prefix") + QStringLiteral(" 1");
        const QStringList kept = QDir(program + "Cache/recovery").entryList({"verse list *.txt"}, QDir::Files);
        if (c.refused) {
            EXPECT_EQ(titles.Count(), 0);
            ASSERT_EQ(kept.size(), 1);
            const QByteArray text = ZvTest::ReadFile(program + "Cache/recovery/" + kept[0]);
            EXPECT_EQ(text, (title + "\nJohn 3:16\n").toUtf8());
            ExecSql(lists->Db(), "drop trigger refuse_vl;");
            QFile::remove(program + "Cache/recovery/" + kept[0]);
        } else {
            ASSERT_EQ(titles.Count(), 1);
            EXPECT_EQ(titles.Strings(0), title);
            int columns = 0;
            QByteArray widths;
            QString volumes;
            TVLRecs rows;
            lists->LoadList(int(titles.Data(0)), columns, widths, volumes, rows);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Fvi, int32_t(VerseIndexToBcv(John316)));
            EXPECT_TRUE(kept.isEmpty());
        }
        Stop();
    }
}

// Each study pane saves its module tabs into the settings at the end, and the settings
// are written once: a settings file that refuses the write is said once for the whole end
// (never once per pane), and only logged when the session ends with nobody there.
TEST_F(TypedTextKept, SettingsTheDiskRefusesAtTheEndAreSaidOnce)
{
    const QString failed = QStringLiteral("Failed to update the configuration file (config.ini): ");
    const struct {
        const char* name;
        bool sessionEnds;
        int boxesShown;
    } cases[] = {
        {"the user closes the program: one box", false, 1},
        {"the session ends: the log only", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainReaderForm* main = StartShown();
        while (main->GetStudyPanes().size() < 3)
            main->actNewBookView->trigger();
        ZvTest::TDebugLogRecorder log;
        const QString logFile = DebugLogPath();
        // config.ini turned into a folder: no write can replace it.
        QFile::remove(ConfigPath());
        ASSERT_TRUE(QDir().mkpath(ConfigPath() + "/held"));
        boxes.clear();

        if (c.sessionEnds) {
            raise(SIGTERM);
            EXPECT_TRUE(RunUntilQuit());
            Stop();
        } else {
            CloseAndStop();
        }
        EXPECT_EQ(boxes.filter(failed).size(), c.boxesShown) << boxes.join('|').toStdString();
        const QByteArray bytes = ZvTest::ReadFile(logFile);
        const QString logged =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        EXPECT_EQ(logged.count(failed), 1 - c.boxesShown);
        QDir(ConfigPath()).removeRecursively();
    }
}

// A verse list the session end had to keep as text (its file refused it) is offered at the
// next start: Yes puts it back as an unsaved list, No throws it away, and either way its
// file goes; Cancel asks again next time.
TEST_F(TypedTextKept, AVerseListKeptAtTheEndIsOfferedAtTheNextStart)
{
    const int Gen11 = 1;
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = main->GetActiveBiblePane();
    ASSERT_NE(pane, nullptr);
    pane->AddVersesToList({uint32_t(Gen11), uint32_t(John316)}, {VolumeManager()->VisibleVolumes.at(0)});
    TUserDataManager* data = UserDataManager();
    TVerseLists* lists = data->VerseListsCount() > 0 ? data->GetVerseLists(0) : data->CreateVerseListsFile();
    ASSERT_NE(lists, nullptr);
    ASSERT_EQ(ExecSql(lists->Db(), "create trigger refuse_vl before insert on " + TSQLTable::QuoteName(lists->TableName())
                                       + " begin select raise(abort, 'no'); end;"),
              SQLITE_OK);
    raise(SIGTERM);
    EXPECT_TRUE(RunUntilQuit());
    EXPECT_EQ(ExecSql(lists->Db(), "drop trigger refuse_vl;"), SQLITE_OK);
    Stop();
    const QString folder = program + "Cache/recovery/";
    const QStringList keptFiles = QDir(folder).entryList({"verse list *.txt"}, QDir::Files);
    ASSERT_EQ(keptFiles.size(), 1);
    const QString kept = folder + keptFiles[0];
    const QByteArray keptText = ZvTest::ReadFile(kept);

    const QString offer = Translate("rc_recovery_vl_offer").section('%', 0, 0);
    const struct {
        const char* name;
        int answer;
        bool putBack;
        bool fileStays;
    } cases[] = {
        {"Cancel asks again next time", IDCANCEL, false, true},
        {"No throws the list away", IDNO, false, false},
        {"Yes puts the list back, unsaved", IDYES, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QFile::exists(kept))
            ZvTest::WriteFile(kept, keptText);
        boxes.clear();
        answer = c.answer;
        main = StartShown();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.filter(offer).size(), 1) << boxes.join('|').toStdString();
        EXPECT_EQ(QFile::exists(kept), c.fileStays);
        TfmBibleView* shown = main->GetActiveBiblePane();
        ASSERT_NE(shown, nullptr);
        TfmVerseList* list = shown->VerseList();
        if (c.putBack) {
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->Modified());
            EXPECT_EQ(list->GetListId(), -1) << "a new list, not one of the saved ones";
            ASSERT_EQ(list->Entries().size(), 2u);
            EXPECT_EQ(list->Entries()[0].Fvi, int32_t(VerseIndexToBcv(Gen11)));
            EXPECT_EQ(list->Entries()[1].Fvi, int32_t(VerseIndexToBcv(John316)));
        } else {
            EXPECT_TRUE(!list || !list->Modified());
        }
        answer = IDNO;  // the list put back is not saved by the close
        CloseAndStop();
    }
}

} // namespace
