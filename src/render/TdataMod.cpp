/*
 * Fills the shared style sheets in code, paints two small pictures and serves both to the views.
 * The builders run from the TdataMod constructor and append styles in a fixed order, because a
 * style's position in its vector is its number. Views take fresh sheets through the Copy methods,
 * so the shared ones remain templates. Pictures are converted to document form on first request
 * and cached, and hyperlinks are read through a hook that calls back into the module.
 */
#include "TdataMod.h"

#include <QPainter>
#include <QPainterPath>
#include "zvErrors.h"

namespace {

// Colours are laid out 0x00BBGGRR, with red in the lowest byte: 0x000080 is red 128, not blue.
// Swap the outer bytes when taking over a web colour.
constexpr RvColor Maroon = 0x000080;
constexpr RvColor Green = 0x008000;
constexpr RvColor Gray = 0x808080;
constexpr RvColor PlanBlue = 0x995F33;  // #335F99

// Sizes are passed in points but kept in half-points, so the default 10 is stored as 20 and the 9
// of the verse numbers as 18.
RvTextStyle Text(const char* name, int sizePt = 10, const char* font = "Tahoma")
{
    RvTextStyle s;
    s.name = QString::fromLatin1(name);
    s.fontName = QString::fromLatin1(font);
    s.sizeHalfPt = sizePt * 2;
    return s;
}

RvParaStyle Para(const char* name)
{
    RvParaStyle s;
    s.name = QString::fromLatin1(name);
    return s;
}

// "n pixels between lines".
void LineGap(RvParaStyle& s, int pixels)
{
    // Type and amount are set together because the type decides how the number is read: 2 is a gap
    // here, while the 90 and 110 of other styles are set without choosing this type.
    s.lineSpacingType = RvLineSpacing::SpaceBetween;
    s.lineSpacing = pixels;
}

constexpr uint16_t Protected = RvProtect::Modify | RvProtect::Delete | RvProtect::Concat;

// Push order matters: the index is the style number, from 0 for "Normal text" to 20 for "Reading
// Plan Header". Add a new style at the end, since one inserted earlier would shift the numbers of
// all that follow.
void BuildBibleTextStyles(std::vector<RvTextStyle>& t)
{
    // Clearing first guarantees that the next push gets index 0, even if the sheet was constructed
    // with styles of its own.
    t.clear();
    t.push_back(Text("Normal text"));
    RvTextStyle s = Text("Verse numbers", 9);
    s.bold = true, s.vShiftPercent = 25, s.color = Maroon, s.bidi = RvBiDi::LeftToRight;
    t.push_back(s);
    s = Text("Book name header", 12);
    s.bold = true, s.color = Maroon, s.protection = Protected;
    t.push_back(s);
    s = Text("Chapter links (header)", 8);
    s.underline = RvUnderline::Single, s.color = Green, s.hoverColor = Maroon, s.jump = true;
    s.bidi = RvBiDi::LeftToRight;
    t.push_back(s);
    s = Text("Normal font style");
    s.bidi = RvBiDi::LeftToRight;
    t.push_back(s);
    s = Text("user inline notes", 9);
    s.color = 0x288921, s.charSpacing = 1;
    t.push_back(s);
    s = Text("Chapter headings R2L", 12);
    s.bold = true, s.bidi = RvBiDi::RightToLeft;
    t.push_back(s);
    s = Text("Chapter headings", 12);
    s.bold = true;
    t.push_back(s);
    s = Text("XRefs", 8);
    s.color = 0xFF8000, s.jump = true;
    t.push_back(s);
    s = Text("Relative Commentaries", 8);
    s.color = 0x6500CA, s.jump = true;
    t.push_back(s);
    t.push_back(Text("Bible Text"));
    s = Text("Bible Text R2L");
    s.bidi = RvBiDi::RightToLeft;
    t.push_back(s);
    s = Text("Chapter headings 2", 11);
    s.bold = true;
    t.push_back(s);
    // s is not rebuilt through Text() here, so this style, number 13, keeps the 11 points and bold
    // of number 12 and differs only in name and direction.
    s.name = QStringLiteral("Chapter headings 2 R2L"), s.bidi = RvBiDi::RightToLeft;
    t.push_back(s);
    s = Text("Chapter headings 3", 11);
    t.push_back(s);
    s.name = QStringLiteral("Chapter headings 3 R2L"), s.bidi = RvBiDi::RightToLeft;
    t.push_back(s);
    s = Text("Chapter links (hearer) with no link", 8);
    s.bold = true, s.color = Maroon, s.bidi = RvBiDi::LeftToRight;
    t.push_back(s);
    s = Text("CM-header Bold");
    s.bold = true;
    t.push_back(s);
    s = Text("CM-header Gray");
    s.color = Gray;
    t.push_back(s);
    s = Text("CM-verse ref");
    s.color = Maroon;
    t.push_back(s);
    s = Text("Reading Plan Header", 11);
    s.color = Maroon, s.protection = Protected;
    t.push_back(s);
}

// Numbered by position like the text styles, but in a separate sequence, from 0 for "Normal Text"
// to 13 for the stop marker.
void BuildBibleParaStyles(std::vector<RvParaStyle>& p)
{
    p.clear();
    RvParaStyle s = Para("Normal Text");
    s.leftIndent = s.rightIndent = 3, s.spaceBefore = 5;
    LineGap(s, 2);
    p.push_back(s);
    s = Para("Header");
    s.alignment = RvAlign::Right, s.lineSpacing = 90;
    p.push_back(s);
    s = Para("Footer");
    s.alignment = RvAlign::Center;
    p.push_back(s);
    s = Para("Inline commentaries");
    s.spaceBefore = 5;
    LineGap(s, 0);
    p.push_back(s);
    s = Para("Chapter headings R2L");
    s.spaceBefore = 12, s.alignment = RvAlign::Right, s.bidi = RvBiDi::RightToLeft;
    p.push_back(s);
    s = Para("Chapter headings");
    s.spaceBefore = 12, s.bidi = RvBiDi::LeftToRight;
    p.push_back(s);
    s = Para("Bible Text");
    s.rightIndent = 3, s.spaceBefore = s.spaceAfter = 2, s.bidi = RvBiDi::LeftToRight;
    LineGap(s, 2);
    p.push_back(s);
    s = Para("Used for new lines (<CM>)");
    s.spaceBefore = s.spaceAfter = 12;
    p.push_back(s);
    // Index 6 is "Bible Text". The copy keeps its right indent of 3, its spacing of 2 and its line
    // gap, so the two directions stay alike. A style inserted ahead of index 6 would make this
    // line copy the wrong one.
    s = p[6];
    s.name = QStringLiteral("Bible Text R2L"), s.alignment = RvAlign::Right, s.bidi = RvBiDi::RightToLeft;
    p.push_back(s);
    s = Para("Header book name");
    s.noWrap = true, s.bidi = RvBiDi::LeftToRight;
    p.push_back(s);
    s = Para("Used for new lnes (<CM>) R2L");
    s.spaceBefore = s.spaceAfter = 12, s.alignment = RvAlign::Right, s.bidi = RvBiDi::RightToLeft;
    p.push_back(s);
    s = Para("CM-header");
    s.spaceBefore = 5, s.backColor = 0xFBEEE3;
    p.push_back(s);
    s = Para("Reading plan marker - start");
    s.rightIndent = 5, s.noWrap = true;
    p.push_back(s);
    s = Para("Reading plan marker - stop");
    s.leftIndent = s.rightIndent = 5, s.spaceBefore = 6, s.spaceAfter = 5, s.noWrap = true;
    s.tabs = {RvTab{500, RvAlign::Right}};
    p.push_back(s);
}

void BuildVerseListStyles(RvStyleSheet& sheet)
{
    auto& t = sheet.TextStyles;
    t.clear();
    RvTextStyle s = Text("Verse References Links", 9, "Arial");
    s.bold = true, s.color = Green, s.jump = true;
    t.push_back(s);
    s = Text("Verse numbers", 7, "Arial");
    s.bold = true, s.vShiftPercent = 25, s.color = Maroon;
    t.push_back(s);
    s = Text("Module Name", 8, "Arial");
    s.italic = true, s.color = Gray;
    t.push_back(s);
    t.push_back(Text("Simple Text", 10, "Arial"));

    auto& p = sheet.ParaStyles;
    p.clear();
    RvParaStyle ps = Para("VerseListText");
    ps.leftIndent = ps.rightIndent = 3, ps.spaceBefore = ps.spaceAfter = 2;
    LineGap(ps, 2);
    p.push_back(ps);
    // Reusing ps carries the indents, spacing and line gap over to the right-to-left twin, number
    // 1.
    ps.name = QStringLiteral("VerseListTextR2L"), ps.alignment = RvAlign::Right, ps.bidi = RvBiDi::RightToLeft;
    p.push_back(ps);
}

void BuildReadingPlanStyles(RvStyleSheet& sheet)
{
    auto& t = sheet.TextStyles;
    t.clear();
    RvTextStyle s = Text("Normal Text Link", 8);
    s.color = PlanBlue, s.hoverColor = Maroon, s.hoverUnderline = true, s.jump = true;
    t.push_back(s);
    s = Text("Heading", 12);
    s.color = 0xFFFFFF;
    t.push_back(s);
    s = Text("DayNames", 8);
    s.color = PlanBlue;
    t.push_back(s);
    s = Text("DayNumbers", 8);
    s.color = PlanBlue, s.bold = true;
    t.push_back(s);
    // Still the "DayNumbers" style under a new name, so it stays bold, 8 points and PlanBlue.
    s.name = QStringLiteral("List-Dates");
    t.push_back(s);
    s = Text("List-NormalText", 8);
    s.color = PlanBlue;
    t.push_back(s);

    auto& p = sheet.ParaStyles;
    p.clear();
    // Holds paragraph number 0 with untouched settings, which makes "Heading" number 1.
    p.push_back(Para("Default, don't change"));
    RvParaStyle ps = Para("Heading");
    ps.spaceBefore = ps.spaceAfter = 3, ps.alignment = RvAlign::Center;
    ps.border.style = RvBorderStyle::Single, ps.border.color = 0xD77B28;  // #287BD7
    ps.backColor = 0xCC8D68;                                                // #688DCC
    p.push_back(ps);
    ps = Para("DayNumber");
    ps.leftIndent = 5, ps.spaceBefore = 2, ps.spaceAfter = 3, ps.tabs = {RvTab{0, RvAlign::Right}};
    p.push_back(ps);
    ps = Para("Text normal style");
    ps.firstIndent = ps.leftIndent = 2, ps.lineSpacing = 110;
    p.push_back(ps);
    ps = Para("Days of week");
    ps.spaceBefore = ps.spaceAfter = 2, ps.alignment = RvAlign::Center;
    p.push_back(ps);
    ps = Para("List-Dates");
    ps.leftIndent = ps.rightIndent = 3, ps.spaceBefore = ps.spaceAfter = 4, ps.noWrap = true;
    p.push_back(ps);
}

// The two session marks: a green disc with a "play" triangle, a red disc with a square.
QImage SessionPicture(bool start)
{
    QImage image(25, 25, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the area around the disc would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(start ? QColor(0x2E, 0x9E, 0x3F) : QColor(0xC8, 0x32, 0x2C));
    // 1.5 + 22 / 2 = 12.5 puts the disc's centre in the middle of the 25 pixel image.
    p.drawEllipse(QRectF(1.5, 1.5, 22, 22));
    p.setBrush(Qt::white);
    if (start) {
        // The corners average 12.5 across, (9.5 + 18.5 + 9.5) / 3, and down, (7 + 12.5 + 18) / 3,
        // so the triangle balances on the disc's centre.
        QPainterPath triangle;
        triangle.moveTo(9.5, 7);
        triangle.lineTo(18.5, 12.5);
        triangle.lineTo(9.5, 18);
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        p.drawRect(QRectF(8, 8, 9, 9));
    }
    return image;
}

} // namespace

TdataMod::TdataMod()
{
    BuildBibleTextStyles(rvsBibleDef.TextStyles);
    BuildBibleParaStyles(rvsBibleDef.ParaStyles);
    rvsBibleDef.HoverColor = 0x0080FF;
    // The book sheet gets only its hover colour here; its styles stay as RvStyleSheet constructs
    // them.
    rvsBookDef.HoverColor = 0x0080FF;
    BuildVerseListStyles(rvsVerseList);
    BuildReadingPlanStyles(rvsReadingPlan);
    imgListRP25x25 = {SessionPicture(true), SessionPicture(false)};
}

std::shared_ptr<RvStyleSheet> TdataMod::CopyBibleStyle() const
{
    auto sheet = std::make_shared<RvStyleSheet>();
    sheet->AssignStyles(rvsBibleDef);
    return sheet;
}

std::shared_ptr<RvStyleSheet> TdataMod::CopyVerseListStyle() const
{
    auto sheet = std::make_shared<RvStyleSheet>();
    sheet->AssignStyles(rvsVerseList);
    return sheet;
}

std::shared_ptr<RvStyleSheet> TdataMod::CopyBookStyle() const
{
    auto sheet = std::make_shared<RvStyleSheet>();
    sheet->AssignStyles(rvsBookDef);
    return sheet;
}

std::shared_ptr<const RvPicture> TdataMod::ReadingPlanPicture(int index) const
{
    // The index is checked while still signed, before the conversion to size_t below could turn -1
    // into a huge number.
    CheckRange(index, 0, int(imgListRP25x25.size()) - 1);
    if (m_rpPictures.size() != imgListRP25x25.size())
        m_rpPictures.resize(imgListRP25x25.size());
    // A reference to the cache slot, so the assignment below stores the picture for later calls.
    // Once a slot is filled, replacing the image at that index no longer changes what is returned.
    auto& picture = m_rpPictures[size_t(index)];
    if (!picture)
        picture = RvPicture::FromImage(imgListRP25x25[size_t(index)]);
    return picture;
}

void TdataMod::ReadHyperlink(const QByteArray& target, const QByteArray&, RvLoadFormat format, int& styleNo,
                             QByteArray& tag, QString&) const
{
    // The style function must be tested first, because calling an empty std::function throws
    // std::bad_function_call. When it is not installed, styleNo keeps the value the caller passed
    // in.
    if (format == RvLoadFormat::Url && UrlLinkStyle)
        styleNo = UrlLinkStyle();
    tag = target;
}

RvReadHyperlinkHook TdataMod::ReadHyperlinkHook() const
{
    // The lambda holds a bare pointer to this module, so the hook must not be called after the
    // module is gone. UrlLinkStyle is looked up at each call, so a function installed later also
    // takes effect in hooks already handed out.
    return [this](const QByteArray& target, const QByteArray& extras, RvLoadFormat format, int& styleNo,
                  QByteArray& tag, QString& itemName) {
        ReadHyperlink(target, extras, format, styleNo, tag, itemName);
    };
}

TdataMod& dataMod()
{
    // Constructed during the first call; the language guarantees that this happens once.
    static TdataMod instance;
    return instance;
}
