/*
 * Serves old-store tables from memory, so that an import can be run without a real store. A test
 * fills a TData map; TStore finds a table by name and hands out a TCursor already placed on its
 * first row. The cursor walks the rows and skips those its type filter rejects. Store and cursor
 * refer to the test's data and copy none of it, so the data must outlive both.
 */
#pragma once
// An in-memory stand-in of the version-2 notes store, read through the old-store reader
// interface: tables of typed fields and rows, with the two "type" filters the import uses.
#include <map>
#include <QVariant>
#include "zvErrors.h"
#include "zvOldStoreImport.h"

namespace OldStoreFake {

// Each row holds its values in the order of fields, since a field's index is also its index in the
// row.
struct TTable {
    std::vector<std::pair<QByteArray, TOldFieldType>> fields;
    std::vector<std::vector<QVariant>> rows;
};
using TData = std::map<QByteArray, TTable>;

class TCursor : public IOldTable {
public:
    explicit TCursor(const TTable& t) : m_t(t) {}
    void First() override { m_at = Next(0); }
    bool Eof() const override { return m_at >= m_t.rows.size(); }
    void Next() override { m_at = Next(m_at + 1); }
    bool HasField(const QByteArray& name) const override { return Index(name) >= 0; }
    // Call this for a field that HasField confirms; the index is not checked here, whereas Value
    // reads through at(), which throws for an unknown field or a row past the end.
    TOldFieldType FieldType(const QByteArray& name) const override { return m_t.fields[size_t(Index(name))].second; }
    qint64 AsInteger(const QByteArray& name) const override { return Value(name).toLongLong(); }
    QByteArray AsText(const QByteArray& name) const override { return Value(name).toByteArray(); }
    int RecordCount() override
    {
        int n = 0;
        for (size_t i = 0; i < m_t.rows.size(); ++i)
            n += Passes(i);
        return n;
    }
    // Takes the one character after each "type='", six places on: type='A' or type='B' gives "AB".
    // The rest of the expression is ignored, and an expression without such a part removes the
    // filter. The cursor does not move, so call First afterwards.
    void SetFilter(const QByteArray& expression) override
    {
        m_types.clear();
        for (qsizetype at = expression.indexOf("type='"); at >= 0; at = expression.indexOf("type='", at + 1))
            m_types += expression.at(at + 6);
    }

private:
    int Index(const QByteArray& name) const
    {
        for (size_t i = 0; i < m_t.fields.size(); ++i)
            if (m_t.fields[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    QVariant Value(const QByteArray& name) const { return m_t.rows.at(m_at).at(size_t(Index(name))); }
    bool Passes(size_t row) const
    {
        const int type = Index("type");
        // With a filter set, a table without a type field passes no rows.
        return m_types.isEmpty() || (type >= 0 && m_types.contains(m_t.rows[row][size_t(type)].toByteArray()));
    }
    size_t Next(size_t from) const
    {
        while (from < m_t.rows.size() && !Passes(from))
            ++from;
        return from;
    }
    const TTable& m_t;
    size_t m_at = 0;
    QByteArray m_types;
};

// Tables named in failing raise when opened (an unreadable part of the store).
class TStore : public IOldStore {
public:
    // Both arguments are kept as references, so failing has to be a named list, not a temporary.
    TStore(const TData& data, const QByteArrayList& failing) : m_data(data), m_failing(failing) {}
    bool Exists() const override { return true; }
    void Connect() override {}
    void Disconnect() override {}
    std::unique_ptr<IOldTable> OpenTable(const QByteArray& name) override
    {
        // Table names must match in case, unlike field names.
        auto it = m_data.find(name);
        if (it == m_data.end() || m_failing.contains(name))
            throw EZvError(QStringLiteral("cannot read table ") + QString::fromLatin1(name));
        auto cursor = std::make_unique<TCursor>(it->second);
        cursor->First();
        return cursor;
    }

private:
    const TData& m_data;
    const QByteArrayList& m_failing;
};

constexpr auto I = TOldFieldType::Integer;
constexpr auto S = TOldFieldType::String;
constexpr auto M = TOldFieldType::Memo;

} // namespace OldStoreFake
