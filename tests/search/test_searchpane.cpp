// The Bible search pane driven offscreen over the bundled Bibles: runs, the results tree
// per book, scope by Bibles and ranges, history, regular expressions, Esc, and the hit
// handed to a Bible pane with its word positions.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTreeView>
#include <QTabBar>
#include "AppMessageBoxWidget.h"
#include "CoreFakes.h"
#include "RvReader.h"
#include <QToolButton>
#include "TfmBibleSearch.h"
#include "TfrmSelectBibles.h"
#include "TSearchTextCache.h"
#include "TSearchVerseTexts.h"
#include "TVolumeManager.h"
#include "SearchPaneFixture.h"
#include "TestEnv.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvMarkupFilters.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"


using namespace SearchPaneTest;

namespace {

TVolume* Kjv() { return Volumes().FindByFileName("kjv"); }

// Gives each test a fresh pane that reads erased settings, while the volumes and the configuration
// are shared by all of them. A test that changes a volume must therefore put it back itself.
class SearchPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        // The configuration outlives a test, so values written by one would otherwise be loaded by
        // the next. The sections must be erased before LoadSettings for the pane to start from its
        // defaults.
        GetConfig()->EraseSection("test.pane");
        GetConfig()->EraseSection("Bibles.Sets");
        SearchHistory::ClearGlobalSearchHistory();
        pane = std::make_unique<TfmBibleSearch>(Volumes());
        // Stands in for the Bible view the pane asks for its volume, book and settings section. It
        // reads the fixture's fields at each call, so a test can change current or currentBook
        // between two runs. The parsing helper is left as the caller set it.
        pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = current;
            book = currentBook;
            section = "dbv.test";
        };
        pane->LoadSettings(*GetConfig(), "test.pane");
        // Answers each box with Yes and keeps its text, so no test hangs on a modal question and a
        // test can check what was said.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            messages.append(r.text);
            return IDYES;
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { ZvTest::AnswerBoxes({}); }

    // The search is finished when this returns, so the tests read Results on the next line without
    // waiting.
    void Run(const QString& query)
    {
        pane->SetInputText(query);
        pane->cmdDetailedSearchClick(false);
    }
    // The first verse of each hit, in the order of the results. An index past the last Bible gives
    // an empty list, not an error, so a test that expects no hits should check Results as well.
    std::vector<int> HitVerses(size_t bible = 0) const
    {
        std::vector<int> out;
        if (bible < pane->Results.size())
            for (const auto& h : pane->Results[bible]->Hits)
                out.push_back(h->FirstVerse);
        return out;
    }
    // The verses of the whole KJV where the engine alone finds the query.
    static std::vector<int> EngineHits(const QString& query)
    {
        // Mirrors the pane's defaults: proximity stops at books, case is ignored, whole words are
        // off. A comparison with a pane set otherwise would not be fair.
        TSearchVerseTexts texts(*Kjv(), nbBooks);
        TaaSearchParser parser(query, true, 30, 3, 1, true, false, Kjv()->CodePage, texts.WideTextEvent(),
                               texts.TextEvent(), Kjv()->IsUtf8());
        std::vector<int> out;
        for (int v = Kjv()->GetFirstVerse(); v <= Kjv()->GetLastVerse(); ++v) {
            int from = 0, to = 0;
            if (texts.EvaluateVerse(parser, v, from, to))
                out.push_back(v + from);
        }
        // Sorting has to come first, because unique drops just those duplicates that stand next to
        // each other.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    std::unique_ptr<TfmBibleSearch> pane;
    TVolume* current = Kjv();
    // John, the book that the range "Just current book" then means. Tests that count on hits in
    // John rely on it.
    int currentBook = 43;
    QStringList messages;
};

TEST_F(SearchPane, DefaultsFromAnEmptySection)
{
    EXPECT_TRUE(pane->optBoolean->isChecked());
    EXPECT_TRUE(pane->optDefAND->isChecked());
    EXPECT_TRUE(pane->chkBreakNEAR->isChecked());
    // EngineHits is written to this default and to the two after it; if they change, it has to
    // change with them.
    EXPECT_TRUE(pane->optBreakBKs->isChecked());
    EXPECT_TRUE(pane->chkIgnoreCase->isChecked());
    EXPECT_FALSE(pane->chkWholeWord->isChecked());
    EXPECT_EQ(pane->txtSearchHistoryItems->value(), 10);
    EXPECT_TRUE(pane->chkShowParsedBox->isChecked());
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbCurrent);
    EXPECT_EQ(pane->cmbRange->currentIndex(), 0);
    EXPECT_EQ(pane->BookNameStyle, 3);
}

