// Where the Bible pane marks text, read back through the document: the boxes painted for a
// search hit cover the word searched and nothing else, those of the current verse cover
// that verse's text, in every bundled Bible; and a Bible switched in a long chapter keeps
// the verse where it was.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include "BibleViewFixture.h"
#include "TParsingHelper.h"
#include "zvColor.h"
#include "RvColor.h"
#include "zvEncoding.h"
#include "zvMarkupFilters.h"
#include "TBibleHL.h"
#include "zvHighlightMarkup.h"

using namespace BibleViewTest;

namespace {

// The verse's plain text as the search pane computes hit positions on it.
QString SearchPlainText(TfmBibleView& pane, TVolume* volume, int verseIndex)
{
    QByteArray text;
    if (volume->IsUtf8())
        volume->GetVerseText(verseIndex, nullptr, text, &pane.ParsingHelper(), nullptr, vmSearchRules);
    else
        volume->GetRawVerseText(verseIndex, text);
    Filters::ToPlainText(text);
    return volume->IsUtf8() ? QString::fromUtf8(text) : GlobalUtils::AnsiToWide(text, volume->CodePage);
}

// A passage of one verse with a search hit on the first occurrence of word.
TVsRefArray PassageWithHit(TfmBibleView& pane, TVolume* volume, int verseIndex, const QString& word)
{
    TVsRef ref;
    ref.VerseIndex = int16_t(verseIndex);
    ref.Volume = volume;
    const int at = SearchPlainText(pane, volume, verseIndex).indexOf(word);
    if (at >= 0) {
        ref.HitStarts = {at};
        ref.HitEnds = {int(at + word.size())};
        ref.HitQueryWords = {0};
    }
    return {ref};
}

struct TMarks {
    QString Hit;      // text under the boxes painted in the search-hit colour
    QString Current;  // text under the boxes the pane marks as the current verse
    QString Verse;    // text of the items the document gives to the verse
};

// The text a box of the view covers, by Qt's own hit testing of its two ends.
QString TextUnder(RvReader& reader, const QRect& box)
{
    QAbstractTextDocumentLayout* layout = reader.document()->documentLayout();
    const int y = box.center().y();
    const int from = layout->hitTest(reader.ClientToDoc(QPoint(box.left() + 1, y)), Qt::FuzzyHit);
    const int to = layout->hitTest(reader.ClientToDoc(QPoint(box.right(), y)), Qt::FuzzyHit);
    QTextCursor c(reader.document());
    c.setPosition(from);
    c.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Paints the reader once and maps every text box the painters fill back to the text it
// covers. Blanks (also zero-width ones) are left out: where a line breaks is the layout's
// business.
TMarks PaintedMarks(TfmBibleView& pane, TBCV verse)
{
    TMarks out;
    RvReader& reader = *pane.reader;
    RvPaintHooks& hooks = reader.Style().Hooks;
    const RvPaintHooks paneHooks = hooks;
    const QColor hit = ToQColor(SearchHitPaletteColor(1));
    // Every text box goes through the hook; it asks the pane's own hooks what they mark.
    hooks.WantsTextBack = [](const RvPart&, int) { return true; };
    hooks.OnDrawTextBack = [&](QPainter& p, const QRect& box, const RvPart& part, int item, bool& doDefault) {
        const RvItem& it = part.Items[size_t(item)];
        if (RvToQColor(reader.Style().Text(it.styleNo).backColor) == hit)
            out.Hit += TextUnder(reader, box);
        if (paneHooks.WantsTextBack(part, item))
            out.Current += TextUnder(reader, box);
        paneHooks.OnDrawTextBack(p, box, part, item, doDefault);
    };
    reader.viewport()->repaint();
    hooks = paneHooks;
    RvForEachItem(reader.Document().Main(), true, [&](RvPart& part, int i) {
        const RvItem& it = part.Items[size_t(i)];
        if (it.IsText() && TfmBibleView::VerseOfItem(part, i) == verse)
            out.Verse += it.text;
        return true;
    });
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{200B}]"));
    for (QString* text : {&out.Hit, &out.Current, &out.Verse})
        text->remove(blanks);
    return out;
}

class VerseMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        GetConfig()->EraseSection("tlbx.bible1");
        pane = MakePane();
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
};

} // namespace

