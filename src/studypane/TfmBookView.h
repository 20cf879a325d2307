#pragma once
// The study pane: one topic of one study module (commentary, dictionary, book, media
// collection or reading plan) in an editing reader, with a toolbar of its commands, a
// bar of module tabs above, and a dockable panel listing the module's topics beside it.
// The main window creates any number of panes and wires their events; from then on it
// drives a pane through ShowTopic and the operations below.
//
// Files, one per responsibility:
//   TfmBookView.cpp          construction, toolbar, topics panel, destruction
//   TfmBookViewShow.cpp      ShowTopic and the rendering of a topic
//   TfmBookViewPages.cpp     the placeholder pages (no topic, no commentary entry)
//   TfmBookViewView.cpp      zoom, wheel step, entering the reader, previous/next topic
//   TfmBookViewHistory.cpp   Back and Forward
//   TfmBookViewLinks.cpp     following links clicked in the reader
//   TfmBookViewTabs.cpp      the modules of the pane and switching between them
//   TfmBookViewTree.cpp      reloading the topics tree, grouping modes, the B/C/V buttons
//   TfmBookViewOptions.cpp   the Options button: module sets, options, reader background
//   TfmBookViewMouse*.cpp    the reader's mouse: hover popups, clicks, context menu
//   TfmBookViewLookup.cpp    the lookup word, the Lookup submenu, find, jump to the verse
//   TfmBookViewTreeMenu.cpp  the topics tree's context menu
//   TfmBookViewPictures.cpp  the picture button and commands, the picture window
//   TfmBookViewImages.cpp    pictures fitted to the reader (TfmBookViewEdit*: editing, saving)
//   TBookModuleTabsCommands.cpp  module properties and deletion, refreshing after module changes
// A pane's display is in one of three states: nothing (no module), a placeholder page
// (RenderedTopicId 0, TopicId may be set) or a rendered topic (RenderedTopicId not 0).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include "TModule.h"
#include "TReadingPlan.h"
#include "TfmBookViewFollowLogic.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvColor.h"
#include "zvConst.h"

class QAbstractItemView;
class QAction;
class QActionGroup;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWheelEvent;
class QTimer;
class IURLData;
class RvStyleSheet;
struct RvItem;
class RvPart;
class RvDocument;
class RvEditor;
class RvReader;
class TDockablePanel;
class TMarkModulesThread;
class TMultiDock;
class TBookModuleTabs;
class TTabsLayout;
class TVerseSelectEdit;
class TTopicSelectEdit;
class TTntMemIniFile;
class QKeyEvent;
class TVolume;
class TLiveSpelling;
class TSpeller;
class TfmBookTopics;
class TfrmBookTopics;
class TfmBookView;
struct TModuleMarks;

// One visited topic of a pane's history.
struct THistoryRec {
    TModulePtr Module;
    int32_t TopicId = 0;
    int ScrollPos = -1;  // the reader's vertical position to return to; -1 = not known yet
    QAction* TabItem = nullptr;  // the tab that was current; may no longer be on the bar
};

// The words of a search whose hits a routed topic shows marked.
struct TTopicSearchWords {
    QStringList Words;
    bool WholeWords = false;
    bool IgnoreCase = true;
};

// How ShowTopic treats a topic (all off by default).
struct TShowTopicFlags {
    bool Force = false;       // render even when the same topic is shown
    bool NoHistory = false;   // push no history entry
    bool KeepEdits = false;   // skip saving a pending edit of the shown topic
    bool NotifyWord = false;  // a dictionary topic's subject becomes the pane's word
};

class TfmBookView : public QWidget {
    Q_OBJECT
public:
    explicit TfmBookView(QWidget* owner = nullptr);
    ~TfmBookView() override;

    // ---- components ----
    QToolBar* tlbxMain = nullptr;     // the pane's commands
    QToolBar* tlbxModules = nullptr;  // options, module picker and module tabs
    RvEditor* reader = nullptr;  // read-only on placeholder pages, plans and unwritable files
    TMultiDock* mcdckBookLeft = nullptr;
    TMultiDock* mcdckBookTop = nullptr;
    TMultiDock* mcdckBookBottom = nullptr;
    TMultiDock* mcdckBookRight = nullptr;
    TDockablePanel* dckPnlBookContents = nullptr;  // the topics panel
    TfmBookTopics* fmTopics = nullptr;             // the topics tree inside it
    QToolBar* tlbxTreeOptions = nullptr;           // the topics panel's own toolbar
    TVerseSelectEdit* edtTopics = nullptr;         // the topic selector box