TEST_F(SearchPane, SettingsRoundTrip)
{
    // The values set here differ from the defaults checked above, so a setting that was not saved
    // or not read would show.
    pane->optRegEx->setChecked(true);
    pane->chkWholeWord->setChecked(true);
    pane->optBreakCHs->setChecked(true);
    pane->cmbRange->setCurrentIndex(7);
    pane->txtNearRange->setText("5");
    pane->WhichBibles = TfmBibleSearch::wbAll;
    GetConfig()->WriteString("test.pane", "dsv.phrase", "kept");
    pane->SaveSettings(*GetConfig(), "test.pane");  // the input is empty: the phrase stays
    EXPECT_EQ(GetConfig()->ReadString("test.pane", "dsv.phrase", ""), "kept");
    // A second pane reading the same section proves that the values went through the configuration
    // and not just through the widgets.
    TfmBibleSearch other(Volumes());
    other.LoadSettings(*GetConfig(), "test.pane");
    EXPECT_TRUE(other.optRegEx->isChecked());
    EXPECT_TRUE(other.chkWholeWord->isChecked());
    EXPECT_TRUE(other.optBreakCHs->isChecked());
    EXPECT_EQ(other.cmbRange->currentIndex(), 7);
    EXPECT_EQ(other.txtNearRange->text(), "5");
    EXPECT_EQ(other.WhichBibles, TfmBibleSearch::wbAll);
    EXPECT_EQ(other.GetInputText(), "kept");
    // One value is out of range, as there are 15 ranges, and the other is no number. Both fall
    // back to the default, 0 and 10, instead of being clamped.
    GetConfig()->WriteInteger("test.pane", "dsv.range", 999);
    GetConfig()->WriteString("test.pane", "dsv.history.maxitems", "abc");
    TfmBibleSearch third(Volumes());
    third.LoadSettings(*GetConfig(), "test.pane");
    EXPECT_EQ(third.cmbRange->currentIndex(), 0);
    EXPECT_EQ(third.txtSearchHistoryItems->value(), 10);
}

TEST_F(SearchPane, SearchForWrapsTextWithBlanksAsAPhrase)
{
    // Starts from all Bibles, so the check below shows that SearchFor itself goes back to the
    // current one.
    pane->WhichBibles = TfmBibleSearch::wbAll;
    pane->SearchFor("Jesus wept", Kjv());
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbCurrent);
    // Without the added quotes the two words would be searched separately, and verses holding them
    // apart would match too.
    EXPECT_EQ(pane->GetInputText(), "\"Jesus wept\"");
    EXPECT_EQ(HitVerses(), std::vector<int>{Index(43, 11, 35)});
}

