// The module-marking worker: marks of the sample modules by word and verse, a burst of
// requests that must leave the last one's marks, marks that follow their module when the
// tabs change, and owners that go away while the worker is busy or a result is on its way.
#include <gtest/gtest.h>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <QCoreApplication>
#include <QTest>
#include "../modules/KindFixtures.h"
#include "TMarkModulesThread.h"
#include "TModuleManager.h"

namespace {

using enum TMarkedStyle;

// A module whose look-ups answer from tables and can be held at a gate, so a test knows
// what the worker is doing at any moment.
class TFakeModule : public TModule {
public:
    // The base class is given only the commentary or dictionary kind. GetKind answers with the
    // kind asked for, so a book or a reading plan can be played without a database of that kind.
    TFakeModule(TModuleKind kind, bool verseSynced)
        : TModule(kind == mkCommentary ? mkCommentary : mkDictionary, OpenMemoryModuleDatabase(),
                  std::make_unique<TModuleConfig>(), TBaseOnly{}),
          m_kind(kind)
    {
        VerseSynced = verseSynced;
    }
    TModuleKind GetKind() const override { return m_kind; }

    // fuzzy works both ways: on entry it allows a match by stem, on return it tells whether the
    // match was one. With grace in fuzzyWords, true gives 1 and stays true, while false gives 0
    // unless exactWords has the word too.
    int32_t FindTopicByWord(const QString& word, bool& fuzzy) override
    {
        Enter(word);
        // Comes after Enter, so a look-up that fails is still recorded in seen.
        if (word == failingWord)
            throw EZvError(QStringLiteral("damaged"));
        const bool stem = fuzzy && fuzzyWords.contains(word);
        fuzzy = stem;
        return exactWords.contains(word) || stem ? 1 : 0;
    }
    // Matches only a range that starts at the first or last verse of the entry, which is enough
    // for these tests. The whole entry goes back in found, so the caller can compare it with the
    // range it asked for.
    int32_t CommentExists(const TBCVR& range, TBCVR& found) override
    {
        Enter(QString::number(range.First));
        if (range.First != entry.First && range.First != entry.Last)
            return 0;
        found = entry;
        return 1;
    }

    void Close() { SetGate(false); }
    void Open() { SetGate(true); }
    // Waits until the worker stands at the gate (or passed it) with the key.
    bool WaitFor(const QString& key)
    {
        std::unique_lock lk(m_mutex);
        // The condition looks at the recorded keys, so a key that came in before this call counts
        // at once. After ten seconds it returns false, so a stuck worker fails the test instead of
        // hanging it.
        return m_cv.wait_for(lk, std::chrono::seconds(10), [&] { return seen.contains(key); });
    }
    QStringList Seen()
    {
        std::lock_guard lk(m_mutex);
        return seen;
    }

    // The look-ups read these fields on the worker's thread without the lock, so set them before a
    // request or while the worker is idle.
    QStringList exactWords, fuzzyWords;
    QString failingWord;
    TBCVR entry;

private:
    // The key is recorded and announced before the wait, so WaitFor can return while the worker is
    // still held. Waiting releases the mutex, which lets Seen and the gate calls go on meanwhile.
    void Enter(const QString& key)
    {
        std::unique_lock lk(m_mutex);
        seen << key;
        m_cv.notify_all();
        m_cv.wait(lk, [this] { return m_open; });
    }
    void SetGate(bool open)
    {
        std::lock_guard lk(m_mutex);
        m_open = open;
        // The same condition variable serves WaitFor and the gate, so everyone is woken and checks
        // its own condition.
        m_cv.notify_all();
    }

    TModuleKind m_kind;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = true;
    QStringList seen;
};

// A pane in miniature: receives the results; counts deliveries in a counter that outlives it.
class TPane : public QObject {
public:
    explicit TPane(std::shared_ptr<int> calls = std::make_shared<int>(0)) : calls(std::move(calls)) {}
    void Ask(const TModules& modules, const QString& word, TBCVR range = {}, bool fuzzy = false)
    {
        // The callback holds its own reference to the counter, so a delivery is counted before
        // anything in the pane is touched.
        worker.Request(modules, word, range, fuzzy, this, [this, c = calls](const TModuleMarks& m) {
            ++*c;
            results.push_back(m);
        });
    }
    // Waits until the worker is idle and its result has been delivered.
    void Settle()
    {
        // Both steps are needed: the worker being idle means only that the result has been posted,
        // and it is delivered when this thread runs its events.
        ASSERT_TRUE(worker.WaitUntilIdle(10000));
        QCoreApplication::processEvents();
    }
    // Without any result the list is empty, which never equals the marks a test expects for its
    // modules.
    TMarkedStyles Last() const { return results.empty() ? TMarkedStyles{} : results.back().Marks; }

