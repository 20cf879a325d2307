/*
 * Turns a document part, or a range of one, into RTF, on request with native groups that hold what
 * plain RTF cannot. Each call builds a Writer, whose Run gathers fonts and colours, renders the
 * body into a buffer and puts the header in front. Part walks the items and opens and closes
 * paragraphs, Item picks the form for each kind, and tables and notes call Part again for their
 * contents. All share the font and colour numbers, so the header tables are written only after the
 * body.
 */
#include "RvRtfWriter.h"
#include <map>
#include <QBuffer>
#include <QImage>
#include "RvRtfNative.h"

namespace {
constexpr int kTw = 15;  // twips per pixel at 96 dots per inch

// Serves one Run. It keeps references to the document and the options, which must outlive it, and
// m_out points to a local buffer of Run.
class Writer {
public:
    Writer(const RvDocument& doc, const RvRtfWriteOptions& opt) : m_doc(doc), m_sheet(doc.Style()), m_opt(opt) {}

    QByteArray Run(const RvPart& part, int first, int firstOff, int last, int lastOff)
    {
        // Numbers fonts and colours in document order before anything is written. The body may
        // still add some, which is why the tables are put together after it.
        Collect(part, first, last);
        QByteArray body;
        m_out = &body;
        Part(part, 0, first, firstOff, last, lastOff);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033";
        out += FontTable();
        out += ColourTable();
        if (m_opt.native)
            out += StyleSheet();
        out += "\\viewkind4\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    const RvDocument& m_doc;
    const RvStyleSheet& m_sheet;
    const RvRtfWriteOptions& m_opt;
    QByteArray* m_out = nullptr;
    // Font name and character set -> number in the font table, counted from 0.
    std::map<std::pair<QString, int>, int> m_fonts;
    std::map<RvColor, int> m_colours;  // 0x00BBGGRR -> table index (0 is "auto")

    // ------------------------------------------------------------ tables of the header

    void Collect(const RvPart& part, int first, int last)
    {
        // A last index of -1 means up to the end, as in Part. Cells and notes are gathered that
        // way.
        if (last < 0 || last >= part.ItemCount())
            last = part.ItemCount() - 1;
        for (int i = std::max(0, first); i <= last; ++i) {
            const RvItem& it = part.Items[size_t(i)];
            const RvParaStyle& p = m_sheet.Para(it.paraNo);
            // Font and Colour are called here only to hand out numbers; the results are not needed
            // yet.
            Colour(p.border.color);
            Colour(p.backColor);
            if (it.IsText()) {
                const RvTextStyle& s = m_sheet.Text(it.styleNo);
                Font(s);
                Colour(s.color);
                Colour(s.backColor);
                Colour(s.underlineColor);
            } else if (it.table) {
                const RvTable& t = *it.table;
                Colour(t.CellBorderColor);
                for (int r = 0; r < t.RowCount(); ++r)
                    for (int c = 0; c < t.ColCount(); ++c)
                        if (const RvCell* cell = t.Cell(r, c)) {
                            Colour(cell->Color);
                            Collect(cell->Part, 0, -1);
                        }
            } else if (it.note) {
                Collect(*it.note, 0, -1);
            }
        }
        // The header names font 0 as the default, so the table needs an entry even when there is
        // no text.
        if (m_fonts.empty())
            Font(m_sheet.Text(0));
    }

    // Gives the font's number and adds the font at first sight. Numbers are handed out without
    // gaps, which FontTable relies on when it uses them as indexes.
    int Font(const RvTextStyle& s)
    {
        const auto key = std::make_pair(s.fontName, s.charset);
        const auto it = m_fonts.find(key);
        if (it != m_fonts.end())
            return it->second;
        const int n = int(m_fonts.size());
        m_fonts.emplace(key, n);
        return n;
    }

    // Table index of a colour; 0 ("auto") for the window text colour and none.
    int Colour(RvColor c)
    {
        if (c == RvColorNone || c == RvSysWindowText)
            return 0;
        // System colours are turned into plain RGB first, so two colours that look the same share
        // an entry.
        RvColor rgb = 0;
        if (!RvColorToRgb(c, rgb))
            return 0;
        const auto it = m_colours.find(rgb);
        if (it != m_colours.end())
            return it->second;
        // Position 0 is taken by "auto", so the first real colour gets 1.
        const int n = int(m_colours.size()) + 1;
        m_colours.emplace(rgb, n);
        return n;
    }

    QByteArray FontTable() const
    {
        // The map is sorted by name, so it is turned round here to list the fonts by number.
        std::vector<std::pair<QString, int>> byNo(m_fonts.size());
        for (const auto& [key, no] : m_fonts)
            byNo[size_t(no)] = key;
        QByteArray out = "{\\fonttbl";
        for (size_t i = 0; i < byNo.size(); ++i) {
            out += "{\\f" + QByteArray::number(qulonglong(i)) + "\\fnil";
            // Character set 1 is the default one and needs no word.
            if (byNo[i].second != 1)
                out += "\\fcharset" + QByteArray::number(byNo[i].second);
            out += ' ';
            out += EscapeText(byNo[i].first);
            out += ";}";
        }
        return out + "}";
    }

    QByteArray ColourTable() const
    {
        // Colours carry no number in RTF; their place in the table is their number, so the order
        // must match exactly. The lone semicolon after \colortbl is entry 0, and if red came first
        // it follows as \red255\green0\blue0; and is used as \cf1.
        std::vector<RvColor> byNo(m_colours.size() + 1, 0);
        for (const auto& [rgb, no] : m_colours)
            byNo[size_t(no)] = rgb;
        QByteArray out = "{\\colortbl;";
        for (size_t i = 1; i < byNo.size(); ++i)
            out += "\\red" + QByteArray::number(RvRed(byNo[i])) + "\\green" + QByteArray::number(RvGreen(byNo[i]))
                + "\\blue" + QByteArray::number(RvBlue(byNo[i])) + ';';
        return out + "}";
    }

    // Writes every style in sheet order, because the item groups refer to styles by their index in
    // the sheet.
    QByteArray StyleSheet() const
    {
        QByteArray out = "{\\*\\zvstylesheet{\\*\\zvsheet " + RvRtfNative::SheetToText(m_sheet) + "}";
        for (const RvTextStyle& s : m_sheet.TextStyles)
            out += "{\\*\\zvtextstyle " + RvRtfNative::TextStyleToText(s) + "}";
        for (const RvParaStyle& s : m_sheet.ParaStyles)
            out += "{\\*\\zvparastyle " + RvRtfNative::ParaStyleToText(s) + "}";
        return out + "}\n";
    }

    // ------------------------------------------------------------ escaping

    static QByteArray EscapeText(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else {
                // Control characters too: an item keeps exactly the text it had.
                out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
            }
        }
        return out;
    }

