#pragma once
// The translucent strip over the top of a Bible pane's reader that names each column of
// the parallel table (Bibles, then inline commentaries). The reader's text shows faintly
// through it.
#include <QImage>
#include <QStringList>
#include <QWidget>

class RvReader;
class TfmBibleView;

class TFlashHeader : public QWidget {
    Q_OBJECT
public:
    TFlashHeader(TfmBibleView* pane, RvReader* reader);

    // Sizes and places the strip over the reader, then repaints it.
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
    TfmBibleView* m_pane;
    RvReader* m_reader;
    QImage m_snapshot;
};
