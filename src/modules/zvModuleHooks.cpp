#include "zvModuleHooks.h"

#include <QCoreApplication>
#include "zvMessageBox.h"

namespace ModuleHooks {

std::function<void(const QString&, TIcon)> ShowMessage;
std::function<bool(const QString&)> AskYesNo;
std::function<QString(const QString&)> BrowseForFolder;
std::function<void(const QString&)> SetStartupStatus;
std::function<void(int)> StepStartupProgress;
std::function<void()> ProcessEvents;
std::function<void()> TerminateApplication;

void ResetDefaults()
{
    ShowMessage = [](const QString& text, TIcon icon) {
        const uint32_t flags = icon == TIcon::Error     ? MB_ICONERROR
                               : icon == TIcon::Warning ? MB_ICONWARNING
                                                        : MB_ICONINFORMATION;
        AppMessageBox(text, MB_OK | flags);
    };
    AskYesNo = [](const QString& text) { return AppMessageBox(text, MB_YESNO | MB_ICONINFORMATION) == IDYES; };
    BrowseForFolder = [](const QString&) { return QString(); };
    SetStartupStatus = [](const QString& text) { Utils::ShowStatus(text); };
    StepStartupProgress = [](int) {};
    ProcessEvents = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    };
    TerminateApplication = [] {
        if (QCoreApplication::instance())
            QCoreApplication::exit(1);
    };
}

QString FormatMessage(const QString& pattern, const QStringList& args, bool* ok)
{
    QString out;
    qsizetype next = 0;
    auto fail = [&] {
        if (ok)
            *ok = false;
        return QString();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            out += pattern[i];
            continue;
        }
        if (++i >= pattern.size())
            return fail();
        if (pattern[i] == u'%') {
            out += u'%';
            continue;
        }
        qsizetype index = next;
        if (pattern[i].isDigit()) {
            qsizetype j = i;
            while (j < pattern.size() && pattern[j].isDigit())
                ++j;
            if (j + 1 >= pattern.size() || pattern[j] != u':')
                return fail();
            index = pattern.mid(i, j - i).toInt();
            i = j + 1;
        }
        if (pattern[i] != u's' && pattern[i] != u'S')
            return fail();
        if (index >= args.size())
            return fail();
        out += args[index];
        next = index + 1;
    }
    if (ok)
        *ok = true;
    return out;
}

namespace {
const bool g_defaults = (ResetDefaults(), true);
}

} // namespace ModuleHooks
