#include "zvMessageBox.h"
#include "IMainForm.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvMessages.h"

namespace {
QObject* CurrentMainForm()
{
    IMainForm* main = FindService<IMainForm>();
    return main ? main->Window() : nullptr;
}
}

int ShowMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner)
{
    IMessageBox* box = FindService<IMessageBox>();
    if (!box) {
        qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
        return MessageBoxTypes::DefaultButtonId(type);
    }
    // A box without owner belongs to the main window.
    return box->Show(TMessageBoxRequest{text, caption, type, owner ? owner : CurrentMainForm()});
}

int AppMessageBox(const QString& text, uint32_t type, QObject* owner)
{
    // Lines are wrapped by the box itself on this system, so the text goes as given.
    return ShowMessageBox(text, Translate("rc_app_message_title"), type, owner);
}

QObject* MainForm()
{
    return CurrentMainForm();
}

namespace Utils {

void ShowStatus(const QString& text)
{
    QObject* form = CurrentMainForm();
    if (!form)
        return;
    // The text must outlive the call only, exactly as long as a sent message waits.
    const QByteArray utf8 = text.toUtf8();
    ZvSendMessage(form, ZvMessages::WM_ZV_STATUS, 1, reinterpret_cast<qintptr>(utf8.constData()));
}

void ClearStatus()
{
    if (QObject* form = CurrentMainForm())
        QCoreApplication::postEvent(form, new TZvMessageEvent(ZvMessages::WM_ZV_STATUS, 0, 0));
}

}