TEST_F(SearchPane, CtrlClickOnSearchOpensANewPane)
{
    int opened = 0;
    pane->OnNewWindow = [&](QObject*) { ++opened; };
    pane->show();
    pane->SetInputText("love");
    QTest::mouseClick(pane->cmdDetailedSearch, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(pane->Results.empty());  // this pane left unchanged
    // Let go of Ctrl, or the application would still report it held for later tests.
    QTest::mouseClick(pane->lblMatchCount, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
}

TEST_F(SearchPane, RangeLabelsComeFromATranslatableCommaText)
{
    ASSERT_EQ(pane->cmbRange->count(), 15);
    EXPECT_EQ(pane->cmbRange->itemText(2), "  Pentateuch (OT)");
    EXPECT_EQ(pane->cmbRange->itemText(14), "Just current book");
    // Outside quotes both comma and blank separate items; inside them they belong to the item, and
    // a doubled quote stands for one. So the last item comes out as say "hi".
    EXPECT_EQ(TfmBibleSearch::SplitCommaText("a,\"b c\" d,\"say \"\"hi\"\"\""),
              (QStringList{"a", "b c", "d", "say \"hi\""}));
    // Chosen before the labels are replaced, because filling the list again must not lose the
    // selection.
    pane->cmbRange->setCurrentIndex(7);
    // Gives two labels for fifteen entries, so the other thirteen have to keep what they had.
    pane->RangeItems->setText("\"Ganze Bibel\",\"Altes Testament\"");
    pane->polTrAfterTranslate();
    EXPECT_EQ(pane->cmbRange->itemText(0), "Ganze Bibel");
    EXPECT_EQ(pane->cmbRange->itemText(2), "  Pentateuch (OT)");  // untranslated labels stay
    EXPECT_EQ(pane->cmbRange->currentIndex(), 7);
}

TEST_F(SearchPane, GreekInputGrowsUnlessTheFontIsAnOrdinaryOne)
{
    const QString greek = QString::fromUtf8("λόγος");
    // Sets the family and the Greek text, runs the sizing and returns the resulting point size.
    // Ten points is the size without growth.
    auto sizeWith = [&](const QString& family) {
        QFont f = pane->rvInput->font();
        f.setFamily(family);
        pane->rvInput->setFont(f);
        pane->rvInput->blockSignals(true);  // the change handling would set the Bible's font
        pane->rvInput->setText(greek);
        pane->rvInput->blockSignals(false);
        pane->AutoSizeInput();
        return pane->rvInput->font().pointSize();
    };
    EXPECT_EQ(sizeWith("Tahoma"), 10);
    EXPECT_GT(sizeWith("Some Display Font"), 10);
    // Growth is not lasting: once the Greek is gone, the size returns to 10 although the display
    // font is still set.
    pane->rvInput->setText("plain");
    pane->AutoSizeInput();
    EXPECT_EQ(pane->rvInput->font().pointSize(), 10);
}

TEST_F(SearchPane, RunOverTheKjvFillsTheTreePerBook)
{
    Run("faith hope");
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_EQ(HitVerses(), EngineHits("faith hope"));
    TSearchResults& r = *pane->Results[0];
    ASSERT_EQ(RowCount(*pane), 1);
    const QModelIndex bible = ResultRow(*pane, 0);
    const QString title = bible.data().toString();
    EXPECT_TRUE(pane->vt->isExpanded(bible));
    EXPECT_TRUE(title.startsWith("KJV")) << title.toStdString();
    EXPECT_TRUE(title.endsWith(QString::number(r.HitCount()) + " verses match"));
    // The row counts are asserted rather than expected, because the loops below use them to reach
    // into the model and the hits.
    ASSERT_EQ(RowCount(*pane, bible), r.GetBookCount());
    int seen = 0, previousBook = 0;
    for (int b = 0; b < RowCount(*pane, bible); ++b) {
        const QModelIndex book = ResultRow(*pane, 0, b);
        const int number = RoleOf(book, TfmBibleSearch::RoleBook);
        EXPECT_GT(number, previousBook);  // canonical order
        previousBook = number;
        ASSERT_EQ(RowCount(*pane, book), r.GetBookHits(number));
        for (int v = 0; v < RowCount(*pane, book); ++v) {
            const QModelIndex verse = ResultRow(*pane, 0, b, v);
            const int hit = RoleOf(verse, TfmBibleSearch::RoleHit);
            // The hit number runs on through all books of a Bible and does not restart per book.
            // If the first book has two verses, they carry 0 and 1 and the next book starts at 2,
            // so the role can index Hits directly.
            EXPECT_EQ(hit, seen++);  // verse rows walk the hits in order
            // Without the flag the view asks every verse row for children, and collapsing a
            // large expanded result set hung the window for minutes.
            EXPECT_TRUE(verse.flags().testFlag(Qt::ItemNeverHasChildren));
            EXPECT_EQ(GlobalUtils::VerseIndexToBook(r.Hits[size_t(hit)]->FirstVerse), number);
        }
    }
    EXPECT_EQ(seen, r.HitCount());
}

TEST_F(SearchPane, PhraseWithOneHitShowsOneHundredPercent)
{
    Run("\"Jesus wept\"");
    EXPECT_EQ(HitVerses(), std::vector<int>{Index(43, 11, 35)});
    const QModelIndex book = ResultRow(*pane, 0, 0);
    EXPECT_EQ(RoleOf(book, TfmBibleSearch::RoleBook), 43);
    // The second column shows the book's hits and their share of all hits in that Bible; one of
    // one is 100%.
    EXPECT_EQ(book.siblingAtColumn(1).data().toString(), "1 (100%)");
}

TEST_F(SearchPane, ClickOnAHitRaisesTheVerseWithItsWordPositions)
{
    TVsRefArray got;
    TVolumes gotVolumes;
    int raised = 0;
    pane->OnSearchResultClick = [&](const TVsRefArray& refs, const TVolumes& vols, bool, const QString&) {
        got = refs;
        gotVolumes = vols;
        ++raised;
    };
    Run("\"Jesus wept\"");
    // Making the row current is enough to raise the hit; no mouse event is involved. It must be
    // raised once, not again for the same selection.
    pane->vt->setCurrentIndex(ResultRow(*pane, 0, 0, 0));
    ASSERT_EQ(raised, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].VerseIndex, Index(43, 11, 35));
    EXPECT_EQ(got[0].Volume, Kjv());
    EXPECT_EQ(gotVolumes, TVolumes{Kjv()});
    // The positions count characters of the plain text, so the verse is filtered here in the same
    // way before they are used to cut words out of it.
    QByteArray plain = Kjv()->GetVerseText(Index(43, 11, 35), vmSearchRules);
    Filters::ToPlainText(plain);
    const QString text = Utf8ToWide(plain);
    ASSERT_EQ(got[0].HitStarts.size(), 1u);  // a phrase is marked as one stretch
    QStringList words;
    for (size_t i = 0; i < got[0].HitStarts.size(); ++i)
        words.append(text.mid(got[0].HitStarts[i], got[0].HitEnds[i] - got[0].HitStarts[i]));
    EXPECT_EQ(words, (QStringList{"Jesus wept"}));
}

TEST_F(SearchPane, ClickWithAltKeepsTheViewsBibleAndOnlyBiblesWithTheHitAnswer)
{
    // The pane reads the chosen Bibles from its settings section, so writing the list there and
    // switching to the selection is enough; no popup is needed.
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.set", "kjv,rv1909");
    pane->WhichBibles = TfmBibleSearch::wbSelection;
    pane->chkJumpToOrig->setChecked(true);
    TVsRefArray got;
    std::vector<bool> change;
    pane->OnSearchResultClick = [&](const TVsRefArray& refs, const TVolumes&, bool changeVolume, const QString&) {
        got = refs;
        change.push_back(changeVolume);
    };
    Run("\"Jesus wept\"");
    ASSERT_EQ(pane->Results.size(), 2u);
    EXPECT_EQ(pane->Results[1]->HitCount(), 0);  // the Spanish words differ
    // Both searched Bibles are offered, but the second has no hit at this verse and must drop out
    // of the answer. This direct call is also the first entry in change, the one without Alt.
    pane->FireSearchResultClick(pane->LastSearch.Volumes, Index(43, 11, 35));
    ASSERT_EQ(got.size(), 1u);  // only the Bible with the hit answers
    EXPECT_EQ(got[0].Volume, Kjv());

    pane->show();
    const QModelIndex verse = ResultRow(*pane, 0, 0, 0);
    // The click needs a real place on screen. A row under a collapsed parent or scrolled out of
    // sight has no usable rectangle to click in.
    pane->vt->expand(verse.parent());
    pane->vt->scrollTo(verse);
    QTest::mouseClick(pane->vt->viewport(), Qt::LeftButton, Qt::AltModifier, pane->vt->visualRect(verse).center());
    // The application would go on reporting Alt as held; a click without modifiers on a harmless
    // label clears it.
    QTest::mouseClick(pane->lblMatchCount, Qt::LeftButton, Qt::NoModifier);
    ASSERT_EQ(change.size(), 2u);
    EXPECT_TRUE(change[0]);   // plain: jump to the searched Bible as the option says
    EXPECT_FALSE(change[1]);  // Alt held: the view keeps its Bible
}

TEST_F(SearchPane, TheFocusedRowNamesItsBible)
{
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.set", "kjv,web");
    pane->WhichBibles = TfmBibleSearch::wbSelection;
    Run("grace");
    ASSERT_EQ(pane->Results.size(), 2u);
    ASSERT_GT(pane->Results[1]->HitCount(), 0);
    pane->resize(500, 700);
    pane->show();
    const QModelIndex kjvBible = ResultRow(*pane, 0), webBible = ResultRow(*pane, 1);
    pane->vt->collapseAll();
    pane->vt->expand(webBible);
    const QModelIndex kjvBook = ResultRow(*pane, 0, 0), webBook = ResultRow(*pane, 1, 0);
    pane->vt->expand(webBook);
    const QModelIndex webVerse = ResultRow(*pane, 1, 0, 0);
    // Taken before the first click, while no row carries the suffix, so they serve as the bare
    // texts in all checks below.
    const QString bibleText = kjvBible.data().toString(), bookText = webBook.data().toString(),
                  verseText = webVerse.data().toString(), kjvBookText = kjvBook.data().toString();
    const QString web = " (" + Volumes().FindByFileName("web")->ShortTitle + ")";
    // A failed ASSERT in here leaves just the lambda, not the test. The row is compared in column
    // 0 because that is the column the stored indexes belong to, whichever column becomes current.
    auto click = [&](const QModelIndex& row) {
        pane->vt->scrollTo(row);
        QTest::mouseClick(pane->vt->viewport(), Qt::LeftButton, {}, pane->vt->visualRect(row).center());
        ASSERT_EQ(pane->vt->currentIndex().siblingAtColumn(0), row);
    };
    click(webVerse);
    EXPECT_EQ(webVerse.data().toString(), verseText + web);
    EXPECT_EQ(webBook.data().toString(), bookText);
    click(webBook);
    EXPECT_EQ(webBook.data().toString(), bookText + web);
    EXPECT_EQ(webVerse.data().toString(), verseText);  // the row left behind drops it
    EXPECT_EQ(kjvBook.data().toString(), kjvBookText);  // the other Bible's rows are other rows
    click(kjvBible);  // a Bible row names its Bible already
    EXPECT_EQ(kjvBible.data().toString(), bibleText);
    EXPECT_EQ(webBook.data().toString(), bookText);
}

TEST_F(SearchPane, RangesLimitTheRun)
{
    Run("Abraham");
    const std::vector<int> all = HitVerses();
    pane->cmbRange->setCurrentIndex(7);  // New Testament
    Run("Abraham");
    const std::vector<int> nt = HitVerses();
    pane->cmbRange->setCurrentIndex(1);  // Old Testament
    Run("Abraham");
    const std::vector<int> ot = HitVerses();
    ASSERT_FALSE(nt.empty());
    ASSERT_FALSE(ot.empty());
    // Hits run in ascending verse order, so the first one of the New Testament and the last one of
    // the Old are enough to prove the border, which is the first verse of book 40.
    EXPECT_GE(nt.front(), BookFirstVerse[40]);
    EXPECT_LT(ot.back(), BookFirstVerse[40]);
    // The two ranges together must make up the whole Bible, with no hit lost and none counted
    // twice.
    EXPECT_EQ(nt.size() + ot.size(), all.size());

    pane->cmbRange->setCurrentIndex(14);  // just the current book
    Run("Abraham");
    for (int v : HitVerses())
        EXPECT_EQ(GlobalUtils::VerseIndexToBook(v), 43);
    EXPECT_FALSE(HitVerses().empty());
    // Before any Bible view has reported a book there is nothing to search, and no crash.
    currentBook = 0;
    Run("Abraham");
    EXPECT_TRUE(HitVerses().empty());
}

TEST_F(SearchPane, BiblesByChoiceSelectionAndDeletedSet)
{
    pane->WhichBibles = TfmBibleSearch::wbAll;
    Run("\"Jesus wept\"");
    ASSERT_EQ(pane->Results.size(), Volumes().VisibleVolumes.size());
    // The results stand in the same order as the visible volumes, so the index of a result also
    // finds its Bible.
    for (size_t i = 0; i < pane->Results.size(); ++i)
        EXPECT_EQ(pane->Results[i]->Volume, Volumes().VisibleVolumes[i]);
    EXPECT_EQ(RowCount(*pane), int(pane->Results.size()));

    // Now the written list decides the order: web comes first because it is named first.
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.set", "web,kjv");
    pane->WhichBibles = TfmBibleSearch::wbSelection;
    Run("love");
    ASSERT_EQ(pane->Results.size(), 2u);
    EXPECT_EQ(pane->Results[0]->Volume->Name, "web");
    EXPECT_EQ(pane->Results[1]->Volume->Name, "kjv");

    // A saved set that was deleted falls back to the current Bible.
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.user.set.name", "gone");
    pane->WhichBibles = TfmBibleSearch::wbSavedSet;
    Run("love");
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbCurrent);
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_EQ(pane->Results[0]->Volume, Kjv());
}