    QMenu* cmdEditModule = nullptr;  // edit submenu (shown for the user's own modules)
    QAction* cmdEditModuleAction = nullptr;
    QAction* cmdHistoryPrev = nullptr;
    QAction* cmdHistoryNext = nullptr;
    QAction* cmdToggleEntries = nullptr;
    QAction* cmdPrevEntry = nullptr;
    QAction* cmdNextEntry = nullptr;
    QAction* cmdPrint = nullptr;
    QAction* cmdNewWindow = nullptr;
    QAction* cmdZoomIn = nullptr;
    QAction* cmdZoomOut = nullptr;
    QAction* cmdGrabMode = nullptr;
    QMenu* cmdLink = nullptr;  // link options
    QAction* cmdLinkAction = nullptr;
    QAction* cmdLinkCmt = nullptr;
    QAction* cmdLinkDct = nullptr;
    QAction* cmdLinkEvenIfInactive = nullptr;
    QMenu* cmdAutoResizeImages = nullptr;
    QAction* cmdAutoResizeImagesAction = nullptr;
    QActionGroup* grpAutoResize = nullptr;
    QAction* cmdAutoResizeBoth = nullptr;
    QAction* cmdAutoResizeWidth = nullptr;
    QAction* cmdAutoResizeHeight = nullptr;
    QAction* cmdNavSearchMatch = nullptr;
    QAction* cmdTreeOptions = nullptr;
    QAction* actClose = nullptr;
    QAction* actNewTopic = nullptr;
    QAction* actNewTopicCmt = nullptr;
    QAction* actUpdateTopicSubject = nullptr;
    QAction* actUpdateTopicVREF = nullptr;
    QAction* actDeleteSelTopics = nullptr;
    QAction* actReplace = nullptr;
    QAction* actParagraph = nullptr;
    QAction* actParaBorder = nullptr;
    QAction* actParaList = nullptr;

    // ---- state ----
    TModulePtr Module;
    uint8_t ShownTreeMode = 0;
    int32_t TopicId = 0;
    int32_t RenderedTopicId = 0;
    TModulePtr RenderedModule;
    TBCVR TopicRange;
    TBCVR SelectorRange;
    TBCVR RelRefRange;
    TBCV FollowedVerse = 0;
    QString DictionaryWord;
    QString LookupWord;
    int LastVerseIndex = 0;
    QString LastWord;
    bool SuppressMarking = false;
    std::vector<THistoryRec> History;
    int HistoryIndex = -1;
    bool NavigatingHistory = false;
    std::map<const TModule*, int32_t> TopicPerModule;
    bool ForceTabSwitch = false;
    std::unique_ptr<TTabsLayout> Layout;
    std::unique_ptr<TfrmBookTopics> TopicsPopupForm;
    std::unique_ptr<TMarkModulesThread> Marker;
    std::map<const TModule*, TMarkedStyle> MarkPerModule;
    bool HistoryPushed = false;
    bool Formatting = false;
    QString BackgroundImage;
    int ScrollPosition = -1;
    bool NoContextMenu = false;

    // ---- events (unassigned at creation; fired only when assigned) ----
    std::function<void(TfmBookView* sender, int firstVerse, int lastVerse, TVolume* volume,
                       const TReadingPlanSession& session)>
        OnShowVerse;
    std::function<void(TfmBookView* sender, const TBCVR& range)> OnCommentaryRefChanged;
    std::function<void(TfmBookView* sender, const QString& word)> OnDictionaryWordChanged;
    std::function<void(TfmBookView* sender)> OnNewWindow;
    std::function<void(TfmBookView* sender, TModule* module)> OnTreeModeChanged;
    std::function<void(TfmBookView* sender, TModule* oldModule, TModule* newModule)> OnModuleLeft;
    std::function<void(TfmBookView* sender, TVolume*& volume, QByteArray& section)> OnGetBibleContext;
    std::function<void(TfmBookView* sender)> OnCloseView;
    // "Insert a picture from a file" from the reader menu: the owner asks for the file.
    std::function<void(TfmBookView* sender)> OnInsertPicture;
    // The word searched in the books, in the module shown (the window's book search).
    std::function<void(TfmBookView* sender, const QString& text, const TModulePtr& module)> OnSearchBooks;
    std::function<void(TfmBookView* sender, const QString& text)> OnSearchBible;
    // A word looked up in a dictionary from this pane (Ctrl held: shown here if it can be).
    std::function<void(TfmBookView* sender, const TModulePtr& dictionary, bool ctrlDown, const QString& word,
                       int32_t topicId)>
        OnLookupWord;
    std::function<void(TfmBookView* sender, TModule* module, int32_t topicId)> OnTopicShown;
    std::function<void(TfmBookView* sender, TModule* module, int32_t topicId, const QByteArray& anchor)> OnModuleLink;
    std::function<void(TfmBookView* sender, TModule* commentary, const TBCVR& range)> OnCommentaryChanged;
    std::function<void(TfmBookView* sender, TfmBookView* target, TModule* source, TModule* targetModule)>
        OnTopicsChanged;
    std::function<void(TfmBookView* sender, TModule* module)> OnModuleChanged;
    std::function<void(TfmBookView* sender, TModule* module)> OnModuleTopicsChanged;
    std::function<void(TfmBookView* sender, TModule* module)> OnModuleDeleted;
    // Whether any pane holds typed text of the module that is not saved (asked before the
    // module is deleted); unset, the pane answers for itself.
    std::function<bool(const TModule* module)> OnModuleHasUnsavedText;
    std::function<void(TfmBookView* sender, const QString& layoutName)> OnTabLayoutChanged;
    // The reader was entered: the window refreshes its font boxes (raised after the focus
    // change has settled).
    std::function<void(TfmBookView* sender)> OnCurTextStyleChanged;
    // The marking worker delivered new tab marks (MarkPerModule changed).
    std::function<void(TfmBookView* sender)> OnMarksChanged;

