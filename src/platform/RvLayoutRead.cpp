// Turning an (edited or imported) QTextDocument back into the document model.
#include <unordered_set>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include "RvLayout.h"
#include "RvQtFormats.h"
#include <QPixmap>
#include <QTextImageFormat>

// Walks a QTextDocument from its root frame in document order and appends an item to a part for
// each piece it meets. Frame hands blocks to Block and tables to Table, and Table calls Frame
// again for each cell, so nested tables are read by the same recursion with the cell's part as the
// target. Formats that carry this layer's properties give their style numbers and stored items
// back directly, while other formats are turned into styles of the sheet. Add is the one place
// where items enter a part, and it records their positions when a map is wanted. One reader serves
// one Run, because the checkpoint keys it has seen are never reset.
class RvLayoutReader {
public:
    RvLayoutReader(QTextDocument& source, int ppi, RvDocument& doc, RvPart& target,
                   std::vector<RvLayoutEntry>* entries)
        : m_source(source), m_ppi(ppi), m_doc(doc), m_target(target), m_sheet(doc.Style()), m_entries(entries)
    {
    }

    void Run()
    {
        Frame(m_source.rootFrame()->begin(), m_target);
        m_target.AdoptTables();
    }

    RvReadHyperlinkHook onReadHyperlink;
    RvTextStyle base;
    bool haveBase = false;

private:
    QTextDocument& m_source;
    int m_ppi;
    RvDocument& m_doc;
    RvPart& m_target;
    RvStyleSheet& m_sheet;
    // Null when no position map is wanted, as in ReadDocument; Add then only appends the item.
    std::vector<RvLayoutEntry>* m_entries;
    // Keys of items whose checkpoint has been handed out. The set is shared by all blocks and
    // table cells of one read.
    std::unordered_set<int> m_keysSeen;

    double Scale() const { return RvQtFormats::Scale(m_ppi); }

    // Takes the index from AddItem, so the entry names the item's real place in its part. The
    // entry keeps the address of the part, which must therefore stay where it is for as long as
    // the map is used. Entries are pushed in the order of the walk, so callers have to add items
    // by rising position.
    void Add(RvPart& part, RvItem item, int pos, int len)
    {
        const int index = part.AddItem(std::move(item));
        if (!m_entries)
            return;
        RvLayoutEntry e;
        e.pos = pos;
        e.len = len;
        e.part = &part;
        e.item = index;
        m_entries->push_back(e);
    }

