/*
 * Builds a QTextDocument from the document model at a chosen resolution and keeps a map between
 * text positions and model items. Build empties the text, RvLayoutBuilder walks the main part and
 * goes down into table cells, and each item leaves an entry with its position and length. Index
 * then sorts the entries and numbers them by part, and the lookups rely on that, so it has to run
 * after any change to them. ReplaceTables swaps a run of main-part tables without building the
 * rest again. Pictures, breaks, controls and notes are single object characters, which
 * RvObjectHandler measures and draws from a copy of the item kept in the character's format.
 */
#include "RvLayout.h"
#include <optional>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include "RvQtFormats.h"

// ---------------------------------------------------------------- objects

class RvObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit RvObjectHandler(RvLayout& layout) : m_layout(layout) {}

    // Model sizes are multiplied by the layout's scale here, except for controls, whose width and
    // height are passed on as they are. An object without a boxed item takes no room.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& f) override
    {
        const RvItem* it = Item(f);
        if (!it)
            return QSizeF(0, 0);
        const double k = m_layout.Scale();
        switch (f.objectType()) {
        case RvObj::Picture: {
            // A picture item without picture data counts as 64 by 64. Width and height fall back
            // to the natural size independently: a 200 by 100 picture with imageWidth 50 and
            // imageHeight 0 comes out 50 by 100 before scaling, so the proportions are not kept.
            QSize natural = it->picture ? it->picture->NaturalSize() : QSize(64, 64);
            const int w = it->imageWidth > 0 ? it->imageWidth : natural.width();
            const int h = it->imageHeight > 0 ? it->imageHeight : natural.height();
            return QSizeF(w * k, h * k);
        }
        case RvObj::Break: {
            // A break runs over the whole line width.
            const double width = doc->textWidth() > 0 ? doc->textWidth() - 2 * doc->documentMargin() - 2 : 100;
            // The width leaves out both document margins and 2 more pixels, and is 100 while the
            // document has no text width yet. The 6 added to the height is the room around the
            // line: a break of width 1 is 7 high before scaling.
            return QSizeF(std::max(1.0, width), (std::max(1, it->breakWidth) + 6) * k);
        }
        case RvObj::Control:
            return QSizeF(it->controlWidth, it->controlHeight);
        case RvObj::Note: {
            const QFontMetricsF fm(NoteFont());
            return QSizeF(fm.horizontalAdvance(NoteMark(f)) + 2 * m_layout.Scale(), fm.height());
        }
        default:
            return QSizeF(0, 0);
        }
    }

    void drawObject(QPainter* p, const QRectF& rect, QTextDocument*, int, const QTextFormat& f) override
    {
        const RvItem* it = Item(f);
        if (!it)
            return;
        switch (f.objectType()) {
        case RvObj::Picture:
            DrawPicture(*p, rect, *it);
            break;
        case RvObj::Break: {
            QColor c = RvToQColor(it->breakColor);
            // A break colour that gives no valid QColor is drawn in the window text colour.
            if (!c.isValid())
                c = RvToQColor(RvSysWindowText);
            QPen pen(c, std::max(1.0, it->breakWidth * m_layout.Scale()), Qt::DotLine);
            p->save();
            p->setPen(pen);
            const double y = rect.center().y();
            p->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
            p->restore();
            break;
        }
        case RvObj::Control:
            // Without a drawer the control's place stays empty, though intrinsicSize still
            // reserves it.
            if (m_layout.ControlDrawer)
                m_layout.ControlDrawer(*p, rect, it->control.data());
            break;
        case RvObj::Note:
            p->save();
            p->setFont(NoteFont());
            p->setPen(RvToQColor(RvSysWindowText));
            p->drawText(rect, Qt::AlignLeft | Qt::AlignTop, NoteMark(f));
            p->restore();
            break;
        default:
            break;
        }
    }

