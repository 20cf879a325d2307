/*
 * Makes a verse entry box into a topic box for one module. Typed text runs through OnPopulate into
 * ListTopics, while the drop-down button opens a tree in a form of its own; a choice from either
 * ends in OnTopicChosen, so going to the topic is left to the owner. Before either is filled,
 * SyncModule fetches the owner's current module, and a change of module closes both and resets the
 * shown topic. The B, C and V buttons only report their click; BcvEnabledFor and BcvStep work out
 * from the module and the verse range which of them apply and where they lead.
 */
#include "TTopicSelectEdit.h"
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include "TCommentary.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TVolume.h"
#include "TfmBookTopics.h"
#include "TfmBookViewSettingsKeys.h"
#include "TfrmBookTopics.h"
#include "zvClasses.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvSysUtils.h"
#include "zvTopicTreeModes.h"

namespace TopicSelect {

namespace {

// The data beside each text is its topic id. 0 marks a heading: the delegate draws it differently
// and choosing it opens no topic.
void Append(const TTntStringListWin9x& list, TSuggestionList& out)
{
    for (int i = 0; i < list.Count(); ++i)
        out.Add(list.Strings(i), list.Data(i));
}

} // namespace

void ListTopics(TModule& module, const QString& text, TVolume* volume, TSuggestionList& out)
{
    if (text.trimmed().isEmpty())
        return;
    TTntStringListWin9x found;
    // In a commentary the text is read as a reference and topics are listed by book, chapter and
    // verse; in other modules it is searched for in the subjects.
    if (auto* commentary = dynamic_cast<TCommentary*>(&module)) {
        std::vector<int> candidates;
        int chapter = 0, verse = 0;
        TVolume::MatchReferenceText(text, volume, candidates, chapter, verse);
        // The books in the order the verse box offers them: the language's own reading of
        // the text first ("Jn" is John before Jonah).
        TTntStringListWin9x ordered;
        TVolume::ListReferenceSuggestions(text, volume, ordered);
        std::vector<int> books;
        // Keeps the first place of a book and drops repeats. If the ordered list gives books 5 and
        // 7 and the candidates 7 and 9, the result is 5, 7, 9.
        auto addBook = [&](int vi) {
            const int book = BcvBook(VerseIndexToBcv(vi));
            if (std::find(books.begin(), books.end(), book) == books.end())
                books.push_back(book);
        };
        for (int i = 0; i < ordered.Count(); ++i)
            addBook(int(ordered.Data(i)));
        for (int vi : candidates)
            addBook(vi);
        // A verse counts only together with a chapter: chapter 3 and verse 16 are passed as they
        // are, while chapter 0 forces verse 0 and so asks for the book alone.
        for (int book : books)
            commentary->ListTopicsForReference(found, MakeBcv(book, chapter, chapter ? verse : 0));
    } else {
        module.FindTopicsBySubject(text, found);
    }
    Append(found, out);
}

TBCVR BcvBase(TModule& module, int32_t topicId, const TBCVR& selectorRange)
{
    // First == 0 means that no verse is set. The selector's range goes before the topic's own, and
    // without a topic the result is empty.
    if (selectorRange.First != 0)
        return selectorRange;
    return topicId ? module.GetTopicVerseRange(topicId) : TBCVR{};
}

TBcvEnabled BcvEnabledFor(TCommentary& commentary, const TBCVR& base)
{
    TBcvEnabled e;
    if (base.First == 0)
        return e;
    const int book = BcvBook(base.First), chapter = BcvChapter(base.First);
    // For a base of 3:16 in book 5, B asks for an entry at 5, 0, 0 and C for one at 5, 3, 0. V
    // needs no lookup, only a verse in the base.
    e.B = commentary.FindExactComment(BcvToBcvr(MakeBcv(book, 0, 0))) != 0;
    // Without the test for chapter 0 this would be the same lookup as for B, and C would light up
    // for a book's entry.
    e.C = chapter != 0 && commentary.FindExactComment(BcvToBcvr(MakeBcv(book, chapter, 0))) != 0;
    e.V = BcvVerse(base.First) != 0;
    return e;
}

// Finds the topic a button leads to. Without a topic, a base verse or, for C, a chapter, the step
// goes back as it was created.
TBcvStep BcvStep(TCommentary& commentary, int button, int32_t topicId, const TBCVR& selectorRange,
                 const TBCVR& topicRange)
{
    TBcvStep step;
    if (topicId == 0)
        return step;
    const TBCVR base = BcvBase(commentary, topicId, selectorRange);
    if (base.First == 0)
        return step;
    if (button == bcvBook || button == bcvChapter) {
        const int chapter = button == bcvBook ? 0 : BcvChapter(base.First);
        if (button == bcvChapter && chapter == 0)
            return step;
        step.TopicId = commentary.FindExactComment(BcvToBcvr(MakeBcv(BcvBook(base.First), chapter, 0)));
        // The verse range travels with the step up to the book or chapter. From 3:16, C leads to
        // the entry of chapter 3 with the range still at 3:16, which V needs as its selector range
        // to find the way back.
        if (step.TopicId)
            step.SelectorRange = selectorRange.First != 0 ? selectorRange : topicRange;
    } else if (button == bcvVerse && selectorRange.First != 0) {
        // V works from the selector's range alone; the topic's own range does not stand in for it.
        step.TopicId = commentary.GetCommentTopicId(selectorRange);
    }
    return step;
}

// The list is only pointed to, not copied, so it must outlive the delegate, and changes to it show
// at the next paint.
TSuggestionDelegate::TSuggestionDelegate(const TSuggestionList* items, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_items(items), m_rowHeight(rowHeight)
{
}

QSize TSuggestionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width still follows the text; only the height is fixed.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

void TSuggestionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    // The row comes from the view's model, so it is checked against the list before its data is
    // read.
    const bool header = row < m_items->Count() && m_items->Data(row) == 0;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    QColor back = option.palette.color(QPalette::Base);
    QColor fore = option.palette.color(QPalette::Text);
    // Selection goes before heading, and heading before the tint of odd rows. A selected heading
    // therefore keeps the normal text colour but stays bold and centred.
    if (selected) {
        back = ToQColor(Utils::ColorWithLuminance(FromQColor(option.palette.color(QPalette::Highlight)), 225));
    } else if (header) {
        fore = option.palette.color(QPalette::Highlight);
    } else if (row % 2 == 1) {
        back = ToQColor(Utils::ColorWithLuminance(FromQColor(option.palette.color(QPalette::Button)), 230));
    }
    painter->fillRect(option.rect, back);
    QFont font = option.font;
    font.setBold(header);
    painter->setFont(font);
    painter->setPen(fore);
    const QRect r = option.rect.adjusted(2, 0, 0, 0);
    const Qt::Alignment align = Qt::AlignVCenter | (header ? Qt::AlignHCenter : Qt::AlignLeft);
    painter->drawText(r, int(align) | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    painter->restore();
}

} // namespace TopicSelect

using namespace TopicSelect;

namespace {

// The three tables share an index: entry i belongs to button number i + 1, the number that
// OnBcvClick reports and BcvButton takes.
const char* const kBcvNames[3] = {"btnBcvB", "btnBcvC", "btnBcvV"};
const char* const kBcvCaptions[3] = {"B", "C", "V"};
const char* const kBcvHints[3] = {"rc_bookview_Bbutton_hint", "rc_bookview_Cbutton_hint", "rc_bookview_Vbutton_hint"};

// Pushed buttons get a light tint of their own, so a pressed B or C stands out from the
// selector's text.
constexpr TColor kPushedColor = 16247783;

QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it is, so typing can go on in the box.
    b->setFocusPolicy(Qt::NoFocus);
    // Without a cursor of its own the button would inherit the text cursor of the line edit around
    // it.
    b->setCursor(Qt::ArrowCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; } QToolButton:pressed { background: %1; }")
                         .arg(ToQColor(kPushedColor).name()));
    return b;
}

} // namespace

