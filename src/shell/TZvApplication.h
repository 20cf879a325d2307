#pragma once
// The application object. Exceptions never cross Qt's event dispatch: one escaping an
// event handler is caught here and handed to OnException (the main window's report),
// and the event loop goes on.
#include <QApplication>
#include <functional>

class TZvApplication : public QApplication {
    Q_OBJECT
public:
    TZvApplication(int& argc, char** argv);
    ~TZvApplication() override;

    static TZvApplication* Instance();

    bool notify(QObject* receiver, QEvent* event) override;
    // Runs one delivery; an exception it raises is handed to report as text (never
    // passed on) and the delivery counts as not handled.
    static bool DeliverGuarded(const std::function<bool()>& deliver,
                               const std::function<void(const QString& message)>& report);

    // Receives the text of every exception caught in the event dispatch.
    std::function<void(const QString& message)> OnException;
    // Tooltips show only while this is set (general/show.hints).
    bool ShowHints = true;
    // How many exceptions were caught (the report itself may choose to stay silent).
    int CaughtExceptions() const { return m_caught; }

private:
    void Report(const QString& message);
    int m_caught = 0;
};

// The program prefers the X11 platform: the popup window, floating panels and drop-downs
// place top-level windows themselves, which a Wayland compositor does not allow. Sets
// QT_QPA_PLATFORM=xcb when it is unset and an X display exists; before the application
// object is made.
void PreferXcbPlatform();
// The text of an exception for a report (the program's own message for its errors).
QString ExceptionText(const std::exception& e);
