#include "zvBibleViewHooks.h"

namespace BibleViewHooks {

// Navigation, zoom, settings, keyboard and mouse, view options and services.
std::function<void(const QByteArray& section, TViewOptionsPage page)> ShowViewOptions;
std::function<void(TfmBibleView* pane)> PrintBibleText;
// Tabs and their icons, parallel selection and Bible sets, the Bible tree.
std::function<void()> ShowOptions;

} // namespace BibleViewHooks
