#pragma once
// The shell's side of what the dock areas, the verse edits, the shared verse menu and
// the Bible panes ask of the program: each factory makes the implementation of one
// interface of a lower library, and TAppServices provides it in the run's context. The
// ones that act on the main window find it in the context (TZelvoraProgram provides it
// while it exists) and do nothing without it.
#include <memory>

class IBibleMenuFactory;
class IBiblePaneHost;
class IBiblePrintPreview;
class IBibleViewOptionsDialog;
class IDockGuide;
class IUserCrossReferences;
class IVerseMenuTargets;

// The translucent dock guide over panes and drop places (zvDockGuideService.cpp).
std::unique_ptr<IDockGuide> MakeDockGuideService();
// The Bible menu behind every verse edit's drop-down button (zvBibleMenuFactory.cpp).
std::unique_ptr<IBibleMenuFactory> MakeBibleMenuFactory();
// The main window's study and Bible panes as the verse menu's targets (zvVerseMenuTargets.cpp).
std::unique_ptr<IVerseMenuTargets> MakeVerseMenuTargets();
// The main window as the Bible panes and the popup window see it (zvBiblePaneHost.cpp).
std::unique_ptr<IBiblePaneHost> MakeBiblePaneHost();
// The Bible view options dialog as a pane opens it (zvBibleViewOptionsDialog.cpp).
std::unique_ptr<IBibleViewOptionsDialog> MakeBibleViewOptionsDialog();
// The print preview of a Bible pane's or a verse list's text (zvBiblePrintPreview.cpp).
std::unique_ptr<IBiblePrintPreview> MakeBiblePrintPreview();
// Adding and deleting the user's cross-references from a Bible pane (zvUserCrossReferences.cpp).
std::unique_ptr<IUserCrossReferences> MakeUserCrossReferences();
