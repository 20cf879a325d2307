/*
 * Turns RTF tokens into document content by keeping a formatting state per group and handing
 * finished text, breaks and cells to a builder. Run() pulls tokens from the lexer; control words
 * change m_st, while text bytes go to the buffer of the destination that m_st.dest names. Body
 * bytes wait in m_bytes and must be flushed before a state change, because they are decoded and
 * styled with the state in force at the flush. A destination's buffer is evaluated when the group
 * that opened it closes. The builder in use is m_b, and it asks back for the current text and
 * paragraph style through two callbacks.
 */
#include "RvRtfParser.h"
#include <string_view>
#include <unordered_map>
#include "RvCodePage.h"
#include "RvRtfNative.h"

using namespace RvRtfDetail;

namespace {
// Deeper groups save no state of their own, so formatting words inside them act on the state of
// the group at this depth.
constexpr int kMaxDepth = 256;
// The sixteen colours of \highlightN.
const RvColor kHighlight[17] = {
    RvColorNone, RvRgb(0, 0, 0), RvRgb(0, 0, 255), RvRgb(0, 255, 255), RvRgb(0, 255, 0),
    RvRgb(255, 0, 255), RvRgb(255, 0, 0), RvRgb(255, 255, 0), RvColorNone, RvRgb(0, 0, 128),
    RvRgb(0, 128, 128), RvRgb(0, 128, 0), RvRgb(128, 0, 128), RvRgb(128, 0, 0),
    RvRgb(128, 128, 0), RvRgb(128, 128, 128), RvRgb(192, 192, 192)};

// Rounds to the nearest pixel at 15 twips each, the same way on both sides of zero: 1440 gives
// 1447 / 15 = 96, 7 gives 0, and 8 and -8 give 1 and -1. The clamp comes before the cast, so the
// result fits an int.
inline int TwipsToPx(long long tw) { return int(std::clamp<long long>((tw >= 0 ? tw + 7 : tw - 7) / 15, -100000, 100000)); }

int HexNibble(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 lets callers tell a non-digit from the digit value 0.
    return -1;
}

}  // namespace

// The callbacks capture this, so the builder gets the style as it stands when it asks, not as it
// was at construction. The document, its sheet and the options are kept by reference and must
// outlive the parser.
RvRtfParser::RvRtfParser(const QByteArray& rtf, RvDocument& doc, RvPart& target,
                         const RvRtfReadOptions& opt)
    : m_lex(rtf), m_doc(doc), m_sheet(doc.Style()), m_opt(opt),
      m_builder(target, [this] { return CurrentTextStyle(); }, [this] { return CurrentParaStyle(); })
{
    m_stack.reserve(64);
}

void RvRtfParser::Run()
{
    for (;;) {
        const RvRtfLexer::Token t = m_lex.Next();
        // Text and Hex tokens collect in one buffer, so a multi-byte character split between them,
        // such as a raw lead byte followed by \'hh, is decoded whole. Any other token may change
        // the font or the destination, so pending bytes go out first, still under the old state.
        if (t.kind != RvRtfLexer::Kind::Text && t.kind != RvRtfLexer::Kind::Hex)
            FlushBytes();
        switch (t.kind) {
        case RvRtfLexer::Kind::End:
            // Input may stop with groups still open. Closing them here runs the same destination,
            // note and field endings as real braces would, and the loop ends because GroupEnd()
            // lowers m_depth by one whenever it is above zero.
            while (m_depth > 0)
                GroupEnd();
            EndParagraphAtEnd();
            return;
        case RvRtfLexer::Kind::GroupStart:
            GroupStart();
            break;
        case RvRtfLexer::Kind::GroupEnd:
            GroupEnd();
            // The closing brace of the outermost group ends the document.
            if (m_depth == 0) {
                EndParagraphAtEnd();
                return;
            }
            break;
        case RvRtfLexer::Kind::Word:
            // While a group is being skipped only the braces count; words, symbols and text are
            // dropped, so they cannot touch the state.
            if (m_skipDepth < 0)
                Word(t.name, t.hasParam, t.param);
            break;
        case RvRtfLexer::Kind::Symbol:
            if (m_skipDepth < 0)
                Symbol(t.symbol);
            break;
        case RvRtfLexer::Kind::Text:
            if (m_skipDepth < 0)
                TextBytes(t.name);
            break;
        case RvRtfLexer::Kind::Hex:
            if (m_skipDepth < 0)
                HexByte(uchar(t.param));
            break;
        case RvRtfLexer::Kind::Bin:
            m_ucSkip = 0;
            if (m_skipDepth < 0 && m_st.dest == Dest::Pict)
                m_pict.data.append(t.name.data(), t.name.size());
            break;
        }
    }
}

