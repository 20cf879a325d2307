/*
 * Cuts markup into plain runs and tags in one pass and writes what a callback decides for each
 * tag. A plain run is copied when the next complete tag or the end of the text is reached, and a
 * depth counter holds output back while a skipped block is open. The footnote and cross-reference
 * steps work on the finished output, so they come after the walk. The Strong's filter is the same
 * walk with its own callback and no state.
 */
#include "zvFilters.h"

#include "TParsingHelper.h"

namespace Filters {

namespace {

// Appends text[from, to) unless a skipped block is open.
inline void AppendPlain(QByteArray& out, const QByteArray& text, qsizetype from, qsizetype to, int skip)
{
    if (skip == 0 && to > from)
        out.append(text.constData() + from, to - from);
}

int KeepStrongsTag(const QByteArray& tag, QByteArray& out, TParsingHelper* state)
{
    const qsizetype blank = tag.indexOf(' ');
    // Three characters are enough to tell the tags apart: "WG3588" becomes "WG3" and is kept for
    // its first two letters.
    const QByteArray name = (blank < 0 ? tag : tag.left(blank)).left(3);
    if (name.size() < 2)
        return taRemove;
    static const char* const Openers[] = {"TS", "RF", "TS1", "TS2", "TS3", "NB"};
    static const char* const Closers[] = {"Ts", "Rf", "Ts1", "Ts2", "Ts3", "Nb"};
    for (const char* n : Openers)
        if (name == n)
            return taSkipBegin;
    for (const char* n : Closers)
        if (name == n)
            return taSkipEnd;
    if (name[0] == 'W' && (name[1] == 'G' || name[1] == 'H'))
        return taKeep;
    return taRemove;
}

} // namespace

QByteArray ProcessTags(const QByteArray& text, TParsingHelper* state, TTagCallback callback)
{
    if (text.isEmpty())
        return {};
    QByteArray out;
    out.reserve(text.size() * 2);
    QByteArray replacement;
    int skip = 0;
    qsizetype plainStart = 0;  // start of the text not yet appended
    qsizetype tagStart = -1;   // position after the "<" of the open tag
    const char* data = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = data[i];
        if (c == '<') {
            // A second "<" turns the unfinished tag into plain text.
            tagStart = i + 1;
        } else if (c == '>' && tagStart >= 0) {
            AppendPlain(out, text, plainStart, tagStart - 1, skip);
            // The tag is a view into the text, valid while the callback runs.
            const QByteArray tag = QByteArray::fromRawData(data + tagStart, i - tagStart);
            // StrongLink appends to this buffer instead of assigning it, so text left from the tag
            // before would be written twice.
            replacement.clear();
            switch (callback(tag, replacement, state)) {
            case taKeep:
                if (skip == 0) {
                    out += '<';
                    out += tag;
                    out += '>';
                }
                break;
            case taReplace:
                if (skip == 0)
                    out += replacement;
                break;
            case taSkipBegin:
                // Blocks may nest: a note inside a title takes the count to 2, and output resumes
                // after the second closing tag. The count does not record which kind of tag opened
                // a block.
                ++skip;
                break;
            case taSkipEnd:
                if (skip > 0)
                    --skip;
                break;
            default:
                break;
            }
            plainStart = i + 1;
            tagStart = -1;
        } else if (tagStart < 0 && state) {
            // One character outside a tag, even a blank, ends the run of adjacent titles that
            // TitleTag checks for.
            state->AfterTitle = false;
        }
    }
    AppendPlain(out, text, plainStart, text.size(), skip);
    if (state) {
        if (state->FootnotesPending)
            out = state->ApplyFootnotes(out);
        if (state->XrefsPending)
            out = state->ApplyXrefs(out);
    }
    return out;
}

QByteArray StripTagsKeepStrongs(const QByteArray& text)
{
    return ProcessTags(text, nullptr, KeepStrongsTag);
}

} // namespace Filters
