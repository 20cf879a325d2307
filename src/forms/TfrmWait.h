#pragma once
// "Work in progress": the small window long operations on module files show while they
// run, with one centred line of text. The work runs on the GUI thread, so the window does
// not wait for the event loop: every new text is painted at once, and a caller that goes
// on for long between texts calls Pulse() to keep the window drawn. While shown it stays
// in front of its owner (it raises itself again when another window takes the focus).
//
// TWaitScope bundles what such an operation shows: the window with its text, the
// hourglass and the main window's status text, all restored when the scope ends, also
// when the work throws.
#include <QDialog>
#include <QString>

class QLabel;

class TfrmWait : public QDialog {
    Q_OBJECT
public:
    // The one window of the run, made on first use; owner is the window it centres on.
    static TfrmWait* EnsureCreated(QWidget* owner = nullptr);
    static TfrmWait* Instance();
    static void FreeInstance();

    // Shows the window with the text (centred on the owner) and paints it before returning.
    void ShowText(const QString& text);
    // A new text while shown: painted at once.
    void SetText(const QString& text);
    QString Text() const;
    // Paints pending changes now and lets queued paints of other windows run, without
    // taking user input (the work's own dialog stays as it is).
    void Pulse();
    // Hides the window and puts the default text back.
    void HideWait();
    // How often the text line was painted (the window proves it kept drawing).
    int PaintCount() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    explicit TfrmWait(QWidget* owner);
    void CentreOnOwner();
    QLabel* lblWait = nullptr;
};

// The wait window with a text, the hourglass and the status text for one long operation;
// the window hides, the cursor and the status come back when the scope ends.
class TWaitScope {
public:
    TWaitScope(QWidget* owner, const QString& text);
    ~TWaitScope();
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;
    // A new status text (one per step of the work); the window is painted again.
    void Step(const QString& status);
    // A new line in the window.
    void SetText(const QString& text);

private:
    TfrmWait* m_wait = nullptr;
};