void RvRtfParser::EndParagraphAtEnd()
{
    // A note left open must be finished first, so that Finish() below reaches the main builder and
    // not the note's.
    if (m_note)
        FinishNote();
    m_b->Finish();
}

// A new group inherits the enclosing formatting simply because m_st is left as it is; the copy on
// m_stack is what the closing brace brings back.
void RvRtfParser::GroupStart()
{
    m_ucSkip = 0;
    ++m_depth;
    m_star = false;
    if (m_skipDepth >= 0)
        return;
    if (m_skipNextGroup) {
        m_skipNextGroup = false;
        m_skipDepth = m_depth;
        return;
    }
    if (m_depth > kMaxDepth)
        return;  // runaway nesting: braces still count, but the state stays as it is
    m_stack.push_back(m_st);
    // The destination is inherited but not owned: only the group whose own word opened it may end
    // it, otherwise an inner pair of braces would finish a picture or a bookmark early.
    m_st.destStart = false;
}

void RvRtfParser::GroupEnd()
{
    m_ucSkip = 0;
    // A surplus closing brace is ignored, so m_depth never goes below zero.
    if (m_depth <= 0)
        return;
    if (m_skipDepth >= 0) {
        if (m_depth == m_skipDepth)
            m_skipDepth = -1;
        --m_depth;
        return;
    }
    if (m_depth > kMaxDepth) {
        --m_depth;
        return;
    }
    // EndDestination() needs both sides: the closing state says what ended, and m_st, already
    // restored, says what surrounds it.
    const State closing = m_st;
    m_st = std::move(m_stack.back());
    m_stack.pop_back();
    --m_depth;
    // The restored character properties may differ from those of the closed group, so the cached
    // text style number cannot be kept.
    m_charDirty = true;
    // Entries of a font table sit in groups of their own that inherit the destination without
    // opening it. The second test ends them too, so an entry lacking its ';' still reaches
    // CommitFont().
    if (closing.destStart || (closing.dest == Dest::FontTable && m_st.dest == Dest::FontTable))
        EndDestination(closing);
    // m_depth is already lowered, so it falls below the note's depth exactly when the note's own
    // group closes.
    if (m_note && m_depth < m_note->depth)
        FinishNote();
    // Fields end with their groups.
    while (!m_fields.empty()) {
        // With a field at depth 2 and its result at depth 3, closing the result leaves m_depth at
        // 2 and only clears resultDepth; the next brace makes it 1 and removes the field. The loop
        // stops at the innermost field that is still open.
        Field& f = m_fields.back();
        if (f.resultDepth > m_depth)
            f.resultDepth = -1;
        if (f.depth > m_depth)
            m_fields.pop_back();
        else
            break;
    }
}

void RvRtfParser::SetDest(Dest d)
{
    // Naming the destination already in force leaves destStart alone, so its end stays with the
    // group that first opened it.
    if (m_st.dest == d)
        return;
    m_st.dest = d;
    m_st.destStart = true;
}