    // ---- showing topics (TfmBookViewShow.cpp, TfmBookViewPages.cpp) ----
    // The one way to show a topic; a null module means the pane's module.
    void ShowTopic(int32_t topicId, const TModulePtr& module = {}, TShowTopicFlags flags = {});
    void ShowSelectTopicPage(TBCV verse, bool clearTopic);
    void ShowEmptyTopicPage(int32_t topicId, const TBCVR& range);
    // Whether the reader now holds one of the pane's own placeholder pages (its command
    // links may run only then).
    bool ShowsPlaceholderPage() const { return m_placeholder; }
    void StartLiveSpelling();
    void RefreshPlanSession(const TReadingPlanSession& session);

    // ---- editing and saving (TfmBookViewEdit.cpp, TfmBookViewEditTopics.cpp,
    // TfmBookViewEditPaste.cpp) ----
    // Saves a pending edit of the shown topic. False when the module refused it: the text
    // stays in the reader and stays marked as changed, so nothing typed is dropped.
    bool CommitEdits();
    // CommitEdits, asking Retry / Discard / Cancel while the save fails. True when the
    // reader's text may now be replaced (saved, nothing to save, or discarded by the
    // user); false on Cancel, which keeps the topic and the text.
    bool CommitOrAsk();
    // The reader holds text typed into a topic of the module and not saved yet.
    bool HoldsUnsavedTextOf(const TModule* module) const;
    // Leaving the editor: saves, and says so when the save failed.
    void readerExit();
    // "Save changes now" (Ctrl+S).
    void cmdSaveClick();
    QByteArray GetContentAsRvf();
    QString GetContentAsText();
    // The reader holds no text of the user: nothing, or only the "enter your comments" line.
    bool IsReaderEmpty();
    // Whether topics of the module may be edited here: not reading plans, not files the
    // program may not write.
    static bool IsModuleWritable(const TModule& module);
    // Another pane saved a topic: this one shows it again when it shows that topic and
    // holds no edits of its own.
    void RefreshIfSavedElsewhere();
    void actNewTopicExecute();
    void actNewTopicCmtUpdate();
    void actNewTopicCmtExecute();
    void actDeleteSelTopicsExecute();
    void actUpdateTopicSubjectExecute();
    void actUpdateTopicVREFExecute();
    void cmdEditModulePopup();
    void actRemoveUserFormattingExecute();
    // The window's rename key: the subject of a dictionary topic, the range of a comment.
    Q_INVOKABLE void EditTopicTitle();
    QAction* cmdSave = nullptr;
    QAction* actRemoveUserFormatting = nullptr;

    // ---- unsaved text kept for after a crash (TfmBookViewRecovery.cpp) ----
    // Started by the first change since the last copy; when it runs out the unsaved text
    // goes to the topic's recovery file, so a copy is at most this old.
    QTimer* RecoveryTimer = nullptr;
    static constexpr int RecoveryIntervalMs = 30000;
    // Copies the unsaved text of the shown topic to its recovery file now. False when
    // there was nothing unsaved or the file could not be written.
    bool WriteRecovery();
    // The session ends and nobody can be asked: the typed text is saved, or when the save
    // fails it stays in its recovery file for the next start. True when it is either.
    bool SaveOrKeepForRecovery();
    // Shows the topic with recovered text in the reader, marked as changed, so the user
    // saves it as anything typed (nothing is written to the module here). False when the
    // topic cannot be shown or the reader's text was kept instead.
    bool ShowRecoveredText(const TModulePtr& module, int32_t topicId, const QByteArray& content);

private:
    void InitEditing();
    void InitRecovery();
    // The shown topic's text was saved or let go: its recovery file goes.
    void DropRecovery();
    // After a topic or the empty-topic page was shown: writable or not; fresh when its text
    // was put into the reader anew (the saved state the edits start from is noted).
    void EnterEditState(bool writable, bool fresh);
    bool SaveShownTopic();
    void CleanPasted(RvPart& part, int first, int last);
    void RepaintTopicNode();
    std::vector<int32_t> SelectedTopicIds() const;
    uint64_t m_editRevision = 0;  // the shown topic's save count when it was put into the reader
    int m_committing = 0;         // a save or its question is under way

public:

