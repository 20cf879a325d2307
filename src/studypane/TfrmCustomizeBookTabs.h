#pragma once
// "Define module sets": the dialog behind the study pane's "Organize...". It edits a
// pane's tab layout either as an automatic set chosen by module kinds or as a custom tree
// of folders and modules dragged in from the list of all modules, and manages the saved
// sets (config.ini sections "BTL.<name>"): their order, whether the pane's menu offers
// them, and their deletion. Made once and kept; each use is EditLayout, a modal showing,
// GetResultLayout/GetResultName after OK, then ClearLayouts.
#include <map>
#include <memory>
#include <QDialog>
#include "TTabsLayout.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTreeView;
class TAvailableModulesModel;
class TAvailableModulesProxy;
class TModuleSetTreeModel;
class TNodeDragView;
class TSavedSetsModel;

class TfrmCustomizeBookTabs : public QDialog {
    Q_OBJECT
public:
    static TfrmCustomizeBookTabs* EnsureCreated();
    static void FreeInstance();
    // The study pane's "Organize...": the dialog on the pane's layout (null: none). True
    // after OK, with the chosen layout (possibly none) and the set's name.
    static bool OrganizeModuleSets(QWidget* pane, const TTabsLayout* current, std::unique_ptr<TTabsLayout>& result,
                                   QString& name);

    // Modally, through the questions of the run when there are some (tests answer it).
    int ShowModal();

    // Loads a layout: an automatic one chooses kinds on the first page, a fixed one fills
    // the custom tree. The dialog edits a copy, or the layout itself when it is handed over.
    void EditLayout(const TTabsLayout& layout);
    void EditLayout(std::unique_ptr<TTabsLayout> layout);
    // After OK: the layout to apply (none when nothing applies), owned by the caller.
    std::unique_ptr<TTabsLayout> GetResultLayout() const;
    QString GetResultName() const { return m_resultName; }
    // Empties both trees and frees the dialog's layouts.
    void ClearLayouts();
    // The custom tree as a fixed layout.
    std::unique_ptr<TTabsLayout> LayoutFromTree() const;
    // An automatic layout of the checked kinds, by module type.
    std::unique_ptr<TTabsLayout> LayoutFromKinds() const;
    QString EditedKey() const { return m_editedKey; }

    // Handlers of the choose page.
    void cmdOKClick();
    void optChooseFromSavedClick();
    void chkSaveCombClick();
    void chkSaveCustomClick();
    void cmdMoveUpSavedLayoutClick();
    void cmdMoveDownSavedLayoutClick();
    void cmdDeleteSavedLayoutClick();
    // Handlers of the custom page.
    void cmdNewFolderClick();
    void cmdRenameClick();
    void cmdDeleteClick();
    void cmdClearClick();
    void TemplateClick(bool byType);
    void cmdSortClick(bool siblings);
    void txtFilterChange();

    TSavedSetsModel* SavedSets() const { return m_saved; }
    TAvailableModulesModel* Available() const { return m_available; }
    TAvailableModulesProxy* AvailableView() const { return m_proxy; }
    TModuleSetTreeModel* SetTree() const { return m_set; }

    QTabWidget* pages = nullptr;
    QWidget* sheetChoose = nullptr;
    QRadioButton* optChooseFromSaved = nullptr;
    QListView* lstLayouts = nullptr;
    QPushButton* cmdMoveUpSavedLayout = nullptr;
    QPushButton* cmdMoveDownSavedLayout = nullptr;
    QPushButton* cmdDeleteSavedLayout = nullptr;
    QRadioButton* optChooseDirectly = nullptr;
    QGroupBox* grpMods = nullptr;
    QCheckBox* chkDcts = nullptr;
    QCheckBox* chkCmts = nullptr;
    QCheckBox* chkBKs = nullptr;
    QCheckBox* chkMaps = nullptr;
    QCheckBox* chkPlans = nullptr;
    QGroupBox* grpOrder = nullptr;
    QRadioButton* optSortAlpha = nullptr;
    QRadioButton* optSortType = nullptr;
    QCheckBox* chkSaveComb = nullptr;
    QLineEdit* txtSaveComb = nullptr;
    QWidget* sheetCustom = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* pnlLeft = nullptr;
    QLabel* lblAvailable = nullptr;
    TNodeDragView* vtA = nullptr;
    QLabel* lblFilter = nullptr;
    QLineEdit* txtFilter = nullptr;
    TNodeDragView* vt = nullptr;
    QPushButton* cmdRename = nullptr;
    QPushButton* cmdNewFolder = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdTemplates = nullptr;
    QMenu* mnuTemplates = nullptr;
    QAction* gtType = nullptr;
    QAction* gtAlpha = nullptr;
    QAction* gtPersonal = nullptr;
    QCheckBox* chkSaveCustom = nullptr;
    QLineEdit* txtSaveCustom = nullptr;
    QMenu* popupVt = nullptr;
    QAction* cmdSortChildren = nullptr;
    QAction* cmdSortSiblings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmCustomizeBookTabs();
    ~TfrmCustomizeBookTabs() override;
    void BuildChoosePage();
    void BuildCustomPage();
    void FillSavedSets();
    void RebuildSetCounts();
    QString SetsHint(const TModule& module) const;
    // The name check, overwrite question and saving of OK; false keeps the dialog open.
    bool SaveNamedSet(QLineEdit* nameBox, const QString& keyPrefix);
    // Writes the sets' order when it changed, and the settings once for the set saved and
    // the order: a refused write is said once.
    void WriteSetOrder(bool setSaved);
    QString NextNodeId();
    void UpdateRenameButton();
    void FormClose();
    void EditLayoutOf(const TTabsLayout& layout, std::unique_ptr<TTabsLayout> custom);

    TSavedSetsModel* m_saved = nullptr;
    TAvailableModulesModel* m_available = nullptr;
    TAvailableModulesProxy* m_proxy = nullptr;
    TModuleSetTreeModel* m_set = nullptr;
    std::unique_ptr<TTabsLayout> m_availableLayout;
    std::unique_ptr<TTabsLayout> m_customLayout;
    QString m_editedKey;
    QString m_resultName;
    qint64 m_nodeCounter = 1;
};
