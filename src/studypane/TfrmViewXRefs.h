#pragma once
// "Cross references Statistics": a cross-reference set as a tree of books, chapters and
// verses with every verse's targets in columns, the set's statistics, verse tips while the
// mouse hovers, and deleting cross references at any level.
#include <array>
#include <QDialog>
#include <QTreeWidgetItem>
#include "zvConst.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TBXrefs;
class TVolume;

// One row of the tree: a book (level 0), a chapter (1) or a verse (2).
class TXrefNode : public QTreeWidgetItem {
public:
    int Level = 0;
    int Book = 0;
    int Chapter = 0;
    int Verse = 0;
    QString Caption;
    int Count = 0;
    bool Loaded = false;  // the targets were read (verses)
    TBCVRs Targets;       // the verse's target ranges in pair order
    bool Filled = false;  // the children were made
    TXrefNode* Parent() const { return static_cast<TXrefNode*>(parent()); }
};

class TfrmViewXRefs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewXRefs(QWidget* parent = nullptr);
    ~TfrmViewXRefs() override;

    void LoadSet(TBXrefs* set);
    void SetReadOnly(bool readOnly) { ReadOnly = readOnly; }
    void ShowStatistics();

    TBXrefs* XrefSet = nullptr;
    std::array<int, MaxBook> BookCounts{};
    TBCVR DeleteTarget{};
    bool ReadOnly = false;
    TVolume* Volume = nullptr;
    QString IniSection;
    bool Modified = false;

    // The book row, and (made on demand) its chapter and verse rows.
    TXrefNode* BookNode(int book) const;
    TXrefNode* ChapterNode(int book, int chapter);
    TXrefNode* VerseNode(int book, int chapter, int verse);
    // Fills the node's children when they were not made yet.
    void FillChildren(TXrefNode* node);
    // The text a column shows for a node (column 0: caption and count).
    QString ColumnText(TXrefNode* node, int column);
    // What the context menu would delete for the node and column; false when it opens
    // nothing there (read-only, or a book without cross references).
    bool PrepareDelete(TXrefNode* node, int column);
    // "Delete...": asks, deletes DeleteTarget and brings the tree up to date.
    void cmdDeleteClick();
    // The range a verse tip shows for the node and column (cleared when none).
    TBCVR HoverRange(TXrefNode* node, int column);
    void ShowVerseTip(TXrefNode* node, int column);
    void HideStatistics(bool store);
    void ShowStatisticsGroup(bool store);

    QTreeWidget* Tree() const { return vt; }
    QLabel* ValueLabel(int n) const { return m_values.at(size_t(n - 1)); }
    QGroupBox* StatsGroup() const { return grpStats; }
    QCheckBox* PopupCheck() const { return chkPopupVerses; }

private:
    void BuildForm();
    void AddBookRows();
    void LoadTargets(TXrefNode* node);
    void RefreshRow(TXrefNode* node);
    void OnSelectionChanged();
    void DropCount(TXrefNode* node, int by);
    void RemoveNode(TXrefNode* node);
    bool eventFilter(QObject* watched, QEvent* e) override;

    TXrefNode* m_menuNode = nullptr;
    QTreeWidget* vt = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* grpStats = nullptr;
    std::vector<QLabel*> m_values;  // l1 .. l9
    QPushButton* cmdHideStats = nullptr;
    QPushButton* cmdShowStats = nullptr;
    QCheckBox* chkPopupVerses = nullptr;
    QLabel* lblTips = nullptr;
    QLabel* lblTipsContent = nullptr;
    QMenu* mnuPopup = nullptr;
};
