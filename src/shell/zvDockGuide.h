#pragma once
// Small window classes other windows build on: the translucent dock guide laid over a
// screen rectangle, the main window's own title bar, and the size grip of resizable
// dialogs.
#include <QSizeGrip>
#include <QWidget>
#include "DockTitleBar.h"
#include "zvColor.h"

class QLabel;

// Lets the text of a label glow sky blue at its bottom right, as captions over the
// dock guide and in the "Dock to" menu do.
void SetSkyBlueGlow(QWidget* label);

// One shared, translucent, borderless overlay with rounded corners that shows where a
// pane would go, which pane a command means, or that an area is busy (with a short
// centred message). It never takes the focus or the mouse, and lives until the
// program ends.
class TfrmDockGuide : public QWidget {
    Q_OBJECT
public:
    // The overlay, created on first use.
    static TfrmDockGuide* EnsureCreated();
    // The overlay when it was ever created, else null.
    static TfrmDockGuide* Instance();
    // Hides the overlay without activating anything; nothing when it was never made.
    static void HideGuide();

    // Lays the overlay over the screen rectangle and shows it on top, inactive.
    void ShowAt(const QRect& screenRect);
    // Colour back to the active-caption colour, no message, alpha 100. Callers that use
    // the overlay as a busy notice set their own alpha, colour and message first.
    void ResetAppearance();

    // Opacity on the 0..255 scale.
    int AlphaValue() const { return m_alpha; }
    void SetAlphaValue(int alpha);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The centred message label.
    QLabel* Msg() const { return m_msg; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TfrmDockGuide();
    void FormPaint();

    QLabel* m_msg;
    int m_alpha = 100;
    TColor m_color = clActiveCaption;
};

// The main window's own title bar (component spTB).
class TSpTbxTitleBarEx : public TTitleBar {
    Q_OBJECT
public:
    using TTitleBar::TTitleBar;
};

// A size grip that stays in the bottom-right corner of its parent while the parent
// changes size (anchored right and bottom), behind the parent's other controls.
class TSizeGrip : public QSizeGrip {
    Q_OBJECT
public:
    // Raises EZvError without a parent: a grip has no corner to sit in.
    explicit TSizeGrip(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PlaceInCorner();
};
