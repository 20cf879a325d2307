/*
 * Gathers a document's named checkpoints into records, handles their names and subjects, and
 * presents the records as a flat table. ListBookmarks gives a snapshot: the texts are copies, but
 * the part pointer and item index refer to the live document, so the list has to be taken again
 * after an edit.
 */
#include "zvBookmarks.h"
#include <QTextCursor>
#include <QTextDocument>
#include "RvDocument.h"
#include "RvEditor.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"

namespace Bookmarks {

namespace {

bool IsEnglishLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Walks the items in order and descends into a table right after the table's own checkpoint. The
// part's end checkpoint comes last, with an empty text because no item follows it.
void Collect(RvPart& part, std::vector<TBookmark>& out)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& item = part.Item(i);
        if (item.checkpoint && !item.checkpoint->name.isEmpty())
            out.push_back({item.checkpoint->name, GetBookmarkSubject(item.checkpoint->tag), item.text, &part, i});
        if (item.styleNo != RvItemTable || !item.table)
            continue;
        for (int r = 0; r < item.table->RowCount(); ++r)
            for (int c = 0; c < item.table->ColCount(); ++c)
                if (RvCell* cell = item.table->Cell(r, c))
                    Collect(cell->Part, out);
    }
    if (part.EndCheckpoint && !part.EndCheckpoint->name.isEmpty())
        out.push_back({part.EndCheckpoint->name, GetBookmarkSubject(part.EndCheckpoint->tag), QString(), &part,
                       part.ItemCount()});
}

} // namespace

bool IsValidBookmarkName(const QString& name)
{
    if (name.isEmpty() || !IsEnglishLetter(name[0]))
        return false;
    for (const QChar c : name)
        if (!IsEnglishLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_')
            return false;
    return true;
}

QString GetBookmarkSubject(const QByteArray& tag)
{
    for (const QString& line : QString::fromUtf8(tag).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        // The first matching line wins, and only its first equals sign splits it: "Subject=a=b"
        // gives "a=b".
        if (eq >= 0 && line.left(eq).compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) {
            QString value = line.mid(eq + 1);
            if (value.endsWith(u'\r'))
                value.chop(1);
            return value;
        }
    }
    return {};
}

QByteArray MakeBookmarkTag(const QString& subject)
{
    QString line = subject;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return "subject=" + line.toUtf8();
}

std::vector<TBookmark> ListBookmarks(RvPart& main)
{
    std::vector<TBookmark> out;
    Collect(main, out);
    return out;
}

// With bkm1 and bkm3 taken, "bkm%d" gives bkm2. The comparison is case-sensitive, so a taken
// "Bkm1" does not block "bkm1".
QString ProposeName(const QString& pattern, const QStringList& taken, int bound)
{
    for (int n = 1; n <= bound; ++n) {
        const QString name = FormatTextOr(pattern, QStringLiteral("bkm%d"), {n});
        if (!taken.contains(name))
            return name;
    }
    return {};
}

} // namespace Bookmarks

void TBookmarkListModel::SetBookmarks(std::vector<Bookmarks::TBookmark> bookmarks)
{
    // The reset tells attached views to drop their indexes; replacing the rows outside it would
    // leave them with stale ones.
    beginResetModel();
    m_items = std::move(bookmarks);
    endResetModel();
}

int TBookmarkListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

int TBookmarkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TBookmarkListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const Bookmarks::TBookmark& b = m_items[size_t(index.row())];
    switch (index.column()) {
    case 0: return b.Name;
    case 1: return b.Subject;
    default: return b.Text;
    }
}

QVariant TBookmarkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The keys must keep the column order used in data().
    static const char* const kKeys[] = {"rc_bkms_col_name", "rc_bkms_col_subject", "rc_bkms_col_text"};
    return section >= 0 && section < 3 ? Translate(kKeys[section]) : QVariant();
}
