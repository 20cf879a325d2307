// Dragging topics between topics trees: user books, dictionaries and commentaries made in a
// temp folder, dropped on real trees through the view's drag-move and drop events with
// the payload the drag itself makes. What the modules hold afterwards is read back from
// the files, so a drop that only changed memory fails.
#include <deque>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "TReadingPlan.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookTopicsDrag.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

using namespace RenderTest;
using TDropMode = TfmBookTopics::TDropMode;

namespace {

// A module and the tree showing it.
struct TTree {
    // Declared before the frame, so on destruction the frame goes first and the module is still
    // held while the tree is torn down.
    TModulePtr module;
    std::unique_ptr<TfmBookTopics> frame;
};

// Fixture for whole drags between trees. Make or Show puts a module into a visible frame, Drag
// selects topics there and takes the payload from the frame, and Over or Drop sends the matching
// Qt events to the target's viewport. Afterwards FileOutline reads the module's file and Outline
// the loaded topics, both in the form AddOutline accepts, so a test states its start and its
// outcome in one notation. Message boxes raised on the way are answered from answers and their
// texts kept in boxes.
class TopicsDnD : public testing::Test {
protected:
    void SetUp() override
    {
        StartCore();
        // Each text is recorded first. A yes/no question then takes the next queued answer, or Yes
        // when the queue is empty; other boxes get OK.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) -> int {
            boxes.append(r.text);
            // The low four bits of the type hold the button set and the icon lies above them:
            // MB_YESNO with a question icon is 0x24, and 0x24 & 0xF is 4, MB_YESNO.
            if ((r.type & 0xF) != MB_YESNO)
                return IDOK;
            if (answers.empty())
                return IDYES;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler set in SetUp captures this and would outlive the fixture. Its replacement
        // writes to the list from StartCore, which is still there after the test.
        QStringList& kept = StartCore();
        ZvTest::AnswerBoxes([&kept](const TMessageBoxRequest& r) {
            kept.append(r.text);
            return IDOK;
        });
    }

    // A user book or dictionary with topics from an outline: "A(A1 A2) B", "_" for a blank.
    TTree Make(TModuleKind kind, const QString& outline)
    {
        const QString path = ZvTest::MakeTempDir("dnd") + (kind == mkBook ? "/t.gbk.zvm" : "/t.dct.zvm");
        std::shared_ptr<TDictionary> module;
        if (kind == mkBook)
            module = TBook::CreateNew(path, {.Title = QStringLiteral("Book")});
        else
            module = TDictionary::CreateNew(path, {.Title = QStringLiteral("Dictionary")});
        int at = 0;
        AddOutline(*module, outline, at, 0);
        // Loading comes after the topics are written, because IdOf looks only at the loaded ones.
        module->LoadTopics(0);
        return Show(module);
    }

    TTree Show(const TModulePtr& module)
    {
        TTree tree{module, std::make_unique<TfmBookTopics>()};
        tree.frame->SetDragEnabled(true);
        // Tall enough to leave free space under the few rows, where PointFor aims for a drop on no
        // node.
        tree.frame->resize(300, 600);
        tree.frame->show();
        tree.frame->LoadTree(module);
        // Rows inside a closed parent have no rectangle on screen, so PointFor could not aim at
        // them.
        tree.frame->vt->expandAll();
        return tree;
    }

    // Reads one level and calls itself at each opening bracket. For "A(A1 A2) B" it adds A under
    // 0, goes down with A's id as parent, adds A1 and A2, returns at the closing bracket and adds
    // B under 0 again. The position at is shared by all levels. It returns void because ASSERT_NE
    // needs that.
    static void AddOutline(TDictionary& module, const QString& text, int& at, int32_t parent)
    {
        // Id of the latest topic on this level, the parent for a bracket that follows it.
        int32_t last = 0;
        while (at < text.size()) {
            const QChar c = text[at];
            if (c == u' ') {
                ++at;
            } else if (c == u'(') {
                ++at;
                AddOutline(module, text, at, last);
            } else if (c == u')') {
                ++at;
                return;
            } else {
                int end = at;
                while (end < text.size() && !QStringLiteral(" ()").contains(text[end]))
                    ++end;
                QString subject = text.mid(at, end - at).replace(u'_', u' ');
                at = end;
                last = module.AddTopic(subject, "{\\rtf1 " + subject.toUtf8() + " text}", parent != 0, false, parent,
                                       subject + QStringLiteral(" text"));
                ASSERT_NE(last, 0);
            }
        }
    }