    std::shared_ptr<int> calls;
    std::vector<TModuleMarks> results;
    TMarkModulesThread worker;  // last: stopped and joined before the rest goes
};

const TBCV John3_1 = MakeBcv(43, 3, 1);
const TBCV John3_16 = MakeBcv(43, 3, 16);

class MarkModulesSamplesTest : public ::testing::Test {
protected:
    // The sample files must be in place before Discover runs, and the manager is made after that,
    // so that FindById can find both modules.
    void SetUp() override
    {
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm"})
            ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/" + name, folders.program + name));
        KindTest::TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        modules = {manager->FindById("MHCC"), manager->FindById("Naves")};
        ASSERT_TRUE(modules[0] && modules[1]);
    }

    KindTest::TModuleFolders folders;
    std::unique_ptr<TModuleManager> manager;
    TModules modules;  // MHCC, Nave's
};

TEST_F(MarkModulesSamplesTest, SampleModulesAreMarkedByWordAndVerse)
{
    // The steps share one pane and build on each other. A verse changes only the commentary's mark
    // and a word only the dictionary's, so the exact mark from Love lasts through the two verse
    // steps.
    const struct {
        const char* name;
        const char* word;
        TBCV verse;
        bool fuzzy;
        TMarkedStyles marks;  // MHCC, Nave's
    } steps[] = {
        {"a topic of Nave's", "Love", 0, false, {msNone, msExact}},
        {"a verse inside a wider entry; Nave's keeps its word mark", "", John3_1, false, {msFuzzy, msExact}},
        {"a verse without an entry", "", John3_16, false, {msNone, msExact}},
        {"a word found only by its stem", "Aaron's", 0, true, {msNone, msFuzzy}},
        {"the stem not allowed", "Aaron's", 0, false, {msNone, msNone}},
        {"no word and no verse: ignored", "", 0, false, {msNone, msNone}},
    };
    TPane pane;
    for (const auto& s : steps) {
        pane.Ask(modules, s.word, {s.verse, 0}, s.fuzzy);
        pane.Settle();
        EXPECT_EQ(pane.Last(), s.marks) << s.name;
    }
    // Six requests give five results. The marks alone would not show this, because Last still
    // returns the previous, equal ones after an ignored request.
    EXPECT_EQ(*pane.calls, 5) << "the empty request delivers nothing";
}

TEST_F(MarkModulesSamplesTest, ABurstOfVerseMovesLeavesTheMarksOfTheLast)
{
    TPane pane;
    // The last round has i = 199, which is odd, so the final request is for John 3:16, a verse
    // without an entry.
    for (int i = 0; i < 200; ++i)
        pane.Ask(modules, "", {i % 2 ? John3_16 : John3_1, 0});
    pane.Settle();
    ASSERT_FALSE(pane.results.empty());
    // How many results arrive depends on timing, so only the last one is checked.
    EXPECT_EQ(pane.results.back().Range.First, John3_16);
    EXPECT_EQ(pane.Last(), (TMarkedStyles{msNone, msNone}));
    pane.Ask(modules, "", {John3_1, 0});
    pane.Settle();
    EXPECT_EQ(pane.Last(), (TMarkedStyles{msFuzzy, msNone}));
}

// Holds the worker at the first module with w0, makes 199 more requests and then opens the gate.
// Only w199 may still be worked on, and only one result may arrive.
TEST(MarkModulesTest, ANewRequestReplacesTheOneInHand)
{
    const auto first = std::make_shared<TFakeModule>(mkDictionary, false);
    const auto second = std::make_shared<TFakeModule>(mkDictionary, false);
    // The words are chosen so that old marks would show: w0 would mark the second module, w199
    // marks only the first.
    first->exactWords = {"w199"};
    second->exactWords = {"w0"};
    TPane pane;
    first->Close();
    pane.Ask({first, second}, "w0");
    // Without this wait w0 could be replaced before the worker took it up, and the first module
    // would never see it.
    ASSERT_TRUE(first->WaitFor("w0"));
    for (int i = 1; i < 200; ++i)
        pane.Ask({first, second}, QStringLiteral("w%1").arg(i));
    first->Open();
    pane.Settle();
    EXPECT_EQ(first->Seen(), (QStringList{"w0", "w199"})) << "requests between were never worked on";
    EXPECT_EQ(second->Seen(), QStringList{"w199"}) << "the overtaken request stopped after the module in hand";
    ASSERT_EQ(pane.results.size(), 1u);
    EXPECT_EQ(pane.results[0].Word, QStringLiteral("w199"));
    EXPECT_EQ(pane.Last(), (TMarkedStyles{msExact, msNone}));
}

TEST(MarkModulesTest, MarksFollowTheirModuleWhenTheTabsChange)
{
    const auto dict = std::make_shared<TFakeModule>(mkDictionary, false);
    const auto book = std::make_shared<TFakeModule>(mkBook, false);
    const auto cmt = std::make_shared<TFakeModule>(mkCommentary, true);
    const auto plan = std::make_shared<TFakeModule>(mkReadingPlan, false);
    const auto broken = std::make_shared<TFakeModule>(mkDictionary, false);
    dict->exactWords = {"grace"};
    book->fuzzyWords = {"grace"};
    broken->exactWords = {"grace"};
    cmt->entry = {John3_1, MakeBcv(43, 3, 8)};
    plan->exactWords = {"grace"};
    TPane pane;
    // Sets the marks the steps below start from. Stems are allowed here, so the book gets a fuzzy
    // mark.
    pane.Ask({dict, book, broken}, "grace", {}, true);
    pane.Settle();
    EXPECT_EQ(pane.Last(), (TMarkedStyles{msExact, msFuzzy, msExact}));

    // Each row starts from the marks of the one before. In the second, broken keeps its exact mark
    // because its look-up throws, while dict finds nothing and loses its own, which is why dict is
    // unmarked in the third.
    const struct {
        const char* name;
        TModules tabs;
        QString word;
        TBCV verse;
        TMarkedStyles marks;
    } steps[] = {
        {"tabs reordered, a commentary added: word marks move with their modules", {cmt, book, dict, broken}, "",
         John3_1, {msFuzzy, msFuzzy, msExact, msExact}},
        {"a failing look-up keeps its module's mark", {broken, dict}, "other", 0, {msExact, msNone}},
        {"a reading plan new among the tabs starts unmarked", {cmt, plan, dict}, "", John3_1, {msFuzzy, msNone, msNone}},
        {"reading plans are never looked up", {plan}, "grace", 0, {msNone}},
    };
    // Set only now, while the worker is idle, so that broken first earned a mark it can keep.
    broken->failingWord = "other";
    for (const auto& s : steps) {
        pane.Ask(s.tabs, s.word, {s.verse, 0});
        pane.Settle();
        EXPECT_EQ(pane.Last(), s.marks) << s.name;
    }
    // The plan has grace among its exact words, so a look-up would have marked it. No key was
    // recorded, so none was made.
    EXPECT_TRUE(plan->Seen().isEmpty());
    // The entry has no end and the request ends at its own first verse. The mark must be exact,
    // not the fuzzy one given for a wider entry.
    cmt->entry = {John3_1, 0};
    pane.Ask({cmt}, "", {John3_1, John3_1});
    pane.Settle();
    EXPECT_EQ(pane.Last(), TMarkedStyles{msExact}) << "a verse with or without its end is the same range";
}

TEST(MarkModulesTest, AnOwnerThatGoesAwayGetsNoLateResult)
{
    auto module = std::make_shared<TFakeModule>(mkDictionary, false);
    module->exactWords = {"a", "b"};
    // Watches the module without keeping it alive, so the end of the test can tell whether anyone
    // still holds it.
    const std::weak_ptr<TFakeModule> held = module;
    const auto calls = std::make_shared<int>(0);

    // A result posted to the GUI thread but not yet run when the owner is destroyed.
    auto pane = std::make_unique<TPane>(calls);
    pane->Ask({module}, "a");
    // Events are left unprocessed on purpose: the result is posted, and the pane goes before it
    // can be delivered.
    ASSERT_TRUE(pane->worker.WaitUntilIdle(10000));
    pane.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(*calls, 0);

    // The owner destroyed while the worker is inside a look-up: the destruction waits for
    // that module, then the worker ends without a result and lets go of the module.
    pane = std::make_unique<TPane>(calls);
    module->Close();
    // The module is listed twice so that the request still has work left when the gate opens.
    pane->Ask({module, module}, "b");
    ASSERT_TRUE(module->WaitFor("b"));
    // Destroying the pane blocks this thread until the worker is out of the look-up, so another
    // thread has to open the gate. The delay gives the destruction time to begin first, and the
    // captured copy keeps the module alive for the call.
    std::thread opener([keep = module] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        keep->Open();
    });
    // Gives up the test's own reference, since otherwise the module could not expire at the end.
    module.reset();
    pane.reset();
    // The opener holds a reference too, so it must have ended before the module is checked.
    opener.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(*calls, 0);
    EXPECT_TRUE(held.expired()) << "the worker let go of the modules it read";
}

// Here the worker outlives the receiver, so the result is dropped because the receiver is gone and
// not because the worker stopped.
TEST(MarkModulesTest, AResultForADestroyedReceiverIsDropped)
{
    const auto module = std::make_shared<TFakeModule>(mkDictionary, false);
    module->exactWords = {"a"};
    TMarkModulesThread worker;
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    worker.Request({module}, "a", {}, false, receiver.get(), [&calls](const TModuleMarks&) { ++calls; });
    ASSERT_TRUE(worker.WaitUntilIdle(10000));
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // The same worker delivers to a receiver that still exists, so the dropped result above did
    // not come from a worker that had given up.
    QObject living;
    worker.Request({module}, "a", {}, false, &living, [&calls](const TModuleMarks& m) {
        ++calls;
        EXPECT_EQ(m.MarkOf(m.Modules[0].get()), msExact);
    });
    ASSERT_TRUE(worker.WaitUntilIdle(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    // The count stays at 1 after this, as the request that follows is ignored.
    worker.Stop();
    worker.Request({module}, "a", {}, false, &living, [&calls](const TModuleMarks&) { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "a stopped worker takes no requests";
}

} // namespace
