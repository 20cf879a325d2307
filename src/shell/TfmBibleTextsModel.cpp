/*
 * Keeps the user's edits of the Bible list in rows of its own, apart from the TVolume objects they
 * were copied from. Fill takes the copies; setData, SetDefaultRow, MoveRow and sort change only
 * those rows; WriteRows later compares them with the Bibles and stores the differences. The
 * default Bible is held as a pointer and not as a row number, so it stays right when rows change
 * places, and RowOf turns it back into a row. Changes are announced through the Qt model signals,
 * which lets views and persistent indexes follow.
 */
#include "TfmBibleTextsModel.h"
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <numeric>
#include "TTntMemIniFile.h"

// The captions are stored per column so that setHeaderData can replace them later.
TBibleTextsModel::TBibleTextsModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_headers[ColVisible] = QStringLiteral("Visible");
    m_headers[ColTitle] = QStringLiteral("Title");
    m_headers[ColDescription] = QStringLiteral("Description");
    m_headers[ColFont] = QStringLiteral("Font");
    m_headers[ColSize] = QStringLiteral("Size");
}

void TBibleTextsModel::Fill(const TVolumes& volumes, TVolume* defaultVolume)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(volumes.size());
    // The font is taken through GetPreferredFont, the same call WriteRows compares with, so an
    // untouched row counts as unchanged there.
    for (TVolume* v : volumes)
        m_rows.push_back({v, v->GetPreferredFont(), v->ShortTitle, v->FontSize, v->Visible != 0});
    // The default may be null or absent from the list; RowOf then gives -1 and no listed Bible is
    // guarded against unchecking.
    m_default = defaultVolume;
    endResetModel();
}

void TBibleTextsModel::SetDefaultRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Looked up before m_default changes, because afterwards the old default's row could no longer
    // be found.
    const int old = RowOf(m_default);
    // The default Bible has to be a visible one, so its row is checked along with the choice.
    m_rows[size_t(row)].Checked = true;
    m_default = m_rows[size_t(row)].Volume;
    // The former default's row is announced too, since its IsDefaultRole value has just turned
    // false.
    if (old >= 0)
        RowChanged(old);
    RowChanged(row);
}

// Compares pointers, not names; -1 when the Bible is not listed.
int TBibleTextsModel::RowOf(const TVolume* volume) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Volume == volume)
            return int(i);
    return -1;
}

int TBibleTextsModel::CheckedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const TBibleTextRec& r) { return r.Checked; }));
}

// The result tells whether the row now has the wanted state, so it is true as well when nothing
// had to change. False means a row out of range or an attempt to uncheck the default Bible.
bool TBibleTextsModel::SetChecked(int row, bool checked)
{
    if (row < 0 || row >= rowCount())
        return false;
    TBibleTextRec& rec = m_rows[size_t(row)];
    if (!checked && rec.Volume == m_default)
        return false;
    if (rec.Checked != checked) {
        rec.Checked = checked;
        RowChanged(row);
    }
    return true;
}

// The rows are swapped, which equals the announced move only between neighbours, so delta must be
// -1 or +1. For row 2 going down, to is 3 and the announced destination 4; going up, both are 1.
bool TBibleTextsModel::MoveRow(int row, int delta)
{
    const int to = row + delta;
    if (row < 0 || row >= rowCount() || to < 0 || to >= rowCount() || delta == 0)
        return false;
    // beginMoveRows counts the destination before the move: one further down for a row
    // going down.
    if (!beginMoveRows({}, row, row, {}, delta > 0 ? to + 1 : to))
        return false;
    std::swap(m_rows[size_t(row)], m_rows[size_t(to)]);
    endMoveRows();
    return true;
}

// Only the plus sign has to be added, as a negative number brings its own: 3 gives "+3", 0 gives
// "0" and -2 gives "-2".
QString TBibleTextsModel::SizeText(int size)
{
    return size > 0 ? QStringLiteral("+") + QString::number(size) : QString::number(size);
}

// Each Bible is updated together with its section, so a second call without new edits writes
// nothing. The result covers visibility and order alone; title, font and size changes are reported
// through the two callbacks, either of which may be empty.
bool TBibleTextsModel::WriteRows(TTntMemIniFile& ini, bool saveOrder, const std::function<void(TVolume*)>& renamed,
                                 const std::function<void(TVolume*)>& changed) const
{
    bool biblesChanged = false;
    int position = 0;
    for (const TBibleTextRec& rec : m_rows) {
        TVolume* v = rec.Volume;
        const QString section = QStringLiteral("bible:") + v->Name;
        if (rec.Checked != (v->Visible != 0)) {
            ini.WriteBool(section, QStringLiteral("visible"), rec.Checked);
            v->Visible = rec.Checked ? 1 : 0;
            biblesChanged = true;
        }
        if (saveOrder) {
            // Position counts every row, hidden Bibles included, but only a differing one is
            // written: with stored orders 0, 2, 1 the first row is left alone and the other two
            // get 1 and 2.
            if (v->Order != position) {
                ini.WriteInteger(section, QStringLiteral("order"), position);
                v->Order = position;
                biblesChanged = true;
            }
            ++position;
        }
        if (rec.Title.compare(v->ShortTitle, Qt::CaseInsensitive) != 0) {
            ini.WriteString(section, QStringLiteral("short.title"), rec.Title);
            v->ShortTitle = rec.Title;
            if (renamed)
                renamed(v);
        }
        // The chosen font replaces the Bible's whole font list; an empty name leaves the list
        // empty, which stands for the pane's default font.
        if (rec.FontName.compare(v->GetPreferredFont(), Qt::CaseInsensitive) != 0) {
            ini.WriteString(section, QStringLiteral("font"), rec.FontName);
            v->Fonts = rec.FontName.isEmpty() ? QStringList() : QStringList{rec.FontName};
            if (changed)
                changed(v);
        }
        // When the font changed as well, changed runs a second time for the same Bible, so the
        // callback has to bear repeated calls.
        if (rec.FontSize != v->FontSize) {
            ini.WriteInteger(section, QStringLiteral("font.size"), rec.FontSize);
            v->FontSize = rec.FontSize;
            if (changed)
                changed(v);
        }
    }
    return biblesChanged;
}

int TBibleTextsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below its cells, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TBibleTextsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TBibleTextsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TBibleTextRec& rec = m_rows[size_t(index.row())];
    if (role == IsDefaultRole)
        return rec.Volume == m_default;
    if (role == Qt::CheckStateRole && index.column() == ColVisible)
        return rec.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        QString text;
        switch (index.column()) {
        case ColTitle: text = rec.Title; break;
        case ColDescription: text = rec.Volume->Description; break;
        case ColFont: text = rec.FontName; break;
        // The editor gets the plain number, while the list shows the signed text from SizeText.
        case ColSize:
            if (role == Qt::EditRole)
                return rec.FontSize;
            text = SizeText(rec.FontSize);
            break;
        default: return {};
        }
        // An empty cell shows one blank, so its row still has something to click.
        return role == Qt::DisplayRole && text.isEmpty() ? QStringLiteral(" ") : text;
    }
    return {};
}

bool TBibleTextsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int row = index.row();
    TBibleTextRec& rec = m_rows[size_t(row)];
    if (role == Qt::CheckStateRole && index.column() == ColVisible) {
        const bool checked = value.toInt() == Qt::Checked;
        // Called before the refusal below, so the clicked row becomes current even when its check
        // box stays as it was.
        if (OnCheckChanging)
            OnCheckChanging(row);
        // SetChecked refuses this too, but silently; testing here first lets the user be told.
        if (!checked && rec.Volume == m_default) {
            if (OnDefaultUncheckRefused)
                OnDefaultUncheckRefused();
            return false;
        }
        return SetChecked(row, checked);
    }
    if (role != Qt::EditRole)
        return false;
    switch (index.column()) {
    case ColTitle: rec.Title = value.toString(); break;
    case ColFont: rec.FontName = value.toString(); break;
    // A size outside the range is pulled to its nearer end, so 14 becomes 10; text that is no
    // number converts to 0.
    case ColSize: rec.FontSize = std::clamp(value.toInt(), MinFontSize, MaxFontSize); break;
    default: return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TBibleTextsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColVisible)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == ColTitle || index.column() == ColFont || index.column() == ColSize)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TBibleTextsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TBibleTextsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Both roles set the same caption; Qt passes EditRole when a caller names none.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void TBibleTextsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Returns a negative, zero or positive number as a sorts before, with or after b. Subtracting
    // sizes cannot overflow in their small range.
    auto key = [column](const TBibleTextRec& a, const TBibleTextRec& b) {
        switch (column) {
        case ColVisible: return int(a.Checked) - int(b.Checked);
        case ColTitle: return a.Title < b.Title ? -1 : (b.Title < a.Title ? 1 : 0);
        case ColDescription:
            return a.Volume->Description < b.Volume->Description ? -1
                   : (b.Volume->Description < a.Volume->Description ? 1 : 0);
        case ColFont: return a.FontName < b.FontName ? -1 : (b.FontName < a.FontName ? 1 : 0);
        default: return a.FontSize - b.FontSize;
        }
    };
    // Row numbers are sorted instead of the rows, to learn where each row goes. Sizes 3, 1, 2
    // ascending give perm 1, 2, 0 and newRowOf 2, 0, 1: old row 0 ends up in row 2.
    std::vector<int> perm(m_rows.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        // Descending order tests for c > 0 and does not reverse the result, so equal rows keep
        // their order both ways.
        const int c = key(m_rows[size_t(a)], m_rows[size_t(b)]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // Must come before the rows move, so views can save their selection and current row as
    // persistent indexes.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<TBibleTextRec> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < perm.size(); ++i) {
        sorted.push_back(m_rows[size_t(perm[i])]);
        newRowOf[size_t(perm[i])] = int(i);
    }
    m_rows = std::move(sorted);
    // Persistent indexes are redirected to the new rows; without this a selection or a pending
    // edit would land on another Bible.
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
        to.append(index(newRowOf[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TBibleTextsModel::RowChanged(int row)
{
    // The whole row is announced because IsDefaultRole answers for every cell in it.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