    // 8-bit texts (tags, names) inside RTF: bytes RTF treats specially become \'hh.
    static QByteArray EscapeBytes(const QByteArray& bytes)
    {
        static const char hex[] = "0123456789abcdef";
        QByteArray out;
        for (char ch : bytes) {
            const uchar c = uchar(ch);
            // The letter é, in UTF-8 the bytes C3 A9, becomes \'c3\'a9.
            if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}') {
                out += "\\'";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
        return out;
    }

    // A field target: the reader turns %hh back into bytes, so '%' itself and every
    // byte the field syntax or RTF would take apart is written as %hh.
    static QByteArray EscapeTarget(const QByteArray& tag)
    {
        static const char hex[] = "0123456789ABCDEF";
        QByteArray out;
        for (char ch : tag) {
            const uchar c = uchar(ch);
            // The target 50% becomes 50%25. A blank may stay because the target stands in quotes,
            // while a quote mark itself would end it.
            if (c < 0x20 || c >= 0x80 || c == '%' || c == '"' || c == '\\' || c == '{' || c == '}') {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
        return out;
    }

    static QByteArray Num(long long v) { return QByteArray::number(v); }

    // ------------------------------------------------------------ formatting words

    QByteArray CharWords(const RvTextStyle& s)
    {
        // \plain clears all earlier character formatting, so a run states its own in full. The
        // size is already in half-points, the unit of \fs.
        QByteArray o = "\\plain\\f" + Num(Font(s)) + "\\fs" + Num(s.sizeHalfPt);
        if (s.bold) o += "\\b";
        if (s.italic) o += "\\i";
        if (s.strike) o += "\\strike";
        switch (s.underline) {
        case RvUnderline::None: break;
        case RvUnderline::Single: o += "\\ul"; break;
        case RvUnderline::Double: o += "\\uldb"; break;
        case RvUnderline::Thick: o += "\\ulth"; break;
        case RvUnderline::Dotted: o += "\\uld"; break;
        case RvUnderline::Dashed: o += "\\uldash"; break;
        case RvUnderline::Wavy: o += "\\ulwave"; break;
        }
        // The colour word is left out without an underline, as there would be nothing to colour.
        if (s.underline != RvUnderline::None && s.underlineColor != RvColorNone)
            o += "\\ulc" + Num(Colour(s.underlineColor));
        o += "\\cf" + Num(Colour(s.color));
        if (s.backColor != RvColorNone)
            o += "\\chcbpat" + Num(Colour(s.backColor));
        if (s.vAlign == RvVAlign::Super) o += "\\super";
        if (s.vAlign == RvVAlign::Sub) o += "\\sub";
        if (s.vShiftPercent > 0) o += "\\up" + Num(s.vShiftPercent * s.sizeHalfPt / 100);
        if (s.vShiftPercent < 0) o += "\\dn" + Num(-s.vShiftPercent * s.sizeHalfPt / 100);
        if (s.charSpacing) o += "\\expndtw" + Num(s.charSpacing * kTw);
        if (s.bidi == RvBiDi::RightToLeft) o += "\\rtlch";
        if (s.bidi == RvBiDi::LeftToRight) o += "\\ltrch";
        // Plain RTF has one word for protection, whatever flags are set; the exact flags go into
        // the native style sheet.
        if (s.protection) o += "\\protect";
        // The blank ends the last control word. Without it, text that begins with a digit would
        // join that word's number.
        return o + ' ';
    }

    // Builds the full paragraph formatting. \pard also clears the table membership, so it is
    // stated anew each time: level 0 is outside tables, 1 needs \intbl, deeper ones also \itap.
    QByteArray ParaWords(const RvParaStyle& p, int level)
    {
        QByteArray o = "\\pard";
        if (level > 0) {
            o += "\\intbl";
            if (level > 1)
                o += "\\itap" + Num(level);
        }
        switch (p.alignment) {
        case RvAlign::Left: break;
        case RvAlign::Right: o += "\\qr"; break;
        case RvAlign::Center: o += "\\qc"; break;
        case RvAlign::Justify: o += "\\qj"; break;
        }
        if (p.leftIndent) o += "\\li" + Num(p.leftIndent * kTw);
        if (p.rightIndent) o += "\\ri" + Num(p.rightIndent * kTw);
        if (p.firstIndent) o += "\\fi" + Num(p.firstIndent * kTw);
        if (p.spaceBefore) o += "\\sb" + Num(p.spaceBefore * kTw);
        if (p.spaceAfter) o += "\\sa" + Num(p.spaceAfter * kTw);
        // Percentages count in 240ths of a line, so 150 gives \sl360. 100 is the default and is
        // left out. Exact heights are marked by the minus sign.
        if (p.lineSpacingType == RvLineSpacing::Percent && p.lineSpacing != 100)
            o += "\\sl" + Num(p.lineSpacing * 240 / 100) + "\\slmult1";
        else if (p.lineSpacingType == RvLineSpacing::AtLeast)
            o += "\\sl" + Num(p.lineSpacing * kTw) + "\\slmult0";
        else if (p.lineSpacingType == RvLineSpacing::Exactly)
            o += "\\sl-" + Num(p.lineSpacing * kTw) + "\\slmult0";
        if (p.bidi == RvBiDi::RightToLeft) o += "\\rtlpar";
        if (p.bidi == RvBiDi::LeftToRight) o += "\\ltrpar";
        if (p.border.Visible()) {
            // The line's look is put together once and repeated after the word for each side that
            // has a border.
            QByteArray kind;
            switch (p.border.style) {
            case RvBorderStyle::Double: kind = "\\brdrdb"; break;
            case RvBorderStyle::Thick: kind = "\\brdrth"; break;
            case RvBorderStyle::Dotted: kind = "\\brdrdot"; break;
            case RvBorderStyle::Dashed: kind = "\\brdrdash"; break;
            default: kind = "\\brdrs"; break;
            }
            kind += "\\brdrw" + Num(p.border.width * kTw) + "\\brdrcf" + Num(Colour(p.border.color));
            if (p.border.padding)
                kind += "\\brsp" + Num(p.border.padding * kTw);
            if (p.border.top) o += "\\brdrt" + kind;
            if (p.border.bottom) o += "\\brdrb" + kind;
            if (p.border.left) o += "\\brdrl" + kind;
            if (p.border.right) o += "\\brdrr" + kind;
        }
        if (p.backColor != RvColorNone)
            o += "\\cbpat" + Num(Colour(p.backColor));
        // The alignment word has to come before the \tx it applies to. Left tabs have none.
        for (const RvTab& t : p.tabs) {
            if (t.align == RvAlign::Right) o += "\\tqr";
            if (t.align == RvAlign::Center) o += "\\tqc";
            o += "\\tx" + Num(t.position * kTw);
        }
        return o + ' ';
    }

    // ------------------------------------------------------------ body

    void Part(const RvPart& part, int level, int first = 0, int firstOff = 0, int last = -1, int lastOff = -1)
    {
        // Writes a run of items as paragraphs. paraOpen is true while a \pard has gone out whose
        // \par is still due.
        if (last < 0 || last >= part.ItemCount())
            last = part.ItemCount() - 1;
        first = std::max(0, first);
        bool paraOpen = false;
        for (int i = first; i <= last; ++i) {
            const RvItem& it = part.Items[size_t(i)];
            // The first item opens a paragraph even if the range begins in the middle of one,
            // since its text needs formatting words before it.
            if (it.startsPara || i == first || it.styleNo == RvItemTable) {
                if (paraOpen)
                    *m_out += "\\par\n";
                paraOpen = false;
                // A table gets no paragraph words here because its cells write their own.
                if (it.styleNo != RvItemTable) {
                    *m_out += ParaWords(m_sheet.Para(it.paraNo), level);
                    paraOpen = true;
                }
            } else if (it.startsLine) {
                *m_out += "\\line ";
            }
            // Goes out ahead of the item, as it marks the place before it.
            Checkpoint(it.checkpoint);
            // The offsets cut only the first and the last item. -1 means up to the end of the
            // text.
            const int from = i == first ? firstOff : 0;
            const int to = i == last && lastOff >= 0 ? lastOff : -1;
            Item(it, level, from, to);
            if (it.styleNo == RvItemTable || it.styleNo == RvItemBreak) {
                // A break ends with a \par of its own and a table with its last row. Another \par
                // would add an empty paragraph.
                paraOpen = false;
                // What follows a table or a break opens a paragraph of its own.
                if (i + 1 <= last && !part.Items[size_t(i + 1)].startsPara) {
                    *m_out += ParaWords(m_sheet.Para(part.Items[size_t(i + 1)].paraNo), level);
                    paraOpen = true;
                }
            }
        }
        // The checkpoint behind the last item belongs only to output that reaches the end of the
        // part.
        if (last == part.ItemCount() - 1 && part.EndCheckpoint)
            Checkpoint(part.EndCheckpoint);
        // Within a cell \cell or \nestcell ends the last paragraph, so \par is written at level 0
        // only.
        if (level == 0 && paraOpen)
            *m_out += "\\par\n";
    }

    void Checkpoint(const std::optional<RvCheckpoint>& cp)
    {
        if (!cp)
            return;
        // A checkpoint is a point, so the bookmark ends right where it starts. Nameless ones have
        // no form in plain RTF and appear only as native groups.
        if (!cp->name.isEmpty()) {
            const QByteArray name = EscapeBytes(cp->name.toUtf8());
            *m_out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + "}";
        }
        if (m_opt.native)
            *m_out += "{\\*\\zvcp " + EscapeBytes(cp->tag) + "}";
    }

    // Writes the native group that stands before an item. The words in extra must come ahead of
    // the name and the tag, because the tag is the plain text that fills the rest of the group.
    void ItemInfo(const RvItem& it, const QByteArray& extra = {})
    {
        if (!m_opt.native)
            return;
        QByteArray o = "{\\*\\zvi\\zvts" + Num(it.styleNo) + "\\zvps" + Num(it.paraNo) + extra;
        if (!it.IsText() && !it.text.isEmpty())
            o += "{\\*\\zvname " + EscapeBytes(it.text.toUtf8()) + "}";
        else
            o += ' ';  // ends the last control word; after a group none is needed
        o += EscapeBytes(it.tag);
        *m_out += o + "}";
    }

    // Picks the output for each kind of item. The offsets matter for text alone, and an unknown
    // kind writes nothing.
    void Item(const RvItem& it, int level, int from, int to)
    {
        if (it.IsText()) {
            Text(it, from, to);
            return;
        }
        switch (it.styleNo) {
        case RvItemTab:
            ItemInfo(it);
            *m_out += "\\tab ";
            return;
        case RvItemBreak:
            // The colour goes out signed, as RTF numbers are. \zvobj tells our reader to skip the
            // next group, in which other programs find an empty paragraph with a dotted bottom
            // line.
            ItemInfo(it, "\\zvbw" + Num(it.breakWidth) + "\\zvbc" + Num(int32_t(it.breakColor)) + "\\zvobj");
            *m_out += "{\\pard\\brdrb\\brdrdot\\brdrw" + Num(std::max(1, it.breakWidth) * kTw) + "\\par}";
            return;
        case RvItemControl:
            ItemInfo(it, "\\zvcw" + Num(it.controlWidth) + "\\zvch" + Num(it.controlHeight) + "\\zvcc"
                             + Num(it.controlCentered) + "\\zvobj");
            // This group exists only to be skipped after \zvobj. Without it the reader would skip
            // whatever group came next. Plain RTF has no form for a control, so nothing is
            // written.
            if (m_opt.native)
                *m_out += "{ }";
            return;
        case RvItemPicture:
        case RvItemHotPicture:
            Picture(it);
            return;
        case RvItemTable:
            // The level counts the table itself: one in the main text has level 1, one in its cell
            // level 2.
            if (it.table)
                Table(it, *it.table, level + 1);
            return;
        case RvItemFootnote:
        case RvItemEndnote:
            Note(it);
            return;
        default:
            return;
        }
    }

    // A link target another program can follow.
    static bool LeadsOutside(const QByteArray& target)
    {
        // The test is case-sensitive and looks at the start of the target only.
        for (const char* scheme : {"http://", "https://", "mailto:", "ftp://"})
            if (target.startsWith(scheme))
                return true;
        return false;
    }

    void Text(const RvItem& it, int from, int to)
    {
        const RvTextStyle& s = m_sheet.Text(it.styleNo);
        QString text = it.text;
        // Cut the end first, because both offsets count from the start of the whole text: "abcdef"
        // from 2 to 4 becomes "abcd", then "cd".
        if (to >= 0)
            text.truncate(std::max(0, to));
        if (from > 0)
            text.remove(0, from);
        // An empty text has no run that could bring the item back, so \zve asks the reader to
        // create it.
        ItemInfo(it, text.isEmpty() ? QByteArray("\\zve") : QByteArray());
        if (text.isEmpty())
            return;
        // A group of its own keeps the run's formatting from reaching what follows.
        const QByteArray run = "{" + CharWords(s) + EscapeText(text) + "}";
        // A link that may not be written keeps its text and look and loses only the field.
        if (s.jump && (!m_opt.outsideLinksOnly || LeadsOutside(it.tag)))
            *m_out += "{\\field{\\*\\fldinst HYPERLINK \"" + EscapeTarget(it.tag) + "\"}{\\fldrslt" + run + "}}";
        else
            *m_out += run;
    }

    // The mark is the automatic note number; the note's paragraphs stay inside its
    // group, whatever table the mark stands in.
    void Note(const RvItem& it)
    {
        ItemInfo(it);
        *m_out += "{\\super\\chftn}{\\footnote";
        // \ftnalt turns the footnote into an endnote.
        if (it.styleNo == RvItemEndnote)
            *m_out += "\\ftnalt";
        *m_out += "{\\super\\chftn}";
        // Level 0 keeps table words out of the note's paragraphs and gives the last one its \par.
        // An empty note still resets the paragraph.
        if (it.note && !it.note->IsEmpty()) {
            Part(*it.note, 0);
        } else {
            *m_out += "\\pard ";
        }
        *m_out += "}";
    }

    void Picture(const RvItem& it)
    {
        // Without picture data nothing is written, not even the native group, which would
        // otherwise describe the wrong item.
        if (!it.picture)
            return;
        const RvPicture& pic = *it.picture;
        QByteArray data = pic.Data();
        QByteArray kind;
        if (pic.Format() == "png")
            kind = "\\pngblip";
        else if (pic.Format() == "jpeg")
            kind = "\\jpegblip";
        else if (pic.Format() == "emf")
            kind = "\\emfblip";
        else if (pic.Format() == "wmf")
            kind = "\\wmetafile8";
        else {
            // Other formats travel as PNG; bytes that are no picture at all are kept
            // as they are, so that a damaged picture still keeps its place.
            if (!pic.Image().isNull()) {
                // The original bytes are dropped first, as data receives the PNG.
                data.clear();
                QBuffer buf(&data);
                buf.open(QIODevice::WriteOnly);
                pic.Image().save(&buf, "PNG");
            }
            kind = "\\pngblip";
        }
        ItemInfo(it, "\\zviw" + Num(it.imageWidth) + "\\zvih" + Num(it.imageHeight));
        const QSize natural = pic.NaturalSize();
        // An item size of 0 or less means the natural size. \picw and \pich give the natural size,
        // the goal words the shown size in twips, so a scaled picture keeps both.
        const int w = it.imageWidth > 0 ? it.imageWidth : natural.width();
        const int h = it.imageHeight > 0 ? it.imageHeight : natural.height();
        QByteArray o = "{\\pict" + kind + "\\picw" + Num(natural.width()) + "\\pich" + Num(natural.height())
            + "\\picwgoal" + Num(w * kTw) + "\\pichgoal" + Num(h * kTw) + "\n";
        const QByteArray hex = data.toHex();
        // Breaks the digits into lines of 128, that is 64 bytes each.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            o += hex.mid(i, 128) + '\n';
        *m_out += o + "}";
    }

    // Describes one row, column by column. The words for a cell must come before its \cellx, which
    // completes the cell and gives its right edge.
    QByteArray RowDef(const RvTable& t, int r)
    {
        QByteArray o = "\\trowd\\trgaph" + Num(t.CellPadding * kTw) + "\\trpaddl" + Num(t.CellPadding * kTw)
            + "\\trpaddfl3";
        if (t.CellHSpacing)
            o += "\\trspdl" + Num(t.CellHSpacing * kTw) + "\\trspdfl3";
        QByteArray border;
        if (t.CellBorderWidth > 0)
            border = "\\brdrs\\brdrw" + Num(t.CellBorderWidth * kTw) + "\\brdrcf" + Num(Colour(t.CellBorderColor));
        int x = 0;
        for (int c = 0; c < t.ColCount(); ++c) {
            const RvCell* cell = t.Cell(r, c);
            // Places hidden under a merged cell have no cell of their own, so the covering one
            // tells how to mark them. A 2 by 2 cell at the top left gives \clvmgf\clmgf and
            // \clvmgf\clmrg in the first row, then \clvmrg\clmgf and \clvmrg\clmrg in the second.
            const RvCell* cover = cell ? cell : t.CoveringCell(r, c);
            if (cover && cover->RowSpan > 1)
                o += cover->Row() == r ? "\\clvmgf" : "\\clvmrg";
            if (cover && cover->ColSpan > 1)
                o += cover->Col() == c ? "\\clmgf" : "\\clmrg";
            if (cell && cell->Color != RvColorNone)
                o += "\\clcbpat" + Num(Colour(cell->Color));
            if (cell && cell->VAlign == RvCellVAlign::Center) o += "\\clvertalc";
            if (cell && cell->VAlign == RvCellVAlign::Bottom) o += "\\clvertalb";
            if (!border.isEmpty())
                o += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
            // A positive width is in pixels, a negative one in percent, which RTF counts in
            // fiftieths: -25 gives \clwWidth1250.
            int width = 0;
            if (cell && cell->BestWidth > 0)
                width = cell->BestWidth;
            else if (cell && cell->BestWidth < 0)
                o += "\\clwWidth" + Num(-cell->BestWidth * 50) + "\\clftsWidth2";
            // The edges must keep growing, so a cell without a pixel width counts as 96 pixels.
            // Widths of 100 and none give \cellx1500 and \cellx2940.
            x += (width > 0 ? width : 96) * kTw;
            o += "\\cellx" + Num(x);
        }
        return o;
    }

    void Table(const RvItem& item, const RvTable& t, int level)
    {
        // Plain RTF states only part of these properties, so they all go into the item group,
        // which must stand before the first row.
        if (m_opt.native) {
            QByteArray props = "\\zvtl" + Num(level) + "\\zvtopt" + Num(int32_t(t.Options)) + "\\zvtbw"
                + Num(t.BestWidth) + "\\zvtcolor" + Num(int32_t(t.Color)) + "\\zvtbrw" + Num(t.BorderWidth)
                + "\\zvtbrc" + Num(int32_t(t.BorderColor)) + "\\zvtcbw" + Num(t.CellBorderWidth) + "\\zvtcbc"
                + Num(int32_t(t.CellBorderColor)) + "\\zvths" + Num(t.CellHSpacing) + "\\zvtvs"
                + Num(t.CellVSpacing) + "\\zvtpad" + Num(t.CellPadding) + "\\zvthrw" + Num(t.HRuleWidth)
                + "\\zvtvrw" + Num(t.VRuleWidth) + "\\zvthrc" + Num(int32_t(t.HRuleColor)) + "\\zvtvrc"
                + Num(int32_t(t.VRuleColor));
            ItemInfo(item, props);
        }
        *m_out += "\n";
        for (int r = 0; r < t.RowCount(); ++r) {
            const QByteArray def = RowDef(t, r);
            // A row of an outer table is defined before its cells. A nested one is defined after
            // them, in the \nesttableprops group below.
            if (level == 1)
                *m_out += def + "\n";
            for (int c = 0; c < t.ColCount(); ++c) {
                const RvCell* cell = t.Cell(r, c);
                // Every column gets its cell mark, even one covered by a merged cell, since the
                // marks must match the \cellx words in number. An empty cell never reaches Part,
                // so its paragraph words and its end checkpoint are written here.
                if (cell && !cell->Part.IsEmpty()) {
                    Part(cell->Part, level);
                } else {
                    *m_out += "\\pard\\intbl";
                    if (level > 1)
                        *m_out += "\\itap" + Num(level);
                    *m_out += ' ';
                    if (cell && cell->Part.EndCheckpoint)
                        Checkpoint(cell->Part.EndCheckpoint);
                }
                *m_out += level == 1 ? "\\cell\n" : "\\nestcell\n";
            }
            // Programs that cannot nest tables read the \nonesttables group instead and get a
            // plain paragraph end.
            if (level == 1)
                *m_out += "\\row\n";
            else
                *m_out += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
        }
        // Back to the paragraph level of the part that holds the table.
        *m_out += "\\pard";
        // A table inside a cell returns to that cell's level, or the text after it would fall out
        // of the outer table.
        if (level > 1)
            *m_out += "\\intbl\\itap" + Num(level - 1);
        *m_out += ' ';
    }

};
}

QByteArray RvRtfWriter::Write(const RvDocument& doc, const RvRtfWriteOptions& options)
{
    return WritePart(doc, doc.Main(), options);
}

QByteArray RvRtfWriter::WritePart(const RvDocument& doc, const RvPart& part, const RvRtfWriteOptions& options)
{
    Writer w(doc, options);
    return w.Run(part, 0, 0, -1, -1);
}

QByteArray RvRtfWriter::WriteRange(const RvDocument& doc, const RvPart& part, int firstItem, int firstOffset,
                                   int lastItem, int lastOffset, const RvRtfWriteOptions& options)
{
    // An impossible range gives the RTF of a new document with the same styles, so the caller
    // still receives well-formed RTF rather than no bytes.
    if (part.IsEmpty() || firstItem > lastItem || !part.ValidIndex(firstItem))
        return Write(RvDocument(doc.StylePtr()), options);
    Writer w(doc, options);
    // A negative first offset counts as 0, while a negative last offset takes the last item whole.
    return w.Run(part, firstItem, std::max(0, firstOffset), lastItem, lastOffset);
}
