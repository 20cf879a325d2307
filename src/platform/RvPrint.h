#pragma once
// The page maker: prints a reader's document page by page. The reader lays the document
// out for the width of the print area, at the printer's resolution, and paints each page
// through its own paint path, so paper shows what the screen shows: paragraph
// backgrounds, borders and special underlines included.
// Pages break between lines; in a table row a line of one cell that a break would cut
// moves the break up for the whole row.
//
// Margins are millimetres, mirrored on even pages when asked; they are clamped so that a
// print area always remains (with none, nothing could be paginated). Before a page is
// painted OnPagePrepaint gets the page's and the print area's rectangles in device
// pixels, for the header and the footer. Embedded controls print as pictures: a check box
// label through DrawLabelCheckBox, any other widget through its own painting.
#include <functional>
#include <vector>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include "RvReader.h"

class QPainter;
class QPrinter;
class QWidget;

// Stands in a printed copy of a document for the widget of a control item: the copy's
// reader would otherwise take the widget over from the reader it belongs to.
class RvPrintControl : public QObject {
    Q_OBJECT
public:
    RvPrintControl(QWidget* widget, QObject* owner) : QObject(owner), Widget(widget) {}
    QPointer<QWidget> Widget;
};

// A copy of a reader's document, or of its selection, for printing: styles are the
// copy's own (its sizes may change without touching the source), paint hooks are not
// taken, and control items point to RvPrintControl objects owned by `owner`. Selection
// copies drop the styles' protections and read-only paragraphs.
void RvCopyForPrint(RvReader& source, bool selectionOnly, RvDocument& target, QObject* owner);
// Deletes the section that starts at the checkpoint of this name, up to the next named
// checkpoint or the end of the document; false when there is no such checkpoint.
bool RvDeleteSection(RvDocument& doc, const QString& checkpointName);
// Every table of the part and of its cells, and every cell, gets a white background.
void RvWhiteTables(RvDocument& doc);

class RvPrint {
public:
    RvPrint();
    ~RvPrint();
    RvPrint(const RvPrint&) = delete;
    RvPrint& operator=(const RvPrint&) = delete;

    // The reader whose document is printed (the page maker changes its geometry: it
    // should be a hidden reader of its own); null releases it.
    void SetSource(RvReader* reader);
    RvReader* Source() const { return m_source; }

    double LeftMarginMM = 20, RightMarginMM = 20, TopMarginMM = 20, BottomMarginMM = 20;
    bool MirrorMargins = false;
    // The least share of the paper each way that margins leave to print on.
    static constexpr double MinPrintShare = 0.1;

    // Lays the source out for the printer's paper and orientation and splits it into
    // pages; the count of pages (1 for an empty or missing document). The printer takes
    // the reader's resolution.
    int FormatPages(QPrinter& printer);
    int PagesCount() const { return int(m_pageTops.size()); }
    // Document y (reader pixels) of the pages' tops, and the height a page holds.
    const std::vector<double>& PageTops() const { return m_pageTops; }
    double PageHeight() const { return m_pageHeight; }

    // Device pixels of the last formatting: the whole paper, and the print area of a page
    // (1-based; even pages swap the side margins when mirrored).
    QRect PageRect() const { return m_paper; }
    int Dpi() const { return m_dpi; }
    QRect PrintArea(int pageNo) const;

    // Paints pages from..to (1-based, clamped) into a painter open on the printer that was
    // formatted for, starting a new page between them. For a preview's printer too.
    void DrawPages(QPainter& painter, QPrinter& printer, int from, int to);
    // Formats for the printer and prints pages from..to (0 each: all) with the printer's
    // copies and collation, under the job title. False when the printer cannot start.
    bool Print(QPrinter& printer, int from, int to, const QString& title);

    // Called before each page is painted (the page's full rectangle, its print area).
    std::function<void(QPainter& painter, int pageNo, const QRect& page, const QRect& printArea)> OnPagePrepaint;

    // A font of `points` for text drawn in device pixels of this device (a point size set
    // on a scaled painter would come out scaled as well).
    static QFont DeviceFont(QFont font, double points, int dpi);

private:
    void DrawPage(QPainter& painter, int pageNo);
    void ClampMargins(double paperWmm, double paperHmm, double& l, double& r, double& t, double& b) const;

    QPointer<RvReader> m_source;
    std::vector<double> m_pageTops;
    double m_pageHeight = 0;
    double m_docHeight = 0;
    QRect m_paper;
    QRect m_area;          // print area of odd pages
    QRect m_areaMirrored;  // of even pages when mirrored
    double m_scale = 1;    // device pixels per reader pixel
    int m_dpi = 96;
};
