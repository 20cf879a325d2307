#pragma once
// "Select verse reference for comment": asks the verse range of a new commentary entry, or
// the new range of an existing one. The user types a reference, picks one of the suggested
// readings (Enter or a click), and confirms with OK or Enter; OK stays off until a
// suggestion was picked. Made once and kept: the caller sets InitialText, shows it modally
// and, after OK, reads ChosenRange. The dialog writes nothing to any module.
#include <QDialog>
#include "TVerseSelectEdit.h"
#include "zvConst.h"

class QLabel;
class QPushButton;
class RvReader;

class TfrmNewComment : public QDialog {
    Q_OBJECT
public:
    static TfrmNewComment* EnsureCreated();
    static void FreeInstance();

    // Shows the dialog modally; QDialog::Accepted after OK.
    int ShowModal() { return exec(); }

    // In: shown selected in the reference edit when the dialog shows, then cleared.
    QString InitialText;
    // Out: the range of the picked suggestion; cleared whenever the dialog shows.
    TBCVR ChosenRange{};

    void txtRefPopulate(TVerseSelectEdit* sender, const QString& text, TSuggestionList& items);
    void txtRefSelectedItem(TVerseSelectEdit* sender, const TSuggestionList& items, int index);
    void cmdOKClick();
    // Shows the translated tip (an HTML text kept in lblTIP) in the tip view.
    void polTrAfterTranslate();

    TVerseSelectEdit* Edit() const { return txtRef; }
    QPushButton* OkButton() const { return cmdOK; }
    QLabel* ConfirmLabel() const { return lblRef; }
    RvReader* TipView() const { return reader; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The form sees the keys of its controls first.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmNewComment();
    bool FormKeyDown(int key);

    QLabel* lblVRef = nullptr;
    TVerseSelectEdit* txtRef = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblRef = nullptr;
    QLabel* lblTIP = nullptr;
    RvReader* reader = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