    // ---- view (TfmBookViewView.cpp) ----
    int ZoomLevel() const;  // the reader's pixels per inch
    void ZoomIn();
    void ZoomOut();
    void SetZoom(int pixelsPerInch);
    void UpdateWheelStep();
    int WheelStep() const { return m_wheelStep; }
    void readerEnter();
    void PrevEntry();
    void NextEntry();
    // Shows or hides the topics panel as cmdToggleEntries is checked.
    void ToggleEntries();

    // ---- history (TfmBookViewHistory.cpp) ----
    void PushHistory();
    void GoBack();
    void GoForward();
    void UpdateHistoryButtons();
    void ApplyModuleTreeMode(const TModulePtr& module);
    // Drops a module from the history and the per-module topics and marks (the module is
    // leaving the pane).
    void ForgetModule(const TModule* module);

    // ---- links (TfmBookViewLinks.cpp) ----
    // Follows the link of an item in a part shown by this pane's reader (or the popup
    // window showing the pane's content); true when handled.
    bool FollowLinkItem(RvPart& part, int itemNo);
    // A click on a link item of the reader: FollowLinkItem, else the item's text as a
    // Bible reference, else a web or mail address through the safe opener.
    void readerJump(RvPart& part, int itemNo);
    void RunCommandLink(const QByteArray& tag);
    // "AddNewComment": the entry for the link's range in the user's commentary, made when
    // missing, shown for typing.
    void AddNewComment(const IURLData& link);

    // ---- modules and tabs (TfmBookViewTabs.cpp) ----
    // The modules of the pane's tabs, in tab order.
    void SetModules(const TModules& modules);
    const TModules& Modules() const { return m_modules; }
    TModulePtr FindModule(const TModule* module) const;
    // Makes the module the pane's module when one of its tabs holds it; false when the
    // pane has no tab for it.
    bool SelectTab(const TModule* module);
    // Checks the tab item (or the module's first tab when null or gone).
    void CheckTabItem(const TModulePtr& module, QAction* item);
    // The tab item now checked (null while there is none).
    QAction* CurrentTabItem() const;
    // Asks the marking worker for the tab marks for a word or a verse range.
    void StartModuleMarking(const QString& word, const TBCVR& range);

    // ---- topics tree and selector (TfmBookViewTree.cpp) ----
    void ReloadTopicsTree();
    void RebuildTopicsTree(int mode, bool force);
    void SelectTreeNode(int32_t topicId);
    void UpdateBcvButtons();
    void UpdateWantTabs();
    void FollowRelatedReference();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void CreateToolbar();
    void CreateTopicsPanel();
    void CreateReader();
    QAction* AddAction(const char* name, const QString& caption, void (TfmBookView::*slot)() = nullptr);
    void ReaderWheel(int notches);
    // The topic box takes what the toolbar's other items leave, within 80..150 pixels.
    void tlbxMainResize();
    void ShowHistoryEntry(const THistoryRec& entry);
    // Whether the current history entry is this topic (showing it again adds no entry;
    // an anchor jump inside it does).
    bool HistoryShows(const TModule* module, int32_t topicId) const;
    void ApplyStyleSet(bool topicStyles);
    bool IsVerseSynced(const TModule& module) const;
    void FireTopicShown(TModule* module, int32_t topicId);

    TModules m_modules;
    bool m_placeholder = false;
    // A topic restored before the reader has its real width (the pane is made before its
    // window is laid out) waits for that width: Qt would lay a long note out at the
    // reader's stand-in width of about 84 pixels first, which takes long. The reader's
    // document revision tells whether anything laid the reader out meanwhile.
    struct TDeferredLayout {
        int Revision = 0;
        int ScrollY = 0;  // where the view goes once laid out
    };
    std::optional<TDeferredLayout> m_deferredLayout;
    bool m_restoring = false;  // LoadSettings is showing the saved topic
    void LayOutDeferredTopic();
    int m_wheelStep = 0;
    QAction* m_currentTab = nullptr;

