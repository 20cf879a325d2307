/*
 * Builds Qt character and block formats from text and paragraph styles at a given zoom, and reads
 * such formats back into styles. On the way out, pixel lengths are multiplied by one zoom factor;
 * on the way back they are divided by it and rounded to whole numbers. The reading functions start
 * from a base style and overwrite only what the format carries as a property, so an unset property
 * means "keep the base". Nothing is stored between calls: a format must be read back with the ppi
 * it was built for, or its lengths come out scaled.
 */
#include "RvQtFormats.h"
#include <cmath>

// A ppi of 144 gives 1.5. The clamp keeps the factor above zero, which ParaStyleFrom relies on
// when it divides by it.
double RvQtFormats::Scale(int ppi)
{
    return std::clamp(ppi, 10, 2000) / 96.0;
}

QTextCharFormat RvQtFormats::CharFormat(const RvTextStyle& s, int ppi, RvColor hoverColor, bool hovered)
{
    QTextCharFormat f;
    QFont font(s.fontName);
    // Points become whole pixels of the view: 12 pt at 96 ppi is 16 px, at 144 ppi 24 px. The
    // floor of 1 is there because Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(s.SizePt() * std::clamp(ppi, 10, 2000) / 72.0))));
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setStrikeOut(s.strike);
    if (s.charSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, s.charSpacing * Scale(ppi));
    // This also writes the font's own underline setting (off), so it has to run before the
    // underline style is chosen below.
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    RvColor colour = s.color;
    bool underline = s.underline != RvUnderline::None;
    // Only links react to hovering. The style's own hover colour goes before the caller's; with
    // neither set, the text keeps its normal colour.
    if (hovered && s.jump) {
        const RvColor hover = s.hoverColor != RvColorNone ? s.hoverColor : hoverColor;
        if (hover != RvColorNone)
            colour = hover;
        underline = underline || s.hoverUnderline;
    }
    const QColor fg = RvToQColor(colour);
    // Without a valid colour the foreground stays unset, and Qt paints the text in the palette's
    // colour.
    if (fg.isValid())
        f.setForeground(fg);
    // A link underlined only while hovered has no kind of its own and gets a single line; a style
    // that has a kind keeps it.
    switch (underline ? (s.underline == RvUnderline::None ? RvUnderline::Single : s.underline) : RvUnderline::None) {
    case RvUnderline::Single: f.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
    case RvUnderline::Dotted: f.setUnderlineStyle(QTextCharFormat::DotLine); break;
    case RvUnderline::Dashed: f.setUnderlineStyle(QTextCharFormat::DashUnderline); break;
    case RvUnderline::Wavy: f.setUnderlineStyle(QTextCharFormat::WaveUnderline); break;
    case RvUnderline::Double:
    case RvUnderline::Thick:
        // Drawn by the view after the text: Qt has no such underlines.
        f.setProperty(RvProp::Underline, int(s.underline));
        break;
    default: break;
    }
    const QColor ul = RvToQColor(s.underlineColor);
    if (ul.isValid())
        f.setUnderlineColor(ul);
    if (s.vAlign == RvVAlign::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.vAlign == RvVAlign::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (s.vShiftPercent)
        f.setBaselineOffset(s.vShiftPercent);
    if (s.bidi == RvBiDi::RightToLeft)
        f.setLayoutDirection(Qt::RightToLeft);
    return f;
}

QTextBlockFormat RvQtFormats::BlockFormat(const RvParaStyle& p, int ppi)
{
    const double k = Scale(ppi);
    QTextBlockFormat b;
    // AlignAbsolute keeps left and right literal. Without it Qt swaps the two in right-to-left
    // paragraphs.
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignAbsolute;
    if (p.alignment == RvAlign::Right)
        a = Qt::AlignRight | Qt::AlignAbsolute;
    else if (p.alignment == RvAlign::Center)
        a = Qt::AlignHCenter;
    else if (p.alignment == RvAlign::Justify)
        a = Qt::AlignJustify;
    b.setAlignment(a);
    const bool border = p.border.Visible();
    // The border's width and padding widen the margin on each side that has a border, making room
    // for it outside the text. With indent 10, width 1 and padding 4 at 192 ppi, the left margin
    // is (10 + 5) * 2 = 30.
    const int bw = border ? p.border.width + p.border.padding : 0;
    b.setLeftMargin((p.leftIndent + (border && p.border.left ? bw : 0)) * k);
    b.setRightMargin((p.rightIndent + (border && p.border.right ? bw : 0)) * k);
    b.setTopMargin((p.spaceBefore + (border && p.border.top ? bw : 0)) * k);
    b.setBottomMargin((p.spaceAfter + (border && p.border.bottom ? bw : 0)) * k);
    b.setTextIndent(p.firstIndent * k);
    switch (p.lineSpacingType) {
    case RvLineSpacing::Percent:
        // A percentage is relative to the line, so unlike the lengths below it is not scaled; 100
        // is Qt's normal height and needs no property.
        if (p.lineSpacing != 100)
            b.setLineHeight(std::clamp(p.lineSpacing, 10, 1000), QTextBlockFormat::ProportionalHeight);
        break;
    case RvLineSpacing::SpaceBetween:
        b.setLineHeight(p.lineSpacing * k, QTextBlockFormat::LineDistanceHeight);
        break;
    case RvLineSpacing::AtLeast:
        b.setLineHeight(p.lineSpacing * k, QTextBlockFormat::MinimumHeight);
        break;
    case RvLineSpacing::Exactly:
        b.setLineHeight(p.lineSpacing * k, QTextBlockFormat::FixedHeight);
        break;
    }
    if (p.noWrap)
        b.setNonBreakableLines(true);
    // Any other value leaves the direction unset, and ParaStyleFrom then keeps the base's.
    if (p.bidi == RvBiDi::RightToLeft)
        b.setLayoutDirection(Qt::RightToLeft);
    else if (p.bidi == RvBiDi::LeftToRight)
        b.setLayoutDirection(Qt::LeftToRight);
    QList<QTextOption::Tab> tabs;
    for (const RvTab& t : p.tabs)
        tabs.append(QTextOption::Tab(t.position * k, t.align == RvAlign::Right ? QTextOption::RightTab
                                                          : t.align == RvAlign::Center ? QTextOption::CenterTab
                                                                                       : QTextOption::LeftTab));
    // An empty list is not set, so Qt's default tab stops stay in force.
    if (!tabs.isEmpty())
        b.setTabPositions(tabs);
    return b;
}

RvTextStyle RvQtFormats::TextStyleFrom(const QTextCharFormat& f, int ppi, const RvTextStyle& base)
{
    RvTextStyle s = base;
    s.standard = false;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        s.fontName = families.front();
    // A point size does not depend on the zoom and is only doubled into half points. A pixel size
    // is converted back through ppi: 16 px at 96 ppi gives 24 half points, 12 pt.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        s.sizeHalfPt = std::clamp(int(std::lround(f.fontPointSize() * 2)), 1, 3276);
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        s.sizeHalfPt = std::clamp(int(std::lround(f.intProperty(QTextFormat::FontPixelSize) * 72.0 * 2
                                                  / std::clamp(ppi, 10, 2000))),
                                  1, 3276);
    // Weights from DemiBold up count as bold; Medium does not.
    if (f.hasProperty(QTextFormat::FontWeight))
        s.bold = f.fontWeight() >= QFont::DemiBold;
    if (f.hasProperty(QTextFormat::FontItalic))
        s.italic = f.fontItalic();
    if (f.hasProperty(QTextFormat::FontStrikeOut))
        s.strike = f.fontStrikeOut();
    // Must be tested first: for the underlines kept in this property CharFormat sets no Qt style,
    // so the branch below would read them as none.
    if (f.hasProperty(RvProp::Underline))
        s.underline = RvUnderline(std::clamp(f.intProperty(RvProp::Underline), 0, int(RvUnderline::Wavy)));
    else if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)) {
        // Qt has more kinds than the styles: dash-dot variants become dashed, the spell-check line
        // wavy, anything else single.
        switch (f.underlineStyle()) {
        case QTextCharFormat::NoUnderline: s.underline = RvUnderline::None; break;
        case QTextCharFormat::DotLine: s.underline = RvUnderline::Dotted; break;
        case QTextCharFormat::DashUnderline:
        case QTextCharFormat::DashDotLine:
        case QTextCharFormat::DashDotDotLine: s.underline = RvUnderline::Dashed; break;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline: s.underline = RvUnderline::Wavy; break;
        default: s.underline = RvUnderline::Single; break;
        }
    }
    if (f.hasProperty(QTextFormat::TextUnderlineColor))
        s.underlineColor = RvFromQColor(f.underlineColor());
    // A brush without a style carries no usable colour, so the base's colour stays.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = RvFromQColor(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        s.backColor = RvFromQColor(f.background().color());
    if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
        const auto va = f.verticalAlignment();
        s.vAlign = va == QTextCharFormat::AlignSuperScript ? RvVAlign::Super
            : va == QTextCharFormat::AlignSubScript        ? RvVAlign::Sub
                                                           : RvVAlign::Normal;
    }
    if (f.hasProperty(QTextFormat::TextBaselineOffset))
        s.vShiftPercent = std::clamp(int(std::lround(f.baselineOffset())), -1000, 1000);
    return s;
}

