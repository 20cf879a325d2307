// Moving around a study pane from the keyboard and the mouse: the reader's keys and extra
// mouse buttons, the topics tree's keys, the topic box with its B/C/V buttons, whether the
// reader takes Tab keys, and the verse range of the related reference in view.
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include "TfmBookView.h"
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "TCommentary.h"
#include "TTopicSelectEdit.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvSettings.h"

namespace {

// Compares just Shift, Ctrl, Alt and Meta and drops the other modifier bits. Ctrl with the
// keypad's plus therefore counts as Ctrl alone, while Ctrl+Shift does not.
bool Only(Qt::KeyboardModifiers held, Qt::KeyboardModifiers wanted)
{
    return (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == wanted;
}

} // namespace

// The reader's keys and extra mouse buttons, watched beside the pane's own filter so the
// pane's other answers to the reader stay where they are.
class TBookViewNavFilter : public QObject {
public:
    // The pane is the filter's QObject parent, so it deletes the filter with its other children
    // and the raw pointer needs no clean-up here.
    explicit TBookViewNavFilter(TfmBookView* pane) : QObject(pane), m_pane(pane) {}

protected:
    // Returning true consumes the event, so the reader never handles it; returning false lets it
    // go on to the reader. Key presses leave that choice to readerKeyDown.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            // The keyboard's browser keys walk the history as the mouse's extra buttons do.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Back || key == Qt::Key_Forward) {
                key == Qt::Key_Back ? m_pane->GoBack() : m_pane->GoForward();
                return true;
            }
            return m_pane->readerKeyDown(*static_cast<QKeyEvent*>(e));
        }
        case QEvent::KeyRelease:
            m_pane->readerKeyUp(*static_cast<QKeyEvent*>(e));
            return false;
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::BackButton) {
                m_pane->GoBack();
                return true;
            }
            if (me->button() == Qt::ForwardButton) {
                m_pane->GoForward();
                return true;
            }
            return false;
        }
        default:
            return QObject::eventFilter(watched, e);
        }
    }

private:
    TfmBookView* m_pane;
};

TTopicSelectEdit* TfmBookView::TopicSelector() const
{
    return static_cast<TTopicSelectEdit*>(edtTopics);
}

