#pragma once
// A menu from which the user picks a verse in three levels: book, chapter, verse, each a
// grid in columns (books 16 to a column with the New Testament in columns of its own,
// chapters 15 and verses 10 to a column). The chapter and verse levels are built only
// when the user opens them. An optional range of absolute verse indexes limits what can
// be picked: books, chapters and verses outside it show disabled, and disabled books and
// chapters open nothing.
//
// Show it with popup() (or move() and show()): every opening rebuilds the books.
#include <cstdint>
#include <functional>
#include "TBibleMenuGrid.h"

class TBibleMenu : public TBibleMenuGrid {
    Q_OBJECT
public:
    explicit TBibleMenu(QWidget* parent = nullptr);

    int RowsPerCol = 16;              // books per column
    int16_t RangeFromVerseIndex = 0;  // 0: no lower limit
    int16_t RangeToVerseIndex = 0;    // 0: no upper limit
    // Book 1..66, chapter and verse within it; raised after the menu closed.
    std::function<void(TBibleMenu* sender, int16_t bi, int16_t ci, int16_t vi)> OnVerseClick;
    // Called after the menu rebuilt its books at each opening.
    std::function<void(TBibleMenu* sender)> OnPopup;

    void ClearRange();
    bool InRange(int verseIndex) const;
    // Whether any verse of [first, last] is inside the range.
    bool RangeMeets(int first, int last) const;

    // Opens the menu with its top left at pos (kept on the screen).
    void popup(const QPoint& globalPos);

    // The levels, built as the menu opens (public so that they can be driven directly).
    void BuildBooks();
    void BuildChapters(int book);
    void BuildVerses(int book, int chapter);
    TBibleMenuGrid* ChapterLevel() const { return m_chapters; }
    TBibleMenuGrid* VerseLevel() const { return m_verses; }
    // Which book and chapter the chapter and verse levels hold now (0 when none).
    int BuiltBook() const { return m_builtBook; }
    int BuiltChapter() const { return m_builtChapter; }

    void setVisible(bool visible) override;

private:
    int m_builtBook = 0;
    int m_builtChapter = 0;
    TBibleMenuGrid* m_chapters = nullptr;
    TBibleMenuGrid* m_verses = nullptr;
};
