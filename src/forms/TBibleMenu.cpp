#include "TBibleMenu.h"
#include "zvConst.h"

namespace {
// Every enabled book and chapter keeps one empty child until it is opened, so that it
// shows as a submenu.
void AddPlaceholder(QMenu* menu)
{
    menu->addAction(QString());
}

int LastVerseOfChapter(int chapterIndex)
{
    return std::min<int>(ChapterFirstVerse[chapterIndex + 1] - 1, MaxVerseIndex);
}
}

TBibleMenu::TBibleMenu(QWidget* parent) : QMenu(parent)
{
    ClearRange();
    connect(this, &QMenu::aboutToShow, this, [this] {
        BuildBooks();
        if (OnPopup)
            OnPopup(this);
    });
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
    return (RangeFromVerseIndex == 0 || last >= RangeFromVerseIndex) && (RangeToVerseIndex == 0 || first <= RangeToVerseIndex);
}

void TBibleMenu::BuildBooks()
{
    clear();
    m_builtBook = 0;
    m_builtChapter = 0;
    for (int i = 1; i <= MaxBook; ++i) {
        if (i == 40)
            addSeparator();
        const int first = BookFirstVerse[i];
        const int last = std::min<int>(BookFirstVerse[i + 1] - 1, MaxVerseIndex);
        const QString name = BookInfos[i].Name.isEmpty() ? QString::number(i) : BookInfos[i].Name;
        QAction* a;
        if (RangeMeets(first, last)) {
            QMenu* sub = addMenu(name);
            sub->setObjectName(QStringLiteral("book") + QString::number(i));
            AddPlaceholder(sub);
            connect(sub, &QMenu::aboutToShow, this, [this, i] { BuildChapters(i); });
            a = sub->menuAction();
        } else {
            a = addAction(name);
            a->setEnabled(false);
        }
        // Odd books are bold, which makes the long list easier to follow.
        if (i % 2 == 1) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

QMenu* TBibleMenu::BookMenu(int book) const
{
    return findChild<QMenu*>(QStringLiteral("book") + QString::number(book), Qt::FindDirectChildrenOnly);
}

QMenu* TBibleMenu::ChapterMenu(int book, int chapter) const
{
    QMenu* b = BookMenu(book);
    return b ? b->findChild<QMenu*>(QStringLiteral("chapter") + QString::number(chapter), Qt::FindDirectChildrenOnly)
             : nullptr;
}

void TBibleMenu::TrimToPlaceholder(QMenu* menu)
{
    // Everything but the last item goes; the last stays so the item still opens.
    const QList<QAction*> items = menu->actions();
    for (qsizetype k = 0; k + 1 < items.size(); ++k) {
        menu->removeAction(items[k]);
        if (QMenu* sub = items[k]->menu())
            sub->deleteLater();
        else
            items[k]->deleteLater();
    }
    if (!items.isEmpty())
        items.last()->setText(QString());
}

void TBibleMenu::BuildChapters(int book)
{
    if (book == m_builtBook)
        return;
    if (m_builtBook)
        if (QMenu* old = BookMenu(m_builtBook))
            TrimToPlaceholder(old);
    m_builtChapter = 0;
    QMenu* menu = BookMenu(book);
    if (!menu)
        return;
    QAction* placeholder = menu->actions().value(0);
    for (int c = 1; c <= BookInfos[book].ChapterCount; ++c) {
        const int ci = BookFirstChapter[book] + c - 1;
        const QString caption = QString::number(c);
        if (RangeMeets(ChapterFirstVerse[ci], LastVerseOfChapter(ci))) {
            QMenu* sub = menu->addMenu(caption);
            sub->setObjectName(QStringLiteral("chapter") + QString::number(c));
            AddPlaceholder(sub);
            connect(sub, &QMenu::aboutToShow, this, [this, book, c] { BuildVerses(book, c); });
        } else {
            menu->addAction(caption)->setEnabled(false);
        }
    }
    if (placeholder) {
        menu->removeAction(placeholder);
        placeholder->deleteLater();
    }
    m_builtBook = book;
}

void TBibleMenu::BuildVerses(int book, int chapter)
{
    if (book == m_builtBook && chapter == m_builtChapter)
        return;
    if (m_builtChapter)
        if (QMenu* old = ChapterMenu(m_builtBook, m_builtChapter))
            TrimToPlaceholder(old);
    QMenu* menu = ChapterMenu(book, chapter);
    if (!menu)
        return;
    QAction* placeholder = menu->actions().value(0);
    const int ci = BookFirstChapter[book] + chapter - 1;
    for (int v = 1; v <= VersesPerChapter[ci]; ++v) {
        QAction* a = menu->addAction(QString::number(v));
        a->setEnabled(InRange(ChapterFirstVerse[ci] + v - 1));
        connect(a, &QAction::triggered, this, [this, book, chapter, v] {
            if (OnVerseClick)
                OnVerseClick(this, int16_t(book), int16_t(chapter), int16_t(v));
        });
    }
    if (placeholder) {
        menu->removeAction(placeholder);
        placeholder->deleteLater();
    }
    m_builtChapter = chapter;
}