TTopicSelectEdit::TTopicSelectEdit(QWidget* parent) : TVerseSelectEdit(parent)
{
    setObjectName(QStringLiteral("edtTopics"));
    // The topic box offers topics, not the Bible picker of a verse box.
    if (QAction* bible = DropDownButton())
        removeAction(bible);
    // setItemDelegate() does not take ownership, so the list box is also passed as the delegate's
    // parent and deletes it.
    ListBox()->setItemDelegate(new TSuggestionDelegate(&Items(), ItemHeight(), ListBox()));

    OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        SyncModule();
        if (!m_module)
            return;
        // The tree gives way to the suggestions, just as DropDownTree closes the suggestions
        // before it shows the tree.
        CloseTree();
        try {
            ListTopics(*m_module, text, ReferenceVolume ? ReferenceVolume() : nullptr, items);
        } catch (const std::exception&) {
            // A module that cannot be read offers nothing; the text stays.
        }
    };
    OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        const int32_t id = int32_t(items.Data(index));
        // Choosing a heading empties the box and reports no topic.
        if (id == 0) {
            clear();
            return;
        }
        if (OnTopicChosen)
            OnTopicChosen(id);
    };

    m_treeButton = MakeButton(this, QStringLiteral("btnTopicsTree"), QString());
    m_treeButton->setArrowType(Qt::DownArrow);
    // The press remembers whether the tree showed, so that a second click closes it
    // instead of opening it again after the press closed it.
    connect(m_treeButton, &QToolButton::pressed, this, [this] { m_treeWasOpen = TreeShowing(); });
    connect(m_treeButton, &QToolButton::clicked, this, [this] {
        if (m_treeWasOpen)
            CloseTree();
        else
            DropDownTree();
    });
    for (int i = 0; i < 3; ++i) {
        m_bcv[i] = MakeButton(this, QString::fromLatin1(kBcvNames[i]), QString::fromLatin1(kBcvCaptions[i]));
        m_bcv[i]->setEnabled(false);
        m_bcv[i]->hide();
        const int button = i + 1;
        connect(m_bcv[i], &QToolButton::clicked, this, [this, button] {
            if (OnBcvClick)
                OnBcvClick(button);
        });
    }
    // Both calls use the buttons created above, so they have to come last.
    TranslateHints();
    PlaceButtons();
}

