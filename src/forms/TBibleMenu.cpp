/*
 * Fills three linked grids with books, chapters and verses, each level built from the choice made
 * in the one above. This object is itself the book grid; it creates the other two on first need
 * and refills them afterwards. m_builtBook and m_builtChapter record what those grids hold: they
 * spare a rebuild for the same choice and supply the book and chapter when a verse is picked. The
 * tables turn a choice into absolute verse indexes, which the range tests compare to enable cells.
 */
#include "TBibleMenu.h"
#include "zvConst.h"

namespace {

constexpr int ChaptersPerColumn = 15;
constexpr int VersesPerColumn = 10;
constexpr int FirstNewTestamentBook = 40;

// A chapter ends one before the next chapter's first verse, so the table is read one entry past
// the given chapter.
int LastVerseOfChapter(int chapterIndex)
{
    return std::min<int>(ChapterFirstVerse[chapterIndex + 1] - 1, MaxVerseIndex);
}

} // namespace

TBibleMenu::TBibleMenu(QWidget* parent) : TBibleMenuGrid(lvBooks, parent)
{
    ClearRange();
    OnOpenChild = [this](TBibleMenuGrid*, int cell) -> TBibleMenuGrid* {
        BuildChapters(Cell(cell).Number);
        return m_chapters;
    };
}

void TBibleMenu::ClearRange()
{
    RangeFromVerseIndex = 0;
    RangeToVerseIndex = 0;
}

bool TBibleMenu::InRange(int v) const
{
    return (RangeFromVerseIndex == 0 || v >= RangeFromVerseIndex) && (RangeToVerseIndex == 0 || v <= RangeToVerseIndex);
}

bool TBibleMenu::RangeMeets(int first, int last) const
{
    // Two spans overlap when each ends no earlier than the other begins: with a range of 100 to
    // 200, a chapter spanning 190 to 220 meets it.
    return (RangeFromVerseIndex == 0 || last >= RangeFromVerseIndex) && (RangeToVerseIndex == 0 || first <= RangeToVerseIndex);
}

void TBibleMenu::popup(const QPoint& globalPos)
{
    // setVisible rebuilds only a hidden menu, so an open one is closed first.
    if (isVisible())
        CloseAll();
    move(globalPos);
    show();
}

void TBibleMenu::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Every opening starts from the books: the range or the book names may have
        // changed since the last one.
        BuildBooks();
        if (OnPopup)
            OnPopup(this);
        // Comes after OnPopup because the size is taken from the cells as the handler leaves them.
        FitToScreen(pos());
    }
    TBibleMenuGrid::setVisible(visible);
}

void TBibleMenu::BuildBooks()
{
    CloseChild();
    // Forgetting the built book makes BuildChapters run again even for the same book, so the
    // chapters pick up a changed range.
    m_builtBook = 0;
    m_builtChapter = 0;
    // At least 1, since the column tests below divide by it.
    const int perColumn = std::max(1, RowsPerCol);
    std::vector<TCell> cells;
    for (int i = 1; i <= MaxBook; ++i) {
        TCell c;
        c.Number = i;
        c.Caption = BookInfos[i].Name.isEmpty() ? QString::number(i) : BookInfos[i].Name;
        // The New Testament starts a column of its own behind a bar.
        c.Bar = i == FirstNewTestamentBook;
        // With 16 to a column, books 1, 17 and 33 head the first columns, and counting restarts so
        // that 40 and 56 head the next.
        c.NewColumn = i < FirstNewTestamentBook ? i > 1 && (i - 1) % perColumn == 0
                                                : (i - FirstNewTestamentBook) % perColumn == 0;
        c.Enabled = RangeMeets(BookFirstVerse[i], std::min<int>(BookFirstVerse[i + 1] - 1, MaxVerseIndex));
        c.HasChild = c.Enabled;
        // Odd books are bold, which makes the long columns easier to follow.
        c.Bold = i % 2 == 1;
        cells.push_back(c);
    }
    SetCells(std::move(cells));
}

void TBibleMenu::BuildChapters(int book)
{
    if (book < 1 || book > MaxBook || book == m_builtBook)
        return;
    if (!m_chapters) {
        m_chapters = new TBibleMenuGrid(lvChapters, this);
        m_chapters->setObjectName(QStringLiteral("chapters"));
        m_chapters->OnOpenChild = [this](TBibleMenuGrid* level, int cell) -> TBibleMenuGrid* {
            BuildVerses(m_builtBook, level->Cell(cell).Number);
            return m_verses;
        };
    }
    // The verse level belonged to a chapter of the previous book.
    m_chapters->CloseChild();
    // Chapter numbers repeat from book to book, so without this reset BuildVerses would take
    // chapter 3 of the new book for the one already built.
    m_builtChapter = 0;
    std::vector<TCell> cells;
    for (int c = 1; c <= BookInfos[book].ChapterCount; ++c) {
        // Chapters are indexed across all books, counting on from the book's first.
        const int ci = BookFirstChapter[book] + c - 1;
        TCell cell;
        cell.Number = c;
        cell.Caption = QString::number(c);
        cell.NewColumn = c > 1 && (c - 1) % ChaptersPerColumn == 0;
        cell.Enabled = RangeMeets(ChapterFirstVerse[ci], LastVerseOfChapter(ci));
        cell.HasChild = cell.Enabled;
        cells.push_back(cell);
    }
    m_chapters->SetCells(std::move(cells));
    m_builtBook = book;
}

void TBibleMenu::BuildVerses(int book, int chapter)
{
    if (book != m_builtBook)
        BuildChapters(book);
    // A book that BuildChapters refused leaves m_builtBook unchanged, so the first test catches
    // it.
    if (book != m_builtBook || chapter < 1 || chapter > BookInfos[book].ChapterCount || chapter == m_builtChapter)
        return;
    if (!m_verses) {
        m_verses = new TBibleMenuGrid(lvVerses, this);
        m_verses->setObjectName(QStringLiteral("verses"));
        m_verses->OnPick = [this](TBibleMenuGrid* level, int cell) {
            // Closing the menu leaves both built numbers in place, so they still name the picked
            // verse's book and chapter.
            if (OnVerseClick)
                OnVerseClick(this, int16_t(m_builtBook), int16_t(m_builtChapter), int16_t(level->Cell(cell).Number));
        };
    }
    const int ci = BookFirstChapter[book] + chapter - 1;
    std::vector<TCell> cells;
    for (int v = 1; v <= VersesPerChapter[ci]; ++v) {
        TCell cell;
        cell.Number = v;
        cell.Caption = QString::number(v);
        cell.NewColumn = v > 1 && (v - 1) % VersesPerColumn == 0;
        cell.Enabled = InRange(ChapterFirstVerse[ci] + v - 1);
        cells.push_back(cell);
    }
    m_verses->SetCells(std::move(cells));
    m_builtChapter = chapter;
}
