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

    // Appends the runs of that volume at the verse, in table order. A row whose kind is
    // outside 0..255 or whose positions do not fit 32 bits is damaged: it is skipped, so
    // that the verse's other runs still show.
    void GetVerseRows(const QString& volume, TBCV verse, TTagDataList& list);
    // Sets the bit of every highlighted verse of the volume (the set grows to hold all
    // verses) and returns the number of rows that named a verse; 0 when the volume has no
    // rows. A row that names no verse is skipped, so the rest of the Bible still shows.
    // The first damaged row of the file goes to the debug log, once.
    int GetMarkedVerses(const QString& volume, TVerseBits& bits);
    // Replaces the volume's runs at the verse by the list, in one transaction (an empty
    // list removes them); damaged rows of the verse are left in the file as they are. A
    // failure is rolled back and raised.
    void ReplaceVerseRows(const QString& volume, TBCV verse, const TTagDataList& list);

    // Recently used values per key ("fmt.backclr", ...), newest first as a comma text of at
    // most MaxRecentValues items (the oldest drop off; a longer stored list reads as its
    // first items). Adding moves an existing value (compared without case) to the front.
    // Errors while adding are ignored: the list is a convenience.
    static constexpr int MaxRecentValues = 16;
    void AddRecentValue(const QByteArray& key, const QByteArray& value);
    QByteArray GetRecentValues(const QByteArray& key);
    void ClearRecentValues(const QByteArray& key);

protected:
    // The user's files stand in the module folders, where a file from anywhere may
    // take their place.
    bool HardenedConnection() const override { return true; }

private:
    int VolumeId(const QString& volume);
    static bool Fits32(qint64 value);
    void NoteDamagedRow();
    bool m_damageLogged = false;
    QByteArray RecentName(const QByteArray& key) const { return TableName() + '.' + key; }
};

// The comma text of a list of values: items holding blanks, commas or double quotes are
// quoted with inner quotes doubled; reading splits at commas and at blanks outside quotes.
namespace CommaText {
QByteArray Join(const QByteArrayList& items);
QByteArrayList Split(const QByteArray& text);
}