TTopicSelectEdit::~TTopicSelectEdit()
{
    // The form is a top-level window of its own. It goes without reporting its closing:
    // the box's owner may be half destroyed by now.
    if (m_form) {
        m_form->OnClose = nullptr;
        m_form->fmBookTopics->OnMouseUp = nullptr;
        m_form->fmBookTopics->OnKeyUp = nullptr;
        delete m_form;
    }
}

void TTopicSelectEdit::TranslateHints()
{
    for (int i = 0; i < 3; ++i)
        m_bcv[i]->setToolTip(Translate(kBcvHints[i]));
}

void TTopicSelectEdit::SetModule(const TModulePtr& module)
{
    // The same module again changes nothing: an open tree or list stays open and the shown topic
    // is kept.
    if (module == m_module)
        return;
    CloseTree();
    ClosePopup();
    m_module = module;
    m_shownTopic = 0;
    // Applies the remembered wish again, because the buttons show only for a commentary and the
    // new module may be of another kind.
    ShowBcvButtons(m_bcvWanted);
}

bool TTopicSelectEdit::TreeShowing() const
{
    return m_form && m_form->isVisible();
}

void TTopicSelectEdit::SyncModule()
{
    if (CurrentModule)
        SetModule(CurrentModule());
}

void TTopicSelectEdit::DropDownTree()
{
    ClosePopup();
    SyncModule();
    if (!m_module)
        return;
    // Created at the first opening and then reused until the destructor deletes it.
    if (!m_form) {
        m_form = new TfrmBookTopics(nullptr);
        m_form->fmBookTopics->OnMouseUp = [this](QMouseEvent& e) {
            if (e.button() != Qt::LeftButton)
                return;
            TTopicTreeView* vt = m_form->fmBookTopics->vt;
            const QModelIndex index = vt->indexAt(e.position().toPoint());
            // A click on a row's expand button only opens the branch.
            if (!index.isValid() || !vt->visualRect(index).contains(e.position().toPoint()))
                return;
            TreeRowChosen(m_form->fmBookTopics->Model()->TopicId(index));
        };
        m_form->fmBookTopics->OnKeyUp = [this](QKeyEvent& e) {
            if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
                TreeRowChosen(m_form->fmBookTopics->FocusedTopicId());
        };
        m_form->OnClose = [this](TPopupForm*) { TreeClosed(); };
    }
    TfmBookTopics& tree = *m_form->fmBookTopics;
    tree.TipsMode = TipsMode;
    tree.Reader = Reader;
    // Reopening the tree for the same module does not load it again. The topic is selected
    // afterwards, when the tree holds this module's rows.
    if (tree.Module() != m_module)
        TopicTreeModes::ShowModule(tree, m_module);
    tree.SelectTopic(m_shownTopic);

    QSize size(std::max(width(), TfrmBookTopics::ClientWidth), TfrmBookTopics::ClientHeight);
    m_sizeReadFromContext = false;
    const QString section = OnGetBibleContext ? OnGetBibleContext() : QString();
    TTntMemIniFile* ini = Settings ? Settings() : GetConfig();
    // Fixed keys go before the section of the Bible context; with neither, the default size above
    // stays.
    if (PopupSizeKeys && ini) {
        const TPopupSizeKeys& k = *PopupSizeKeys;
        const int w = ini->ReadInteger(k.Section, k.Width, width());
        const int h = ini->ReadInteger(k.Section, k.Height, k.DefaultHeight);
        // The popup is at least as wide as the box: for a box of 300, a stored 250 by 400 opens as
        // 300 by 400. A stored height of 0 or less gives the default height.
        size = QSize(std::max(w, width()), h > 0 ? h : TfrmBookTopics::ClientHeight);
    } else if (!section.isEmpty() && ini) {
        size = BookViewSettings::ReadTopicsPopupSize(*ini, section, width(), TfrmBookTopics::ClientHeight);
        m_sizeReadFromContext = true;
    }
    const QPoint at = mapToGlobal(QPoint(0, height()));
    m_form->Popup(window(), at.x(), at.y(), size.width(), size.height());
}

