/*
 * Makes itself Qt's handler for a fixed list of schemes while it lives, so
 * QDesktopServices::openUrl calls Open for them instead of another program.
 */
#include "TUrlRecorder.h"
#include <QDesktopServices>

namespace {
constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "javascript", "ftp", "c"};
}

TUrlRecorder::TUrlRecorder(std::function<void(const QUrl& url)> onOpen) : m_onOpen(std::move(onOpen))
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

TUrlRecorder::~TUrlRecorder()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TUrlRecorder::Open(const QUrl& url)
{
    // Recorded first, so the callback already finds the address in the list.
    opened.append(url);
    if (m_onOpen)
        m_onOpen(url);
}
