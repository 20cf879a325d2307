/*
 * Implements a string list that can keep itself sorted, with an object and an integer beside each
 * string, and reads and writes it as text. Sorting, searching and sorted insertion all go through
 * CompareStrings, so the list stays searchable only while its order matches that comparison.
 * Loading runs from file bytes through DecodeFile and SetText to Add, which applies the sorting
 * and duplicate settings. Saving goes the other way through Text.
 */
#include "zvClasses.h"
#include <algorithm>
#include <QFile>
#include "SafeFileWriter.h"
#include <QStringDecoder>
#include "zvErrors.h"

TObject::~TObject() = default;

namespace {
char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    // Simple (one-to-one) folding of a single code unit; surrogates stay as they are.
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// The byte-order mark picks the encoding and is cut off, so it never becomes part of the first
// line.
QString DecodeFile(const QByteArray& raw)
{
    if (raw.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(raw.mid(2));
    if (raw.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(raw.mid(2));
    if (raw.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(raw.mid(3));
    return QString::fromUtf8(raw);
}
}

// The reference points into m_items, so adding or deleting items can invalidate it.
const QString& TTntStringListWin9x::Strings(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].str;
}

void TTntStringListWin9x::SetStrings(int index, const QString& s)
{
    CheckIndex(index);
    CheckUnsorted();
    m_items[size_t(index)].str = s;
}

const TObjectPtr& TTntStringListWin9x::Objects(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].object;
}

// Allowed on a sorted list, as the order depends on the strings alone.
void TTntStringListWin9x::SetObjects(int index, TObjectPtr object)
{
    CheckIndex(index);
    m_items[size_t(index)].object = std::move(object);
}

qintptr TTntStringListWin9x::Data(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].data;
}

void TTntStringListWin9x::SetData(int index, qintptr data)
{
    CheckIndex(index);
    m_items[size_t(index)].data = data;
}

// The duplicate setting counts only while the list is sorted; an unsorted list appends whatever it
// gets. With dupIgnore the existing item keeps its own object and data, and the ones passed in are
// dropped.
int TTntStringListWin9x::AddItem(const QString& s, TObjectPtr object, qintptr data)
{
    int index = Count();
    if (m_sorted) {
        int found = 0;
        if (Find(s, found)) {
            if (m_duplicates == dupIgnore)
                return found;
            if (m_duplicates == dupError)
                throw EZvError(QStringLiteral("String list does not allow duplicates"));
        }
        index = UpperBound(s);
    }
    m_items.insert(m_items.begin() + index, TItem{s, std::move(object), data});
    return index;
}

void TTntStringListWin9x::AddStrings(const QStringList& list)
{
    for (const QString& s : list)
        Add(s);
}

void TTntStringListWin9x::Insert(int index, const QString& s, TObjectPtr object, qintptr data)
{
    CheckUnsorted();
    // An index equal to Count() is accepted and appends, unlike in CheckIndex.
    if (index < 0 || index > Count())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    m_items.insert(m_items.begin() + index, TItem{s, std::move(object), data});
}

void TTntStringListWin9x::Delete(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

// Lower bound: the range keeps narrowing to the left on equality. In a, b, b, d a search for "b"
// tries positions 2, 1 and 0 and ends at index 1. The list must already be ordered by
// CompareStrings.
bool TTntStringListWin9x::Find(const QString& s, int& index) const
{
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(m_items[size_t(mid)].str, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < Count() && CompareStrings(m_items[size_t(lo)].str, s) == 0;
}

// Differs from Find in moving right on equality, so equal items stay in order of arrival. For "b"
// in a, b, b, d it returns 3.
int TTntStringListWin9x::UpperBound(const QString& s) const
{
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(s, m_items[size_t(mid)].str) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int TTntStringListWin9x::IndexOf(const QString& s) const
{
    if (m_sorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(m_items[size_t(i)].str, s) == 0)
            return i;
    return -1;
}

// Orders the items once without setting m_sorted, so later additions still go to the end.
void TTntStringListWin9x::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.str, b.str) < 0; });
}

void TTntStringListWin9x::SetSorted(bool sorted)
{
    // Existing items are sorted before the flag allows binary searches. Equal items already
    // present are kept, whatever the duplicate setting.
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TTntStringListWin9x::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    // The old order may not suit the new comparison, and Find would then miss items.
    if (m_sorted)
        Sort();
}

// The first differing unit decides; if there is none, the shorter string comes first. Ignoring
// case, "a" comes before "B" (97 < 98), but with case it comes after (97 > 66). An override must
// stay a consistent ordering, because sorting and both binary searches depend on it.
int TTntStringListWin9x::CompareStrings(const QString& a, const QString& b) const
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        if (m_caseSensitive)
            return pa[i] < pb[i] ? -1 : 1;
        const char16_t fa = FoldUnit(pa[i]);
        const char16_t fb = FoldUnit(pb[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QStringList TTntStringListWin9x::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (const TItem& item : m_items)
        out.append(item.str);
    return out;
}

QString TTntStringListWin9x::Text() const
{
    QString out;
    for (const TItem& item : m_items)
        out += item.str + QStringLiteral("\r\n");
    return out;
}

void TTntStringListWin9x::SetText(const QString& text)
{
    Clear();
    qsizetype start = 0;
    const qsizetype len = text.size();
    while (start < len) {
        qsizetype end = start;
        while (end < len && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        Add(text.mid(start, end - start));
        // CR LF is skipped as one break, so it adds no empty line. "a\r\nb\r\n" gives two items:
        // the final break ends "b" and starts nothing new.
        if (end < len && text[end] == u'\r' && end + 1 < len && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

void TTntStringListWin9x::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EZvError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    const QByteArray raw = f.readAll();
    // readAll can return partial data after an error, so the error is checked before SetText
    // clears the list.
    if (f.error() != QFileDevice::NoError)
        throw EZvError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, f.errorString()));
    SetText(DecodeFile(raw));
}

void TTntStringListWin9x::SaveToFile(const QString& fileName, TFileDurability durability) const
{
    const QString text = Text();
    QByteArray raw("\xFF\xFE", 2);
    raw.reserve(2 + text.size() * 2);
    // Each unit is written low byte first to match the mark, whatever the machine's byte order:
    // "A" becomes 41 00.
    for (const QChar c : text) {
        raw += char(c.unicode() & 0xFF);
        raw += char(c.unicode() >> 8);
    }
    QString reason;
    if (!SafeFile::Write(fileName, raw, durability, &reason))
        throw EZvError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

void TTntStringListWin9x::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

void TTntStringListWin9x::CheckUnsorted() const
{
    if (m_sorted)
        throw EZvError(QStringLiteral("Operation not allowed on sorted list"));
}

std::shared_ptr<IWStringImpl> NewWStringObject(const QString& value)
{
    return std::make_shared<IWStringImpl>(value);
}

QString WStringOfObject(const TObject* object)
{
    // The cast gives null for a null pointer as well as for another type, so both end as an empty
    // string.
    const auto* holder = dynamic_cast<const IWStringImpl*>(object);
    return holder ? holder->GetValue() : QString();
}
