// The clipboard verse viewer's window: building it, its size and place on the screen
// under the pointer, automatic closing, closing when the pointer leaves, moving and
// sizing, zoom, the first-run notice, and the lock that lets only one running copy of
// the program show its viewer.
#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include "TDropShadow.h"
#include "ISystemInput.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "TdataMod.h"
#include "TfrmClipboardViewer.h"
#include "WindowPositions.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSettings.h"
#include "IToolsHost.h"
#include "zvAppContext.h"

namespace {

// The layout margins, the height sum in PlaceWindow and the edge test in mousePressEvent share
// this value. The margin must stay at least 2, or the contents would cover the two lines
// paintEvent draws.
constexpr int kFrame = 3;  // the border the window is sized by

// A small picture of a glyph for a toolbar item: the bar shows pictures only, so that
// all eight items fit beside the title in a narrow window.
QIcon GlyphIcon(const QString& glyph)
{
    // The picture matches the 16 by 16 icon size set for the toolbar in BuildUi. Glyphs of two
    // characters, such as "A+", are drawn at 9 pixels instead of 13 so that they fit.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(glyph.size() > 1 ? 9 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// A point that lies on no screen falls back to the primary one, and a session without screens to a
// fixed size, so callers get a usable rectangle to place the window in.
QRect WorkAreaAt(const QPoint& pos)
{
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// BuildUi comes first because the later steps use the widgets it makes: ApplyZoom needs the reader
// and Retranslate the actions. The timers must exist before the clipboard is connected, since
// handling a copy starts and stops them.
TfrmClipboardViewer::TfrmClipboardViewer()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TfrmClipboardViewer"));
    // Together with the window flag that refuses focus, this lets show() bring the viewer up while
    // the keyboard stays with the program the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Floats over other programs' windows: where a compositor runs a shadow sets it off.
    new TDropShadow(this, 6, 40);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    BuildUi();

    // Its timeout is what sets m_reacting back to true after Suspend. Starting it again while it
    // runs begins the full delay anew, so of several writes in a row the last one counts.
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setSingleShot(true);
    connect(m_resumeTimer, &QTimer::timeout, this, [this] { m_reacting = true; });
    tmr = new QTimer(this);
    tmr->setInterval(100);
    connect(tmr, &QTimer::timeout, this, &TfrmClipboardViewer::AutoCloseTick);
    tmrMouse = new QTimer(this);
    tmrMouse->setInterval(200);
    connect(tmrMouse, &QTimer::timeout, this, &TfrmClipboardViewer::MouseTick);

    // The signal also reports the mouse selection and the find buffer on platforms that have them;
    // the mode test lets just the clipboard proper through.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ClipboardChanged();
    });

    // Without stored values the window is 370 wide and half as tall as the work area of the screen
    // the pointer is on.
    const QRect area = WorkAreaAt(SystemInput().CursorPos());
    resize(ReadConfigInteger("userwidth", "clipview", 370),
           ReadConfigInteger("userheight", "clipview", area.height() / 2));
    // 0 stands for no stored zoom; ApplyZoom then uses 96.
    m_ppi = ReadConfigInteger("ppi", "clipview", 0);
    ApplyZoom();
    LoadFormPos(this, GetConfig(), "clipview", false);
    // The English texts go in before the form is handed to the language manager; set afterwards,
    // they would overwrite translated ones.
    Retranslate();
    if (LangManager())
        LangManager()->AddForm(this);
}

// The window leaves the language manager's list and has its position saved while its widgets still
// exist; QWidget's own destructor deletes the children after this body.
TfrmClipboardViewer::~TfrmClipboardViewer()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
    SaveFormPos(this, GetConfig(), "clipview");
    ReleaseViewerLock();
}

