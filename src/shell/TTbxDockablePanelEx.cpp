/*
 * Gives dockable panels their own caption drawing, activation, floating rules and Esc handling.
 * The constructor loads the shared caption settings if needed, installs one application-wide event
 * watcher and enters the panel in a live list, which the static setters walk to restyle open
 * panels. A click or focus change reaches the watcher, which finds the panel and calls SetActive;
 * that switches off other active panels of the same group. Colours pass through SetCaptionColor,
 * which renews the shade that painting uses. Floating windows add the limits that keep them
 * reachable on screen.
 */
#include "TTbxDockablePanelEx.h"
#include <QImage>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "IMainWindowKeys.h"
#include "TTntMemIniFile.h"
#include "Ttips2.h"
#include "WindowPositions.h"
#include "zvAppContext.h"
#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRtfColor.h"
#include "zvSettings.h"
#include "zvWindowPos.h"
#include "zvReadableColor.h"

using namespace CaptionPaint;

namespace {
const QString General = QStringLiteral("general");

// Caption settings shared by the panels. The defaults equal what LoadModuleSettings falls back to
// without a settings file.
struct TModuleState {
    bool initialised = false;
    uint8_t scheme = 1;
    bool showMinMax = true;
    bool overlay = true;
};

TModuleState& Module()
{
    static TModuleState state;
    return state;
}

// The constructor appends and the destructor removes, so loops over this list meet no destroyed
// panel.
QList<TTbxDockablePanelEx*>& Live()
{
    static QList<TTbxDockablePanelEx*> panels;
    return panels;
}

// A floating window answers with its panel at once, so a click on its frame counts for the panel
// and the walk does not go on to the window's owner. Null when the control is in no panel.
TTbxDockablePanelEx* PanelFor(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* p = qobject_cast<TTbxDockablePanelEx*>(w))
            return p;
        if (auto* f = qobject_cast<TTBXFloatingWindowParentEx*>(w))
            return qobject_cast<TTbxDockablePanelEx*>(f->Panel());
    }
    return nullptr;
}

// One watcher for the whole program in place of hooks on every control: a click or the
// focus anywhere inside a panel (or its floating window) activates the panel, and keys
// pressed in a floating window reach the main window's key handler first. Panels are
// found by walking up from the control, so nothing can point at a panel that is gone.
class TPanelWatcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A filter on the application sees the events of non-widget objects too, and the cast
        // below is valid for widgets only.
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            return Press(w, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            m_pressHandled = false;
            break;
        // Covers focus that moves without a click, for instance by Tab.
        case QEvent::FocusIn:
            if (TTbxDockablePanelEx* p = PanelFor(w))
                p->SetActive(true);
            break;
        case QEvent::KeyPress:
            return Key(w, static_cast<QKeyEvent*>(e));
        default:
            break;
        }
        return false;
    }

private:
    // A press travels up from the control under the cursor to its parents; only its
    // first delivery counts.
    bool Press(QWidget* w, QMouseEvent* e)
    {
        // The same press keeps its timestamp on its way up through the parents. A press with a new
        // timestamp counts even if no release was seen in between.
        if (m_pressHandled && e->timestamp() == m_pressTime)
            return false;
        m_pressHandled = true;
        m_pressTime = e->timestamp();
        if (TTbxDockablePanelEx* p = PanelFor(w))
            p->SetActive(true);
        // The click itself still goes to the control.
        return false;
    }

    bool Key(QWidget* w, QKeyEvent* e)
    {
        auto* floating = qobject_cast<TTBXFloatingWindowParentEx*>(w->window());
        IMainWindowKeys* main = floating ? FindService<IMainWindowKeys>() : nullptr;
        if (!main)
            return false;
        // A key nobody uses is delivered to the focused control and then to its parents, and the
        // filter sees each delivery. Only the first is passed on, or one key press could run a
        // main window command several times.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : w->window();
        if (w != first)
            return false;
        try {
            return main->FloatingWindowKeyDown(floating, e);
        } catch (const EZvError&) {
            // An exception must not travel through Qt's event dispatch; the key goes on to the
            // control as if the main window had not used it.
            return false;
        }
    }

    bool m_pressHandled = false;
    quint64 m_pressTime = 0;
};

