#pragma once
// The strip above a Bible pane's reader that names each column of the parallel table
// (Bibles, then inline commentaries). It stands in a row of its own over the reader,
// in the text's background colour, and follows the columns as the reader scrolls
// sideways; it never covers the text.
#include <QStringList>
#include <QWidget>

class RvReader;
class TfmBibleView;

class TFlashHeader : public QWidget {
    Q_OBJECT
public:
    TFlashHeader(TfmBibleView* pane, RvReader* reader);

    // Sizes the strip for its font, then repaints it.
    void Reposition();
    // Height for a font: "Wpy" plus 2, kept within 14..40.
    static int HeightForFont(const QFont& font);
    // The column captions in column order, with the left edge and width of each column in
    // reader coordinates.
    struct TColumn {
        QString Caption;
        int Left = 0;
        int Width = 0;
    };
    std::vector<TColumn> Columns() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // Where the reader's viewport begins, in the strip's coordinates.
    int ViewportOffset() const;

    TfmBibleView* m_pane;
    RvReader* m_reader;
};