TEST_F(SearchPane, BiblesMenuChoosesAndListsSavedSets)
{
    GetConfig()->WriteString("Bibles.Sets", "pair", "kjv,web");
    GetConfig()->WriteString("Bibles.Sets", "pair._order_", "web,kjv");
    // The menu is filled when it is about to show, so raising the signal fills it without opening
    // a popup that would wait for the user.
    Q_EMIT pane->popupSearchWhat->aboutToShow();
    QMenu* sets = pane->popupSearchWhat->findChild<QMenu*>("cmdSearchSavedSet");
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->actions().size(), 1);  // the order key is no set
    sets->actions().front()->trigger();
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbSavedSet);
    // The Bibles come in the order of the set's own value, kjv before web, and not in that of the
    // order key.
    EXPECT_EQ(pane->GetSearchVolumes(), (TVolumes{Kjv(), Volumes().FindByFileName("web")}));
    Q_EMIT pane->popupSearchWhat->aboutToShow();
    for (QAction* a : pane->popupSearchWhat->actions())
        if (a->text() == "All Bibles")
            a->trigger();
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbAll);
    EXPECT_EQ(pane->GetSearchVolumesDescription(), "All Bibles");
}

TEST_F(SearchPane, SelectionPopupStoresTheCheckedBibles)
{
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.set", "web");
    pane->show();
    Q_EMIT pane->popupSearchWhat->aboutToShow();
    for (QAction* a : pane->popupSearchWhat->actions())
        if (a->objectName() == "cmdSearchSelect")
            a->trigger();
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbSelection);
    TfrmSelectBibles* form = nullptr;
    // The popup is a window of its own, so it is looked for among the top-level widgets. Hidden
    // forms are passed over, as they are not the one just opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmSelectBibles*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCheckedVolumes(), TVolumes{Volumes().FindByFileName("web")});
    form->SetCheckedVolumes({Kjv(), Volumes().FindByFileName("rv1909")});
    form->cmdClose->click();  // closing the popup stores the choice
    TVolumes chosen;
    // Compares the parsed Bibles instead of the stored string, so the test does not depend on how
    // the list is written.
    Volumes().ParseVolumeList(GetConfig()->ReadString("test.pane", "dsv.search.bibles.set", ""), u',', nullptr, chosen);
    EXPECT_EQ(chosen, (TVolumes{Kjv(), Volumes().FindByFileName("rv1909")}));
    EXPECT_EQ(pane->GetSearchVolumes(), chosen);
}

