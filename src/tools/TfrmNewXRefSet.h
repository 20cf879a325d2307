#pragma once
// "New cross-references set": the name of a new set, the file that keeps it (one of the
// files already in use, or a new ".xrefs.zvm" file) and what it starts with (nothing, or
// a copy of a user set or of a Bible's cross references). Made for one "New..." of the
// organiser and freed afterwards.
#include <QDialog>
#include "TVolume.h"
#include "zvXrefLists.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class TBXrefs;

class TfrmNewXRefSet : public QDialog {
    Q_OBJECT
public:
    // bibles: the Bibles offered as copy sources (those whose side index has
    // cross references are listed).
    explicit TfrmNewXRefSet(const TVolumes& bibles, QWidget* parent = nullptr);

    QString GetSetName() const;
    // The selected existing file, or the new file; empty while neither is chosen.
    QString GetFileName() const;
    // The set to copy from (a Bible's own set for a Bible), or none.
    TBXrefs* GetCopySource() const;

    // "My cross-references N" for the smallest N from 2 that no open set uses.
    static QString ProposeName();

    QLineEdit* txtName = nullptr;
    QRadioButton* optExisting = nullptr;
    QListView* lstPaths = nullptr;
    QRadioButton* optNew = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblFilename = nullptr;
    QRadioButton* optNewSet = nullptr;
    QRadioButton* optCopySet = nullptr;
    QComboBox* cmbSets = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    TXrefRowsModel* Paths() const { return m_paths; }

    // "Browse...": the new file (ending ".xrefs.zvm"), or the listed file it names.
    void cmdBrowseClick();
    void UpdateControls();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FillSets(const TVolumes& bibles);
    void SelectExisting();
    TXrefRowsModel* m_paths = nullptr;
    struct TSource {
        TBXrefs* Set;
    };
    std::vector<TSource> m_sources;
    QString m_newFile;
};
