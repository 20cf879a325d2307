#pragma once
// The book search pane: searches the study modules (books, commentaries, dictionaries,
// media) for words in topic contents and subjects. It holds the input box, the options,
// the choice of modules to search (the scope) and the results tree, one root per module
// and one child per matching topic; choosing a hit asks the main window to show the topic
// in a study pane with the words marked. The search runs on the GUI thread (the engine in
// zvBookSearchRun.h); Esc is looked at between modules.
#include <functional>
#include <memory>
#include <vector>
#include <QWidget>
#include "zvBookSearchRun.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeView;
class RvReader;
class TBookSearchResultsModel;
class TTntMemIniFile;
class TfmBookSearchOptions;
class TPopupForm;
class TfrmLibrary;
class QModelIndex;

class TfmBookSearch : public QWidget {
    Q_OBJECT
public:
    enum : uint8_t {
        skCurrentModule = 0,
        skStudyViewModules = 1,
        skManualSelection = 2,
        skSavedSet = 3,
        skLayout = 4,
        skAllModules = 5
    };

    explicit TfmBookSearch(QWidget* owner = nullptr);
    ~TfmBookSearch() override;

    // ---- events (set by the main window) ----
    std::function<void(TModulePtr& module)> OnGetCurrentModule;
    std::function<void(TModules& modules)> OnGetStudyViewModules;
    // sender, module (null: Clear, the marks of the active study pane go), parameters
    // (null with Clear), a text that is always empty, topic id.
    std::function<void(QObject* sender, const TModulePtr& module, const TSearchParams* params, const QString& text,
                       int32_t topicId)>
        OnTopicSelect;
    std::function<void(QObject* sender)> OnNewWindow;
    std::function<void(QObject* sender)> OnCloseView;
    // The reader of the active study pane (one is made when there is none): links clicked
    // in a hit's preview are handled there.
    std::function<RvReader*()> OnGetStudyView;

    // ---- operations ----
    void LoadSettings(TTntMemIniFile& ini, const QString& section);
    void SaveSettings(TTntMemIniFile& ini, const QString& section);
    Q_INVOKABLE void ActivateInput();
    void SearchFor(const QString& text);
    void ClearResultsOfModule(const TModule* module);
    // The search button, Enter in the input box and SearchFor.
    void cmdSearchClick();
    // Clear: results emptied, the active study pane's marks removed; fromButton also
    // empties and focuses the input.
    void Clear(bool fromButton);
    // The modules a search goes through now, in order.
    TModules GetScopeModules();
    // Builds the scope menu afresh (as opening it does).
    void BuildScopeMenu();
    // The manual selection: for now it only chooses that scope (the library dialog comes
    // in later).
    void OpenLibraryPopup();
    // Opens the options popup under the toolbar; closing it reads the options back.
    void ShowOptions();
    // After the language changed.
    void RefreshTexts();
    // A hit preview in the popup tips window for the tree row under the point (viewport
    // coordinates); false when none was shown.
    bool vtMouseMove(const QPoint& viewportPos, Qt::KeyboardModifiers modifiers);

    QString GetInputText() const;

    // ---- state ----
    uint8_t SearchType = TBookSearchOptions::AllWords;
    bool IgnoreCase = true;
    bool WholeWords = false;
    bool SearchSubjects = false;
    bool SearchContent = true;
    uint8_t ScopeKind = skCurrentModule;
    QString SavedSetName;
    QString LayoutName;
    QString HintText;
    QString SectionName;
    TModulePtr CurrentModule;
    std::vector<TBookSearchHits> Results;
    QStringList Words;

    // ---- components ----
    QWidget* pnlTop = nullptr;
    QLineEdit* rvInput = nullptr;
    QPushButton* cmdSearch = nullptr;
    QToolBar* tlbxSearch = nullptr;
    // Commands of the tool bar: actions, so that those a narrow pane cuts off stay
    // reachable from the tool bar's overflow menu.
    QAction* cmdOptions = nullptr;
    QAction* cmdExpandAll = nullptr;
    QAction* cmdClear = nullptr;
    QAction* cmdNewWindow = nullptr;
    QToolButton* cmdSearchWhat = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* pnlESC = nullptr;
    QLabel* lblOverlay = nullptr;  // over the tree while search data is built
    QTreeView* vt = nullptr;
    TBookSearchResultsModel* ResultsModel = nullptr;
    QMenu* popupSearchWhat = nullptr;
    QMenu* popupTree = nullptr;
    std::unique_ptr<TfmBookSearchOptions> fpSearchOptions;
    // The drop-down of the manual choice and the library dialog it hosts; made on first use.
    std::unique_ptr<TPopupForm> fpLibrary;
    TfrmLibrary* frmLibrary = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildLayout();
    void BuildTree();
    void AddResults(TBookSearchHits&& hits);
    void ShowOverlay(const QString& text);
    void SetBusy(bool busy);
    void vtCurrentChanged(const QModelIndex& index);
    void ExpandCollapse();
    void OptionsClosed();
    void LibraryClosed();
    void ChooseSavedScope(int tag, const QString& caption);
    TModules ModulesOfLayout(const QString& prefix, const QString& name, bool distinct) const;
    bool m_running = false;
    bool m_escPressed = false;
};