    // A frame that is not a table has no counterpart in the model: its blocks go straight into the
    // same part, as if the frame were not there.
    void Frame(QTextFrame::iterator it, RvPart& part)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    Table(*table, part);
                else
                    Frame(child->begin(), part);
            } else if (it.currentBlock().isValid()) {
                Block(it.currentBlock(), part);
            }
        }
    }

    // A stored number counts only if it is present and within the sheet: with 3 paragraph styles,
    // 0 to 2 are taken as they are. Otherwise the block's format is converted with style 0 as its
    // basis, which may add a style to the sheet. The isValid test matters because a missing
    // property converts to 0 and would pass for style 0.
    int ParaNo(const QTextBlock& block)
    {
        const QTextBlockFormat f = block.blockFormat();
        const QVariant no = f.property(RvProp::ParaNo);
        if (no.isValid() && no.toInt() >= 0 && no.toInt() < m_sheet.ParaStyleCount())
            return no.toInt();
        return m_sheet.FindOrAddParaStyle(RvQtFormats::ParaStyleFrom(f, m_ppi, m_sheet.Para(0)));
    }

    // Works like ParaNo for texts. The caller passes in the tag stored in the format, and it is
    // replaced only when the format has no usable style number and is an anchor with an address.
    // The address then becomes the tag, and the hook may change it or choose a style. A hooked
    // number outside the sheet, such as the initial -1, is ignored and a jump style is found or
    // added instead.
    int StyleNo(const QTextCharFormat& f, bool& link, QByteArray& tag)
    {
        link = false;
        const QVariant no = f.property(RvProp::StyleNo);
        if (no.isValid() && no.toInt() >= 0 && no.toInt() < m_sheet.TextStyleCount())
            return no.toInt();
        RvTextStyle s = RvQtFormats::TextStyleFrom(f, m_ppi, haveBase ? base : m_sheet.Text(0));
        if (f.isAnchor() && !f.anchorHref().isEmpty()) {
            link = true;
            s.jump = true;
            tag = f.anchorHref().toUtf8();
            int hooked = -1;
            QString name;
            if (onReadHyperlink)
                onReadHyperlink(tag, QByteArray(), RvLoadFormat::Html, hooked, tag, name);
            if (hooked >= 0 && hooked < m_sheet.TextStyleCount())
                return hooked;
        }
        return m_sheet.FindOrAddTextStyle(s);
    }

    void Block(const QTextBlock& block, RvPart& part)
    {
        const int paraNo = ParaNo(block);
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            // An HTML rule is a break line.
            RvItem rule;
            rule.styleNo = RvItemBreak;
            rule.paraNo = paraNo;
            Add(part, std::move(rule), block.position(), 0);
            return;
        }
        // These two flags say what the next item begins. Each item that is added clears both, a
        // line separator sets startLine, and an item never starts a paragraph and a line at once
        // because startPara takes precedence.
        bool startPara = true;
        bool startLine = false;
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment frag = fi.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QString text = frag.text();
            const int objectType = f.objectType();
            if (objectType == QTextFormat::ImageObject) {
                // Neighbouring characters with the same format form one fragment, so two equal
                // pictures side by side arrive as one fragment of two characters. Each character
                // becomes an item of its own with length 1.
                for (int k = 0; k < text.size(); ++k) {
                    RvItem item;
                    item.styleNo = RvItemPicture;
                    item.paraNo = paraNo;
                    item.startsPara = startPara;
                    item.startsLine = !startPara && startLine;
                    const QTextImageFormat img = f.toImageFormat();
                    const QVariant res = m_source.resource(QTextDocument::ImageResource, QUrl(img.name()));
                    QImage image = res.value<QImage>();
                    // The resource can be held as a QImage or as a QPixmap, so the second is tried
                    // when the first gives nothing.
                    if (image.isNull() && res.canConvert<QPixmap>())
                        image = res.value<QPixmap>().toImage();
                    // A picture that cannot be found still gets an item with empty data, so its
                    // place in the text is kept.
                    item.picture = image.isNull() ? std::make_shared<RvPicture>(QByteArray(), "png")
                                                  : RvPicture::FromImage(image);
                    // Sizes are in pixels of the source's zoom and are divided by the scale: at a
                    // scale of 1.5, a width of 150 is stored as 100. Without a positive size the
                    // item keeps its default.
                    if (img.width() > 0)
                        item.imageWidth = int(img.width() / Scale());
                    if (img.height() > 0)
                        item.imageHeight = int(img.height() / Scale());
                    Add(part, std::move(item), frag.position() + k, 1);
                    startPara = startLine = false;
                }
                continue;
            }
            if (objectType == RvObj::Picture || objectType == RvObj::Break || objectType == RvObj::Control
                || objectType == RvObj::Note) {
                const RvItemBox box = f.property(RvProp::ItemBox).value<RvItemBox>();
                for (int k = 0; k < text.size(); ++k) {
                    // Without a stored item there is nothing to rebuild, so the character is
                    // passed over and the start flags stay set for the next item.
                    if (!box.item)
                        continue;
                    RvItem item(*box.item);
                    // The copy still has the paragraph style and start flags from when it was laid
                    // out. Editing may have moved the object, so they are set from its present
                    // block; a break always starts a paragraph.
                    item.paraNo = paraNo;
                    item.startsPara = startPara || item.styleNo == RvItemBreak;
                    item.startsLine = !item.startsPara && startLine;
                    TakeCheckpoint(item, f);
                    Add(part, std::move(item), frag.position() + k, 1);
                    startPara = startLine = false;
                }
                continue;
            }
            bool link = false;
            QByteArray tag = f.property(RvProp::Tag).toByteArray();
            const int styleNo = StyleNo(f, link, tag);
            // A missing property converts to 0, so its presence is tested as well. Only a tab that
            // has its own format keeps a tag and may take a checkpoint; a tab character inside
            // ordinary text gets neither.
            const bool tabFormat = f.property(RvProp::StyleNo).toInt() == RvItemTab && f.hasProperty(RvProp::StyleNo);
            // Line separators and tabs split the fragment into items.
            int start = 0;
            // The loop runs one step past the end so that the last run of text is flushed too. For
            // "ab", a tab and "cd" at position 20, it adds "ab" at 20 with length 2, the tab at 22
            // with length 1, and "cd" at 23 with length 2.
            for (int k = 0; k <= text.size(); ++k) {
                const QChar ch = k < text.size() ? text[k] : QChar();
                // An object replacement character in a text fragment also ends the run, but no
                // branch below makes an item of it, so it is dropped.
                const bool sep = k < text.size() && (ch == QChar::LineSeparator || ch == QLatin1Char('\t')
                                                     || ch == QChar::ObjectReplacementCharacter);
                if (k < text.size() && !sep)
                    continue;
                if (k > start) {
                    RvItem item;
                    item.styleNo = styleNo;
                    item.paraNo = paraNo;
                    item.text = text.mid(start, k - start);
                    item.tag = tag;
                    item.startsPara = startPara;
                    item.startsLine = !startPara && startLine;
                    TakeCheckpoint(item, f);
                    Add(part, std::move(item), frag.position() + start, k - start);
                    startPara = startLine = false;
                }
                if (k < text.size()) {
                    if (ch == QChar::LineSeparator) {
                        // For "a", two line separators and "b", the first separator follows "a"
                        // and only sets startLine. The second finds startLine still set and adds
                        // the empty item, and "b" then starts the third line.
                        if (startLine || startPara) {
                            // Nothing yet on this line: it stays as an empty item.
                            RvItem empty;
                            empty.styleNo = styleNo;
                            empty.paraNo = paraNo;
                            empty.startsPara = startPara;
                            empty.startsLine = !startPara;
                            Add(part, std::move(empty), frag.position() + k, 0);
                            startPara = false;
                        }
                        startLine = true;
                    } else if (ch == QLatin1Char('\t')) {
                        RvItem tab;
                        tab.styleNo = RvItemTab;
                        tab.paraNo = paraNo;
                        tab.tag = tabFormat ? tag : QByteArray();
                        tab.startsPara = startPara;
                        tab.startsLine = !startPara && startLine;
                        if (tabFormat)
                            TakeCheckpoint(tab, f);
                        Add(part, std::move(tab), frag.position() + k, 1);
                        startPara = startLine = false;
                    }
                }
                start = k + 1;
            }
        }
        // A flag still set here means that nothing followed the paragraph's start or its last line
        // separator.
        if (startPara || startLine) {
            // An empty paragraph (or an empty line at its end) keeps an empty item.
            RvItem empty;
            bool link = false;
            QByteArray tag = block.charFormat().property(RvProp::Tag).toByteArray();
            empty.styleNo = StyleNo(block.charFormat(), link, tag);
            empty.tag = tag;
            empty.paraNo = paraNo;
            empty.startsPara = startPara;
            empty.startsLine = !startPara;
            TakeCheckpoint(empty, block.charFormat());
            // The block's length includes its closing paragraph separator, so this is the last
            // position inside the block: an empty block at 10 gives 10, and "ab" with a line
            // separator at 10 has length 4 and gives 13.
            Add(part, std::move(empty), block.position() + std::max(0, block.length() - 1), 0);
        }
        const QTextBlockFormat bf = block.blockFormat();
        // A block without this mark leaves the part's end checkpoint alone; if several blocks of a
        // part carry it, the last one read wins.
        if (bf.boolProperty(RvProp::EndCpSet))
            part.EndCheckpoint = RvCheckpoint{bf.stringProperty(RvProp::EndCpName),
                                              bf.property(RvProp::EndCpTag).toByteArray()};
    }

    // Only formats that carry a checkpoint record their key. If a text with key 7 is split by a
    // typed tab, both halves have the same format: the first half inserts 7 and takes the
    // checkpoint, and the second finds 7 present and gets none.
    void TakeCheckpoint(RvItem& item, const QTextCharFormat& f)
    {
        if (!f.boolProperty(RvProp::CpSet))
            return;
        const int key = f.intProperty(RvProp::ItemKey);
        if (!m_keysSeen.insert(key).second)
            return;  // the item was split: the checkpoint stays with its first piece
        item.checkpoint = RvCheckpoint{f.stringProperty(RvProp::CpName), f.property(RvProp::CpTag).toByteArray()};
    }

    void Table(QTextTable& qt, RvPart& part)
    {
        const QTextTableFormat tf = qt.format();
        RvItem item;
        const RvItemBox box = tf.property(RvProp::TableBox).value<RvItemBox>();
        if (box.item)
            item = *box.item;
        item.styleNo = RvItemTable;
        item.startsPara = true;
        auto table = std::make_unique<RvTable>(qt.rows(), qt.columns());
        const double k = Scale();
        if (!box.item) {
            table->CellPadding = int(tf.cellPadding() / k);
            table->CellHSpacing = table->CellVSpacing = int(tf.cellSpacing() / k);
            table->BorderWidth = table->CellBorderWidth = int(tf.border() / k);
            // A percentage is stored as a negative width, so 50 percent becomes -50. Other kinds
            // of width leave the default.
            if (tf.width().type() == QTextLength::PercentageLength)
                table->BestWidth = -int(tf.width().rawValue());
        }
        for (int r = 0; r < qt.rows(); ++r)
            for (int c = 0; c < qt.columns(); ++c) {
                const QTextTableCell qc = qt.cellAt(r, c);
                // For a grid place covered by a merged cell, cellAt returns that merged cell,
                // whose own row and column are those of its top left corner. The comparison thus
                // merges each span once, from its corner. MergeCells takes the column span before
                // the row span.
                if (qc.row() == r && qc.column() == c && (qc.rowSpan() > 1 || qc.columnSpan() > 1))
                    table->MergeCells(r, c, qc.columnSpan(), qc.rowSpan());
            }
        const int pos = qt.firstPosition() - 1;
        // The table's item is added before its cells are read, so that its entry comes before
        // theirs and the map stays in order of position.
        Add(part, std::move(item), std::max(0, pos), 0);
        RvItem& added = part.Items.back();
        added.table = std::move(table);
        // This reference stays good during the loop because reading cells adds items to the cells'
        // parts and not to the part that holds the table.
        RvTable& t = *added.table;
        for (int r = 0; r < qt.rows(); ++r)
            for (int c = 0; c < qt.columns(); ++c) {
                RvCell* cell = t.Cell(r, c);
                if (!cell)
                    continue;
                const QTextTableCell qc = qt.cellAt(r, c);
                const QTextTableCellFormat cf = qc.format().toTableCellFormat();
                // The colour property serves as the mark of a cell this layer laid out, and the
                // other cell values are read only along with it. Any other cell takes its colour
                // from a solid background.
                if (cf.hasProperty(RvProp::CellColor)) {
                    cell->Color = RvColor(cf.property(RvProp::CellColor).toUInt());
                    cell->BestWidth = cf.intProperty(RvProp::CellBestWidth);
                    cell->BestHeight = cf.intProperty(RvProp::CellBestHeight);
                    // The number is limited to 0 to 2 before the cast, so that the enum cannot
                    // receive a value outside that range.
                    cell->VAlign = RvCellVAlign(std::clamp(cf.intProperty(RvProp::CellVAlign), 0, 2));
                } else if (cf.background().style() == Qt::SolidPattern) {
                    cell->Color = RvFromQColor(cf.background().color());
                }
                if (cf.background().style() == Qt::TexturePattern)
                    cell->Background = cf.background().textureImage();
                Frame(qc.begin(), cell->Part);
                cell->Part.AdoptTables();
                if (cell->Part.ItemCount() == 1 && cell->BestHeight > 0 && cell->Part.Items[0].IsText()
                    && cell->Part.Items[0].text.isEmpty())
                    cell->Part.Clear();  // an empty row of a set height had only its layout block
            }
    }
};

// Only the main part is emptied; the style sheet of the given document stays, and the style
// numbers in the formats are looked up in it, so it has to be the sheet they were made for. The
// entries point into this document, which must outlive their use. Index comes last because it
// works on the finished list.
void RvLayout::ReadBack(RvDocument& doc)
{
    m_model = &doc;
    doc.Main().Clear();
    m_entries.clear();
    RvLayoutReader(*m_doc, m_ppi, doc, doc.Main(), &m_entries).Run();
    Index();
}

// Appends to the target without clearing it and keeps no position map. Without a base, new text
// styles are derived from style 0. Base and hook have to be set before Run, which reads the whole
// source at once.
void RvLayout::ReadDocument(QTextDocument& source, int ppi, RvDocument& doc, RvPart& target,
                            const RvTextStyle* base, const RvReadHyperlinkHook& hook)
{
    RvLayoutReader r(source, ppi, doc, target, nullptr);
    if (base) {
        r.base = *base;
        r.haveBase = true;
    }
    r.onReadHyperlink = hook;
    r.Run();
}
