#pragma once
// The one way the program hands an address to the desktop. Links reach it from module
// text, layouts, the clipboard and the web: outside input. Only web pages (http, https)
// and mail addresses (mailto) are opened; a local file, a network share, a script or a
// custom scheme handler is never started from such text.
#include <QString>
#include <QUrl>

namespace SafeOpener {

// Whether the address is one the desktop may open: http or https with a host, or mailto
// with a recipient and no header fields but to, cc, bcc, subject and body.
bool IsOpenable(const QUrl& url);
// Opens an allowed address with the desktop's handler (QDesktopServices, where tests
// put a recorder of their own); false (and nothing started) for every other text.
bool OpenExternal(const QString& address);

} // namespace SafeOpener
