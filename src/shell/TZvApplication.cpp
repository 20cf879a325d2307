/*
 * Wraps Qt's event delivery so that an exception from a handler becomes a counted text report, and
 * picks the display platform before start-up.
 */
#include "TZvApplication.h"
#include "zvErrors.h"

TZvApplication::TZvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TZvApplication::~TZvApplication() = default;

// Null before the application object exists or when it is of another class.
TZvApplication* TZvApplication::Instance()
{
    return qobject_cast<TZvApplication*>(QCoreApplication::instance());
}

bool TZvApplication::notify(QObject* receiver, QEvent* event)
{
    // Returning true marks the tooltip event as handled, so no widget gets to show it.
    if (!ShowHints && event->type() == QEvent::ToolTip)
        return true;
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); },
                          [this](const QString& message) { Report(message); });
}

bool TZvApplication::DeliverGuarded(const std::function<bool()>& deliver,
                                    const std::function<void(const QString&)>& report)
{
    QString message;
    try {
        return deliver();
    } catch (const std::exception& e) {
        message = ExceptionText(e);
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        if (report)
            report(message);
    } catch (...) {
        // A failing report must not end the event loop either.
    }
    return false;
}

void TZvApplication::Report(const QString& message)
{
    // Counted even when no OnException handler is set.
    ++m_caught;
    if (OnException)
        OnException(message);
}

QString ExceptionText(const std::exception& e)
{
    // The program's own errors carry a QString; other texts are decoded from the local 8-bit
    // encoding.
    if (const auto* zv = dynamic_cast<const EZvError*>(&e))
        return zv->Message();
    return QString::fromLocal8Bit(e.what());
}

void PreferXcbPlatform()
{
    // A platform already chosen in the environment wins; an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