// Meant to run once for a pane, when the toolbars, topics panel, topic box and reader already
// exist: a second run would create the check actions again and double the connections, so that one
// click would act twice.
void TfmBookView::InitNavigation()
{
    // Link options: the button toggles following as a whole, its arrow opens the details.
    cmdLinkAction->setText(QStringLiteral("Link options"));
    cmdLinkCmt->setText(QStringLiteral("Link commentaries"));
    cmdLinkDct->setText(QStringLiteral("Link dictionaries/books"));
    cmdLinkEvenIfInactive->setText(QStringLiteral("Link this view even if inactive"));
    cmdLinkAction->setCheckable(true);
    cmdLinkAction->setChecked(true);
    cmdLinkCmt->setChecked(true);
    cmdLinkDct->setChecked(true);
    cmdLinkEvenIfInactive->setChecked(false);
    if (auto* button = qobject_cast<QToolButton*>(tlbxMain->widgetForAction(cmdLinkAction)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    // These connections use triggered, which setChecked does not emit, so setting a check mark
    // from code never runs the handler; toggled would run it each time.
    connect(cmdLinkAction, &QAction::triggered, this, [this] { cmdLinkClick(); });
    for (QAction* a : {cmdLinkCmt, cmdLinkDct, cmdLinkEvenIfInactive})
        connect(a, &QAction::triggered, this, [this] { FollowMemo.Forget(); });

    auto check = [this](const char* name, const QString& caption, bool checked) {
        QAction* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    cmdFuzzyMatching = check("cmdFuzzyMatching", QStringLiteral("Fuzzy matching for topics"), true);
    cmdShowTreePopup = check("cmdShowTreePopup", QStringLiteral("Show topic preview popup"), false);
    cmdAutoExpand = check("cmdAutoExpand", QStringLiteral("Auto-expand tree nodes"), false);
    cmdShowBCVButtons = check("cmdShowBCVButtons", QStringLiteral("Show 'B', 'C', 'V' button in topic selector box"), true);
    cmdExpandAll = check("cmdExpandAll", QStringLiteral("Expand tree"), true);
    cmdCollapseAll = check("cmdCollapseAll", QStringLiteral("Collapse tree"), false);
    // Runs the marking again with the word and range already in use, so the new matching choice
    // applies at once rather than at the next topic. DictionaryWord and TopicRange must therefore
    // be kept up to date wherever marking starts.
    connect(cmdFuzzyMatching, &QAction::triggered, this, [this] {
        FollowMemo.Forget();
        StartModuleMarking(DictionaryWord, TopicRange);
    });
    // The tree and the topic box share one tips mode, 1 for on and 2 for off, and are set together
    // so that they cannot disagree.
    connect(cmdShowTreePopup, &QAction::triggered, this, [this](bool on) {
        fmTopics->TipsMode = on ? 1 : 2;
        TopicSelector()->TipsMode = fmTopics->TipsMode;
    });
    connect(cmdShowBCVButtons, &QAction::triggered, this, [this](bool on) { TopicSelector()->ShowBcvButtons(on); });
    // Expand and collapse behave as a pair in which one is checked. Choosing the checked one again
    // makes Qt uncheck it first, so each handler sets its own mark back before it clears the
    // other.
    connect(cmdExpandAll, &QAction::triggered, this, [this] {
        cmdExpandAll->setChecked(true);
        cmdCollapseAll->setChecked(false);
        fmTopics->vt->expandAll();
    });
    connect(cmdCollapseAll, &QAction::triggered, this, [this] {
        cmdCollapseAll->setChecked(true);
        cmdExpandAll->setChecked(false);
        fmTopics->vt->collapseAll();
    });
    connect(fmTopics->vt, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (cmdAutoExpand->isChecked())
            fmTopics->vt->expand(index);
    });
    // The topics panel's options: the tree's expansion (the other options sit in the
    // Options menu of the tab bar).
    if (!cmdTreeOptions->menu()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuTreeOptions"));
        cmdTreeOptions->setMenu(menu);
    }
    // Not null here: either the action already had a menu, which is kept and extended, or the
    // block above has just given it one.
    QMenu* options = cmdTreeOptions->menu();
    options->addActions({cmdExpandAll, cmdCollapseAll});
    CreateTreeOptionItems();
    if (auto* button = qobject_cast<QToolButton*>(tlbxTreeOptions->widgetForAction(cmdTreeOptions)))
        button->setPopupMode(QToolButton::InstantPopup);

    TTopicSelectEdit* box = TopicSelector();
    box->Reader = reader;
    // The box asks for the module through a call instead of keeping a copy, so it follows the pane
    // when another module is opened.
    box->CurrentModule = [this] { return Module; };
    box->OnTopicChosen = [this](int32_t topicId) {
        try {
            ShowTopic(topicId);
        } catch (const std::exception&) {
            // A topic that cannot be shown leaves the pane as it was.
        }
    };
    box->OnBcvClick = [this](int button) { BcvButtonClick(button); };
    box->OnButtonsChanged = [this] { tlbxMainResize(); };
    // Asks the pane's owner anew at each call. Without a handler the box gets an empty string
    // here, and a null volume from the next callback.
    box->OnGetBibleContext = [this] {
        if (!OnGetBibleContext)
            return QString();
        TVolume* volume = nullptr;
        QByteArray section;
        OnGetBibleContext(this, volume, section);
        return QString::fromUtf8(section);
    };
    box->ReferenceVolume = [this] {
        TVolume* volume = nullptr;
        QByteArray section;
        if (OnGetBibleContext)
            OnGetBibleContext(this, volume, section);
        return volume;
    };

    fmTopics->OnKeyUp = [this](QKeyEvent& e) { fmTopicsvtKeyUp(e.key(), e.modifiers()); };

    // The reader's own keys step through the hits (Ctrl+Shift+Down next, Up previous); the
    // toolbar item goes backwards while Shift is held.
    cmdNavSearchMatch->setShortcutContext(Qt::WidgetShortcut);
    connect(cmdNavSearchMatch, &QAction::triggered, this, [this] { cmdNavSearchMatchClick(); });

    auto* filter = new TBookViewNavFilter(this);
    // Both objects need the filter: key events arrive at the reader, which has the focus, but
    // mouse button events arrive at its viewport.
    reader->installEventFilter(filter);
    reader->viewport()->installEventFilter(filter);
    connect(reader->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowRelatedReference(); });
}

// Returns true when the key is used up here. Each combination is tested for exactly its modifiers,
// so the order of the tests matters little; what none of them takes goes to DetectKeyDown, whose
// answer becomes the result.
bool TfmBookView::readerKeyDown(QKeyEvent& e)
{
    const int key = e.key();
    const Qt::KeyboardModifiers held = e.modifiers();
    if (Only(held, Qt::AltModifier) && key == Qt::Key_Left) {
        GoBack();
        return true;
    }
    if (Only(held, Qt::AltModifier) && key == Qt::Key_Right) {
        GoForward();
        return true;
    }
    if (key == Qt::Key_Shift) {
        // Shift+Tab leaves the reader even where it takes Tab keys.
        reader->setTabChangesFocus(true);
        // Shift itself is not consumed, so the reader still sees it, for instance to extend a
        // selection. readerKeyUp sets the Tab behaviour again on release.
        return false;
    }
    if (Only(held, Qt::ControlModifier) || Only(held, Qt::ControlModifier | Qt::KeypadModifier)) {
        switch (key) {
        case Qt::Key_Plus:
        // On many keyboards plus is Shift with the equals key, and Ctrl+Shift fails the test
        // above. Accepting the equals key lets Ctrl zoom in without Shift.
        case Qt::Key_Equal:
            ZoomIn();
            return true;
        case Qt::Key_Minus:
            ZoomOut();
            return true;
        case Qt::Key_S:
            cmdSaveClick();
            return true;
        case Qt::Key_D:  // reference detection: only user modules in a writable reader
            cmdAutoDetectVREFsClick(held);
            return true;
        case Qt::Key_R:  // the bookmarks of the topic
            cmdBookmarkClick();
            return true;
        case Qt::Key_F:  // the editor's find dialog
            actFind->trigger();
            return true;
        case Qt::Key_H:  // its replace dialog, for the user's own modules
            // The key counts as handled even while replacing is disabled, so Ctrl+H does not fall
            // through to the reader.
            if (actReplace->isEnabled())
                actReplace->trigger();
            return true;
        default:
            break;
        }
    }
    if (Only(held, Qt::ControlModifier | Qt::ShiftModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        NavSearchMatch(key == Qt::Key_Down);
        return true;
    }
    if (Only(held, Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_D) {
        cmdAutoDetectVREFsClick(held);  // a commentary's chapter as the references' context
        return true;
    }
    if (Only(held, Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_U) {
        ToggleUserModule();
        return true;
    }
    return DetectKeyDown(e);
}

void TfmBookView::readerKeyUp(QKeyEvent& e)
{
    if (e.key() == Qt::Key_Shift)
        UpdateWantTabs();
}

// Works on key release, when the tree has already moved its focus in answer to the press. If the
// focused topic differs from the shown one, it is shown; otherwise, in a module that is not verse
// synced, the shown topic's subject becomes the word to mark.
void TfmBookView::fmTopicsvtKeyUp(int key, Qt::KeyboardModifiers held)
{
    if (Only(held, Qt::AltModifier) && key == Qt::Key_Left) {
        GoBack();
        return;
    }
    if (Only(held, Qt::AltModifier) && key == Qt::Key_Right) {
        GoForward();
        return;
    }
    const int32_t focused = fmTopics->FocusedTopicId();
    if (focused == 0 || !Module)
        return;
    // When Alt is released after Alt+Left, the event no longer reports Alt as held. Without the
    // test for the Alt key, that release would show the topic still focused in the tree and undo
    // the step back in the history.
    if (focused != TopicId && Only(held, Qt::NoModifier) && key != Qt::Key_Alt) {
        try {
            ShowTopic(focused);
        } catch (const std::exception&) {
        }
        return;
    }
    if (!BookFollow::IsVerseSynced(*Module)) {
        // LastWord keeps further key releases on the same topic from starting the marking again.
        // DictionaryWord is set too, so that switching fuzzy matching repeats this word.
        const QString subject = Module->GetTopicSubject(TopicId);
        if (!subject.isEmpty() && subject != LastWord) {
            StartModuleMarking(subject, TBCVR{});
            LastWord = subject;
            DictionaryWord = subject;
        }
    }
}

// The box gets its module and topic before the buttons are worked out. SelectorRange must already
// hold the range the buttons are to show.
void TfmBookView::UpdateBcvButtons()
{
    TopicSelector()->SetModule(Module);
    TopicSelector()->SetShownTopic(TopicId);
    TopicSelector()->ShowBcvButtons(cmdShowBCVButtons->isChecked());
    TopicSelector()->UpdateBcvButtons(TopicId, SelectorRange);
}

void TfmBookView::BcvButtonClick(int button)
{
    // The cast gives null both for a missing module and for one that is not a commentary, so the
    // buttons do nothing in either case.
    auto* commentary = dynamic_cast<TCommentary*>(Module.get());
    if (!commentary || TopicId == 0)
        return;
    TopicSelect::TBcvStep step;
    try {
        step = TopicSelect::BcvStep(*commentary, button, TopicId, SelectorRange, TopicRange);
    } catch (const std::exception&) {
        return;
    }
    // Topic id 0 means the step leads nowhere, and the pane stays as it is.
    if (step.TopicId == 0)
        return;
    ShowTopic(step.TopicId);
    // Stored after ShowTopic, so that the step's own range is what the buttons show and what the
    // next click starts from, whatever showing the topic left there.
    if (button != TopicSelect::bcvVerse) {
        SelectorRange = step.SelectorRange;
        UpdateBcvButtons();
    }
}

void TfmBookView::UpdateWantTabs()
{
    // The keyboard's present state is queried, not the last event's modifiers. With both Shift
    // keys down, releasing one still leaves Tab moving the focus. A null module ends the test
    // before it is used.
    const bool want = BookViewSettings::ReadGeneral(*GetConfig()).WantTabs && Module && Module->IsUserModule()
                      && !reader->isReadOnly() && !(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    reader->setTabChangesFocus(!want);
}

// Runs at each scroll change and takes the first checkpoint in view that yields a verse range.
// With the view from 500 to 800, a checkpoint at 450 is passed over, one at 620 is taken, and one
// at 900 would end the search. If none fits, the previous range stays current.
void TfmBookView::FollowRelatedReference()
{
    if (!Module || !BookFollow::IsVerseSynced(*Module) || TopicId == 0 || RenderedTopicId == 0)
        return;
    TRelRefRecs refs;
    try {
        refs = Module->GetRelRefs(TopicId, "bkm:");
    } catch (const std::exception&) {
        return;
    }
    RvPart& main = reader->Document().Main();
    const int top = reader->ScrollY();
    const int bottom = top + reader->viewport()->height();
    for (int i = 0; i < main.ItemCount(); ++i) {
        const RvItem& item = main.Item(i);
        if (!item.checkpoint)
            continue;
        const int y = reader->ItemTop(&main, i);
        if (y < top)
            continue;
        if (y > bottom)
            break;
        // A checkpoint gives its range in one of two ways: spelled out after the seven characters
        // of "RELREF_", or through a record whose position, less a leading "bkm:", equals the
        // name. A record at "bkm:p1" thus matches the checkpoint "p1".
        const QString& name = item.checkpoint->name;
        TBCVR range;
        if (name.startsWith(QLatin1String("RELREF_")))
            range = StrToBcvr(name.mid(7).toUtf8());
        else
            for (const TRelRefRec& r : refs)
                if (QStringView(r.TopicPos).mid(r.TopicPos.startsWith(QLatin1String("bkm:")) ? 4 : 0) == name)
                    range = r.Range;
        // A checkpoint that names no verses leaves First at 0, so the search goes on to the next
        // one.
        if (range.First == 0)
            continue;
        // The topmost reference in view is the one being read; once it is the current
        // one nothing changes.
        if (range == RelRefRange)
            return;
        // Both ranges move even while marking is suppressed. TopicRange is also what the B/C/V
        // buttons and the fuzzy matching switch work from, so they follow the reference being
        // read.
        RelRefRange = range;
        TopicRange = range;
        if (!SuppressMarking)
            StartModuleMarking(QString(), range);
        return;
    }
}
