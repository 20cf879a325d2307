#include "TBibleMenu.h"
#include <QCoreApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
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

namespace {

const QColor OldTestamentColor(0, 102, 0);
const QColor NewTestamentColor(0x80, 0x00, 0x00);

// The level a menu of the Bible menu shows: 0 books (the Bible menu itself), 1 the
// chapters of a book, 2 the verses of a chapter.
int MenuLevel(const QWidget* menu)
{
    const QString name = menu ? menu->objectName() : QString();
    return name.startsWith(QLatin1String("chapter")) ? 2 : name.startsWith(QLatin1String("book")) ? 1 : 0;
}

// Draws and measures the items of the three levels: books in their testament's colour
// when selected, chapters with a highlight block, verses as rounded number cells.
class TBibleMenuStyle : public QProxyStyle {
public:
    static int ItemHeight(const QWidget* menu)
    {
        return std::max(15, QFontMetrics(menu ? menu->font() : QFont()).height() + 2);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator)
            return base;
        const int h = ItemHeight(widget);
        switch (MenuLevel(widget)) {
        case 0:
            return {int(std::lround(base.width() * 1.4)), h};
        case 1:
            return {base.width() + 3, h + 3};
        default:
            return {std::max(1, base.width() - 5), h + 5};
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        const int level = MenuLevel(widget);
        const QRect r = item->rect;
        const QPalette& pal = item->palette;
        const bool enabled = item->state & State_Enabled;
        const bool selected = enabled && (item->state & State_Selected);
        p->save();
        p->setFont(item->font);
        p->fillRect(r, pal.color(QPalette::Window));
        const int indent = level == 0 ? 5 : level == 1 ? 2 : 0;
        const QRect textRect = r.adjusted(indent, 0, 0, 0);
        const int align = (level == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
        if (!enabled) {
            // Engraved: a light copy one pixel down and right under the shadow colour.
            p->setPen(pal.color(QPalette::Light));
            p->drawText(textRect.translated(1, 1), align, item->text);
            p->setPen(pal.color(QPalette::Mid));
            p->drawText(textRect, align, item->text);
        } else if (level == 2) {
            const QRect cell(QPoint(r.left() + 1, r.top() + 2), QPoint(r.right() - 1, r.bottom() - 1));
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
            p->setBrush(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
            p->drawRoundedRect(cell, 2.5, 2.5);
            p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
            p->drawText(r, align, item->text);
        } else if (selected) {
            QColor text = pal.color(QPalette::Highlight);
            if (level == 0) {
                const QAction* action = static_cast<const QMenu*>(widget)->actionAt(r.center());
                const int book = action ? action->property("zvBook").toInt() : 0;
                text = book >= 40 ? NewTestamentColor : OldTestamentColor;
            }
            p->setPen(text);
            p->drawText(textRect, align, item->text);
            p->setPen(pal.color(QPalette::Highlight));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
            const int block = level == 0 ? 16 : 12;
            p->fillRect(QRect(r.right() - block + 1, r.top(), block, r.height()), pal.color(QPalette::Highlight));
        } else {
            p->setPen(pal.color(QPalette::WindowText));
            p->drawText(textRect, align, item->text);
        }
        p->restore();
    }
};

TBibleMenuStyle* MenuStyle()
{
    // One style for every Bible menu of the run; it lives as long as the application.
    static TBibleMenuStyle* style = [] {
        auto* s = new TBibleMenuStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

void UseMenuStyle(QMenu* menu)
{
    menu->setStyle(MenuStyle());
}

} // namespace

int TBibleMenu::ItemHeight() const
{
    return TBibleMenuStyle::ItemHeight(this);
}

TBibleMenu::TBibleMenu(QWidget* parent) : QMenu(parent)
{
    UseMenuStyle(this);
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
            UseMenuStyle(sub);
            AddPlaceholder(sub);
            connect(sub, &QMenu::aboutToShow, this, [this, i] { BuildChapters(i); });
            a = sub->menuAction();
        } else {
            a = addAction(name);
            a->setEnabled(false);
        }
        a->setProperty("zvBook", i);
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
            UseMenuStyle(sub);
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
