#pragma once
// A module's config list: the rows of its `config` table as name=value pairs (values UTF-8
// as stored), in table order, plus entries that live only in memory (names beginning with
// "_cache.", "searchindexmem"). Names compare without regard to ASCII case; a name given
// twice answers with its first entry.
#include <sqlite3.h>
#include <utility>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>

class TModuleConfig {
public:
    int Count() const { return int(m_entries.size()); }
    const QByteArray& Name(int index) const;
    const QByteArray& ValueAt(int index) const;

    // The first entry's value; empty when the name is missing.
    QByteArray Value(const QByteArray& name) const;
    bool Has(const QByteArray& name) const { return IndexOfName(name) >= 0; }
    int IndexOfName(const QByteArray& name) const;
    // True when the value is exactly "1".
    bool IsTrue(const QByteArray& name) const { return Value(name) == "1"; }

    // Replaces the first entry's value, or appends the entry when the name is missing.
    void SetValue(const QByteArray& name, const QByteArray& value);
    // Appends an entry even when the name is there already (reading rows as they come).
    void Add(const QByteArray& name, const QByteArray& value);
    // Appends a "name=value" line (the text before the first "=" is the name).
    void AddLine(const QByteArray& line);
    void Remove(const QByteArray& name);

    // Every entry as a "name=value" line, in order.
    QByteArrayList Lines() const;
    // Appends one entry per row of "select name, value from config".
    void ReadFrom(sqlite3* db);

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_entries;
};