private:
    // A note's mark: its number, raised and small, like a superscript.
    QFont NoteFont() const
    {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(std::max(4, int(10 * m_layout.Scale())));
        return font;
    }

    static QString NoteMark(const QTextFormat& f)
    {
        // The builder sets the mark for footnotes and endnotes; a note format without one shows an
        // asterisk.
        const QString mark = f.stringProperty(RvProp::NoteMark);
        return mark.isEmpty() ? QStringLiteral("*") : mark;
    }

    static const RvItem* Item(const QTextFormat& f)
    {
        // The pointer is borrowed. The box inside the format's property keeps the item alive, so
        // it may be used only while that format exists.
        const QVariant v = f.property(RvProp::ItemBox);
        return v.isValid() ? v.value<RvItemBox>().item.get() : nullptr;
    }

    void DrawPicture(QPainter& p, const QRectF& rect, const RvItem& it)
    {
        if (!it.picture || it.picture->Image().isNull()) {
            // Metafiles and unreadable pictures keep their place as a framed box.
            p.save();
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.setBrush(QColor(240, 240, 240));
            // Half a pixel in on each side keeps the one-pixel frame inside the object's
            // rectangle.
            p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
            if (it.picture && rect.width() > 30) {
                p.setPen(Qt::darkGray);
                p.drawText(rect, Qt::AlignCenter, QString::fromLatin1(it.picture->Format()).toUpper());
            }
            p.restore();
            return;
        }
        // A drawer set by the program takes over from the plain drawing below, but gets only
        // pictures whose image could be read; the others have already become boxes.
        if (RvLayout::PictureDrawer()) {
            RvLayout::PictureDrawer()(p, rect, *it.picture);
            return;
        }
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect, it.picture->Image());
        p.restore();
    }

    RvLayout& m_layout;
};

RvPictureDrawer& RvLayout::PictureDrawer()
{
    // One drawer shared by every layout in the process. It starts empty, which means pictures are
    // drawn here.
    static RvPictureDrawer drawer;
    return drawer;
}

// ---------------------------------------------------------------- building

class RvLayoutBuilder {
public:
    RvLayoutBuilder(RvLayout& l, RvDocument& doc) : m_l(l), m_doc(doc), m_sheet(doc.Style()) {}

    // Lays out items [from, from + count) of a part, all tables, at the cursor.
    void Tables(QTextCursor& c, RvPart& part, int from, int count)
    {
        // Table uses the item's table without checking it, so the caller must know that each item
        // in the range has one.
        for (int i = from; i < from + count; ++i)
            Table(c, part, i);
    }

    void Run()
    {
        QTextCursor c(&m_l.Doc());
        // One edit block: the document is laid out once at its end, not after every
        // insertion (inserting into table cells would lay the whole table out each time).
        c.beginEditBlock();
        Part(c, m_doc.Main(), true);
        c.endEditBlock();
    }

private:
    RvLayout& m_l;
    RvDocument& m_doc;
    const RvStyleSheet& m_sheet;
    int m_key = 0;
    int m_footnotes = 0, m_endnotes = 0;
    // A style's character format, made once per build: a long document has tens of
    // thousands of items over a handful of styles, and making a format (font included)
    // costs far more than copying one.
    std::vector<std::optional<QTextCharFormat>> m_styleFormats;

    QTextCharFormat TextFormat(const RvItem& it)
    {
        // The number indexes the cache directly, so this is for text items only: a negative style
        // number would turn into a huge index.
        const size_t n = size_t(it.styleNo);
        if (n >= m_styleFormats.size())
            m_styleFormats.resize(n + 1);
        if (!m_styleFormats[n])
            m_styleFormats[n] = RvQtFormats::CharFormat(m_sheet.Text(it.styleNo), m_l.m_ppi, m_sheet.HoverColor, false);
        // Item properties go onto the copy. Set on the cached format, they would pass one item's
        // tag and checkpoint to the next item of the same style.
        QTextCharFormat f = *m_styleFormats[n];
        Common(f, it);
        return f;
    }

    void Common(QTextCharFormat& f, const RvItem& it)
    {
        // Only text loses its item properties here; tabs and objects still get theirs.
        if (!m_l.KeepItemProperties && it.IsText())
            return;
        f.setProperty(RvProp::StyleNo, it.styleNo);
        // Each call takes a new key, so two neighbouring items of the same style still have
        // different formats and Qt keeps them as separate fragments instead of joining them.
        f.setProperty(RvProp::ItemKey, ++m_key);
        if (!it.tag.isEmpty())
            f.setProperty(RvProp::Tag, it.tag);
        if (it.checkpoint) {
            f.setProperty(RvProp::CpSet, true);
            f.setProperty(RvProp::CpName, it.checkpoint->name);
            f.setProperty(RvProp::CpTag, it.checkpoint->tag);
        }
    }

