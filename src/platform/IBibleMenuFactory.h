#pragma once
// The book, chapter and verse picker behind a verse-reference edit's drop-down button.
// The picker needs the program's versification, which lives above this library, so the
// shell provides the factory; without it an edit has no drop-down button.
class QWidget;
class TVerseSelectEdit;

class IBibleMenuFactory {
public:
    virtual ~IBibleMenuFactory() = default;
    // A new picker owned by the edit; a verse chosen in it reaches the edit through
    // TVerseSelectEdit::VerseClicked. Null: no picker for this edit.
    virtual QWidget* CreateBibleMenu(TVerseSelectEdit* edit) = 0;
};
