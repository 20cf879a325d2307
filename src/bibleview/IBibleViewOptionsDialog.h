#pragma once
// The Bible view options dialog as a Bible pane opens it: for the pane's settings
// section, on a page. The dialog belongs to the shell, which provides this service; a
// pane without it (used on its own) hides its Options commands and asks no question
// that would lead to the dialog.
#include <QByteArray>

class TVolume;

class IBibleViewOptionsDialog {
public:
    // The pages a pane opens the dialog on.
    enum class TPage { General, Dictionaries, Commentaries };

    virtual ~IBibleViewOptionsDialog() = default;
    // Shows the dialog modally for the section; a changed setting reaches the panes
    // through the main window when the dialog closes with OK. shownBible: the Bible the
    // pane shows (null: none), for the options that only some Bibles can honour.
    virtual void Show(const QByteArray& section, TPage page, TVolume* shownBible) = 0;
};