RvParaStyle RvQtFormats::ParaStyleFrom(const QTextBlockFormat& f, int ppi, const RvParaStyle& base)
{
    const double k = Scale(ppi);
    RvParaStyle p = base;
    p.standard = false;
    if (f.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment a = f.alignment();
        // Tests bits rather than equality, because the value may also hold AlignAbsolute. Whatever
        // matches none of the three is left.
        p.alignment = (a & Qt::AlignJustify) ? RvAlign::Justify
            : (a & Qt::AlignHCenter)         ? RvAlign::Center
            : (a & Qt::AlignRight)           ? RvAlign::Right
                                             : RvAlign::Left;
    }
    // View pixels back to style pixels: 36 at 144 ppi gives 24.
    auto px = [k](double v) { return int(std::lround(v / k)); };
    if (f.hasProperty(QTextFormat::BlockLeftMargin))
        p.leftIndent = px(f.leftMargin());
    if (f.hasProperty(QTextFormat::BlockRightMargin))
        p.rightIndent = px(f.rightMargin());
    if (f.hasProperty(QTextFormat::BlockTopMargin))
        p.spaceBefore = px(f.topMargin());
    if (f.hasProperty(QTextFormat::BlockBottomMargin))
        p.spaceAfter = px(f.bottomMargin());
    if (f.hasProperty(QTextFormat::TextIndent))
        p.firstIndent = px(f.textIndent());
    if (f.hasProperty(QTextFormat::BlockNonBreakableLines))
        p.noWrap = f.nonBreakableLines();
    if (f.hasProperty(QTextFormat::LayoutDirection))
        p.bidi = f.layoutDirection() == Qt::RightToLeft ? RvBiDi::RightToLeft : RvBiDi::LeftToRight;
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        p.backColor = RvFromQColor(f.background().color());
    return p;
}
