// The RTF reader's styles, fields, pictures and native groups.
#include "RvCodePage.h"
#include "RvRtfNative.h"
#include "RvRtfParser.h"

using namespace RvRtfDetail;

namespace {
// Rounds to the nearest pixel at 15 twips each, alike on both sides of zero. Division truncates
// towards zero, so the 7 has to take the sign of the value: 22 gives 29 / 15 = 1, 23 gives 30 / 15
// = 2, and -23 gives -30 / 15 = -2.
int TwipsToPixels(int tw) { return (tw >= 0 ? tw + 7 : tw - 7) / 15; }

// Tells a picture format by its leading bytes. An empty answer means unknown, and FinishPict then
// keeps the format the RTF declared.
QByteArray GuessFormat(const QByteArray& d)
{
    if (d.startsWith("\x89PNG"))
        return "png";
    if (d.startsWith("\xFF\xD8"))
        return "jpeg";
    if (d.startsWith("GIF8"))
        return "gif";
    if (d.startsWith("BM"))
        return "bmp";
    return QByteArray();
}

// A packed device-independent bitmap becomes a BMP file by its 14-byte file header.
QByteArray DibToBmp(const QByteArray& dib)
{
    // The fixed fields read below reach up to byte 35, so 40 bytes make every u32 call and the two
    // bit-depth bytes valid.
    if (dib.size() < 40)
        return QByteArray();
    auto u32 = [&](int at) {
        return quint32(uchar(dib[at])) | quint32(uchar(dib[at + 1])) << 8
            | quint32(uchar(dib[at + 2])) << 16 | quint32(uchar(dib[at + 3])) << 24;
    };
    const quint32 headerSize = u32(0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return QByteArray();
    // A stored count of 0 means a full palette at depths up to 8 bits, so 8 bits give 256 entries.
    // Deeper pictures with 0 have none.
    quint32 colours = 0;
    if (headerSize >= 40) {
        const int bits = uchar(dib[14]) | uchar(dib[15]) << 8;
        colours = u32(32);
        if (colours == 0 && bits <= 8)
            colours = 1u << bits;
        if (u32(16) == 3 && headerSize == 40)
            colours += 3;  // bit-field masks follow the header
    }
    // The pixels start behind file header, info header and palette at 4 bytes an entry: a 40-byte
    // header with 256 colours gives 14 + 40 + 1024 = 1078. The cap on the count keeps a huge
    // stored number from overflowing the product.
    const quint32 offset = 14 + headerSize + std::min<quint32>(colours, 65536) * 4;
    QByteArray bmp("BM");
    const quint32 total = quint32(dib.size()) + 14;
    // File size, reserved zero and pixel offset follow "BM", each as four bytes with the lowest
    // first, whatever the byte order of the machine.
    for (quint32 v : {total, 0u, offset})
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    return bmp + dib;
}
}

// Both an index outside the table and an entry that holds no colour yield def, so each caller
// decides what "auto" means for its property.
RvColor RvRtfParser::ColorAt(int index, RvColor def) const
{
    if (index < 0 || index >= int(m_colors.size()))
        return def;
    const RvColor c = m_colors[size_t(index)];
    return c == RvColorNone ? def : c;
}

// A negative font number means none was chosen and falls back to the default font. A font missing
// from the table leaves the document's code page.
int RvRtfParser::CodePage() const
{
    const auto it = m_fonts.constFind(m_st.c.font < 0 ? m_deff : m_st.c.font);
    if (it == m_fonts.cend())
        return m_ansiCp;
    return RvCodePage::FromCharset(it->charset, m_ansiCp);
}

// Searches from the innermost field outwards for a link whose result has begun and still encloses
// the current depth. The pointer leads into m_fields, so it must not be kept across changes to
// that container.
const Field* RvRtfParser::ActiveLink() const
{
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it)
        if (it->resultDepth >= 0 && it->resultDepth <= m_depth && it->isLink)
            return &*it;
    return nullptr;
}

