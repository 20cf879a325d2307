#pragma once
// "Delete cross reference": lists the writable sets that hold one pair, checks those the
// asking pane shows, and deletes the pair from the sets left checked.
#include <vector>
#include <QDialog>
#include "zvConst.h"

class QLabel;
class QListWidget;
class QPushButton;
class TBXrefs;

class TfrmDelXRef : public QDialog {
    Q_OBJECT
public:
    static TfrmDelXRef* EnsureCreated();
    static void FreeInstance();

    void SetCandidateSets(const std::vector<TBXrefs*>& sets) { CandidateSets = sets; }
    // Fills the list and the labels (on show).
    void Fill();
    void cmdOKClick();

    std::vector<TBXrefs*> CandidateSets;
    TBCVR Pair{};  // vi1 and the counted vi2

    QListWidget* List() const { return lstXRefs; }
    QPushButton* OkButton() const { return cmdOK; }
    QLabel* XrefLabel() const { return lblXref; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TfrmDelXRef();
    void UpdateOk();

    std::vector<TBXrefs*> m_listed;
    QLabel* lblTop = nullptr;
    QLabel* lblXref = nullptr;
    QLabel* lblList = nullptr;
    QListWidget* lstXRefs = nullptr;
    QLabel* lblMsg1 = nullptr;
    QLabel* lblMsg2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
