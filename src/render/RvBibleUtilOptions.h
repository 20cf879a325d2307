#pragma once
// Bible view options and styles: the loader that fills a converter state's display
// options from a Bible pane's settings and the volume shown, the RTF colour table made
// from them, and the preparation of a Bible document's style sheet with the dynamic
// style copies that rendering makes.
#include <QByteArray>
#include "RvDocument.h"

class TParsingHelper;
class TTntMemIniFile;
class TVolume;
class TVolumeManager;
struct TBibleFormatOptions;

namespace RvBibleUtil {

// Fills the options of the state for the volume. Without an ini the state's stored Ini
// and Section are used; without those too only the volume's own fields are set.
void LoadViewOptions(TParsingHelper& state, TVolume* volume, const QByteArray& section, TTntMemIniFile* ini);
// The Strong's and morphology part of LoadViewOptions.
void ReadStrongMorphOptions(TParsingHelper& state, TTntMemIniFile& ini, const QByteArray& section, TVolume* volume);
// Fixed options for copying verses without a pane.
void SetCopyFormatDefaults(TBibleFormatOptions& options);
// Appends the option colours to the state's colour table, made pairwise distinct.
void BuildColorTable(TParsingHelper& state);
// Clears the document and prepares its fixed styles for one volume.
void SetupStyles(RvDocument& editor, TVolume* volume, const TParsingHelper& state);

// Appends a copy of a style (not standard, named "_dyna_style_" / "dyna_para_style_"
// and the copied number) and answers its number.
int CopyTextStyle(RvDocument& editor, int styleNo);
int CopyParaStyle(RvDocument& editor, int paraNo);
// The first paragraph style equal to the base but for these three values, else a new
// copy of the base named "Bible Text_" and its number.
int FindOrAddParaStyle(RvDocument& editor, int baseParaNo, int leftIndent, int spaceAfter, int firstIndent);

// Numbers of the fixed styles of the Bible style sheet.
namespace Style {
enum Text : int {
    tsNormal = 0, tsVerseNumber = 1, tsBookHeader = 2, tsChapterLink = 3, tsSeparator = 4,
    tsInlineTitle = 5, tsHeadingR2L = 6, tsHeading = 7, tsXref = 8, tsCmtLink = 9,
    tsBibleText = 10, tsBibleTextR2L = 11, tsHeading2 = 12, tsHeading2R2L = 13,
    tsHeading3 = 14, tsHeading3R2L = 15, tsCurrentChapter = 16, tsCmHeaderBold = 17,
    tsCmHeaderGray = 18, tsRangeLabel = 19, tsReadingPlanHeader = 20,
};
enum Para : int {
    psNormal = 0, psHeader = 1, psFooter = 2, psInline = 3, psHeadingR2L = 4, psHeading = 5,
    psBibleText = 6, psNewLine = 7, psBibleTextR2L = 8, psHeaderBook = 9, psNewLineR2L = 10,
    psCmHeader = 11, psPlanStart = 12, psPlanStop = 13,
};
// Styles below these numbers are the fixed ones; rendering never changes their meaning.
constexpr int FixedTextStyles = 16;
constexpr int FixedParaStyles = 11;
}

} // namespace RvBibleUtil
