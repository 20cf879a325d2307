#pragma once
// The study pane's settings as they sit in config.ini: the pane's own section
// ("tlbx." + the pane's name), the program-wide keys it reads from `general`, and the size
// of the topic box's drop-down kept in the active Bible pane's section. Reading gives the
// defaults for missing or unreadable values and keeps numbers in the ranges the pane can
// show; writing puts the keys in a fixed order. The pane applies the values to its widgets
// (TfmBookViewSettings.cpp); this file knows only the keys.
#include <memory>
#include <vector>
#include <QSize>
#include <QString>
#include "TfmBookViewFollowLogic.h"
#include "zvColor.h"

class TTntMemIniFile;
class TTabsLayout;

namespace BookViewSettings {

// The zoom is kept in pixels per inch; a value outside this range (a hand-edited file)
// would make the text vanish or explode.
inline constexpr int MinPpi = 10;
inline constexpr int MaxPpi = 1000;
inline constexpr int DefaultPpi = 96;

// Where the topics panel sits in the pane.
enum TTopicsPos { tpLeft = 0, tpRight = 1, tpTop = 2, tpBottom = 3 };
// How pictures are fitted to the reader.
enum TAutoSizeMode { asFitView = 1, asFitWidth = 2, asFitHeight = 3 };

struct TBookViewOptions {
    bool AlwaysFloating = false;
    bool TreeShowPopup = false;
    bool AutoExpand = false;
    bool Fuzzy = true;
    bool HighlightButtons = true;
    bool MultiRowTabs = false;
    bool ChevronMove = true;
    BookFollow::TLinkOptions Links;
    bool ShowToc = true;
    bool TreeExpanded = true;
    TColor ReaderColor = clNone;
    int Ppi = DefaultPpi;
    bool GrabMode = false;
    // Read as stored: a value outside 0..3 leaves the panel where it is.
    int TopicsPos = tpLeft;
    int TopicsWidth = 152;
    int TopicsHeight = 300;
    bool ImageAutoSize = true;
    int ImageAutoSizeMode = asFitView;
    bool ShowBcvButtons = true;
    int BackgroundStyle = 0;  // 0 none, 1 stretched, 2 tiled, 4 centred
    QString BackgroundImage;
    QString LayoutName;  // a named module set; empty: the pane's own layout
    // The shown module and topic; written only while a module is shown.
    QString ActiveModule;
    int ActiveTopicId = -1;
    int VScrollPos = 0;
};

TBookViewOptions ReadOptions(const TTntMemIniFile& ini, const QString& section);
// `inDockPanel`: the pane sits in a dock panel (only then is the floating flag written).
// `moduleShown`: the active module keys are written.
void WriteOptions(TTntMemIniFile& ini, const QString& section, const TBookViewOptions& options, bool inDockPanel,
                  bool moduleShown);

// The pane's module tabs: a named set from "BTL." + name, else the layout kept in the
// pane's own section. Load errors are ignored; a layout without tabs becomes the flat
// layout of all modules, so a deleted set never leaves a pane without tabs.
std::unique_ptr<TTabsLayout> LoadTabLayout(const TTntMemIniFile& ini, const QString& section,
                                           const QString& layoutName);
// A named layout is remembered by its name; the pane's own one is stored in its section
// (through the layout's own save, which writes config.ini only when the shutdown save
// would).
void SaveTabLayout(TTntMemIniFile& ini, const QString& section, const TTabsLayout& layout);

// Program-wide keys of `general` the pane reads.
struct TGeneralOptions {
    QString UserFontName = QStringLiteral("Tahoma");
    int UserFontSize = 10;
    bool CenterLinkTarget = false;
    bool WantTabs = true;
    bool KeepFocusOnInputBox = false;
};
TGeneralOptions ReadGeneral(const TTntMemIniFile& ini);

// The size of the topic box's drop-down, kept in the active Bible pane's section: never
// narrower than the box.
QSize ReadTopicsPopupSize(const TTntMemIniFile& ini, const QString& bibleSection, int boxWidth, int formHeight);
void WriteTopicsPopupSize(TTntMemIniFile& ini, const QString& bibleSection, const QSize& size);

} // namespace BookViewSettings