// Finds the sheet number for the current character state in order of cost: the style a native item
// has set, the last answer while nothing changed, the cache, and at last a newly built style
// looked up in the sheet.
int RvRtfParser::CurrentTextStyle()
{
    if (m_itemStyle >= 0)
        return m_itemStyle;
    // Whatever alters character properties, fonts or the active link must set m_charDirty, as
    // CommitFont and ParseFieldInst do. Otherwise the text that follows keeps the old number.
    if (!m_charDirty)
        return m_curText;
    const CharProps& c = m_st.c;
    const bool link = ActiveLink() != nullptr;
    // Every input of the style built below has to be in this key, or two different formats would
    // share one cache entry. The link bit is there because the same formatting inside a link needs
    // a style of its own. Fonts and colours are keyed by table number, not by name or value.
    const int key[] = {c.font < 0 ? m_deff : c.font, c.size,
                       int(c.bold) | int(c.italic) << 1 | int(c.strike) << 2 | int(c.protect) << 3 | int(link) << 4,
                       int(c.ul), c.ulColor, c.fg, c.bg, int(c.highlight), int(c.valign), c.up, c.spacing,
                       int(c.bidi)};
    const QByteArray k(reinterpret_cast<const char*>(key), sizeof key);
    const auto hit = m_textCache.constFind(k);
    if (hit != m_textCache.cend()) {
        m_curText = *hit;
        m_charDirty = false;
        return m_curText;
    }
    int no = 0;
    if (m_opt.textStyleMode == RvStyleMode::UseSpecified) {
        // The clamp needs a sheet with at least one text style.
        no = std::clamp(m_opt.textStyleNo, 0, m_sheet.TextStyleCount() - 1);
        // A link must stay clickable even under a fixed style, so it gets a copy of that style
        // with jump set. FindOrAddTextStyle lets later links share the copy.
        if (link && !m_sheet.Text(no).jump) {
            RvTextStyle s = m_sheet.Text(no);
            s.jump = true;
            s.standard = false;
            no = m_sheet.FindOrAddTextStyle(s);
        }
    } else {
        RvTextStyle s;
        s.standard = false;
        const auto font = m_fonts.constFind(key[0]);
        if (font != m_fonts.cend() && !font->name.isEmpty()) {
            s.fontName = font->name;
            s.charset = font->charset;
        } else {
            // A font number without a named table entry takes the font of the sheet's first style,
            // so the name does not stay unset.
            s.fontName = m_sheet.Text(0).fontName;
        }
        s.sizeHalfPt = c.size;
        s.bold = c.bold;
        s.italic = c.italic;
        s.strike = c.strike;
        s.underline = c.ul;
        s.underlineColor = ColorAt(c.ulColor, RvColorNone);
        s.color = ColorAt(c.fg, RvSysWindowText);
        // A highlight is already a colour and wins, while the background is still a table index.
        s.backColor = c.highlight != RvColorNone ? c.highlight : ColorAt(c.bg, RvColorNone);
        s.vAlign = c.valign;
        // The shift is stored relative to the font size: up 6 at size 24 gives 25 percent. The
        // lower bound of 1 on the size prevents a division by zero.
        s.vShiftPercent = c.up != 0 ? std::clamp(c.up * 100 / std::max(1, c.size), -1000, 1000) : 0;
        s.charSpacing = TwipsToPixels(c.spacing);
        s.jump = link;
        s.bidi = c.bidi;
        s.unicode = true;
        s.protection = c.protect ? uint16_t(RvProtect::ReadOnlySet) : uint16_t(0);
        no = m_sheet.FindOrAddTextStyle(s);
    }
    m_textCache.insert(k, no);
    m_curText = no;
    m_charDirty = false;
    return no;
}

