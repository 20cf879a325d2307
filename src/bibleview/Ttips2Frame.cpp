// The popup window's own frame and reader actions: dragging and sizing through the
// window system, size limits, the gradient behind the text, bottom-label colours,
// module headers in lists of entries, zoom and copying with the window's context menu.
#include "Ttips2.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "zvColor.h"
#include "zvFillGradient.h"
#include "zvRtfColor.h"
#include "zvSettings.h"
#include "zvStudyTools.h"
#include "zvSysUtils.h"
#include "zvWindowPos.h"

namespace {

constexpr int EdgeGrip = 9;  // pixels along the edges that size the window
// Pixels per inch added or taken by one zoom step: 96 becomes 102 or 90.
constexpr int ZoomStep = 6;

TColor ToolbarColour()
{
    return FromQColor(QApplication::palette().color(QPalette::Window));
}

TColor CaptionColour()
{
    return FromQColor(QApplication::palette().color(QPalette::Highlight));
}

// True for content that brings no colour of its own; backgrounds and labels then take theirs from
// the palette.
bool IsWhiteOrNone(TColor c)
{
    return c == clNone || c == clWhite || c == TColor(RvColorNone);
}

// Each channel moved by step towards the middle of its range: lighter for a dark
// colour, darker for a light one.
TColor ShiftTowardsMiddle(TColor c, int step)
{
    // Decided once for the whole colour, so the channels move the same way and are only clamped at
    // the ends. With step 30 a dark (20,40,60) gives (50,70,90), and a channel at 240 stops at
    // 255.
    const bool lighter = GlobalUtils::IsDarkColor(c);
    const QColor q = ToQColor(c);
    auto move = [&](int v) { return std::clamp(lighter ? v + step : v - step, 0, 255); };
    return FromQColor(QColor(move(q.red()), move(q.green()), move(q.blue())));
}

QString LabelStyle(TColor back, TColor text)
{
    return QStringLiteral("QLabel { background: %1; color: %2; }")
        .arg(ToQColor(back).name(), ToQColor(text).name());
}

} // namespace

void Ttips2::CreateReaderActions()
{
    // Adding the action to the window makes its shortcut work without the menu, and the
    // WidgetWithChildren context limits it to focus inside this window, so Ctrl+C elsewhere is not
    // taken.
    auto make = [this](const char* name, const QString& text, const QKeySequence& keys, void (Ttips2::*run)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, run);
        addAction(a);
        return a;
    };
    actSelectAll = make("actSelectAll", QStringLiteral("Select all"), QKeySequence(Qt::CTRL | Qt::Key_A),
                        &Ttips2::SelectAll);
    actCopySelection = make("actCopySelection", QStringLiteral("Copy selection"), QKeySequence(Qt::CTRL | Qt::Key_C),
                            &Ttips2::CopySelection);
    actCopyContent = make("actCopyContent", QStringLiteral("Copy all content"),
                          QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &Ttips2::CopyContent);
    // Built without make: the zoom actions have no shortcut and are reached through the menu,
    // while Ctrl with the wheel calls Zoom directly.
    actZoomin = new QAction(QStringLiteral("Increase font size (Ctrl+Mouse wheel up)"), this);
    actZoomin->setObjectName(QStringLiteral("actZoomin"));
    connect(actZoomin, &QAction::triggered, this, [this] { Zoom(+1); });
    actZoomout = new QAction(QStringLiteral("Zoom out (Ctrl+Mouse wheel down)"), this);
    actZoomout->setObjectName(QStringLiteral("actZoomout"));
    connect(actZoomout, &QAction::triggered, this, [this] { Zoom(-1); });

    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popup"));
    popup->addAction(actSelectAll);
    popup->addSeparator();
    popup->addAction(actCopySelection);
    popup->addAction(actCopyContent);
    popup->addSeparator();
    popup->addAction(actZoomin);
    popup->addAction(actZoomout);
    // While m_menuOpen is set, Watch does not hide the window even though the pointer is on a menu
    // that reaches beyond the frame.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        actCopySelection->setEnabled(reader2->HasSelection());
        m_menuOpen = true;
    });
    connect(popup, &QMenu::aboutToHide, this, [this] {
        m_menuOpen = false;
        // The pointer may be outside when the menu closes; Watch then waits for it to come back in
        // before leaving counts again.
        m_entered = false;
    });
    // A right press on the text opens the menu in FrameMouseEvent already, so only the keyboard
    // request is answered here; otherwise one click would ask for the menu twice.
    reader2->OnContextMenu = [this](const QPoint& client, bool byKeyboard) {
        if (byKeyboard)
            ShowPopupMenu(client);
    };

    // Presses on either label reach FrameMouseEvent through the event filter and move the window.
    lblBottom->installEventFilter(this);
    lblBottomDrag->installEventFilter(this);
    m_storeWidthTimer = new QTimer(this);
    m_storeWidthTimer->setSingleShot(true);
    // resizeEvent restarts this timer with each size change, so a long drag writes the width once,
    // 300 ms after its last step. ShowAt reads that value as the preferred width.
    m_storeWidthTimer->setInterval(300);
    connect(m_storeWidthTimer, &QTimer::timeout, this, [this] {
        // The move or size loop has ended: the width becomes the preferred one.
        if (TTntMemIniFile* ini = GetConfig())
            ini->WriteInteger(QStringLiteral("general"), QStringLiteral("tips2.width"), width());
        // After sizing, the pointer can be off the frame; it has to enter again before Watch may
        // hide the window.
        m_entered = false;
    });
}

