#pragma once
// The row of tabs inside a pane's tab bar (the Bible pane's volumes, the study pane's
// modules). It lays its tab buttons out itself because a plain toolbar can neither keep
// chosen tabs visible when space runs out nor wrap its items onto further rows.
//
// Single row: what fits is shown in bar order and the rest goes behind a chevron. When
// tabs must be hidden, those of the lowest priority go first, the rightmost of equal
// priority before the others. Multiline: every tab is shown and the rows wrap.
//
// A tab whose action has a menu is a group: its button opens the menu at once, and the
// menu holds the group's tabs. A pane that marks its tabs installs PaintHook; the button
// then paints its panel, calls the hook (Background: behind the caption), paints the
// caption and calls the hook again (Foreground: over everything).
#include <functional>
#include <vector>
#include <QToolButton>
#include <QWidget>

class QAction;
class QFrame;
class QPainter;
class TVolumeTabBar;

enum class TTabPaintStage { Background, Foreground };
using TTabPaintHook = std::function<void(QPainter& painter, const QToolButton& button, QAction* tab, TTabPaintStage stage)>;

// A tab button that draws a one-pixel separator at its right edge.
class TTabButton : public QToolButton {
    Q_OBJECT
public:
    explicit TTabButton(TVolumeTabBar* bar);
    static QColor SeparatorColor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TVolumeTabBar* m_bar;
};

class TVolumeTabBar : public QWidget {
    Q_OBJECT
public:
    explicit TVolumeTabBar(QWidget* parent = nullptr);

    // Replaces the tabs; one button per action, in this order.
    void SetTabs(const std::vector<QAction*>& tabs);
    QToolButton* ButtonFor(const QAction* tab) const;
    // Higher numbers stay visible longer; unset means every tab is equal.
    std::function<int(const QAction*)> Priority;
    // Extra painting of every tab button (marks, glows); unset paints plain tabs.
    TTabPaintHook PaintHook;

    void SetMultiline(bool on);
    bool Multiline() const { return m_multiline; }
    // Whether the chevron list shows its tabs one below the other.
    void SetVerticalPopup(bool on) { m_verticalPopup = on; }
    bool VerticalPopup() const { return m_verticalPopup; }
    void SetShowIcons(bool on);
    bool ShowIcons() const { return m_showIcons; }

    // Lays the tabs out again (after a click or a change of priorities).
    void Relayout();
    std::vector<QAction*> HiddenTabs() const;
    int RowCount() const { return m_rows; }
    QToolButton* Chevron() const { return m_chevron; }
    // Builds and opens the list of hidden tabs under the chevron; answers it.
    QFrame* OpenChevronList();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int RowHeight() const;
    void LayoutSingleRow();
    void LayoutRows();
    std::vector<bool> FittingTabs(int width) const;

    std::vector<QAction*> m_tabs;
    std::vector<QToolButton*> m_buttons;
    QToolButton* m_chevron = nullptr;
    QFrame* m_popup = nullptr;
    bool m_multiline = false;
    bool m_verticalPopup = true;
    bool m_showIcons = true;
    int m_rows = 1;
};