// Finds the paragraph style as CurrentTextStyle does for text, but without a dirty flag: the key
// is rebuilt on every call, so changed properties need no announcement.
int RvRtfParser::CurrentParaStyle()
{
    if (m_paraNative >= 0)
        return m_paraNative;
    if (m_opt.paraStyleMode == RvStyleMode::UseSpecified)
        return std::clamp(m_opt.paraStyleNo, 0, m_sheet.ParaStyleCount() - 1);
    const ParaProps& p = m_st.p;
    std::vector<int> key = {int(p.align), p.li, p.ri, p.fi, p.sb, p.sa, p.sl, int(p.slmult), int(p.bidi),
                            int(p.border.style), p.border.width, p.border.padding, p.borderColor,
                            int(p.border.left) | int(p.border.top) << 1 | int(p.border.right) << 2
                                | int(p.border.bottom) << 3,
                            p.back};
    // Tabs come last because their number varies. The fixed part before them keeps its positions,
    // so keys with different tabs cannot be mistaken for each other.
    for (const RvTab& t : p.tabs) {
        key.push_back(t.position);
        key.push_back(int(t.align));
    }
    // This constructor copies the bytes, so the cached key does not depend on the local vector.
    const QByteArray k(reinterpret_cast<const char*>(key.data()), qsizetype(key.size() * sizeof(int)));
    const auto hit = m_paraCache.constFind(k);
    if (hit != m_paraCache.cend())
        return *hit;
    RvParaStyle s;
    s.standard = false;
    s.alignment = p.align;
    s.leftIndent = TwipsToPixels(p.li);
    s.rightIndent = TwipsToPixels(p.ri);
    s.firstIndent = TwipsToPixels(p.fi);
    // Indents may be negative, the space around a paragraph may not.
    s.spaceBefore = std::max(0, TwipsToPixels(p.sb));
    s.spaceAfter = std::max(0, TwipsToPixels(p.sa));
    // With slmult set, 240 stands for single spacing: 360 gives 150 percent. Without it a positive
    // value is a minimum height and a negative one an exact height, both in twips. 0 leaves the
    // style's default.
    if (p.sl > 0 && p.slmult) {
        s.lineSpacingType = RvLineSpacing::Percent;
        s.lineSpacing = std::clamp(p.sl * 100 / 240, 10, 1000);
    } else if (p.sl > 0) {
        s.lineSpacingType = RvLineSpacing::AtLeast;
        s.lineSpacing = TwipsToPixels(p.sl);
    } else if (p.sl < 0) {
        s.lineSpacingType = RvLineSpacing::Exactly;
        s.lineSpacing = TwipsToPixels(-p.sl);
    }
    s.bidi = p.bidi;
    // A border needs both a line style and at least one side. Its colour is resolved only here
    // because the paragraph state holds a table index.
    if (p.border.style != RvBorderStyle::None && (p.border.left || p.border.top || p.border.right || p.border.bottom)) {
        s.border = p.border;
        s.border.color = ColorAt(p.borderColor, RvSysWindowText);
    }
    s.backColor = ColorAt(p.back, RvColorNone);
    s.tabs = p.tabs;
    const int no = m_sheet.FindOrAddParaStyle(s);
    m_paraCache.insert(k, no);
    return no;
}