void RvRtfParser::EndDestination(const State& closing)
{
    switch (closing.dest) {
    case Dest::FontTable:
        CommitFont();
        break;
    case Dest::Pict:
        if (m_st.dest != Dest::Pict)
            FinishPict();
        break;
    case Dest::FieldInst:
        // The instruction group lies inside the field's group, so its field is still on the list
        // here; GroupEnd() drops closed fields only after this call.
        if (!m_fields.empty() && m_fields.back().depth <= m_depth)
            ParseFieldInst(m_fields.back());
        break;
    case Dest::Bookmark:
        m_b->AddCheckpoint(QString::fromUtf8(m_destText).trimmed(), QByteArray(), false);
        m_destText.clear();
        break;
    case Dest::ZvItem:
        FinishZvItem();
        break;
    case Dest::ZvName:
        // The name is kept twice, as raw bytes and as decoded text. m_destText must be emptied
        // after use because the destinations collected in it share it.
        m_zvName = m_destText;
        m_zvi.name = QString::fromUtf8(m_destText);
        m_zvi.hasName = true;
        m_destText.clear();
        break;
    case Dest::ZvCp:
        m_native = true;
        m_b->AddCheckpoint(QString(), m_destText, true);
        m_destText.clear();
        break;
    case Dest::ZvTextStyle:
        // The cap bounds memory for huge input. Styles beyond it are dropped from the end, so the
        // positions of the earlier ones do not shift.
        if (m_nativeText.size() < 100000)
            m_nativeText.push_back(RvRtfNative::TextStyleFromText(m_destText));
        m_destText.clear();
        break;
    case Dest::ZvParaStyle:
        if (m_nativePara.size() < 100000)
            m_nativePara.push_back(RvRtfNative::ParaStyleFromText(m_destText));
        m_destText.clear();
        break;
    case Dest::ZvSheetProps:
        // Sheet-wide values overwrite those of the target sheet, so they are taken over only when
        // the caller asked to replace its styles.
        if (m_opt.nativeStyles == RvNativeStyles::Replace)
            RvRtfNative::SheetFromText(m_destText, m_sheet);
        m_destText.clear();
        break;
    case Dest::ZvSheet:
        // Runs at the end of the enclosing group, when the style groups inside it have already
        // filled m_nativeText and m_nativePara.
        ApplyNativeSheet();
        break;
    default:
        break;
    }
}

void RvRtfParser::Symbol(char c)
{
    switch (c) {
    case '*':
        // Only noted here; the next control word takes the mark and clears it.
        m_star = true;
        return;
    case '\\': case '{': case '}':
        TextBytes(QByteArrayView(&c, 1));
        return;
    case '~':
        AppendChar(0x00A0);
        return;
    case '_':
        AppendChar(0x2011);
        return;
    case '-':
        return;  // optional hyphen: shown only where a line breaks, so not kept
    case '|': case ':':
        return;
    default:
        return;
    }
}

void RvRtfParser::TextBytes(QByteArrayView bytes)
{
    while (m_ucSkip > 0 && !bytes.isEmpty()) {
        bytes = bytes.sliced(1);
        --m_ucSkip;
    }
    if (bytes.isEmpty())
        return;
    switch (m_st.dest) {
    case Dest::Text:
    case Dest::FieldInst:
    case Dest::Bookmark:
    case Dest::ZvItem:
    case Dest::ZvName:
    case Dest::ZvCp:
    case Dest::ZvTextStyle:
    case Dest::ZvParaStyle:
    case Dest::ZvSheetProps:
        break;
    case Dest::FontTable:
        for (char ch : bytes) {
            // A ';' ends a font name, and the name may arrive in pieces, so it is gathered in
            // m_fontBytes until then.
            if (ch == ';')
                CommitFont();
            else
                m_fontBytes += ch;
        }
        return;
    case Dest::ColorTable:
        for (char ch : bytes)
            if (ch == ';') {
                // An entry with no component named means the automatic colour and is stored as
                // RvColorNone; a partly named one takes 0 for the rest. So ";\red255;" gives entry
                // 0 no colour and entry 1 RvRgb(255, 0, 0). Empty entries must be stored too, or
                // later indexes would shift.
                if (m_colors.size() < 100000)
                    m_colors.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                                           ? RvColorNone
                                           : RvRgb(std::max(0, m_red), std::max(0, m_green), std::max(0, m_blue)));
                m_red = m_green = m_blue = -1;
            }
        return;
    case Dest::Pict:
        for (char ch : bytes) {
            // Line breaks and blanks between the digits are passed over. The first digit of a pair
            // waits in m_pict.nibble, even across tokens: '4' then '7' gives 4 * 16 + 7 = 71.
            const int v = HexNibble(ch);
            if (v < 0)
                continue;
            if (m_pict.nibble < 0) {
                m_pict.nibble = v;
            } else {
                m_pict.data += char(m_pict.nibble * 16 + v);
                m_pict.nibble = -1;
            }
        }
        return;
    default:
        return;
    }
    if (m_st.dest == Dest::Text) {
        // Hidden text is dropped on arrival and does not enter the document.
        if (m_st.c.hidden)
            return;
        m_bytes.append(bytes.data(), bytes.size());
    } else if (m_st.dest == Dest::FieldInst) {
        if (!m_fields.empty())
            m_fields.back().inst.append(bytes.data(), bytes.size());
    } else {
        m_destText.append(bytes.data(), bytes.size());
    }
}

