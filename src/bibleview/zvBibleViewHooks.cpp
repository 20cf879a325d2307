#include "zvBibleViewHooks.h"

namespace BibleViewHooks {

// Navigation, zoom, settings, keyboard and mouse, view options and services.
std::function<void(const QByteArray& section, TViewOptionsPage page)> ShowViewOptions;
std::function<void(TfmBibleView* pane)> PrintBibleText;
std::function<void(TfmVerseList* list)> PrintVerseList;
// Tabs and their icons, parallel selection and Bible sets, the Bible tree.
std::function<void()> ShowOptions;
// Lookups, link tips and activation, context menus, the verse-link popup menu, the popup window.
std::function<bool(TfmBibleView*, TBCV)> AddCrossReference;
std::function<bool(TfmBibleView*, const TBCVR&)> HasUserCrossReference;
std::function<bool(TfmBibleView*, const TBCVR&)> DeleteCrossReference;
std::function<QString(TfmBibleView*)> PaneCaption;
std::function<void(QWidget*)> ShowDockGuide;
std::function<void()> HideDockGuide;
std::function<void(TfmBibleView*, const TReadingPlanSession&)> ReadingPlanProgress;

} // namespace BibleViewHooks