void TTopicSelectEdit::CloseTree()
{
    if (m_form)
        m_form->ClosePopup();
}

void TTopicSelectEdit::TreeClosed()
{
    if (PopupSizeKeys) {
        if (TTntMemIniFile* ini = Settings ? Settings() : GetConfig()) {
            ini->WriteInteger(PopupSizeKeys->Section, PopupSizeKeys->Width, m_form->width());
            ini->WriteInteger(PopupSizeKeys->Section, PopupSizeKeys->Height, m_form->height());
        }
        return;
    }
    // A size is written to the context's section only if it was read from there at opening. A
    // popup shown at its default size for want of a section or settings leaves no entry behind.
    if (!m_sizeReadFromContext || !OnGetBibleContext)
        return;
    const QString section = OnGetBibleContext();
    TTntMemIniFile* ini = Settings ? Settings() : GetConfig();
    if (!section.isEmpty() && ini)
        BookViewSettings::WriteTopicsPopupSize(*ini, section, m_form->size());
}

void TTopicSelectEdit::TreeRowChosen(int32_t topicId)
{
    setFocus(Qt::OtherFocusReason);
    CloseTree();
    // A row without a topic, or the topic already shown, only closes the tree.
    if (topicId != 0 && topicId != m_shownTopic && OnTopicChosen)
        OnTopicChosen(topicId);
}

