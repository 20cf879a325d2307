#pragma once
// Module markup: running text with tags in angle brackets (<WG3588>, <RF>...<Rf>,
// <TS>...<Ts>). The tag walker cuts it into plain runs and tags and lets a callback decide
// about each tag; ConvertTag is the callback that turns markup into RTF with clickable
// Strong's numbers, morphology, notes and links. The plain-text filters the module library
// needs as well (ToPlainText, HasHtmlTags, the hide/restore pair, RemoveTags, TagName) come
// with zvMarkupFilters.h.
#include <QByteArray>
#include "zvMarkupFilters.h"

class TParsingHelper;

namespace Filters {

// What a tag callback asks the walker to do with a tag.
enum TTagAction : int {
    taRemove = 0,     // drop the tag
    taKeep = 1,       // keep it as it stands
    taReplace = 2,    // put the callback's output in its place
    taSkipBegin = 3,  // drop it and leave out what follows, up to the matching taSkipEnd
    taSkipEnd = 4,    // drop it and end one skipped block
};

// The callback gets the tag text without its angle brackets (valid only during the call),
// an empty output and the state.
using TTagCallback = int (*)(const QByteArray& tag, QByteArray& out, TParsingHelper* state);

// Walks the text and returns it with every tag handled by the callback. With a state, the
// footnote and cross-reference steps run at the end when tags asked for them. A "<" without
// its ">" stays plain text; an empty text gives an empty text.
QByteArray ProcessTags(const QByteArray& text, TParsingHelper* state, TTagCallback callback);

// Removes every tag except Strong's tags (W + G or H ...) and leaves out titles, notes and
// NB blocks (the verse words the Strong's-number search looks at).
QByteArray StripTagsKeepStrongs(const QByteArray& text);

} // namespace Filters

// The converter's tag callback: module markup to RTF (the tag set of the whole program).
int ConvertTag(const QByteArray& tag, QByteArray& out, TParsingHelper* state);