void EnsureWatcher()
{
    static TPanelWatcher* watcher = nullptr;
    if (!watcher && qApp) {
        watcher = new TPanelWatcher;
        // The application owns the watcher, so it does not depend on the panel that happened to be
        // created first.
        watcher->setParent(qApp);
        qApp->installEventFilter(watcher);
    }
}

}

// Caption buttons draw the title-colour images themselves where those apply.
class TCaptionButton : public QToolButton {
public:
    TCaptionButton(TTbxDockablePanelEx* panel, TCaptionButtonKind kind) : m_panel(panel), m_kind(kind)
    {
        setAutoRaise(true);
        setFixedWidth(15);
        setFocusPolicy(Qt::NoFocus);
        UpdateGlyph();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Maximized can change without the button being told, so the glyph is brought up to date
        // at each paint.
        UpdateGlyph();
        const TCaptionButtonKind kind = m_kind == cbMaximize && m_panel->Maximized ? cbRestore : m_kind;
        const auto state = isDown() ? csPushed : underMouse() ? csHot : csNormal;
        // A negative index, also given when the overlay setting is off, leaves the drawing to the
        // style.
        const int index = GetOverlayColorOnBorderItems() ? BorderIconIndex(m_panel->TitleColor(), kind, state) : -1;
        if (index < 0)
            return QToolButton::paintEvent(e);
        QPainter p(this);
        const QRect place((width() - BorderIconSize) / 2, (height() - BorderIconSize) / 2, BorderIconSize,
                          BorderIconSize);
        p.drawPixmap(place.topLeft(), BorderIcon(index));
        if (!m_panel->Active()) {
            QColor wash(Qt::white);
            // White at 120 of 255 covers a little under half of the icon's colour, which fades the
            // buttons of an inactive panel.
            wash.setAlpha(120);
            p.fillRect(place, wash);
        }
    }

private:
    static bool GetOverlayColorOnBorderItems() { return TTbxDockablePanelEx::GetOverlayColorOnBorderItems(); }

    // The style's glyph for the default drawing; changed only when it differs, since
    // setting an icon repaints.
    void UpdateGlyph()
    {
        QStyle::StandardPixmap glyph = QStyle::SP_TitleBarMenuButton;
        if (m_kind == cbClose)
            glyph = QStyle::SP_TitleBarCloseButton;
        else if (m_kind == cbMaximize)
            glyph = m_panel->Maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton;
        if (glyph != m_glyph) {
            m_glyph = glyph;
            setIcon(style()->standardIcon(glyph));
        }
    }

    TTbxDockablePanelEx* m_panel;
    TCaptionButtonKind m_kind;
    // No real pixmap has this value, so the first UpdateGlyph sets an icon in any case.
    QStyle::StandardPixmap m_glyph = QStyle::StandardPixmap(-1);
};

TTbxDockablePanelEx::TTbxDockablePanelEx(QWidget* owner) : TDockablePanel(owner)
{
    // The caption settings are read before the first panel paints or measures anything by them.
    if (!Module().initialised)
        InitModule();
    EnsureWatcher();
    Live().append(this);
    CaptionBar()->PaintBackground = [this](QPainter& p, const QRect& r) { PaintCaptionBackground(p, r); };
    // The caption colours and washes are the panel's own: its text keeps a readable
    // contrast on them in every skin.
    CaptionBar()->Label()->InkFor = [this](const QColor& ink) {
        // A little above the usual 4.5:1, for the softened edges of the letters.
        return ReadableColor::On(ink, CaptionBackgroundBehind(CaptionBar()->Label()->geometry(), ink), 4.8);
    };
    const QFont f = font();
    // pointSize() is -1 for a font sized in pixels, hence the lower limit of 1.
    const int textHeight = GlobalUtils::GetScreenTextHeight(f.family().toUtf8(),
                                                            GlobalUtils::ScaleByDpi(std::max(1, f.pointSize())),
                                                            QStringLiteral("W"));
    // Text 12 pixels high gives the minimum of 19, text 20 high gives 24.
    CaptionBar()->setFixedHeight(std::max(19, textHeight + 4));
    QFont captionFont = CaptionBar()->font();
    captionFont.setPointSize(GlobalUtils::ScaleByDpi(8));
    CaptionBar()->setFont(captionFont);
    BuildCaptionButtons();
    BuildOptionsMenu();
}

