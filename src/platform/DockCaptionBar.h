#pragma once
// The caption bar of a dockable panel: buttons at the left, the panel's caption (cut
// with an ellipsis when long), buttons at the right ending with the close button.
// Dragging it moves the panel, a double click is the panel's to answer.
#include <QLabel>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QToolButton;
class TDockablePanel;

// A one-line label that cuts its text at the end with an ellipsis instead of growing.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;
    // The colour the text is drawn in, given the palette's; unset draws the palette's.
    // The caption's owner paints the background and knows what stays readable on it.
    std::function<QColor(const QColor& ink)> InkFor;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TDockCaptionBar : public QWidget {
    Q_OBJECT
public:
    explicit TDockCaptionBar(TDockablePanel* panel);

    TDockablePanel* Panel() const { return m_panel; }
    TElidedLabel* Label() const { return m_label; }
    QToolButton* CloseButton() const { return m_close; }
    // A button at the far left, before every other item.
    void AddLeftButton(QToolButton* button);
    // A button among the right-hand buttons, just before the close button.
    void AddRightButton(QToolButton* button);
    // Puts another close button in the close button's place (the old one goes).
    void SetCloseButton(QToolButton* button);

    // Paints the bar's background in place of the default face when set.
    std::function<void(QPainter& painter, const QRect& rect)> PaintBackground;
    // The default face: the style's button colour.
    void PaintDefaultBackground(QPainter& painter, const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TDockablePanel* m_panel;
    QHBoxLayout* m_layout;
    TElidedLabel* m_label;
    QToolButton* m_close;
    QMetaObject::Connection m_closeConnection;
};
