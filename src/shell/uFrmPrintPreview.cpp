/*
 * Shows a printable copy of a reader's document as pages and prints it. PreviewReader takes the
 * caller's options, lets PrepareDocument copy, trim, size and paginate the text, then runs the
 * dialog. RVPrint holds margins and pages; m_printer is shared by the preview widget, the print
 * dialog and page setup. The widget asks for pages through PaintPages, and PagePrepaint adds their
 * headers and footers. Changes to font size, selection, margins or paper go through
 * PrepareDocument again, whose refresh flag tells whether the copy is kept or remade.
 */
#include "uFrmPrintPreview.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QTime>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QVBoxLayout>
#include "IShellQuestions.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "WindowPositions.h"
#include "uFrmPageSetup.h"
#include "uFrmPrintPreviewShadow.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvThemeIcons.h"

namespace {

TfrmPrintPreview* g_preview = nullptr;
// The page setup dialog writes this same section, so keys such as margin.top and header.pos must
// be spelled alike in both places.
const QString Section = QStringLiteral("print");
// The header and footer size in points that the font slider's offset is added to.
constexpr int HeaderBasePoints = 10;

// Qt stacks override cursors, so each one set needs exactly one restore. The destructor sees to
// that when an exception leaves the block, and copying is barred because a copy would restore
// twice.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

QAction* Action(QWidget* owner, const char* name, const QString& text)
{
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Takes the numbers the page setup dialog stores: 0 left, 1 centre, and anything else right.
Qt::Alignment Horizontal(int pos)
{
    return pos == 0 ? Qt::AlignLeft : pos == 1 ? Qt::AlignHCenter : Qt::AlignRight;
}

} // namespace

TfrmPrintPreview* TfrmPrintPreview::EnsureCreated(QWidget* parent)
{
    return FormUtils::CreateOnce(g_preview, [parent] { return new TfrmPrintPreview(parent); });
}

// Null while no preview exists; unlike EnsureCreated it does not make one.
TfrmPrintPreview* TfrmPrintPreview::Existing() { return g_preview; }

void TfrmPrintPreview::FreeInstance()
{
    delete g_preview;
    g_preview = nullptr;
}

QFont TfrmPrintPreview::StyleFont(const RvTextStyle& style)
{
    QFont f(style.fontName);
    // Qt refuses a point size of zero or less, hence the floor of one point.
    f.setPointSizeF(std::max(1.0, style.SizePt()));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    return f;
}

// The order matters: the printer comes before the preview widget that borrows it, the reader
// before RVPrint and HeaderFont use it, and the toolbars before they are put into the layout.
TfrmPrintPreview::TfrmPrintPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Pages are laid out on the whole paper, margins included.
    m_printer->setFullPage(true);
    // With no printer installed the output goes to PDF, so that the preview still has paper to lay
    // out on.
    if (QPrinterInfo::availablePrinters().isEmpty())
        m_printer->setOutputFormat(QPrinter::PdfFormat);

    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->hide();
    // Owner of objects belonging to the current copy; PrepareDocument replaces it whenever it
    // makes a new copy.
    m_controlStands = new QObject(this);
    RVPrint.SetSource(reader);
    // RVPrint calls back into this dialog, so the dialog must outlive any drawing RVPrint does.
    RVPrint.OnPagePrepaint = [this](QPainter& p, int pageNo, const QRect& page, const QRect& area) {
        PagePrepaint(p, pageNo, page, area);
    };
    // Only a starting font: PreviewReader puts the caller's style in its place.
    HeaderFont = StyleFont(reader->Style().Text(10));

    RVpp = new QPrintPreviewWidget(m_printer.get(), this);
    RVpp->setObjectName(QStringLiteral("RVpp"));
    connect(RVpp, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { PaintPages(printer); });
    // Scrolling through the pages changes the current page as much as the buttons do.
    connect(RVpp, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateNavigation(); });
    // The wheel moves the pages by a fixed step, whatever the system's lines per notch;
    // the pages' shadows are painted over what the view painted.
    if (auto* view = RVpp->findChild<QGraphicsView*>())
        view->viewport()->installEventFilter(this);
    BuildToolbars();
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(tlbMain);
    all->addWidget(tlbFont);
    all->addWidget(RVpp, 1);
    resize(800, 600);

    LoadSettings();
    if (LangManager())
        LangManager()->AddForm(this);
}