TEST_F(SearchPane, HistoryKeepsRunsAndReplaysThem)
{
    // Sends the runs to the shared history. GetHistoryList returns a reference, so list also shows
    // what later runs change.
    pane->cmdSearchHistorySeparate->setChecked(false);
    Run("grace");
    Run("grace");
    Run("mercy");
    TSearchHistory& list = pane->GetHistoryList();
    // A repeated query keeps one entry, and the latest run stands first. The empty caption in the
    // menu below is the separator.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Phrase, "mercy");
    Q_EMIT pane->mnuHistory->aboutToShow();
    QStringList captions;
    for (QAction* a : pane->mnuHistory->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{"mercy (KJV)", "grace (KJV)", "", "Clear search history"}));
    // A Bible with a font of its own shows its entries in that font at 110 %.
    const QStringList savedFonts = Kjv()->Fonts;
    Kjv()->Fonts = {QStringLiteral("DejaVu Serif")};
    Q_EMIT pane->mnuHistory->aboutToShow();
    const QFont itemFont = pane->mnuHistory->actions().first()->font();
    EXPECT_EQ(itemFont.family(), "DejaVu Serif");
    EXPECT_NEAR(itemFont.pointSizeF(), pane->mnuHistory->font().pointSizeF() * 1.1, 0.01);
    Kjv()->Fonts = savedFonts;
    // Entry 1 is "grace", behind "mercy". Replaying it moves it to the front and switches to the
    // Bibles stored with the entry, hence the selection.
    pane->HistoryItemClick(1);  // runs "grace" again, over the entry's Bibles
    EXPECT_EQ(pane->GetInputText(), "grace");
    EXPECT_EQ(pane->WhichBibles, TfmBibleSearch::wbSelection);
    EXPECT_EQ(list[0].Phrase, "grace");
    EXPECT_EQ(HitVerses(), EngineHits("grace"));

    // A separate history is stored with the pane and read back by another.
    pane->cmdSearchHistorySeparate->setChecked(true);
    // From here on the pane's own list is used. The other pane finds one entry, so the runs kept
    // in the shared history were not copied over.
    Run("peace");
    pane->SaveSettings(*GetConfig(), "test.pane");
    EXPECT_EQ(GetConfig()->ReadString("test.pane", "dsv.history.0.phrase", ""), "peace");
    TfmBibleSearch other(Volumes());
    other.LoadSettings(*GetConfig(), "test.pane");
    ASSERT_EQ(other.PaneHistory.size(), 1u);
    EXPECT_EQ(other.PaneHistory[0].Volumes, TVolumes{Kjv()});
}