void RvRtfParser::HexByte(uchar b)
{
    // One \'hh counts as one fallback character, whatever the code page.
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    const char c = char(b);
    switch (m_st.dest) {
    case Dest::Text:
        if (!m_st.c.hidden)
            m_bytes += c;
        break;
    case Dest::FontTable:
        m_fontBytes += c;
        break;
    case Dest::FieldInst:
        if (!m_fields.empty())
            m_fields.back().inst += c;
        break;
    case Dest::Pict:
        m_pict.data += c;
        break;
    case Dest::Bookmark: case Dest::ZvItem: case Dest::ZvName: case Dest::ZvCp:
    case Dest::ZvTextStyle: case Dest::ZvParaStyle: case Dest::ZvSheetProps:
        m_destText += c;
        break;
    default:
        break;
    }
}

void RvRtfParser::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // A member rather than a local, so its buffer can be reused from one text run to the next.
    m_decoded.clear();
    RvCodePage::Decode(m_bytes, CodePage(), m_decoded);
    m_bytes.clear();
    AppendString(m_decoded);
}

void RvRtfParser::AppendChar(char32_t ch)
{
    if (m_st.c.hidden)
        return;
    if (m_st.dest == Dest::Text) {
        // Bytes still waiting came earlier in the stream and must be appended before this
        // character.
        FlushBytes();
        if (ch > 0xFFFF) {
            const QChar pair[2] = {QChar::highSurrogate(ch), QChar::lowSurrogate(ch)};
            AppendString(QStringView(pair, 2));
        } else {
            const QChar one{char16_t(ch)};
            AppendString(QStringView(&one, 1));
        }
    } else if (m_st.dest == Dest::FieldInst) {
        if (!m_fields.empty())
            m_fields.back().inst += QString(QChar(char16_t(ch))).toUtf8();
    } else if (m_st.dest == Dest::FontTable) {
        m_fontBytes += QString(QChar(char16_t(ch))).toUtf8();
    } else if (m_st.dest == Dest::Bookmark || m_st.dest == Dest::ZvName) {
        m_destText += QString(QChar(char16_t(ch))).toUtf8();
    }
}

void RvRtfParser::AppendString(QStringView s)
{
    if (s.isEmpty() || m_st.dest != Dest::Text)
        return;
    // The builder must stand at the table depth of the paragraph before text is added, or the text
    // would land in the wrong cell.
    const int level = Level();
    if (level != m_b->TableLevel())
        m_b->EnsureLevel(level);
    const Field* link = ActiveLink();
    int style = CurrentTextStyle();
    QByteArray tag;
    if (link) {
        tag = link->tag;
        // A link's hook style replaces the computed style, but a native style given for this very
        // item takes precedence over both.
        if (link->hookStyle >= 0 && m_itemStyle < 0)
            style = link->hookStyle;
    }
    m_b->AddText(s, style, tag);
}

int RvRtfParser::Level() const
{
    if (!m_st.p.intbl)
        return 0;
    // The range 1 to 16 matches the slots of m_rowDefs; 0 is kept for text outside tables.
    return std::clamp(m_st.p.itap, 1, 16);
}

void RvRtfParser::EndParagraph()
{
    const int level = Level();
    if (level != m_b->TableLevel())
        m_b->EnsureLevel(level);
    m_b->EndParagraph();
    // Native styles hold for a single paragraph. They are cleared only after the builder has
    // closed it, so they still apply while it does so.
    m_paraNative = -1;
    m_itemStyle = -1;
}