void Ttips2::ShowPopupMenu(const QPoint& client)
{
    popup->popup(reader2->viewport()->mapToGlobal(client));
}

QSize Ttips2::MaximumSizeFor(const QRect& workArea)
{
    // Integer division comes first: a width of 1920 gives 1280, and 1000 gives 666. The lower
    // bounds keep the maximum from falling below the minimum size on a tiny work area.
    return {std::max(MinWidth, workArea.width() / 3 * 2), std::max(MinHeight, workArea.height())};
}

void Ttips2::ApplySizeLimits()
{
    // The centre of the planned rectangle picks the screen, which can differ from the pointer's.
    // In the constructor no rectangle exists yet, so the pointer decides.
    const QPoint at = m_pending.isValid() ? m_pending.center() : CursorPos();
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setMinimumSize(MinWidth, MinHeight);
    if (screen)
        setMaximumSize(MaximumSizeFor(screen->availableGeometry()));
}

// Called first by eventFilter; true means the event is used up and the label or text does not see
// it. Events from other objects pass through.
bool Ttips2::FrameMouseEvent(QObject* watched, QEvent* e)
{
    const bool onLabel = watched == lblBottom || watched == lblBottomDrag;
    const bool onText = watched == reader2->viewport();
    if (!onLabel && !onText)
        return false;
    if (e->type() == QEvent::Wheel && onText) {
        auto* wheel = static_cast<QWheelEvent*>(e);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // The sign alone sets the direction, one step per event. A zero vertical delta zooms
        // nothing but is still consumed, so Ctrl with the wheel does not scroll the text.
        const int delta = wheel->angleDelta().y();
        if (delta != 0)
            Zoom(delta > 0 ? +1 : -1);
        return true;
    }
    if (e->type() != QEvent::MouseButtonPress)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(e);
    if (mouse->button() == Qt::RightButton && onText) {
        ShowPopupMenu(mouse->position().toPoint());
        return true;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    QWindow* window = windowHandle();
    // The labels act as a title bar for this frameless window: a left press hands the move to the
    // window system.
    if (onLabel) {
        if (window && window->startSystemMove())
            m_storeWidthTimer->stop();
        return true;
    }
    // Near an edge the press sizes the window; the window system draws and ends the loop.
    const QPoint p = mapFromGlobal(mouse->globalPosition().toPoint());
    Qt::Edges edges;
    // Measured in window coordinates: at width 450, x from 0 to 8 is the left grip and 441 to 449
    // the right. A press near a corner sets two edges and sizes both ways.
    if (p.x() < EdgeGrip)
        edges |= Qt::LeftEdge;
    else if (p.x() >= width() - EdgeGrip)
        edges |= Qt::RightEdge;
    if (p.y() < EdgeGrip)
        edges |= Qt::TopEdge;
    else if (p.y() >= height() - EdgeGrip)
        edges |= Qt::BottomEdge;
    // Sizing is offered in reader mode only; other presses go on to the text for selecting and
    // links.
    if (!edges || !m_activated)
        return false;
    if (window)
        window->startSystemResize(edges);
    return true;
}

void Ttips2::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // ShowNow sets the geometry before show(), and TransferContent then makes the background, so a
    // hidden window needs no work here.
    if (!isVisible())
        return;
    ApplyBackground();
    // Only sizes given in reader mode are stored. The geometry ShowNow sets comes before
    // activation and must not replace the user's preferred width.
    if (m_activated)
        m_storeWidthTimer->start();
}