// Stacks a top bar over the reader: on the left the area that drags the window, with the labels
// and the countdown, on the right the toolbar. Other methods use these pointers without a null
// test, so this has to run before any of them.
void TfrmClipboardViewer::BuildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    layout->setSpacing(0);

    tbxdckTop = new QWidget(this);
    tbxdckTop->setObjectName(QStringLiteral("tbxdckTop"));
    auto* dock = new QHBoxLayout(tbxdckTop);
    dock->setContentsMargins(0, 0, 0, 0);
    tlbxTopLeft = new QWidget(tbxdckTop);
    tlbxTopLeft->setObjectName(QStringLiteral("tlbxTopLeft"));
    tlbxTopLeft->setCursor(Qt::SizeAllCursor);
    auto* left = new QHBoxLayout(tlbxTopLeft);
    left->setContentsMargins(2, 0, 2, 0);
    lblTranslation = new QLabel(QStringLiteral("(translation)"), tlbxTopLeft);
    lblTranslation->setObjectName(QStringLiteral("lblTranslation"));
    lblTranslation->setTextFormat(Qt::PlainText);  // names the Bible: never markup
    lblTop = new QLabel(tlbxTopLeft);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    prg = new QProgressBar(tlbxTopLeft);
    prg->setObjectName(QStringLiteral("prg"));
    prg->setTextVisible(false);
    prg->setMaximumSize(60, 10);
    prg->setVisible(false);
    left->addWidget(lblTranslation);
    left->addWidget(lblTop);
    left->addWidget(prg);
    left->addStretch(1);
    tlbxTop = new QToolBar(tbxdckTop);
    tlbxTop->setObjectName(QStringLiteral("tlbxTop"));
    tlbxTop->setIconSize(QSize(16, 16));
    tlbxTop->setToolButtonStyle(Qt::ToolButtonIconOnly);
    dock->addWidget(tlbxTopLeft, 1);
    dock->addWidget(tlbxTop, 0, Qt::AlignRight);

    // Actions start with an empty text; Retranslate fills in caption and hint. The slot is a
    // member pointer, so each handler must take no arguments and return nothing.
    auto add = [this](const char* name, const QString& glyph, void (TfrmClipboardViewer::*slot)()) {
        QAction* a = tlbxTop->addAction(GlyphIcon(glyph), QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    cmdOptions = add("cmdOptions", QStringLiteral("\u2699"), &TfrmClipboardViewer::OpenPreferences);
    cmdPrev = add("cmdPrev", QStringLiteral("\u25C0"), &TfrmClipboardViewer::PrevReference);
    cmdNext = add("cmdNext", QStringLiteral("\u25B6"), &TfrmClipboardViewer::NextReference);
    cmdDropMenu = add("cmdDropMenu", QStringLiteral("\u2630"), &TfrmClipboardViewer::ShowListMenu);
    cmdAppendToVerseList = add("cmdAppendToVerseList", QStringLiteral("+"), &TfrmClipboardViewer::AppendAllToList);
    cmdZoomIn = add("cmdZoomIn", QStringLiteral("A+"), &TfrmClipboardViewer::ZoomIn);
    cmdZoomOut = add("cmdZoomOut", QStringLiteral("A-"), &TfrmClipboardViewer::ZoomOut);
    cmdClose = add("cmdClose", QStringLiteral("\u00D7"), &TfrmClipboardViewer::HideViewer);
    // A right click does not trigger the action, so the filter sits on the buttons themselves and
    // lets eventFilter turn that click into a zoom reset.
    for (QAction* zoom : {cmdZoomIn, cmdZoomOut})
        if (QWidget* button = tlbxTop->widgetForAction(zoom))
            button->installEventFilter(this);
    // Stays hidden until clpViewerText has asked the host whether it can open the preferences.
    cmdOptions->setVisible(false);
    tlbxTop->installEventFilter(this);
    tlbxTopLeft->installEventFilter(this);
    layout->addWidget(tbxdckTop);

    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setFocusPolicy(Qt::NoFocus);
    reader->setFrameShape(QFrame::NoFrame);
    auto sheet = dataMod().CopyBibleStyle();
    // The range under the pointer is marked: the wheel shifts it.
    sheet->Hooks.WantsTextBack = [this](const RvPart& part, int itemNo) {
        return &part == m_hoverPart && itemNo == m_hoverItem;
    };
    // Uses the same test as the hook above, so just the item found by ReaderHover turns yellow;
    // clearing doDefault keeps the standard background from being drawn over it.
    sheet->Hooks.OnDrawTextBack = [this](QPainter& p, const QRect& box, const RvPart& part, int itemNo, bool& doDefault) {
        if (&part == m_hoverPart && itemNo == m_hoverItem) {
            p.fillRect(box, Qt::yellow);
            doDefault = false;
        }
    };
    // Picks text style 1, or style 0 when the sheet has just one. The size is in half points, so
    // 16 means 8 points, like the window's own font.
    if (!sheet->TextStyles.empty())
        sheet->TextStyles[size_t(std::min<int>(1, sheet->TextStyleCount() - 1))].sizeHalfPt = 16;
    if (!sheet->ParaStyles.empty()) {
        sheet->ParaStyles[0].spaceBefore = 0;
        sheet->ParaStyles[0].spaceAfter = 0;
    }
    reader->Document().SetStyleSheet(sheet);
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    reader->SetColor(RvColor(0xFFFFFF));
    // The handlers capture this without a guard; the reader is a child of the window and is
    // deleted along with it.
    reader->OnJump = [this](RvPart&, int, const QByteArray& tag) { ReaderJump(tag); };
    reader->OnHoverItem = [this](RvPart* part, int itemNo) { ReaderHover(part, itemNo); };
    reader->viewport()->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held, and moving over the text
    // would not stop the countdown in eventFilter.
    reader->viewport()->setMouseTracking(true);
    layout->addWidget(reader, 1);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // A child widget or plain window paints its palette's background itself only when told to; the
    // white colour set above depends on it.
    setAutoFillBackground(true);
}

void TfrmClipboardViewer::Retranslate()
{
    struct Text {
        QAction* action;
        const char* caption;
        const char* hint;
    } texts[] = {
        {cmdOptions, "Preferences...", "Clipboard monitor preferences"},
        {cmdNext, "Next verse", "Next verse"},
        {cmdPrev, "Previous verse", "Previous verse"},
        {cmdDropMenu, "All verses", "Parsed verses' list"},
        {cmdAppendToVerseList, "Append to verse list", "Add all verses to current/active verse list"},
        {cmdZoomIn, "Increase font size",
         "Increase font size (Ctrl+Mouse wheel up).\nRight-click with your mouse to reset zoom level to 100%."},
        {cmdZoomOut, "Decrease font size",
         "Decrease font size (Ctrl+Mouse wheel down).\nRight-click with your mouse to reset zoom level to 100%."},
        {cmdClose, "Close", "Close clipboard monitor window"},
    };
    // The language file's form section replaces these English texts after construction.
    for (const Text& t : texts) {
        t.action->setText(QString::fromUtf8(t.caption));
        t.action->setToolTip(QString::fromUtf8(t.hint));
    }
    prg->setToolTip(QStringLiteral("Click here to abort automatic closing of this window"));
}

// Asking again while the lock is held succeeds at once. The lock goes with the visible window:
// clpViewerText takes it before showing, and HideViewer gives it back so that another running copy
// can show its viewer.
bool TfrmClipboardViewer::TakeViewerLock()
{
    if (m_viewerLock)
        return true;
    // QLockFile does not create missing folders, so the cache folder has to exist first.
    EnsureFolder(GetCacheFolder());
    auto lock = std::make_unique<QLockFile>(GetCacheFolder() + QStringLiteral("zelvora.clipview.lock"));
    // A lock left by a crashed copy belongs to a gone process and is taken over.
    lock->setStaleLockTime(0);
    // A timeout of 0 tries once without waiting, which keeps the user interface from stalling. Any
    // failure, a folder that cannot be written included, counts as the lock being taken, and the
    // local object is simply dropped.
    if (!lock->tryLock(0))
        return false;
    m_viewerLock = std::move(lock);
    return true;
}

// Destroying the QLockFile unlocks it and removes its file; with no lock held this does nothing.
void TfrmClipboardViewer::ReleaseViewerLock()
{
    m_viewerLock.reset();
}

// The order matters: the lock is taken before the text is searched, the references are rendered
// before PlaceWindow measures them, and the timers start once the window is up.
bool TfrmClipboardViewer::clpViewerText(const QString& text)
{
    // Hiding first stops the timers, closes the reference list and gives back the lock, so a new
    // text without references leaves no window with the old ones.
    if (isVisible())
        HideViewer();
    // Another running copy of the program shows its viewer: one window is enough.
    if (!TakeViewerLock())
        return false;
    if (!DetectReferences(text)) {
        // Nothing will be shown, so the lock must not keep another copy of the program from
        // showing its viewer.
        ReleaseViewerLock();
        return false;
    }
    const IToolsHost* host = FindService<IToolsHost>();
    cmdOptions->setVisible(host && host->CanOpenClipboardPreferences());
    PlaceWindow();
    // Posted rather than called: the notice is a message box that waits for the user, and called
    // here it would hold up show(). The event is handled once control is back in the event loop,
    // with the window already visible. Qt deletes the posted event.
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_CLIP_FIRST_NOTICE));
    show();
    raise();
    reader->viewport()->update();
    StartAutoClose();
    // MouseTick measures from here how far the pointer has travelled since the window appeared.
    m_startPoint = SystemInput().CursorPos();
    StartMouseWatch();
    return true;
}