void RvRtfParser::Word(QByteArrayView name, bool hasParam, int param)
{
    const auto& ops = RvRtfDetail::Words();
    const auto it = ops.find(std::string_view(name.data(), size_t(name.size())));
    const bool star = m_star;
    // The mark belongs to this one word; left set, it would make a later unknown word skip its
    // group.
    m_star = false;
    if (it == ops.end()) {
        // An unknown destination marked ignorable is skipped with all it holds.
        if (star)
            m_skipDepth = m_depth;
        return;
    }
    const Op op = it->second;
    if (op != Op::U)
        m_ucSkip = 0;
    if (op == Op::Skip) {
        m_skipDepth = m_depth;
        return;
    }
    // Inside a font or colour table only the table's own words count.
    if (m_st.dest == Dest::FontTable) {
        if (op == Op::F) {
            // The next \f begins a new entry, so the name gathered so far is committed while
            // m_curFont still holds the old number.
            CommitFont();
            m_curFont = hasParam ? param : 0;
        } else if (op == Op::FCharset) {
            m_fonts[m_curFont].charset = param;
        } else if (op == Op::U) {
            AppendChar(char16_t(param < 0 ? param + 65536 : param));
            m_ucSkip = m_st.uc;
        } else if (star) {
            m_skipDepth = m_depth;
        }
        return;
    }
    if (m_st.dest == Dest::ColorTable) {
        const int v = std::clamp(param, 0, 255);
        if (op == Op::Red) m_red = v;
        else if (op == Op::Green) m_green = v;
        else if (op == Op::Blue) m_blue = v;
        return;
    }
    if (m_st.dest == Dest::Pict) {
        PictWord(int(op), param);
        return;
    }
    // The handlers are tried in turn and return true once they take a word. What they leave, such
    // as breaks, destinations and special characters, is handled by the switch below.
    if (CharWord(int(op), hasParam, param) || ParaWord(int(op), hasParam, param)
        || TableWord(int(op), hasParam, param) || NativeWord(int(op), param))
        return;
    switch (op) {
    case Op::Rtf: case Op::Ansi: case Op::Keep: case Op::None:
        return;
    case Op::Mac: m_ansiCp = 10000; return;
    case Op::Pc: m_ansiCp = 437; return;
    case Op::Pca: m_ansiCp = 850; return;
    case Op::AnsiCpg:
        m_ansiCp = (param <= 0 || param > 65535) ? 1252 : param;
        m_charDirty = true;
        return;
    case Op::Deff:
        m_deff = param;
        return;
    case Op::Uc:
        // Kept in the group state, so the closing brace brings back the outer fallback length.
        m_st.uc = std::clamp(param, 0, 16);
        return;
    case Op::U:
        AppendChar(char16_t(param < 0 ? (param + 65536) & 0xFFFF : param & 0xFFFF));
        m_ucSkip = m_st.uc;
        return;
    case Op::FontTbl:
        SetDest(Dest::FontTable);
        m_fontBytes.clear();
        return;
    case Op::ColorTbl:
        SetDest(Dest::ColorTable);
        m_red = m_green = m_blue = -1;
        return;
    // A page break is kept only as a paragraph end.
    case Op::Par: case Op::Page:
        if (m_st.dest == Dest::Text)
            EndParagraph();
        return;
    case Op::Line:
        if (m_st.dest == Dest::Text) {
            m_b->EnsureLevel(Level());
            m_b->LineBreak();
            m_itemStyle = -1;
        }
        return;
    case Op::Tab:
        if (m_st.dest == Dest::Text) {
            m_b->EnsureLevel(Level());
            RvItem tab;
            tab.styleNo = RvItemTab;
            m_b->AddObject(std::move(tab));
            m_itemStyle = -1;
        }
        return;
    case Op::Footnote:
        // Only one note can be open at a time, so a note inside a note is skipped whole, as is one
        // in hidden text or outside body text.
        if (m_note || m_st.dest != Dest::Text || m_st.c.hidden)
            m_skipDepth = m_depth;
        else
            StartNote();
        return;
    case Op::FtnAlt:
        if (m_note)
            m_note->endnote = true;
        return;
    case Op::Field:
        if (m_fields.size() < 64) {
            Field f;
            f.depth = m_depth;
            m_fields.push_back(std::move(f));
        }
        return;
    case Op::FldInst:
        // The instruction must lie in a group deeper than the field's own; elsewhere it has no
        // field to belong to and is skipped.
        if (!m_fields.empty() && m_fields.back().depth < m_depth) {
            SetDest(Dest::FieldInst);
            m_fields.back().inst.clear();
        } else {
            m_skipDepth = m_depth;
        }
        return;
    case Op::FldRslt:
        if (!m_fields.empty() && m_fields.back().depth < m_depth) {
            Field& f = m_fields.back();
            // Text of the result needs the link's data, so an instruction not yet parsed is parsed
            // now.
            if (!f.ready)
                ParseFieldInst(f);
            f.resultDepth = m_depth;
            m_charDirty = true;
        }
        return;
    case Op::Pict:
        if (m_st.dest == Dest::Text) {
            SetDest(Dest::Pict);
            m_pict = Pict();
        } else {
            m_skipDepth = m_depth;
        }
        return;
    case Op::BkmkStart:
        SetDest(Dest::Bookmark);
        m_destText.clear();
        return;
    case Op::NestTableProps:
        SetDest(Dest::NestProps);
        return;
    case Op::ShpPict:
        // Taking the word without doing anything keeps the group from being skipped as an unknown
        // ignorable one, so the \pict inside it is read.
        return;
    case Op::Emdash: AppendChar(0x2014); return;
    case Op::Endash: AppendChar(0x2013); return;
    case Op::Lquote: AppendChar(0x2018); return;
    case Op::Rquote: AppendChar(0x2019); return;
    case Op::Ldblquote: AppendChar(0x201C); return;
    case Op::Rdblquote: AppendChar(0x201D); return;
    case Op::Bullet: AppendChar(0x2022); return;
    case Op::Emspace: AppendChar(0x2003); return;
    case Op::Enspace: AppendChar(0x2002); return;
    case Op::Qmspace: AppendChar(0x2005); return;
    case Op::Zwj: AppendChar(0x200D); return;
    case Op::Zwnj: AppendChar(0x200C); return;
    case Op::Ltrmark: AppendChar(0x200E); return;
    case Op::Rtlmark: AppendChar(0x200F); return;
    default:
        if (star)
            m_skipDepth = m_depth;
        return;
    }
}

