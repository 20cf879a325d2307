#pragma once
// A label that draws itself as a check box: the base of the reading plan's session
// check boxes. A click inverts Checked and then runs OnClick; setting Checked to a
// different value acts as a click (so OnClick fires for it too). Hot and Pushed
// follow the mouse and give the glyph its look. DrawLabelCheckBox paints the same look
// into any painter (printing).
#include <functional>
#include <QLabel>

class TLabelCheckBox : public QLabel {
    Q_OBJECT
public:
    explicit TLabelCheckBox(QWidget* owner = nullptr);

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Hot = false;     // the mouse is over the control
    bool Pushed = false;  // the left button is down on it
    std::function<void()> OnClick;

    virtual void Click();
    // The caption's rectangle with its left side moved past the glyph.
    QRect DoDrawTextRect(const QRect& r) const { return r.adjusted(16, 0, 0, 0); }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool FChecked = false;
};

// The glyph in the 16-pixel strip at the rectangle's left edge (full height), then the
// caption in the control's font and colour on one line, vertically centred.
void DrawLabelCheckBox(const TLabelCheckBox& control, QPainter& canvas, const QRect& rect);
// The check-box glyph alone.
void DrawCheckGlyph(const QWidget& style, QPainter& canvas, const QRect& square, bool checked, bool hot, bool pushed,
                    bool enabled);
