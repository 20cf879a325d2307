#pragma once
// "Book library": the check tree in which the user picks the study modules a book search
// covers, grouped by module kind, by first letter or not at all, with named sets of
// checked modules kept in config.ini sections "SETS.<name>". The window that hosts it (the
// book search pane's drop-down) creates it, hands it a saved selection (ApplySelection),
// rebuilds the tree before each showing and reads the checks back from Layout(): a
// module node's Visible flag is its check mark. OK calls OnClose, supplied by the host.
#include <functional>
#include <memory>
#include <QWidget>
#include "TTabsLayout.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeView;
class QWidgetAction;
class TLibraryTreeModel;

class TfrmLibrary : public QWidget {
    Q_OBJECT
public:
    enum TGrouping { grByType, grAlpha, grFlat };

    explicit TfrmLibrary(QWidget* parent = nullptr);
    ~TfrmLibrary() override;

    // Rebuilds the tree in the chosen grouping from the modules installed now, keeping
    // the check marks.
    void RebuildTree();
    // Checks exactly the modules checked in the layout (by module); the dialog's own
    // layout unchecks everything.
    void ApplySelection(const TTabsLayout& layout);
    // Shows the layout and owns it; the checks of the previous one are carried over.
    void SetLayout(std::unique_ptr<TTabsLayout> layout);
    TTabsLayout* Layout() const { return m_layout.get(); }

    TGrouping Grouping() const;
    // Chooses the grouping item and rebuilds the tree.
    void SetGrouping(TGrouping grouping);

    // The "OK" button's click.
    std::function<void(TfrmLibrary* sender)> OnClose;

    // Handlers.
    void optGroupByClick();
    void cmdClearClick();
    void cmdSetsActionsPopup();
    // Saves the checked modules as a new set named as typed; a name of blanks is refused.
    bool txtSetNameAcceptText();

    TLibraryTreeModel* Model() const { return m_model; }

    QToolBar* tlbMain = nullptr;
    QLabel* lblModules = nullptr;
    QAction* cmdClear = nullptr;
    QMenu* cmdGroup = nullptr;
    QAction* optGroupByType = nullptr;
    QAction* optGroupAlpha = nullptr;
    QAction* optGroupFlat = nullptr;
    QMenu* cmdSetsActions = nullptr;
    QMenu* mnuLoad = nullptr;
    QMenu* mnuSave = nullptr;
    QMenu* mnuDelete = nullptr;
    QAction* lblNewSet = nullptr;
    QWidgetAction* txtSetName = nullptr;  // its caption labels the edit box
    QLineEdit* txtSetNameEdit = nullptr;
    QAction* lblOverwrite = nullptr;
    QAction* cmdClose = nullptr;
    QTreeView* vt = nullptr;

private:
    void DeleteSet(const QString& name);
    void SaveSet(const QString& name);
    void LoadSet(const QString& name);

    std::unique_ptr<TTabsLayout> m_layout;
    TLibraryTreeModel* m_model = nullptr;
    QActionGroup* m_groupChoice = nullptr;
    QLabel* m_setNameCaption = nullptr;
};