    QTextBlockFormat BlockFormat(const RvItem& it)
    {
        QTextBlockFormat b = RvQtFormats::BlockFormat(m_sheet.Para(it.paraNo), m_l.m_ppi);
        // The style number travels with the block, since the format's own values do not tell which
        // paragraph style they came from.
        b.setProperty(RvProp::ParaNo, it.paraNo);
        return b;
    }

    // Entries point at the model's part and do not own it, so they are good only while that part
    // stays where it is. A length of 0 is allowed and is used for tables and empty texts.
    void Add(RvPart& part, int index, int pos, int len)
    {
        RvLayoutEntry e;
        e.pos = pos;
        e.len = len;
        e.part = &part;
        e.item = index;
        m_l.m_entries.push_back(e);
    }

    // `fresh`: the cursor stands in an empty block nobody has used yet.
    void Part(QTextCursor& c, RvPart& part, bool fresh)
    {
        for (int i = 0; i < part.ItemCount(); ++i) {
            RvItem& it = part.Items[size_t(i)];
            if (it.styleNo == RvItemTable) {
                // The table makes its own block boundaries.
                Table(c, part, i);
                // After inserting its table, Table leaves the cursor in the empty block behind it.
                // The next item takes that block over; a new one would leave a blank line under
                // the table.
                fresh = true;
                continue;
            }
            // The first item opens a paragraph even when it is not marked so, and a break always
            // stands in a block of its own.
            if (it.startsPara || i == 0 || it.styleNo == RvItemBreak) {
                if (fresh) {
                    // A new document and a new table cell already hold one empty block. Reusing it
                    // avoids a blank line at the top.
                    c.setBlockFormat(BlockFormat(it));
                    fresh = false;
                } else {
                    c.insertBlock(BlockFormat(it));
                }
                // The block's own character format gives an empty paragraph its height, so a
                // paragraph with no text is still as high as its style asks.
                if (it.IsText())
                    c.setBlockCharFormat(TextFormat(it));
            } else if (it.startsLine) {
                // A line separator breaks the line inside the same block, so the paragraph's
                // spacing and indents are not applied again.
                c.insertText(QString(QChar::LineSeparator), it.IsText() ? TextFormat(it) : QTextCharFormat());
            }
            // Taken after the block or separator has been inserted, so the entry covers the item's
            // own characters. With "ab" at 0 and "cd" starting a new line, the separator is at 2
            // and the entry for "cd" is at 3 with length 2; position 2 belongs to no item.
            const int pos = c.position();
            if (it.IsText()) {
                // An empty text inserts nothing but still gets an entry of length 0 below, so
                // EntryOf can find it.
                if (!it.text.isEmpty())
                    c.insertText(it.text, TextFormat(it));
                else
                    c.setCharFormat(TextFormat(it));
                Add(part, i, pos, int(it.text.size()));
            } else if (it.styleNo == RvItemTab) {
                QTextCharFormat f;
                Common(f, it);
                c.insertText(QStringLiteral("\t"), f);
                Add(part, i, pos, 1);
            } else {
                QTextCharFormat f;
                Common(f, it);
                // The object type picks the branch in RvObjectHandler. Whatever is not a picture,
                // break or note is treated as a control.
                f.setObjectType(it.IsPicture() ? RvObj::Picture
                                : it.styleNo == RvItemBreak ? RvObj::Break
                                : it.IsNote()               ? RvObj::Note
                                                            : RvObj::Control);
                // Footnotes and endnotes are counted separately, in the order the walk meets them,
                // and notes inside table cells count along with the rest.
                if (it.styleNo == RvItemFootnote)
                    f.setProperty(RvProp::NoteMark, QString::number(++m_footnotes));
                else if (it.styleNo == RvItemEndnote)
                    f.setProperty(RvProp::NoteMark, QString::number(++m_endnotes));
                // The format holds its own copy of the item, so drawing does not reach into the
                // model, and a later change to the model item shows only once it is laid out
                // again.
                f.setProperty(RvProp::ItemBox, QVariant::fromValue(RvItemBox{std::make_shared<RvItem>(it)}));
                if (it.styleNo == RvItemControl && it.controlCentered)
                    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                c.insertText(QString(QChar::ObjectReplacementCharacter), f);
                Add(part, i, pos, 1);
                // A next item that starts a paragraph makes its own block, so adding one here as
                // well would leave an empty line after the break.
                if (it.styleNo == RvItemBreak && i + 1 < part.ItemCount() && !part.Items[size_t(i + 1)].startsPara) {
                    // Whatever follows a break goes on a line of its own.
                    c.insertBlock(BlockFormat(part.Items[size_t(i + 1)]));
                    fresh = false;
                }
            }
        }
        // The end checkpoint belongs to no item, so it is kept on the part's last block, where the
        // cursor now stands.
        if (part.EndCheckpoint) {
            QTextBlockFormat b = c.blockFormat();
            b.setProperty(RvProp::EndCpSet, true);
            b.setProperty(RvProp::EndCpName, part.EndCheckpoint->name);
            b.setProperty(RvProp::EndCpTag, part.EndCheckpoint->tag);
            c.setBlockFormat(b);
        }
    }