TTbxDockablePanelEx::~TTbxDockablePanelEx()
{
    Live().removeAll(this);
}

QList<TTbxDockablePanelEx*> TTbxDockablePanelEx::Panels()
{
    return Live();
}

void TTbxDockablePanelEx::InitModule()
{
    LoadModuleSettings(GetConfig());
}

// Without settings the scheme is 1 and both switches are on. The state counts as initialised even
// then, so later panels do not try again.
void TTbxDockablePanelEx::LoadModuleSettings(const TTntMemIniFile* ini)
{
    TModuleState& m = Module();
    m.initialised = true;
    m.scheme = uint8_t(ini ? ini->ReadInteger(General, QStringLiteral("caption.color.scheme3"), 1) : 1);
    m.showMinMax = ini ? ini->ReadBool(General, QStringLiteral("minmaxbuttons"), true) : true;
    m.overlay = ini ? ini->ReadBool(General, QStringLiteral("overlay.color.on.border.icons"), true) : true;
}

uint8_t TTbxDockablePanelEx::GetCaptionColorScheme()
{
    return Module().scheme;
}

bool TTbxDockablePanelEx::GetShowMinMaxButtons()
{
    return Module().showMinMax;
}

bool TTbxDockablePanelEx::GetOverlayColorOnBorderItems()
{
    return Module().overlay;
}

// Restyles the open panels at once; the choice is not written to the settings here. The border is
// updated as well, because scheme 5 needs margins that the others do not.
void TTbxDockablePanelEx::ApplyCaptionColorScheme(int scheme)
{
    Module().scheme = uint8_t(scheme);
    for (TTbxDockablePanelEx* p : Live()) {
        p->SetLabelColor(scheme == 0 ? FromQColor(p->CaptionBar()->palette().color(QPalette::WindowText))
                                     : clWindowText);
        p->UpdateBorder();
        p->RepaintCaption();
    }
}

void TTbxDockablePanelEx::SetOverlayColorOnBorderItems(bool overlay)
{
    Module().overlay = overlay;
    // Each panel has its own menu entry for this shared switch, so all of them are brought into
    // step.
    for (TTbxDockablePanelEx* p : Live()) {
        if (p->m_overlayAction)
            p->m_overlayAction->setChecked(overlay);
        p->RepaintCaption();
    }
}

void TTbxDockablePanelEx::SetCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    SetShowCaptionWhenDocked(visible);
    SetCaptionBarVisible(visible);
}

// The derived shade depends on m_active: luminance 160 when active, the paler 205 when not. For 0
// or clNone the last derived shade stays.
void TTbxDockablePanelEx::SetCaptionColor(TColor color)
{
    m_captionColor = color;
    if (color != 0 && color != clNone)
        m_derived = GlobalUtils::SetColorLuminance(color, m_active ? 160 : 205);
    RepaintCaption();
    update();
}

void TTbxDockablePanelEx::SetLabelColor(TColor color)
{
    QLabel* label = CaptionBar()->Label();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(p);
}

