/*
 * Serves Qt views a three-level tree of books, chapters and verses, computed on demand from fixed
 * tables. Each index carries its whole reference in its internal id, so index(), parent() and
 * IndexOf() build nodes by arithmetic, and NodeText() and data() decode them again. The display
 * settings end in Repaint(), while SetTestaments() changes the roots and therefore resets the
 * model.
 */
#include "TBibleTreeModel.h"
#include <QColor>
#include "zvSafeFormat.h"

namespace {

// id = book << 16 | chapter << 8 | verse; book 0 never occurs, so 0 is "no node".
quintptr PackId(int book, int chapter, int verse)
{
    // Eight bits each are enough for chapter and verse, whose largest values are 150 and 176. Book
    // 43, chapter 3, verse 16 packs to 2818048 + 768 + 16 = 2818832.
    return quintptr(book) << 16 | quintptr(chapter) << 8 | quintptr(verse);
}
int IdBook(quintptr id) { return int(id >> 16); }
int IdChapter(quintptr id) { return int((id >> 8) & 0xFF); }
int IdVerse(quintptr id) { return int(id & 0xFF); }

int VerseCount(int book, int chapter)
{
    return VersesPerChapter[size_t(GlobalUtils::ChapterToChapterIndex(book, chapter))];
}

const QColor OldTestamentColor(0x00, 0x66, 0x00);
const QColor NewTestamentColor(0x80, 0x00, 0x00);

} // namespace

TBibleTreeModel::TBibleTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

int TBibleTreeModel::RootCount() const
{
    if (!m_hasRoots)
        return 0;
    switch (m_testaments) {
    case OldTestament:
        return 39;
    case NewTestament:
        return 27;
    default:
        return MaxBook;
    }
}

void TBibleTreeModel::SetTestaments(int testaments)
{
    // A reset is needed because the same row now means another book: book 40 is row 0 of the New
    // Testament but row 39 of the whole Bible. Indexes obtained earlier must not be used
    // afterwards.
    beginResetModel();
    m_testaments = std::clamp(testaments, 0, 2);
    m_hasRoots = true;
    endResetModel();
}

void TBibleTreeModel::Repaint()
{
    // Without roots there is no valid first or last index to report.
    if (RootCount() == 0)
        return;
    // Every visible text may change; the tree repaints the rows it shows.
    Q_EMIT dataChanged(index(0, 0), index(RootCount() - 1, 0));
    // The range above covers only the root rows, so this signal makes views refresh expanded
    // chapters and verses too.
    Q_EMIT layoutChanged();
}

void TBibleTreeModel::SetBookNameForm(int form)
{
    // The form is used directly as an index into a book's Names, so it is kept within 1 to 3.
    m_nameForm = std::clamp(form, 1, 3);
    Repaint();
}

void TBibleTreeModel::SetNumberingActive(bool on)
{
    m_numbering = on;
    Repaint();
}

void TBibleTreeModel::SetNumberingFormat(const QString& format)
{
    m_format = format;
    Repaint();
}

void TBibleTreeModel::SetGreekNumerals(bool on)
{
    m_greek = on;
    Repaint();
}

void TBibleTreeModel::SetImages(std::vector<QIcon> images)
{
    m_images = std::move(images);
    Repaint();
}

TBCV TBibleTreeModel::NodeBcv(const QModelIndex& index)
{
    if (!index.isValid())
        return 0;
    const quintptr id = index.internalId();
    return MakeBcv(IdBook(id), IdChapter(id), IdVerse(id));
}

int TBibleTreeModel::Level(const QModelIndex& index)
{
    if (!index.isValid())
        return -1;
    const quintptr id = index.internalId();
    // The verse is tested first, because a verse node has a chapter part as well.
    return IdVerse(id) ? 2 : IdChapter(id) ? 1 : 0;
}

