#pragma once
// The colours behind the highlight and text-colour palettes: sixteen named colours in
// two rows of eight, or the user's own colours (a comma-separated list of colour numbers)
// eight to a row, the cells past the list reading "White".
#include <vector>
#include <QString>
#include "zvColor.h"

class TMyColorSet {
public:
    static constexpr int ColCount = 8;

    // The built-in set.
    TMyColorSet() = default;
    // The user's colours: decimal colour numbers separated by commas; unreadable entries
    // are left out.
    static TMyColorSet CreateCustom(const QString& colours);

    int RowCount() const;
    bool IsCustom() const { return m_custom; }
    // The colour and name of a cell; a cell outside the set gives clNone and no name.
    void GetCellInfo(int col, int row, TColor& colour, QString& name) const;
    TColor Color(int col, int row) const;
    QString Name(int col, int row) const;

private:
    bool m_custom = false;
    std::vector<TColor> m_colours;
};