TfrmPrintPreview::~TfrmPrintPreview()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
    // The reader is a child widget and is deleted after this body, so RVPrint lets go of it while
    // it is still alive.
    RVPrint.SetSource(nullptr);
    if (g_preview == this)
        g_preview = nullptr;
}

void TfrmPrintPreview::BuildToolbars()
{
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdPrint = Action(this, "cmdPrint", QStringLiteral("&Print..."));
    cmdPageSetup = Action(this, "cmdPageSetup", QStringLiteral("Page &setup..."));
    cmdZoom100 = Action(this, "cmdZoom100", QStringLiteral("Actual size"));
    cmdZoomPageWidth = Action(this, "cmdZoomPageWidth", QStringLiteral("Page width"));
    cmdZoomWholePage = Action(this, "cmdZoomWholePage", QStringLiteral("Whole page"));
    // An action group is exclusive by default, so checking one zoom action clears the other two.
    // The done method relies on this to tell which view to store.
    m_zoomGroup = new QActionGroup(this);
    for (QAction* a : {cmdZoom100, cmdZoomPageWidth, cmdZoomWholePage}) {
        a->setCheckable(true);
        m_zoomGroup->addAction(a);
    }
    cmdFirst = Action(this, "cmdFirst", QStringLiteral("First page"));
    cmdPrev = Action(this, "cmdPrev", QStringLiteral("Previous page"));
    cmdNext = Action(this, "cmdNext", QStringLiteral("Next page"));
    cmdLast = Action(this, "cmdLast", QStringLiteral("Last page"));
    cmbPages = new QComboBox(this);
    cmbPages->setObjectName(QStringLiteral("cmbPages"));
    cmbPages->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmdClose = Action(this, "cmdClose", QStringLiteral("&Close"));
    tlbMain->addAction(cmdPrint);
    tlbMain->addAction(cmdPageSetup);
    tlbMain->addSeparator();
    tlbMain->addAction(cmdZoom100);
    tlbMain->addAction(cmdZoomPageWidth);
    tlbMain->addAction(cmdZoomWholePage);
    tlbMain->addSeparator();
    tlbMain->addAction(cmdFirst);
    tlbMain->addAction(cmdPrev);
    tlbMain->addWidget(cmbPages);
    tlbMain->addAction(cmdNext);
    tlbMain->addAction(cmdLast);
    tlbMain->addSeparator();
    tlbMain->addAction(cmdClose);
    ThemeIcons::Apply(tlbMain);
    // The page buttons show pictures only (their captions are their hints), so that the
    // whole bar, Close included, fits a window of 800 pixels; arrows where the icon theme
    // has none.
    const std::pair<QAction*, QStyle::StandardPixmap> arrows[] = {{cmdFirst, QStyle::SP_MediaSkipBackward},
                                                                  {cmdPrev, QStyle::SP_MediaSeekBackward},
                                                                  {cmdNext, QStyle::SP_MediaSeekForward},
                                                                  {cmdLast, QStyle::SP_MediaSkipForward}};
    for (const auto& [action, arrow] : arrows) {
        // ThemeIcons has run by now, so an icon that is still null is one the theme did not give.
        if (action->icon().isNull())
            action->setIcon(style()->standardIcon(arrow));
        if (auto* button = qobject_cast<QToolButton*>(tlbMain->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    tlbFont = new QToolBar(this);
    tlbFont->setObjectName(QStringLiteral("tlbFont"));
    lblFontSize = new QLabel(QStringLiteral("&Font size:"), this);
    lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
    trackBar = new QSlider(Qt::Horizontal, this);
    trackBar->setObjectName(QStringLiteral("trackBar"));
    trackBar->setRange(-5, 20);
    trackBar->setPageStep(4);
    trackBar->setSingleStep(1);
    trackBar->setTickPosition(QSlider::TicksBelow);
    trackBar->setMaximumWidth(200);
    lblFontSize->setBuddy(trackBar);
    chkSelection = new QCheckBox(QStringLiteral("Print selection"), this);
    chkSelection->setObjectName(QStringLiteral("chkSelection"));
    chkBHeaderFooter = new QCheckBox(QStringLiteral("Bible &header/footer"), this);
    chkBHeaderFooter->setObjectName(QStringLiteral("chkBHeaderFooter"));
    chkBHeaderFooter->setChecked(true);
    tlbFont->addWidget(lblFontSize);
    tlbFont->addWidget(trackBar);
    tlbFont->addSeparator();
    tlbFont->addWidget(chkSelection);
    // The toolbar governs the visibility of a widget it holds, so hiding the check box has to go
    // through this action, as SetShowBibleHeaderFooter does.
    m_headerFooterAction = tlbFont->addWidget(chkBHeaderFooter);

    // The connections come after the initial values above, so setting the range and the check mark
    // does not start a layout while the dialog is being built.
    connect(cmdPrint, &QAction::triggered, this, [this] { cmdPrintClick(); });
    connect(cmdPageSetup, &QAction::triggered, this, [this] { cmdPageSetupClick(); });
    connect(cmdZoom100, &QAction::triggered, this, [this] {
        RVpp->setZoomMode(QPrintPreviewWidget::CustomZoom);
        RVpp->setZoomFactor(1.0);
    });
    connect(cmdZoomPageWidth, &QAction::triggered, this, [this] { RVpp->fitToWidth(); });
    connect(cmdZoomWholePage, &QAction::triggered, this, [this] { RVpp->fitInView(); });
    connect(cmdFirst, &QAction::triggered, this, [this] { ShowPage(1); });
    connect(cmdPrev, &QAction::triggered, this, [this] { ShowPage(CurrentPage() - 1); });
    connect(cmdNext, &QAction::triggered, this, [this] { ShowPage(CurrentPage() + 1); });
    connect(cmdLast, &QAction::triggered, this, [this] { ShowPage(RVPrint.PagesCount()); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so updating
    // the list does not turn pages. Index 0 is page 1.
    connect(cmbPages, &QComboBox::activated, this, [this](int index) { ShowPage(index + 1); });
    connect(cmdClose, &QAction::triggered, this, [this] { reject(); });
    connect(trackBar, &QSlider::valueChanged, this, [this](int value) { trackBarChange(value); });
    // The copy is made anew from the remembered source, since the other setting needs text that
    // the present copy may not hold. The header/footer box is off for a selection because
    // PrepareDocument ignores it there.
    connect(chkSelection, &QCheckBox::toggled, this, [this](bool checked) {
        chkBHeaderFooter->setEnabled(!checked);
        PrepareDocument(nullptr, false, m_whiteTables);
    });
    connect(chkBHeaderFooter, &QCheckBox::toggled, this, [this] { PrepareDocument(nullptr, false, m_whiteTables); });
}

// Gives RVPrint and the printer the values page setup stored. Without an ini both keep what they
// have; missing keys give 20 mm margins, upright pages and the printer's own paper.
void TfrmPrintPreview::LoadSettings()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    try {
        RVPrint.TopMarginMM = ini->ReadInteger(Section, QStringLiteral("margin.top"), 20);
        RVPrint.BottomMarginMM = ini->ReadInteger(Section, QStringLiteral("margin.bottom"), 20);
        RVPrint.LeftMarginMM = ini->ReadInteger(Section, QStringLiteral("margin.left"), 20);
        RVPrint.RightMarginMM = ini->ReadInteger(Section, QStringLiteral("margin.right"), 20);
        RVPrint.MirrorMargins = ini->ReadBool(Section, QStringLiteral("margin.mirror"), false);
        m_printer->setPageOrientation(ini->ReadBool(Section, QStringLiteral("orientation"), true) ? QPageLayout::Portrait
                                                                                                   : QPageLayout::Landscape);
        TfrmPageSetup::ApplyPaper(*m_printer, ini->ReadInteger(Section, QStringLiteral("paper.size"), 0),
                                  ini->ReadInteger(Section, QStringLiteral("paper.source"), 0));
    } catch (...) {
        // A printer that refuses a setting keeps its own.
    }
}

void TfrmPrintPreview::SetShowBibleHeaderFooter(bool allowed)
{
    m_headerFooterAllowed = allowed;
    m_headerFooterAction->setVisible(allowed);
}

// Works from m_baseSizes, not from the present sizes, so applying an offset twice does not add it
// twice. Sizes are half points: a base of 24 (12 pt) with offset 3 becomes 30 (15 pt), and a base
// of 8 with offset -5 would be -2 and is held at 2.
void TfrmPrintPreview::ApplyFontOffset(int offset)
{
    RvStyleSheet& sheet = reader->Style();
    for (size_t i = 0; i < m_baseSizes.size() && i < sheet.TextStyles.size(); ++i)
        // A text never shrinks to nothing: one point is the least.
        sheet.TextStyles[i].sizeHalfPt = std::max(2, m_baseSizes[i] + 2 * offset);
    // Here the unit is whole points: offset 3 gives 13, and the slider's lowest value, -5, gives
    // 5.
    HeaderFont.setPointSizeF(std::max(1, offset + HeaderBasePoints));
}

// Works in three ways. A source with refresh false starts a new preview and resets the check boxes
// and slider. No source with refresh false copies the remembered source again under the present
// settings. With refresh true the copy is kept and only sizes and pages are redone. The result is
// true even after an exception, so the caller goes on to show the dialog.
bool TfrmPrintPreview::PrepareDocument(RvReader* source, bool refresh, bool whiteTables)
{
    // Kept so that the later calls from check boxes, slider and page setup can pass the caller's
    // choice on.
    m_whiteTables = whiteTables;
    TBusyCursor busy;
    try {
        if (!refresh && source) {
            const bool selected = source->HasSelection();
            {
                // Setting the boxes would otherwise fire their toggled handlers and run this
                // method again from inside itself. That also silences the handler that enables the
                // header/footer box, so it is done by hand here.
                const QSignalBlocker b1(chkSelection);
                const QSignalBlocker b2(chkBHeaderFooter);
                chkSelection->setEnabled(selected);
                chkSelection->setChecked(selected);
                chkBHeaderFooter->setEnabled(!chkSelection->isChecked());
            }
            m_source = source;
            // The stored size applies to the new copy below; sizing the old one first
            // would only cost a layout.
            const QSignalBlocker b3(trackBar);
            // The slider holds the stored value to its range of -5 to 20.
            trackBar->setValue(ReadConfigInteger("zoom", "print", 0));
        }
        if (!refresh) {
            // With neither a given nor a remembered source the copying is skipped and the reader's
            // present document is laid out.
            RvReader* from = source ? source : m_source.data();
            if (from) {
                // Whatever is parented to the old object goes with it, so nothing from an earlier
                // copy piles up.
                delete m_controlStands;
                m_controlStands = new QObject(this);
                const bool selection = chkSelection->isChecked();
                RvCopyForPrint(*from, selection, reader->Document(), m_controlStands);
                // The caller's clean-up works on the copy, not on the source document, and runs
                // before sections are removed and tables whitened.
                if (m_tidy)
                    m_tidy(reader->Document());
                // A copied selection is left whole; only the full text loses its header and footer
                // sections when the box is unchecked.
                if (!selection && !chkBHeaderFooter->isChecked()) {
                    RvDeleteSection(reader->Document(), QStringLiteral("_HEADER_SECTION_"));
                    RvDeleteSection(reader->Document(), QStringLiteral("_FOOTER_SECTION_"));
                }
                if (m_whiteTables)
                    RvWhiteTables(reader->Document());
                // The sizes must be noted before ApplyFontOffset changes the sheet; taken
                // afterwards, the offset would be counted again at the next slider move.
                m_baseSizes.clear();
                for (const RvTextStyle& s : reader->Style().TextStyles)
                    m_baseSizes.push_back(s.sizeHalfPt);
                m_appliedOffset = 0;
            }
        }
        // At 0 nothing is applied, so HeaderFont keeps the size PreviewReader gave it.
        if (trackBar->value() != 0) {
            m_appliedOffset = trackBar->value();
            ApplyFontOffset(m_appliedOffset);
        }
        // A refresh skips this: trackBarChange has already formatted the reader with the new
        // sizes, and after printing the text has not changed.
        if (!refresh)
            reader->Format();
        RVPrint.FormatPages(*m_printer);
    } catch (...) {
        // What was prepared so far is shown.
    }
    // Clearing and refilling the list changes its index several times; none of that should reach
    // its listeners.
    const QSignalBlocker block(cmbPages);
    cmbPages->clear();
    for (int n = 1; n <= RVPrint.PagesCount(); ++n)
        cmbPages->addItem(TranslateFormat("rc_pp_pagenum", {n}));
    cmbPages->setCurrentIndex(0);
    // A hidden preview draws its pages when it shows.
    if (isVisible())
        RVpp->updatePreview();
    RVpp->setCurrentPage(1);
    UpdateNavigation();
    return true;
}

void TfrmPrintPreview::trackBarChange(int value)
{
    // Does nothing when the offset is already in place, or when m_baseSizes does not match the
    // sheet, as before the first PrepareDocument, when there are no base sizes to work from.
    if (value == m_appliedOffset || reader->Style().TextStyleCount() != int(m_baseSizes.size()))
        return;
    m_appliedOffset = value;
    ApplyFontOffset(value);
    reader->Format();
    // With refresh true, since the text is the same and only the page breaks move.
    PrepareDocument(nullptr, true, m_whiteTables);
}

int TfrmPrintPreview::ShowModal()
{
    return exec();
}

// Sets the options on the kept dialog before PrepareDocument uses them. An empty tidy replaces
// that of an earlier preview. HeaderFont has to come first too, because a slider value other than
// 0 makes PrepareDocument change its size, which a later assignment would undo.
void TfrmPrintPreview::PreviewReader(QWidget* owner, RvReader* reader, bool headerFooter, int fontStyle,
                                     bool whiteTables, std::function<void(RvDocument&)> tidy)
{
    if (!reader)
        return;
    TfrmPrintPreview* preview = EnsureCreated(owner);
    preview->m_tidy = std::move(tidy);
    preview->SetShowBibleHeaderFooter(headerFooter);
    preview->HeaderFont = StyleFont(reader->Style().Text(fontStyle));
    if (preview->PrepareDocument(reader, false, whiteTables))
        preview->ShowModal();
}

void TfrmPrintPreview::PaintPages(QPrinter* printer)
{
    QPainter painter(printer);
    // Tells PagePrepaint that this drawing is for the screen. The print command leaves the flag
    // off, so the dotted margin frame does not get onto paper.
    m_paintingPreview = true;
    RVPrint.DrawPages(painter, *printer, 1, RVPrint.PagesCount());
    m_paintingPreview = false;
}

// The replacement is case-sensitive, which keeps %p and %P apart: on page 3 of 12, "%p / %P"
// becomes "3 / 12". Date and time are taken at the moment of drawing, in the system's format.
QString TfrmPrintPreview::ExpandPattern(const QString& pattern, int page, int count)
{
    QString s = pattern;
    s.replace(QStringLiteral("%p"), QString::number(page));
    s.replace(QStringLiteral("%P"), QString::number(count));
    s.replace(QStringLiteral("%d"), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    s.replace(QStringLiteral("%t"), QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat));
    return s;
}

// Draws what lies outside the text area of one page. The texts and their places are read from the
// ini at each call, so a change in page setup shows at the next drawing.
void TfrmPrintPreview::PagePrepaint(QPainter& painter, int pageNo, const QRect& page, const QRect& area)
{
    if (m_paintingPreview) {
        // On screen only: where the margins are, as a thin dotted line whatever the zoom.
        QPen margins(Qt::gray, 0, Qt::DotLine);
        margins.setCosmetic(true);
        painter.save();
        painter.setPen(margins);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        painter.restore();
    }
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const int count = RVPrint.PagesCount();
    // Qt reports -1 for a font sized in pixels, and the base size is used then.
    const double points = HeaderFont.pointSizeF() > 0 ? HeaderFont.pointSizeF() : HeaderBasePoints;
    painter.setFont(RvPrint::DeviceFont(HeaderFont, points, RVPrint.Dpi()));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    auto draw = [&](const char* key, const char* posKey, const QRect& rect, Qt::Alignment vertical) {
        const QString pattern = PageSetupText::Decode(ini->ReadString(Section, QString::fromLatin1(key), QString()));
        // A blank text draws nothing, and neither does a margin of zero, which leaves no height
        // for the band.
        if (pattern.trimmed().isEmpty() || rect.height() <= 0)
            return;
        const int pos = ini->ReadInteger(Section, QString::fromLatin1(posKey), 1);
        painter.drawText(rect, int(Horizontal(pos) | vertical | Qt::TextSingleLine), ExpandPattern(pattern, pageNo, count));
    };
    // QRect's bottom is its last row, hence the +1 below. With a page of rows 0 to 999 and an area
    // of 100 to 899, the header band is rows 0 to 99 and the footer band 900 to 999. Both texts
    // sit at the edge nearest the area.
    draw("header", "header.pos", QRect(area.left(), page.top(), area.width(), area.top() - page.top()), Qt::AlignBottom);
    draw("footer", "footer.pos", QRect(area.left(), area.bottom() + 1, area.width(), page.bottom() - area.bottom()),
         Qt::AlignTop);
}

int TfrmPrintPreview::CurrentPage() const
{
    return RVpp->currentPage();
}

// Takes any number: the Previous button on page 1 asks for 0 and gets 1. The inner max keeps the
// upper limit from falling below the lower one when there are no pages, which std::clamp requires.
void TfrmPrintPreview::ShowPage(int pageNo)
{
    pageNo = std::clamp(pageNo, 1, std::max(1, RVPrint.PagesCount()));
    RVpp->setCurrentPage(pageNo);
    UpdateNavigation();
}

// Brings the page list and the four buttons in line with the widget's current page. It is called
// after page changes made here and by the widget's previewChanged signal, which covers scrolling.
void TfrmPrintPreview::UpdateNavigation()
{
    const int count = std::max(1, RVPrint.PagesCount());
    const int page = std::clamp(CurrentPage(), 1, count);
    {
        const QSignalBlocker block(cmbPages);
        cmbPages->setCurrentIndex(page - 1);
    }
    // A button with no page to go to is off rather than a click that does nothing.
    cmdFirst->setEnabled(page > 1);
    cmdPrev->setEnabled(page > 1);
    cmdNext->setEnabled(page < count);
    cmdLast->setEnabled(page < count);
}

void TfrmPrintPreview::cmdPrintClick()
{
    const int count = RVPrint.PagesCount();
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // A printed selection is a short document of its own, so the dialog offers no page range for
    // it, and the range is not read below either.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, !chkSelection->isChecked());
    const int answer = RunShellDialog(dialog);
    if (answer != QDialog::Accepted)
        return;
    int from = 1, to = count;
    if (!chkSelection->isChecked() && dialog.printRange() == QAbstractPrintDialog::PageRange) {
        from = dialog.fromPage();
        to = dialog.toPage();
    }
    const QString title = Translate("rc_pp_printtitle");
    // PDF output needs a file; if the dialog left none named, the translated title becomes a .pdf
    // in the documents folder.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
        m_printer->setOutputFileName(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                         .filePath(title + QStringLiteral(".pdf")));
    bool printed = false;
    {
        // The block ends before the message box, so that the box does not appear under a busy
        // cursor.
        TBusyCursor busy;
        printed = RVPrint.Print(*m_printer, from, to, title);
    }
    if (!printed)
        AppMessageBox(TranslateFormat("rc_pp_printfailed", {m_printer->outputFileName().isEmpty()
                                                                 ? m_printer->printerName()
                                                                 : m_printer->outputFileName()}),
                      MB_OK | MB_ICONERROR, this);
    // The dialog may have changed the paper: the preview follows it.
    PrepareDocument(nullptr, true, m_whiteTables);
}

// The dialog works straight on RVPrint and m_printer, but not before SaveTo, so Cancel leaves both
// as they were.
void TfrmPrintPreview::cmdPageSetupClick()
{
    TfrmPageSetup* setup = TfrmPageSetup::EnsureCreated(this);
    setup->LoadFrom(RVPrint, *m_printer);
    if (setup->exec() != QDialog::Accepted)
        return;
    setup->SaveTo(RVPrint, *m_printer);
    PrepareDocument(nullptr, false, m_whiteTables);
    // PrepareDocument has just set this to the slider's value, and trackBarChange would return at
    // once on an equal one. With the slider at 3, the 0 lets it size, format and paginate again.
    m_appliedOffset = 0;
    if (trackBar->value() != 0)
        trackBarChange(trackBar->value());
}

void TfrmPrintPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The pages lie on the skin's toolbar colour, a shade darker, and their shadows are
    // darker again.
    const QColor bar = tlbMain->palette().color(QPalette::Window);
    const auto darker = [&bar](int by) {
        return QColor(std::max(0, bar.red() - by), std::max(0, bar.green() - by), std::max(0, bar.blue() - by));
    };
    // With a bar colour of 240, 240, 240 the background is 230 and the shadow 220 in each channel;
    // a channel that would go below 0 stays at 0. The eventFilter method passes both colours on
    // when it paints the shadows.
    m_pageBackground = darker(10);
    m_pageShadow = darker(20);
    if (auto* view = RVpp->findChild<QGraphicsView*>(); view && view->scene())
        view->scene()->setBackgroundBrush(m_pageBackground);
    // PrepareDocument does not draw for a hidden window, so the pages it laid out are drawn here.
    RVpp->updatePreview();
    RVpp->setCurrentPage(1);
    TTntMemIniFile* ini = GetConfig();
    RVpp->fitToWidth();
    const int view = ini ? ini->ReadInteger(Section, QStringLiteral("view"), 1) : 1;
    // The numbers match those written by done: 0 actual size, 2 whole page, and anything else page
    // width. Triggering the action is what sets the zoom; checking it alone would only mark it.
    QAction* zoom = view == 0 ? cmdZoom100 : view == 2 ? cmdZoomWholePage : cmdZoomPageWidth;
    zoom->setChecked(true);
    zoom->trigger();
    zoom->setChecked(true);
    if (ini) {
        // If this changes the box, its toggled handler remakes the copy and, the window being
        // visible by now, draws the pages again.
        chkBHeaderFooter->setChecked(ini->ReadBool(Section, QStringLiteral("bible.header.footer"), true));
        LoadFormPos(this, ini, "print", false);
    }
    // The pages were drawn anew: the preview may still hold the page it was left on.
    UpdateNavigation();
}

// Accepting, rejecting and closing the dialog all come through here, so position, font offset,
// view and the header/footer choice are stored whichever way it ends. They are written before
// QDialog::done hides the window.
void TfrmPrintPreview::done(int result)
{
    if (TTntMemIniFile* ini = GetConfig()) {
        SaveFormPos(this, ini, "print");
        ini->WriteInteger(Section, QStringLiteral("zoom"), trackBar->value());
        ini->WriteInteger(Section, QStringLiteral("view"),
                          cmdZoom100->isChecked() ? 0 : cmdZoomPageWidth->isChecked() ? 1 : 2);
        ini->WriteBool(Section, QStringLiteral("bible.header.footer"), chkBHeaderFooter->isChecked());
    }
    QDialog::done(result);
}

// Sees the events of the view's viewport ahead of the view itself; true means the event is dealt
// with and the view does not get it.
bool TfrmPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The flag breaks a loop: sendEvent below brings the same paint event back to this filter,
    // which must then let it through so that the view can paint.
    if (event->type() == QEvent::Paint && !m_paintingView) {
        auto* view = RVpp->findChild<QGraphicsView*>();
        if (view && watched == view->viewport()) {
            // The view paints its pages first (the event comes back here and passes).
            m_paintingView = true;
            QCoreApplication::sendEvent(watched, event);
            m_paintingView = false;
            QPainter painter(view->viewport());
            // Keeps the shadows to the part being repainted, the same part the view has just
            // drawn.
            painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
            PrintPreviewLook::PaintPageShadows(*view, painter, m_pageBackground, m_pageShadow);
            // The view has had the event through sendEvent; passing it on would make it paint
            // again, over the shadows.
            return true;
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto* view = RVpp->findChild<QGraphicsView*>();
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A wheel turned with Ctrl held is not taken here and goes on to the view.
        if (view && watched == view->viewport() && !(wheel->modifiers() & Qt::ControlModifier)) {
            const QPoint delta = wheel->angleDelta();
            // A notch is 120; finer wheels move by their share of a step.
            const bool horizontal = delta.y() == 0 || (wheel->modifiers() & Qt::ShiftModifier);
            QScrollBar* bar = horizontal ? view->horizontalScrollBar() : view->verticalScrollBar();
            // With Shift held many wheels still report a vertical turn, so delta.y moves the
            // horizontal bar when delta.x is 0.
            const int amount = horizontal && delta.x() != 0 ? delta.x() : delta.y();
            // A turn away from the user is positive and lowers the bar's value, moving towards the
            // top. An amount of 120 gives one WheelStep and 60 gives half; multiplying before the
            // integer division keeps such small turns from becoming 0.
            bar->setValue(bar->value() - amount * WheelStep / 120);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