// Activating a panel switches off the active ones with the same m_groupIndex, so a group has one
// active panel at a time. Deactivating touches no other panel.
void TTbxDockablePanelEx::SetActive(bool active)
{
    // Runs on every call, even when the state does not change, so a click in the active panel is
    // reported too. An EZvError from the handler does not stop the switch.
    if (OnActivatePanel) {
        try {
            OnActivatePanel(this);
        } catch (const EZvError&) {
        }
    }
    if (active == m_active)
        return;
    m_active = active;
    const int scheme = GetCaptionColorScheme();
    if (scheme != 0 && active)
        SetLabelColor(clWindowText);
    // The colour is the same, but m_active has changed and the derived shade must follow it.
    SetCaptionColor(m_captionColor);
    if (!active)
        return;
    // The labels of the panels switched off are tinted from the colour of the newly active one,
    // with black standing in for clNone.
    const TColor base = m_captionColor == clNone ? clBlack : m_captionColor;
    for (TTbxDockablePanelEx* other : Live()) {
        if (other == this || other->m_groupIndex != m_groupIndex || !other->m_active)
            continue;
        // Set directly, since SetActive(false) would call OnActivatePanel for the panel being
        // left.
        other->m_active = false;
        if (scheme != 0)
            other->SetLabelColor(GlobalUtils::SetColorLuminance(base, 90));
        other->SetCaptionColor(other->m_captionColor);
        other->UpdateBorder();
    }
    UpdateBorder();
}

void TTbxDockablePanelEx::SetOnMaximize(std::function<void(TTbxDockablePanelEx* sender)> handler)
{
    m_onMaximize = std::move(handler);
    // The maximise button shows only while there is a handler for it; an empty function hides it
    // again.
    m_maxButton->setVisible(bool(m_onMaximize));
}

void TTbxDockablePanelEx::CaptionDblClick()
{
    // Never undocks: a double click means maximise, when the main window offers it.
    if (m_onMaximize)
        m_onMaximize(this);
}

// A missing file or entry counts as not always floating, and the supported docks are then left as
// they are.
void TTbxDockablePanelEx::LoadFloating(const TTntMemIniFile* ini, const QString& section)
{
    const bool always = ini && ini->ReadBool(section, QStringLiteral("ex.floating"), false);
    m_floatingAction->setChecked(always);
    if (always)
        SetSupportedDocks(dkNone);
}

void TTbxDockablePanelEx::SaveFloating(TTntMemIniFile* ini, const QString& section) const
{
    if (ini)
        ini->WriteBool(section, QStringLiteral("ex.floating"), m_floatingAction->isChecked());
}

bool TTbxDockablePanelEx::AlwaysFloating() const
{
    return m_floatingAction->isChecked();
}

// Switching off only lets the panel dock again; it does not dock it. Switching on floats it at
// once and then moves the window back if it lies outside the primary screen.
void TTbxDockablePanelEx::SetAlwaysFloating(bool always)
{
    m_floatingAction->setChecked(always);
    if (!always) {
        SetSupportedDocks(dkMultiDock);
        return;
    }
    SetSupportedDocks(dkNone);
    // Must come before SetFloating, while the panel still has its docked place and size to read. A
    // hidden or empty panel keeps its stored floating place.
    if (!Floating() && isVisible() && width() > 0 && height() > 0) {
        // A docked pane floats where the user sees it and at the size it has, not at the
        // floating place and size of a panel that never floated (the screen's corner).
        SetFloatingPosition(mapToGlobal(QPoint(0, 0)));
        SetFloatingSize(size());
    }
    SetFloating(true);
    TDockFloatingWindow* window = FloatingWindow();
    if (!window || !QGuiApplication::primaryScreen())
        return;
    // Keep the window's corner inside the primary work area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // In a work area of 1920 by 1040 at 0,0, a corner at 2000,-30 moves to 1870,0. Past the right
    // or bottom edge it is put 50 pixels inside.
    QPoint at = window->pos();
    if (at.x() < area.left())
        at.setX(area.left());
    if (at.y() < area.top())
        at.setY(area.top());
    if (at.y() > area.y() + area.height())
        at.setY(area.y() + area.height() - 50);
    if (at.x() > area.x() + area.width())
        at.setX(area.x() + area.width() - 50);
    SetFloatingPosition(at);
}

void TTbxDockablePanelEx::Retranslate()
{
    // An action's object name is its translation key. Unnamed actions keep their text, but their
    // submenus are still walked.
    std::function<void(QMenu*)> walk = [&walk](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (!a->objectName().isEmpty())
                a->setText(Translate(a->objectName().toLatin1()));
            if (a->menu())
                walk(a->menu());
        }
    };
    walk(m_options);
    m_optionsButton->setToolTip(Translate("rc_wctx_options"));
    m_maxButton->setToolTip(Translate("rc_wctx_maximize"));
}

