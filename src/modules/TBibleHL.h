#pragma once
// The user's Bible highlighting (".bhls.zvm"): per volume (a master row named by the
// volume's name) and verse, the highlight runs as TTagData (kind 1 underline colour,
// 2 background, 3 font colour, 4 bold, 5 italic; a character range and a value). The
// config table also keeps the recently used values of each highlight kind.
#include <memory>
#include <vector>
#include "TSQLTable.h"
#include "zvClasses.h"

// One bit per verse index 1..31102 (bit 0 unused).
using TVerseBits = std::vector<bool>;

class TBibleHL : public TSQLTable {
public:
    TBibleHL(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
             const QString& description = QString());

    int GetTypeCode() const override { return SqlTableType::Highlights; }
    void CreateTable() override;

    // Appends the runs of that volume at the verse, in table order. Stored kinds outside
    // 0..255 or positions beyond 32 bits raise ERangeError.
    void GetVerseRows(const QString& volume, TBCV verse, TTagDataList& list);
    // Sets the bit of every highlighted verse of the volume (the set grows to hold all
    // verses) and returns the number of rows; 0 when the volume has no rows. A stored
    // verse that names no verse raises ERangeError.
    int GetMarkedVerses(const QString& volume, TVerseBits& bits);
    // Replaces the volume's runs at the verse by the list, in one transaction (an empty
    // list removes them). A failure is rolled back and raised.
    void ReplaceVerseRows(const QString& volume, TBCV verse, const TTagDataList& list);

    // Recently used values per key ("fmt.backclr", ...), newest first as a comma text.
    // Adding moves an existing value (compared without case) to the front; the oldest
    // values beyond MaxRecentValues drop off. Errors while adding are ignored: the list
    // is a convenience.
    static constexpr int MaxRecentValues = 24;
    void AddRecentValue(const QByteArray& key, const QByteArray& value);
    QByteArray GetRecentValues(const QByteArray& key);
    void ClearRecentValues(const QByteArray& key);

private:
    int VolumeId(const QString& volume);
    QByteArray RecentName(const QByteArray& key) const { return TableName() + '.' + key; }
};

// The comma text of a list of values: items holding blanks, commas or double quotes are
// quoted with inner quotes doubled; reading splits at commas and at blanks outside quotes.
namespace CommaText {
QByteArray Join(const QByteArrayList& items);
QByteArrayList Split(const QByteArray& text);
}
