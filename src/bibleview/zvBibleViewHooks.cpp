#include "zvBibleViewHooks.h"

namespace BibleViewHooks {

// Lookups, link tips and activation, context menus, the verse-link popup menu, the popup window.
std::function<void(TfmBibleView*)> ShowViewOptions;
std::function<bool(TfmBibleView*, TBCV)> AddCrossReference;
std::function<bool(TfmBibleView*, const TBCVR&)> HasUserCrossReference;
std::function<bool(TfmBibleView*, const TBCVR&)> DeleteCrossReference;
std::function<QString(TfmBibleView*)> PaneCaption;
std::function<void(QWidget*)> ShowDockGuide;
std::function<void()> HideDockGuide;
std::function<void(TfmBibleView*, const TReadingPlanSession&)> ReadingPlanProgress;

} // namespace BibleViewHooks