void TTbxDockablePanelEx::BuildCaptionButtons()
{
    m_maxButton = new TCaptionButton(this, cbMaximize);
    m_maxButton->setObjectName(QStringLiteral("_max_restore_button_"));
    m_maxButton->setText(QStringLiteral("min/max"));
    m_maxButton->setToolTip(Translate("rc_wctx_maximize"));
    // Stays hidden until SetOnMaximize brings a handler.
    m_maxButton->hide();
    CaptionBar()->AddRightButton(m_maxButton);
    connect(m_maxButton, &QToolButton::clicked, this, [this] { CaptionDblClick(); });

    m_optionsButton = new TCaptionButton(this, cbOptions);
    m_optionsButton->setObjectName(QStringLiteral("_options_button_"));
    m_optionsButton->setToolTip(Translate("rc_wctx_options"));
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    CaptionBar()->AddLeftButton(m_optionsButton);

    // The close button keeps its place and its job, with the panel's drawing.
    CaptionBar()->SetCloseButton(new TCaptionButton(this, cbClose));
}

void TTbxDockablePanelEx::RepaintCaption()
{
    // The buttons draw by the panel's colour and active state, so they are repainted along with
    // the bar.
    CaptionBar()->update();
    for (QToolButton* b : CaptionBar()->findChildren<QToolButton*>())
        b->update();
}

// Paints the caption into an off-screen picture with the same routine as the screen, then looks at
// each pixel behind the text. On a gradient the label's ink is thus judged against its hardest
// spot, not an average.
QColor TTbxDockablePanelEx::CaptionBackgroundBehind(const QRect& area, const QColor& ink)
{
    const QColor plain = CaptionBar()->palette().color(QPalette::Button);
    const QSize size = CaptionBar()->size();
    // Before the first layout there is nothing to measure, so the plain button colour stands in.
    if (size.isEmpty() || area.isEmpty())
        return plain;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(plain);
    {
        // The painter has its own block because it must be finished before the picture's pixels
        // are read.
        QPainter p(&picture);
        PaintCaptionBackground(p, picture.rect());
    }
    // Of the colours behind the text, the one the ink stands out least against.
    const QRect r = area.intersected(picture.rect());
    QColor worst = plain;
    // Starts high so that the first pixel's contrast replaces it.
    double least = 99;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(picture.pixel(x, y));
            if (const double contrast = ReadableColor::ContrastRatio(ink, c); contrast < least) {
                least = contrast;
                worst = c;
            }
        }
    return worst;
}

void TTbxDockablePanelEx::PaintCaptionBackground(QPainter& painter, const QRect& rect)
{
    if (!m_captionVisible)
        return;
    const QPalette& pal = CaptionBar()->palette();
    // The look is gathered afresh for each paint, so a change of scheme, palette or activation
    // needs only a repaint.
    TCaptionLook look;
    look.scheme = GetCaptionColorScheme();
    look.active = m_active;
    look.derived = m_derived;
    look.face.body = FromQColor(pal.color(QPalette::Button));
    look.face.title = FromQColor(pal.color(QPalette::Window));
    PaintCaption(painter, rect, look, m_bitmaps,
                 [this](QPainter& p, const QRect& r) { CaptionBar()->PaintDefaultBackground(p, r); });
}

void TTbxDockablePanelEx::UpdateBorder()
{
    // Scheme 5 frames a docked panel; the frame needs room around the content.
    const bool framed = GetCaptionColorScheme() == 5 && CurrentDock() && !Floating();
    // The content moves in by 2 pixels to leave free the line that paintEvent draws; other
    // schemes, and floating panels, get no margin.
    const int m = framed ? 2 : 0;
    layout()->setContentsMargins(m, m, m, m);
    update();
}

