/*
 * Holds three replaceable callbacks behind one mutex and passes texts, questions and status lines
 * to whichever is installed. A call copies its callback under the lock and runs the copy after the
 * lock is released. With no hook set, fixed answers are returned, so callers need no check of
 * their own.
 */
#include "TModuleServices.h"
#include <mutex>

namespace ModuleServices {
namespace {

// Hooks are installed on the GUI thread at start-up, but module look-ups on the marking
// worker may format error texts at the same time; a mutex keeps the swap safe.
std::mutex g_mutex;
TTranslateHook g_translate;
TMessageHook g_message;
TStatusHook g_status;

// Returns a copy so that the hook runs unlocked. std::mutex is not recursive: a hook that called
// back into this namespace under the lock would deadlock.
template <typename T>
T Get(const T& hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return hook;
}

} // namespace

void SetTranslateHook(TTranslateHook hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_translate = std::move(hook);
}

void SetMessageHook(TMessageHook hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_message = std::move(hook);
}

void SetStatusHook(TStatusHook hook)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_status = std::move(hook);
}

QString Translate(const QByteArray& key)
{
    const TTranslateHook hook = Get(g_translate);
    return hook ? hook(key) : QStringLiteral("...");
}

bool ShowMessage(const QString& text, TModuleMessage kind)
{
    const TMessageHook hook = Get(g_message);
    return hook ? hook(text, kind) : false;
}

void ShowStatus(const QString& text)
{
    if (const TStatusHook hook = Get(g_status))
        hook(text);
}

void ClearStatus()
{
    ShowStatus(QString());
}

QString FormatText(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out.append(c);
            continue;
        }
        const QChar spec = pattern[i + 1];
        if (spec == u'%') {
            out.append(u'%');
            // "%s: %d%%" with "A" and "50" gives "A: 50%". Arguments are not scanned again, so a
            // percent sign inside one stays as it is.
            ++i;
        } else if ((spec == u's' || spec == u'd') && next < args.size()) {
            out.append(args[next++]);
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

QString TranslateFormat(const QByteArray& key, const QStringList& args)
{
    return FormatText(Translate(key), args);
}

QString EscapeAmpersands(const QString& text)
{
    QString s = text;
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace ModuleServices
