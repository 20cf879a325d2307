#pragma once
// A check list of the Bibles: which to search, or which to show side by side and in what
// order. Named Bible sets are kept in the settings section "Bibles.Sets". A Bible pane
// shows one of the two arrangement panels (pnlHor while its Bibles stand side by side,
// pnlVer while one below the other), whose check box lets the choice serve the other
// arrangement too; the search pane shows neither.
#include <QWidget>
#include "TVolume.h"

class QCheckBox;
class QListWidget;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class TVolumeManager;

class TfrmSelectBibles : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSelectBibles(TVolumeManager& volumes, QWidget* parent = nullptr);
    ~TfrmSelectBibles() override;

    static bool IsSetName(const QString& key);
    void SetOrderMode(bool on);
    bool OrderMode() const { return m_orderMode; }
    void LoadVolumes(const TVolumes& checked, const QString& orderText);
    void SetCheckedVolumes(const TVolumes& checked);
    TVolumes GetCheckedVolumes() const;
    QString GetCheckedText() const;
    QString GetOrderText() const;

    // Sets menu actions.
    void RebuildSetsMenu();
    void LoadSet(const QString& name);
    // False for a blank name (the menu stays open for another try).
    bool SaveSet(const QString& name);
    void DeleteSet(const QString& name);
    void MoveSelected(int delta);
    void ResetOrder();
    void SetAllChecked(bool checked);

    QListWidget* lst = nullptr;
    QToolButton* cmdClear = nullptr;
    QToolButton* cmdSetsActions = nullptr;
    QToolButton* cmdClose = nullptr;  // the host connects what OK does
    QCheckBox* chkDescr = nullptr;
    QWidget* tlbxSelPar = nullptr;
    QMenu* mnuLoad = nullptr;
    QMenu* mnuSave = nullptr;
    QMenu* mnuDelete = nullptr;
    QLineEdit* txtSetName = nullptr;
    QWidget* pnlHor = nullptr;
    QWidget* pnlVer = nullptr;
    QCheckBox* chkHor = nullptr;  // also for the vertical arrangement
    QCheckBox* chkVer = nullptr;  // also for the horizontal arrangement

private:
    void Relist(const TVolumes& order, const TVolumes& checked);
    TVolumes ListedVolumes() const;
    TVolumeManager& m_volumes;
    bool m_orderMode = false;
};
