#include "TUrlRecorder.h"
#include <QDesktopServices>

namespace {
constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "javascript", "ftp", "c"};
}

TUrlRecorder::TUrlRecorder()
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
    opened.append(url);
}
