#pragma once
// Small classes shared across the program: the base of objects carried by list items,
// a wide string list whose order never depends on the user's locale, the record attached
// to rendered rich-text items, and a shared holder of one wide string.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "SafeFileWriter.h"

// Base of everything a list item may carry; lists hold objects by shared pointer, so a
// copied list shares its objects with the list it was copied from and the last holder
// frees them.
class TObject {
public:
    virtual ~TObject();
};
using TObjectPtr = std::shared_ptr<TObject>;

// A wide string list with objects. Sorting, Find and IndexOf use CompareStrings, which
// compares code units (folded to lower case unless CaseSensitive) and so gives the same
// order on every system: lists sorted once and searched later (book-name patterns, known
// file paths) keep agreeing with their binary search.
class TTntStringListWin9x {
public:
    enum TDuplicates { dupIgnore, dupAccept, dupError };

    TTntStringListWin9x() = default;
    virtual ~TTntStringListWin9x() = default;
    TTntStringListWin9x(const TTntStringListWin9x&) = default;
    TTntStringListWin9x& operator=(const TTntStringListWin9x&) = default;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // Index outside 0..Count-1 raises ERangeError.
    const QString& Strings(int index) const;
    // Not allowed on a sorted list (EZvError): it would break the order.
    void SetStrings(int index, const QString& s);
    const TObjectPtr& Objects(int index) const;
    void SetObjects(int index, TObjectPtr object);
    template <typename T>
    std::shared_ptr<T> ObjectAs(int index) const
    {
        return std::dynamic_pointer_cast<T>(Objects(index));
    }
    // A plain integer carried with the item (a book number, a count).
    qintptr Data(int index) const;
    void SetData(int index, qintptr data);

    // On a sorted list the item goes to its place (after equal items); an equal item
    // already present is returned instead with dupIgnore, or raises EZvError with dupError.
    int Add(const QString& s) { return AddItem(s, nullptr, 0); }
    int AddObject(const QString& s, TObjectPtr object) { return AddItem(s, std::move(object), 0); }
    int AddData(const QString& s, qintptr data) { return AddItem(s, nullptr, data); }
    void AddStrings(const QStringList& list);
    // Not allowed on a sorted list (EZvError).
    void Insert(int index, const QString& s, TObjectPtr object = nullptr, qintptr data = 0);
    void Delete(int index);
    void Clear() { m_items.clear(); }

    // Binary search of a sorted list: true when found, index = the first equal item;
    // otherwise index = where the string would be inserted.
    bool Find(const QString& s, int& index) const;
    // Binary search when sorted, else a scan; -1 when absent.
    int IndexOf(const QString& s) const;
    // Stable: equal items keep their order.
    void Sort();

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates d) { m_duplicates = d; }

    // Negative, 0 or positive; see the class comment.
    virtual int CompareStrings(const QString& a, const QString& b) const;

    QStringList ToStringList() const;
    // Every item followed by CR LF.
    QString Text() const;
    // Replaces the items by the lines of the text (CR LF, LF or CR breaks).
    void SetText(const QString& text);
    // Reads UTF-16 (LE or BE) or UTF-8 with a byte-order mark, else UTF-8. A file that
    // cannot be read raises EZvError and leaves the list unchanged.
    void LoadFromFile(const QString& fileName);
    // Writes UTF-16LE with a byte-order mark, lines ended by CR LF, replacing the file
    // atomically (synced to disk unless it is a rebuildable cache). Failure raises EZvError.
    void SaveToFile(const QString& fileName, TFileDurability durability) const;

private:
    struct TItem {
        QString str;
        TObjectPtr object;
        qintptr data = 0;
    };
    int AddItem(const QString& s, TObjectPtr object, qintptr data);
    void CheckIndex(int index) const;
    void CheckUnsorted() const;
    int UpperBound(const QString& s) const;

    std::vector<TItem> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = dupIgnore;
};

// The record attached to a rendered rich-text item or a highlight run: a style or marker
// text, what kind of tag it is, and a span in the text the item belongs to.
class TTagData : public TObject {
public:
    TTagData(const QByteArray& tag, int32_t startPos, int32_t endPos, uint8_t kind)
        : Tag(tag), Kind(kind), StartPos(startPos), EndPos(endPos)
    {
    }
    QByteArray Tag;
    uint8_t Kind = 0;
    int32_t StartPos = 0;
    int32_t EndPos = 0;
};
// An owned list of tag records (highlight runs of a verse, for one).
using TTagDataList = std::vector<std::shared_ptr<TTagData>>;

// A shared holder of one wide string, stored as the object of a list item.
class IWStringImpl : public TObject {
public:
    explicit IWStringImpl(const QString& value) : m_value(value) {}
    QString GetValue() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }

private:
    QString m_value;
};

std::shared_ptr<IWStringImpl> NewWStringObject(const QString& value);
// The held string when the object is an IWStringImpl, else (or for none) empty.
QString WStringOfObject(const TObject* object);
inline QString WStringOfObject(const TObjectPtr& object) { return WStringOfObject(object.get()); }
inline QString WStringOfObject(std::nullptr_t) { return {}; }
