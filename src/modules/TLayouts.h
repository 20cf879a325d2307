#pragma once
// Saved window layouts (".lyts.zvm" and the shipped "default.layouts.zvm"): rows of a
// name, a default flag and the layout text as the main window writes it.
#include "TSQLTable.h"
#include "zvClasses.h"

class TLayouts : public TSQLTable {
public:
    TLayouts(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
             const QString& description = QString());

    int GetTypeCode() const override { return SqlTableType::Layouts; }
    void CreateTable() override;

    // Adds every layout's name with its id as the item's data.
    void ListLayouts(TTntStringListWin9x& list);
    // Empty when there is no such layout.
    QString GetLayoutData(int id);
    void SetLayoutData(int id, const QString& data);
    // The new layout's id; an id beyond 32 bits raises ERangeError.
    int AddLayout(const QString& descr, const QString& data, bool def);
    void RenameLayout(int id, const QString& descr);
    void DeleteLayout(int id);

protected:
    // The user's files stand in the module folders, where a file from anywhere may
    // take their place.
    bool HardenedConnection() const override { return true; }
};