void TfrmClipboardViewer::PlaceWindow()
{
    // Tells resizeEvent that the size comes from the program, so that the height computed for one
    // text is not stored as the user's choice.
    m_placing = true;
    const QPoint pointer = SystemInput().CursorPos();
    const QRect area = WorkAreaAt(pointer);
    // Lay the text out at its full height first: the window is as tall as its text, but
    // never more than half the work area (the reader scrolls then).
    const int w = width();
    // The frame is taken off on both sides: a window 370 wide lays out its text at 364, the width
    // it will really have.
    reader->resize(w - 2 * kFrame, area.height());
    reader->Format();
    // A text of 200 under a bar of 24 gives 200 + 24 + 6 + 3 = 233. With a work area 1040 high the
    // limit is 520, so the window becomes 233 high.
    const int wanted = reader->DocumentHeight() + tbxdckTop->sizeHint().height() + 2 * kFrame + 3;
    const int h = std::min(wanted, area.height() / 2);
    resize(w, h);
    QPoint at = pos();
    // 0 to 3 are the corners bottom right, bottom left, top right and top left; 4 is near the
    // pointer; 5 keeps the present place but pulls it back from beyond the right or bottom edge.
    // Another value leaves the window where it is.
    switch (ReadConfigInteger("placement", "clipview", 4)) {
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. In an area from 0
    // with width 1920, right() is 1919 and a window 370 wide starts at 1550.
    case 0: at = {area.right() + 1 - w, area.bottom() + 1 - h}; break;
    case 1: at = {area.left(), area.bottom() + 1 - h}; break;
    case 2: at = {area.right() + 1 - w, area.top()}; break;
    case 3: at = area.topLeft(); break;
    // Five pixels below the pointer, unless the window would then stick out at the right or
    // bottom. With the pointer at y 1000, a lower limit of 1040 and a height of 300, the smaller
    // of 1005 and 740 is taken.
    case 4: at = {std::min(pointer.x(), area.right() + 1 - w), std::min(pointer.y() + 5, area.bottom() + 1 - h)}; break;
    case 5: at = {std::min(at.x(), area.right() + 1 - w), std::min(at.y(), area.bottom() + 1 - h)}; break;
    default: break;
    }
    move(at);
    m_placing = false;
}

