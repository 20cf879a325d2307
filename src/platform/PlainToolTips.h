#pragma once
// Tool tips that never load a file. Qt reads a tip that looks like markup as rich text,
// and rich text loads the pictures and style sheets its tags name from local files: a
// module title "<img src=/dev/zero>" in a tab's tip would read that file without end, a
// named pipe would hang the program. Tips carry module titles, descriptions and topic
// subjects, so one filter on the application shows any widget's own tip, any menu
// item's and any item view row's tip as written when its markup would load something,
// wherever the tip was set.
#include <QObject>
#include <QString>

// Installed on the application while it lives.
class TPlainToolTips : public QObject {
public:
    TPlainToolTips();
    ~TPlainToolTips() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The text as a tip that shows it literally: markup characters escaped, line breaks
// kept. It holds no markup that loads anything, so the filter shows it as it is.
QString PlainToolTip(const QString& text);

// A view that shows its row tips itself (already through PlainToolTip) sets this
// property to true, so the filter leaves its tips to it.
inline constexpr const char* OwnPlainToolTipsProperty = "zvOwnPlainToolTips";