bool RvRtfParser::CharWord(int o, bool hasParam, int param)
{
    const Op op = Op(o);
    CharProps& c = m_st.c;
    // A switch word without a number turns its property on, and only a 0 turns it off: \b and \b1
    // are on, \b0 is off.
    const bool on = !hasParam || param != 0;
    switch (op) {
    case Op::Plain: c = CharProps(); break;
    case Op::F: c.font = param; break;
    // Sizes are in half points, so the default of 24 is 12 pt.
    case Op::Fs: c.size = hasParam ? std::clamp(param, 1, 3276) : 24; break;
    case Op::B: c.bold = on; break;
    case Op::I: c.italic = on; break;
    case Op::Ul: c.ul = on ? RvUnderline::Single : RvUnderline::None; break;
    case Op::Uld: c.ul = on ? RvUnderline::Dotted : RvUnderline::None; break;
    case Op::Uldash: c.ul = on ? RvUnderline::Dashed : RvUnderline::None; break;
    case Op::Uldb: c.ul = on ? RvUnderline::Double : RvUnderline::None; break;
    case Op::Ulth: c.ul = on ? RvUnderline::Thick : RvUnderline::None; break;
    case Op::Ulwave: c.ul = on ? RvUnderline::Wavy : RvUnderline::None; break;
    case Op::Ulnone: c.ul = RvUnderline::None; break;
    case Op::Ulc: c.ulColor = param; break;
    case Op::Strike: c.strike = on; break;
    case Op::Cf: c.fg = param; break;
    // \cb and \highlight both set the background, so the later word clears what the earlier one
    // left.
    case Op::Cb: c.bg = param; c.highlight = RvColorNone; break;
    case Op::Highlight:
        c.highlight = param > 0 && param <= 16 ? kHighlight[param] : RvColorNone;
        c.bg = -1;
        break;
    case Op::Super: c.valign = on ? RvVAlign::Super : RvVAlign::Normal; break;
    case Op::Sub: c.valign = on ? RvVAlign::Sub : RvVAlign::Normal; break;
    case Op::NoSuperSub: c.valign = RvVAlign::Normal; c.up = 0; break;
    case Op::Up: c.up = std::clamp(hasParam ? param : 6, -3276, 3276); break;
    // Lowering is stored as a negative raise in half points; \dn without a number gives -6, which
    // is 3 pt down.
    case Op::Dn: c.up = -std::clamp(hasParam ? param : 6, -3276, 3276); break;
    // \expnd counts quarter points and \expndtw twips. Times 5 brings both to twips: \expnd4
    // becomes 20, which is 1 pt.
    case Op::Expnd: c.spacing = std::clamp(param, -10000, 10000) * 5; break;
    case Op::Expndtw: c.spacing = std::clamp(param, -50000, 50000); break;
    case Op::Ltrch: c.bidi = RvBiDi::LeftToRight; break;
    case Op::Rtlch: c.bidi = RvBiDi::RightToLeft; break;
    case Op::V: c.hidden = on; break;
    case Op::Protect: c.protect = on; break;
    // Leaves before m_charDirty is set, so words that are not about characters do not force the
    // text style to be worked out again.
    default: return false;
    }
    m_charDirty = true;
    return true;
}

