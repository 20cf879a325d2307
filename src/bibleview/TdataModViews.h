#pragma once
// What the readers of every pane share beyond the style sheets of the data module: the
// flag of a language code (from the language table), routing a link click to the active
// pane, the hover tip of an internal link, and the painters of bookmarks and search marks.
#include <QByteArray>
#include <QImage>
#include <QString>
#include "zvConst.h"
#include "zvLanguageFlags.h"

class QPainter;
class QPoint;
class QRect;
class QWidget;
class RvPart;
class RvReader;

class TfmBibleView;
class TVolume;

namespace TdataModViews {

// The language table lives with the renderers' data (zvLanguageFlags.h); the Bible
// pane's flags read it under these names.
using LanguageFlags::FlagCount;
using LanguageFlags::FlagImage;
using LanguageFlags::LanguageCode;
using LanguageFlags::LanguageName;
using LanguageFlags::LanguageToFlagIndex;
using LanguageFlags::SetFlagFolder;

// A link clicked in a shared reader (the popup window): it goes to the active Bible pane,
// else to the active study pane, else nowhere (the run's IBiblePaneHost knows them).
void readerJump(RvPart& part, int itemNo, const QByteArray& tag);

// The hover tip of an internal link: module topics and Bible passages in the popup
// window. contextVolume is the Bible of the pane the control sits in (may be null).
void ShowLinkTip(QWidget* control, const QByteArray& target, TVolume* contextVolume, const QByteArray& section);

// The ranges' passages under a heading each, as the popup shows them, into a reader.
void RenderPassagesForTip(RvReader* reader, TVolume* bible, const TBCVRs& ranges,
                          const QByteArray& section);

// Text-background hook shared by Bible readers: leaves the default drawing.
void DrawTextBack(QPainter& p, const QRect& box, const RvPart& part, int itemNo, bool& doDefault);
// The bookmark dot of a checkpoint (grey, green and lime while Ctrl is held).
void DrawBookmark(QPainter& p, const QPoint& at, const RvPart& part, int itemNo, bool& doDefault);
// Search hits (items tagged "_MARKSEARCH_"): yellow behind the text, a red zigzag below.
void rvsDynaDrawStyleText(QPainter& p, const QRect& box, const RvPart& part, int itemNo, bool selected,
                          bool& doDefault);

} // namespace TdataModViews
