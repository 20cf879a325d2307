// The topics tree on the bundled samples (Nave's, Strong's, the MHCC commentary): the
// grouping modes with their stored choice, the lazy filling, the row looks, the hover
// preview through the popup tips window, keys, selection and the drop-down form.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include "../render/RenderFixtures.h"
#include "ITipsWindow.h"
#include "RvDocument.h"
#include "RvPlainText.h"
#include "RvEditor.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfrmBookTopics.h"
#include "zvTopicTreeModes.h"

using namespace RenderTest;

namespace {

// The samples, opened once for the program (copies, so the bundled files stay as they are).
struct TSamples {
    TModulePtr naves, strongs, mhcc;
};

// Opens the modules on the first call and returns the same set from then on. StartCore stays
// outside the static initialiser so that it runs on every call. What a test changes in a module,
// such as its Abbrev, its TreeMode or its loaded topics, is still there for the next test.
TSamples& Samples()
{
    StartCore();  // each test: the core's answering box
    static TSamples samples = [] {
        TSamples s;
        s.naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
        s.strongs = KindTest::OpenAs<TStrongDictionary>(ModuleTest::CopySample("strongs.dct.zvm"));
        s.mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
        for (TModulePtr* m : {&s.naves, &s.strongs, &s.mhcc})
            (*m)->LoadTopics(0);
        return s;
    }();
    return samples;
}

// Records how the tree uses the popup window; renders into a document of its own.
class TFakeTips : public ITipsWindow {
public:
    bool IsAvailable() const override { return available; }
    RvDocument& HiddenDocument() override { return doc; }
    // Clears the old handler, so a handler found afterwards was set after this call. Code that set
    // the handler first and prepared the content second would lose it.
    void PrepareContent(int kind) override
    {
        kinds.push_back(kind);
        handler = nullptr;
    }
    void ShowAt(QWidget* control) override
    {
        shownAt = control;
        ++shown;
    }
    // Stays true after the first ShowAt, because HideTip does nothing here.
    bool IsVisible() const override { return shown > 0; }
    void HideTip() override {}
    // Remembers the last SetTopicContent. With a null module and id 0 at the start it is false for
    // a real topic, and it turns true once that topic has been rendered, which lets the tree skip
    // rendering it again.
    bool HoldsTopic(const TModule* m, int32_t id) const override { return m == module && id == topicId; }
    void SetTopicContent(TModule* m, int32_t id) override
    {
        module = m;
        topicId = id;
    }
    void SetPendingAnchor(const QString& a) override { anchor = a; }
    void SetJumpHandler(TJumpHandler h) override { handler = std::move(h); }

    bool available = true;
    RvDocument doc;
    std::vector<int> kinds;
    QWidget* shownAt = nullptr;
    int shown = 0;
    TModule* module = nullptr;
    int32_t topicId = 0;
    QString anchor;
    TJumpHandler handler;
};

class TopicsTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called first because it also starts the core, before the settings are touched.
        Samples();
        ClearGeneral("show.tips.on.book.topics.tree");
        // A fixed size, since the tests measure row positions and the middle of the viewport.
        frame.resize(300, 400);
    }
    void TearDown() override
    {
        // The fakes are locals of the test bodies, so their address must not stay registered for
        // the next test.
        ZvTest::Provide<ITipsWindow>(nullptr);
        // Removes the grouping stored for each sample. Otherwise a mode written by one test would
        // decide how the next one sees the module.
        for (TModulePtr m : {Samples().naves, Samples().strongs, Samples().mhcc})
            GetConfig()->EraseSection(QStringLiteral("module:") + m->Id);
    }

    // Shows the module grouped in the mode, with the frame on screen.
    void Show(const TModulePtr& module, int mode)
    {
        TopicTreeModes::RebuildTree(frame, module, mode, true);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    TTopicTreeModel& Model() { return *frame.Model(); }
    QModelIndex Row(int row, const QModelIndex& parent = {}) { return Model().index(row, 0, parent); }
    QString Text(const QModelIndex& index) { return Model().ShownText(index); }
    // The first root row whose text is the subject.
    QModelIndex RootRow(const QString& subject)
    {
        // A linear search over the root rows. It returns an invalid index when nothing matches, so
        // callers assert isValid before they use the result.
        for (int i = 0; i < Model().rowCount(); ++i)
            if (Text(Row(i)) == subject)
                return Row(i);
        return {};
    }
    // Sends the event straight to the viewport, so it is handled before this returns and neither
    // the real pointer nor the real keyboard matters. The modifiers travel in the event itself.
    void MoveMouse(const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, pos, frame.vt->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, modifiers);
        QApplication::sendEvent(frame.vt->viewport(), &move);
    }
    // The centre of the label, not of the whole row: the area beside the label gives no preview.
    QPoint LabelCentre(const QModelIndex& index) { return frame.vt->LabelRect(index).center(); }

    TfmBookTopics frame;
};

} // namespace

