#pragma once
// The print preview: every printable reader (Bible pane, verse list, study pane) prints
// through this one window. It takes a copy of the reader's document (all of it or the
// selection), can enlarge or reduce every font of the copy, drop the Bible header and
// footer, pages through a preview at three zoom modes, opens the page setup and prints.
// The copy lives in a hidden reader of the window; the page maker paints it page by
// page, with the page header and footer of section `print` of config.ini. On screen the
// pages show their margins as dotted lines, which never reach the paper.
//
// No installed printer is no reason to refuse: printing to a PDF file always works, so
// the window always opens.
#include <QDialog>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>
#include "RvPrint.h"
#include "RvStyles.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPrintDialog;
class QPrintPreviewWidget;
class QPrinter;
class QSlider;
class QToolBar;
class RvReader;

class TfrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // The one window, made (with the busy cursor) when it does not exist yet.
    static TfrmPrintPreview* EnsureCreated(QWidget* parent = nullptr);
    static TfrmPrintPreview* Existing();
    static void FreeInstance();
    explicit TfrmPrintPreview(QWidget* parent = nullptr);
    ~TfrmPrintPreview() override;

    // Whether the document can carry a Bible header and footer (shows the check box).
    void SetShowBibleHeaderFooter(bool allowed);
    // Builds (or with refresh only re-paginates) the copy of the source (null: the one
    // remembered) and shows its first page. Always true: PDF output needs no printer.
    bool PrepareDocument(RvReader* source, bool refresh, bool whiteTables);
    // Shows the window modally (what the readers' Print commands do after preparing).
    int ShowModal();
    // What every reader's Print does: the window (owned by owner) told whether a Bible
    // header and footer can exist, its header font taken from one of the reader's text
    // styles, the copy made, the window shown.
    // tidy: what is taken out of the copy before it is laid out (a Bible chapter drops its
    // navigation), applied to every copy made from the reader while the window shows it.
    static void PreviewReader(QWidget* owner, RvReader* reader, bool headerFooter, int fontStyle, bool whiteTables,
                              std::function<void(RvDocument&)> tidy = {});

    // The font of the page header and footer; callers set it before each preparation.
    QFont HeaderFont;
    // The header font of a text style of a sheet.
    static QFont StyleFont(const RvTextStyle& style);

    // Print asks the print dialog through IShellQuestions (tests answer it).

    QPrinter& Printer() { return *m_printer; }
    RvPrint& PageMaker() { return RVPrint; }
    RvReader* Copy() const { return reader; }
    int AppliedFontOffset() const { return m_appliedOffset; }
    // Pixels one notch of the mouse wheel scrolls the pages.
    static constexpr int WheelStep = 15;
    // The header and footer texts with their codes replaced, as printed on a page.
    static QString ExpandPattern(const QString& pattern, int page, int count);

    QToolBar* tlbMain = nullptr;
    QToolBar* tlbFont = nullptr;
    QPrintPreviewWidget* RVpp = nullptr;
    QAction* cmdPrint = nullptr;
    QAction* cmdPageSetup = nullptr;
    QAction* cmdZoom100 = nullptr;
    QAction* cmdZoomPageWidth = nullptr;
    QAction* cmdZoomWholePage = nullptr;
    QAction* cmdFirst = nullptr;
    QAction* cmdPrev = nullptr;
    QAction* cmdNext = nullptr;
    QAction* cmdLast = nullptr;
    QComboBox* cmbPages = nullptr;
    QAction* cmdClose = nullptr;
    QLabel* lblFontSize = nullptr;
    QSlider* trackBar = nullptr;
    QCheckBox* chkSelection = nullptr;
    QCheckBox* chkBHeaderFooter = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbars();
    void LoadSettings();
    void PaintPages(QPrinter* printer);
    void PagePrepaint(QPainter& painter, int pageNo, const QRect& page, const QRect& area);
    void ApplyFontOffset(int offset);
    void trackBarChange(int value);
    void cmdPrintClick();
    void cmdPageSetupClick();
    void ShowPage(int pageNo);
    // The page box and the page buttons follow the page the preview shows.
    void UpdateNavigation();
    int CurrentPage() const;

    std::unique_ptr<QPrinter> m_printer;
    RvPrint RVPrint;
    RvReader* reader = nullptr;   // the hidden copy
    QObject* m_controlStands = nullptr;  // owner of the copy's control stand-ins
    QPointer<RvReader> m_source;
    bool m_whiteTables = false;
    // The colours around the pages and of their shadows, from the skin when shown.
    QColor m_pageBackground = Qt::gray;
    QColor m_pageShadow = Qt::darkGray;
    bool m_paintingView = false;  // the preview's view paints its pages under our shadows
    std::function<void(RvDocument&)> m_tidy;
    bool m_headerFooterAllowed = true;
    int m_appliedOffset = 0;
    std::vector<int> m_baseSizes;  // half points of every text style after the last full preparation
    QActionGroup* m_zoomGroup = nullptr;
    QAction* m_headerFooterAction = nullptr;  // the check box's place on its toolbar
    bool m_paintingPreview = false;  // the pages being drawn are the preview's, not paper
};