    // ---- module tabs (TfmBookViewTabs.cpp) ----
public:
    // The tab row, module picker and module tab menu inside tlbxModules.
    TBookModuleTabs* Tabs = nullptr;
    // Whether the pane keeps a fixed layout (the answer does not depend on the module).
    bool UsesFixedLayout(const TModule* module = nullptr) const;
    // Gives the module a tab when it has none and selects it; false only when an
    // automatic layout does not take the module's kind.
    bool EnsureModuleTab(const TModulePtr& module);
    // Rebuilds an automatic layout so that new modules appear; false for a fixed layout or
    // a kind the layout does not take.
    bool RefreshAutoTabs(const TModulePtr& module);
    // Takes a new layout: the tabs are rebuilt, the module checked before is selected
    // again (or dropped when it has no tab any more) and the marks are asked for again.
    void SetTabLayout(std::unique_ptr<TTabsLayout> layout);
    // The distinct modules of the tabs in tab order; with duplicates.
    TModules GetTabModules() const;
    TModules GetTabModuleList() const;
    bool HasModuleTab(const TModule* module) const;
    // A click on a tab: the module becomes the pane's and the topic that fits is shown.
    void SelectModuleTab(QAction* item);
    // Drops the pane's module: no topics loaded for it, empty tree, selector and reader.
    void CloseModule();

private:
    void CreateModuleTabs();
    bool FuzzyMatching() const;

public:
    // ---- following verses and words, link options (TfmBookViewFollow.cpp) ----
    // Follows a Bible verse (verse index, 0 or less ignored): the commentary shows its entry.
    void SyncToVerse(int verseIndex);
    // Follows a clicked or looked-up word: a dictionary shows its topic for it.
    void SyncToWord(const QString& word, bool noShow);
    // Another pane changed the grouping of a module: rebuild the tree when it shows it.
    void SyncTreeMode();
    BookFollow::TLinkOptions LinkOptions() const;
    bool GetLinkEvenIfInactive() const;
    bool IsLinkedFor(const TModule* module, bool isActive) const;
    // Scrolls to the place inside the topic that the verse range refers to; false when none.
    bool JumpToRelRef(int32_t topicId, const TBCVR& range);
    void cmdLinkClick();
    BookFollow::TFollowMemo FollowMemo;

    // ---- navigation, keys and the topic box (TfmBookViewNav.cpp) ----
    TTopicSelectEdit* TopicSelector() const;
    void BcvButtonClick(int button);
    // The reader's keys: true when the key was used up.
    bool readerKeyDown(QKeyEvent& e);
    void readerKeyUp(QKeyEvent& e);
    void fmTopicsvtKeyUp(int key, Qt::KeyboardModifiers modifiers);
    QAction* cmdFuzzyMatching = nullptr;
    QAction* cmdShowTreePopup = nullptr;
    QAction* cmdAutoExpand = nullptr;
    QAction* cmdShowBCVButtons = nullptr;
    QAction* cmdExpandAll = nullptr;
    QAction* cmdCollapseAll = nullptr;

    // ---- the grouping of the topics tree, chosen in its options (TfmBookViewTreeOptions.cpp) ----
    // A commentary is shown as a list, a tree or a tree with made-up book and chapter
    // nodes; other modules as a flat list or grouped on their first 1 to 3 initials.
    void CreateTreeOptionItems();
    // The commentary items for a commentary, the initials spinner for the others.
    void UpdateTreeOptionItems(TModule* module);
    // Before the options open: the current grouping checked or shown, Expand and Collapse
    // only for a grouped tree.
    void cmdTreeOptionsPopup();
    // The grouping the items now say, applied to the module (every pane showing it follows).
    void cmdAlphaTreeClick();
    QAction* cmdCmtFlat = nullptr;
    QAction* cmdCmtAsTree = nullptr;
    QAction* cmdCmtAsFullTree = nullptr;
    QSpinBox* spnDctAsTree = nullptr;
    QAction* spnDctAsTreeAction = nullptr;  // the spinner and its caption in the menu

    // ---- topics routed to the pane, search hits (TfmBookViewNavTopics.cpp) ----
    // Shows the topic when the pane's link options take the module, or with force when the
    // pane has a tab for it (with mayAsk the user is asked first when the options would
    // refuse); scrolls to the anchor and marks the search words. True when the pane now
    // shows that module.
    bool TryShowTopic(const TModulePtr& module, int32_t topicId, bool mayAsk, bool force,
                      const TTopicSearchWords* search = nullptr, const QByteArray& anchor = {});
    // Takes every search mark out of the shown topic (table cells too).
    void ClearSearchMarks();
    // Selects the next (or previous) marked search hit after the caret, going round at the
    // end; false when the topic has none.
    bool NavSearchMatch(bool forward);
    void cmdNavSearchMatchClick();

