#pragma once
// HTML to RTF: notes of the older personal data store are HTML fragments, while the
// modules keep rich text as RTF. The HTML is loaded into a hidden document through the
// rich-text layer's HTML import (pictures from "data:" addresses only, never files or
// the network) and the document is written as RTF; links keep their targets as
// HYPERLINK fields, and web addresses in plain text become links too.
// The hidden document needs no window, so no parent form is involved.
#include <QByteArray>
#include "RvDocument.h"

class THtml2RtfConverter {
public:
    THtml2RtfConverter();

    // UTF-8 HTML in, an RTF document out (an empty HTML gives the RTF of an empty
    // document). Each call replaces the hidden document.
    QByteArray Convert(const QByteArray& html);

    // The hidden document of the last conversion.
    const RvDocument& View() const { return m_view; }

private:
    RvDocument m_view;
    QByteArray m_stream;
};

// Turns web addresses (http://, https://, ftp://, mailto:, www.) inside text items
// that are no links into link items tagged with the address.
void MakeAutoHyperlinks(RvDocument& doc);
