/*
 * Translates between keys in the settings file and the option structs, and loads or stores the
 * pane's tab layout. ReadOptions fills a struct that already holds the defaults, and WriteOptions
 * is its mirror, except that some keys are left alone depending on the pane's state. The layout
 * name is read with the options but written only by SaveTabLayout, which chooses between a
 * reference to a named set and the tabs themselves. Nothing is remembered between calls:
 * everything passes through the ini object and the arguments.
 */
#include "TfmBookViewSettingsKeys.h"
#include <algorithm>
#include "TTabsLayout.h"
#include "TTntMemIniFile.h"
#include <QStringList>

namespace BookViewSettings {

namespace {

// The one section fixed here; the other functions get theirs from the caller.
const QString kGeneral = QStringLiteral("general");

// The keys are plain ASCII literals, so the Latin-1 conversion is exact.
QString K(const char* key)
{
    return QString::fromLatin1(key);
}

// Callers pass the field's own initial value as the default, so each default is stated once, in
// the header's struct.
bool ReadB(const TTntMemIniFile& ini, const QString& section, const char* key, bool def)
{
    return ini.ReadBool(section, K(key), def);
}

int ReadI(const TTntMemIniFile& ini, const QString& section, const char* key, int def)
{
    return ini.ReadInteger(section, K(key), def);
}

// Sizes of a panel: a negative or absurd value from a damaged file falls back to the default.
int ReadSize(const TTntMemIniFile& ini, const QString& section, const char* key, int def)
{
    // Out of range means the default, not the nearest bound: a stored width of 0 or 100001 gives
    // 152, while 100000 is accepted.
    const int v = ReadI(ini, section, key, def);
    return v > 0 && v <= 100000 ? v : def;
}

} // namespace

TBookViewOptions ReadOptions(const TTntMemIniFile& ini, const QString& s)
{
    TBookViewOptions o;
    o.AlwaysFloating = ReadB(ini, s, "bkv.always.floating", o.AlwaysFloating);
    o.TreeShowPopup = ReadB(ini, s, "bkv.tree.show.popup", o.TreeShowPopup);
    o.AutoExpand = ReadB(ini, s, "bkv.auto.expand", o.AutoExpand);
    o.Fuzzy = ReadB(ini, s, "bkv.fuzzy", o.Fuzzy);
    o.HighlightButtons = ReadB(ini, s, "bkv.highlight.matching.buttons", o.HighlightButtons);
    o.MultiRowTabs = ReadB(ini, s, "bkv.multirowtabs", o.MultiRowTabs);
    o.ChevronMove = ReadB(ini, s, "bkv.chevronmove", o.ChevronMove);
    o.Links.Link = ReadB(ini, s, "bkv.link", o.Links.Link);
    o.Links.LinkCmt = ReadB(ini, s, "bkv.link.cmts", o.Links.LinkCmt);
    o.Links.LinkDct = ReadB(ini, s, "bkv.link.dcts", o.Links.LinkDct);
    o.Links.LinkEvenIfInactive = ReadB(ini, s, "bkv.link.evenifinactive", o.Links.LinkEvenIfInactive);
    o.ShowToc = ReadB(ini, s, "bkv.show.toc", o.ShowToc);
    o.TreeExpanded = ReadB(ini, s, "bkv.topics.tree.expanded", o.TreeExpanded);
    o.ReaderColor = TColor(ReadI(ini, s, "bkv.reader.color", o.ReaderColor));
    // Here the nearest bound is taken: 5 becomes 10 and 5000 becomes 1000.
    o.Ppi = std::clamp(ReadI(ini, s, "bkv.ppi", o.Ppi), MinPpi, MaxPpi);
    o.GrabMode = ReadB(ini, s, "bkv.grab.mode", o.GrabMode);
    // Not checked here: a 7 reaches LoadSettings, which then finds no dock for it.
    o.TopicsPos = ReadI(ini, s, "bkv.topics.pos", o.TopicsPos);
    o.TopicsWidth = ReadSize(ini, s, "bkv.topics.width", o.TopicsWidth);
    o.TopicsHeight = ReadSize(ini, s, "bkv.topics.height", o.TopicsHeight);
    o.ImageAutoSize = ReadB(ini, s, "image.autosize", o.ImageAutoSize);
    const int mode = ReadI(ini, s, "image.autosize.mode", o.ImageAutoSizeMode);
    // Anything but 1, 2 or 3 becomes asFitView, so the pane can treat the mode as one of three.
    o.ImageAutoSizeMode = mode >= asFitView && mode <= asFitHeight ? mode : asFitView;
    o.ShowBcvButtons = ReadB(ini, s, "bkv.show.bcv.buttons", o.ShowBcvButtons);
    o.BackgroundStyle = ReadI(ini, s, "bkv.background.style", o.BackgroundStyle);
    o.BackgroundImage = ini.ReadString(s, K("bkv.background.image"), QString());
    o.LayoutName = ini.ReadString(s, K("bkv.layout"), QString());
    // Empty when missing, which makes LoadSettings select no module.
    o.ActiveModule = ini.ReadString(s, K("bkv.active.module"), QString());
    o.ActiveTopicId = ReadI(ini, s, "bkv.active.module.tid", o.ActiveTopicId);
    o.VScrollPos = ReadI(ini, s, "bkv.active.module.vscrollpos", o.VScrollPos);
    return o;
}

// Writes the options as given apart from the zoom and the panel position, which are brought into
// range. LayoutName is not written here; SaveTabLayout takes the name from the layout itself.
void WriteOptions(TTntMemIniFile& ini, const QString& s, const TBookViewOptions& o, bool inDockPanel,
                  bool moduleShown)
{
    if (inDockPanel)
        ini.WriteBool(s, K("bkv.always.floating"), o.AlwaysFloating);
    ini.WriteBool(s, K("bkv.auto.expand"), o.AutoExpand);
    ini.WriteBool(s, K("bkv.tree.show.popup"), o.TreeShowPopup);
    ini.WriteBool(s, K("bkv.fuzzy"), o.Fuzzy);
    ini.WriteBool(s, K("bkv.highlight.matching.buttons"), o.HighlightButtons);
    ini.WriteBool(s, K("bkv.multirowtabs"), o.MultiRowTabs);
    ini.WriteBool(s, K("bkv.chevronmove"), o.ChevronMove);
    ini.WriteBool(s, K("bkv.link"), o.Links.Link);
    ini.WriteBool(s, K("bkv.link.evenifinactive"), o.Links.LinkEvenIfInactive);
    ini.WriteBool(s, K("bkv.link.cmts"), o.Links.LinkCmt);
    ini.WriteBool(s, K("bkv.link.dcts"), o.Links.LinkDct);
    ini.WriteBool(s, K("bkv.show.toc"), o.ShowToc);
    ini.WriteBool(s, K("bkv.topics.tree.expanded"), o.TreeExpanded);
    ini.WriteInteger(s, K("bkv.reader.color"), o.ReaderColor);
    ini.WriteInteger(s, K("bkv.ppi"), std::clamp(o.Ppi, MinPpi, MaxPpi));
    ini.WriteBool(s, K("bkv.grab.mode"), o.GrabMode);
    ini.WriteBool(s, K("bkv.show.bcv.buttons"), o.ShowBcvButtons);
    // Skipped without a shown module, so the keys of an earlier save stay and the next start can
    // still return to that module.
    if (moduleShown) {
        ini.WriteString(s, K("bkv.active.module"), o.ActiveModule);
        ini.WriteInteger(s, K("bkv.active.module.tid"), o.ActiveTopicId);
        ini.WriteInteger(s, K("bkv.active.module.vscrollpos"), o.VScrollPos);
    }
    // An unknown position is stored as left: 7 is written as 0.
    const bool known = o.TopicsPos >= tpLeft && o.TopicsPos <= tpBottom;
    ini.WriteInteger(s, K("bkv.topics.pos"), known ? o.TopicsPos : tpLeft);
    ini.WriteInteger(s, K("bkv.topics.width"), o.TopicsWidth);
    ini.WriteInteger(s, K("bkv.topics.height"), o.TopicsHeight);
    ini.WriteBool(s, K("image.autosize"), o.ImageAutoSize);
    ini.WriteInteger(s, K("image.autosize.mode"), o.ImageAutoSizeMode);
    ini.WriteString(s, K("bkv.background.image"), o.BackgroundImage);
    ini.WriteInteger(s, K("bkv.background.style"), o.BackgroundStyle);
}

// Never returns null. An empty name means the pane's own section, any other name the section made
// of the prefix and that name.
std::unique_ptr<TTabsLayout> LoadTabLayout(const TTntMemIniFile& ini, const QString& section,
                                           const QString& layoutName)
{
    auto layout = std::make_unique<TTabsLayout>();
    try {
        if (layoutName.isEmpty()) {
            layout->LoadLayout(ini, section, QString::fromLatin1(TTabsLayout::BtlPrefix));
            // The pane's own layout has no name: a name would make the next save store
            // only a reference to the pane's section instead of the tabs.
            layout->Name.clear();
        } else
            layout->LoadLayout(ini, QString::fromLatin1(TTabsLayout::BtlPrefix) + layoutName,
                               QString::fromLatin1(TTabsLayout::BtlPrefix));
    } catch (const std::exception&) {
        // Drops whatever was loaded before the exception, so the count below is 0 and the flat
        // layout takes over.
        layout->Clear();
    }
    if (layout->Count() == 0) {
        // A new object, so that nothing of the failed load, such as the name of a set, passes into
        // the flat layout and from there into the next save.
        layout = std::make_unique<TTabsLayout>();
        layout->BuildFlat(0);
    }
    return layout;
}

void SaveTabLayout(TTntMemIniFile& ini, const QString& section, const TTabsLayout& layout)
{
    // Deleted first because a name left from an earlier set would make the next LoadTabLayout load
    // that set and ignore the tabs stored in this section.
    ini.DeleteKey(section, K("bkv.layout"));
    // For a named set only the reference is written; its tabs are not stored from here.
    if (!layout.Name.isEmpty())
        ini.WriteString(section, K("bkv.layout"), layout.Name);
    else
        layout.SaveLayout(ini, section);
}

TGeneralOptions ReadGeneral(const TTntMemIniFile& ini)
{
    TGeneralOptions g;
    g.UserFontName = ini.ReadString(kGeneral, K("default.bkv.user.font.name"), g.UserFontName);
    const int size = ini.ReadInteger(kGeneral, K("default.bkv.user.font.size"), g.UserFontSize);
    // A size of 0 or 2000 falls back to 10, the struct's default.
    g.UserFontSize = size >= 1 && size <= 1000 ? size : g.UserFontSize;
    g.CenterLinkTarget = ini.ReadBool(kGeneral, K("bkv.center.link.target"), g.CenterLinkTarget);
    g.WantTabs = ini.ReadBool(kGeneral, K("bookview.want.tabs"), g.WantTabs);
    g.KeepFocusOnInputBox = ini.ReadBool(kGeneral, K("keep.focus.on.inputbox"), g.KeepFocusOnInputBox);
    return g;
}

// The caller's box width and form height serve both as defaults for missing keys and as limits for
// stored ones.
QSize ReadTopicsPopupSize(const TTntMemIniFile& ini, const QString& bibleSection, int boxWidth, int formHeight)
{
    const int w = ini.ReadInteger(bibleSection, K("bkv.topics.popup.width"), boxWidth);
    const int h = ini.ReadInteger(bibleSection, K("bkv.topics.popup.height"), formHeight);
    // With a box 260 wide, a stored width of 200 gives 260 and one of 400 stays 400. A height of 0
    // or less becomes the form height; a positive one has no upper limit here.
    return QSize(std::max(w, boxWidth), h > 0 ? h : formHeight);
}

// Stores the size unchanged; the limits are applied on reading, against the width the box has
// then.
void WriteTopicsPopupSize(TTntMemIniFile& ini, const QString& bibleSection, const QSize& size)
{
    ini.WriteInteger(bibleSection, K("bkv.topics.popup.width"), size.width());
    ini.WriteInteger(bibleSection, K("bkv.topics.popup.height"), size.height());
}

} // namespace BookViewSettings