bool RvRtfParser::ParaWord(int o, bool hasParam, int param)
{
    const Op op = Op(o);
    ParaProps& p = m_st.p;
    const int tw = std::clamp(param, -1000000, 1000000);
    switch (op) {
    case Op::Pard:
        p = ParaProps();
        // After \pard the next side word starts a fresh border, and a stray width or colour no
        // longer has a target.
        m_st.borderTarget = 0;
        break;
    case Op::Ql: p.align = RvAlign::Left; break;
    case Op::Qr: p.align = RvAlign::Right; break;
    case Op::Qc: p.align = RvAlign::Center; break;
    case Op::Qj: p.align = RvAlign::Justify; break;
    case Op::Li: p.li = tw; break;
    case Op::Ri: p.ri = tw; break;
    case Op::Fi: p.fi = tw; break;
    case Op::Sb: p.sb = tw; break;
    case Op::Sa: p.sa = tw; break;
    case Op::Sl: p.sl = tw; break;
    case Op::SlMult: p.slmult = !hasParam || param != 0; break;
    case Op::RtlPar: p.bidi = RvBiDi::RightToLeft; break;
    case Op::LtrPar: p.bidi = RvBiDi::LeftToRight; break;
    case Op::BrdrT: case Op::BrdrB: case Op::BrdrL: case Op::BrdrR: case Op::Box:
        if (m_st.borderTarget != 1) {
            // The first side named starts a fresh border description.
            p.border.left = p.border.top = p.border.right = p.border.bottom = false;
        }
        // The sides share one style, width and colour. In \brdrt\brdrs\brdrb the second side word
        // finds target 1 already set, so the top side stays and the bottom is added.
        m_st.borderTarget = 1;
        if (op == Op::Box)
            p.border.left = p.border.top = p.border.right = p.border.bottom = true;
        else if (op == Op::BrdrT) p.border.top = true;
        else if (op == Op::BrdrB) p.border.bottom = true;
        else if (op == Op::BrdrL) p.border.left = true;
        else p.border.right = true;
        if (p.border.style == RvBorderStyle::None)
            p.border.style = RvBorderStyle::Single;
        break;
    case Op::Brdrs: case Op::Brdrdb: case Op::Brdrth: case Op::Brdrdot: case Op::Brdrdash:
    case Op::Brdrnone: {
        const RvBorderStyle s = op == Op::Brdrs ? RvBorderStyle::Single
            : op == Op::Brdrdb ? RvBorderStyle::Double
            : op == Op::Brdrth ? RvBorderStyle::Thick
            : op == Op::Brdrdot ? RvBorderStyle::Dotted
            : op == Op::Brdrdash ? RvBorderStyle::Dashed : RvBorderStyle::None;
        if (m_st.borderTarget == 1)
            p.border.style = s;
        break;
    }
    case Op::Brdrw:
        if (m_st.borderTarget == 1)
            p.border.width = std::clamp((std::clamp(param, 0, 100000) + 7) / 15, 1, 100);
        else if (m_st.borderTarget == 2)
            m_rowDefs[m_rowLevel].borderWidth = std::clamp(param, 0, 1500);
        break;
    case Op::Brdrcf:
        if (m_st.borderTarget == 1)
            p.borderColor = param;
        else if (m_st.borderTarget == 2)
            m_rowDefs[m_rowLevel].borderColor = ColorAt(param, RvColorNone);
        break;
    case Op::Brsp:
        if (m_st.borderTarget == 1)
            p.border.padding = std::clamp(TwipsToPx(tw), 0, 1000);
        break;
    case Op::Cbpat: p.back = param; break;
    case Op::Tqr: p.nextTab = RvAlign::Right; break;
    case Op::Tqc: p.nextTab = RvAlign::Center; break;
    case Op::Tx:
        if (p.tabs.size() < 64)
            p.tabs.push_back({std::max(0, TwipsToPx(tw)), p.nextTab});
        // The alignment word covers only the next stop: \tqr\tx1440\tx2880 gives a right tab at 96
        // px and a left one at 192 px.
        p.nextTab = RvAlign::Left;
        break;
    case Op::Intbl: p.intbl = !hasParam || param != 0; break;
    case Op::Itap:
        p.itap = std::clamp(param, 0, 16);
        // \itap2 alone puts the paragraph in a table, and \itap0 takes it out. Resetting itap to 1
        // then lets a later \intbl mean the outermost table.
        p.intbl = p.itap > 0;
        if (p.itap == 0)
            p.itap = 1;
        break;
    default:
        return false;
    }
    return true;
}