    // ---- settings (TfmBookViewSettings.cpp) ----
    void LoadSettings(TTntMemIniFile& ini, const QString& section);
    void SaveSettings(TTntMemIniFile& ini, const QString& section);
    // The options as the pane now shows them (keys no widget of the pane shows yet keep
    // the values they were loaded with).
    BookViewSettings::TBookViewOptions CurrentOptions() const;
    void SetSingleModuleLayout(const TModulePtr& module);
    void ApplyTabLayout(const QString& name);
    QString GetTabLayoutName() const;
    BookViewSettings::TBookViewOptions StoredOptions;

    // ---- the Options button of the tab bar and its options (TfmBookViewOptions.cpp) ----
    QAction* cmdOptions = nullptr;  // the tab bar's first item, opening mnuOptions
    QMenu* mnuOptions = nullptr;
    QAction* lblLayouts = nullptr;  // "Module sets"; the saved sets follow it
    QAction* sepLayouts = nullptr;
    QAction* cmdOrganize = nullptr;
    QMenu* mnuPaneOptions = nullptr;  // the options submenu
    QAction* cmdHighlightButtons = nullptr;
    QAction* cmdTabsInMultipleRows = nullptr;
    QAction* cmdMoveChevronItems = nullptr;
    QMenu* mnuReaderBackColor = nullptr;
    QWidget* clrPalReaderBackColor = nullptr;  // the colour palette inside mnuReaderBackColor
    QAction* cmdReaderBackcolorOther = nullptr;
    QAction* cmdReaderBackcolorNone = nullptr;
    QMenu* cmdBackgroundImage = nullptr;
    QAction* lblBackgroundStyle = nullptr;
    QAction* cmdBackgroundSelect = nullptr;
    QAction* cmdBackgroundCentered = nullptr;
    QAction* cmdBackgroundStretched = nullptr;
    QAction* cmdBackgroundTiled = nullptr;
    QAction* cmdBackgroundNone = nullptr;

    // The module sets are listed anew each time the menu opens.
    void cmdOptionsPopup();
    void cmbLayoutsItemClick(QAction* item);
    void cmdOrganizeClick();
    // The reader's background colour (clNone: none; the tree then takes the window colour).
    void SetReaderColor(TColor color);
    void cmdReaderBackcolorOtherClick();
    void cmdBackgroundImagePopup();
    void cmdBackgroundSelectClick();
    // The picture's placement: 0 none (the picture is forgotten), 1 stretched, 2 tiled,
    // 4 centred.
    void SetBackgroundStyle(int style);
    int BackgroundStyle() const { return m_backgroundStyle; }
    // A picture file shown behind the text in the current placement (tiled when there was
    // none); an empty name or a file that is no picture shows none.
    void SetBackgroundImage(const QString& fileName);
    void cmdGrabModeClick();
    void cmdAutoResizeClick();
    // Fits the pictures of the shown topic to the reader when auto-resizing is on.
    void AutoSizeImagesNow(bool postReformat);
    // "Auto-resize images" is offered only for a topic with pictures that may be fitted.
    void UpdateAutoResizeCommand();
    // A right click on "Increase/Decrease font size" returns to the normal size.
    void tlbxMainMouseUp(QAction* item, Qt::MouseButton button);
    // Whether the pane's panel in the window keeps floating (no dock takes it).
    bool AlwaysFloating() const;

private:
    void CreateOptionsMenu();
    void ApplyTreeColor();
    void ApplyBackground();
    void ApplyTreeExpansion();
    TDockablePanel* HostPanel() const;
    int m_backgroundStyle = 0;
    bool m_bgLabelSized = false;

private:
    void InitNavigation();

public:
    // ---- mouse, popups and pictures (TfmBookViewMouse.cpp, TfmBookViewMouseTips.cpp,
    // TfmBookViewMouseMenu.cpp, TfmBookViewPictures.cpp) ----
    // The document part (main part or table cell) under the last press in any study
    // pane's reader; the undo of a detected reference acts in it.
    static RvPart* LastClickedPart;
    QMenu* popupReader = nullptr;  // the reader's context menu
    QMenu* cmdVerseLinkActions = nullptr;
    QMenu* cmdImage = nullptr;  // picture commands
    QAction* cmdImageView = nullptr;
    QAction* cmdImageOriginalSize = nullptr;
    QAction* cmdImageFitToPage = nullptr;
    QMenu* cmdAutosizeImage = nullptr;  // "Auto resizing allowance"
    QAction* cmdAutosizeByModule = nullptr;
    QAction* cmdAutosizeAlways = nullptr;
    QAction* cmdAutosizeNever = nullptr;
    QToolButton* cmdImgView = nullptr;  // floats over the picture under the pointer
    QTimer* tmrImageButton = nullptr;

