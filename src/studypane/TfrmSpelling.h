#pragma once
// The spelling dialog of a study pane's editor ("Spelling..."): walks the text from the
// caret to the end and on from the start, stopping at each misspelled word, which it
// selects in the editor. The user ignores it once or for the run, adds it to the
// dictionary, or changes it (this once or everywhere) to a suggestion or to what they typed.
// Changes go through the editor, so each can be undone there; "Change all" is one step.
#include <QDialog>
#include "TLiveSpelling.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RvEditor;

class TfrmSpelling : public QDialog {
    Q_OBJECT
public:
    TfrmSpelling(RvEditor* editor, TSpeller* speller, const TLiveSpellingOptions& options, QWidget* parent = nullptr);

    QLabel* lblNotInDictionary = nullptr;
    QLineEdit* txtWord = nullptr;  // the word found; edited, it is the replacement
    QLabel* lblSuggestions = nullptr;
    QListWidget* lstSuggestions = nullptr;
    QPushButton* cmdIgnoreOnce = nullptr;
    QPushButton* cmdIgnoreAll = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdChangeAll = nullptr;
    QPushButton* cmdClose = nullptr;

    // The word the dialog stands on; empty once the whole text was checked.
    QString CurrentWord() const { return m_word.Word; }
    // Goes to the first misspelled word at or after `from` (the walk wraps to the start
    // once and stops where it began); false, and the dialog tells the check is complete
    // and closes, when there is none.
    bool FindNext(int from);

    void IgnoreOnce();
    void IgnoreAll();
    void AddToDictionary();
    void Change();
    void ChangeAll();

private:
    void Show(const TLiveSpelling::TWordAt& word);
    void Finish();
    QString Replacement() const;

    RvEditor* m_editor;
    TSpeller* m_speller;
    TLiveSpellingOptions m_options;
    TLiveSpelling::TWordAt m_word;
    int m_origin;          // where the walk began
    bool m_wrapped = false; // the walk went on from the start of the text
};