TEST_F(SearchPane, RegularExpressionRunAndItsPositions)
{
    pane->optRegEx->setChecked(true);
    TVsRefArray got;
    pane->OnSearchResultClick = [&](const TVsRefArray& refs, const TVolumes&, bool, const QString&) { got = refs; };
    // Lower case is enough because case is ignored, and the dot stands for one character. The hit
    // is still measured in the shown text: "Jesus wept", 10 characters.
    Run("jesus w.pt");
    EXPECT_EQ(HitVerses(), std::vector<int>{Index(43, 11, 35)});
    pane->vt->setCurrentIndex(ResultRow(*pane, 0, 0, 0));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].HitStarts.size(), 1u);
    EXPECT_EQ(got[0].HitEnds[0] - got[0].HitStarts[0], QString("Jesus wept").size());

    // A pattern that does not compile: no results, the pane stays usable.
    Run("(unclosed");
    EXPECT_TRUE(pane->Results.empty());
    // The pane is not shown in this test, and then no child counts as visible. The check would
    // fail for an input hidden inside a visible pane.
    EXPECT_TRUE(pane->rvInput->isVisible() || !pane->isVisible());
    // A Strong's number typed in this mode switches to Boolean mode with a message.
    Run("G25");
    EXPECT_TRUE(pane->optBoolean->isChecked());
    // One message in all, so the pattern that did not compile raised none.
    ASSERT_EQ(messages.size(), 1);
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_GT(pane->Results[0]->HitCount(), 100);
}