    void Table(QTextCursor& c, RvPart& part, int index)
    {
        RvItem& it = part.Items[size_t(index)];
        RvTable& t = *it.table;
        // Recorded before the size check, so even a table without rows or columns has a place that
        // EntryOf and ReplaceTables can find. The length is 0 because the characters inside belong
        // to the cells' items.
        Add(part, index, c.position(), 0);
        if (t.RowCount() == 0 || t.ColCount() == 0)
            return;
        const double k = m_l.Scale();
        QTextTableFormat tf;
        tf.setCellSpacing(t.CellHSpacing * k);
        tf.setCellPadding(t.CellPadding * k);
        tf.setBorderCollapse(false);
        // Cells are framed when they have a border width of their own, or when the table has a
        // border and its grid lines are not hidden. With CellBorderWidth 0 and BorderWidth 1 the
        // cells still get a line of width 1, through the max below.
        const bool grid = t.CellBorderWidth > 0 || (!(t.Options & RvTableOpt::HiddenGridLines) && t.BorderWidth > 0);
        tf.setBorder(t.BorderWidth * k);
        tf.setBorderStyle(t.BorderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        tf.setBorderBrush(RvToQColor(t.BorderColor));
        tf.setAlignment(Qt::AlignLeft);
        tf.setMargin(0);
        // The sign chooses the unit: -50 is 50 percent, 300 is 300 pixels before scaling, and 0
        // leaves the width to Qt. Percentages stop at 100, so -150 gives 100.
        if (t.BestWidth < 0)
            tf.setWidth(QTextLength(QTextLength::PercentageLength, std::min(100, -t.BestWidth)));
        else if (t.BestWidth > 0)
            tf.setWidth(QTextLength(QTextLength::FixedLength, t.BestWidth * k));
        const QColor bg = RvToQColor(t.Color);
        if (bg.isValid())
            tf.setBackground(bg);
        QList<QTextLength> widths;
        for (int col = 0; col < t.ColCount(); ++col) {
            int w = 0;
            // A column takes the first width other than 0 found from the top among cells that span
            // one column. A wider cell is passed over because its width covers several columns.
            for (int r = 0; r < t.RowCount() && w == 0; ++r)
                if (const RvCell* cell = t.Cell(r, col); cell && cell->ColSpan == 1)
                    w = cell->BestWidth;
            // The same sign rule as for the table's width; a column without any width gets a
            // variable length.
            widths.append(w > 0 ? QTextLength(QTextLength::FixedLength, w * k)
                                : w < 0 ? QTextLength(QTextLength::PercentageLength, std::min(100, -w))
                                        : QTextLength());
        }
        tf.setColumnWidthConstraints(widths);
        QTextCharFormat boxFormat;
        RvItem copy(it);
        copy.table.reset();  // the cells live in the QTextTable
        tf.setProperty(RvProp::TableBox, QVariant::fromValue(RvItemBox{std::make_shared<RvItem>(std::move(copy))}));
        tf.setProperty(RvProp::ItemKey, ++m_key);
        QTextTable* qt = c.insertTable(t.RowCount(), t.ColCount(), tf);
        for (int r = 0; r < t.RowCount(); ++r)
            for (int col = 0; col < t.ColCount(); ++col) {
                RvCell* cell = t.Cell(r, col);
                // A place with no cell of its own is left as Qt made it, or as part of the cell
                // merged over it.
                if (!cell)
                    continue;
                // Merging comes before cellAt, so that the format set below goes to the merged
                // cell.
                if (cell->RowSpan > 1 || cell->ColSpan > 1)
                    qt->mergeCells(r, col, cell->RowSpan, cell->ColSpan);
                QTextTableCell qc = qt->cellAt(r, col);
                QTextTableCellFormat cf = qc.format().toTableCellFormat();
                const QColor cc = RvToQColor(cell->Color);
                if (cc.isValid())
                    cf.setBackground(cc);
                // Set after the colour, so a background image replaces it in the format. The
                // colour itself is still kept in CellColor below.
                if (!cell->Background.isNull())
                    cf.setBackground(QBrush(cell->Background));
                if (grid) {
                    cf.setBorder(std::max(1, t.CellBorderWidth) * k);
                    cf.setBorderBrush(RvToQColor(t.CellBorderColor));
                    cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                } else {
                    cf.setBorder(0);
                    // Rules run between cells only, never along the table's outer edge. In a table
                    // of 3 columns, a cell at column 1 spanning 2 reaches 3 and gets no right
                    // rule; the rows below follow the same test.
                    if (t.VRuleWidth > 0 && col + cell->ColSpan < t.ColCount()) {
                        cf.setRightBorder(t.VRuleWidth * k);
                        cf.setRightBorderBrush(RvToQColor(t.VRuleColor));
                        cf.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    }
                    if (t.HRuleWidth > 0 && r + cell->RowSpan < t.RowCount()) {
                        cf.setBottomBorder(t.HRuleWidth * k);
                        cf.setBottomBorderBrush(RvToQColor(t.HRuleColor));
                        cf.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    }
                }
                if (cell->VAlign == RvCellVAlign::Center)
                    cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                else if (cell->VAlign == RvCellVAlign::Bottom)
                    cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
                // The model's own values are kept beside the visible format, unscaled, because the
                // drawn borders, widths and heights no longer show them.
                cf.setProperty(RvProp::CellColor, uint(cell->Color));
                cf.setProperty(RvProp::CellBestWidth, cell->BestWidth);
                cf.setProperty(RvProp::CellBestHeight, cell->BestHeight);
                cf.setProperty(RvProp::CellVAlign, int(cell->VAlign));
                qc.setFormat(cf);
                QTextCursor cc2 = qc.firstCursorPosition();
                if (cell->Part.IsEmpty() && cell->BestHeight > 0) {
                    // An empty row of a set height (separator rows, one pixel high).
                    QTextBlockFormat b;
                    b.setLineHeight(cell->BestHeight * k, QTextBlockFormat::FixedHeight);
                    QTextCharFormat tiny;
                    QFont f;
                    // The one-pixel font goes with the fixed line height, so that the default
                    // font's height does not decide how high the empty row is.
                    f.setPixelSize(1);
                    tiny.setFont(f);
                    cc2.setBlockFormat(b);
                    cc2.setBlockCharFormat(tiny);
                }
                // Cells go through the same walk as the main part, so nested tables, notes and
                // entries work alike at any depth.
                Part(cc2, cell->Part, true);
            }
        // The last position is still inside the last cell, and the next block is the one behind
        // the table. The open edit block belongs to the document, so giving the cursor a new value
        // does not end it.
        c = qt->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
    }
};

namespace {
// The laid-out document holds module and user text. Qt would load a picture or a style
// sheet that an image tag or a link names straight from the local file (a named pipe
// would hang the program); pictures of ours are objects drawn by the handler above, so
// nothing is loaded but the program's own resources, and a picture named by anything
// else is a blank point.
class RvOwnResourcesDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // Only "qrc:" addresses and paths starting with a colon, both compiled-in resources, go on
        // to Qt's loader.
        if (name.scheme() == QLatin1String("qrc") || name.toString().startsWith(u':'))
            return QTextDocument::loadResource(type, name);
        if (type != QTextDocument::ImageResource)
            return QByteArray();
        // A null picture would make Qt's image handler read the file itself.
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
};
}

