#pragma once
// The rich-text layer's document model: what every view shows and every renderer
// builds. It holds no widgets and no QTextDocument, so it can be built, read, saved
// and turned into plain text on any thread; the views (RvReader, RvEditor) lay it out
// through QTextDocument.
//
//   RvDocument      a style sheet (shared_ptr<RvStyleSheet>) and the main RvPart
//   RvPart          a document part: the document itself or one table cell; a list of
//                   items addressed by index, walked in order
//   RvItem          text (StyleNo >= 0: a text style) or an object (StyleNo < 0:
//                   RvItemBreak, RvItemPicture, RvItemControl, RvItemTab, RvItemTable,
//                   RvItemFootnote, RvItemEndnote);
//                   each with a paragraph style, paragraph/line start flags, an 8-bit
//                   tag (links, verses, commands), an optional checkpoint (name + tag);
//                   non-text items keep their name in `text`
//   RvTable/RvCell  rows x columns of cells (null = merged away); each cell is a part
//   RvForEachItem   walks items, descending into table cells
//   RvDeleteUnusedStyles  drops unused styles and renumbers the items
// I/O lives beside the model: RvRtfReader, RvRtfWriter (RTF and the native stream),
// RvPlainText (plain text of a document), RvHtmlImport (HTML through Qt).
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include "RvStyles.h"

// Style numbers of non-text items.
constexpr int RvItemBreak = -1;
constexpr int RvItemPicture = -3;
constexpr int RvItemControl = -5;
constexpr int RvItemHotPicture = -10;
constexpr int RvItemTab = -12;
constexpr int RvItemTable = -60;
// Notes: the item is the note's mark in the text; it holds the note's own text.
constexpr int RvItemFootnote = -203;
constexpr int RvItemEndnote = -204;

struct RvCheckpoint {
    QString name;     // empty for an unnamed checkpoint
    QByteArray tag;   // 8-bit tag text
    bool operator==(const RvCheckpoint&) const = default;
};

// Picture bytes with their format; decoded once. Metafiles are kept but never decoded:
// views show a placeholder for them.
class RvPicture {
public:
    RvPicture(QByteArray data, QByteArray format);
    static std::shared_ptr<const RvPicture> FromImage(const QImage& image);
    const QByteArray& Data() const { return m_data; }
    const QByteArray& Format() const { return m_format; }  // png, jpeg, gif, bmp, ico, emf, wmf
    bool IsMetafile() const { return m_format == "emf" || m_format == "wmf"; }
    // Decoded on first use (any thread): null for metafiles and data that is no picture.
    const QImage& Image() const;
    // Pixels, read from the picture's header; 64 x 64 for a metafile or bad data.
    QSize NaturalSize() const;

private:
    void Decode() const;
    QByteArray m_data;
    QByteArray m_format;
    mutable std::once_flag m_once;
    mutable QImage m_image;
    mutable QSize m_size;
};

class RvTable;

struct RvItem {
    RvItem() = default;
    RvItem(const RvItem& o);
    RvItem& operator=(const RvItem& o);
    RvItem(RvItem&&) noexcept = default;
    RvItem& operator=(RvItem&&) noexcept = default;
    ~RvItem();

    int styleNo = 0;
    int paraNo = 0;
    QString text;        // text of a text item; name of any other item
    QByteArray tag;
    bool startsPara = true;
    bool startsLine = false;  // a line break inside the paragraph (only when !startsPara)
    std::optional<RvCheckpoint> checkpoint;  // a checkpoint placed before this item
    // Pictures (RvItemPicture, RvItemHotPicture).
    std::shared_ptr<const RvPicture> picture;
    int imageWidth = 0, imageHeight = 0;  // set size in pixels; 0 = natural
    // Breaks (RvItemBreak).
    int breakWidth = 1;
    RvColor breakColor = RvColorNone;
    // Controls (RvItemControl): the widget lives in the view; the model only keeps it.
    QPointer<QObject> control;
    int controlWidth = 0, controlHeight = 0;
    bool controlCentered = false;  // vertically centred on the line, else on the baseline
    // Tables (RvItemTable).
    std::unique_ptr<RvTable> table;
    // Notes (RvItemFootnote, RvItemEndnote): the note's text, with the document's styles.
    std::unique_ptr<RvPart> note;