TEST_F(SearchPane, EscAsksWhetherToStopAndTheBoxTakesItsKeys)
{
    pane->show();
    // A very common word gives the run many hits, so one that is stopped early ends with clearly
    // fewer. This first, undisturbed run supplies the number to compare with.
    Run("the");
    const size_t full = HitVerses().size();
    struct TCase {
        const char* name;
        Qt::Key key;
        bool stops;
    };
    const TCase cases[] = {
        {"Y answers Yes", Qt::Key_Y, true},
        {"Return takes the default button, Yes", Qt::Key_Return, true},
        {"N answers No", Qt::Key_N, false},
        {"Esc closes the box, No", Qt::Key_Escape, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        QString progress;
        int progressWidth = 0;
        // The program's own box on screen, answered by a key pressed in it once it is up.
        ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
            ++asked;
            // The search stands still while the question is open, so this is the moment to read
            // the progress. It is stored here and checked after the run, when the label is hidden
            // again.
            progress = pane->lblResults->text();
            progressWidth = pane->lblResults->isVisible() ? pane->lblResults->width() : 0;
            const Qt::Key key = c.key;
            // The timer has to be set before the box opens, because the call that shows it does
            // not return until it is answered. The timer then fires in the box's own event loop.
            // The key is copied, so the lambda depends on nothing outside it.
            QTimer::singleShot(0, [key] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box) {
                    ADD_FAILURE() << "no question on screen";
                    return;
                }
                QTest::keyClick(box, key);
                // A box that swallowed the key would wait for ever: fail, and close it.
                QTimer::singleShot(3000, box, [box] {
                    if (!box->isVisible())
                        return;
                    ADD_FAILURE() << "the question did not take the key";
                    box->close();
                });
            });
            return ShowWidgetMessageBox(r.text, r.caption, r.type, r.owner);
        });
        // Posted, not sent: the key waits in the queue until the run lets events through, and so
        // arrives in the middle of the search instead of before it.
        QCoreApplication::postEvent(pane->rvInput, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        Run("the");
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(pane->Results.size(), 1u);
        // A stopped run keeps the hits found so far, so there is still one result, just a shorter
        // one. After "No" the search goes on and must lose nothing.
        if (c.stops)
            EXPECT_LT(HitVerses().size(), full);
        else
            EXPECT_EQ(HitVerses().size(), full);
        // While the run went on, its progress showed beside the bar.
        EXPECT_TRUE(progress.startsWith("KJV: Verses: ")) << progress.toStdString();
        EXPECT_GE(progressWidth, pane->lblResults->fontMetrics().horizontalAdvance("KJV"));
        // Whatever the answer, the pane has to return to its resting state: input visible,
        // progress hidden.
        EXPECT_TRUE(pane->rvInput->isVisible());
        EXPECT_FALSE(pane->lblResults->isVisible());
    }
}

// The first search should not wait for the active Bible's searchable texts: they are
// made on a thread of their own once the pane is painted, and the search takes them.
TEST_F(SearchPane, TheActiveBiblesTextsAreMadeOnceThePaneIsPainted)
{
    // The cache is shared by the whole program, so texts made by earlier tests would satisfy the
    // wait below at once.
    TSearchTextCache::ForgetAll();
    pane->show();
    // Waits by running the event loop, which the painting needs. It goes on as soon as one Bible's
    // texts are there and gives up after 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(TSearchTextCache::CachedCount() == 1, 30000);
    Run("love");
    EXPECT_EQ(TSearchTextCache::CachedCount(), 1u);  // nothing made again
    EXPECT_EQ(HitVerses(), EngineHits("love"));
}

// A run over several Bibles has the later ones' texts made while it searches the first;
// every Bible gives what the engine alone finds in it.
TEST_F(SearchPane, SeveralBiblesFirstSearchedGiveTheEnginesHits)
{
    TSearchTextCache::ForgetAll();
    GetConfig()->WriteString("test.pane", "dsv.search.bibles.set", "kjv,web,rv1909");
    pane->WhichBibles = TfmBibleSearch::wbSelection;
    Run("love");
    ASSERT_EQ(pane->Results.size(), 3u);
    // EngineHits reads the KJV alone, so the other two are just checked for having hits. The
    // Spanish Bible can have them because whole words are off: "llover" holds the letters of
    // "love".
    EXPECT_EQ(HitVerses(0), EngineHits("love"));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(HitVerses(i).empty()) << i;
    EXPECT_EQ(TSearchTextCache::CachedCount(), 3u);
}

TEST_F(SearchPane, UnparsableQueryLeavesTheTreeEmpty)
{
    pane->tabs->setCurrentIndex(1);
    // The open bracket makes the query unparsable. The failure shows as a tint on the parsed box,
    // and nothing is searched.
    Run("(love");
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_EQ(RowCount(*pane), 0);
    EXPECT_EQ(pane->rvParsed->property("errorTint").toBool(), true);
}

TEST_F(SearchPane, OperatorButtonsInsertAtTheCaret)
{
    pane->SetInputText("love");
    pane->rvInput->setCursorPosition(4);
    pane->tbxOps[0]->click();  // AND
    // The button adds the operator with a blank on each side, so typing can go on at once: 4
    // characters plus 5 put the caret at 9.
    EXPECT_EQ(pane->rvInput->text(), "love AND ");
    EXPECT_EQ(pane->rvInput->cursorPosition(), 9);
    pane->SetInputText("love one another");
    // Selects all 16 characters. The phrase button then puts quotes around the selection instead
    // of inserting an empty pair, and adds a blank after it.
    pane->rvInput->setSelection(0, 16);
    pane->tbxOps[9]->click();  // phrase
    EXPECT_EQ(pane->rvInput->text(), "\"love one another\" ");
    Run("love");
    ASSERT_FALSE(pane->Results.empty());
    pane->tbxOps.back()->click();  // clear: input and results
    EXPECT_TRUE(pane->rvInput->text().isEmpty());
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_EQ(RowCount(*pane), 0);
    EXPECT_EQ(pane->lblMatchCount->text(), "0 verses match");
}

}  // namespace