RvLayout::RvLayout() : m_doc(std::make_unique<RvOwnResourcesDocument>())
{
    m_objects = std::make_unique<RvObjectHandler>(*this);
    m_doc->setUndoRedoEnabled(false);
    auto* layout = m_doc->documentLayout();
    // Each object type the builder gives out has to be registered, or Qt will neither measure nor
    // draw its characters. The document's layout does not own the handler.
    layout->registerHandler(RvObj::Picture, m_objects.get());
    layout->registerHandler(RvObj::Break, m_objects.get());
    layout->registerHandler(RvObj::Control, m_objects.get());
    layout->registerHandler(RvObj::Note, m_objects.get());
}

RvLayout::~RvLayout()
{
    m_doc.reset();  // before the object handler it refers to
}

double RvLayout::Scale() const
{
    return RvQtFormats::Scale(m_ppi);
}

void RvLayout::Build(RvDocument& doc, int ppi)
{
    // The model is kept by pointer for ReplaceTables and HoverFormat, so it must outlive their
    // use.
    m_model = &doc;
    m_ppi = std::clamp(ppi, 10, 2000);
    // Undo is off while the text is rebuilt and goes back to its former setting afterwards.
    // Switching it off empties Qt's undo stack, so earlier steps do not survive a build.
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    // clear() rather than removing the text: it also drops the formats of the old items,
    // which a document otherwise keeps for as long as it lives.
    m_doc->clear();
    m_doc->setDocumentMargin(5 * Scale());
    m_entries.clear();
    RvLayoutBuilder(*this, doc).Run();
    Index();
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(false);
}