    void readerRVMouseDown(const QPoint& client);
    void readerMouseMove(const QPoint& client, Qt::KeyboardModifiers modifiers);
    void readerRVMouseUp(const QPoint& client, Qt::MouseButton button);
    void readerRVDblClick(const QPoint& client);
    void readerResize();
    // Builds the context menu for the point (client coordinates) and shows it there.
    void PrepareReaderMenu(const QPoint& client);
    // Whether "Undo automatic verse recognition" applies to the item.
    static bool IsUndoableDetectedRef(const RvStyleSheet& sheet, const RvItem& item);
    void tmrImageButtonTimer();
    void cmdImagePopup();
    // Fit to page (true) or original size (false) of the remembered picture.
    void cmdZoom(bool fitToPage);
    void cmdAutosizeImagePopup();
    // 0 follow the module, 1 always, 2 never.
    void cmdAutosizeImageClick(int allowance);
    void cmdImageViewClick();
    void OpenImageInViewer(RvPart& part, int itemNo);
    // The remembered picture (of the button or the context menu) when it is still a
    // picture of the shown document.
    RvPart* PicturePart() const;
    int PictureItem() const { return m_picItem; }
    // WM_REFORMAT_READER: lays the reader out again with Formatting set.
    void ReformatReader();

private:
    void InitMouse();
    // Unhooks the reader before the pane goes (its events must not reach a pane half gone).
    void FinishMouse();
    void CreateReaderMenu();
    void CreatePictureCommands();
    void HoverNote(RvPart& part, int itemNo);
    void HoverLink(RvPart& part, int itemNo, bool ctrl);
    bool ShowTopicPopup(const IURLData& link);
    void ShowVersePopup(const TBCVRs& ranges, TVolume* linkVolume);
    void ShowTextTip(const QByteArray& tag);
    void SetPictureButton(RvPart* part, int itemNo);
    void RememberPicture(RvPart* part, int itemNo);
    // Whether the part (compared only, never read) is the main part or a cell of the
    // document: parts remembered before an edit may be gone.
    static bool IsPartOf(RvDocument& doc, const RvPart* part);
    RvPart* m_hoverPart = nullptr;
    int m_hoverItem = -1;
    bool m_hoverCtrl = false;
    RvPart* m_picPart = nullptr;
    int m_picItem = -1;
    QObject* m_mouseFilter = nullptr;

public:
    // ---- bookmarks (TfmBookViewBookmarks.cpp) ----
    // The bookmarks dialog for the reader (Ctrl+R): inserts at the caret, or edits the
    // bookmark at the caret; only going to one in a read-only reader or a module that is
    // not the user's.
    QAction* cmdBookmark = nullptr;
    void CreateBookmarksAction();
    void cmdBookmarkClick();
    // "Insert bookmark..." or "Edit bookmark..." by the caret item, "Bookmarks..." where
    // bookmarks may only be gone to.
    void UpdateBookmarkCaption();

public:
    // ---- spelling (TfmBookViewSpelling.cpp) ----
    // Live spelling runs in a writable reader of the user's own module once the
    // dictionaries are loaded; the reader menu then offers suggestions for a marked word.
    TLiveSpelling* liveSpelling = nullptr;
    QAction* cmdIgnoreAll = nullptr;       // "Ignore all"
    QAction* cmdAddToDictionary = nullptr; // "Add to dictionary"
    QAction* cmdSpelling = nullptr;        // "Spelling..."
    // The suggestion entries for the word at the document position (right click); earlier
    // ones are removed first.
    void PrepareSpellingMenu(int position);
    void cmdAddToDictionaryClick();
    void cmdIgnoreAllClick();
    void cmdSpellingClick();

private:
    void CreateSpellingCommands();
    TSpeller* ReadySpeller() const;
    QString m_spellWord; // the misspelled word the menu was opened on

public:
    // ---- context menus and lookups (TfmBookViewMouseMenu.cpp, TfmBookViewLookup.cpp,
    // TfmBookViewTreeMenu.cpp) ----
    QAction* actJumpToVerse = nullptr;  // "Go to [range] in Bible view" (commentaries)
    QAction* cmdCut = nullptr;
    QAction* cmdCopy = nullptr;
    QAction* cmdPaste = nullptr;
    QAction* cmdSelectAll = nullptr;
    QAction* cmdFind = nullptr;         // Find "word"... in the books
    QMenu* cmdLookup = nullptr;         // Lookup "word" in: the dictionaries that have it
    QAction* cmdFindInBible = nullptr;  // Find "word" in Bible...
    QAction* actFind = nullptr;         // "Find in topic..."
    QAction* cmdHyperlink = nullptr;    // the hyperlink dialog for the reader
    QAction* cmdInsertPicture = nullptr;  // a picture from a file, through OnInsertPicture
    // The last item of every Lookup submenu, telling that Ctrl chooses this pane.
    QAction* lblLookupCurr = nullptr;
    QMenu* popupCtxTopicsTree = nullptr;
    QAction* lblHitTopic = nullptr;  // "[subject]" of the topic the menu acts on
    QAction* cmdFindTree = nullptr;
    QMenu* cmdLookupTree = nullptr;
    QAction* cmdFindInBibleTree = nullptr;