bool RvRtfParser::TableWord(int o, bool hasParam, int param)
{
    const Op op = Op(o);
    // Row definitions inside {\*\nesttableprops} describe the innermost table.
    const int level = m_st.dest == Dest::NestProps ? std::clamp(std::max(2, m_b->TableLevel()), 1, 16) : 1;
    switch (op) {
    case Op::Trowd:
        // Remembered, so the row and cell words that follow fill the same definition until the
        // next \trowd.
        m_rowLevel = level;
        m_rowDefs[level] = RvRtfRowDef();
        m_cellDef = RvRtfCellDef();
        m_st.borderTarget = 0;
        return true;
    case Op::Cellx:
        // Cell words come before the \cellx that closes them, so the cell is stored here and a
        // blank one begun. \clmgf\cellx2000\clmrg\cellx4000 gives a first cell starting a merge
        // and a second one merged into it.
        m_cellDef.cellx = hasParam ? std::clamp(param, -1000000, 1000000) : 0;
        if (m_rowDefs[m_rowLevel].cells.size() < 256)
            m_rowDefs[m_rowLevel].cells.push_back(m_cellDef);
        m_cellDef = RvRtfCellDef();
        return true;
    case Op::Clmgf: m_cellDef.hMergeFirst = true; return true;
    case Op::Clmrg: m_cellDef.hMerged = true; return true;
    case Op::Clvmgf: m_cellDef.vMergeFirst = true; return true;
    case Op::Clvmrg: m_cellDef.vMerged = true; return true;
    case Op::Clcbpat: m_cellDef.color = ColorAt(param, RvColorNone); return true;
    case Op::Clvertalt: m_cellDef.valign = RvCellVAlign::Top; return true;
    case Op::Clvertalc: m_cellDef.valign = RvCellVAlign::Center; return true;
    case Op::Clvertalb: m_cellDef.valign = RvCellVAlign::Bottom; return true;
    case Op::ClwWidth: m_cellDef.width = std::clamp(param, 0, 1000000); return true;
    case Op::ClftsWidth: m_cellDef.widthType = param; return true;
    case Op::Trleft: m_rowDefs[m_rowLevel].left = std::clamp(param, -1000000, 1000000); return true;
    case Op::Trgaph: m_rowDefs[m_rowLevel].gap = std::clamp(param, 0, 100000); return true;
    case Op::Trrh: m_rowDefs[m_rowLevel].height = std::clamp(param, -1000000, 1000000); return true;
    case Op::Trpaddl: m_rowDefs[m_rowLevel].padding = std::clamp(param, 0, 100000); return true;
    case Op::Trspdl: m_rowDefs[m_rowLevel].spacing = std::clamp(param, 0, 100000); return true;
    // Points the following width and colour words at the row definition instead of the paragraph
    // border.
    case Op::TrBrdr: m_st.borderTarget = 2; return true;
    case Op::Cell: case Op::NestCell: {
        if (m_st.dest != Dest::Text && m_st.dest != Dest::NestProps)
            return true;
        // A cell mark outside any table and without \intbl marks nothing.
        if (!m_st.p.intbl && m_b->TableLevel() == 0)
            return true;
        // A nested cell lies at least at level 2, even if \itap is missing, while \cell closes a
        // cell of the outermost table.
        const int lv = op == Op::NestCell ? std::max(2, Level()) : 1;
        m_b->EndCell(lv);
        m_paraNative = -1;
        m_itemStyle = -1;
        return true;
    }
    case Op::Row: case Op::NestRow: {
        // A nested row takes its level from the table the builder is in, computed as for \trowd
        // inside the nested properties, so the definition just read is the one used.
        const int lv = op == Op::NestRow ? std::clamp(std::max(2, m_b->TableLevel()), 2, 16) : 1;
        m_b->EndRow(lv, m_rowDefs[lv]);
        return true;
    }
    default:
        return false;
    }
}
