#pragma once
// The user's saved verse lists (".vsls.zvm"): a master row per list (title, the pane's
// columns and widths, the list's volumes) and the list's rows in order.
#include <vector>
#include "TSQLTable.h"
#include "zvClasses.h"

// One row of a verse list: its first and last verse and the position of its volume
// among the list's volumes.
struct TVLRec {
    int32_t Fvi = 0;
    int32_t Tvi = 0;
    int32_t Vol = 0;
    friend bool operator==(const TVLRec&, const TVLRec&) = default;
};
using TVLRecs = std::vector<TVLRec>;

class TVerseLists : public TSQLTable {
public:
    TVerseLists(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                const QString& description = QString());

    int GetTypeCode() const override { return SqlTableType::VerseLists; }
    void CreateTable() override;

    // Adds every list's title with its vlid as the item's data, in the master table's order.
    void ListTitles(TTntStringListWin9x& list);
    // Raises EZvError "Could not locate vlid N" when the list does not exist.
    void LoadList(int vlid, int& columns, QByteArray& colwidths, QString& volorder, TVLRecs& recs);
    // Writes the list in one transaction (vlid -1: a new list, numbered one above the
    // largest) and returns its vlid. A failure is rolled back and raised.
    int SaveList(int vlid, const QString& title, int16_t columns, const QByteArray& colwidths,
                 const QString& volorder, const TVLRecs& recs);
    void RenameList(int vlid, const QString& title);
    // Deletes the first list of that title in one transaction; a title that no list has,
    // or a failure (rolled back), raises.
    void DeleteListByTitle(const QString& title);

protected:
    // The user's files stand in the module folders, where a file from anywhere may
    // take their place.
    bool HardenedConnection() const override { return true; }
};