QString TBibleTreeModel::NodeText(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const quintptr id = index.internalId();
    const int book = IdBook(id);
    switch (Level(index)) {
    case 0: {
        const TBookInfo& info = BookInfos[book];
        // An empty name in the chosen form falls back to the book's general name, then to its
        // number.
        QString name = info.Names[size_t(m_nameForm)].Name;
        if (name.isEmpty())
            name = info.Name.isEmpty() ? QString::number(book) : info.Name;
        QString numbered;
        // The format is the user's text: only its first number and name places are filled.
        if (m_numbering && FillNumberAndName(m_format, book, name, numbered) && !numbered.isEmpty())
            return numbered;
        return name;
    }
    case 1: {
        const int chapter = IdChapter(id);
        return m_greek ? QString::number(chapter) + u'/' + GlobalUtils::GreekNumeral(chapter) : QString::number(chapter);
    }
    default:
        return QString::number(IdVerse(id));
    }
}

QModelIndex TBibleTreeModel::IndexOf(int book, int chapter, int verse) const
{
    // Book 43 is row 42 in the whole Bible and row 3 in the New Testament. Book 0 gives a negative
    // row and is refused below.
    const int row = book - FirstBook();
    if (row < 0 || row >= RootCount())
        return {};
    // A missing chapter asks for the book node, whatever the verse says. Chapters and verses past
    // the end give an invalid index and are not clamped.
    if (chapter <= 0)
        return createIndex(row, 0, PackId(book, 0, 0));
    if (chapter > BookInfos[book].ChapterCount)
        return {};
    if (verse <= 0)
        return createIndex(chapter - 1, 0, PackId(book, chapter, 0));
    if (verse > VerseCount(book, chapter))
        return {};
    return createIndex(verse - 1, 0, PackId(book, chapter, verse));
}

QModelIndex TBibleTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount() is 0 for a verse, so nothing gets past this check with a verse as parent, and the
    // last return can only have a chapter as parent.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, PackId(FirstBook() + row, 0, 0));
    const quintptr id = parent.internalId();
    if (Level(parent) == 0)
        return createIndex(row, 0, PackId(IdBook(id), row + 1, 0));
    return createIndex(row, 0, PackId(IdBook(id), IdChapter(id), row + 1));
}

QModelIndex TBibleTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const quintptr id = child.internalId();
    switch (Level(child)) {
    case 0:
        return {};
    case 1:
        // Row and id must equal what index() gives for the same node, since Qt compares both. For
        // book 43, chapter 3, verse 16 the parent is row 2 with the id of 43, 3, 0.
        return createIndex(IdBook(id) - FirstBook(), 0, PackId(IdBook(id), 0, 0));
    default:
        return createIndex(IdChapter(id) - 1, 0, PackId(IdBook(id), IdChapter(id), 0));
    }
}

int TBibleTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return RootCount();
    const quintptr id = parent.internalId();
    switch (Level(parent)) {
    case 0:
        return BookInfos[IdBook(id)].ChapterCount;
    case 1:
        return VerseCount(IdBook(id), IdChapter(id));
    default:
        return 0;
    }
}

int TBibleTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TBibleTreeModel::hasChildren(const QModelIndex& parent) const
{
    // Every book and chapter has children, so no count is looked up.
    return !parent.isValid() ? RootCount() > 0 : Level(parent) < 2;
}

QVariant TBibleTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Book 40 is the first of the New Testament.
    const bool newTestament = IdBook(index.internalId()) >= 40;
    switch (role) {
    case Qt::DisplayRole:
        return NodeText(index);
    case Qt::DecorationRole: {
        // A New Testament chapter takes picture 1 + 3 = 4. A list shorter than six leaves the
        // nodes past its end without a picture.
        const size_t image = size_t(Level(index) + (newTestament ? 3 : 0));
        return image < m_images.size() ? QVariant(m_images[image]) : QVariant();
    }
    case Qt::ForegroundRole:
        // Without pictures the testament shows in the text colour (the view keeps the
        // selection's own colours for the focused and selected rows).
        return m_images.empty() ? QVariant(newTestament ? NewTestamentColor : OldTestamentColor) : QVariant();
    case BcvRole:
        // The reference is stored as a uint, so callers read it back with that type.
        return QVariant::fromValue<uint>(NodeBcv(index));
    default:
        return {};
    }
}

Qt::ItemFlags TBibleTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
