#include "TZvApplication.h"
#include "zvErrors.h"

TZvApplication::TZvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TZvApplication::~TZvApplication() = default;

TZvApplication* TZvApplication::Instance()
{
    return qobject_cast<TZvApplication*>(QCoreApplication::instance());
}

bool TZvApplication::notify(QObject* receiver, QEvent* event)
{
    if (!ShowHints && event->type() == QEvent::ToolTip)
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Report(ExceptionText(e));
    } catch (...) {
        Report(QStringLiteral("Unknown exception"));
    }
    return false;
}

void TZvApplication::Report(const QString& message)
{
    ++m_caught;
    try {
        if (OnException)
            OnException(message);
    } catch (...) {
        // A failing report must not end the event loop either.
    }
}

QString ExceptionText(const std::exception& e)
{
    if (const auto* zv = dynamic_cast<const EZvError*>(&e))
        return zv->Message();
    return QString::fromLocal8Bit(e.what());
}

void PreferXcbPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
