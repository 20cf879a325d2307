/*
 * Keeps a module's settings as an ordered list of name and value pairs, searched from the front.
 * IndexOfName does the matching for Value, SetValue and Remove, so they agree on case and on which
 * duplicate counts. ReadFrom and AddLine append without looking for an existing name, so reading
 * into a filled list adds duplicates, and the earlier entries still answer.
 */
#include "TModuleConfig.h"
#include "zvErrors.h"
#include "zvSqlite.h"

const QByteArray& TModuleConfig::Name(int index) const
{
    CheckRange(index, 0, Count() - 1);
    return m_entries[size_t(index)].first;
}

const QByteArray& TModuleConfig::ValueAt(int index) const
{
    CheckRange(index, 0, Count() - 1);
    return m_entries[size_t(index)].second;
}

int TModuleConfig::IndexOfName(const QByteArray& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QByteArray TModuleConfig::Value(const QByteArray& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QByteArray() : m_entries[size_t(i)].second;
}

void TModuleConfig::SetValue(const QByteArray& name, const QByteArray& value)
{
    const int i = IndexOfName(name);
    if (i < 0)
        Add(name, value);
    else
        m_entries[size_t(i)].second = value;
}

void TModuleConfig::Add(const QByteArray& name, const QByteArray& value)
{
    m_entries.emplace_back(name, value);
}

void TModuleConfig::AddLine(const QByteArray& line)
{
    // Splits at the first "=" only: "a=b=c" gives the name "a" and the value "b=c".
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        Add(line, {});
    else
        Add(line.left(eq), line.mid(eq + 1));
}

void TModuleConfig::Remove(const QByteArray& name)
{
    // Searches again after each erase until no duplicate is left; otherwise a later entry would
    // start to answer.
    for (int i = IndexOfName(name); i >= 0; i = IndexOfName(name))
        m_entries.erase(m_entries.begin() + i);
}

QByteArrayList TModuleConfig::Lines() const
{
    QByteArrayList lines;
    lines.reserve(Count());
    for (const auto& [name, value] : m_entries)
        lines.append(name + '=' + value);
    return lines;
}

void TModuleConfig::ReadFrom(sqlite3* db)
{
    TSqlStatement st(db, "select name, value from config");
    while (st.Step())
        Add(st.Text(0), st.Text(1));
}