// The same module gives different roots in each mode. Grouping Nave's by one, two or three
// initials turns 5320 entries into 25, 233 or 1544 groups, and AARON falls under A, AA or AAR. The
// commentary has 4059 rows as a list and 4036 roots as a tree, so 23 fewer rows stand at the root.
// Mode 3 is valid for the dictionary, but the commentary falls back to its list and shows no tree
// lines.
TEST_F(TopicsTree, ModesGiveTheirRootsAndTreeLines)
{
    struct TCase {
        const char* name;
        TModulePtr module;
        int mode;
        int roots;
        const char* firstRoot;
        bool lines;
    };
    const TSamples& s = Samples();
    const TCase cases[] = {
        {"Nave's flat", s.naves, 0, 5320, "AARON", false},
        {"Nave's on one initial", s.naves, 1, 25, "A", true},
        {"Nave's on two initials", s.naves, 2, 233, "AA", true},
        {"Nave's on three initials", s.naves, 3, 1544, "AAR", true},
        {"Strong's flat", s.strongs, 0, 14298, "H1", false},
        {"MHCC as a list", s.mhcc, 0, 4059, "Gen 1:1-2  ", false},
        {"MHCC as a tree", s.mhcc, 1, 4036, "Gen 1:1-2  ", true},
        {"MHCC with missing nodes", s.mhcc, 2, 66, "Gen", true},
        {"a mode the commentary lacks lists it", s.mhcc, 3, 4059, "Gen 1:1-2  ", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TopicTreeModes::RebuildTree(frame, c.module, c.mode, true);
        EXPECT_EQ(Model().rowCount(), c.roots);
        // Trimmed on both sides because commentary subjects are shown with blanks added around
        // them to mark their level.
        EXPECT_EQ(Model().ShownText(Row(0)).trimmed(), QString::fromUtf8(c.firstRoot).trimmed());
        EXPECT_EQ(frame.vt->rootIsDecorated(), c.lines);
    }
}

TEST_F(TopicsTree, GroupingIsStoredPerModuleAndReadBackValid)
{
    const TSamples& s = Samples();
    TopicTreeModes::RebuildTree(frame, s.naves, 2, false);
    // The default of -1 tells a missing key from a stored 0, which is a valid mode.
    EXPECT_EQ(GetConfig()->ReadInteger(QStringLiteral("module:") + s.naves->Id, QStringLiteral("alpha"), -1), 2);

    struct TCase {
        const char* name;
        TModulePtr module;
        // Written to the settings as it is, valid or not; shown is the mode that must come out. A
        // stored 3 would suit a dictionary but becomes 0 for the commentary.
        int stored;
        int shown;
    };
    const TCase cases[] = {
        {"a dictionary's grouping comes back", s.naves, 2, 2},
        {"a commentary's tree comes back", s.mhcc, 2, 2},
        // Grouping by a mode the module does not know would leave a tree without rows.
        {"an unknown value lists a dictionary flat", s.naves, 9, 0},
        {"a negative value lists it flat", s.strongs, -3, 0},
        {"a dictionary's value past the commentary modes lists the commentary", s.mhcc, 3, 0},
        {"the hierarchy value on a dictionary without one lists it", s.naves, 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        GetConfig()->WriteInteger(QStringLiteral("module:") + c.module->Id, QStringLiteral("alpha"), c.stored);
        // Without unloading, the topics would still be there from the earlier build, and the
        // stored value might not be used at all.
        c.module->UnloadTopics();
        // The return value is the mode really used, after an invalid one has been replaced. The
        // module's TreeMode must agree with it, or the loaded topics and the view would follow
        // different groupings.
        EXPECT_EQ(TopicTreeModes::ShowModule(frame, c.module), c.shown);
        EXPECT_EQ(c.module->TreeMode, c.shown);
        EXPECT_GT(Model().rowCount(), 0);
    }
}

TEST_F(TopicsTree, RebuildShowsStatusAndTakesItBack)
{
    // Must exist before the rebuild, so that it records the first status too.
    ModuleTest::TServicesRecorder services;
    TopicTreeModes::RebuildTree(frame, Samples().naves, 1, true);
    // The status is set twice and cleared twice. Comparing the whole list checks the order as well
    // as the number, so a text left standing at the end would fail.
    EXPECT_EQ(services.Statuses(), (QStringList{"Building tree...", "Building tree...", "", ""}));
    // Qt keeps override cursors on a stack, so null here means that each one set was also
    // restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TopicsTree, CollapsedGroupsAreNeverListed)
{
    std::vector<int32_t> counted;
    // Set before Show, because the rebuild inside Show already counts the children of the root,
    // which has id 0.
    Model().OnChildrenCounted = [&](int32_t id) { counted.push_back(id); };
    Show(Samples().naves, 2);
    // Lets the tree paint. To draw the expand marks the view asks whether rows have children, and
    // that must be answered without listing them.
    QApplication::processEvents();
    EXPECT_EQ(counted, std::vector<int32_t>{0}) << "only the root is listed while every group is collapsed";

    const QModelIndex lo = RootRow(QStringLiteral("LO"));
    ASSERT_TRUE(lo.isValid());
    frame.vt->expand(lo);
    QApplication::processEvents();
    // Opening one group adds exactly one count, the one for that group. Listing its neighbours or
    // counting it twice would make the vector longer.
    EXPECT_EQ(counted, (std::vector<int32_t>{0, Model().TopicId(lo)}));
    EXPECT_EQ(Text(Row(0, lo)), QStringLiteral("LO-AMMI"));
}

// The blanks at the end of a commentary subject give its level: two for a verse, one for a
// chapter, none for a book. The shown text gets twice as many in front and as many again behind,
// so "John 3 " with one blank ends up with two on each side.
TEST_F(TopicsTree, RowsShowTheirLevelAndChildren)
{
    // Flat commentary lists mark their level by trailing blanks; trees by their text.
    struct TCase {
        const char* name;
        const char* subject;
        int mode;
        const char* shown;
        bool bold;
        TColor color;
    };
    const TCase cases[] = {
        {"list: verse row", "John 3:1-8  ", 0, "    John 3:1-8    ", false, clNone},
        {"list: chapter row", "John 3 ", 0, "  John 3  ", true, clNone},
        {"list: book row", "John", 0, "John", true, clBlue},
        {"tree: verse row", "John 3:1-8  ", 1, "    John 3:1-8    ", false, clNone},
        {"tree: chapter row", "John 3 ", 1, "  John 3  ", true, clBlack},
        {"tree: book row", "John", 1, "John", true, clBlue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString subject = QString::fromUtf8(c.subject);
        EXPECT_EQ(TTopicTreeModel::IndentCommentarySubject(subject), QString::fromUtf8(c.shown));
        // The mode matters only for the chapter row in these cases: clNone in a list, clBlack in a
        // tree.
        const TTopicTreeModel::TLook look = TTopicTreeModel::CommentaryLook(subject, c.mode);
        EXPECT_EQ(look.Bold, c.bold);
        EXPECT_FALSE(look.Italic);
        EXPECT_EQ(look.Color, c.color);
    }

    // A dictionary grouped by initials: the groups italic and grey, their count after them.
    Show(Samples().naves, 1);
    const QModelIndex groupL = RootRow(QStringLiteral("L"));
    ASSERT_TRUE(groupL.isValid());
    const TTopicTreeModel::TLook group = Model().Look(groupL);
    EXPECT_TRUE(group.Italic);
    EXPECT_FALSE(group.Bold);
    EXPECT_EQ(group.Color, clGray);
    // The expected count comes from the module, not from the model's own rows, so the two are
    // checked against each other.
    EXPECT_EQ(Model().StaticText(groupL), u'[' + QString::number(Samples().naves->GetChildTopicCount(Model().TopicId(groupL))) + u']');
    const QModelIndex entry = Row(0, groupL);
    EXPECT_EQ(Model().StaticText(entry), QString());
    EXPECT_FALSE(Model().Look(entry).Italic) << Text(entry).toStdString();
    EXPECT_EQ(frame.vt->RowColor(Row(1)), frame.vt->RowColor(Row(3))) << "odd rows share their shade";
    EXPECT_NE(frame.vt->RowColor(Row(0)), frame.vt->RowColor(Row(1)));
}

TEST_F(TopicsTree, HoverPreviewsATopicOnceThroughThePopup)
{
    struct TCase {
        const char* name;
        // Mode 1 previews on every hover, mode 2 only while Ctrl is held.
        int tipsMode;
        Qt::KeyboardModifiers modifiers;
        const char* setting;  // null: not set (on)
        int shown;
    };
    const TCase cases[] = {
        {"always", 1, Qt::NoModifier, nullptr, 1},
        {"with Ctrl only, Ctrl up", 2, Qt::NoModifier, nullptr, 0},
        {"with Ctrl only, Ctrl held", 2, Qt::ControlModifier, nullptr, 1},
        {"previews switched off", 1, Qt::NoModifier, "0", 0},
    };
    Show(Samples().naves, 0);
    const QModelIndex aaron = Row(0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each row holds no topic yet. If it were reused, AARON would count as
        // already shown and the later rows would render nothing.
        TFakeTips tips;
        ZvTest::Provide<ITipsWindow>(&tips);
        frame.TipsMode = c.tipsMode;
        if (c.setting)
            SetGeneral("show.tips.on.book.topics.tree", QString::fromLatin1(c.setting));
        MoveMouse(LabelCentre(aaron), c.modifiers);
        // One pixel further on the same row. HoldsTopic is true by now, so shown must stay at 1
        // where the first move raised it.
        MoveMouse(LabelCentre(aaron) + QPoint(1, 0), c.modifiers);
        EXPECT_EQ(tips.shown, c.shown) << "a second rest on the same row renders nothing again";
        if (c.shown) {
            EXPECT_EQ(tips.kinds, std::vector<int>{1});
            EXPECT_EQ(tips.topicId, Model().TopicId(aaron));
            EXPECT_EQ(tips.shownAt, frame.vt->viewport());
            EXPECT_TRUE(RvPlainText::FromDocument(tips.doc).contains(QStringLiteral("Aaron"), Qt::CaseInsensitive));
        }
        // The last row switches previews off in the shared settings. Without clearing, the check
        // after the loop would pass for the wrong reason.
        ClearGeneral("show.tips.on.book.topics.tree");
    }

    // Beside the subject (past its label) nothing is previewed.
    TFakeTips tips;
    ZvTest::Provide<ITipsWindow>(&tips);
    frame.TipsMode = 1;
    // At the height of the row but 40 pixels past the label, so only the horizontal position can
    // stop the preview.
    MoveMouse(QPoint(frame.vt->LabelRect(aaron).right() + 40, LabelCentre(aaron).y()));
    EXPECT_EQ(tips.shown, 0);
}

TEST_F(TopicsTree, PreviewLinksGoToThePaneReaderButNeverRunCommands)
{
    Show(Samples().naves, 0);
    RvReader reader;
    std::vector<QByteArray> jumps;
    reader.OnJump = [&](RvPart&, int, const QByteArray& tag) { jumps.push_back(tag); };
    frame.Reader = &reader;
    TFakeTips tips;
    ZvTest::Provide<ITipsWindow>(&tips);
    // The handler is set while a preview is being prepared, so a topic has to be hovered before
    // there is one to call.
    MoveMouse(LabelCentre(Row(1)));
    ASSERT_TRUE(tips.handler);
    struct TCase {
        const char* name;
        // The command marker stands alone, after a kind and after an ignore prefix, so a test of
        // the start of the tag alone would let some of these through.
        const char* tag;
        bool forwarded;
    };
    const TCase cases[] = {
        {"a topic link", "zv://dct.Naves?t=LOVE", true},
        {"a Bible link", "zv://bible.*?id=43.3.16", true},
        {"a command link", "zv://[cmd]?cmd=addcmt", false},
        {"a command link of a kind", "zv://cmt.[cmd]?cmd=addcmt", false},
        {"a command link after a marker", "_IGNORE_|zv://[cmd]?cmd=new", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        jumps.clear();
        // Calls the handler directly, as a click on a link in the preview would. Forwarded tags
        // arrive in jumps through the pane reader's OnJump.
        tips.handler(tips.doc.Main(), 0, QByteArray(c.tag));
        EXPECT_EQ(jumps.size(), c.forwarded ? 1u : 0u);
    }
}

TEST_F(TopicsTree, KeysMoveTheSelectionAndEnterChoosesIt)
{
    Show(Samples().naves, 2);
    std::vector<int32_t> changes, chosen;
    frame.OnChange = [&](int32_t id) { changes.push_back(id); };
    frame.OnTopicChosen = [&](int32_t id) { chosen.push_back(id); };
    frame.vt->setFocus();
    frame.vt->setCurrentIndex(Row(1));
    // Setting the current row already reports a change, which is not part of what is tested.
    changes.clear();
    QTest::keyClick(frame.vt, Qt::Key_Right);  // opens the group "AB"
    // Right only opened the group and left the selection on it. The first Down moves to its first
    // child and the second to ABAGTHA, so exactly two changes are reported.
    QTest::keyClick(frame.vt, Qt::Key_Down);
    QTest::keyClick(frame.vt, Qt::Key_Down);
    QTest::keyClick(frame.vt, Qt::Key_Return);
    const QModelIndex group = Row(1);
    ASSERT_TRUE(frame.vt->isExpanded(group));
    EXPECT_EQ(Text(Row(1, group)), QStringLiteral("ABAGTHA"));
    EXPECT_EQ(changes, (std::vector<int32_t>{Model().TopicId(Row(0, group)), Model().TopicId(Row(1, group))}));
    EXPECT_EQ(chosen, std::vector<int32_t>{Model().TopicId(Row(1, group))});
    EXPECT_EQ(frame.FocusedTopicId(), Model().TopicId(Row(1, group)));
}

TEST_F(TopicsTree, SelectTopicOpensItsBranchAndCentresItQuietly)
{
    Show(Samples().naves, 2);
    bool fuzzy = false;
    const int32_t love = Samples().naves->FindTopicByWord(QStringLiteral("LOVE"), fuzzy);
    // FindTopicByWord gives 0 when nothing is found. SelectTopic ignores 0, so going on would only
    // fail later and less clearly.
    ASSERT_NE(love, 0);
    int changes = 0;
    // Set before SelectTopic and expected to stay at 0: selecting from code must not be reported
    // like a choice made by the user.
    frame.OnChange = [&](int32_t) { ++changes; };
    frame.SelectTopic(love);
    const QModelIndex current = frame.vt->currentIndex();
    EXPECT_EQ(Model().TopicId(current), love);
    EXPECT_TRUE(frame.vt->isExpanded(current.parent()));
    EXPECT_EQ(Text(current.parent()), QStringLiteral("LO"));
    EXPECT_EQ(frame.vt->selectionModel()->selectedRows(), QModelIndexList{current});
    const int middle = frame.vt->viewport()->height() / 2;
    // Rows have a fixed height and scrolling need not stop exactly in the middle, so a distance of
    // up to one row is accepted.
    EXPECT_LE(std::abs(frame.vt->visualRect(current).center().y() - middle), frame.RowHeight());
    EXPECT_EQ(changes, 0);

    // The topic already selected, and topic 0, leave the tree as it is.
    frame.vt->collapse(current.parent());
    // The branch has just been closed by hand. Selecting the same topic again, or topic 0, must
    // return early; otherwise the group would spring open again.
    frame.SelectTopic(love);
    frame.SelectTopic(0);
    EXPECT_FALSE(frame.vt->isExpanded(current.parent()));
}

TEST_F(TopicsTree, InformationBoxesNameTheTopic)
{
    Show(Samples().strongs, 0);
    ModuleTest::TServicesRecorder services;
    // This changes the shared sample, and TearDown does not put it back, so later tests see the
    // same abbreviation.
    Samples().strongs->Abbrev = QStringLiteral("Str");
    const QModelIndex row = Row(1);
    frame.vt->setFocus();
    frame.vt->setCurrentIndex(row);
    const int32_t id = Model().TopicId(row);
    // Three actions follow but only two messages are expected in all. The compared list also fixes
    // their order: the short one first, then the one with the size.
    QTest::keyClick(frame.vt, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    QTest::mouseDClick(frame.vt->viewport(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, LabelCentre(row));
    QTest::mouseDClick(frame.vt->viewport(), Qt::LeftButton, Qt::ShiftModifier, LabelCentre(row));
    // Integer division rounds down, so 2500 bytes give 2 and a topic below 1024 bytes gives 0.
    const QString kb = QString::number(Samples().strongs->GetTopicDataSize(id) / 1024);
    EXPECT_EQ(services.messages,
              (QStringList{QStringLiteral("Module: \"Str\", Topid: \"H2\", Topic id: \"%1\"").arg(id),
                           QStringLiteral("Module: Str\rTopic ID: %1\rTopic: H2\rSize: %2KB").arg(id).arg(kb)}));
}

TEST_F(TopicsTree, TheTreeOffersNoMenuOfItsOwn)
{
    Show(Samples().naves, 0);
    QSignalSpy asked(frame.vt, &QWidget::customContextMenuRequested);
    const QPoint at = LabelCentre(Row(2));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, frame.vt->viewport()->mapToGlobal(at));
    QApplication::sendEvent(frame.vt->viewport(), &menu);
    EXPECT_EQ(asked.count(), 1) << "the owner is asked";
    // The cast gives null both when no popup is open and when the open one is not a menu, so other
    // popups do not disturb the check.
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    // A Qt scroll bar brings a context menu of its own by default, so it has to be switched off
    // separately from the tree's.
    EXPECT_EQ(frame.vt->verticalScrollBar()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(TopicsTree, DraggingSwitchesBetweenOneAndManyRows)
{
    EXPECT_FALSE(frame.DragEnabled());
    EXPECT_EQ(frame.vt->selectionMode(), QAbstractItemView::SingleSelection);
    frame.SetDragEnabled(true);
    EXPECT_TRUE(frame.DragEnabled());
    EXPECT_EQ(frame.vt->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(frame.vt->acceptDrops()) << "a tree that lets topics go takes them too";
    // Switching off must undo both effects, the selection of many rows and the accepting of drops,
    // and it must leave the tree's Tag property as it was.
    frame.SetDragEnabled(false);
    EXPECT_EQ(frame.vt->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(frame.vt->acceptDrops());
    EXPECT_EQ(frame.vt->property("Tag").toInt(), TfmBookTopics::TopicsTreeTag);
}

TEST_F(TopicsTree, DropDownFormHoldsOneTreeFillingItsClientArea)
{
    TfrmBookTopics form;
    ASSERT_NE(form.fmBookTopics, nullptr);
    // Measured before the form is shown. contentsRect leaves out the frame, so this is the area
    // for the tree and not the outer size.
    EXPECT_EQ(form.contentsRect().size(), QSize(226, 283));
    form.fmBookTopics->LoadTree(Samples().strongs);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The tree's geometry is given in the form's coordinates, so equality means no gap and no
    // overlap with the frame.
    EXPECT_EQ(form.fmBookTopics->geometry(), form.contentsRect());
    // The same number as Strong's has in flat mode, so LoadTree listed every entry without
    // grouping.
    EXPECT_EQ(form.fmBookTopics->Model()->rowCount(), 14298);
}