// Splits a field instruction into target and extras. Switches ahead of the target go to the
// extras, the first other argument is the target, and all that follows it joins the extras
// unparsed. Other kinds of field are only marked ready.
void RvRtfParser::ParseFieldInst(Field& f)
{
    f.ready = true;
    const QByteArray inst = f.inst.trimmed();
    if (!inst.left(9).toUpper().startsWith("HYPERLINK"))
        return;
    f.isLink = true;
    qsizetype i = 9;
    const qsizetype n = inst.size();
    bool haveTarget = false;
    // Reads a quoted argument up to the closing quote or a bare one up to the next blank. An
    // unclosed quote takes the rest and leaves i one past n, which the i < n tests and mid() both
    // tolerate.
    auto readArg = [&]() {
        while (i < n && inst[i] == ' ')
            ++i;
        QByteArray arg;
        if (i < n && inst[i] == '"') {
            ++i;
            while (i < n && inst[i] != '"')
                arg += inst[i++];
            ++i;
        } else {
            while (i < n && inst[i] != ' ')
                arg += inst[i++];
        }
        return arg;
    };
    while (i < n) {
        while (i < n && inst[i] == ' ')
            ++i;
        if (i >= n)
            break;
        // A single backslash begins a switch, while a double one begins a target such as a network
        // path. The switches l, o and t take an argument: HYPERLINK \l "top" puts \l "top" into
        // the extras and sets no target.
        if (inst[i] == '\\' && i + 1 < n && inst[i + 1] != '\\' && !haveTarget) {
            const qsizetype start = i;
            i += 2;
            const char sw = inst[start + 1];
            if (sw == 'l' || sw == 'o' || sw == 't')
                readArg();
            f.extras += inst.mid(start, i - start) + ' ';
            continue;
        }
        if (!haveTarget) {
            f.target = QByteArray::fromPercentEncoding(readArg());
            haveTarget = true;
            const QByteArray rest = inst.mid(i).trimmed();
            if (!rest.isEmpty())
                f.extras += rest;
            break;
        }
    }
    // The tag starts as the target, so it stays usable when there is no hook or the hook leaves it
    // alone.
    f.tag = f.target;
    if (m_opt.onReadHyperlink) {
        int style = -1;
        m_opt.onReadHyperlink(f.target, f.extras.trimmed(), m_native ? RvLoadFormat::Native : RvLoadFormat::Rtf,
                              style, f.tag, f.itemName);
        // A style number from the hook counts only if the sheet has it.
        if (style >= 0 && style < m_sheet.TextStyleCount())
            f.hookStyle = style;
    }
    f.hooked = true;
    // The field now counts as a link, which is part of the text style's key.
    m_charDirty = true;
}