// The model must already hold the new tables at from, while the entries still describe the old
// ones. Each check that fails returns false before anything is changed, so the old layout stays
// whole and the caller can build afresh.
bool RvLayout::ReplaceTables(int from, int oldCount, int newCount)
{
    if (!m_model || from < 0 || oldCount < 0 || newCount < 0)
        return false;
    RvPart& main = m_model->Main();
    if (from + newCount > main.ItemCount())
        return false;
    for (int i = from; i < from + newCount; ++i)
        if (!main.Items[size_t(i)].table)
            return false;
    // Where the old tables stood: from the first one's place to the place of the item
    // after them, or the end. The map still knows the old item numbers.
    const auto byMain = m_byPart.find(&main);
    if (byMain == m_byPart.end())
        return false;
    const std::vector<int>& index = byMain->second;
    // Gives -1 for an item number the old layout did not have, which the checks below turn into a
    // refusal.
    const auto placeOf = [&](int item) -> int {
        return item >= 0 && item < int(index.size()) && index[size_t(item)] >= 0 ? m_entries[size_t(index[size_t(item)])].pos : -1;
    };
    const int p0 = placeOf(from);
    if (p0 < 0 || (oldCount > 0 && placeOf(from + oldCount - 1) < 0))
        return false;
    const int oldItems = int(index.size());
    // Old tables at the very end have no item after them. The character count includes the final
    // paragraph separator, so one less is the last position a cursor can take.
    const int p1 = from + oldCount < oldItems ? placeOf(from + oldCount) : m_doc->characterCount() - 1;
    if (p1 < p0)
        return false;

    // The entries before the old tables stay, those after them move; the old tables' own
    // entries (their cells' parts are gone from the model) are dropped unread.
    std::vector<RvLayoutEntry> before, after;
    // Later main-part items move by the difference in number: with one table replaced by three,
    // old item 7 becomes item 9. Items inside cells keep their numbers, since those count within
    // their own part.
    const int shiftItems = newCount - oldCount;
    for (const RvLayoutEntry& e : m_entries) {
        if (e.part == &main && e.item >= from && e.item < from + oldCount)
            continue;
        // Main-part items are sorted by number and cell items by position. An empty item just
        // before the tables can share their position, so position alone would not tell which side
        // it is on.
        if (e.pos < p0 && e.part != &main)
            before.push_back(e);
        else if (e.part == &main && e.item < from)
            before.push_back(e);
        else if (e.pos >= p1) {
            RvLayoutEntry moved = e;
            if (moved.part == &main)
                moved.item += shiftItems;
            after.push_back(moved);
        }
    }
    const int oldLength = m_doc->characterCount();
    // The builder appends the new tables' entries to this list, so it starts with those that stay
    // in place.
    m_entries = std::move(before);
    QTextCursor c(m_doc.get());
    c.setPosition(p0);
    c.setPosition(p1, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.removeSelectedText();
    RvLayoutBuilder(*this, *m_model).Tables(c, main, from, newCount);
    c.endEditBlock();
    // The difference in total length is how far all the later text has moved: 500 characters
    // before and 530 after shift it by 30.
    const int delta = m_doc->characterCount() - oldLength;
    for (RvLayoutEntry& e : after) {
        e.pos += delta;
        m_entries.push_back(e);
    }
    // Also clears the old cells' parts out of the map, whose keys would otherwise point at parts
    // that are gone.
    Index();
    m_doc->setModified(false);
    return true;
}

void RvLayout::Index()
{
    // A stable sort keeps entries at one position in the order they were added, so an empty item
    // stays ahead of the text that follows it.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const RvLayoutEntry& a, const RvLayoutEntry& b) { return a.pos < b.pos; });
    m_byPart.clear();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const RvLayoutEntry& e = m_entries[size_t(i)];
        std::vector<int>& v = m_byPart[e.part];
        // Numbers with no entry yet hold -1, which EntryOf and ReplaceTables read as unknown.
        if (int(v.size()) <= e.item)
            v.resize(size_t(e.item) + 1, -1);
        v[size_t(e.item)] = i;
    }
}

