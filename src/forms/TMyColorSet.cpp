/*
 * Serves colours and names by column and row from one of two sources: the fixed kBuiltIn table or
 * a list parsed from text. CreateCustom sets the flag that RowCount and GetCellInfo branch on.
 * Color and Name each run the whole GetCellInfo lookup and keep one half of its answer.
 */
#include "TMyColorSet.h"

namespace {

struct TNamedColour {
    const char* name;
    unsigned rgb;  // #RRGGBB
};

const TNamedColour kBuiltIn[2][TMyColorSet::ColCount] = {
    {{"Rose", 0xFF99CC}, {"Tan", 0xFFCC99}, {"Light Yellow", 0xFFFF99}, {"Light Green", 0xCCFFCC},
     {"Pink", 0xFF00FF}, {"Gold", 0xFFCC00}, {"Yellow", 0xFFFF00}, {"Bright Green", 0x00FF00}},
    {{"Turquoise", 0x00FFFF}, {"Sky Blue", 0x00CCFF}, {"Plum", 0x993366}, {"Gray-25%", 0xC0C0C0},
     {"Light Turquoise", 0xCCFFFF}, {"Pale Blue", 0x99CCFF}, {"Lavender", 0xCC99FF}, {"Light gray", 0xEFEFEF}},
};

TColor FromRgb(unsigned rgb)
{
    // Red sits in the high byte: 0xFFCC99 splits into 255, 204 and 153, and RGBToColor settles the
    // order TColor needs.
    return RGBToColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

} // namespace

TMyColorSet TMyColorSet::CreateCustom(const QString& colours)
{
    TMyColorSet set;
    set.m_custom = true;
    for (const QString& part : colours.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong value = part.trimmed().toLongLong(&ok);
        // A dropped entry leaves no gap: "255, x, 0" stores two colours, at cells 0 and 1.
        if (ok)
            set.m_colours.push_back(TColor(value));
    }
    return set;
}

int TMyColorSet::RowCount() const
{
    if (!m_custom)
        return 2;
    // Rounds up: 8 colours give 7 / 8 + 1 = 1 row, 9 give 8 / 8 + 1 = 2.
    return m_colours.empty() ? 1 : (int(m_colours.size()) - 1) / ColCount + 1;
}

void TMyColorSet::GetCellInfo(int col, int row, TColor& colour, QString& name) const
{
    colour = clNone;
    name.clear();
    if (col < 0 || col >= ColCount || row < 0)
        return;
    if (m_custom) {
        // Column 2 of row 1 is index 10, so a list of 9 colours answers White there.
        const size_t index = size_t(row * ColCount + col);
        if (index < m_colours.size()) {
            colour = m_colours[index];
            name = QStringLiteral("Custom");
        } else {
            colour = FromRgb(0xFFFFFF);
            name = QStringLiteral("White");
        }
        return;
    }
    if (row < 2) {
        colour = FromRgb(kBuiltIn[row][col].rgb);
        name = QString::fromLatin1(kBuiltIn[row][col].name);
    }
}

TColor TMyColorSet::Color(int col, int row) const
{
    TColor c;
    QString n;
    GetCellInfo(col, row, c, n);
    return c;
}

QString TMyColorSet::Name(int col, int row) const
{
    TColor c;
    QString n;
    GetCellInfo(col, row, c, n);
    return n;
}