void Ttips2::paintEvent(QPaintEvent*)
{
    // A thin frame: the caption colour while the window has the focus, else the shadow
    // colour of buttons, with a white line inside.
    QPainter p(this);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so the outline would otherwise fall outside on the right and bottom. The two lines fill the
    // layout's 2 pixel margins.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    p.setPen(isActiveWindow() ? QApplication::palette().color(QPalette::Highlight)
                              : QApplication::palette().color(QPalette::Dark));
    p.drawRect(outer);
    p.setPen(Qt::white);
    p.drawRect(outer.adjusted(1, 1, -1, -1));
}

// Returns the cached picture for this size, colour and active state, or paints one. The list stays
// ordered by last use, so the entry dropped at the limit of four is the one unused for longest.
QImage Ttips2::GetBackgroundBitmap(int width, int height, TColor colour)
{
    const bool active = isActiveWindow();
    const QString key = QStringLiteral("%1X%2X%3X%4").arg(width).arg(height).arg(colour).arg(int(active));
    for (auto it = m_backgrounds.begin(); it != m_backgrounds.end(); ++it)
        if (it->first == key) {
            // Most recently used to the front.
            auto hit = *it;
            // The entry was copied out above, because erase ends the life of the element the
            // iterator points to.
            m_backgrounds.erase(it);
            m_backgrounds.push_front(hit);
            return m_backgrounds.front().second;
        }
    TColor top, bottom;
    // Plain content gets a pale gradient, luminance 245 down to 215, in the caption colour when
    // active and the toolbar colour otherwise. Coloured content keeps its own colour at the top
    // and is shifted by 30 at the bottom; when active, the top is shifted by 30 as well.
    if (IsWhiteOrNone(colour)) {
        const TColor base = active ? CaptionColour() : ToolbarColour();
        top = Utils::ColorWithLuminance(base, 245);
        bottom = Utils::ColorWithLuminance(base, 215);
    } else {
        top = active ? ShiftTowardsMiddle(colour, 30) : colour;
        bottom = ShiftTowardsMiddle(top, 30);
    }
    // At least one pixel each way, since an image of zero size is null and cannot be painted on.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(ToQColor(top));
    {
        // The inner block ends the painter before the image is put into the cache and returned.
        QPainter p(&image);
        FillGradient(p, RvColor(top), RvColor(bottom), 5, image.rect());
    }
    m_backgrounds.emplace_front(key, image);
    while (int(m_backgrounds.size()) > BackgroundCacheLimit)
        m_backgrounds.pop_back();
    return image;
}

void Ttips2::ClearBackgroundCache()
{
    m_backgrounds.clear();
}

void Ttips2::ApplyBackground()
{
    // The gradient follows the content's colour; the picture lies under the text only.
    const QSize size = reader2->viewport()->size();
    reader2->SetBackgroundPicture(GetBackgroundBitmap(size.width(), size.height(), TColor(reader->Color())),
                                  RvBackgroundStyle::Stretched);
}

void Ttips2::UpdateBottomLabels()
{
    const TColor caption = CaptionColour();
    lblBottomDrag->setStyleSheet(
        LabelStyle(Utils::ColorWithLuminance(caption, 215), Utils::ColorWithLuminance(caption, 90)));
    TColor back = TColor(reader2->Color());
    // White, unset or system window colour would give the hint line no contrast to the text area,
    // so a toned toolbar colour takes its place.
    if (IsWhiteOrNone(back) || back == TColor(RvSysWindow))
        back = Utils::ColorWithLuminance(ToolbarColour(), 215);
    // The text keeps the background's hue and differs in luminance: 150 on a dark background, 30
    // on a light one.
    const TColor text =
        GlobalUtils::IsDarkColor(back) ? Utils::ColorWithLuminance(back, 150) : Utils::ColorWithLuminance(back, 30);
    lblBottom->setStyleSheet(LabelStyle(back, text));
}

