#pragma once
// The drop-down in which the user types or picks one verse or verse range to add to the
// current verse list. The verse-list pane shows it under the mouse pointer, hooks OnClose
// and, when Chosen is set, adds Range to the list.
#include "TPopupForm.h"
#include "TVerseSelectEdit.h"
#include "zvConst.h"

class QLabel;
class TVolume;

class TfrmAddVerse : public TPopupForm {
    Q_OBJECT
public:
    // The one instance of the run, made on first use.
    static TfrmAddVerse* EnsureCreated();
    static TfrmAddVerse* Instance();
    static void FreeInstance();

    // Shows the drop-down at the mouse pointer for the owner, with no choice made yet and
    // the edit's text selected.
    void Popup(QWidget* owner);
    using TPopupForm::Popup;

    TBCVR Range{};
    bool Chosen = false;
    // Limits the suggestions to its testaments; set by the caller before each showing.
    TVolume* Volume = nullptr;

    TVerseSelectEdit* Edit() const { return vse; }

protected:
    void DoPopupClosed() override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TfrmAddVerse();
    void vsePopulate(const QString& text, TSuggestionList& items);
    void vseSelectedItem(const TSuggestionList& items, int itemIndex);
    void vseVerseClick(uint16_t book, uint16_t chapter, uint16_t verse);
    void vseKeyUp(int key);

    QLabel* lblTip = nullptr;
    QLabel* lblVerse = nullptr;
    TVerseSelectEdit* vse = nullptr;
};
