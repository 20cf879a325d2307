#pragma once
// Verses for the clipboard: the chosen verses rendered with the user's templates around
// them (a header, a line at each chapter start, lines before and after each verse, a
// footer), at the chosen sizes, and saved as RTF or text.
//
// Templates are the user's texts with placeholders: %b book name, %c chapter, %v verse,
// %t the volume's short title, %r the reference, %n a new line, %% a percent sign; any
// other character after "%" is dropped with it. They are never used as printf formats.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include "RvDocument.h"
#include "TVolume.h"
#include "zvConst.h"

class TParsingHelper;

namespace RvBibleUtil {

struct TCopyTemplates {
    QString Footer, Header, AfterVerse, ChapterStart, BeforeVerse;
};

// The settings of the copy dialog (section "CopyVerses").
struct TCopyFormat {
    bool ReferencesOnly = false;  // refs.only
    bool Bold = true;             // bold.non.verse
    int SmallSizeOffset = -2;     // footer.rel.font.size
    int LargeSizeOffset = 1;      // header.rel.font.size
    int FontSize = 10;            // font.size
    int OutputFormat = 1;         // 1 RTF, 2 Unicode text (UTF-16LE), 3 text of the system code page
    int MaxVerses = 0;            // beyond the first verse; 0 for no limit
    int NameStyle = 1;            // book names: 0 none, 1 full, 3 short
    bool NoStrongs = false;       // no.strongs: Strong's numbers left out
    bool NoMorph = false;         // no.morph: morphology codes left out
    bool NoParaMarks = false;     // no.para.marks: the Bible's own paragraph signs (¶) left out
};
// The format as the copy dialog stores it (the caller sets OutputFormat, MaxVerses and
// NameStyle).
TCopyFormat ReadCopyFormat();

// Renders the verses into the editor (a temporary one when null) and, with a stream, saves
// them in the output format. With a verse list, entry i copies the first verse of
// verses[i] in volume i (the first volume when there are fewer), and the header and
// footer are left out; otherwise every verse of range is copied (at most the first plus
// MaxVerses). Without a state the first volume's own options with the copy defaults are
// used.
void RenderCopyVerses(RvDocument* editor, const TVolumes& volumes, TParsingHelper* state, const TCopyFormat& format,
                      QIODevice* stream, const TCopyTemplates& templates, const TBCVRs& verses, const TBCVR& range);

// Appends the expansion of one template in the text style; "%n" starts a new paragraph of
// paraNo. Chapter and verse below 1 are left out. An expansion of more than 1,000
// characters in one line raises ERangeError.
void ExpandCopyTemplate(RvDocument& editor, const QString& pattern, const QString& bookName, int paraNo,
                        const QString& shortTitle, const QString& reference, int chapter, int verse, int textStyle);

} // namespace RvBibleUtil
