#pragma once
// Builds document items while the RTF reader walks its input: text runs become text
// items, paragraph ends give the paragraph's items their style, and table rows are
// collected per nesting level and turned into RvTable items when the table ends.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "RvDocument.h"

struct RvRtfCellDef {
    int cellx = 0;        // right edge in twips (0 when not given)
    bool hMergeFirst = false, hMerged = false;
    bool vMergeFirst = false, vMerged = false;
    RvColor color = RvColorNone;
    RvCellVAlign valign = RvCellVAlign::Top;
    int width = 0;        // twips (widthType 3) or fiftieths of a percent (2)
    int widthType = 0;
};

struct RvRtfRowDef {
    std::vector<RvRtfCellDef> cells;
    int left = 0;       // \trleft
    int gap = 0;        // \trgaph: half the space between cells
    int height = 0;     // \trrh
    int padding = -1;   // \trpaddl (twips), -1 when not given
    int spacing = -1;   // \trspdl
    int borderWidth = 0;
    RvColor borderColor = RvColorNone;
};

// Properties a native stream gives the next item (from its {\*\zvi ...} group).
struct RvRtfItemInfo {
    int styleNo = INT32_MIN;   // INT32_MIN: not given
    int paraNo = -1;
    QByteArray tag;
    bool hasTag = false;
    QString name;
    bool hasName = false;
    int breakWidth = 1;
    RvColor breakColor = RvColorNone;
    int ctrlWidth = 0, ctrlHeight = 0;
    bool ctrlCentered = false;
    int imageWidth = -1, imageHeight = -1;
    bool empty = false;       // an empty text item
    int tableLevel = 0;       // nesting level of a table item (1 = in the main part)
    // Table values.
    std::optional<RvTableProps> tableProps;
};

class RvRtfBuilder {
public:
    // The callbacks give the current text style (for empty items) and paragraph style;
    // they are asked only when an item or paragraph needs one.
    RvRtfBuilder(RvPart& target, std::function<int()> textStyle, std::function<int()> paraStyle);
    ~RvRtfBuilder();

    RvPart& Current() { return *m_part; }
    int FirstNewItem() const { return m_firstNew; }

    // Text of one style and tag; equal neighbours join one item.
    void AddText(QStringView text, int styleNo, const QByteArray& tag);
    void AddObject(RvItem item);
    void LineBreak();
    void EndParagraph();
    void AddCheckpoint(const QString& name, const QByteArray& tag, bool tagOnly);
    // Native item information for the next item made; ends the current run.
    void SetItemInfo(RvRtfItemInfo info);
    bool HasItemInfo() const { return m_info.has_value(); }
    const RvRtfItemInfo* ItemInfo() const { return m_info ? &*m_info : nullptr; }

    // Tables. Level 0 is outside any table.
    int TableLevel() const { return int(m_tables.size()); }
    // Opens or closes tables so that new content lands at this nesting level.
    void EnsureLevel(int level);
    void EndCell(int level);
    void EndRow(int level, const RvRtfRowDef& def);
    bool RowOpen() const;
    void Finish();

private:
    void AddEmptyText();
    struct Row {
        std::vector<std::unique_ptr<RvPart>> cells;
        RvRtfRowDef def;
    };
    struct TableBuild {
        RvPart* parent = nullptr;
        int itemIndex = -1;
        std::vector<Row> rows;
        std::vector<std::unique_ptr<RvPart>> cells;  // the row being read
        std::unique_ptr<RvPart> cell;                // the cell being read
        bool cellHasParagraph = false;
        std::optional<RvRtfItemInfo> info;
        // Saved paragraph state of the parent part.
        int paraFirst = -1;
    };

    void Flush();
    void StartItem(RvItem& item);
    void OpenTable();
    void CloseTable();
    void SetPart(RvPart* part);

    void AssignParagraph();
    std::function<int()> m_textStyle, m_paraStyle;
    RvPart* m_target;
    RvPart* m_part;
    int m_firstNew = -1;
    QString m_runText;
    int m_runStyle = -1;
    QByteArray m_runTag;
    bool m_runActive = false;
    bool m_runLocked = false;  // a native item: pieces join whatever their tags
    bool m_pendingPara = true;
    bool m_pendingLine = false;
    int m_paraFirst = -1;
    std::optional<RvRtfItemInfo> m_info;
    std::vector<std::unique_ptr<TableBuild>> m_tables;
};