void TfrmClipboardViewer::HideViewer()
{
    hide();
    tmrMouse->stop();
    StopAutoClose();
    // The list is a popup of its own and would stay open over other programs; closing it also
    // deletes it.
    if (ListMenu)
        ListMenu->close();
    ReleaseViewerLock();
}

// The size of m_autoClose is the number of seconds and its sign says whether mouse movement
// cancels the countdown: 5 seconds with cancelling become -5. With automatic closing off it is 0,
// which negating does not change.
void TfrmClipboardViewer::StartAutoClose()
{
    int n = ReadConfigBool("autoclose", "clipview", false) ? ReadConfigInteger("seconds", "clipview", 0) : 0;
    if (ReadConfigBool("cancelonmouse", "clipview", true))
        n = -n;
    m_autoClose = n;
    if (n == 0) {
        StopAutoClose();
        return;
    }
    // One step per 100 ms tick makes ten a second: 5 seconds give the range 1 to 50, and starting
    // at 1 the window closes after 49 ticks.
    prg->setRange(1, std::abs(n) * 10);
    prg->setValue(1);
    prg->setVisible(true);
    tmr->start();
}

// m_autoClose keeps its value, so it does not show whether a countdown is running; that is why the
// mouse handlers test the timer as well.
void TfrmClipboardViewer::StopAutoClose()
{
    tmr->stop();
    prg->setVisible(false);
}

