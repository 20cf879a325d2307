#pragma once
// "Add cross reference": the user picks the verse or range (at most 255 verses after the
// first) that the right-clicked verse refers to, and the writable set to store it in. The
// caller adds the pair (verse, Target) to GetSelectedSet() when Accepted.
#include <QDialog>
#include "TVerseSelectEdit.h"
#include "zvConst.h"

class QComboBox;
class QLabel;
class QPushButton;
class TBXrefs;
class TVolume;

class TfrmAddXref : public QDialog {
    Q_OBJECT
public:
    static TfrmAddXref* EnsureCreated();
    static void FreeInstance();

    // Fills the dialog for the verse and shows it modally.
    void Execute(TVolume* volume, TBCV verse, const QString& section);
    // The filling alone (Execute runs it first).
    void Prepare(TVolume* volume, TBCV verse, const QString& section);
    TBXrefs* GetSelectedSet() const;

    bool Accepted = false;
    TBCV Target = 0;  // first verse, with the number of verses after it in the count byte
    TVolume* Volume = nullptr;
    QString IniSection;
    bool Modified = false;

    // The reference edit's choices (its suggestion and picker events come here). A range
    // of more than 256 verses is refused with a warning and leaves OK disabled.
    void ChooseRange(const TBCVR& range);
    void ChooseVerse(TBCV verse);
    void cmdOKClick();
    void cmdOrganizeClick();
    void cmdExploreClick();

    QComboBox* Sets() const { return cmbSets; }
    QPushButton* OkButton() const { return cmdOK; }
    TVerseSelectEdit* Edit() const { return txtVRefFrom; }
    QLabel* VerseLabel() const { return lblVerse; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TfrmAddXref();
    void FillSets();
    void SelectStoredSet();
    // Typed text that reads as a reference is enough for OK: its first reading becomes the
    // target (the text stays as typed); text that reads as none disables OK again.
    void TakeTypedReference(const QString& text);
    // The target for a range, false (nothing set) when it is too long to store.
    bool SetTargetRange(TBCVR range);

    std::vector<TBXrefs*> m_sets;
    QLabel* lblVerse = nullptr;
    QLabel* lblSet = nullptr;
    QComboBox* cmbSets = nullptr;
    QPushButton* cmdExplore = nullptr;
    QPushButton* cmdOrganize = nullptr;
    QLabel* lblRefVerse = nullptr;
    TVerseSelectEdit* txtVRefFrom = nullptr;
    QLabel* lblTip = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
