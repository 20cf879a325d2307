#pragma once
// Conversions between the layer's styles and QTextDocument formats. Lengths in the
// styles are pixels at 96 dots per inch and font sizes points; `ppi` scales both to
// the pixels of the view (its zoom). Properties in the QTextDocument carry what Qt has
// no word for: style numbers, tags, checkpoints and the underlines Qt cannot draw.
#include <memory>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include "RvDocument.h"

namespace RvProp {
enum : int {
    StyleNo = QTextFormat::UserProperty + 1,  // text style number (text and objects)
    Tag,                                      // QByteArray item tag
    ItemKey,                                  // keeps neighbouring items apart
    CpSet,                                    // the item carries a checkpoint
    CpName,
    CpTag,
    Underline,                                // RvUnderline that Qt cannot draw itself
    ParaNo,                                   // block format: paragraph style number
    ItemBox,                                  // object format: RvItemBox (the item itself)
    TableBox,                                 // table format: RvItemBox of the table item
    CellColor,                                // cell format: RvColor
    CellBestWidth,
    CellBestHeight,
    CellVAlign,
    EndCpSet,                                 // block format: the part's end checkpoint
    EndCpName,
    EndCpTag,
    NoteMark,                                 // object format: the number a note shows
};
}

namespace RvObj {
enum : int { Picture = QTextFormat::UserObject + 1, Break, Control, Note };
}

// A whole item kept inside a format (pictures, breaks, controls, tables).
struct RvItemBox {
    std::shared_ptr<const RvItem> item;
};
Q_DECLARE_METATYPE(RvItemBox)

namespace RvQtFormats {
double Scale(int ppi);  // pixels of the view per pixel at 96 dots per inch
QTextCharFormat CharFormat(const RvTextStyle& s, int ppi, RvColor hoverColor, bool hovered);
QTextBlockFormat BlockFormat(const RvParaStyle& p, int ppi);
// The closest text style to a Qt character format (HTML import, edited text).
RvTextStyle TextStyleFrom(const QTextCharFormat& f, int ppi, const RvTextStyle& base);
RvParaStyle ParaStyleFrom(const QTextBlockFormat& f, int ppi, const RvParaStyle& base);
}