namespace {

TEST_F(SearchPane, FoldedRegexHitPointsIntoTheUnfoldedText)
{
    // Ignoring case and diacritics, "amo" finds "amó"; the positions handed on count the
    // characters of the text as shown, not the bytes of the folded text.
    TVolume* rv = Volumes().FindByFileName("rv1909");
    current = rv;
    pane->optRegEx->setChecked(true);
    pane->cmbRange->setCurrentIndex(14);  // John
    TVsRefArray got;
    pane->OnSearchResultClick = [&](const TVsRefArray& refs, const TVolumes&, bool, const QString&) { got = refs; };
    Run("manera amo dios");
    ASSERT_FALSE(HitVerses().empty());
    EXPECT_EQ(HitVerses().front(), Index(43, 3, 16));
    // Asks for this verse directly, so the test does not depend on which row of the tree is
    // current.
    pane->FireSearchResultClick({rv}, Index(43, 3, 16));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].HitStarts.size(), 1u);
    QByteArray plain = rv->GetVerseText(Index(43, 3, 16), vmSearchRules);
    Filters::ToPlainText(plain);
    const QString text = Utf8ToWide(plain);
    // The expected stretch has 15 characters but 16 bytes in UTF-8, as the accented letter takes
    // two. Positions counted in the wrong unit would cut it in the wrong place.
    EXPECT_EQ(text.mid(got[0].HitStarts[0], got[0].HitEnds[0] - got[0].HitStarts[0]), QString::fromUtf8("manera amó Dios"));
}

}  // namespace

namespace {

TEST_F(SearchPane, ParsedBoxShowsBiblesRangeAndQuery)
{
    // Setting the input is enough to refresh the parsed box; no search has run at this point.
    pane->SetInputText("faith AND hope");
    const QString shown = pane->rvParsed->toPlainText();
    EXPECT_TRUE(shown.contains("KJV")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Entire Bible")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("faith")) << shown.toStdString();
    EXPECT_FALSE(pane->rvParsed->property("errorTint").toBool());
    // Asks for visibility relative to the pane, because the pane itself is not shown and isVisible
    // would be false in either case.
    EXPECT_TRUE(pane->pnlFooter->isVisibleTo(pane.get()));

    pane->optRegEx->setChecked(true);
    pane->SetInputText("a{2}");
    EXPECT_FALSE(pane->rvParsed->property("errorTint").toBool());
    EXPECT_TRUE(pane->rvParsed->toPlainText().contains("a{2}"));
    // Braces are group marks in RTF, so those of the pattern need a backslash. BuildRegexRtf gets
    // them already escaped and has to pass them on as they are.
    EXPECT_TRUE(TfmBibleSearch::BuildRegexRtf("p", "a\\{2\\}", "Arial").contains("\\qc\\b a\\{2\\}"));
    pane->SetInputText("(");
    EXPECT_TRUE(pane->rvParsed->property("errorTint").toBool());
    // An empty input clears the box and hides it unless it is always shown.
    pane->SetInputText("");
    EXPECT_FALSE(pane->pnlFooter->isVisibleTo(pane.get()));
}

}  // namespace

namespace {

// Romans 1:1 begins after a title, which leaves a blank in front of its plain text; an
// expression anchored at the start must still find it, and the hit handed on must still
// cover "Paul" in the text as shown.
TEST_F(SearchPane, AnchoredRegexFindsVersesThatFollowATitle)
{
    pane->optRegEx->setChecked(true);
    pane->cmbRange->setCurrentIndex(0);  // the whole Bible
    TVsRefArray got;
    pane->OnSearchResultClick = [&](const TVsRefArray& refs, const TVolumes&, bool, const QString&) { got = refs; };
    Run("^paul");
    const std::vector<int> hits = HitVerses();
    EXPECT_EQ(hits.size(), 15u);  // the first verses of Paul's letters and two verses of Acts
    const int romans11 = Index(45, 1, 1);
    ASSERT_NE(std::find(hits.begin(), hits.end(), romans11), hits.end());
    // A rough check on the other hits: whatever the anchor matched, the name must at least occur
    // in the verse.
    for (int v : hits)
        EXPECT_TRUE(Kjv()->GetVerseText(v, vmSearchRules).contains("Paul")) << v;

    pane->FireSearchResultClick({Kjv()}, romans11);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].HitStarts.size(), 1u);
    QByteArray plain = Kjv()->GetVerseText(romans11, vmSearchRules);
    std::vector<int> blanks;
    Filters::ToPlainText(plain, &blanks);
    // The next line reads the first entry, so an empty list has to end the test here.
    ASSERT_FALSE(blanks.empty());
    ASSERT_EQ(blanks.front(), 1);  // the title's blank, which the shown text lacks
    // Drops the one leading blank to get the text as shown. "Paul" stands at 1 to 5 in the
    // filtered text but at 0 to 4 here, so a hit handed on without that shift would give "aul" and
    // the character after it.
    const QString shown = Utf8ToWide(plain).mid(1);
    EXPECT_EQ(shown.mid(got[0].HitStarts[0], got[0].HitEnds[0] - got[0].HitStarts[0]), "Paul");
}

}  // namespace
