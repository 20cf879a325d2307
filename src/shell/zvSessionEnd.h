#pragma once
// The end of the session from outside the program: SIGTERM (what a logout or shutdown
// sends), SIGHUP (the terminal went away), SIGINT (Ctrl+C in the terminal), and the
// desktop session manager asking the program to save its data before the session ends.
// None of them may cost a setting or a typed text: each one runs the program's own close,
// in the event loop. The session manager's request to save its state (also sent at
// checkpoints, with the session going on) saves without closing. A signal handler may do
// next to nothing, so it only writes a byte into a pipe; the loop reads it there.
#include <QObject>
#include <functional>

class QSocketNotifier;
class TMainReaderForm;

class TSessionEndWatcher final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; the ones found before come back when the watcher goes (one
    // watcher at a time). endSession closes the program without asking anybody; saveNow
    // saves what the close would save and keeps the program running.
    TSessionEndWatcher(std::function<void()> endSession, std::function<void()> saveNow, QObject* parent = nullptr);
    ~TSessionEndWatcher() override;
    TSessionEndWatcher(const TSessionEndWatcher&) = delete;
    TSessionEndWatcher& operator=(const TSessionEndWatcher&) = delete;

private:
    static const int Signals[3];

    void SignalArrived();
    void Run(const std::function<void()>& step);

    std::function<void()> m_endSession;
    std::function<void()> m_saveNow;
    QSocketNotifier* m_notifier = nullptr;
    int m_fds[2] = {-1, -1};
    bool m_ending = false;
};

// The session ends with nobody to ask: every study pane's typed text is saved, or kept in
// its recovery file when the save fails; then the window closes as the user's close does,
// settings included, and the program ends.
void EndSessionOf(TMainReaderForm& main);
// The session manager asks for the program's state while the session goes on: the typed
// text is saved (or kept for recovery) and the settings written; the program runs on.
void SaveSessionStateOf(TMainReaderForm& main);
// Texts typed in a run that ended before they were saved: each is offered back into its
// topic in a study pane, where the user saves it as anything typed.
void OfferRecoveredTexts(TMainReaderForm& main);
