/*
 * Compares, hashes and stores the numbered styles that items refer to by index. Lookup runs
 * through SameAs one style after another, and a style is appended only when no equal one is found,
 * so existing numbers stay valid as the sheet grows. The constructor and AssignStyles leave at
 * least one text and one paragraph style in the sheet, which the fallback to style 0 in Text and
 * Para relies on.
 */
#include "RvStyles.h"
#include <algorithm>
#include <QHash>

namespace {
// Folds v into h so that the order of calls counts: swapping a text colour and a back colour
// normally gives another hash, which a plain xor would not.
inline void Mix(size_t& h, size_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
}

bool RvTextStyle::SameAs(const RvTextStyle& o) const
{
    // A property added to the struct must be added here too, or FindOrAddTextStyle would merge
    // styles that differ only in it. Font names match without regard to case.
    return sizeHalfPt == o.sizeHalfPt && charset == o.charset && bold == o.bold && italic == o.italic
        && strike == o.strike && underline == o.underline && underlineColor == o.underlineColor
        && color == o.color && backColor == o.backColor && vAlign == o.vAlign
        && vShiftPercent == o.vShiftPercent && charSpacing == o.charSpacing && jump == o.jump
        && hoverColor == o.hoverColor && hoverBackColor == o.hoverBackColor
        && hoverUnderline == o.hoverUnderline && bidi == o.bidi && unicode == o.unicode
        && protection == o.protection && nextStyleNo == o.nextStyleNo
        && fontName.compare(o.fontName, Qt::CaseInsensitive) == 0;
}

size_t RvTextStyle::Hash() const
{
    // Lower-cased because SameAs ignores case: "Tahoma" and "tahoma" are equal and so must hash
    // alike.
    size_t h = qHash(fontName.toLower());
    Mix(h, size_t(sizeHalfPt));
    Mix(h, size_t(charset));
    // Each flag has its own bit, so bold and strike with unicode give 1 + 4 + 32 = 37.
    Mix(h, size_t(bold) | size_t(italic) << 1 | size_t(strike) << 2 | size_t(jump) << 3
               | size_t(hoverUnderline) << 4 | size_t(unicode) << 5);
    Mix(h, size_t(underline) | size_t(vAlign) << 4 | size_t(bidi) << 8);
    Mix(h, size_t(color));
    Mix(h, size_t(backColor));
    Mix(h, size_t(underlineColor));
    Mix(h, size_t(hoverColor) ^ (size_t(hoverBackColor) << 32));
    Mix(h, size_t(uint32_t(vShiftPercent)) ^ (size_t(uint32_t(charSpacing)) << 32));
    Mix(h, size_t(protection) ^ (size_t(uint32_t(nextStyleNo)) << 16));
    return h;
}

bool RvParaStyle::SameAs(const RvParaStyle& o) const
{
    return alignment == o.alignment && firstIndent == o.firstIndent && leftIndent == o.leftIndent
        && rightIndent == o.rightIndent && spaceBefore == o.spaceBefore && spaceAfter == o.spaceAfter
        && lineSpacingType == o.lineSpacingType && lineSpacing == o.lineSpacing && bidi == o.bidi
        && noWrap == o.noWrap && readOnly == o.readOnly && border == o.border
        && backColor == o.backColor && tabs == o.tabs;
}

// Border sides and tab contents stay out, with only the number of tabs going in. Equal styles
// still hash alike, but styles with tabs at 50 and at 80 collide, so a matching hash must be
// confirmed with SameAs.
size_t RvParaStyle::Hash() const
{
    size_t h = size_t(alignment) | size_t(bidi) << 4 | size_t(lineSpacingType) << 8
        | size_t(noWrap) << 12 | size_t(readOnly) << 13;
    for (int v : {firstIndent, leftIndent, rightIndent, spaceBefore, spaceAfter, lineSpacing,
                  border.width, border.padding, int(border.style)})
        Mix(h, size_t(uint32_t(v)));
    Mix(h, size_t(backColor));
    Mix(h, size_t(border.color));
    Mix(h, tabs.size());
    return h;
}

RvStyleSheet::RvStyleSheet()
{
    TextStyles.emplace_back();
    ParaStyles.emplace_back();
}

void RvStyleSheet::AssignStyles(const RvStyleSheet& other)
{
    if (&other == this)
        return;
    TextStyles = other.TextStyles;
    ParaStyles = other.ParaStyles;
    HoverColor = other.HoverColor;
    SelectionColor = other.SelectionColor;
    SelectionTextColor = other.SelectionTextColor;
    DefCodePage = other.DefCodePage;
    // An empty source would leave Text and Para without the style 0 they fall back to.
    if (TextStyles.empty())
        TextStyles.emplace_back();
    if (ParaStyles.empty())
        ParaStyles.emplace_back();
}

const RvTextStyle& RvStyleSheet::Text(int no) const
{
    // With three styles, both -1 and 3 give style 0.
    if (no < 0 || no >= int(TextStyles.size()))
        no = 0;
    return TextStyles[size_t(no)];
}

const RvParaStyle& RvStyleSheet::Para(int no) const
{
    if (no < 0 || no >= int(ParaStyles.size()))
        no = 0;
    return ParaStyles[size_t(no)];
}

int RvStyleSheet::AddTextStyle(const RvTextStyle& s)
{
    // Appending may move the vector's storage, so references obtained earlier from Text are no
    // longer valid; keep the number instead.
    TextStyles.push_back(s);
    return int(TextStyles.size()) - 1;
}

int RvStyleSheet::AddParaStyle(const RvParaStyle& s)
{
    ParaStyles.push_back(s);
    return int(ParaStyles.size()) - 1;
}

int RvStyleSheet::FindTextStyle(const RvTextStyle& s, int from) const
{
    // A negative start searches from 0; a start past the end finds nothing and gives -1.
    for (int i = std::max(0, from); i < int(TextStyles.size()); ++i)
        if (TextStyles[size_t(i)].SameAs(s))
            return i;
    return -1;
}

int RvStyleSheet::FindParaStyle(const RvParaStyle& s, int from) const
{
    for (int i = std::max(0, from); i < int(ParaStyles.size()); ++i)
        if (ParaStyles[size_t(i)].SameAs(s))
            return i;
    return -1;
}

int RvStyleSheet::FindOrAddTextStyle(const RvTextStyle& s)
{
    // A match keeps the stored style's name, and the name in s is dropped. On a new sheet a
    // default style gives 0, and a bold one gives 1 however often it is asked for.
    const int i = FindTextStyle(s);
    return i >= 0 ? i : AddTextStyle(s);
}

int RvStyleSheet::FindOrAddParaStyle(const RvParaStyle& s)
{
    const int i = FindParaStyle(s);
    return i >= 0 ? i : AddParaStyle(s);
}
