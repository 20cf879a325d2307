#pragma once
// Opening a text the user clicked as an outside link. Such texts come from module
// information, language files and other outside input, so only web pages (http, https)
// and mail addresses (mailto) are handed to the desktop; a text that begins with "www."
// and names no scheme is taken as a web page. A local file, a share, a script or another
// scheme handler is never started.
//
// The rich-text windows that show such texts (the About box, the donation notice, the
// information viewer) open links from any clicked item whose tag, or text, holds an
// address; InstallItemLinks gives a reader that behaviour.
#include <QByteArray>
#include <QString>

class RvReader;

// Opens the text as an outside link; false (and nothing started) for anything but an
// http, https or mailto address ("www..." counts as http).
bool OpenExternalLink(const QString& text);

// How a clicked item's text is read as an address.
struct TItemLinkRule {
    // "scheme://..." only; otherwise "scheme:..." is enough (mail addresses).
    bool SlashesRequired = true;
    // A hyperlink-styled item whose text holds no address stands for its own text.
    bool HyperlinkText = true;
    // Taken at the mouse press (else at the release of a click).
    bool OnPress = false;
};

// The address a clicked item stands for: its tag (UTF-8), or its text when the tag is
// empty; the first piece that reads as "scheme:" (up to 10 letters or digits) or "www",
// to its end, trimmed. Without one, a hyperlink-styled item gives its own trimmed text
// when the rule says so; otherwise the result is empty.
QString ItemLinkTarget(const QByteArray& tag, const QString& text, bool hyperlinkStyle, const TItemLinkRule& rule);

// The reader opens the address of an item the user clicks (through OpenExternalLink).
// Installed once per reader; a later call changes the rule.
void InstallItemLinks(RvReader& view, const TItemLinkRule& rule);