void TTopicSelectEdit::ShowBcvButtons(bool show)
{
    // The wish is kept even when the module rules the buttons out, so that SetModule can honour it
    // for a later commentary.
    m_bcvWanted = show;
    const bool visible = show && m_module && m_module->GetKind() == mkCommentary;
    // True when the state is about to flip: hidden and to be shown, or shown and to be hidden. It
    // must be read before setVisible(). isHidden() tells the button's own state, while isVisible()
    // is also false as long as the box itself is not on screen.
    const bool changed = m_bcv[0]->isHidden() == visible;
    for (QToolButton* b : m_bcv)
        b->setVisible(visible);
    PlaceButtons();
    if (changed && OnButtonsChanged)
        OnButtonsChanged();
}

int TTopicSelectEdit::ButtonsWidth() const
{
    int shown = 1;  // the drop-down button
    for (const QToolButton* b : m_bcv)
        shown += b->isHidden() ? 0 : 1;
    // With buttons 16 wide, all four need 4 * 16 + 2 = 66, the drop-down button alone 18. The 2 is
    // the gap that PlaceButtons leaves at the right edge.
    return shown * ButtonWidth() + 2;
}

bool TTopicSelectEdit::BcvButtonsShown() const
{
    return !m_bcv[0]->isHidden();
}

QToolButton* TTopicSelectEdit::BcvButton(int button) const
{
    // Any number outside the three buttons gives null, so callers have to test the result.
    return button >= bcvBook && button <= bcvVerse ? m_bcv[button - 1] : nullptr;
}

void TTopicSelectEdit::UpdateBcvButtons(int32_t topicId, const TBCVR& selectorRange)
{
    TBcvEnabled e;
    auto* commentary = dynamic_cast<TCommentary*>(m_module.get());
    if (commentary && topicId != 0) {
        try {
            e = BcvEnabledFor(*commentary, BcvBase(*commentary, topicId, selectorRange));
        } catch (const std::exception&) {
            // A module that fails to answer leaves all three buttons disabled, as does a missing
            // topic or a module that is no commentary.
            e = {};
        }
    }
    m_bcv[0]->setEnabled(e.B);
    m_bcv[1]->setEnabled(e.C);
    m_bcv[2]->setEnabled(e.V);
}

void TTopicSelectEdit::resizeEvent(QResizeEvent* e)
{
    TVerseSelectEdit::resizeEvent(e);
    PlaceButtons();
}

int TTopicSelectEdit::ButtonWidth() const
{
    // Narrow buttons: the box is only a little wider than its text room on the toolbar.
    return std::min(std::max(1, height() - 4), fontMetrics().horizontalAdvance(QLatin1Char('W')) + 4);
}

void TTopicSelectEdit::PlaceButtons()
{
    // Right to left: the drop-down button, then V, C, B, so they read B C V.
    const int h = std::max(1, height() - 4);
    const int w = ButtonWidth();
    // In a box 200 wide with buttons of 16, the drop-down button lands at 182, V at 166, C at 150
    // and B at 134. Hidden buttons take no room, so the rest close up to the right.
    int right = width() - 2;
    m_treeButton->setGeometry(right - w, 2, w, h);
    right -= w;
    for (int i = 2; i >= 0; --i) {
        if (m_bcv[i]->isHidden())
            continue;
        m_bcv[i]->setGeometry(right - w, 2, w, h);
        right -= w;
    }
    // Keeps the text clear of the buttons. In the example above the margin is 200 - 134 = 66, the
    // same as ButtonsWidth() returns.
    setTextMargins(0, 0, width() - right, 0);
}
