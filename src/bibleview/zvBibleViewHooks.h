#pragma once
// What the Bible pane asks of the libraries above it: the options dialog, the study pane's
// editors, the verse-link menu's commands, the main window's panels. The Bible pane library
// may not include those libraries, so the shell installs these at start-up. Until then, and
// in tests of a pane alone, each hook is a no-op (or answers "not available"), and the
// command that would use it stays hidden.
#include <functional>
#include <QByteArray>
#include <QString>
#include "TReadingPlan.h"
#include "zvConst.h"

class QWidget;
class TfmBibleView;
class TfmVerseList;

namespace BibleViewHooks {

// Navigation, zoom, settings, keyboard and mouse, view options and services.

// The pages of the Bible view options dialog that a pane opens it on.
enum class TViewOptionsPage { General, Dictionaries, Commentaries };
// The Bible view options dialog for a pane's settings section, shown modally; empty while
// the program has no such dialog (the pane's Options command is then hidden).
extern std::function<void(const QByteArray& section, TViewOptionsPage page)> ShowViewOptions;
// The print preview of a pane's text; empty while there is none (Print is then hidden).
extern std::function<void(TfmBibleView* pane)> PrintBibleText;
// The print preview of a verse list's text; empty while there is none (Print is then hidden).
extern std::function<void(TfmVerseList* list)> PrintVerseList;

// Lookups, link tips and activation, context menus, the verse-link popup menu, the popup window.
// Adds a user cross-reference on the verse; true when the chapter's content changed.
extern std::function<bool(TfmBibleView* pane, TBCV verse)> AddCrossReference;
// Whether a user cross-reference set shown in the pane holds the pair, and deleting it
// (true when the content changed).
extern std::function<bool(TfmBibleView* pane, const TBCVR& pair)> HasUserCrossReference;
extern std::function<bool(TfmBibleView* pane, const TBCVR& pair)> DeleteCrossReference;
// The caption a pane goes by in menus (its panel's caption).
extern std::function<QString(TfmBibleView* pane)> PaneCaption;
// The overlay over another pane while its entry is highlighted in a menu, and hiding it.
extern std::function<void(QWidget* pane)> ShowDockGuide;
extern std::function<void()> HideDockGuide;
// A reading-plan session the pane marked done: the main window updates the other panes
// before this pane renders again.
extern std::function<void(TfmBibleView* pane, const TReadingPlanSession& session)> ReadingPlanProgress;

// Tabs and their icons, parallel selection and Bible sets, the Bible tree.
// The program's options dialog (the tab menu's "options" entry; hidden while empty).
extern std::function<void()> ShowOptions;

} // namespace BibleViewHooks
