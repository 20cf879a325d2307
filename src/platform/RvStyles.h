#pragma once
// Numbered style sheets of the rich-text layer. Items refer to text and paragraph
// styles by their index in the sheet; changing a style therefore changes every item
// that uses it. Lengths are pixels at 96 dots per inch; font sizes are half points.
#include <cstdint>
#include <functional>
#include <vector>
#include <QByteArray>
#include <QString>
#include "RvColor.h"

class QPainter;
class QRect;
class QPoint;
class RvPart;

enum class RvUnderline : uint8_t { None, Single, Double, Thick, Dotted, Dashed, Wavy };
enum class RvVAlign : uint8_t { Normal, Super, Sub };
enum class RvBiDi : uint8_t { Default, LeftToRight, RightToLeft };
enum class RvAlign : uint8_t { Left, Right, Center, Justify };
enum class RvLineSpacing : uint8_t { Percent, SpaceBetween, AtLeast, Exactly };
enum class RvBorderStyle : uint8_t { None, Single, Double, Thick, Dotted, Dashed };

// Protection bits of a text style (what editing may not do to items of the style).
namespace RvProtect {
enum : uint16_t {
    Modify = 1 << 0,
    Delete = 1 << 1,
    Concat = 1 << 2,
    ParaStart = 1 << 3,
    Sticking = 1 << 4,
    StickToTop = 1 << 5,
    StickToBottom = 1 << 6,
    ReadOnlySet = Modify | Delete | Concat | ParaStart | Sticking | StickToTop | StickToBottom,
};
}

struct RvTextStyle {
    QString name = QStringLiteral("Normal text");
    bool standard = true;  // names and numbers a style of the sheet's template
    QString fontName = QStringLiteral("Tahoma");
    int sizeHalfPt = 20;
    int charset = 1;  // 0 ANSI, 161 Greek, 177 Hebrew ... 1 = default
    bool bold = false;
    bool italic = false;
    bool strike = false;
    RvUnderline underline = RvUnderline::None;
    RvColor underlineColor = RvColorNone;  // none: the text colour
    RvColor color = RvSysWindowText;
    RvColor backColor = RvColorNone;
    RvVAlign vAlign = RvVAlign::Normal;
    int vShiftPercent = 0;  // raises (positive) or lowers the text by a share of its height
    int charSpacing = 0;    // extra pixels between characters
    bool jump = false;      // a link: hand cursor, hover colour, jump event
    RvColor hoverColor = RvColorNone;      // none: the sheet's hover colour
    RvColor hoverBackColor = RvColorNone;
    bool hoverUnderline = false;
    RvBiDi bidi = RvBiDi::Default;
    bool unicode = true;
    uint16_t protection = 0;
    int nextStyleNo = -1;

    double SizePt() const { return sizeHalfPt / 2.0; }
    // Equal in every property that shapes text; the name and the standard flag only
    // label a style and are not compared.
    bool SameAs(const RvTextStyle& o) const;
    size_t Hash() const;
};

struct RvTab {
    int position = 0;
    RvAlign align = RvAlign::Left;  // Left, Right or Center
    bool operator==(const RvTab&) const = default;
};

struct RvBorder {
    RvBorderStyle style = RvBorderStyle::None;
    int width = 1;
    RvColor color = RvSysWindowText;
    int padding = 0;              // gap between text and border
    bool left = true, top = true, right = true, bottom = true;
    bool Visible() const { return style != RvBorderStyle::None && width > 0; }
    bool operator==(const RvBorder&) const = default;
};

struct RvParaStyle {
    QString name = QStringLiteral("Paragraph Style");
    bool standard = true;
    RvAlign alignment = RvAlign::Left;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    RvLineSpacing lineSpacingType = RvLineSpacing::Percent;
    int lineSpacing = 100;  // percent, or pixels for the other kinds
    RvBiDi bidi = RvBiDi::Default;
    bool noWrap = false;
    bool readOnly = false;
    RvBorder border;
    RvColor backColor = RvColorNone;
    std::vector<RvTab> tabs;

    bool SameAs(const RvParaStyle& o) const;
    size_t Hash() const;
};

// Painting hooks of a sheet; every view that shows a document with this sheet calls
// them. doDefault starts true; a hook clears it to replace the built-in painting.
struct RvPaintHooks {
    // Background of one paragraph (rect in view coordinates), before its text.
    std::function<void(QPainter&, const QRect& rect, const RvPart& part, int itemNo, bool& doDefault)>
        OnDrawParaBack;
    // Background of one text item's box on one line.
    std::function<void(QPainter&, const QRect& box, const RvPart& part, int itemNo, bool& doDefault)>
        OnDrawTextBack;
    // Whether OnDrawTextBack paints anything for an item. Views work out the boxes of a
    // text item only when something is painted on them; without this every text item
    // goes to OnDrawTextBack, so a hook that marks a few items answers it cheaply.
    std::function<bool(const RvPart& part, int itemNo)> WantsTextBack;
    // Called for each text item's box just before its text is drawn (search marks).
    std::function<void(QPainter&, const QRect& box, const RvPart& part, int itemNo, bool selected,
                       bool& doDefault)>
        OnDrawStyleText;
    // A checkpoint mark at its place (only in views that show checkpoints).
    std::function<void(QPainter&, const QPoint& at, const RvPart& part, int itemNo, bool& doDefault)>
        OnDrawCheckpoint;
};

class RvStyleSheet {
public:
    RvStyleSheet();

    std::vector<RvTextStyle> TextStyles;
    std::vector<RvParaStyle> ParaStyles;
    RvColor HoverColor = RvColorNone;   // link text colour under the mouse (none: unchanged)
    RvColor SelectionColor = RvSysHighlight;
    RvColor SelectionTextColor = RvSysHighlightText;
    int DefCodePage = 1252;
    RvPaintHooks Hooks;

    // Copies styles and sheet values, not the hooks (each view keeps its own painters).
    void AssignStyles(const RvStyleSheet& other);

    int TextStyleCount() const { return int(TextStyles.size()); }
    int ParaStyleCount() const { return int(ParaStyles.size()); }
    // Style by number; out-of-range numbers give the first style, so that a damaged
    // item never takes the view down.
    const RvTextStyle& Text(int no) const;
    const RvParaStyle& Para(int no) const;

    int AddTextStyle(const RvTextStyle& s);
    int AddParaStyle(const RvParaStyle& s);
    // First style equal to s (SameAs) at or after `from`, -1 when none.
    int FindTextStyle(const RvTextStyle& s, int from = 0) const;
    int FindParaStyle(const RvParaStyle& s, int from = 0) const;
    int FindOrAddTextStyle(const RvTextStyle& s);
    int FindOrAddParaStyle(const RvParaStyle& s);
};