void TTbxDockablePanelEx::paintEvent(QPaintEvent* e)
{
    TDockablePanel::paintEvent(e);
    if (GetCaptionColorScheme() != 5 || !CurrentDock() || Floating())
        return;
    QPainter p(this);
    p.setPen(m_active ? ToQColor(GlobalUtils::SetColorLuminance(m_captionColor, 100)) : QColor(Qt::white));
    p.drawRect(QRect(1, 1, width() - 2, height() - 2));
}

void TTbxDockablePanelEx::DockChanged()
{
    // Docking and floating decide whether there is a frame, so the margins are set anew at each
    // change.
    UpdateBorder();
    TDockablePanel::DockChanged();
}

void TTbxDockablePanelEx::keyPressEvent(QKeyEvent* e)
{
    // Reaches the panel only when no control inside it used the key.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && CloseOnEscape) {
        // Accepted in both cases below, so that Esc does not go on to the parents.
        e->accept();
        // Esc while a link's popup shows is meant for the popup, which has no keyboard
        // of its own: it goes, and the pane is not asked about.
        if (Ttips2* tip = Ttips2::Instance(); tip && tip->isVisible()) {
            tip->HideTip();
            return;
        }
        AskCloseOnEscape();
        return;
    }
    TDockablePanel::keyPressEvent(e);
}

// The close event is posted, not sent, so the panel closes only after the key press that led here
// has been dealt with.
void TTbxDockablePanelEx::AskCloseOnEscape()
{
    const QString text = u'\'' + Caption() + QStringLiteral("'\r") + Translate("rc_close_view_warn");
    // No is the default: a stray Enter after Esc must not close the pane.
    if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        QCoreApplication::postEvent(this, new QCloseEvent);
}

// PanelFor and the watcher's key handling recognise floating windows by this class; with another
// one, keys pressed there would not reach the main window.
TDockFloatingWindow* TTbxDockablePanelEx::CreateFloatingWindow()
{
    return new TTBXFloatingWindowParentEx(this, Owner());
}

TTBXFloatingWindowParentEx::TTBXFloatingWindowParentEx(TDockablePanel* panel, QWidget* owner)
    : TDockFloatingWindow(panel, owner)
{
    // The caption repaints when the program gains or loses the activation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] {
        if (Panel())
            Panel()->CaptionBar()->update();
    });
}

QRect TTBXFloatingWindowParentEx::ConstrainGeometry(const QRect& wanted) const
{
    const bool wholly = ReadConfigBool("keep.views.in.screen.limits", "general", false);
    // When views must stay wholly on screen, the screen under the cursor counts, so a window
    // dragged across can change screens. Otherwise it is the one nearest the window's corner.
    // Without a screen the wanted place is kept.
    QScreen* screen = ScreenNearest(wholly ? QCursor::pos() : wanted.topLeft());
    return screen ? KeepInWorkArea(wanted, screen->availableGeometry(), wholly) : wanted;
}

// The size never changes, only the place. Take a 400 by 300 window and a work area of 1920 by 1040
// at 0,0: wanted at 1800,900 it moves to 1520,740 when wholly is set, and stays where it is
// otherwise.
QRect TTBXFloatingWindowParentEx::KeepInWorkArea(const QRect& wanted, const QRect& r, bool wholly)
{
    int x = wanted.x(), y = wanted.y();
    const int cx = wanted.width(), cy = wanted.height();
    const int right = r.x() + r.width(), bottom = r.y() + r.height();
    if (wholly) {
        if (x + cx > right)
            x = right - cx;
        if (y + cy > bottom)
            y = bottom - cy;
        // Left and top are tested last, so a window larger than the work area keeps its upper left
        // corner in view.
        if (x < r.x())
            x = r.x();
        if (y < r.y())
            y = r.y();
    } else {
        // Here 20 pixels must stay in reach on each side: with the same window, x 2000 becomes
        // 1900 and x -500 becomes -380.
        if (x > right - 20)
            x = right - 20;
        if (y > bottom - 20)
            y = bottom - 20;
        if (x + cx < r.x() + 20)
            x = r.x() + 20 - cx;
        if (y + cy < r.y() + 20)
            y = r.y() + 20 - cy;
    }
    return QRect(x, y, cx, cy);
}