    // The module's topics as its file holds them, in the outline form.
    static QString FileOutline(const TModulePtr& module)
    {
        // A second module object on the same file has its own loaded topics, so a change that was
        // not written to the file is missing here.
        TModulePtr fresh;
        if (module->GetKind() == mkBook)
            fresh = KindTest::OpenAs<TBook>(module->FileName);
        else
            fresh = KindTest::OpenAs<TDictionary>(module->FileName);
        fresh->LoadTopics(0);
        return Outline(*fresh, 0);
    }
    static QString Outline(TModule& m, int32_t parent)
    {
        QStringList parts;
        // Without a topic tree only the top level, parent 0, is asked for children; deeper levels
        // count as empty.
        const int count = parent != 0 && !m.HasTopicTree() ? 0 : m.GetChildTopicCount(parent);
        for (int i = 0; i < count; ++i) {
            const int32_t id = m.GetChildTopicId(parent, i);
            QString part = m.GetTopicSubject(id).replace(u' ', u'_');
            if (m.TopicHasChildren(id))
                part += u'(' + Outline(m, id) + u')';
            parts << part;
        }
        return parts.join(u' ');
    }

    // Searches the loaded topics, nested ones included, and returns the first with that subject.
    // After a copy inside one tree two topics share a subject, and the result is then whichever
    // comes first in the list. A missing topic fails the test but does not stop it, and 0 comes
    // back.
    static int32_t IdOf(const TTree& tree, const QString& subject)
    {
        for (int i = 0; i < tree.module->Topics.Count(); ++i)
            if (tree.module->GetTopicSubject(tree.module->Topics.Items(i)->Id) == subject)
                return tree.module->Topics.Items(i)->Id;
        ADD_FAILURE() << "no topic " << subject.toStdString();
        return 0;
    }

    // Selects the topics in the tree and makes the payload of a drag of them.
    std::unique_ptr<QMimeData> Drag(TTree& source, const QStringList& subjects)
    {
        // A set, so the order in which a test lists the subjects is lost; the order after a drop
        // has to come from the tree.
        std::unordered_set<int32_t> ids;
        for (const QString& s : subjects)
            ids.insert(IdOf(source, s));
        QItemSelection selection;
        for (const QModelIndex& row : source.frame->Model()->FindTopics(ids))
            selection.select(row, row);
        source.frame->vt->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The caller owns the payload, as no QDrag takes it over here.
        return std::unique_ptr<QMimeData>(source.frame->MakeDragData());
    }

    static QPoint PointFor(TTree& target, const QString& subject, TDropMode mode)
    {
        TTopicTreeView* vt = target.frame->vt;
        // Three pixels above the bottom edge, which is below the last row as long as the rows do
        // not fill the tree.
        if (mode == TDropMode::Nowhere)
            return QPoint(vt->viewport()->width() / 2, vt->viewport()->height() - 3);
        const QModelIndex row = target.frame->Model()->FindTopic(IdOf(target, subject));
        const QRect r = vt->visualRect(row);
        // A row at top 20 with height 20 has bottom 39, so Above aims at 21, Below at 38 and
        // OnNode at 29.
        const int y = mode == TDropMode::Above ? r.top() + 1 : mode == TDropMode::Below ? r.bottom() - 1 : r.center().y();
        return QPoint(r.center().x(), y);
    }

    // Enters the tree with the drag and moves it over the place; true when the tree takes
    // it there. Without a drop the drag leaves again.
    static bool Over(TTree& target, const QMimeData* data, const QString& subject, TDropMode mode,
                     Qt::KeyboardModifiers keys = Qt::NoModifier, bool leave = true)
    {
        QWidget* viewport = target.frame->vt->viewport();
        const QPoint at = PointFor(target, subject, mode);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(viewport, &move);
        if (leave) {
            QDragLeaveEvent away;
            QCoreApplication::sendEvent(viewport, &away);
        }
        return enter.isAccepted() && move.isAccepted();
    }

