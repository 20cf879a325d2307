#pragma once
// A borderless drop-down window that opens next to a control, by default without taking
// the focus from its owner form; a drop-down the user types into takes it (TakeFocus)
// and gives it back on closing. It closes when the user presses Escape in it, when the owner
// moves, hides or closes, when the application is deactivated and, unless told
// otherwise, when the drop-down itself is deactivated; it reports each closing once.
// The base of the program's drop-down forms.
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class TPopupForm : public QWidget {
    Q_OBJECT
public:
    explicit TPopupForm(QWidget* parent = nullptr);
    ~TPopupForm() override;

    // Raised once per showing at the end of closing, with the form as sender.
    std::function<void(TPopupForm* sender)> OnClose;
    // Close when the drop-down window itself loses activation (on by default).
    bool CloseOnDeactivate = true;
    // Stay above other windows while showing.
    bool Topmost = false;
    // Become the active window when shown, so that keys (Escape included) go to the
    // drop-down and never to the form under it; the owner's window is activated again on
    // closing.
    bool TakeFocus = false;

    // Shows the drop-down at screen point (x, y) with the given size for the owner form;
    // the left edge is moved to keep the drop-down on the owner's monitor.
    void Popup(QWidget* owner, int x, int y, int width, int height);
    // Changes the height of the showing drop-down.
    void SetPopupHeight(int height);
    // Starts the closing when the drop-down shows; the closing itself runs from the
    // event loop, never inside the event that asked for it.
    void ClosePopup();
    bool IsPopupShowing() const { return isVisible(); }

    // The left edge for a drop-down of that width wanted at x, given the work area of
    // the monitor nearest to the point.
    static int PopupLeft(int x, int width, const QRect& workArea);

protected:
    // Called at the end of closing; raises OnClose once per showing. Descendants call
    // this first.
    virtual void DoPopupClosed();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FinishClosing();
    void Unhook();
    void OnApplicationStateChanged(Qt::ApplicationState state);

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_ownerFocus;
    bool m_closed = true;
    bool m_closePending = false;
    QMetaObject::Connection m_appState;
};