// Ties the scroll step to the zoom, so it must follow each change of pixels per inch. The font
// size is a third of 10 scaled by ppi/96: 96 gives 3 and 192 gives 7. The step is one and a half
// text heights, at least 1.
void Ttips2::UpdateWheelStep()
{
    const int ppi = reader2->PixelsPerInch() > 0 ? reader2->PixelsPerInch() : 96;
    const QByteArray font = ReadConfigString(QStringLiteral("font.study.name"), QStringLiteral("general"),
                                             QStringLiteral("Tahoma"))
                                .toUtf8();
    const int size = std::max(1, int(std::lround(ppi * 10.0 / 96.0 / 3.0)));
    const int step = int(std::lround(1.5 * GlobalUtils::GetScreenTextHeight(font, size, QStringLiteral("W"))));
    reader2->verticalScrollBar()->setSingleStep(std::max(1, step));
}

// The limits are tested before the step, so the last one may pass them: zooming out goes from 12
// to 6 and stops there, zooming in from 996 to 1002. At a limit nothing is redrawn or stored.
void Ttips2::Zoom(int direction)
{
    int ppi = reader2->PixelsPerInch();
    if (ppi == 0)
        ppi = 96;
    if (direction < 0 && ppi > 10)
        ppi -= ZoomStep;
    else if (direction > 0 && ppi < 1000)
        ppi += ZoomStep;
    else
        return;
    reader2->setUpdatesEnabled(false);
    reader2->SetPixelsPerInch(ppi);
    reader2->setUpdatesEnabled(true);
    UpdateWheelStep();
    // ShowAt reads tips.ppi for each new tip, so the zoom carries over to later showings.
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteInteger(QStringLiteral("general"), QStringLiteral("tips.ppi"), reader2->PixelsPerInch());
}

void Ttips2::CopySelection()
{
    // Ctrl+C also gets here with nothing selected; the clipboard then keeps what it had.
    if (!reader2->HasSelection())
        return;
    StudyTools::SuspendWatch();
    reader2->copy();
    StudyTools::ResumeWatch();
}

void Ttips2::SelectAll()
{
    reader2->selectAll();
    reader2->viewport()->update();
}

void Ttips2::CopyContent()
{
    // Copying goes through a temporary selection of the whole text, so the cursor with its
    // selection and the scroll value are saved first. Updates are off meanwhile, which keeps that
    // selection from being painted.
    const QTextCursor kept = reader2->textCursor();
    const int scroll = reader2->verticalScrollBar()->value();
    reader2->setUpdatesEnabled(false);
    reader2->selectAll();
    StudyTools::SuspendWatch();
    reader2->copy();
    StudyTools::ResumeWatch();
    reader2->setTextCursor(kept);
    // Put back last, so that a scroll caused by selecting or by restoring the cursor does not
    // remain.
    reader2->verticalScrollBar()->setValue(scroll);
    reader2->setUpdatesEnabled(true);
}

// Paragraph background hook of both style sheets made in PrepareContent. Only an item whose tag
// contains the marker is drawn here; for the others doDefault is left alone and the normal
// background follows.
void Ttips2::DrawModuleHeader(QPainter& p, const QRect& r, const RvPart& part, int itemNo, bool& doDefault)
{
    if (!part.ValidIndex(itemNo) || !RvBibleUtil::TagText(part.Items[size_t(itemNo)].tag).contains("_MODULE_HEADER_"))
        return;
    doDefault = false;
    const TColor base = isActiveWindow() ? CaptionColour() : ToolbarColour();
    FillGradient(p, RvColor(Utils::ColorWithLuminance(base, 235)), RvColor(Utils::ColorWithLuminance(base, 200)), 5,
                 r);
    p.save();
    p.setPen(ToQColor(Utils::ColorWithLuminance(base, 190)));
    p.setBrush(Qt::NoBrush);
    // The frame lies one pixel outside r on all four sides: for r at (10,10) sized 100 by 20 it
    // runs from 9 to 110 across and from 9 to 30 down.
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    p.restore();
}