    // Drags over and drops at the place; true when the drop was taken.
    static bool Drop(TTree& target, const QMimeData* data, const QString& subject, TDropMode mode,
                     Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Hovers without the leave event, since the drop belongs to the same visit. A refused
        // place gets no drop event, as Qt would not send one either.
        if (!Over(target, data, subject, mode, keys, false))
            return false;
        QDropEvent drop(PointFor(target, subject, mode), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target.frame->vt->viewport(), &drop);
        return drop.isAccepted();
    }

    QStringList boxes;
    std::deque<int> answers;
};

TEST_F(TopicsDnD, DroppedTopicsLandInOrderAtThePlace)
{
    struct TCase {
        const char* name;
        TModuleKind targetKind;
        const char* target;
        const char* at;
        TDropMode mode;
        const char* expected;
    };
    // The source is One Two(Deep) Three in every row. The dictionary target shows no levels, so
    // Deep becomes an entry of its own between Two and Three, right after its parent.
    const TCase cases[] = {
        {"three above a node keep their order", mkBook, "X Y", "Y", TDropMode::Above, "X One Two(Deep) Three Y"},
        {"three below a node keep their order", mkBook, "X Y", "X", TDropMode::Below, "X One Two(Deep) Three Y"},
        {"onto a node: its first children", mkBook, "X Y(Y1)", "Y", TDropMode::OnNode,
         "X Y(One Two(Deep) Three Y1)"},
        {"nowhere: last at the top, in order", mkBook, "X Y", "", TDropMode::Nowhere, "X Y One Two(Deep) Three"},
        {"a dictionary's very first place", mkDictionary, "X Y", "X", TDropMode::Above, "One Two Deep Three X Y"},
        {"a dictionary takes a subtree flat", mkDictionary, "X Y", "X", TDropMode::Below, "X One Two Deep Three Y"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTree source = Make(mkBook, QStringLiteral("One Two(Deep) Three"));
        TTree target = Make(c.targetKind, QString::fromLatin1(c.target));
        auto data = Drag(source, {"One", "Two", "Three"});
        ASSERT_TRUE(Drop(target, data.get(), QString::fromLatin1(c.at), c.mode));
        EXPECT_EQ(FileOutline(target.module), QString::fromLatin1(c.expected));
        EXPECT_EQ(FileOutline(source.module), QStringLiteral("One Two(Deep) Three")) << "between trees a plain drag copies";
        EXPECT_EQ(Outline(*target.module, 0), QString::fromLatin1(c.expected)) << "the loaded topics follow the file";
        // This holds for the dictionary too, which gained four entries: Deep came along with Two
        // and is not among the selected.
        EXPECT_EQ(target.frame->SelectedTopicIds().size(), 3u) << "the dropped topics are selected";
    }
}

TEST_F(TopicsDnD, KeysChooseMoveOrCopyAndPublishersOnlyCopy)
{
    struct TCase {
        const char* name;
        bool sameTree;
        Qt::KeyboardModifiers keys;
        TDropMode mode;
        const char* source;  // the source afterwards (the target too, inside one tree)
        const char* target;
    };
    // Starting from A B(C), moving A below B gives B(C) A, while copying keeps the first A as
    // well: A B(C) A. Rows inside one tree have no expected target, as it is not read for them.
    const TCase cases[] = {
        {"inside a tree a plain drag moves", true, Qt::NoModifier, TDropMode::Below, "B(C) A", nullptr},
        {"inside a tree Ctrl copies", true, Qt::ControlModifier, TDropMode::Below, "A B(C) A", nullptr},
        {"inside a tree onto a node: its first child", true, Qt::NoModifier, TDropMode::OnNode, "B(A C)", nullptr},
        {"between trees Shift moves", false, Qt::ShiftModifier, TDropMode::Below, "B(C)", "X A"},
        {"between trees Alt moves", false, Qt::AltModifier, TDropMode::OnNode, "B(C)", "X(A)"},
        {"between trees a plain drag copies", false, Qt::NoModifier, TDropMode::Below, "A B(C)", "X A"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTree source = Make(mkBook, QStringLiteral("A B(C)"));
        TTree target = Make(mkBook, QStringLiteral("X"));
        // Noted before the drop, to tell a moved topic from one written anew under another id.
        const int32_t a = IdOf(source, "A");
        auto data = Drag(source, {"A"});
        if (c.sameTree) {
            ASSERT_TRUE(Drop(source, data.get(), "B", c.mode, c.keys));
        } else {
            ASSERT_TRUE(Drop(target, data.get(), "X", c.mode, c.keys));
            EXPECT_EQ(FileOutline(target.module), QString::fromLatin1(c.target));
        }
        EXPECT_EQ(FileOutline(source.module), QString::fromLatin1(c.source));
        // After a Ctrl copy two topics are called A, so an id would prove nothing; the check is
        // for the plain move.
        if (c.sameTree && c.keys == Qt::NoModifier) {
            EXPECT_EQ(IdOf(source, "A"), a) << "a move inside a tree keeps the topic";
        }
    }

    // A publisher's dictionary keeps its topics whatever keys are held.
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    ASSERT_FALSE(naves->IsUserModule());
    TTree source = Show(naves);
    TTree target = Make(mkDictionary, QStringLiteral("X"));
    const int before = naves->Topics.Count();
    const QString subject = naves->GetTopicSubject(naves->GetChildTopicId(0, 0));
    auto data = Drag(source, {subject});
    // Shift moves between user books above, yet here it only copies: the source count stays as it
    // was.
    ASSERT_TRUE(Drop(target, data.get(), "X", TDropMode::Below, Qt::ShiftModifier));
    EXPECT_EQ(naves->Topics.Count(), before);
    EXPECT_EQ(FileOutline(target.module), "X " + QString(subject).replace(u' ', u'_'));
    QByteArray content;
    EXPECT_TRUE(target.module->GetTopicContent(IdOf(target, subject), content, true));
    EXPECT_FALSE(content.isEmpty()) << "the content travels with the subject";
}

TEST_F(TopicsDnD, RefusedDrops)
{
    TTree book = Make(mkBook, QStringLiteral("A(A1(A2)) B"));
    TTree dictionary = Make(mkDictionary, QStringLiteral("X Y"));
    auto commentary = MakeCommentary({{BcvToBcvr(MakeBcv(1, 1, 1)), "{\\rtf1 a}"}}, {{"type", "2"}, {"user", "1"}});
    TTree cmt = Show(commentary);
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    TTree publisher = Show(naves);
    // Built by hand without Show, which would load a module. The size is set because PointFor
    // works from the viewport.
    TTree empty{nullptr, std::make_unique<TfmBookTopics>()};
    empty.frame->SetDragEnabled(true);
    empty.frame->resize(300, 300);

    auto fromBook = Drag(book, {"A"});
    // A2 lies inside A1 inside A, so a place beside A2 is within the dragged subtree.
    EXPECT_FALSE(Over(book, fromBook.get(), "A2", TDropMode::Below)) << "into its own subtree";
    EXPECT_FALSE(Over(book, fromBook.get(), "A1", TDropMode::OnNode)) << "onto its own child";
    EXPECT_TRUE(Over(book, fromBook.get(), "B", TDropMode::OnNode)) << "onto another book topic";
    EXPECT_FALSE(Drop(book, fromBook.get(), "A2", TDropMode::Below)) << "a refused place takes no drop";
    EXPECT_EQ(FileOutline(book.module), "A(A1(A2)) B");
    EXPECT_FALSE(Over(dictionary, fromBook.get(), "X", TDropMode::OnNode)) << "onto a dictionary topic";
    EXPECT_TRUE(Over(dictionary, fromBook.get(), "X", TDropMode::Above)) << "between dictionary topics";
    EXPECT_FALSE(Over(publisher, fromBook.get(), "", TDropMode::Nowhere)) << "into a publisher's module";
    EXPECT_FALSE(Over(empty, fromBook.get(), "", TDropMode::Nowhere)) << "into a tree without module";

    auto fromCommentary = Drag(cmt, {commentary->GetTopicSubject(commentary->GetChildTopicId(0, 0))});
    // The commentary does make a payload, so the refusal below comes from the target and not from
    // an empty drag.
    ASSERT_TRUE(fromCommentary);
    EXPECT_FALSE(Over(cmt, fromCommentary.get(), "", TDropMode::Nowhere)) << "inside one commentary tree";

    const QString planPath = ZvTest::MakeTempDir("plan") + "/p.rpl.zvm";
    auto plan = TReadingPlan::CreateNew(planPath, {.Title = QStringLiteral("Plan"), .Abbrev = QStringLiteral("P")});
    plan->LoadTopics(0);
    TTree planTree = Show(plan);
    // The commentary drag came after fromBook, and payloads of an earlier drag are refused. A new
    // drag leaves the plan as the reason for the refusal.
    auto again = Drag(book, {"B"});
    EXPECT_FALSE(Over(planTree, again.get(), "", TDropMode::Nowhere)) << "into a reading plan";

    // Payloads that are not this drag's: another process, a drag that ended, unknown ids.
    TopicsDrag::TPayload payload{TopicsDrag::ProcessToken(), TopicsDrag::Current().Serial, book.module->FileName,
                                 {IdOf(book, "B")}};
    struct TForged {
        const char* name;
        std::function<void(TopicsDrag::TPayload&)> change;
        bool accepted;
    };
    // The unchanged row proves that the hand-made payload and the place are accepted, so each
    // other row is refused for its one change.
    const TForged forged[] = {
        {"as made", [](TopicsDrag::TPayload&) {}, true},
        {"another process", [](TopicsDrag::TPayload& p) { p.Token = "1:00000000"; }, false},
        {"an earlier drag", [](TopicsDrag::TPayload& p) { --p.Serial; }, false},
        {"another module", [](TopicsDrag::TPayload& p) { p.ModuleRef += "x"; }, false},
        {"an unknown topic", [](TopicsDrag::TPayload& p) { p.TopicIds.push_back(99999); }, false},
    };
    for (const TForged& f : forged) {
        TopicsDrag::TPayload p = payload;
        f.change(p);
        QMimeData data;
        data.setData(TopicsDrag::MimeType(), TopicsDrag::Encode(p));
        EXPECT_EQ(Over(dictionary, &data, "X", TDropMode::Above), f.accepted) << f.name;
    }
    QMimeData truncated;
    truncated.setData(TopicsDrag::MimeType(), TopicsDrag::Encode(payload).chopped(2));
    EXPECT_FALSE(Over(dictionary, &truncated, "X", TDropMode::Above)) << "a cut payload";
}

TEST_F(TopicsDnD, BookTopicsBecomeCommentaryEntries)
{
    TTree source = Make(mkBook, QStringLiteral("Genesis Group(Nothing_here John_3:16) Psalm_23(Romans_8:28)"));
    auto commentary = MakeCommentary({}, {{"type", "2"}, {"user", "1"}});
    TTree target = Show(commentary);
    // Group is selected together with both children. Neither Group nor Nothing here names a
    // passage, so both are left out, while John 3:16 beside them still goes in.
    auto data = Drag(source, {"Genesis", "Group", "Nothing here", "John 3:16", "Psalm 23"});
    answers = {IDYES};
    ASSERT_TRUE(Drop(target, data.get(), "", TDropMode::Nowhere));
    ASSERT_EQ(boxes.size(), 1) << "one question for the topic without a reference: " << boxes.join("|").toStdString();
    EXPECT_EQ(boxes[0], Translate("rc_bookview_dnd_cannot_convert"));

    // Looks up an entry by its exact range. Chapter and verse 0 stand for the whole book, so (1,
    // 0, 0) is Genesis.
    const auto entry = [&](int b, int c, int v) { return commentary->FindExactComment(BcvToBcvr(MakeBcv(b, c, v))); };
    const int32_t genesis = entry(1, 0, 0);
    ASSERT_NE(genesis, 0) << "\"Genesis\" comments on the whole book";
    QByteArray content;
    commentary->GetTopicContent(genesis, content, true);
    EXPECT_TRUE(content.contains("Genesis text"));
    EXPECT_NE(entry(43, 3, 16), 0) << "selected on its own, it still travels";
    EXPECT_NE(entry(45, 8, 28), 0) << "a child travels with its parent";
    // Genesis, John 3:16, Psalm 23 and Romans 8:28 make four.
    EXPECT_EQ(sql_scalar_int(commentary->Db, "select count(*) from bible_refs", -1), 4) << "the group is skipped";
    EXPECT_EQ(source.frame->SelectedTopicIds(), (std::vector<int32_t>{IdOf(source, "Genesis"), IdOf(source, "John 3:16"),
                                                                      IdOf(source, "Psalm 23")}))
        << "the skipped topic and its parent are deselected";

    // Answering No ends the drop before anything is written.
    TTree other = Make(mkBook, QStringLiteral("Exodus Nothing"));
    auto second = Drag(other, {"Exodus", "Nothing"});
    answers = {IDNO};
    // The result of Drop is left aside; what counts is that Exodus, a good reference, was not
    // written either.
    Drop(target, second.get(), "", TDropMode::Nowhere);
    EXPECT_EQ(entry(2, 0, 0), 0);
}

TEST_F(TopicsDnD, OverwriteQuestionCountsExistingAndRepeatedRanges)
{
    // Eighty entries already there: the question names them, cut at 500 characters.
    std::vector<std::pair<TBCVR, QByteArray>> existing;
    QString outline;
    QStringList names;
    for (int v = 1; v <= 80; ++v) {
        const TBCVR range = BcvToBcvr(MakeBcv(19, 119, v));
        existing.push_back({range, "{\\rtf1 old}"});
        outline += QStringLiteral("Psalms_119:%1 ").arg(v);
        names << GlobalUtils::BcvrToDisplayText(range, 3);
    }
    auto commentary = MakeCommentary(existing, {{"type", "2"}, {"user", "1"}});
    TTree target = Show(commentary);
    TTree source = Make(mkBook, outline.trimmed());
    QStringList subjects;
    for (int v = 1; v <= 80; ++v)
        subjects << QStringLiteral("Psalms 119:%1").arg(v);
    auto data = Drag(source, subjects);
    answers = {IDNO};
    // The drop is taken even though the question is answered No; a place is refused earlier, while
    // hovering.
    ASSERT_TRUE(Drop(target, data.get(), "", TDropMode::Nowhere));
    ASSERT_EQ(boxes.size(), 1);
    const QString list = names.join(QStringLiteral(", "));
    // Guards the test itself: with a shorter list nothing would be cut.
    ASSERT_GT(list.size(), 500);
    EXPECT_EQ(boxes[0], TranslateFormat("rc_bookview_dnd_cmt_exist", {80, list.left(500) + QStringLiteral("...")}));
    QByteArray content;
    commentary->GetTopicContent(commentary->FindExactComment(existing[0].first), content, true);
    EXPECT_EQ(content, "{\\rtf1 old}") << "No keeps the entries";

    // Two dragged topics on one range overwrite each other, also in an empty commentary.
    auto empty = MakeCommentary({}, {{"type", "2"}, {"user", "1"}});
    TTree second = Show(empty);
    // John 3:16 and Jn 3:16 come out as the same range, 43.3.16, so three topics make two entries
    // and one range is met twice.
    TTree twice = Make(mkBook, QStringLiteral("John_3:16 Jn_3:16 Genesis_1:1"));
    auto both = Drag(twice, {"John 3:16", "Jn 3:16", "Genesis 1:1"});
    boxes.clear();
    answers = {IDYES};
    ASSERT_TRUE(Drop(second, both.get(), "", TDropMode::Nowhere));
    ASSERT_EQ(boxes.size(), 1);
    const TBCVR john = BcvToBcvr(MakeBcv(43, 3, 16));
    EXPECT_EQ(boxes[0], TranslateFormat("rc_bookview_dnd_cmt_exist", {1, GlobalUtils::BcvrToDisplayText(john, 3)}));
    EXPECT_EQ(sql_scalar_int(empty->Db, "select count(*) from bible_refs", -1), 2);
}

TEST_F(TopicsDnD, FailingTargetLeavesTheSourceIntact)
{
    struct TCase {
        const char* name;
        const char* refused;  // the subject the target's trigger refuses
        int answer;           // to the question after the failing topic
    };
    // The trigger stops the move at different points: after One has gone in, or at the first
    // topic. Whatever the answer, both files must end as they began.
    const TCase cases[] = {
        {"undo asked for", "Two", IDYES},
        {"going on, the target cannot commit", "Two", IDNO},
        {"every insert refused", "", IDNO},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTree source = Make(mkBook, QStringLiteral("One Two(Deep) Three"));
        TTree target = Make(mkBook, QStringLiteral("X"));
        // For Two this gives " when new.subject = 'Two'"; an empty name leaves the condition out,
        // and the trigger then refuses every insert.
        const QByteArray when = *c.refused ? QByteArray(" when new.subject = '") + c.refused + "'" : QByteArray();
        // In SQLite raise(abort) undoes only the failing insert and leaves an open transaction
        // standing, so One, inserted before, does not vanish by itself.
        sql_exec(target.module->Db, "create trigger refuse before insert on topics" + when
                                        + " begin select raise(abort, 'refused'); end");
        auto data = Drag(source, {"One", "Two", "Three"});
        // Several copies, so that repeated questions get the same reply; an empty queue would
        // answer Yes.
        answers = {c.answer, c.answer, c.answer, c.answer};
        boxes.clear();
        // Shift asks for a move, the case where a failed target could cost the source its topics.
        Drop(target, data.get(), "X", TDropMode::Below, Qt::ShiftModifier);
        EXPECT_FALSE(boxes.isEmpty()) << "the failure is reported";
        EXPECT_EQ(FileOutline(source.module), "One Two(Deep) Three");
        EXPECT_EQ(FileOutline(target.module), "X");
        EXPECT_EQ(Outline(*source.module, 0), "One Two(Deep) Three") << "the loaded topics too";
        EXPECT_EQ(source.frame->Model()->rowCount(), 3);
    }
}

TEST_F(TopicsDnD, DropTellsTheFrameOwner)
{
    TTree source = Make(mkBook, QStringLiteral("A B"));
    TTree target = Make(mkDictionary, QStringLiteral("X"));
    // Null at the start, so a callback that does not come fails the checks below.
    QAbstractItemView *srcVt = nullptr, *dstVt = nullptr;
    TModule *srcMd = nullptr, *dstMd = nullptr;
    // The callback is set on the target's frame alone. It can fill locals because sendEvent is
    // synchronous and the checks come after Drop has returned.
    target.frame->OnDnDOccured = [&](TfmBookTopics* sender, QAbstractItemView* s, QAbstractItemView* d, TModule* sm,
                                     TModule* dm) {
        EXPECT_EQ(sender, target.frame.get());
        srcVt = s, dstVt = d, srcMd = sm, dstMd = dm;
    };
    auto data = Drag(source, {"B"});
    // Between trees Ctrl moves, while inside one tree it copies.
    ASSERT_TRUE(Drop(target, data.get(), "X", TDropMode::Above, Qt::ControlModifier));
    EXPECT_EQ(srcVt, source.frame->vt);
    EXPECT_EQ(dstVt, target.frame->vt);
    EXPECT_EQ(srcMd, source.module.get());
    EXPECT_EQ(dstMd, target.module.get());
    EXPECT_EQ(FileOutline(source.module), "A") << "moved out of the source";
    EXPECT_EQ(source.frame->Model()->rowCount(), 1) << "the source tree shows it";
    EXPECT_EQ(FileOutline(target.module), "B X");
}

} // namespace
