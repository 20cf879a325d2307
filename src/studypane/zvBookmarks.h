#pragma once
// Bookmarks of a rich-text document: named checkpoints that internal links point to
// ("#name", and the anchor of "zv://" links). A name is an English letter followed by
// English letters, digits and "_"; the checkpoint's tag holds UTF-8 lines of "name=value",
// of which "subject=" gives the bookmark's optional subject.
#include <vector>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>

class RvEditor;
class RvPart;

namespace Bookmarks {

bool IsValidBookmarkName(const QString& name);
// The "subject=" line of a checkpoint tag; empty without one.
QString GetBookmarkSubject(const QByteArray& tag);
// The tag of a bookmark with that subject (a line break in it becomes a blank, so that
// the subject stays one line).
QByteArray MakeBookmarkTag(const QString& subject);

struct TBookmark {
    QString Name;
    QString Subject;
    QString Text;  // the text of the item it stands on
    RvPart* Part = nullptr;
    int Item = 0;  // ItemCount() for a checkpoint at the end of the part
};
// Every checkpoint with a name, in document order, into every cell of every table (row
// by row, cell by cell).
std::vector<TBookmark> ListBookmarks(RvPart& main);

// A name for a new bookmark: the pattern (the user's setting, "bkm%d" when it does not fit
// one number) filled with 1, 2, 3, ... until the name is not taken. Empty when `bound`
// numbers gave only taken names (a pattern without a number place gives one name).
QString ProposeName(const QString& pattern, const QStringList& taken, int bound = 1000);

} // namespace Bookmarks

// The "All bookmarks" list: name, subject and text per bookmark.
class TBookmarkListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetBookmarks(std::vector<Bookmarks::TBookmark> bookmarks);
    const std::vector<Bookmarks::TBookmark>& Items() const { return m_items; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Bookmarks::TBookmark> m_items;
};