    // Everything the reader menu shows is decided here, for a point in the reader's
    // viewport: the caret moves to the point unless it lies inside the selection, and
    // the word there (or the selection) becomes the lookup word.
    void popupReaderPopup(const QPoint& client);
    // Fills a Lookup submenu with the dictionaries that find the lookup word.
    void cmdLookupPopup(QMenu* menu);
    void LookupItemClick(const TModulePtr& dictionary, int32_t topicId, bool ctrlDown);
    void cmdFindClick();
    void cmdFindInBibleClick();
    // The Bible panes show the first verse of the commentary entry.
    void actJumpToVerseExecute();
    void actJumpToVerseUpdate();
    // A right click on the topics tree at a point of its viewport.
    void fmTopicsvtMouseDown(const QPoint& pos);

private:
    void CreateLookupCommands();
    void CreateTreeMenu();
    // The find, lookup and find-in-Bible captions for the lookup word (empty quotes for
    // none), enabled only with a word.
    void SetLookupCaptions(QAction* find, QMenu* lookup, QAction* findInBible);

public:
    // ---- reference detection (TfmBookViewDetect.cpp) ----
    // "Undo automatic verse recognition": the detected link item chosen by the context
    // menu (UndoVrefPart, and the item number in the action's data) becomes plain text.
    QAction* actUndoVREF = nullptr;
    RvPart* UndoVrefPart = nullptr;
    // "Auto-detect all verse references" over the selection or the whole topic; with Ctrl
    // and Shift held, a commentary's book and chapter stand for references without them.
    QAction* cmdAutoDetectVREFs = nullptr;
    // References are detected in user modules shown in a writable reader only.
    bool CanDetectVerseRefs() const;
    void actUndoVREFExecute();
    void cmdAutoDetectVREFsClick(Qt::KeyboardModifiers held);
    // The reader's keys for detection: Backspace after a detected link (true: consumed),
    // and a typed Enter, blank or closing bracket, which queues detection at the caret.
    bool DetectKeyDown(QKeyEvent& e);
    // Links the reference that ends before the character just typed.
    void DetectVrefAtCaret();

private:
    void InitDetection();

public:
    // ---- module commands (TBookModuleTabsCommands.cpp) ----
    // The module the properties and delete commands act on: set by the last right click on
    // any pane's tab bar (one for the whole program).
    static TModulePtr ModuleUnderMenu;
    // "Module properties..." in the Options submenu (for the shown module).
    QAction* cmdModuleProperties = nullptr;
    // The properties dialog for the module; afterwards every pane is told (OnModuleChanged,
    // and OnModuleTopicsChanged when hidden topics or the subjects font changed).
    void actBookPropertiesExecute(const TModulePtr& module);
    // Asks, takes the module out of the program, tells every pane and moves the file to
    // the trash.
    void actDeleteModuleExecute(const TModulePtr& module);
    // Ctrl+Shift+U: the shown module's user flag toggled; turning it on discards the kept
    // originals, which the user confirms first when there are any.
    void ToggleUserModule();
    // After a module changed elsewhere: captions and icon of its tabs; the shown topic again.
    void RefreshModule(TModule* module);
    // The paragraph commands take their captions from the editor action texts, which follow
    // the language file; the owner calls this again after the language changed.
    void ApplyEditorActionTexts();
    void UpdateModuleTab(TModule* module);
    // The module's topics loaded again; the tree rebuilt when the pane shows the module.
    void ReloadModuleTopics(TModule* module);
    // After topics moved: a shown topic that is gone is dropped, and (unless keep) the tree
    // is rebuilt keeping its scroll offset.
    void RefreshTopicsTree(TModule* module, bool keep);
    // After a module was deleted: its tabs go, and the pane forgets it.
    void RemoveModule(TModule* module);
    // The topics tree's drop handler: both panes of a move inside one module are refreshed.
    void TopicsDropped(QAbstractItemView* sourceTree, QAbstractItemView* targetTree, TModule* sourceModule,
                       TModule* targetModule);

private:
    void InitModuleCommands();
};