// Finds the item whose characters cover the position, or null between items, as on a line
// separator. Entries of length 0 cover nothing, so a position inside a table gives the item in the
// cell and not the table.
const RvLayoutEntry* RvLayout::EntryAt(int pos) const
{
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), pos,
                               [](int p, const RvLayoutEntry& e) { return p < e.pos; });
    // Several entries may start at one position (empty items, tables): take the last
    // one that covers the position.
    while (it != m_entries.begin()) {
        --it;
        if (pos >= it->pos && pos < it->pos + it->len)
            return &*it;
        // Entries that have a length do not overlap, so once one ends before the position, no
        // earlier one can reach it. Empty entries prove nothing and are stepped over.
        if (it->len > 0 && pos >= it->pos + it->len)
            return nullptr;
    }
    return nullptr;
}

// Looks at where items start: one that begins before from and runs into the range is not found,
// and to itself is outside the range.
const RvLayoutEntry* RvLayout::FirstEntryIn(int from, int to) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), from,
                               [](const RvLayoutEntry& e, int p) { return e.pos < p; });
    return it != m_entries.end() && it->pos < to ? &*it : nullptr;
}

// The pointer leads into the entry list, so it must not be kept across Build or ReplaceTables.
const RvLayoutEntry* RvLayout::EntryOf(const RvPart* part, int item) const
{
    const auto it = m_byPart.find(part);
    if (it == m_byPart.end() || item < 0 || item >= int(it->second.size()) || it->second[size_t(item)] < 0)
        return nullptr;
    return &m_entries[size_t(it->second[size_t(item)])];
}

// Returns only what is to be laid over the normal format while the mouse is on the item. Colour
// and underline do not change the text's width, so the lines stay put. The result is empty for
// objects, for an item number that is no longer valid, and before the first Build.
QTextCharFormat RvLayout::HoverFormat(const RvLayoutEntry& e) const
{
    QTextCharFormat out;
    if (!m_model || !e.part || !e.part->ValidIndex(e.item))
        return out;
    const RvItem& it = e.part->Items[size_t(e.item)];
    if (!it.IsText())
        return out;
    const RvStyleSheet& sheet = m_model->Style();
    // The last argument asks for the hover look; TextFormat passes false there for the normal one.
    const QTextCharFormat f = RvQtFormats::CharFormat(sheet.Text(it.styleNo), m_ppi, sheet.HoverColor, true);
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        out.setForeground(f.foreground());
    if (f.underlineStyle() != QTextCharFormat::NoUnderline)
        out.setUnderlineStyle(f.underlineStyle());
    return out;
}

#include "RvLayout.moc"