    bool IsText() const { return styleNo >= 0; }
    bool IsPicture() const { return styleNo == RvItemPicture || styleNo == RvItemHotPicture; }
    bool IsNote() const { return styleNo == RvItemFootnote || styleNo == RvItemEndnote; }
    bool StartsNewLine() const { return startsPara || startsLine; }
};

class RvCell;

class RvPart {
public:
    RvPart() = default;
    RvPart(const RvPart& o);
    RvPart& operator=(const RvPart& o);

    std::vector<RvItem> Items;
    // A checkpoint added after the last item (it stands at the end of the part).
    std::optional<RvCheckpoint> EndCheckpoint;

    int ItemCount() const { return int(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    // Checked access: an index outside the part throws std::out_of_range.
    RvItem& Item(int i);
    const RvItem& Item(int i) const;
    bool ValidIndex(int i) const { return i >= 0 && i < int(Items.size()); }

    // The cell this part belongs to, null for a document's main part.
    RvCell* OwnerCell() const { return m_cell; }

    // Appending. paraNo >= 0 starts a new paragraph of that style; -1 continues the
    // current one (the first item of a part always starts one). A checkpoint set with
    // AddCheckpoint goes to the next item appended, or stays at the end of the part.
    int AddText(const QString& text, int styleNo, int paraNo = 0, const QByteArray& tag = {});
    int AddLineBreakText(const QString& text, int styleNo, const QByteArray& tag = {});
    int AddPicture(std::shared_ptr<const RvPicture> pic, int paraNo = -1, const QString& name = {},
                   const QByteArray& tag = {}, int width = 0, int height = 0);
    int AddBreak(int width = 1, RvColor color = RvColorNone, const QByteArray& tag = {});
    int AddTab(int paraNo = -1, const QByteArray& tag = {});
    int AddControl(QObject* control, int width, int height, int paraNo = -1,
                   const QString& name = {}, const QByteArray& tag = {}, bool centered = false);
    int AddTable(std::unique_ptr<RvTable> table, int paraNo = 0, const QString& name = {},
                 const QByteArray& tag = {});
    int AddItem(RvItem item);  // appends as given, taking the pending checkpoint
    void AddCheckpoint(const QString& name, const QByteArray& tag = {});
    void Clear();

    // Index of the item that starts the paragraph / line containing item i.
    int ParagraphStart(int i) const;
    int LineStart(int i) const;
    // Removes items [from, to] (inclusive) keeping paragraph starts sound.
    void DeleteItems(int from, int to);
    // Inserts items before `at` (at == count appends).
    void InsertItems(int at, std::vector<RvItem> items);
    // Makes this part the parent of every table among its items (after moving items in).
    void AdoptTables();

private:
    friend class RvCell;
    RvCell* m_cell = nullptr;
};

enum class RvCellVAlign : uint8_t { Top, Center, Bottom };

class RvCell {
public:
    RvCell();
    RvCell(const RvCell& o);
    RvCell& operator=(const RvCell& o);

    RvPart Part;
    RvColor Color = RvColorNone;
    int BestWidth = 0;   // pixels; negative = percent of the table; 0 = automatic
    int BestHeight = 0;
    RvCellVAlign VAlign = RvCellVAlign::Top;
    QImage Background;   // tiled behind the cell's content when not null
    int ColSpan = 1, RowSpan = 1;
    RvTable* Table() const { return m_table; }
    int Row() const { return m_row; }
    int Col() const { return m_col; }

private:
    friend class RvTable;
    RvTable* m_table = nullptr;
    int m_row = 0, m_col = 0;
};

namespace RvTableOpt {
enum : uint32_t {
    HiddenGridLines = 1 << 0,
    NoEditing = 1 << 1,
    NoRowSizing = 1 << 2,
    NoColSizing = 1 << 3,
    NoSelection = 1 << 4,
};
}

// The look of a table, apart from its cells.
struct RvTableProps {
    int BestWidth = 0;      // pixels, negative = percent of the available width
    RvColor Color = RvColorNone;
    int BorderWidth = 0;
    RvColor BorderColor = RvSysWindowText;
    int CellBorderWidth = 0;
    RvColor CellBorderColor = RvSysWindowText;
    int CellHSpacing = 0, CellVSpacing = 0;
    int CellPadding = 1;
    int HRuleWidth = 0, VRuleWidth = 0;
    RvColor HRuleColor = RvSysWindowText, VRuleColor = RvSysWindowText;
    uint32_t Options = 0;
};

class RvTable : public RvTableProps {
public:
    RvTable(int rows, int cols);
    RvTable(const RvTable& o);
    RvTable& operator=(const RvTable&) = delete;

    int RowCount() const { return m_rows; }
    int ColCount() const { return m_cols; }
    // The cell at (r, c), null when merged away or outside the table.
    RvCell* Cell(int r, int c) const;
    // The cell whose span covers (r, c).
    RvCell* CoveringCell(int r, int c) const;
    // Spans the cell at (r, c) over cols x rows; the covered cells go away (their
    // items are appended to the spanning cell). False when the range is invalid.
    bool MergeCells(int r, int c, int cols, int rows);
    void InsertRows(int at, int count);
    void AddCols(int count);
    // The item that holds this table, filled in when the table is added to a part.
    RvPart* ParentPart() const { return m_parent; }


private:
    friend class RvPart;
    void Attach(RvCell* cell, int r, int c);
    int m_rows = 0, m_cols = 0;
    std::vector<std::unique_ptr<RvCell>> m_cells;  // row-major
    RvPart* m_parent = nullptr;
};

class RvDocument {
public:
    RvDocument();
    explicit RvDocument(std::shared_ptr<RvStyleSheet> style);
    RvDocument(const RvDocument& o);   // deep copy sharing the style sheet
    RvDocument& operator=(const RvDocument& o);

    RvPart& Main() { return m_main; }
    const RvPart& Main() const { return m_main; }
    RvStyleSheet& Style() { return *m_style; }
    const RvStyleSheet& Style() const { return *m_style; }
    const std::shared_ptr<RvStyleSheet>& StylePtr() const { return m_style; }
    void SetStyleSheet(std::shared_ptr<RvStyleSheet> style);
    void Clear() { m_main.Clear(); }
    bool IsEmpty() const { return m_main.IsEmpty(); }

private:
    std::shared_ptr<RvStyleSheet> m_style;
    RvPart m_main;
};

// Visits items from first to last (-1 = to the end) of a part. Text items always; with
// allItems every other non-table item too; a table is not visited itself but each of
// its cells is walked completely, row by row, column by column. Stops when the
// callback answers false and then answers false.
using RvItemVisitor = std::function<bool(RvPart& part, int itemNo)>;
bool RvForEachItem(RvPart& part, bool allItems, const RvItemVisitor& fn, int first = 0, int last = -1);

// Joins neighbouring text items of one paragraph line that have the same style and tag
// (a checkpoint keeps its item apart), in the part and its cells; returns how many
// items went away.
int RvMergeTextItems(RvPart& part);

// Deletes the text and/or paragraph styles no item of the document uses (style 0 of
// each kind always stays) and renumbers the items, including nextStyleNo links.
void RvDeleteUnusedStyles(RvDocument& doc, bool textStyles, bool paraStyles);
