#pragma once
// One verse of one Bible volume as rich-text items, and the item tags every tagged item
// of the program carries. A verse item's tag is its previous tag (a link target the
// converter wrote, or nothing), the caller's prefix and "|", then "|verse:" with the
// verse as book.chapter.verse and "|modid:" with the volume's name.
#include <memory>
#include <QBuffer>
#include <QByteArray>
#include "RvDocument.h"
#include "zvConst.h"

class TParsingHelper;
class TVolume;

namespace RvBibleUtil {

// Appends the verse to the target part of the document. baseSize: font size in points
// for the RTF (10 for panes and popups). marks: search hits, may be empty.
void RenderVerse(RvDocument& editor, RvPart& target, TBCV verse, int baseSize, const QByteArray& tagPrefix,
                 TParsingHelper& state, TVolume* volume, const TVsRefArray& marks);

// Tags are 8-bit texts owned by their items; an empty text is still a tag.
QByteArray MakeTag(const QByteArray& text);
QByteArray TagText(const QByteArray& tag);

// The first mark of the verse index and volume; an empty record when there is none.
bool FindVsRef(int verseIndex, const TVsRefArray& marks, TVolume* volume, TVsRef& found);
// The bytes as a read-only stream positioned at 0.
std::unique_ptr<QBuffer> StringToStream(const QByteArray& text);
// Each leading blank becomes U+200B (UTF-8), so the RTF reader keeps it.
QByteArray ZwsLeadingBlanks(const QByteArray& text);

} // namespace RvBibleUtil
