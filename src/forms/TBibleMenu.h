#pragma once
// A menu from which the user picks a verse in three levels: book, chapter, verse. The
// chapter and verse levels are built only when the user opens them. An optional range
// of absolute verse indexes limits what can be picked: books, chapters and verses
// outside it show disabled, and disabled books and chapters open nothing.
#include <QMenu>
#include <cstdint>
#include <functional>

class TBibleMenu : public QMenu {
    Q_OBJECT
public:
    explicit TBibleMenu(QWidget* parent = nullptr);

    int16_t RangeFromVerseIndex = 0;  // 0: no lower limit
    int16_t RangeToVerseIndex = 0;    // 0: no upper limit
    // Book 1..66, chapter and verse within it.
    std::function<void(TBibleMenu* sender, int16_t bi, int16_t ci, int16_t vi)> OnVerseClick;
    // Called after the menu rebuilt its books at each opening.
    std::function<void(TBibleMenu* sender)> OnPopup;

    void ClearRange();
    bool InRange(int verseIndex) const;
    // Whether any verse of [first, last] is inside the range.
    bool RangeMeets(int first, int last) const;

    // The levels, built as the menu opens (public so that they can be driven directly).
    void BuildBooks();
    void BuildChapters(int book);
    void BuildVerses(int book, int chapter);
    QMenu* BookMenu(int book) const;
    QMenu* ChapterMenu(int book, int chapter) const;
    // Which book and chapter have their children built now (0 when none).
    int BuiltBook() const { return m_builtBook; }
    int BuiltChapter() const { return m_builtChapter; }
    // The height every level's items start from: the menu font's line plus 2, at least 15.
    // Chapters are 3 and verses 5 pixels taller; books are 1.4 times as wide as plain.
    int ItemHeight() const;

private:
    static void TrimToPlaceholder(QMenu* menu);
    int m_builtBook = 0;
    int m_builtChapter = 0;
};