TEST_F(VerseMarks, SearchHitAndCurrentVerseCoverTheirOwnTextInEveryBible)
{
    struct Case {
        const char* name;
        TVolume* volume;
        const char* word;
    };
    const Case cases[] = {
        {"KJV", s->Kjv(), "wept"},
        {"WEB", s->Web(), "wept"},
        {"RV 1909", s->Rv(), "lloró"},
    };
    const int john1135 = Vi(43, 11, 35);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString word = QString::fromUtf8(c.word);
        pane->ShowVolume(PassageWithHit(*pane, c.volume, john1135, word), c.volume, false);
        ASSERT_EQ(pane->GetVerseAbsolute(), john1135);
        ASSERT_FALSE(pane->VsRef().front().HitStarts.empty()) << "the word is in the verse";
        const TMarks marks = PaintedMarks(*pane, MakeBcv(43, 11, 35));
        ASSERT_TRUE(marks.Verse.contains(word)) << marks.Verse;
        EXPECT_EQ(marks.Hit, word);
        EXPECT_EQ(marks.Current, marks.Verse);
    }
    // With the Strong's numbers shown and in paragraph mode the current verse is one band:
    // its numbers are marked with its words.
    GetConfig()->WriteBool("tlbx.bible1", "dbv.paragraph.mode", true);
    pane->LoadState(*GetConfig(), "tlbx.bible1");
    pane->GoToVerseInVolume(john1135, s->Kjv());
    ASSERT_TRUE(pane->ParsingHelper().Options.ParagraphMode);
    const TMarks marks = PaintedMarks(*pane, MakeBcv(43, 11, 35));
    ASSERT_TRUE(marks.Verse.contains("G2424")) << marks.Verse;
    EXPECT_EQ(marks.Current, marks.Verse);
}

TEST_F(VerseMarks, ParallelViewMarksTheVerseInEveryColumn)
{
    pane->GoToVerseInVolume(Vi(43, 11, 35), s->Kjv());
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Rv(), s->Web()}, {}, false);
    const TMarks marks = PaintedMarks(*pane, MakeBcv(43, 11, 35));
    EXPECT_EQ(marks.Current, marks.Verse);
    for (const char* text : {"Jesus", "wept", "lloró"})
        EXPECT_TRUE(marks.Current.contains(QString::fromUtf8(text))) << text << " in " << marks.Current;
}

// A highlight over a whole verse runs on over the Strong's numbers in it.
TEST_F(VerseMarks, AHighlightRunsOverTheNumbersInIt)
{
    TVolume* kjv = s->Kjv();
    const int john1135 = Vi(43, 11, 35);
    TBibleHL store(ZvTest::MakeTempDir("hl") + "/my.bhls.zvm", nullptr, "highlight", true);
    kjv->ResetHighlightBits();
    const std::shared_ptr<void> forget(nullptr, [kjv](void*) { kjv->ResetHighlightBits(); });
    const QString plain = SearchPlainText(*pane, kjv, john1135);
    kjv->SetVerseHighlight(&store, john1135, 0, int(plain.size()), "#ffff00", hkBackground);
    pane->ParsingHelper().Options.Highlights = &store;
    pane->GoToVerseInVolume(john1135, kjv);
    QStringList unmarked, marked;
    RvForEachItem(pane->reader->Document().Main(), true, [&](RvPart& part, int i) {
        const RvItem& it = part.Items[size_t(i)];
        if (!it.IsText() || TfmBibleView::VerseOfItem(part, i) != MakeBcv(43, 11, 35) || it.text.trimmed().isEmpty())
            return true;
        const bool yellow = RvToQColor(pane->reader->Style().Text(it.styleNo).backColor) == QColor(Qt::yellow);
        (yellow ? marked : unmarked) << it.text.trimmed() + " [" + QString::fromUtf8(it.tag.left(40)) + "]";
        return true;
    });
    EXPECT_TRUE(marked.join(' ').contains("wept")) << marked.join(" / ").toStdString();
    EXPECT_EQ(unmarked.join(" / ").toStdString(), "");
}

namespace {
// Counts the resize events of a widget.
struct TResizeCounter : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            ++Count;
        return false;
    }
};
} // namespace

TEST_F(VerseMarks, SwitchingTheBibleInALongChapterKeepsTheVerseInPlace)
{
    pane->GoToVerseInVolume(Vi(19, 119, 100), s->Kjv());
    QCoreApplication::processEvents();
    RvReader& reader = *pane->reader;
    ASSERT_GT(reader.ScrollY(), reader.viewport()->height());
    // The text keeps its width through the switch: the scroll bar never goes away.
    TResizeCounter resized;
    reader.viewport()->installEventFilter(&resized);
    QTest::mouseClick(pane->TabButton(pane->FindTabByVolume(s->Web())), Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    ASSERT_EQ(pane->CurrentVolume(), s->Web());
    EXPECT_LE(resized.Count, 1);
    // The verse stands where the pane puts a current verse: in the middle.
    const int shown = reader.ScrollY();
    EXPECT_GT(shown, 0);
    pane->ScrollToVerse(100, true, 1);
    EXPECT_NEAR(reader.ScrollY(), shown, 1);

    // A refresh keeps the position the user scrolled to.
    reader.ScrollTo(shown + 37);
    pane->RefreshText();
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.ScrollY(), shown + 37);
    // And going back to a Bible keeps the current verse in the middle again.
    QTest::mouseClick(pane->TabButton(pane->FindTabByVolume(s->Kjv())), Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::processEvents();
    const int back = reader.ScrollY();
    pane->ScrollToVerse(100, true, 1);
    EXPECT_NEAR(reader.ScrollY(), back, 1);
    EXPECT_LE(resized.Count, 1);
}