// Ends one font table entry: takes the gathered bytes, drops the closing semicolon and decodes the
// rest with the font's own character set. That set must therefore be stored in the entry before
// the name is committed. An empty name changes nothing.
void RvRtfParser::CommitFont()
{
    QByteArray bytes = m_fontBytes.trimmed();
    m_fontBytes.clear();
    if (bytes.endsWith(';'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return;
    RvRtfDetail::Font& f = m_fonts[m_curFont];
    QString name;
    RvCodePage::Decode(bytes, RvCodePage::FromCharset(f.charset, m_ansiCp), name);
    f.name = name.trimmed();
    m_charDirty = true;
}

// Stores one picture word and tells whether it was one. The limits keep damaged numbers within
// what FinishPict can multiply in 64 bits, and a scale never falls below 1 percent.
bool RvRtfParser::PictWord(int o, int param)
{
    switch (Op(o)) {
    case Op::PngBlip: m_pict.format = "png"; return true;
    case Op::JpegBlip: m_pict.format = "jpeg"; return true;
    case Op::EmfBlip: m_pict.format = "emf"; return true;
    case Op::Wmetafile: m_pict.format = "wmf"; return true;
    case Op::Dibitmap: m_pict.format = "dib"; return true;
    case Op::Wbitmap: m_pict.format = "ddb"; return true;
    case Op::Picw: m_pict.picw = std::clamp(param, 0, 1000000); return true;
    case Op::Pich: m_pict.pich = std::clamp(param, 0, 1000000); return true;
    case Op::Picwgoal: m_pict.goalw = std::clamp(param, 0, 10000000); return true;
    case Op::Pichgoal: m_pict.goalh = std::clamp(param, 0, 10000000); return true;
    case Op::Picscalex: m_pict.scalex = std::clamp(param, 1, 10000); return true;
    case Op::Picscaley: m_pict.scaley = std::clamp(param, 1, 10000); return true;
    default: return false;
    }
}

void RvRtfParser::FinishPict()
{
    Pict p = std::move(m_pict);
    // Reset before any return, so that a dropped picture leaves no data or sizes to the next one.
    m_pict = Pict();
    if (m_st.dest != Dest::Text || m_st.c.hidden)
        return;
    QByteArray format = p.format;
    QByteArray data = std::move(p.data);
    if (data.isEmpty())
        return;  // a picture group without data shows nothing
    if (format == "dib") {
        data = DibToBmp(data);
        format = "bmp";
    }
    // The bytes outrank the declared format, since a wrong word would send them to the wrong
    // decoder. Metafiles keep their declared format.
    const QByteArray sniffed = GuessFormat(data);
    if (!sniffed.isEmpty() && format != "emf" && format != "wmf")
        format = sniffed;
    auto pic = std::make_shared<RvPicture>(std::move(data), format);
    RvItem item;
    item.styleNo = RvItemPicture;
    const QSize natural = pic->NaturalSize();
    // Gives the shown size in pixels from the goal in twips, or from the natural size when no goal
    // is set. A goal of 1500 at 50 percent is 750 twips, and 757 / 15 gives 50 pixels. The lower
    // limit keeps a tiny picture at one pixel.
    auto shown = [](int goal, int scale, int naturalPx) {
        const long long tw = goal > 0 ? (long long)goal * scale / 100 : (long long)naturalPx * 15 * scale / 100;
        return int(std::clamp<long long>((tw + 7) / 15, 1, 100000));
    };
    const int w = shown(p.goalw, p.scalex, natural.width());
    const int h = shown(p.goalh, p.scaley, natural.height());
    // The item gets an explicit size only when it differs from the natural one.
    if (w != natural.width() || h != natural.height()) {
        item.imageWidth = w;
        item.imageHeight = h;
    }
    item.picture = std::move(pic);
    m_b->EnsureLevel(Level());
    m_b->AddObject(std::move(item));
    m_itemStyle = -1;
}

// Handles the native words in two steps: those that open a group are taken anywhere, those that
// describe an item only inside an item group. The result tells whether the word was used up.
bool RvRtfParser::NativeWord(int o, int param)
{
    const Op op = Op(o);
    // The table properties come into being with the first table word, so an item without such
    // words carries none.
    auto table = [&]() -> RvTableProps& {
        if (!m_zvi.tableProps)
            m_zvi.tableProps.emplace();
        return *m_zvi.tableProps;
    };
    // Colours are written as signed 32-bit numbers. The cast through uint32_t brings back values
    // with the top bit set.
    auto colour = [&]() { return RvColor(uint32_t(param)); };
    switch (op) {
    case Op::ZvItem:
        SetDest(Dest::ZvItem);
        // Each item group starts from defaults, so nothing of the item before it shows through.
        m_zvi = RvRtfItemInfo();
        m_zviObj = false;
        m_destText.clear();
        return true;
    case Op::ZvName: SetDest(Dest::ZvName); m_destText.clear(); return true;
    case Op::ZvCp: SetDest(Dest::ZvCp); m_destText.clear(); return true;
    case Op::ZvSheet:
        SetDest(Dest::ZvSheet);
        m_nativeText.clear();
        m_nativePara.clear();
        return true;
    case Op::ZvTextStyle: SetDest(Dest::ZvTextStyle); m_destText.clear(); return true;
    case Op::ZvParaStyle: SetDest(Dest::ZvParaStyle); m_destText.clear(); return true;
    case Op::ZvSheetProps: SetDest(Dest::ZvSheetProps); m_destText.clear(); return true;
    default:
        break;
    }
    // This comparison rests on the order of Op: the item words must stay at ZvTs and above, and
    // words that belong elsewhere below it.
    if (m_st.dest != Dest::ZvItem)
        return op >= Op::ZvTs;  // stray item words outside their group mean nothing
    switch (op) {
    case Op::ZvTs: m_zvi.styleNo = param; return true;
    case Op::ZvPs: m_zvi.paraNo = param; return true;
    case Op::ZvBw: m_zvi.breakWidth = std::clamp(param, 1, 1000); return true;
    case Op::ZvBc: m_zvi.breakColor = colour(); return true;
    case Op::ZvCw: m_zvi.ctrlWidth = std::clamp(param, 0, 100000); return true;
    case Op::ZvCh: m_zvi.ctrlHeight = std::clamp(param, 0, 100000); return true;
    case Op::ZvCc: m_zvi.ctrlCentered = param != 0; return true;
    case Op::ZvIw: m_zvi.imageWidth = std::clamp(param, 0, 100000); return true;
    case Op::ZvIh: m_zvi.imageHeight = std::clamp(param, 0, 100000); return true;
    case Op::ZvObj: m_zviObj = true; return true;
    case Op::ZvE: m_zvi.empty = true; return true;
    case Op::ZvTl: m_zvi.tableLevel = std::clamp(param, 1, 16); return true;
    case Op::ZvTopt: table().Options = uint32_t(param); return true;
    case Op::ZvTbw: table().BestWidth = std::clamp(param, -100, 100000); return true;
    case Op::ZvTcolor: table().Color = colour(); return true;
    case Op::ZvTbrw: table().BorderWidth = std::clamp(param, 0, 100); return true;
    case Op::ZvTbrc: table().BorderColor = colour(); return true;
    case Op::ZvTcbw: table().CellBorderWidth = std::clamp(param, 0, 100); return true;
    case Op::ZvTcbc: table().CellBorderColor = colour(); return true;
    case Op::ZvThs: table().CellHSpacing = std::clamp(param, 0, 1000); return true;
    case Op::ZvTvs: table().CellVSpacing = std::clamp(param, 0, 1000); return true;
    case Op::ZvTpad: table().CellPadding = std::clamp(param, 0, 1000); return true;
    case Op::ZvThrw: table().HRuleWidth = std::clamp(param, 0, 100); return true;
    case Op::ZvTvrw: table().VRuleWidth = std::clamp(param, 0, 100); return true;
    case Op::ZvThrc: table().HRuleColor = colour(); return true;
    case Op::ZvTvrc: table().VRuleColor = colour(); return true;
    default: return false;
    }
}

// Turns a style number of the stream into one of the sheet, or -1 if it cannot be used. Under
// Replace the sheet is the stream's own, so numbers pass unchanged. Under Merge each style is
// mapped at its first use and remembered, so unused ones are never added.
int RvRtfParser::MapNativeText(int no)
{
    if (no < 0 || no >= int(m_nativeText.size()) || m_opt.nativeStyles == RvNativeStyles::Ignore)
        return -1;
    if (m_opt.nativeStyles == RvNativeStyles::Replace)
        return no < m_sheet.TextStyleCount() ? no : -1;
    if (m_nativeTextMap.size() != m_nativeText.size())
        m_nativeTextMap.assign(m_nativeText.size(), -1);
    int& mapped = m_nativeTextMap[size_t(no)];
    if (mapped < 0) {
        const RvTextStyle& s = m_nativeText[size_t(no)];
        // The name must match as well as the formatting, so two styles that look alike but are
        // named differently stay apart.
        for (int i = 0; i < m_sheet.TextStyleCount() && mapped < 0; ++i)
            if (m_sheet.TextStyles[size_t(i)].SameAs(s) && m_sheet.TextStyles[size_t(i)].name == s.name)
                mapped = i;
        if (mapped < 0)
            mapped = m_sheet.AddTextStyle(s);
    }
    return mapped;
}

// Works like MapNativeText, with the paragraph styles and a map of their own.
int RvRtfParser::MapNativePara(int no)
{
    if (no < 0 || no >= int(m_nativePara.size()) || m_opt.nativeStyles == RvNativeStyles::Ignore)
        return -1;
    if (m_opt.nativeStyles == RvNativeStyles::Replace)
        return no < m_sheet.ParaStyleCount() ? no : -1;
    if (m_nativeParaMap.size() != m_nativePara.size())
        m_nativeParaMap.assign(m_nativePara.size(), -1);
    int& mapped = m_nativeParaMap[size_t(no)];
    if (mapped < 0) {
        const RvParaStyle& s = m_nativePara[size_t(no)];
        for (int i = 0; i < m_sheet.ParaStyleCount() && mapped < 0; ++i)
            if (m_sheet.ParaStyles[size_t(i)].SameAs(s) && m_sheet.ParaStyles[size_t(i)].name == s.name)
                mapped = i;
        if (mapped < 0)
            mapped = m_sheet.AddParaStyle(s);
    }
    return mapped;
}

// Takes over the styles gathered from the native style sheet group. Under Merge it only resets the
// maps, and styles enter the sheet as items use them.
void RvRtfParser::ApplyNativeSheet()
{
    m_native = true;
    m_sheetSeen = true;
    m_nativeTextMap.clear();
    m_nativeParaMap.clear();
    if (m_opt.nativeStyles == RvNativeStyles::Replace) {
        // An empty list leaves the document's own styles in place, so the sheet is not stripped of
        // them.
        if (!m_nativeText.empty())
            m_sheet.TextStyles = m_nativeText;
        if (!m_nativePara.empty())
            m_sheet.ParaStyles = m_nativePara;
        // The cached numbers point into the sheet just replaced and would now name other styles.
        m_textCache.clear();
        m_paraCache.clear();
        m_charDirty = true;
    }
}

// Acts on a finished item group, which stands ahead of the text or object it describes. Text items
// set the style for the run to come, breaks and controls are built right here, and tables only
// prepare the level.
void RvRtfParser::FinishZvItem()
{
    m_native = true;
    // All gathered state is taken out and cleared before the first return, so a group in a skipped
    // place leaves nothing behind.
    RvRtfItemInfo info = std::move(m_zvi);
    m_zvi = RvRtfItemInfo();
    info.tag = std::move(m_destText);
    info.hasTag = true;
    m_destText.clear();
    const bool obj = m_zviObj;
    m_zviObj = false;
    if (m_st.dest != Dest::Text)
        return;
    // The first item that names a paragraph style decides it; later items of the paragraph do not
    // override it.
    if (info.paraNo >= 0 && m_paraNative < 0)
        m_paraNative = MapNativePara(info.paraNo);
    const int styleNo = info.styleNo;
    if (styleNo >= 0) {
        m_itemStyle = MapNativeText(styleNo);
        m_b->EnsureLevel(Level());
        // Must be read before info is moved away.
        const bool empty = info.empty;
        m_b->SetItemInfo(std::move(info));
        // An empty text item has no run after it that could create the item, so it is added here,
        // and its style must not pass on to the next text.
        if (empty) {
            RvItem item;
            item.styleNo = CurrentTextStyle();
            m_b->AddObject(std::move(item));
            m_itemStyle = -1;
        }
        return;
    }
    m_itemStyle = -1;
    // The native words hold all there is to know about these two, so their fields are copied
    // before info moves on. The group after them only serves other programs and is skipped when
    // the item word announced it.
    if (styleNo == RvItemBreak || styleNo == RvItemControl) {
        RvItem item;
        item.styleNo = styleNo;
        item.breakWidth = info.breakWidth;
        item.breakColor = info.breakColor;
        item.controlWidth = info.ctrlWidth;
        item.controlHeight = info.ctrlHeight;
        item.controlCentered = info.ctrlCentered;
        m_b->EnsureLevel(Level());
        m_b->SetItemInfo(std::move(info));
        m_b->AddObject(std::move(item));
        m_skipNextGroup = obj;
        if (styleNo == RvItemBreak)
            EndParagraph();  // a break is a paragraph of its own, with its own style
        return;
    }
    // The stored level counts the table itself, so its surroundings lie one lower: level 1 goes
    // back to 0. This closes a preceding table that would otherwise run on into this one.
    if (styleNo == RvItemTable && info.tableLevel > 0)
        m_b->EnsureLevel(info.tableLevel - 1);  // a table right after another one
    if (styleNo != INT32_MIN)
        m_b->SetItemInfo(std::move(info));
}
