#pragma once
// The nodes of the Bible tree: books, their chapters and the chapters' verses, all
// computed from the fixed versification (the tree holds no Bible text). Roots are the
// books of the chosen testaments. A node's internal id packs book, chapter and verse,
// so the tree needs no node storage and a node expands without work.
#include <QAbstractItemModel>
#include <QIcon>
#include <vector>
#include "zvConst.h"

class TBibleTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Role answering the node's TBCV (book; book and chapter; book, chapter and verse).
    static constexpr int BcvRole = Qt::UserRole + 1;
    // 0 Old Testament, 1 New Testament, 2 whole Bible.
    static constexpr int OldTestament = 0, NewTestament = 1, WholeBible = 2;

    explicit TBibleTreeModel(QObject* parent = nullptr);

    // Replaces every root (39, 27 or 66 books).
    void SetTestaments(int testaments);
    int Testaments() const { return m_testaments; }
    void SetBookNameForm(int form);
    int BookNameForm() const { return m_nameForm; }
    void SetNumberingActive(bool on);
    bool NumberingActive() const { return m_numbering; }
    void SetNumberingFormat(const QString& format);
    const QString& NumberingFormat() const { return m_format; }
    void SetGreekNumerals(bool on);
    bool GreekNumerals() const { return m_greek; }
    // Six pictures (book, chapter, verse of the Old Testament, then of the New); with
    // none the nodes are coloured by testament instead.
    void SetImages(std::vector<QIcon> images);
    bool HasImages() const { return !m_images.empty(); }

    static TBCV NodeBcv(const QModelIndex& index);
    // 0 book, 1 chapter, 2 verse; -1 for no node.
    static int Level(const QModelIndex& index);
    QString NodeText(const QModelIndex& index) const;
    // The node of a reference at the given level, invalid when its book is not a root.
    QModelIndex IndexOf(int book, int chapter = 0, int verse = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int FirstBook() const { return m_testaments == NewTestament ? 40 : 1; }
    int RootCount() const;
    void Repaint();

    int m_testaments = OldTestament;
    bool m_hasRoots = false;  // no roots until the first SetTestaments
    int m_nameForm = 1;
    bool m_numbering = false;
    QString m_format = QStringLiteral("%s %d");
    bool m_greek = false;
    std::vector<QIcon> m_images;
};