// The progress bar's value is the counter itself; there is no separate one, so changing its range
// or value changes when the window closes.
void TfrmClipboardViewer::AutoCloseTick()
{
    prg->setValue(prg->value() + 1);
    if (prg->value() >= prg->maximum()) {
        tmr->stop();
        HideViewer();
    }
}

// Restarts the tick count but leaves m_startPoint alone; callers that want the distance measured
// from a new place set it themselves.
void TfrmClipboardViewer::StartMouseWatch()
{
    m_mouseTicks = 0;
    if (ReadConfigBool("closeonmouse", "clipview", true))
        tmrMouse->start();
}

void TfrmClipboardViewer::MouseTick()
{
    // A held left button may mean a drag, a resize or a pull at the scroll bar, with the pointer
    // possibly outside. Such ticks are not counted.
    if (QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        return;
    // Only every second counted tick goes on, so the pointer is checked about every 400 ms.
    if (++m_mouseTicks % 2)
        return;
    const QPoint p = SystemInput().CursorPos();
    // More than 20 pixels along either axis is needed. Without this, a window placed in a corner
    // far from the pointer would close at the first check, before the user had moved at all.
    const bool moved = std::abs(p.x() - m_startPoint.x()) > 20 || std::abs(p.y() - m_startPoint.y()) > 20;
    // The ten pixels around the window still count as inside, so slipping just over the edge does
    // not close it.
    const bool outside = !frameGeometry().adjusted(-10, -10, 10, 10).contains(p);
    if (moved && outside && !ListMenu && !SystemInput().KeyboardModifiers().testFlag(Qt::ControlModifier))
        HideViewer();
}

bool TfrmClipboardViewer::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_CLIP_FIRST_NOTICE) {
        ShowFirstNotice();
        return true;
    }
    return QWidget::event(e);
}

void TfrmClipboardViewer::ShowFirstNotice()
{
    // The flag is stored before the box opens. The box runs its own event loop, and a further
    // notice event arriving meanwhile finds the flag set and opens no second box.
    if (ReadConfigBool("showed.init.notice", "clipview", false))
        return;
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteBool(QStringLiteral("clipview"), QStringLiteral("showed.init.notice"), true);
    // The notice speaks of the viewer, so the viewer stays while the user reads it and
    // goes to its button: it neither closes by itself nor when the pointer leaves it.
    // Both start again afterwards, from where the pointer is then.
    const bool counting = tmr->isActive();
    tmrMouse->stop();
    StopAutoClose();
    AppMessageBox(Translate("rc_clip_init_notice"), MB_OK | MB_ICONINFORMATION, nullptr);
    // The viewer may have been hidden while the box was open; timers started then would run for an
    // invisible window.
    if (!isVisible())
        return;
    raise();
    // Only a countdown that was running comes back, and it starts again at its full length.
    if (counting)
        StartAutoClose();
    m_startPoint = SystemInput().CursorPos();
    StartMouseWatch();
}

