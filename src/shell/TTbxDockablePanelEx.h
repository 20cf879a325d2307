#pragma once
// The dockable panel that hosts every pane of the main window. Beyond docking and
// floating it has:
// - an active state, exclusive within a group of panels (GroupIndex), that follows
//   the user's focus and clicks anywhere inside the pane;
// - a caption with a colour of its own, five caption colour schemes for the whole
//   program, a faded look for inactive panels and caption buttons in a title colour;
// - an options button at the left of the caption with the window menu: maximise,
//   "Dock to" with a live preview of the drop place, "Always floating", the caption
//   colour scheme, title colours on the caption buttons, and keeping floating
//   windows on the screen;
// - one maximise event for a caption double click, the maximise/restore button and
//   the menu's maximise command;
// - closing with Esc after a question.
// The program-wide settings (caption.color.scheme3, minmaxbuttons,
// overlay.color.on.border.icons in `general`) are read by InitModule and written back
// by the main window at shutdown.
#include <QPointer>
#include <functional>
#include "DockFloatingWindow.h"
#include "DockPanel.h"
#include "zvCaptionPaint.h"
#include "zvColor.h"

class QActionGroup;
class QMenu;
class QAction;
class QToolButton;
class TTntMemIniFile;

class TTbxDockablePanelEx : public TDockablePanel {
    Q_OBJECT
public:
    explicit TTbxDockablePanelEx(QWidget* owner);
    ~TTbxDockablePanelEx() override;

    // Every live panel, in creation order.
    static QList<TTbxDockablePanelEx*> Panels();

    // Reads the program-wide caption settings from the settings (defaults without
    // them); runs by itself before the first panel is made.
    static void InitModule();
    static void LoadModuleSettings(const TTntMemIniFile* ini);
    static uint8_t GetCaptionColorScheme();
    static bool GetShowMinMaxButtons();
    static bool GetOverlayColorOnBorderItems();
    // Makes s the scheme of every panel and repaints their captions.
    static void ApplyCaptionColorScheme(int scheme);
    static void SetOverlayColorOnBorderItems(bool overlay);

    bool CaptionVisible() const { return m_captionVisible; }
    // Shows or hides the caption, also while docked.
    void SetCaptionVisible(bool visible);
    TColor CaptionColor() const { return m_captionColor; }
    // Recomputes the derived caption colour (luminance 160 active, 205 inactive) unless
    // the colour is black or clNone, and repaints.
    void SetCaptionColor(TColor color);
    TColor CaptionColor2() const { return m_captionColor2; }
    void SetCaptionColor2(TColor color) { m_captionColor2 = color; }
    TColor DerivedCaptionColor() const { return m_derived; }
    TDockCaptionBar* CaptionToolbar() const { return CaptionBar(); }
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    // Storing the title colour does not repaint.
    TTitleColor TitleColor() const { return m_titleColor; }
    void SetTitleColor(TTitleColor color) { m_titleColor = color; }

    bool Active() const { return m_active; }
    // Raises OnActivatePanel on every call; activating deactivates the other panels
    // of the group (without raising their event).
    void SetActive(bool active);
    std::function<void(TTbxDockablePanelEx* sender)> OnActivatePanel;

    // The maximise handler; the maximise/restore button shows only while one is set.
    void SetOnMaximize(std::function<void(TTbxDockablePanelEx* sender)> handler);
    bool HasMaximizeHandler() const { return bool(m_onMaximize); }
    // Set by the main window while the panel fills the middle area.
    bool Maximized = false;
    bool CloseOnEscape = true;

    // "Always floating" (key ex.floating of the section).
    bool AlwaysFloating() const;
    void SetAlwaysFloating(bool always);
    void LoadFloating(const TTntMemIniFile* ini, const QString& section);
    void SaveFloating(TTntMemIniFile* ini, const QString& section) const;

    // Gives the window menu and the caption buttons the current language's texts.
    void Retranslate();

    QToolButton* OptionsButton() const { return m_optionsButton; }
    QToolButton* MaxRestoreButton() const { return m_maxButton; }
    QMenu* OptionsMenu() const { return m_options; }
    // Refreshes the window menu as its opening does.
    void RefreshOptionsMenu();
    // Builds the "Dock to" submenu afresh.
    void BuildDockToMenu();
    // Docks the panel at place cell of the dock area of that kind (as a click on the
    // "Dock to" cell does).
    void DockToCell(int kind, int cell);
    const CaptionPaint::TCaptionBitmapCache& CaptionBitmaps() const { return m_bitmaps; }

    void CaptionDblClick() override;

protected:
    TDockFloatingWindow* CreateFloatingWindow() override;
    void DockChanged() override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class TCaptionButton;
    void BuildCaptionButtons();
    void BuildOptionsMenu();
    QMenu* BuildCaptionColorMenu();
    void PaintCaptionBackground(QPainter& painter, const QRect& rect);
    // The colour of the caption's background over an area of the caption bar that the
    // ink stands out least against.
    QColor CaptionBackgroundBehind(const QRect& area, const QColor& ink);
    void RepaintCaption();
    void UpdateBorder();
    void SetLabelColor(TColor color);
    void AskCloseOnEscape();

    bool m_captionVisible = true;
    TColor m_captionColor = clNone;
    TColor m_captionColor2 = clNone;
    TColor m_derived = clBlack;
    int m_groupIndex = 0;
    TTitleColor m_titleColor = tcNone;
    bool m_active = false;
    std::function<void(TTbxDockablePanelEx*)> m_onMaximize;
    CaptionPaint::TCaptionBitmapCache m_bitmaps;
    QToolButton* m_optionsButton = nullptr;
    QToolButton* m_maxButton = nullptr;
    QMenu* m_options = nullptr;
    QMenu* m_dockTo = nullptr;
    QMenu* m_captionColorMenu = nullptr;
    QAction* m_maximizeAction = nullptr;
    QAction* m_floatingAction = nullptr;
    QAction* m_overlayAction = nullptr;
    QAction* m_screenLimitsAction = nullptr;
    QActionGroup* m_schemes = nullptr;
    QAction* m_clickedScheme = nullptr;
};

// The window a panel floats in: keys pressed in it reach the main window's key
// handler first (IMainWindowKeys of the run), and it stays on the screen: wholly inside the work area of the
// cursor's monitor when `keep.views.in.screen.limits` is on, else with at least 20
// pixels on the monitor nearest its corner.
class TTBXFloatingWindowParentEx : public TDockFloatingWindow {
    Q_OBJECT
public:
    TTBXFloatingWindowParentEx(TDockablePanel* panel, QWidget* owner);
    QRect ConstrainGeometry(const QRect& wanted) const override;

    // The rule on its own: where a window wanted at these bounds may stand, given the
    // work area of the monitor that counts (see above).
    static QRect KeepInWorkArea(const QRect& wanted, const QRect& workArea, bool wholly);
};
