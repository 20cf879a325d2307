// Topics routed to a study pane: taken as the link options allow, with the user's consent
// when they would refuse, never for a module the pane has no tab for; search hits marked in
// the topic, stepped through in reading order (table cells before what follows the table)
// and cleared again.
#include <QApplication>
#include <QTest>
#include "BookFollowFixtures.h"
#include "ISearchWordMarker.h"
#include "CoreFakes.h"
#include "IDockGuide.h"
#include "RvDocument.h"
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvMessageBox.h"

using namespace FollowTest;

namespace {

struct TPane {
    QWidget window;
    TfmBookView* pane = new TfmBookView(&window);

    explicit TPane(const TModules& modules)
    {
        Samples();
        pane->SetModules(modules);
        window.resize(700, 500);
        pane->resize(700, 500);
        window.show();
        QApplication::processEvents();
    }
    QString Subject() const { return pane->Module ? pane->Module->GetTopicSubject(pane->TopicId) : QString(); }
};

// Answers the pane's question and counts it; the default answering hook comes back after.
class TAnswer {
public:
    // shaded: whether the pane is shaded while a question is open (none: not looked at).
    explicit TAnswer(int answer, std::function<bool()> shaded = {})
    {
        ZvTest::AnswerBoxes([this, answer, shaded](const TMessageBoxRequest& r) {
            questions << r.text;
            if (shaded && !shaded())
                ++unshaded;
            return answer;
        });
    }
    ~TAnswer()
    {
        ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return int(IDOK); });
    }
    QStringList questions;
    int unshaded = 0;
};

// Where the dock guide lies: the widget it shades, null while hidden.
struct TFakeGuide final : IDockGuide {
    QWidget* over = nullptr;
    void ShowOverPane(QWidget* pane) override { over = pane; }
    void ShowDropTarget(TMultiDock*, int) override {}
    void HideGuide() override { over = nullptr; }
};

int32_t Love()
{
    bool fuzzy = false;
    return Samples().naves->FindTopicByWord(QStringLiteral("love"), fuzzy);
}

TEST(BookViewRoute, TakenAsTheLinkOptionsAllow)
{
    const struct {
        const char* name;
        bool linkDct;
        bool tabForModule;
        bool showingIt;  // the pane already shows the module
        bool mayAsk, force;
        int answer;  // 0: no question expected
        bool taken;
    } cases[] = {
        {"linked, showing the module", true, true, true, false, false, 0, true},
        {"linked, showing another module, not forced", true, true, false, false, false, 0, false},
        {"linked and forced: the tab switches", true, true, false, false, true, 0, true},
        {"not linked, not forced", false, true, true, true, false, 0, false},
        {"not linked, forced, the user agrees", false, true, false, true, true, IDYES, true},
        {"not linked, forced, the user refuses", false, true, false, true, true, IDNO, false},
        {"not linked, forced without asking", false, true, false, false, true, 0, true},
        {"forced, but no tab for the module", false, false, false, true, true, 0, false},
    };
    // The question speaks of "the shaded book view": the pane's panel is shaded while it is open.
    TFakeGuide guide;
    ZvTest::Provide<IDockGuide>(&guide);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TModules tabs{Samples().mhcc};
        if (c.tabForModule)
            tabs.push_back(Samples().naves);
        TPane p(tabs);
        p.pane->SelectTab(c.showingIt ? Samples().naves.get() : Samples().mhcc.get());
        const TModulePtr before = p.pane->Module;
        p.pane->cmdLinkDct->setChecked(c.linkDct);
        TAnswer answer(c.answer ? c.answer : IDNO, [&] { return guide.over == &p.window; });
        const bool taken = p.pane->TryShowTopic(Samples().naves, Love(), c.mayAsk, c.force);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(answer.questions.size(), c.answer ? 1 : 0);
        EXPECT_EQ(answer.unshaded, 0) << "asked with the pane shaded";
        EXPECT_EQ(guide.over, nullptr) << "the shade goes with the question";
        if (c.taken) {
            EXPECT_EQ(p.Subject(), QStringLiteral("LOVE"));
            EXPECT_EQ(p.pane->DictionaryWord, QStringLiteral("LOVE"));
        } else {
            EXPECT_EQ(p.pane->Module, before) << "nothing changes";
        }
        if (c.answer == IDYES) {
            EXPECT_TRUE(p.pane->cmdLinkDct->isChecked() && p.pane->cmdLinkAction->isChecked());
        }
    }
}

// Marks every text item holding the word as one hit (the search library splits items at
// the hits; for stepping through marks the whole item will do).
int MarkItems(RvPart& part, const QString& word)
{
    int n = 0;
    for (RvItem& item : part.Items) {
        if (item.table) {
            for (int r = 0; r < item.table->RowCount(); ++r)
                for (int c = 0; c < item.table->ColCount(); ++c)
                    if (RvCell* cell = item.table->Cell(r, c))
                        n += MarkItems(cell->Part, word);
        } else if (item.IsText() && item.text.contains(word, Qt::CaseInsensitive)) {
            item.tag = item.tag.isEmpty() ? QByteArray("_MARKSEARCH_") : item.tag + "|_MARKSEARCH_";
            ++n;
        }
    }
    return n;
}

TEST(BookViewRoute, SearchWordsMarkedSteppedThroughAndCleared)
{
    struct TItemMarker final : ISearchWordMarker {
        int MarkWord(RvReader& reader, const QString& word, bool, bool) override
        {
            return MarkItems(reader.Document().Main(), word);
        }
    } marker;
    ZvTest::Provide<ISearchWordMarker>(&marker);
    TPane p({Samples().naves});
    TTopicSearchWords search{{QStringLiteral("love")}, true, true};
    ASSERT_TRUE(p.pane->TryShowTopic(Samples().naves, Love(), false, true, &search));
    EXPECT_TRUE(p.pane->reader->HasSelection()) << "the first hit is selected";
    EXPECT_TRUE(p.pane->reader->SelectedText().contains(QStringLiteral("love"), Qt::CaseInsensitive));
    p.pane->ClearSearchMarks();
    EXPECT_FALSE(p.pane->NavSearchMatch(true)) << "no marks left";
}

TEST(BookViewRoute, HitsInReadingOrderTableCellsFirst)
{
    TPane p({Samples().naves});
    RvReader& reader = *p.pane->reader;
    reader.Clear();
    RvPart& main = reader.Document().Main();
    main.AddText(QStringLiteral("start"), 0);
    auto table = std::make_unique<RvTable>(1, 2);
    table->Cell(0, 1)->Part.AddText(QStringLiteral("cell hit"), 0, 0, "_MARKSEARCH_");
    main.AddTable(std::move(table));
    main.AddText(QStringLiteral("after hit"), 0, 0, "x|_MARKSEARCH_");
    reader.Format();

    const struct {
        const char* name;
        bool forward;
        const char* selected;
    } steps[] = {
        {"from the start: the cell's hit before the one after the table", true, "cell hit"},
        {"next", true, "after hit"},
        {"round again from the end", true, "cell hit"},
        {"back: round to the last", false, "after hit"},
    };
    reader.SetCaret(RvHit{&main, 0, 0});
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(p.pane->NavSearchMatch(s.forward));
        EXPECT_EQ(reader.SelectedText(), QString::fromUtf8(s.selected));
    }

    p.pane->ClearSearchMarks();
    EXPECT_EQ(main.Item(2).tag, QByteArray("x")) << "the link tag before the mark stays";
    EXPECT_TRUE(main.Item(1).table->Cell(0, 1)->Part.Item(0).tag.isEmpty());
}

} // namespace