// Serves the toolbar, its two zoom buttons, the drag area and the reader's viewport. Returning
// true ends the event here; the other cases fall through to the base class, so the widgets still
// get their moves and clicks.
bool TfrmClipboardViewer::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
        // Moving over the window shows interest: the countdown stops when the settings say so.
        if (m_autoClose < 0 && tmr->isActive())
            StopAutoClose();
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton && (watched == tlbxTop->widgetForAction(cmdZoomIn)
                                                || watched == tlbxTop->widgetForAction(cmdZoomOut))) {
            ResetZoom();
            return true;
        }
        if (me->button() == Qt::LeftButton && watched == tlbxTopLeft) {
            // The bar is a child of the drag area, so its geometry and the click position share
            // the same coordinates. This test must come before the drag, or a click on the bar
            // would start moving the window.
            if (prg->isVisible() && prg->geometry().contains(me->position().toPoint())) {
                StopAutoClose();
                return true;
            }
            // Dragging the top bar moves the window; the pointer leaves it meanwhile.
            tmrMouse->stop();
            // The window system carries out the move. The native window can be missing, hence the
            // test.
            if (QWindow* w = windowHandle())
                w->startSystemMove();
            StartMouseWatch();
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        // When ReaderWheel answers false, the event goes on to the reader, which scrolls.
        if (watched == reader->viewport())
            return ReaderWheel(static_cast<QWheelEvent*>(e));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmClipboardViewer::mousePressEvent(QMouseEvent* e)
{
    // The frame around the contents sizes the window.
    const QPoint p = e->position().toPoint();
    // Gathers one edge or two: a press at (1, 1) sets left and top, so the window is sized from
    // that corner. In a window 370 wide the right edge covers x 367 to 369.
    Qt::Edges edges;
    if (p.x() < kFrame)
        edges |= Qt::LeftEdge;
    if (p.x() >= width() - kFrame)
        edges |= Qt::RightEdge;
    if (p.y() < kFrame)
        edges |= Qt::TopEdge;
    if (p.y() >= height() - kFrame)
        edges |= Qt::BottomEdge;
    if (edges && e->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemResize(edges);
        return;
    }
    QWidget::mousePressEvent(e);
}

void TfrmClipboardViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Sizes set before the window is shown or by PlaceWindow are left out, so what the constructor
    // reads at the next start is a size the window got while visible.
    if (isVisible() && !m_placing)
        if (TTntMemIniFile* ini = GetConfig()) {
            ini->WriteInteger(QStringLiteral("clipview"), QStringLiteral("userwidth"), width());
            ini->WriteInteger(QStringLiteral("clipview"), QStringLiteral("userheight"), height());
        }
}

void TfrmClipboardViewer::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // A thin frame in the button-shadow colour with a white line inside it.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // drawRect covers one pixel more than the width and height it is given; without the -1 the
    // right and bottom lines would fall outside the widget. The white rectangle lies one pixel
    // further in on each side.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void TfrmClipboardViewer::ApplyZoom()
{
    reader->SetPixelsPerInch(m_ppi > 0 ? m_ppi : 96);
}

void TfrmClipboardViewer::ZoomIn()
{
    // Starting from 96 makes the first step lead to 100; counted from the unset 0 it would give 4.
    if (m_ppi == 0)
        m_ppi = 96;
    // The limit is tested before the step. Going up from 96 in fours, 996 still becomes 1000, and
    // there it stops.
    if (m_ppi <= 999)
        m_ppi += 4;
    ApplyZoom();
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteInteger(QStringLiteral("clipview"), QStringLiteral("ppi"), m_ppi);
}

void TfrmClipboardViewer::ZoomOut()
{
    if (m_ppi == 0)
        m_ppi = 96;
    // Going down from 96 in fours, 12 still becomes 8, which is below 11 and therefore the
    // smallest value reached, well above the 0 that means unset.
    if (m_ppi >= 11)
        m_ppi -= 4;
    ApplyZoom();
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteInteger(QStringLiteral("clipview"), QStringLiteral("ppi"), m_ppi);
}

void TfrmClipboardViewer::ResetZoom()
{
    // Back to 100% for now; the stored zoom stays for the next start.
    if (m_ppi != 96) {
        m_ppi = 96;
        ApplyZoom();
    }
}

void TfrmClipboardViewer::OpenPreferences()
{
    IToolsHost* host = FindService<IToolsHost>();
    if (!host || !host->CanOpenClipboardPreferences())
        return;
    // Both ways of closing by itself are stopped, or the window could vanish while the user is
    // busy in the preferences.
    tmrMouse->stop();
    StopAutoClose();
    const bool ok = host->OpenClipboardPreferences();
    // After accepted changes the viewer is built again from what the clipboard holds now; if that
    // is no text, it stays hidden. After a cancelled dialog just the mouse watch resumes, and the
    // countdown stays off.
    if (isVisible() && ok) {
        HideViewer();
        // Read as Unicode text: the settings may have changed what is shown, not the text.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (data && data->hasText())
            clpViewerText(data->text());
    } else {
        StartMouseWatch();
    }
}
