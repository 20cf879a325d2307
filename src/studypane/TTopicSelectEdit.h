#pragma once
// The study pane's topic box: typing offers the shown module's topics (subjects that
// begin with the text, then subjects that hold it; for a commentary, the entries of the
// verse reference typed), Enter or a click shows the chosen one. Its drop-down button
// opens the module's topics tree in a small form under the box, and for commentaries
// three buttons step from the shown entry to the comments on its whole book (B), its
// chapter (C) and back to the verse (V). The box knows the module and the shown topic;
// showing a topic is the pane's business, reached through OnTopicChosen.
#include <cstdint>
#include <functional>
#include <optional>
#include <QPointer>
#include <QStyledItemDelegate>
#include "TModule.h"
#include "TVerseSelectEdit.h"
#include "zvConst.h"

class QToolButton;
class RvReader;
class TCommentary;
class TTntMemIniFile;
class TVolume;
class TfrmBookTopics;

namespace TopicSelect {

// The suggestions for the typed text: the topics of the module whose subject begins with
// it, a header line and those that hold it inside; for a commentary, the entries of the
// book, chapter or verse the text names (every book it may name). Lines with data 0 are
// header lines.
void ListTopics(TModule& module, const QString& text, TVolume* volume, TSuggestionList& out);

enum TBcvButton { bcvBook = 1, bcvChapter = 2, bcvVerse = 3 };

struct TBcvEnabled {
    bool B = false, C = false, V = false;
};
// Where the buttons step from: the range the buttons last stepped from when set, else the
// shown entry's own range.
TBCVR BcvBase(TModule& module, int32_t topicId, const TBCVR& selectorRange);
// B: the book has a comment on the whole book; C: the base names a chapter that has a
// comment of its own; V: the base names a verse.
TBcvEnabled BcvEnabledFor(TCommentary& commentary, const TBCVR& base);

// What a button press shows: the entry, and the range the buttons go on stepping from
// (the verse range the user came from, so that V returns there).
struct TBcvStep {
    int32_t TopicId = 0;  // 0: nothing to show
    TBCVR SelectorRange;
};
TBcvStep BcvStep(TCommentary& commentary, int button, int32_t topicId, const TBCVR& selectorRange,
                 const TBCVR& topicRange);

// Draws a suggestion line: odd lines tinted, the chosen line highlighted, header lines
// (data 0) bold and centred.
class TSuggestionDelegate : public QStyledItemDelegate {
public:
    TSuggestionDelegate(const TSuggestionList* items, int rowHeight, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TSuggestionList* m_items;
    int m_rowHeight;
};

} // namespace TopicSelect

class TTopicSelectEdit : public TVerseSelectEdit {
    Q_OBJECT
public:
    explicit TTopicSelectEdit(QWidget* parent = nullptr);
    ~TTopicSelectEdit() override;

    // The Bible whose book names a typed commentary reference is read with; none: the
    // language's own book names.
    std::function<TVolume*()> ReferenceVolume;
    // The section of the active Bible pane, where the drop-down's size is kept; without
    // it (or with an empty answer) the drop-down keeps its designed size and stores
    // nothing.
    std::function<QString()> OnGetBibleContext;
    // A host that keeps the drop-down's size under keys of its own (a section, the width
    // and height keys, the height it starts at) names them here; they win over the Bible
    // pane's section: read when the drop-down opens (never narrower than the box) and
    // written whenever it closes.
    struct TPopupSizeKeys {
        QString Section, Width, Height;
        int DefaultHeight = 0;
    };
    std::optional<TPopupSizeKeys> PopupSizeKeys;
    // The settings the drop-down size is kept in (the program's by default).
    std::function<TTntMemIniFile*()> Settings;
    // The user chose a topic (a suggestion or a row of the drop-down tree) other than the
    // shown one.
    std::function<void(int32_t topicId)> OnTopicChosen;
    // A B, C or V button was pressed (TopicSelect::TBcvButton).
    std::function<void(int button)> OnBcvClick;

    void SetModule(const TModulePtr& module);
    // Where the box asks for the shown module before it offers topics (the pane's module,
    // which can change without the box hearing of it); unset: the module last set.
    std::function<TModulePtr()> CurrentModule;
    const TModulePtr& Module() const { return m_module; }
    // The topic the pane shows: the drop-down tree selects it and choosing it again is not
    // reported.
    void SetShownTopic(int32_t topicId) { m_shownTopic = topicId; }
    int32_t ShownTopic() const { return m_shownTopic; }

    // The drop-down tree: previews while the pointer rests (tips mode 1) or only with Ctrl
    // (2); links clicked in a preview go to the pane's reader.
    int TipsMode = 1;
    QPointer<RvReader> Reader;
    TfrmBookTopics* TopicsForm() const { return m_form; }
    QToolButton* TreeButton() const { return m_treeButton; }
    void DropDownTree();
    void CloseTree();
    bool TreeShowing() const;

    // The B, C, V buttons: shown only for a commentary while `show` is on.
    void ShowBcvButtons(bool show);
    bool BcvButtonsShown() const;
    // The room the buttons inside the box take from its right end, and the report that
    // it changed (the owner widens the box so that the typed text keeps its room).
    int ButtonsWidth() const;
    std::function<void()> OnButtonsChanged;
    QToolButton* BcvButton(int button) const;
    void UpdateBcvButtons(int32_t topicId, const TBCVR& selectorRange);
    // Texts of the buttons' hints (language change).
    void TranslateHints();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int ButtonWidth() const;
    void PlaceButtons();
    void SyncModule();
    void TreeRowChosen(int32_t topicId);
    void TreeClosed();

    TModulePtr m_module;
    int32_t m_shownTopic = 0;
    TfrmBookTopics* m_form = nullptr;
    QToolButton* m_treeButton = nullptr;
    QToolButton* m_bcv[3] = {};
    bool m_bcvWanted = true;
    bool m_treeWasOpen = false;
    bool m_sizeReadFromContext = false;
};
